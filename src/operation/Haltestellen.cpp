/*
 * Backs the station window: it mirrors the stations and their routes from BetriebsDaten into a
 * tree, keeps the selected station and route as ids that are looked up on each use, and edits them
 * through the station panel fields and the route view. Edits set stationGeaendert_ or
 * routenGeaendert_, and leaving a selection, closing or "Alles speichern" asks and writes files.
 * An automatic search offers found routes by index from auxiliary stations in BetriebsDaten, which
 * may be extended, joined and taken over, while a hand build runs in TFahrstrasseManuel and
 * reports its end through manuellBeendet. While either runs, selecting, deleting routes, closing
 * and starting new work are refused.
 */
#include "operation/Haltestellen.h"

#include "core/Dialogs.h"
#include "core/Windows1252.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrasseManuel.h"
#include "operation/FahrstrassenDateiSpeicher.h"
#include "operation/FahrstrassenSuche.h"
#include "operation/HaltestellenDateiSpeicher.h"
#include "operation/Haltestelle.h"
#include "operation/Zug.h"
#include "settings/Programm.h"
#include "settings/SoundAbspielen.h"
#include "settings/WaveFile.h"

#include <QFileInfo>
#include <algorithm>

THaltestellen::THaltestellen(Dialogs& dialogs, const OffenesProjekt& projekt, BetriebsDaten& daten, TGleisBild& bild,
                             SoundAbspielen& sound, FahrstrassenDateiSpeicher& routenSpeicher,
                             HaltestellenDateiSpeicher& stationsSpeicher, ProjektSpeicher& projektSpeicher,
                             TFahrstrasseManuel& manuell)
    : dialogs_(dialogs),
      projekt_(projekt),
      daten_(daten),
      bild_(bild),
      sound_(sound),
      routenSpeicher_(routenSpeicher),
      stationsSpeicher_(stationsSpeicher),
      projektSpeicher_(projektSpeicher),
      manuell_(manuell)
{
    // The end of a hand build adds its route to the tree through manuellBeendet; the hand build's
    // own changes are forwarded so the window updates with them.
    connect(&manuell_, &TFahrstrasseManuel::beendet, this, &THaltestellen::manuellBeendet);
    connect(&manuell_, &TFahrstrasseManuel::changed, this, &THaltestellen::changed);
}

QStringList THaltestellen::ArtListe()
{
    return {QStringLiteral("Bahnhof"), QStringLiteral("Schattenbahnhof"), QStringLiteral("Abstellgleis"),
            QStringLiteral("Durchfahrtsgleis")};
}

QStringList THaltestellen::WarteListe()
{
    QStringList liste;
    // Gives 50 entries in steps of 1000, e.g. i = 3 gives "3000"; the range matches the clamp in
    // felderUebernehmen.
    for (int i = 1; i <= 50; ++i) {
        liste << QString::number(i * 1000);
    }
    return liste;
}

// No station pointer is kept: the id is looked up on every call, so the result is null when
// nothing is selected or the id is no longer found.
THaltestelle* THaltestellen::station() const { return station_ ? daten_.HaltestelleVonId(*station_) : nullptr; }

TFahrstrasse* THaltestellen::fahrstrasse(int haltestelleID, int fahrstrasseID) const
{
    const THaltestelle* s = daten_.HaltestelleVonId(haltestelleID);
    return s != nullptr ? s->FahrstrasseVonId(fahrstrasseID) : nullptr;
}

// Null unless both a station and a route are selected; the route is looked up inside the selected
// station only.
TFahrstrasse* THaltestellen::route() const { return station_ && route_ ? fahrstrasse(*station_, *route_) : nullptr; }

// ---- the tree -----------------------------------------------------------------------------------------

void THaltestellen::HaltestellenBaumFullen()
{
    // The fill runs once; afterwards BaumGefuellt stays true, and later stations and routes enter
    // the tree through HaltestelleEinfuegen and knotenAnfuegen.
    if (BaumGefuellt || daten_.HaltestellenListe.empty()) {
        return;
    }
    // One step per station plus one per route: two stations with 3 and 0 routes give 5. Steps are
    // reported per route only, so in that case the count reaches 3 before the final -1.
    int maximum = 0;
    for (const auto& s : daten_.HaltestellenListe) {
        maximum += 1 + static_cast<int>(s->HaltestelleFahrstrassen.size());
    }
    if (Fortschritt) {
        Fortschritt(0, maximum);
    }
    // Any earlier content is dropped so the tree is rebuilt from the stations alone.
    baum_.clear();
    int schritt = 0;
    for (const auto& s : daten_.HaltestellenListe) {
        // The route list starts empty and is filled from the station's routes below, in their
        // order.
        StationsKnoten k{s->HaltestelleID, s->HaltestelleName, s->HaltestelleGeloescht, {}};
        for (const auto& f : s->HaltestelleFahrstrassen) {
            k.Routen.push_back({f->FahrstrasseID, f->FahrstrasseName, f->FahrstrasseAnzeigeName, f->FahrstrasseAusblenden,
                                f->ZielHaltestelleID});
            if (Fortschritt) {
                Fortschritt(++schritt, maximum);
            }
        }
        baum_.push_back(std::move(k));
    }
    BaumGefuellt = true;
    if (Fortschritt) {
        Fortschritt(-1, maximum);
    }
    Q_EMIT changed();
}

