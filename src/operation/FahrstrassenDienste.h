// What the main window and its menus ask of route setting and automatic control: the route
// operations, the automatic timer, the count of active trains and the diagnosis lines. Route
// setting (FahrstrassenStellwerk) implements it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TFahrstrasse;
class TGleisBildElement;
class TZug;

class FahrstrassenDienste {
public:
    virtual ~FahrstrassenDienste() = default;

    // The reasons why the route cannot be run now, in their order; empty: it may run.
    virtual QStringList FahrstrasseCheck(TFahrstrasse& route) = 0;
    // `ZugDatenAktiv` of the driving-data block of the train called `zugName` (false if none).
    virtual bool FahrstrasseAktivFurZug(const TFahrstrasse& route, const QString& zugName) const = 0;
    // Reserves every element of the route for it; false (nothing reserved) when another route
    // owns one of them.
    virtual bool FahrstrasseReservieren(TFahrstrasse& route) = 0;
    // Sets a reserved route and starts its train once its accessories are switched; false when
    // it cannot run (no train, a station missing): the reservation is then taken back.
    virtual bool FahrstrasseSetzen(TFahrstrasse& route, bool ohneSound) = 0;
    // Frees the route; when its train did not arrive (a reservation given up) both stations are
    // as before the route.
    virtual void FahrstrasseFreigeben(TFahrstrasse& route) = 0;
    // Cancels a reserved or running route: its queued commands and scheduled steps go, a running
    // train stops.
    virtual void FahrstrasseLoeschen(TFahrstrasse& route) = 0;
    virtual void FahrstrasseAnzeigen(TFahrstrasse& route, bool an) = 0;
    // The train's route state or station changed: train tracking shows it again.
    virtual void ZugverfolgungAktualisieren(TZug& zug) = 0;
    // Removes every queued command of the route (start station id, route id) from both command
    // queues and cancels the route's scheduled steps ("Alle fahrstrassen Lösschen").
    virtual void DeleteFahrstrasse(int haltestelleID, int fahrstrasseID) = 0;

    // Automatic operation: the main window's switch starts and stops the timer.
    virtual void AutomaticTimerStarten() = 0;
    virtual void AutomaticTimerStoppen() = 0;
    // `ZugeInAutomaticAktiv`: the trains running a route in automatic operation, as counted at
    // the last automatic tick or start. The setter is for "Alle fahrstrassen Lösschen" (0).
    virtual int ZugeInAutomaticAktiv() const = 0;
    virtual void ZugeInAutomaticAktivSetzen(int n) = 0;
    // Called with the count whenever automatic control shows it ("Aktiv : " + n).
    virtual void setAktivAnzeige(std::function<void(int)> anzeige) = 0;
    // One line for the diagnosis window: kind 0 red, 1 green, 2 blue.
    virtual void DiagnoseZeile(const QString& zeile, int art = 2) = 0;

    // An exit-signal button of a station's display with "SignalSchalten", after the signal was
    // toggled: the route offered at that end is checked and started, or the route reserved in
    // the station (drive-to selection) is set.
    virtual void SignalMitFahrstrasse(TGleisBildElement& display, bool links) = 0;
    // Drive-to selection: the first route from the station of `start` to the station of `ziel`
    // in the start station's direction that passes the check and is active for `zug` is
    // reserved; false when there is none.
    virtual bool FahrzielAnfahren(TGleisBildElement& start, TZug* zug, TGleisBildElement& ziel) = 0;

    // The link to the command station is lost: every running route is held (nothing of it is
    // carried out any more, its reservation stays) and its train remembered; the number held.
    virtual int VerbindungVerloren() = 0;
    // The link is back: every remembered train gets speed 0, and a train that turned meanwhile
    // its direction again; the number stopped.
    virtual int VerbindungWiederhergestellt() = 0;
};
