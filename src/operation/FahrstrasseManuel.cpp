/*
 * Lets the user build a route by hand on the plan. A right click on a station display starts it,
 * each step offers the cells that may follow the last element in the direction of travel, and a
 * confirmed right click on an offered display ends it. stand_ moves through Start, Erstes, Weitere
 * and Fertig, and is Aus when no build runs; kandidaten_ holds the offered cells marked on the
 * plan, while gewaehlt_ and letzter_ hold the steps taken. Left clicks on offered turnouts or
 * double slips only toggle their shown position, which is remembered in umgeschaltet_. Erstellen
 * hands the finished route to BetriebsDaten, and every way out goes through beenden, which clears
 * the marks and restores the window's mode.
 */
#include "operation/FahrstrasseManuel.h"

#include "core/Dialogs.h"
#include "diagram/GleisBild.h"
#include "diagram/TGleisbildBetrieb.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenSuche.h"

#include <algorithm>

namespace {

constexpr int KeineStellung = 99;

bool istWeicheOderKreuzweiche(int kind)
{
    const Form f = VerbindungVon(kind).form;
    return f == Form::Weiche || f == Form::Doppelkreuzweiche;
}

} // namespace

TFahrstrasseManuel::TFahrstrasseManuel(Dialogs& dialogs, BetriebsDaten& daten, TGleisBild& bild, GleisbildFenster& fenster,
                                       TGleisbildBetrieb& betrieb)
    : dialogs_(dialogs),
      daten_(daten),
      bild_(bild),
      fenster_(fenster),
      betrieb_(betrieb)
{
}

void TFahrstrasseManuel::receive(const CoreMessage& message)
{
    // A reported accessory address drops every remembered cell whose element has that address, so
    // beenden leaves the reported position in place.
    if (message.id != Msg::WM_MAG_CHANGE || umgeschaltet_.empty()) {
        return;
    }
    const int adresse = message.w.toInt();
    std::erase_if(umgeschaltet_, [&](const auto& eintrag) {
        const TGleisBildElement* e = bild_.Zelle(eintrag.first.first, eintrag.first.second);
        return e != nullptr && e->MagnetArtNr != 0 && e->MagnetArtNr == adresse;
    });
}

void TFahrstrasseManuel::Starten()
{
    if (Laeuft()) {
        return;
    }
    // The previous mode is kept so that beenden can return to it.
    vorher_ = fenster_.Modus();
    fenster_.ModusSetzen(BildModus::FahrstrasseManuell);
    route_ = TFahrstrasse();
    route_.FahrstrasseLeeren();
    name_ = QStringLiteral("Fahrstrassemanuel");
    kandidaten_.clear();
    gewaehlt_.clear();
    umgeschaltet_.clear();
    stand_ = Stand::Start;
    Q_EMIT changed();
}

QString TFahrstrasseManuel::Titel() const
{
    return name_ + QStringLiteral(" (Anzahl Element : ") + QString::number(route_.FahrstrasseElemente.size()) + u')';
}

QString TFahrstrasseManuel::Hinweis() const
{
    switch (stand_) {
    case Stand::Start:
        return QStringLiteral("Start Haltestelle auswählen mit Rechts Klick");
    case Stand::Erstes:
        return QStringLiteral("Element oder Ziel Haltestelle auswählen - Grün umrandet - rechts Klick");
    case Stand::Weitere:
        return QStringLiteral("Weitere Elemente auswählen - Grün umrandet ");
    case Stand::Fertig:
        return QStringLiteral("Fahrstrasse Fertig");
    case Stand::Aus:
        break;
    }
    return {};
}

QStringList TFahrstrasseManuel::Kandidaten() const
{
    QStringList namen;
    for (const Kandidat& k : kandidaten_) {
        if (const TGleisBildElement* e = bild_.Zelle(k.spalte, k.zeile)) {
            namen << e->Name;
        }
    }
    return namen;
}

// ---- clicks ---------------------------------------------------------------------------------------

