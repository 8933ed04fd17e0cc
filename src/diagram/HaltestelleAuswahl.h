// The station choice ("THaltestelleAuswahl") of the loco-display settings: "Keine Haltestelle"
// and the stations still free; "Ok" gives the display the chosen station as one command on the
// editor's undo stack. For a display that has a station the user is asked first, because its
// routes go with it. UI thread; the widget shows `zustand()`.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

class Dialogs;
class HaltestellenWahlDienste;
class QUndoStack;
class TGleisBild;
class TGleisBildElement;

class THaltestelleAuswahl : public QObject {
    Q_OBJECT
public:
    struct Zustand {
        bool offen = false;
        QPoint pos;
        QStringList namen;        // "HaltestelleListBox"
        std::vector<int> nummern; // "HaltestelleNrListBox"
        int gewaehlt = -1;
        bool infoSichtbar = false; // "InfoLabel"
    };
    static QString InfoText();

    THaltestelleAuswahl(Dialogs& dialogs, TGleisBild& bild, QUndoStack& undo);
    void setDienste(HaltestellenWahlDienste& dienste) { dienste_ = &dienste; }

    void Oeffnen(const TGleisBildElement& anzeige, QPoint pos);
    void Schliessen();
    const Zustand& zustand() const { return zustand_; }
    bool OkEnabled() const { return zustand_.gewaehlt >= 0; }
    void Waehlen(int zeile);
    // Applies the choice (asking first for a display that has a station) and closes.
    void Ok();
    // "Haltestellen Bearbeiten": the station editor opens.
    void Bearbeiten() { Q_EMIT haltestellenBearbeiten(); }

Q_SIGNALS:
    void changed();
    void haltestellenBearbeiten();
    // "Ok" closed the choice, whatever the answer: the loco-display settings close as well.
    void fertig();

private:
    TGleisBildElement* anzeige() const;

    Dialogs& dialogs_;
    TGleisBild& bild_;
    QUndoStack& undo_;
    HaltestellenWahlDienste* dienste_ = nullptr;
    Zustand zustand_;
    QString name_;
    QPoint zelle_;
};
