/*
 * Keeps the state of the loco-display settings box and turns its edits into undo commands. Oeffnen
 * stores the display's name and cell and fills `zustand_` from the element and the station
 * services. Each handler then looks the element up again through Element(), so a display removed
 * in the meantime makes it return early. The station choice `auswahl_` is a child box using the
 * same services, and its `fertig` refills and closes this box. `offenerBefehl_` is handed to
 * WerteAendern for contact edits and is cleared on opening, closing, leaving the field and each
 * train toggle.
 */
#include "diagram/LokAnzeigeSettings.h"

#include "core/Dialogs.h"
#include "diagram/AnzeigeBefehle.h"
#include "diagram/ElementEinstellungen.h"
#include "diagram/GleisBild.h"

#include <QUndoStack>
#include <algorithm>

TLokAnzeigeSettings::TLokAnzeigeSettings(Dialogs& dialogs, TGleisBild& bild, QUndoStack& undo)
    : dialogs_(dialogs),
      bild_(bild),
      undo_(undo),
      auswahl_(dialogs, bild, undo)
{
    // dienste_ still points at keine_ here, so the choice starts with the empty services until
    // setDienste is called.
    auswahl_.setDienste(*dienste_);
    connect(&auswahl_, &THaltestelleAuswahl::changed, this, &TLokAnzeigeSettings::changed);
    // After "Ok" the settings are filled again and close.
    connect(&auswahl_, &THaltestelleAuswahl::fertig, this, [this] {
        // Looks the display up afresh, since the choice may have changed its station; a display no
        // longer found is not refilled, but the box still closes.
        if (const TGleisBildElement* e = Element()) {
            fuellen(*e);
        }
        Schliessen();
    });
}

void TLokAnzeigeSettings::setDienste(HaltestellenWahlDienste* dienste)
{
    // A null argument falls back to keine_, so dienste_ is never null and no handler checks it.
    dienste_ = dienste != nullptr ? dienste : &keine_;
    auswahl_.setDienste(*dienste_);
}

TGleisBildElement* TLokAnzeigeSettings::Element() const
{
    // Looks the element up by stored name and cell instead of keeping a pointer, so an undone or
    // deleted display yields nullptr; a closed box always yields nullptr.
    return zustand_.offen ? ElementNamens(bild_, name_, zelle_) : nullptr;
}

void TLokAnzeigeSettings::Oeffnen(TGleisBildElement& anzeige, QSize fenster)
{
    auswahl_.Schliessen();
    name_ = anzeige.Name;
    zelle_ = QPoint(anzeige.PosX, anzeige.PosY);
    fenster_ = fenster;
    offenerBefehl_ = nullptr;
    zustand_ = {};
    zustand_.offen = true;
    zustand_.pos = TElementEinstellungen::NebenElement(anzeige, fenster.width());
    fuellen(anzeige);
    Q_EMIT changed();
}

void TLokAnzeigeSettings::fuellen(const TGleisBildElement& anzeige)
{
    const bool mit = anzeige.HaltestelleNr != KeineHaltestelle;
    zustand_.mitHaltestelle = mit;
    zustand_.haltestelle = mit ? bild_.trains().HaltestelleName(anzeige.HaltestelleNr) : QStringLiteral("Keine Haltestelle");
    zustand_.kontakt = QString::number(anzeige.GleisKontaktNr);
    zustand_.zuge = mit ? dienste_->Zuge(anzeige.HaltestelleNr) : std::vector<HaltestellenWahlDienste::ZugWahl>{};
    // The box grows to 250 pixels high only when a station shows its train list.
    zustand_.groesse = mit ? QSize(200, 250) : QSize(200, 80);
}

void TLokAnzeigeSettings::Schliessen()
{
    auswahl_.Schliessen();
    if (zustand_.offen) {
        zustand_ = {};
        offenerBefehl_ = nullptr;
        Q_EMIT changed();
    }
}

void TLokAnzeigeSettings::KontaktNrGeaendert(const QString& text)
{
    TGleisBildElement* e = Element();
    if (e == nullptr || text.isEmpty()) {
        return;
    }
    const int nr = TElementEinstellungen::KontaktBegrenzen(dialogs_, text.toInt());
    zustand_.kontakt = QString::number(nr);
    WerteAendern(bild_, undo_, offenerBefehl_, QStringLiteral("Gleiskontaktnummer ändern"), {e},
                 [e, nr] { e->GleisKontaktNr = nr; });
    bild_.KontaktListenNeuAufbauen = true;
    Q_EMIT changed();
}

void TLokAnzeigeSettings::ZugErlaubtGeaendert(int zeile, bool erlaubt)
{
    const TGleisBildElement* e = Element();
    if (e == nullptr || zeile < 0 || zeile >= static_cast<int>(zustand_.zuge.size())) {
        return;
    }
    auto& zug = zustand_.zuge[static_cast<std::size_t>(zeile)];
    if (zug.erlaubt != erlaubt) {
        offenerBefehl_ = nullptr;
        undo_.push(new ZugErlaubenBefehl(*dienste_, e->HaltestelleNr, zug.zugNr, erlaubt));
    }
    // Rereads the list from the services even when nothing was pushed, so the check box shows the
    // services' value rather than the click.
    zustand_.zuge = dienste_->Zuge(e->HaltestelleNr);
    Q_EMIT changed();
}

// 220 pixels right of the settings at their top, kept inside the window.
void TLokAnzeigeSettings::HaltestelleAendern()
{
    const TGleisBildElement* e = Element();
    if (e == nullptr) {
        return;
    }
    // Example: settings at (500, 400) in an 800 by 600 window give x = min(720, 525) = 525 and y =
    // min(400, 325) = 325, so the choice's corner keeps 275 pixels from the right and bottom
    // edges.
    const QPoint pos(std::min(zustand_.pos.x() + 220, fenster_.width() - 275),
                     std::min(zustand_.pos.y(), fenster_.height() - 275));
    auswahl_.Oeffnen(*e, pos);
}

void TLokAnzeigeSettings::Loeschen()
{
    const TGleisBildElement* e = Element();
    if (e == nullptr) {
        return;
    }
    if (dialogs_.yesNo(QStringLiteral("Element ") + e->Name + QStringLiteral(" Loesschen ?"))) {
        undo_.push(new AnzeigeLoeschenBefehl(bild_, *e));
        bild_.GleisplanGeaendert = true;
    }
    // Closes whether or not the delete was confirmed.
    Schliessen();
}