void TFahrstrasseManuel::Klick(TGleisBildElement& e, bool rechts)
{
    // Pruefen runs before every click and may end the whole build when the plan or a station
    // changed under it.
    if (!Laeuft() || !Pruefen()) {
        return;
    }
    if (stand_ == Stand::Start) {
        if (rechts && e.istLokAnzeige()) {
            startWaehlen(e);
        }
        return;
    }
    const Kandidat* k = kandidatVon(e);
    // Clicks on cells that are not offered, or clicks after the target was chosen, do nothing.
    if (k == nullptr || stand_ == Stand::Fertig) {
        return;
    }
    if (!rechts) {
        if (istWeicheOderKreuzweiche(e.GleisBildNr)) {
            umschalten(e);
        }
        return;
    }
    if (e.istLokAnzeige()) {
        // An offered display has passed istZiel, so its station exists here.
        const THaltestelle* ziel = daten_.HaltestelleVonId(e.HaltestelleNr);
        if (!dialogs_.yesNo(QStringLiteral("Dies ist die Ziel Haltestelle ") + ziel->HaltestelleName)) {
            return;
        }
    }
    anhaengen(e, *k);
}

// A display with a station that is there and not deleted starts the route; the name is the
// first free one in that station.
void TFahrstrasseManuel::startWaehlen(TGleisBildElement& e)
{
    THaltestelle* start = daten_.HaltestelleVonId(e.HaltestelleNr);
    if (start == nullptr || start->HaltestelleGeloescht) {
        return;
    }
    name_ = BetriebsDaten::FreierFahrstrassenName(*start, QStringLiteral("Fahrstrassemanuel"));
    route_.FahrstrasseName = name_;
    route_.FahrstrasseAnzeigeName = name_;
    route_.StartHaltestelleID = start->HaltestelleID;
    FahrstrasseElement fe = RoutenElement(e);
    // The start display enters the route with no position.
    fe.Stellung = KeineStellung;
    route_.FahrstrasseElemente.push_back(fe);
    e.FahrstrasseManuelWeiche = true;
    e.geaendert();
    stand_ = Stand::Erstes;
    kandidatenBerechnen();
}

// The element goes in with the position it shows; the position the route sets is the one the
// walk passes it in, so a turnout run through from a leg is set to that leg.
void TFahrstrasseManuel::anhaengen(TGleisBildElement& e, const Kandidat& k)
{
    // A copy, because k points into kandidaten_, which kandidatenBerechnen clears at the end of
    // this method.
    const Kandidat gewaehlt = k;
    FahrstrasseElement fe = RoutenElement(e);
    fe.Stellung = e.Stellung;
    if (e.istLokAnzeige()) {
        route_.ZielHaltestelleID = e.HaltestelleNr;
        // A target entered going O gives 1 and one entered going W gives 0; any other side leaves
        // the value unchanged.
        if (gewaehlt.richtung == Seite::O) {
            route_.FahrstrasseRichtungZiel = 1;
        } else if (gewaehlt.richtung == Seite::W) {
            route_.FahrstrasseRichtungZiel = 0;
        }
        fe.Stellung = KeineStellung;
        stand_ = Stand::Fertig;
    } else {
        // Walking through the element's kind, entered in the chosen direction with its shown
        // position, gives the position the route will set and whether that passage is valid.
        const Schritt s = Durchfahren(e.GleisBildNr, gewaehlt.richtung, e.Stellung);
        fe.StellungSetzen = s.stellungSetzen;
        fe.Gueltig = s.gueltig;
        stand_ = Stand::Weitere;
    }
    // This is true for the first element after the start display, so the route's own direction
    // comes from the first step taken.
    if (route_.FahrstrasseElemente.size() == 1) {
        route_.FahrstrasseRichtung = gewaehlt.richtung == Seite::O ? 1 : 0;
    }
    route_.FahrstrasseElemente.push_back(fe);
    gewaehlt_.push_back(gewaehlt);
    letzter_ = gewaehlt;
    e.FahrstrasseManuelWeiche = true;
    e.SetVorschau(true, fe.StellungSetzen);
    e.geaendert();
    kandidatenBerechnen();
}

