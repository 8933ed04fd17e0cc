/*
 * Undo commands for loco displays. Each command stores the display's name, cell, station numbers
 * and train when it is created. Every redo and undo finds the display again by name and cell, and
 * does nothing when no element matches. A station change keeps the route object returned by its
 * first redo, then replays it or restores it later.
 */
#include "diagram/AnzeigeBefehle.h"

#include "diagram/GleisBild.h"

// ---- station change -------------------------------------------------------------------------------

HaltestelleWechselnBefehl::HaltestelleWechselnBefehl(TGleisBild& bild, HaltestellenWahlDienste& dienste,
                                                     const TGleisBildElement& anzeige, int neueNr)
    : QUndoCommand(QStringLiteral("Haltestelle zuweisen")),
      bild_(bild),
      dienste_(dienste),
      name_(anzeige.Name),
      zelle_(anzeige.PosX, anzeige.PosY),
      alteNr_(anzeige.HaltestelleNr),
      neueNr_(neueNr),
      zug_(anzeige.Zug)
{
}

TGleisBildElement* HaltestelleWechselnBefehl::anzeige() const
{
    return ElementNamens(bild_, name_, zelle_);
}

// The routes go first, so that a route running from here still finds its train to stop it;
// then the train leaves the display and the new station takes it.
void HaltestelleWechselnBefehl::redo()
{
    TGleisBildElement* e = anzeige();
    if (e == nullptr) {
        return;
    }
    TrainServices& stationen = bild_.trains();
    if (alteNr_ != KeineHaltestelle) {
        // Only the first redo asks the services to remove the routes. Later redos replay the same
        // removal through the stored object, and are skipped when none was returned.
        if (erstesMal_) {
            routen_ = dienste_.FahrstrassenEntfernen(name_, alteNr_);
        } else if (routen_ != nullptr) {
            routen_->wiederEntfernen();
        }
        e->ZugEntfernen(false);
        stationen.SetHaltestelleElement(alteNr_, nullptr);
    }
    // Cleared even when there was no old station, so a later redo never asks the services again.
    erstesMal_ = false;
    e->HaltestelleNr = neueNr_;
    if (neueNr_ != KeineHaltestelle) {
        stationen.SetHaltestelleElement(neueNr_, e);
    }
    dienste_.HaltestellenGeaendert();
    bild_.GleisplanGeaendert = true;
    e->geaendert();
}

void HaltestelleWechselnBefehl::undo()
{
    TGleisBildElement* e = anzeige();
    if (e == nullptr) {
        return;
    }
    TrainServices& stationen = bild_.trains();
    // Runs in the reverse order of redo: the new station lets go of the display, the old station
    // takes it back, its routes are restored, and then the train returns.
    if (neueNr_ != KeineHaltestelle) {
        stationen.SetHaltestelleElement(neueNr_, nullptr);
    }
    e->HaltestelleNr = alteNr_;
    if (alteNr_ != KeineHaltestelle) {
        stationen.SetHaltestelleElement(alteNr_, e);
        if (routen_ != nullptr) {
            routen_->zurueck();
        }
        // The train goes back only when one was recorded and the display is empty again.
        if (zug_ != nullptr && e->Zug == nullptr) {
            e->ZugZuweisen(zug_);
        }
    }
    dienste_.HaltestellenGeaendert();
    bild_.GleisplanGeaendert = true;
    e->geaendert();
}

// ---- allowed trains ---------------------------------------------------------------------------------

ZugErlaubenBefehl::ZugErlaubenBefehl(HaltestellenWahlDienste& dienste, int haltestelleNr, int zugNr, bool erlaubt)
    : QUndoCommand(QStringLiteral("Loks die hier fahren durfen")),
      dienste_(dienste),
      haltestelleNr_(haltestelleNr),
      zugNr_(zugNr),
      erlaubt_(erlaubt)
{
}

// ---- deleting a display -------------------------------------------------------------------------------

AnzeigeLoeschenBefehl::AnzeigeLoeschenBefehl(TGleisBild& bild, const TGleisBildElement& anzeige)
    : ElementeLoeschenBefehl(bild, QStringLiteral("Element löschen"), {AbbildVon(bild, anzeige)}),
      bild_(bild),
      name_(anzeige.Name),
      zelle_(anzeige.PosX, anzeige.PosY),
      zug_(anzeige.Zug)
{
}

TGleisBildElement* AnzeigeLoeschenBefehl::anzeige() const
{
    return ElementNamens(bild_, name_, zelle_);
}

void AnzeigeLoeschenBefehl::redo()
{
    if (TGleisBildElement* e = anzeige()) {
        // The train is taken out while the element still exists; the base class redo then deletes
        // it.
        e->ZugEntfernen(false);
    }
    ElementeLoeschenBefehl::redo();
}

void AnzeigeLoeschenBefehl::undo()
{
    // The base class undo makes the element anew first, so the lookup by name and cell finds the
    // new element before the train is assigned.
    ElementeLoeschenBefehl::undo();
    TGleisBildElement* e = anzeige();
    if (e != nullptr && zug_ != nullptr) {
        e->ZugZuweisen(zug_);
    }
}
