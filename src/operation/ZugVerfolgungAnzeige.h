// Train tracking as the parts that change a train's run report to it: the train registry when
// a train is put on a loco display or taken off it, route setting and automatic control when
// its state changes. The tracking window's logic implements it; the composition hands it to
// them.
#pragma once

#include <QString>

class TZug;

class ZugVerfolgungAnzeige {
public:
    virtual ~ZugVerfolgungAnzeige() = default;
    virtual void ZugAufnehmen(TZug& zug) = 0;
    virtual void ZugEntfernen(TZug& zug) = 0;
    // The train's row shows its state: `restWartezeit` the wait left in its target station (ms),
    // `angebot` the route offered on its station's signal.
    virtual void ZugAnzeigen(TZug& zug, int restWartezeit, const QString& angebot) = 0;
};