void THaltestellen::AnzeigeUmschalten()
{
    NurAktiveAnzeigen = !NurAktiveAnzeigen;
    Q_EMIT changed();
}

QString THaltestellen::AnzeigeMenueText() const
{
    // The menu names the other mode, since choosing it toggles NurAktiveAnzeigen.
    return NurAktiveAnzeigen ? QStringLiteral("Nicht &aktive Fahrstraßen anzeigen") : QStringLiteral("&Nur aktive Fahrstraßen anzeigen");
}

THaltestellen::RoutenKnoten* THaltestellen::knoten(int haltestelleID, int fahrstrasseID)
{
    // Linear search over stations, then their routes; null when either id is missing. The returned
    // pointer points into baum_ and lasts only until that station's route list or baum_ itself
    // changes.
    for (StationsKnoten& s : baum_) {
        if (s.HaltestelleID != haltestelleID) {
            continue;
        }
        for (RoutenKnoten& r : s.Routen) {
            if (r.FahrstrasseID == fahrstrasseID) {
                return &r;
            }
        }
    }
    return nullptr;
}

// ---- selecting ------------------------------------------------------------------------------------------

void THaltestellen::stationVerlassen()
{
    THaltestelle* s = station();
    // The user is asked only when the panel was changed and the station still exists; on yes the
    // panel values go into the station and every project file is written.
    if (stationGeaendert_ && s != nullptr && dialogs_.yesNo(QStringLiteral("Haltestellen-Daten wurden geändert. Speichern ?"))) {
        felderUebernehmen(*s);
        projektSpeicher_.AllesSpeichern();
    }
    // Cleared whatever the answer, so the question comes once; on no the panel edits are dropped
    // when felderLaden reloads the fields.
    stationGeaendert_ = false;
}

void THaltestellen::routeVerlassen()
{
    TFahrstrasse* f = route();
    if (routenGeaendert_ && f != nullptr && dialogs_.yesNo(QStringLiteral("Fahrstraßen-Daten wurden geändert. Speichern ?"))) {
        // The tree node's Ausblenden is copied onto the route before saving.
        if (const RoutenKnoten* k = knoten(*station_, f->FahrstrasseID)) {
            f->FahrstrasseAusblenden = k->Ausblenden;
        }
        projektSpeicher_.AllesSpeichern();
    }
    routenGeaendert_ = false;
}

void THaltestellen::Waehlen(int haltestelleID, std::optional<int> fahrstrasseID)
{
    if (bearbeitung() != Bearbeitung::Keine) {
        return; // the tree is locked while a search or a hand build runs
    }
    // The previous selection decides the question: with a route selected only route data is asked
    // about, otherwise station data.
    if (route_) {
        routeVerlassen();
    } else {
        stationVerlassen();
    }
    station_ = haltestelleID;
    route_ = fahrstrasseID;
    // Loads the panel from the new station; with no station found, Felder keeps its previous
    // values.
    felderLaden();
    // The old preview is cleared before the new one is drawn, so only one route is marked;
    // selecting a station alone draws nothing.
    VorschauBeenden();
    if (const TFahrstrasse* f = route()) {
        vorschauZeigen(*f);
    }
    Q_EMIT changed();
}

// The selected route is drawn on the plan with the preview mark and each element's position in
// the route; the marks route setting reads stay as they are.
void THaltestellen::vorschauZeigen(const TFahrstrasse& f)
{
    for (const FahrstrasseElement& e : f.FahrstrasseElemente) {
        // Elements whose cell is not found are skipped and not recorded.
        if (TGleisBildElement* g = bild_.Zelle(e.Spalte, e.Zeile)) {
            g->SetVorschau(true, e.StellungSetzen);
            // Each marked cell is recorded so VorschauBeenden can reset exactly these cells later.
            vorschau_.emplace_back(e.Spalte, e.Zeile);
        }
    }
}

