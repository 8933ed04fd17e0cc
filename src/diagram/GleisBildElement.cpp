/*
 * Implements the grid element's behaviour. Setters check a value, store it and, depending on the
 * diagram's mode, mark the plan changed and ask for a redraw. Switching sends a position to the
 * accessory, and reported positions come back in; the element's inversion flag is applied both
 * when sending and when showing. For loco displays the file handles the two exit-signal buttons
 * and the arrival and departure of a train. Every change ends in geaendert, which emits the
 * diagram's neuZeichnen. Sends go through the diagram's message bus, trains and stations through
 * its TrainServices, and questions through its Dialogs.
 */
#include "diagram/GleisBildElement.h"

#include "core/Dialogs.h"
#include "core/MessageBus.h"
#include "diagram/GleisBild.h"

#include <algorithm>

Richtung Gegenueber(Richtung r)
{
    switch (r) {
    case Richtung::Links: return Richtung::Rechts;
    case Richtung::Rechts: return Richtung::Links;
    case Richtung::Oben: return Richtung::Unten;
    case Richtung::Unten: return Richtung::Oben;
    case Richtung::LinksOben: return Richtung::RechtsUnten;
    case Richtung::LinksUnten: return Richtung::RechtsOben;
    case Richtung::RechtsOben: return Richtung::LinksUnten;
    case Richtung::RechtsUnten: return Richtung::LinksOben;
    }
    // Reached only for a value outside the eight enumerators, which is returned unchanged.
    return r;
}

namespace {


// The position an accessory is sent: inverted when the element's flag says so.
int gesendeteStellung(int stellung, bool drehen)
{
    // Inversion maps 0 to 1 and any nonzero position to 0, so position 2 inverted becomes 0, not
    // 1.
    if (!drehen) {
        return stellung;
    }
    return stellung != 0 ? 0 : 1;
}

} // namespace

TGleisBildElement::TGleisBildElement(TGleisBild& bild, int kind) : bild_(bild)
{
    GleisBildNr = kind;
    // The tile offset follows the kind: kind 1 gives 1 and kind 3 gives 43.
    BildX = 21 * kind - 20;
    rect.setSize(QSize(ElementGroesse, ElementGroesse));
    // A kind unknown to ElementArtVon keeps Kategorie 0.
    if (const ElementArt* art = ElementArtVon(kind)) {
        Kategorie = static_cast<int>(art->kategorie);
    }
}

TGleisBildElement* TGleisBildElement::nachbarIn(Seite s) const
{
    switch (s) {
    case Seite::N: return NachbarOben();
    case Seite::NO: return NachbarRechtsOben();
    case Seite::O: return NachbarRechts();
    case Seite::SO: return NachbarRechtsUnten();
    case Seite::S: return NachbarUnten();
    case Seite::SW: return NachbarLinksUnten();
    case Seite::W: return NachbarLinks();
    case Seite::NW: return NachbarLinksOben();
    case Seite::Keine: break;
    }
    return nullptr;
}

Seite TGleisBildElement::sprungAusgang(Seite t) const
{
    const auto frei = [this](Seite s) {
        const TGleisBildElement* n = nachbarIn(s);
        return n != nullptr && !n->istSprungmarke();
    };
    // Both sides are tested in turn and the later hit overwrites the earlier, so O with W free
    // yields W. A neighbour that is itself a jump mark never counts. Without a free side, or for
    // diagonal travel, KeineSeite is returned.
    Seite weiter = KeineSeite;
    if (t == Seite::O || t == Seite::W) {
        if (frei(Seite::O)) {
            weiter = Seite::O;
        }
        if (frei(Seite::W)) {
            weiter = Seite::W;
        }
    } else if (t == Seite::N || t == Seite::S) {
        if (frei(Seite::N)) {
            weiter = Seite::N;
        }
        if (frei(Seite::S)) {
            weiter = Seite::S;
        }
    }
    return weiter;
}

int TGleisBildElement::Zellen() const
{
    if (!istLokAnzeige()) {
        return 1;
    }
    // Variant 0 covers 4 cells; variants 1 to 3 cover 6.
    return LokAnzeigeVariante == 0 ? 4 : 6;
}

void TGleisBildElement::geaendert()
{
    Q_EMIT bild_.neuZeichnen(this);
}

void TGleisBildElement::statusText(const QString& text)
{
    bild_.StatusText(text);
}

