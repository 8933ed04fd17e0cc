// The station information (Ctrl + right click on a station's display): the station's wait and
// kind, which the user may change, and the trains allowed to stop there with their pictures.
// A change is kept in the station and, after asking, written to the station file. UI thread.
#pragma once

#include "core/MessageBus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class BetriebsDaten;
class HaltestellenDateiSpeicher;
class THaltestelle;
class Dialogs;

class THaltestelleInfo : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    // One row under "Züge die hier Farhren".
    struct ZugZeile {
        int Bild = 0;  // the train's picture in the 20 x 80 list
        QString Text;  // name + " (" + address + ")"
    };

    // Does not take ownership; everything given outlives it.
    THaltestelleInfo(Dialogs& dialogs, BetriebsDaten& daten, HaltestellenDateiSpeicher& speicher);

    // The window takes no message; it holds its place in the window order.
    void receive(const CoreMessage&) override {}

    // "1000", "2000", ... "50000" and the four kinds.
    static QStringList WarteListe();
    static QStringList ArtListe();

    // Shows the station with this id (the last one in list order); with none, only the rows of
    // the previous one go.
    void Zeigen(int haltestelleNr);
    void Schliessen();
    bool Sichtbar() const { return sichtbar_; }

    // The user chose an entry: the station takes it, and after "Speichern ?" the file is written.
    void WarteZeitWaehlen(int index);
    void ArtWaehlen(int index);

    // What the window shows.
    QString NameText;
    QString WarteText;
    int WarteIndex = -1; // the chosen entries, -1 for none
    int ArtIndex = -1;
    std::vector<ZugZeile> Zuge;

Q_SIGNALS:
    void changed();
    void sichtbarGeaendert(bool sichtbar);

private:
    void geaendert();

    Dialogs& dialogs_;
    BetriebsDaten& daten_;
    HaltestellenDateiSpeicher& speicher_;
    THaltestelle* station_ = nullptr;
    bool sichtbar_ = false;
};