void THaltestellen::VorschauBeenden()
{
    // Each recorded cell is reset with position 0; cells no longer found are skipped, and the list
    // is emptied so a second call does nothing.
    for (const auto& [spalte, zeile] : vorschau_) {
        if (TGleisBildElement* g = bild_.Zelle(spalte, zeile)) {
            g->SetVorschau(false, 0);
        }
    }
    vorschau_.clear();
}

// ---- the station panel ----------------------------------------------------------------------------------

void THaltestellen::felderLaden()
{
    if (const THaltestelle* s = station()) {
        // Copies five station values in the struct's order; the station's sound place becomes
        // Lautsprecher.
        Felder = {s->HaltestelleArt, s->HaltestelleWarteZeit, s->HaltestelleSoundOrt, s->HaltestelleSoundDatei,
                  s->HaltestelleSoundDateiLange};
    }
}

// The only place panel values go back into a station; used by stationVerlassen, Schliessen and
// AllesSpeichern.
void THaltestellen::felderUebernehmen(THaltestelle& s)
{
    s.HaltestelleArt = Felder.Art;
    // The wait is kept to the list's range: 500 is stored as 1000, 60000 as 50000.
    s.HaltestelleWarteZeit = std::clamp(Felder.WarteZeit, 1000, 50000);
    s.HaltestelleSoundOrt = Felder.Lautsprecher;
    s.HaltestelleSoundDatei = Felder.SoundDatei;
    s.HaltestelleSoundDateiLange = Felder.SoundDateiLange;
}

void THaltestellen::FelderGeaendert()
{
    // Only marks the change; the station itself is unchanged until felderUebernehmen runs.
    stationGeaendert_ = true;
    Q_EMIT changed();
}

std::vector<std::pair<int, QString>> THaltestellen::LautsprecherListe() const { return sound_.AktiveLautsprecher(); }

// A WAV file's playing time is measured; other files keep no length.
void THaltestellen::SoundWaehlen()
{
    const auto datei = dialogs_.openFile(QStringLiteral("Sound Datei"), projekt_.programFolder + QStringLiteral("Projekte/sound"),
                                         QStringLiteral("Sound Dateien (*.Wav)|*.Wav|MP3 Dateien (*.mp3)|*.mp3"));
    // A cancelled dialog returns no file and leaves the panel unchanged.
    if (!datei) {
        return;
    }
    Felder.SoundDatei = *datei;
    // With no length measured, 0 is stored, which SoundLangeText shows as "0 Msec".
    Felder.SoundDateiLange = SoundLength(*datei).value_or(0);
    FelderGeaendert();
}

void THaltestellen::SoundLoeschen()
{
    Felder.SoundDatei.clear();
    Felder.SoundDateiLange = 0;
    FelderGeaendert();
}

void THaltestellen::SoundTesten()
{
    // With no file chosen nothing is played.
    if (!Felder.SoundDatei.isEmpty()) {
        sound_.PlaySound(Felder.SoundDatei, Felder.Lautsprecher);
    }
}

QString THaltestellen::SoundLangeText() const { return QString::number(Felder.SoundDateiLange) + QStringLiteral(" Msec"); }

QStringList THaltestellen::ErlaubteZuge() const
{
    QStringList namen;
    if (const THaltestelle* s = station()) {
        for (const TZug* z : s->HaltestelleZuge) {
            namen << z->ZugName;
        }
    }
    return namen;
}

QString THaltestellen::GeloeschtText() const
{
    const THaltestelle* s = station();
    // Empty when no station is selected or it is not deleted.
    return s != nullptr && s->HaltestelleGeloescht ? QStringLiteral("Haltestelle ") + s->HaltestelleName + QStringLiteral(" wurde gelösscht.")
                                                   : QString();
}

void THaltestellen::Wiederherstellen()
{
    THaltestelle* s = station();
    // Only a deleted station can be restored; otherwise nothing changes.
    if (s == nullptr || !s->HaltestelleGeloescht) {
        return;
    }
    s->HaltestelleGeloescht = false;
    // The tree node is updated as well, so the station stops being drawn red without a refill.
    for (StationsKnoten& k : baum_) {
        if (k.HaltestelleID == s->HaltestelleID) {
            k.Geloescht = false;
        }
    }
    // Marked as changed so closing asks to save the restored station.
    stationGeaendert_ = true;
    Q_EMIT changed();
}