void TGleisBildElement::SetGleisBildNr(int kind)
{
    // Only kinds of the table, and never to or from a loco display (its cells would change);
    // the category follows the kind.
    const ElementArt* art = ElementArtVon(kind);
    if (art == nullptr || istLokAnzeige() || kind >= LokAnzeigeArt) {
        return;
    }
    GleisBildNr = kind;
    Kategorie = static_cast<int>(art->kategorie);
    // Recomputed with the constructor's formula so the drawn tile matches the new kind.
    BildX = 21 * kind - 20;
    geaendert();
    // Only an edit in editor mode marks the plan as changed.
    if (bild_.Modus() == BildModus::Editor) {
        bild_.GleisplanGeaendert = true;
    }
}

void TGleisBildElement::SetGleisKontaktNr(int n)
{
    // 0 clears the contact; any other number outside the valid range is ignored and nothing
    // changes.
    if (n != 0 && !TGleisKontaktListe::KontaktGueltig(n)) {
        return;
    }
    GleisKontaktNr = n;
    if (bild_.Modus() == BildModus::KontaktNummern) {
        bild_.GleisplanGeaendert = true;
        geaendert();
    }
    // Set in every mode, because the element has left one contact's list and belongs in another
    // until the lists are rebuilt.
    bild_.KontaktListenNeuAufbauen = true;
}

void TGleisBildElement::SetMagnetArtNr(int n)
{
    if (n < 0) {
        return;
    }
    MagnetArtNr = n;
    if (bild_.Modus() == BildModus::MagnetArtNummern) {
        bild_.GleisplanGeaendert = true;
        geaendert();
    }
}

void TGleisBildElement::SetGleisFarbe(int n)
{
    // A negative colour is stored as 0.
    GleisFarbeAktuel = std::max(0, n);
    geaendert();
}

void TGleisBildElement::SetStellungDrehen(bool b)
{
    StellungDrehen = b;
    if (bild_.Modus() == BildModus::Editor) {
        bild_.GleisplanGeaendert = true;
    }
}

void TGleisBildElement::SetBesetzt(bool b)
{
    GleiskontaktBesetzt = b;
    geaendert();
}

void TGleisBildElement::SetInFahrstrasse(bool b)
{
    // A kind for which NieInFahrstrasse holds never takes the route mark, even when b is true.
    InFahrstrasse = b && !NieInFahrstrasse(GleisBildNr);
    geaendert();
}

void TGleisBildElement::SetVorschau(bool an, int stellung)
{
    VorschauInFahrstrasse = an && !NieInFahrstrasse(GleisBildNr);
    VorschauStellung = stellung;
    geaendert();
}

void TGleisBildElement::Schalten(int stellung)
{
    Stellung = stellung;
    // With address 0 nothing is sent, but the position is still stored, logged and redrawn.
    if (MagnetArtNr != 0) {
        bild_.bus().broadcast(Msg::WM_MAG, MagnetArtNr, gesendeteStellung(Stellung, StellungDrehen));
    }
    const QString nr = QString::number(MagnetArtNr);
    // Signals are tested first, and double slips before plain turnouts, so a kind matching several
    // tests gets the first line. Any other kind writes no logbook line.
    if (IstSignal(GleisBildNr)) {
        bild_.LogBuch(QStringLiteral("Signal ") + nr + (Stellung != 0 ? QStringLiteral(" Grun") : QStringLiteral(" Rot")), 0);
    } else if (IstDoppelkreuzweiche(GleisBildNr)) {
        // Position 0 keeps both lines straight, as drawn and as the route search walks it.
        bild_.LogBuch(QStringLiteral("Doppelkreuzweiche ") + nr
                          + (Stellung != 0 ? QStringLiteral(" Abbiegen") : QStringLiteral(" Gerade")),
                      0);
    } else if (IstWeiche(GleisBildNr)) {
        bild_.LogBuch(QStringLiteral("Weiche ") + nr + (Stellung != 0 ? QStringLiteral(" Abbiegen") : QStringLiteral(" Gerade")),
                      0);
    }
    geaendert();
}

void TGleisBildElement::StellungAnzeigen(int stellung)
{
    Stellung = stellung;
    geaendert();
    statusText(Name + QStringLiteral(" MagnetArtNr ") + QString::number(MagnetArtNr) + QStringLiteral(" Stellung ")
               + QString::number(Stellung));
}

