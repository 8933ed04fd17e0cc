// The switching of a route that has been set, as a chain of steps on the scheduler: the elements
// between the two stations in route order, turnouts and double slips to the route's position,
// stations passed through with their signal, `WartezeitzwischenMagnetArt` ms after every switched
// accessory. Every step looks the route up again by its ids and ends when the route is gone,
// free or held; the route's tag lets cancelling the route stop the chain. When the last wait is
// over the chain calls `fertig`: only then may the train depart.
#pragma once

#include <QString>
#include <functional>

class Scheduler;
class BetriebsDaten;
class LogBuchSchreiber;
class TGleisBild;

class TThreatMagnetArtCheck {
public:
    struct Auftrag {
        int StartHaltestelleID = 0;
        int FahrstrasseID = 0;
        int ZugNr = 0;
    };

    // Starts the chain under `tag`; its first step runs from the event loop, never inline.
    static void Starten(Scheduler& scheduler, TGleisBild& bild, const BetriebsDaten& daten, LogBuchSchreiber& logBuch,
                        const Auftrag& auftrag, const QString& tag, std::function<void()> fertig = {});
};