// ---- stations -----------------------------------------------------------------------------------------

bool THaltestellen::HaltestelleEinfuegen(const QString& eingabe)
{
    // Surrounding blanks are dropped, e.g. "  Nord " becomes "Nord", before any check or lookup.
    const QString name = eingabe.trimmed();
    // Refused when empty, equal to the prompt text, or when any character is unprintable or
    // converts to '?' in Windows-1252 without being '?' itself.
    bool darstellbar = !name.isEmpty() && name != NeuerNameVorgabe();
    for (const QChar c : name) {
        darstellbar = darstellbar && (c == u'?' || Windows1252FromUnicode(c.unicode()) != '?') && c.isPrint();
    }
    if (!darstellbar) {
        dialogs_.information(QStringLiteral("Bitte einen gültigen Haltestellen Namen eingeben !"));
        return false;
    }
    // Duplicate names are refused; the lookup uses the trimmed name.
    if (daten_.HaltestelleVonName(name) != nullptr) {
        dialogs_.information(QStringLiteral("Haltestelle ") + name + QStringLiteral(" gibt es schon !"));
        return false;
    }
    THaltestelle* s = daten_.HaltestelleNeu(name); // says why a name with blanks is refused
    // A null result means the station was refused; nothing is added to the tree.
    if (s == nullptr) {
        return false;
    }
    // The new station is appended at the end of the tree with no routes and not deleted.
    baum_.push_back({s->HaltestelleID, s->HaltestelleName, false, {}});
    stationGeaendert_ = true;
    Q_EMIT changed();
    return true;
}

bool THaltestellen::HaltestelleLoeschen()
{
    THaltestelle* s = station();
    // No station selected, or one already deleted, gives false with no message.
    if (s == nullptr || s->HaltestelleGeloescht) {
        return false;
    }
    // A station that still has routes cannot be deleted.
    if (!s->HaltestelleFahrstrassen.empty()) {
        dialogs_.information(QStringLiteral("Haltestelle kann nicht gelösscht werden\rEs sind noch Fahrstrassen in der Haltestelle."));
        return false;
    }
    const TFahrstrasse* hierher = nullptr;
    const THaltestelle* von = nullptr;
    // Searches other stations for a route that targets this one; when several do, the last one
    // found is named in the message.
    for (const auto& andere : daten_.HaltestellenListe) {
        for (const auto& f : andere->HaltestelleFahrstrassen) {
            if (andere.get() != s && f->ZielHaltestelleID == s->HaltestelleID) {
                hierher = f.get();
                von = andere.get();
            }
        }
    }
    if (hierher != nullptr) {
        dialogs_.information(QStringLiteral("Haltestelle kann nicht gelösscht werden\rZielHaltestelle in Haltestelle (") + von->HaltestelleName
                             + QStringLiteral(")") + QStringLiteral("\r") + QStringLiteral("in ") + hierher->FahrstrasseAnzeigeName);
        return false;
    }
    // Deletion only sets a flag: the station stays in the list and Wiederherstellen can undo it.
    s->HaltestelleGeloescht = true;
    for (StationsKnoten& k : baum_) {
        if (k.HaltestelleID == s->HaltestelleID) {
            k.Geloescht = true;
        }
    }
    // Its displays lose it; a train standing there is taken off without a question.
    for (const auto& e : bild_.Elemente()) {
        if (e->istLokAnzeige() && e->HaltestelleNr == s->HaltestelleID) {
            e->ZugEntfernen(false);
            e->HaltestelleNr = KeineHaltestelle;
            e->geaendert();
        }
    }
    if (s->HaltestelleElement != nullptr) {
        s->HaltestelleElement = nullptr;
    }
    manuell_.Pruefen(); // a hand build from or to this station ends without a route
    stationGeaendert_ = true;
    Q_EMIT changed();
    return true;
}

// ---- the route view ---------------------------------------------------------------------------------

QString THaltestellen::richtungsPfeil(int richtung) { return richtung == 1 ? QStringLiteral("->>>>>>>-") : QStringLiteral("-<<<<<<<-"); }

QString THaltestellen::RichtungText() const
{
    const TFahrstrasse* f = route();
    return f != nullptr ? QStringLiteral("Richtung ") + richtungsPfeil(f->FahrstrasseRichtung) : QString();
}

QString THaltestellen::RichtungZielText() const
{
    const TFahrstrasse* f = route();
    return f != nullptr ? QStringLiteral("am Ziel ") + richtungsPfeil(f->FahrstrasseRichtungZiel) : QString();
}

