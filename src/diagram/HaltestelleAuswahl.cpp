/*
 * Runs the station choice for one display: Oeffnen builds the list and remembers the display by
 * name and cell, Waehlen moves the selection, and Ok looks the display up again, asks when it
 * already has a station, pushes the change as an undo command and closes. Each state change emits
 * changed for the widget.
 */
#include "diagram/HaltestelleAuswahl.h"

#include "core/Dialogs.h"
#include "diagram/AnzeigeBefehle.h"
#include "diagram/GleisBild.h"

#include <QUndoStack>

QString THaltestelleAuswahl::InfoText()
{
    return QStringLiteral("Wenn eine Neue Haltestelle zugewiesen wird\r"
                          "Fahrstrassen von dieser Haltestelle aus, werden gelösscht\r"
                          "Fahrstrassen zu dieser Haltestelle, werden gelösscht");
}

THaltestelleAuswahl::THaltestelleAuswahl(Dialogs& dialogs, TGleisBild& bild, QUndoStack& undo)
    : dialogs_(dialogs),
      bild_(bild),
      undo_(undo)
{
}

TGleisBildElement* THaltestelleAuswahl::anzeige() const
{
    // nullptr while closed, or when ElementNamens finds no element under the remembered name and
    // cell, so Ok then does nothing.
    return zustand_.offen ? ElementNamens(bild_, name_, zelle_) : nullptr;
}

// "Keine Haltestelle" first, then the free stations; a display's own station has its element,
// so it is never offered.
void THaltestelleAuswahl::Oeffnen(const TGleisBildElement& anzeige, QPoint pos)
{
    name_ = anzeige.Name;
    zelle_ = QPoint(anzeige.PosX, anzeige.PosY);
    zustand_ = {};
    zustand_.offen = true;
    zustand_.pos = pos;
    zustand_.namen << QStringLiteral("Keine Haltestelle");
    zustand_.nummern.push_back(KeineHaltestelle);
    if (dienste_ != nullptr) {
        for (const auto& h : dienste_->FreieHaltestellen()) {
            zustand_.namen << h.name;
            zustand_.nummern.push_back(h.nr);
        }
    }
    const bool mitHaltestelle = anzeige.HaltestelleNr != KeineHaltestelle;
    zustand_.infoSichtbar = mitHaltestelle;
    // A display that has a station starts with no row selected, so Ok stays disabled until a
    // choice is made; otherwise row 0, "Keine Haltestelle", is preselected.
    zustand_.gewaehlt = mitHaltestelle ? -1 : 0;
    Q_EMIT changed();
}

void THaltestelleAuswahl::Schliessen()
{
    if (zustand_.offen) {
        zustand_ = {};
        Q_EMIT changed();
    }
}

void THaltestelleAuswahl::Waehlen(int zeile)
{
    // Rows outside the list are ignored, which keeps gewaehlt a valid index for Ok.
    if (zeile >= 0 && zeile < zustand_.namen.size()) {
        zustand_.gewaehlt = zeile;
        Q_EMIT changed();
    }
}

void THaltestelleAuswahl::Ok()
{
    TGleisBildElement* e = anzeige();
    if (e == nullptr || !OkEnabled() || dienste_ == nullptr) {
        return;
    }
    const int neu = zustand_.nummern[static_cast<std::size_t>(zustand_.gewaehlt)];
    bool anwenden = true;
    if (e->HaltestelleNr != KeineHaltestelle) {
        const QString frage = (neu != KeineHaltestelle ? QStringLiteral("Wenn diese Haltestelle ersetzt wird =>\r")
                                                       : QStringLiteral("Wenn diese Haltestelle gelösscht wird => \r"))
                              + QStringLiteral("- Fahrstrassen von dieser Haltestelle aus, werden gelösscht\r"
                                               "- Fahrstrassen zu dieser Haltestelle, werden gelösscht\r"
                                               "Haltestelle trotzdem entfernen aus Gleisplan");
        anwenden = dialogs_.yesNo(frage);
    }
    // Choosing the station the display already has pushes no command, yet the choice still closes
    // and fertig is emitted.
    if (anwenden && neu != e->HaltestelleNr) {
        undo_.push(new HaltestelleWechselnBefehl(bild_, *dienste_, *e, neu));
    }
    Schliessen();
    Q_EMIT fertig();
}