// Toggles the shown position only: nothing is sent to the layout.
void TFahrstrasseManuel::umschalten(TGleisBildElement& e)
{
    // try_emplace keeps only the first position seen, so toggling twice still restores the
    // original. Position 1 becomes 0 and any other position becomes 1.
    umgeschaltet_.try_emplace({e.PosX, e.PosY}, e.Stellung);
    e.Stellung = e.Stellung == 1 ? 0 : 1;
    e.geaendert();
    // The hint box is placed 5 pixels to the right of the element and is 200 by 40.
    betrieb_.WeichenHinweis = {true, QRect(e.rect.right() + 5, e.rect.top(), 200, 40)};
    Q_EMIT changed();
}

// ---- what may follow ---------------------------------------------------------------------------

void TFahrstrasseManuel::kandidatAnfuegen(TGleisBildElement* e, Seite richtung, bool ueberSprung)
{
    if (e == nullptr) {
        return;
    }
    // Displays are offered only as targets; any other element is offered whatever its kind.
    if (e->istLokAnzeige() && !istZiel(*e)) {
        return;
    }
    // An element entered again in the same direction would make the route run in a circle.
    const bool schonGewaehlt = std::any_of(gewaehlt_.begin(), gewaehlt_.end(), [&](const Kandidat& g) {
        // The jump flag is compared too, so the same cell may be offered again when it is reached
        // the other way through a jump mark.
        return g.spalte == e->PosX && g.zeile == e->PosY && g.richtung == richtung && g.ueberSprung == ueberSprung;
    });
    if (!schonGewaehlt) {
        kandidaten_.push_back({e->PosX, e->PosY, richtung, ueberSprung});
    }
}

// A display is a target when its station is there, not deleted, and not the start.
bool TFahrstrasseManuel::istZiel(const TGleisBildElement& e) const
{
    const THaltestelle* s = daten_.HaltestelleVonId(e.HaltestelleNr);
    return e.HaltestelleNr != KeineHaltestelle && s != nullptr && !s->HaltestelleGeloescht
           && e.HaltestelleNr != route_.StartHaltestelleID;
}

void TFahrstrasseManuel::kandidatenBerechnen()
{
    // The marks come off before the list is cleared, because markierungenSetzen walks kandidaten_.
    markierungenSetzen(false);
    kandidaten_.clear();
    const FahrstrasseElement& fe = route_.FahrstrasseElemente.back();
    TGleisBildElement* e = bild_.Zelle(fe.Spalte, fe.Zeile);
    // Once the target is taken nothing is offered, and a cell that has vanished offers nothing
    // either.
    if (e == nullptr || stand_ == Stand::Fertig) {
        Q_EMIT changed();
        return;
    }
    if (stand_ == Stand::Erstes) {
        // From the start display: each end that is open.
        if (e->LokAnzeigeVariante != 2) {
            kandidatAnfuegen(e->nachbarIn(Seite::W), Seite::W, false);
        }
        if (e->LokAnzeigeVariante != 3) {
            kandidatAnfuegen(e->nachbarIn(Seite::O), Seite::O, false);
        }
    } else if (e->istSprungmarke()) {
        // When the mark was reached normally, the only step is its counterpart mark in the same
        // direction, flagged as over the jump. When it was reached over a jump, the mark's exit
        // side for that direction leads on, or nothing is offered when it has none.
        if (!letzter_.ueberSprung) {
            kandidatAnfuegen(bild_.SprungmarkeGegenstueck(e), letzter_.richtung, true);
        } else if (const Seite weiter = e->sprungAusgang(letzter_.richtung); weiter != KeineSeite) {
            kandidatAnfuegen(e->nachbarIn(weiter), weiter, false);
        }
    } else {
        const Schritt s = Durchfahren(e->GleisBildNr, letzter_.richtung, fe.Stellung);
        // Only a walk that goes on offers its neighbour; any other result leaves no candidate.
        if (s.art == Schritt::Art::Weiter) {
            kandidatAnfuegen(e->nachbarIn(s.richtung), s.richtung, false);
        }
    }
    markierungenSetzen(true);
    Q_EMIT changed();
}