QString THaltestellen::RoutenZeile() const
{
    const TFahrstrasse* f = route();
    if (f == nullptr) {
        return {};
    }
    // Direction 1 draws the name between right arrows; any other value between left arrows.
    return f->FahrstrasseRichtung == 1 ? QStringLiteral("---------> ") + f->FahrstrasseAnzeigeName + QStringLiteral("-------->")
                                       : QStringLiteral("<--------- ") + f->FahrstrasseAnzeigeName + QStringLiteral("<--------");
}

QStringList THaltestellen::Elemente() const
{
    QStringList l;
    if (const TFahrstrasse* f = route()) {
        for (const FahrstrasseElement& e : f->FahrstrasseElemente) {
            l << e.ElementName;
        }
    }
    return l;
}

QStringList THaltestellen::WeichenUndSignale() const
{
    QStringList l;
    if (const TFahrstrasse* f = route()) {
        for (const FahrstrasseElement& e : f->FahrstrasseWeichenListe) {
            // Each switch or signal is shown with the position it is set to, e.g. "W3 (2)".
            l << e.ElementName + QStringLiteral(" (") + QString::number(e.StellungSetzen) + u')';
        }
    }
    return l;
}

QStringList THaltestellen::MagnetartikelFurAlle() const
{
    const TFahrstrasse* f = route();
    return f != nullptr ? f->FahrstrassenFurAlleZugeStringlist : QStringList();
}

QStringList THaltestellen::ZugeDerFahrstrasse() const
{
    QStringList l;
    if (const TFahrstrasse* f = route()) {
        for (const auto& d : f->ZugDatenListe) {
            // A linked train gives its name; otherwise the name stored in the block is used.
            const QString name = d->ZugDatenZug != nullptr ? d->ZugDatenZug->ZugName : d->Name;
            l << name + (d->ZugDatenAktiv ? QStringLiteral(" Aktiv") : QStringLiteral(" NICHT AKTIV"));
        }
    }
    return l;
}

void THaltestellen::RichtungUmschalten(bool amZiel)
{
    TFahrstrasse* f = route();
    if (f == nullptr) {
        return;
    }
    // The reference picks which of the two directions is toggled: 1 becomes 0, any other value
    // becomes 1.
    int& richtung = amZiel ? f->FahrstrasseRichtungZiel : f->FahrstrasseRichtung;
    richtung = richtung == 1 ? 0 : 1;
    // The route file is written at once, so this change never sets routenGeaendert_.
    routenSpeicher_.FahrstrassenDateiSpeichern();
    Q_EMIT changed();
}

void THaltestellen::AusblendenSetzen(int haltestelleID, int fahrstrasseID, bool ausblenden)
{
    TFahrstrasse* f = fahrstrasse(haltestelleID, fahrstrasseID);
    RoutenKnoten* k = knoten(haltestelleID, fahrstrasseID);
    // Nothing happens when the value is unchanged, so no file is written; otherwise route and tree
    // node change together and the route file is written at once.
    if (f == nullptr || k == nullptr || f->FahrstrasseAusblenden == ausblenden) {
        return;
    }
    f->FahrstrasseAusblenden = ausblenden;
    k->Ausblenden = ausblenden;
    routenSpeicher_.FahrstrassenDateiSpeichern();
    Q_EMIT changed();
}

void THaltestellen::AnzeigeNameSetzen(int haltestelleID, int fahrstrasseID, const QString& name)
{
    TFahrstrasse* f = fahrstrasse(haltestelleID, fahrstrasseID);
    RoutenKnoten* k = knoten(haltestelleID, fahrstrasseID);
    // Unlike AusblendenSetzen, the new name is not written now; routenGeaendert_ makes leaving the
    // route ask to save.
    if (f == nullptr || k == nullptr || f->FahrstrasseAnzeigeName == name) {
        return;
    }
    f->FahrstrasseAnzeigeName = name;
    k->AnzeigeName = name;
    routenGeaendert_ = true;
    Q_EMIT changed();
}

void THaltestellen::ZugDoppelklick(int zeile)
{
    TFahrstrasse* f = route();
    // Rows outside the list are ignored, and nothing happens while no handler is set.
    if (f == nullptr || zeile < 0 || zeile >= static_cast<int>(f->ZugDatenListe.size()) || !ZugDatenOeffnen) {
        return;
    }
    ZugDatenOeffnen(*f, *f->ZugDatenListe[static_cast<size_t>(zeile)]);
}

