// Building a route by hand ("Fahrstrasse manuel erstellen"): a right click on a station's display
// starts it, then element after element is appended until another station's display is the
// target. Only the element the route search's walk would enter next from the last chosen one is
// offered (framed green); a left click on an offered turnout changes the position it shows and
// never switches the layout. When the build ends, marks go and every toggled element shows again
// what it showed before, unless the command station reported it meanwhile. UI thread.
#pragma once

#include "core/MessageBus.h"
#include "diagram/GleisbildFenster.h"
#include "diagram/Verbindungen.h"
#include "operation/Fahrstrasse.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class BetriebsDaten;
class Dialogs;
class TGleisBild;
class TGleisBildElement;
class TGleisbildBetrieb;

class TFahrstrasseManuel : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    enum class Stand { Aus, Start, Erstes, Weitere, Fertig };

    TFahrstrasseManuel(Dialogs& dialogs, BetriebsDaten& daten, TGleisBild& bild, GleisbildFenster& fenster,
                       TGleisbildBetrieb& betrieb);

    // An accessory the command station reports keeps its reported position when the build ends.
    void receive(const CoreMessage& message) override;

    // Puts the main window into mode 10; the previous mode comes back when the build ends.
    void Starten();
    bool Laeuft() const { return stand_ != Stand::Aus; }
    Stand stand() const { return stand_; }
    // A click on the plan in mode 10.
    void Klick(TGleisBildElement& element, bool rechts);

    QString Name() const { return name_; }
    QString Titel() const;   // name + " (Anzahl Element : " + n + ")"
    QString Hinweis() const; // what the user does next
    const std::vector<FahrstrasseElement>& Elemente() const { return route_.FahrstrasseElemente; }
    // The names of the elements that may follow, as framed on the plan.
    QStringList Kandidaten() const;

    // "FahrstrasseErstellenButton": the route into the start station; its id, 0 when nothing was
    // created (not finished, or the start or target station went meanwhile).
    int Erstellen();
    // "&Abbrechen": ends without a route.
    void Abbrechen();
    // The build is checked against the plan and the stations; a start or target station deleted
    // or an element removed ends it without a route. True while it may go on.
    bool Pruefen();

Q_SIGNALS:
    void changed();
    // The build ended; `fahrstrasseID` 0 when no route was made.
    void beendet(int haltestelleID, int fahrstrasseID);

private:
    // An element that may follow: its cell, the direction it is entered in, and whether it is
    // the far end of a jump-mark pair reached through the near one.
    struct Kandidat {
        int spalte = 0;
        int zeile = 0;
        Seite richtung = KeineSeite;
        bool ueberSprung = false;
    };

    void startWaehlen(TGleisBildElement& e);
    void anhaengen(TGleisBildElement& e, const Kandidat& k);
    void umschalten(TGleisBildElement& e);
    void kandidatenBerechnen();
    void kandidatAnfuegen(TGleisBildElement* e, Seite richtung, bool ueberSprung);
    const Kandidat* kandidatVon(const TGleisBildElement& e) const;
    void markierungenSetzen(bool an);
    void beenden(int haltestelleID, int fahrstrasseID);
    bool istZiel(const TGleisBildElement& e) const;

    Dialogs& dialogs_;
    BetriebsDaten& daten_;
    TGleisBild& bild_;
    GleisbildFenster& fenster_;
    TGleisbildBetrieb& betrieb_;
    Stand stand_ = Stand::Aus;
    BildModus vorher_ = BildModus::Betrieb;
    QString name_;
    TFahrstrasse route_;
    Kandidat letzter_;                                // how the last chosen element was entered
    std::vector<Kandidat> kandidaten_;                // framed green
    std::vector<Kandidat> gewaehlt_;                  // one per chosen element after the start display
    std::map<std::pair<int, int>, int> umgeschaltet_; // cell -> the position it showed before
};