const TFahrstrasseManuel::Kandidat* TFahrstrasseManuel::kandidatVon(const TGleisBildElement& e) const
{
    for (const Kandidat& k : kandidaten_) {
        // Matches by cell only, so if one cell is offered twice, the first entry wins.
        if (k.spalte == e.PosX && k.zeile == e.PosY) {
            return &k;
        }
    }
    return nullptr;
}

void TFahrstrasseManuel::markierungenSetzen(bool an)
{
    for (const Kandidat& k : kandidaten_) {
        if (TGleisBildElement* e = bild_.Zelle(k.spalte, k.zeile)) {
            e->FahrstrasseManuelGewaehlt = an;
            e->geaendert();
        }
    }
}

// ---- the end --------------------------------------------------------------------------------------

bool TFahrstrasseManuel::Pruefen()
{
    if (!Laeuft()) {
        return false;
    }
    for (const FahrstrasseElement& fe : route_.FahrstrasseElemente) {
        const TGleisBildElement* e = bild_.Zelle(fe.Spalte, fe.Zeile);
        // Each route element's cell must still hold an element of the same name.
        if (e == nullptr || e->Name != fe.ElementName) {
            beenden(0, 0);
            return false;
        }
    }
    for (const int id : {route_.StartHaltestelleID, route_.ZielHaltestelleID}) {
        const THaltestelle* s = daten_.HaltestelleVonId(id);
        // The start station counts once it was chosen and the target only once the route is
        // finished, so the target id of an unfinished route is not looked at.
        const bool gebraucht = id == route_.StartHaltestelleID ? stand_ != Stand::Start : stand_ == Stand::Fertig;
        if (gebraucht && (s == nullptr || s->HaltestelleGeloescht)) {
            beenden(0, 0);
            return false;
        }
    }
    return true;
}

int TFahrstrasseManuel::Erstellen()
{
    if (stand_ != Stand::Fertig || !Pruefen()) {
        // Returns 0 when the route is unfinished or no longer fits the plan; in the latter case
        // Pruefen has already ended the build.
        return 0;
    }
    THaltestelle* start = daten_.HaltestelleVonId(route_.StartHaltestelleID);
    // The route is handed to BetriebsDaten together with its start station, and the new route's ID
    // is both reported through beendet and returned.
    const TFahrstrasse* neu = daten_.FahrstrasseUebernehmen(*start, route_);
    const int id = neu->FahrstrasseID;
    beenden(start->HaltestelleID, id);
    return id;
}

void TFahrstrasseManuel::Abbrechen()
{
    if (Laeuft()) {
        beenden(0, 0);
    }
}

// Marks go, toggled elements show what they showed (unless reported meanwhile), the window
// returns to its mode.
void TFahrstrasseManuel::beenden(int haltestelleID, int fahrstrasseID)
{
    markierungenSetzen(false);
    kandidaten_.clear();
    for (const FahrstrasseElement& fe : route_.FahrstrasseElemente) {
        if (TGleisBildElement* e = bild_.Zelle(fe.Spalte, fe.Zeile)) {
            // Preview and route marks come off every element taken, the start display included.
            e->FahrstrasseManuelWeiche = false;
            e->SetVorschau(false, 0);
            e->geaendert();
        }
    }
    // Toggled elements get back the position they had at their first toggle.
    for (const auto& [zelle, stellung] : umgeschaltet_) {
        if (TGleisBildElement* e = bild_.Zelle(zelle.first, zelle.second)) {
            e->Stellung = stellung;
            e->geaendert();
        }
    }
    umgeschaltet_.clear();
    gewaehlt_.clear();
    betrieb_.WeichenHinweis.sichtbar = false;
    stand_ = Stand::Aus;
    fenster_.ModusSetzen(vorher_);
    // beendet carries 0, 0 for every ending other than Erstellen.
    Q_EMIT beendet(haltestelleID, fahrstrasseID);
    Q_EMIT changed();
}