void TGleisBildElement::MagnetChanged(int adresse, int stellung)
{
    if (istLokAnzeige()) {
        int gezeigt = stellung;
        // An address equal to both MagnetArtNr0 and MagnetArtNr1 sets both signals. An address
        // matching neither still writes the status line, with the unconverted position.
        if (adresse == MagnetArtNr0) {
            gezeigt = gesendeteStellung(stellung, StellungDrehen0);
            // senden is false so a reported state is not sent back to the command station.
            signalSetzen(true, gezeigt, false);
        }
        if (adresse == MagnetArtNr1) {
            gezeigt = gesendeteStellung(stellung, StellungDrehen1);
            signalSetzen(false, gezeigt, false);
        }
        statusText(Name + QStringLiteral(" MagnetArtNr ") + QString::number(adresse) + QStringLiteral(" Stellung ")
                   + QString::number(gezeigt));
        return;
    }
    Stellung = gesendeteStellung(stellung, StellungDrehen);
    geaendert();
    statusText(Name + QStringLiteral(" MagnetArtNr ") + QString::number(MagnetArtNr) + QStringLiteral(" Stellung ")
               + QString::number(Stellung));
}

void TGleisBildElement::SetSignalLinks(int state, bool senden) { signalSetzen(true, state, senden); }

void TGleisBildElement::SetSignalRechts(int state, bool senden) { signalSetzen(false, state, senden); }

void TGleisBildElement::signalSetzen(bool links, int state, bool senden)
{
    if (!istLokAnzeige()) {
        return;
    }
    SignalTaste& taste = links ? ImageLinks : ImageRechts;
    // A blocked end ignores the request completely: neither the state nor the picture changes, and
    // nothing is sent.
    if (taste.gesperrt) {
        return;
    }
    const FahrstrassenVerweis& verweis = links ? FahrstrasseLinks : FahrstrasseRechts;
    (links ? SignalLinks : SignalRechts) = state;
    // 0 is red; any nonzero state shows green.
    if (state == 0) {
        // "Train waiting" only while a train stands here and a route is offered at this end.
        const bool wartet = Zug != nullptr && (verweis.HaltestelleID != KeineHaltestelle || verweis.FahrstrasseID != KeineFahrstrasse);
        taste.Bild = links ? (wartet ? BildLinksRotZugWartet : BildLinksRot) : (wartet ? BildRechtsRotZugWartet : BildRechtsRot);
    } else {
        taste.Bild = links ? BildLinksGruen : BildRechtsGruen;
    }
    const int adresse = links ? MagnetArtNr0 : MagnetArtNr1;
    const bool drehen = links ? StellungDrehen0 : StellungDrehen1;
    // Address 0 sends nothing, but the picture and status line still update.
    if (senden && adresse != 0) {
        bild_.bus().broadcast(Msg::WM_MAG, adresse, gesendeteStellung(state, drehen));
    }
    geaendert();
    statusText(QStringLiteral("Signal ") + QString::number(adresse)
               + (state != 0 ? QStringLiteral(" Grun ") : QStringLiteral(" Rot ")));
}

void TGleisBildElement::ZugZuweisen(TZug* zug)
{
    if (!istLokAnzeige() || zug == nullptr) {
        return;
    }
    TrainServices& zuege = bild_.trains();
    Zug = zug;
    // A train without a slot is first announced with its number, then given the display's station
    // and contact.
    if (zuege.OhneSlot(*zug)) {
        bild_.bus().broadcast(Msg::WM_LOK_IN_SLOT, zuege.ZugNr(*zug), 0);
    }
    zuege.SetZugHaltestelle(*zug, HaltestelleNr);
    zuege.SetZugKontakt(*zug, GleisKontaktNr);
    zuege.ZugGeaendert(*zug);
    zuege.ZugAufnehmen(*zug);
    geaendert();
}

void TGleisBildElement::ZugEntfernen(bool ask)
{
    if (!istLokAnzeige() || Zug == nullptr) {
        return;
    }
    TrainServices& zuege = bild_.trains();
    // The question is asked only when requested and the station exists; answering no leaves train,
    // routes and signals untouched.
    if (ask && HaltestelleNr != KeineHaltestelle && zuege.HaltestelleVorhanden(HaltestelleNr)) {
        const QString frage = QStringLiteral("Zug : ") + zuege.ZugName(*Zug) + QStringLiteral(" wird aus Haltestelle ")
            + zuege.HaltestelleName(HaltestelleNr) + QStringLiteral(" entfernt");
        if (!bild_.dialogs().yesNo(frage)) {
            return;
        }
    }
    // Kept because Zug is cleared below while the services still need the train.
    TZug* zug = Zug;
    zuege.SetZugHaltestelle(*zug, KeineHaltestelle);
    zuege.ZugGeaendert(*zug);
    zuege.ZugEntfernen(*zug);
    Zug = nullptr;
    // The route references are cleared before the signals turn red. Since Zug is also null by
    // then, the red picture is the plain one, not "train waiting".
    FahrstrasseLinks = {};
    FahrstrasseRechts = {};
    // The default senden sends red to both exit-signal accessories; a blocked end keeps its state.
    SetSignalLinks(0);
    SetSignalRechts(0);
    geaendert();
}