void THaltestellen::knotenAnfuegen(const THaltestelle& s, const TFahrstrasse& f)
{
    // The route is appended to the node with the station's id; a station missing from the tree
    // gets nothing.
    for (StationsKnoten& k : baum_) {
        if (k.HaltestelleID == s.HaltestelleID) {
            k.Routen.push_back({f.FahrstrasseID, f.FahrstrasseName, f.FahrstrasseAnzeigeName, f.FahrstrasseAusblenden,
                                f.ZielHaltestelleID});
        }
    }
}

// ---- routes -----------------------------------------------------------------------------------------

// A route is in use while it is reserved or run, while a station holds it as its active route,
// or while a plan element is held for it.
bool THaltestellen::inBenutzung(const THaltestelle& s, const TFahrstrasse& f) const
{
    if (f.FahrstrasseStatus != FahrstrassenZustand::Frei) {
        return true;
    }
    for (const auto& andere : daten_.HaltestellenListe) {
        if (andere->AktiveFahrstrasse == &f) {
            return true;
        }
    }
    // A plan reference holds this route only when it is set and both its station and route ids
    // match.
    const auto haelt = [&](const FahrstrassenVerweis& v) {
        return v.gesetzt() && v.HaltestelleID == s.HaltestelleID && v.FahrstrasseID == f.FahrstrasseID;
    };
    // Each plan element's reserved and occupied references are checked.
    return std::any_of(bild_.Elemente().begin(), bild_.Elemente().end(),
                       [&](const auto& e) { return haelt(e->FahrstrasseReserviert) || haelt(e->FahrstrasseBelegt); });
}

bool THaltestellen::FahrstrasseLoeschen()
{
    THaltestelle* s = station();
    TFahrstrasse* f = route();
    // Refused with no message while no route is selected or a search or hand build runs.
    if (s == nullptr || f == nullptr || bearbeitung() != Bearbeitung::Keine) {
        return false;
    }
    if (inBenutzung(*s, *f)) {
        dialogs_.information(QStringLiteral("Fahrstrasse ") + f->FahrstrasseAnzeigeName
                             + QStringLiteral(" ist reserviert oder wird gefahren und kann nicht gelösscht werden !"));
        return false;
    }
    if (!dialogs_.yesNo(QStringLiteral("Fahrstrasse ") + f->FahrstrasseAnzeigeName + QStringLiteral(" lösschen "))) {
        return false;
    }
    // The preview is cleared first, since its marks come from this route.
    VorschauBeenden();
    // The id is read before the erase, after which f is not used.
    const int id = f->FahrstrasseID;
    std::erase_if(s->HaltestelleFahrstrassen, [f](const auto& r) { return r.get() == f; });
    for (StationsKnoten& k : baum_) {
        if (k.HaltestelleID == s->HaltestelleID) {
            std::erase_if(k.Routen, [id](const RoutenKnoten& r) { return r.FahrstrasseID == id; });
        }
    }
    // The route is deselected and its pending changes dropped; the station is marked changed so
    // closing asks to save.
    route_.reset();
    routenGeaendert_ = false;
    stationGeaendert_ = true;
    Q_EMIT changed();
    return true;
}

// ---- the automatic search -------------------------------------------------------------------------

THaltestellen::Bearbeitung THaltestellen::bearbeitung() const
{
    // A running hand build is reported before a search.
    return manuell_.Laeuft() ? Bearbeitung::Manuell : sucheLaeuft_ ? Bearbeitung::Suche : Bearbeitung::Keine;
}

QString THaltestellen::SuchText() const
{
    const THaltestelle* s = station();
    return sucheLaeuft_ && s != nullptr ? QStringLiteral("Neu Fahrstraße erstellen in ") + s->HaltestelleName : QString();
}

namespace {

// The found routes whose start and target stations are there and not deleted, and that do not
// lead back to `ausser`.
std::vector<int> angeboten(const BetriebsDaten& daten, const THaltestelle& hilfe, int ausser)
{
    // A station counts only when it is found and not deleted.
    const auto da = [&](int id) {
        const THaltestelle* s = daten.HaltestelleVonId(id);
        return s != nullptr && !s->HaltestelleGeloescht;
    };
    std::vector<int> liste;
    // Indices into hilfe's route list are returned, not pointers: routes 0, 1, 2 with route 1
    // targeting `ausser` give {0, 2}.
    for (size_t i = 0; i < hilfe.HaltestelleFahrstrassen.size(); ++i) {
        const TFahrstrasse& f = *hilfe.HaltestelleFahrstrassen[i];
        if (da(f.StartHaltestelleID) && da(f.ZielHaltestelleID) && f.ZielHaltestelleID != ausser) {
            liste.push_back(static_cast<int>(i));
        }
    }
    return liste;
}

QStringList namenVon(const THaltestelle& hilfe, const std::vector<int>& liste)
{
    QStringList namen;
    for (const int i : liste) {
        // Names come in the order of the index list, so a list row matches its index.
        namen << hilfe.HaltestelleFahrstrassen[static_cast<size_t>(i)]->FahrstrasseName;
    }
    return namen;
}

} // namespace

