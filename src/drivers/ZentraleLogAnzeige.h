// The command-station log box over the diagram, as the network drivers fill it while they
// connect and sign on. The main window implements it; the drivers get it at construction.
#pragma once

#include <QString>

class ZentraleLogAnzeige {
public:
    virtual ~ZentraleLogAnzeige() = default;
    virtual void ZentraleLogZeigen() = 0;
    virtual void ZentraleLogAdd(const QString& text) = 0;
    // Hides the box; `leeren` also drops its lines.
    virtual void ZentraleLogVerbergen(bool leeren) = 0;
};
