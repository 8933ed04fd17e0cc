// The loco-display settings ("TLokAnzeigeSettings") of the plan editor's base mode: the
// display's station with the key "***" to the station choice, its contact number, the trains
// allowed to stop in its station, and delete. Every change is a command on the editor's undo
// stack. UI thread; the widget shows `zustand()`.
#pragma once

#include "diagram/HaltestelleAuswahl.h"
#include "diagram/HaltestellenWahlDienste.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

class Dialogs;
class ElementWerteBefehl;
class QUndoStack;
class TGleisBild;
class TGleisBildElement;

class TLokAnzeigeSettings : public QObject {
    Q_OBJECT
public:
    struct Zustand {
        bool offen = false;
        QPoint pos;
        QSize groesse{200, 80};
        QString haltestelle; // "HaltestelleEdit"
        bool mitHaltestelle = false;
        QString kontakt;
        std::vector<HaltestellenWahlDienste::ZugWahl> zuge; // "LoksScrollbox"
    };

    TLokAnzeigeSettings(Dialogs& dialogs, TGleisBild& bild, QUndoStack& undo);
    // The stations and trains; nullptr: none.
    void setDienste(HaltestellenWahlDienste* dienste);

    // A loco display clicked in mode 2; `fenster` keeps the settings and the choice inside.
    void Oeffnen(TGleisBildElement& anzeige, QSize fenster);
    void Schliessen();
    const Zustand& zustand() const { return zustand_; }
    TGleisBildElement* Element() const;
    THaltestelleAuswahl& auswahl() { return auswahl_; }

    // Digits only; capped at 512 like every contact field. An empty field changes nothing.
    void KontaktNrGeaendert(const QString& text);
    void FeldVerlassen() { offenerBefehl_ = nullptr; }
    // The check box of the train in row `zeile`; the train file is written.
    void ZugErlaubtGeaendert(int zeile, bool erlaubt);
    // "***": the station choice 220 pixels right of the settings.
    void HaltestelleAendern();
    // Asks, then removes the display; a train standing in it loses its station.
    void Loeschen();

Q_SIGNALS:
    void changed();

private:
    void fuellen(const TGleisBildElement& anzeige);

    Dialogs& dialogs_;
    TGleisBild& bild_;
    QUndoStack& undo_;
    KeineHaltestellenWahl keine_;
    HaltestellenWahlDienste* dienste_ = &keine_;
    THaltestelleAuswahl auswahl_;
    Zustand zustand_;
    QSize fenster_;
    QString name_;
    QPoint zelle_;
    ElementWerteBefehl* offenerBefehl_ = nullptr;
};