void THaltestellen::NeueFahrstrassenErstellen()
{
    const THaltestelle* s = station();
    if (s == nullptr || s->HaltestelleGeloescht || bearbeitung() != Bearbeitung::Keine) {
        return;
    }
    VorschauBeenden();
    // The search state is set before searching and cleared again when nothing is offered, so the
    // window is not left locked.
    sucheLaeuft_ = true;
    neuGewaehlt_.reset();
    weiterGewaehlt_.reset();
    weiter_.clear();
    NeueFahrstrassenSuchen(bild_, daten_, *s);
    // The search leaves its finds in DummyNeueFahrstrasseHaltestelle; routes leading back to the
    // selected station are left out.
    neu_ = angeboten(daten_, daten_.DummyNeueFahrstrasseHaltestelle, s->HaltestelleID);
    if (neu_.empty()) {
        dialogs_.information(QStringLiteral("Keine Fahrstrasssen gefunden"));
        sucheLaeuft_ = false;
    }
    Q_EMIT changed();
}

QStringList THaltestellen::NeueListe() const
{
    return namenVon(daten_.DummyNeueFahrstrasseHaltestelle, neu_);
}
QStringList THaltestellen::WeiterListe() const
{
    return namenVon(daten_.DummyFahrstrasseWeiterHaltestelle, weiter_);
}

TFahrstrasse* THaltestellen::neueRoute() const
{
    const auto& routen = daten_.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen;
    // The choice indexes neu_, whose entry indexes the auxiliary station's routes: neu_ {0, 2}
    // with choice 1 gives route 2.
    return neuGewaehlt_ ? routen[static_cast<size_t>(neu_[static_cast<size_t>(*neuGewaehlt_)])].get() : nullptr;
}

TFahrstrasse* THaltestellen::weiterRoute() const
{
    const auto& routen = daten_.DummyFahrstrasseWeiterHaltestelle.HaltestelleFahrstrassen;
    return weiterGewaehlt_ ? routen[static_cast<size_t>(weiter_[static_cast<size_t>(*weiterGewaehlt_)])].get() : nullptr;
}

void THaltestellen::NeueWaehlen(int index)
{
    // Ignored unless a search runs and the index is inside the list.
    if (!sucheLaeuft_ || index < 0 || index >= static_cast<int>(neu_.size())) {
        return;
    }
    VorschauBeenden();
    neuGewaehlt_ = index;
    // Continuations belonged to the earlier choice, so they are dropped.
    weiter_.clear();
    weiterGewaehlt_.reset();
    vorschauZeigen(*neueRoute());
    Q_EMIT changed();
}

bool THaltestellen::Uebernehmen()
{
    THaltestelle* s = station();
    const TFahrstrasse* f = neueRoute();
    if (s == nullptr || f == nullptr) {
        return false;
    }
    if (!dialogs_.yesNo(QStringLiteral("Neuer Fahrstrasse ") + f->FahrstrasseName + QStringLiteral(" einfugen in ")
                        + s->HaltestelleName)) {
        return false;
    }
    // FahrstrasseUebernehmen returns the route now in the station, which is appended to the tree;
    // the search stays open so more routes can be taken over.
    knotenAnfuegen(*s, *daten_.FahrstrasseUebernehmen(*s, *f));
    stationGeaendert_ = true;
    Q_EMIT changed();
    return true;
}

void THaltestellen::Erweitern()
{
    const TFahrstrasse* f = neueRoute();
    if (f == nullptr) {
        return;
    }
    weiterGewaehlt_.reset();
    // The extension search leaves its finds in DummyFahrstrasseWeiterHaltestelle; continuations
    // back to the chosen route's start station are left out.
    FahrstrasseErweiternSuchen(bild_, daten_, *f);
    weiter_ = angeboten(daten_, daten_.DummyFahrstrasseWeiterHaltestelle, f->StartHaltestelleID);
    if (weiter_.empty()) {
        // Unlike the first search, an empty result does not end the search.
        dialogs_.information(QStringLiteral("Keine Fahrstrasssen gefunden"));
    }
    Q_EMIT changed();
}

void THaltestellen::WeiterWaehlen(int index)
{
    if (neueRoute() == nullptr || index < 0 || index >= static_cast<int>(weiter_.size())) {
        return;
    }
    VorschauBeenden();
    weiterGewaehlt_ = index;
    // Both routes are drawn, so vorschau_ collects the cells of both.
    vorschauZeigen(*neueRoute());
    vorschauZeigen(*weiterRoute());
    Q_EMIT changed();
}

// The chosen found route is replaced by its join with the continuation; it is then taken over
// like any found route.
bool THaltestellen::Zufuegen()
{
    const THaltestelle* s = station();
    const TFahrstrasse* gewaehlt = neueRoute();
    const TFahrstrasse* weiter = weiterRoute();
    if (s == nullptr || gewaehlt == nullptr || weiter == nullptr) {
        return false;
    }
    auto verbunden = daten_.FahrstrasseVerbinden(*s, *gewaehlt, *weiter);
    // The join keeps the chosen route's id and takes its slot, so neu_ and neuGewaehlt_ now lead
    // to the joined route.
    verbunden->FahrstrasseID = gewaehlt->FahrstrasseID;
    auto& routen = daten_.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen;
    routen[static_cast<size_t>(neu_[static_cast<size_t>(*neuGewaehlt_)])] = std::move(verbunden);
    // The continuation list is dropped; a further Erweitern searches from the joined route.
    weiter_.clear();
    weiterGewaehlt_.reset();
    VorschauBeenden();
    vorschauZeigen(*neueRoute());
    Q_EMIT changed();
    return true;
}

void THaltestellen::Abbrechen()
{
    // During a hand build only the hand build is told to stop; the search state is left untouched.
    if (manuell_.Laeuft()) {
        manuell_.Abbrechen();
        return;
    }
    // Every search-related value is reset and the preview removed, which unlocks the window.
    sucheLaeuft_ = false;
    neu_.clear();
    weiter_.clear();
    neuGewaehlt_.reset();
    weiterGewaehlt_.reset();
    VorschauBeenden();
    Q_EMIT changed();
}

// ---- building by hand -----------------------------------------------------------------------------

void THaltestellen::ManuellErstellen()
{
    if (bearbeitung() != Bearbeitung::Keine) {
        return;
    }
    VorschauBeenden();
    manuell_.Starten();
    Q_EMIT changed();
}

void THaltestellen::manuellBeendet(int haltestelleID, int fahrstrasseID)
{
    // Only a route found in that station is added; otherwise just changed is emitted.
    if (const TFahrstrasse* f = fahrstrasse(haltestelleID, fahrstrasseID)) {
        // The station exists here, since the route was just found through the same lookup.
        knotenAnfuegen(*daten_.HaltestelleVonId(haltestelleID), *f);
        stationGeaendert_ = true;
    }
    Q_EMIT changed();
}

// ---- closing ----------------------------------------------------------------------------------------

bool THaltestellen::Schliessen()
{
    // Refused while a search or hand build runs, with nothing written.
    if (bearbeitung() != Bearbeitung::Keine) {
        return false;
    }
    // Pending driving data is applied before any file is written.
    if (ZugdatenSchliessen) {
        ZugdatenSchliessen();
    }
    // The route file is written whatever the user answers about the stations.
    routenSpeicher_.FahrstrassenDateiSpeichern();
    if (stationGeaendert_ && dialogs_.yesNo(QStringLiteral("Haltestellen wurden geändert, Speichern?"))) {
        // The panel values go into the station only on yes.
        if (THaltestelle* s = station()) {
            felderUebernehmen(*s);
        }
        stationsSpeicher_.HaltestellenDateiSpeichern();
        routenSpeicher_.FahrstrassenDateiSpeichern();
    }
    // Flags, preview and selection are reset whatever the answer, so the next opening starts with
    // nothing selected.
    stationGeaendert_ = false;
    routenGeaendert_ = false;
    VorschauBeenden();
    station_.reset();
    route_.reset();
    Q_EMIT changed();
    return true;
}

void THaltestellen::AllesSpeichern()
{
    // The panel goes into the station only when it was changed.
    if (THaltestelle* s = station(); s != nullptr && stationGeaendert_) {
        felderUebernehmen(*s);
    }
    // Flags are cleared only when saving reports success; otherwise they stay and a later close
    // asks again.
    if (projektSpeicher_.AllesSpeichern()) {
        stationGeaendert_ = false;
        routenGeaendert_ = false;
    }
    Q_EMIT changed();
}
