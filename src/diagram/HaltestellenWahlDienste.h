// What the plan editor's loco-display settings and station choice need from stations, routes and
// trains: the stations still free for a display, the trains allowed in a station, and the routes
// that go when a display's station changes. The station registry implements it; until it is
// there the editor uses KeineHaltestellenWahl, which offers no station and no train.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class HaltestellenWahlDienste {
public:
    virtual ~HaltestellenWahlDienste() = default;

    struct Haltestelle {
        int nr = 0;
        QString name;
    };
    struct ZugWahl {
        int zugNr = 0;
        QString name;
        bool erlaubt = false;
    };
    // The routes a station change removed, kept with their driving data so that undo can put
    // them back where they were in their stations.
    class EntfernteFahrstrassen {
    public:
        virtual ~EntfernteFahrstrassen() = default;
        // Back into their stations, unreserved.
        virtual void zurueck() = 0;
        // Out again (redo), from the command queues first.
        virtual void wiederEntfernen() = 0;
    };

    // In list order, the stations neither deleted nor bound to a display.
    virtual std::vector<Haltestelle> FreieHaltestellen() const = 0;
    // Every train of the train list (deleted ones left out), marked when the station allows it.
    virtual std::vector<ZugWahl> Zuge(int haltestelleNr) const = 0;
    // Allows a train in a station (at place `stelle` of its list, -1: at the end) or forbids it,
    // and writes the train file. The place the train was put at or taken from; -1 when nothing
    // changed.
    virtual int ZugErlauben(int haltestelleNr, int zugNr, bool erlaubt, int stelle) = 0;
    // The display named `anzeigeName` loses station `alteNr`: the station's routes, the routes
    // that lead to it and the routes that pass over the display are cancelled if reserved or
    // running, taken out of both command queues and removed.
    virtual std::unique_ptr<EntfernteFahrstrassen> FahrstrassenEntfernen(const QString& anzeigeName, int alteNr) = 0;
    // A display's station changed: the station editor fills its tree again when it next opens.
    virtual void HaltestellenGeaendert() = 0;
};

class KeineHaltestellenWahl final : public HaltestellenWahlDienste {
public:
    std::vector<Haltestelle> FreieHaltestellen() const override { return {}; }
    std::vector<ZugWahl> Zuge(int) const override { return {}; }
    int ZugErlauben(int, int, bool, int) override { return -1; }
    std::unique_ptr<EntfernteFahrstrassen> FahrstrassenEntfernen(const QString&, int) override { return nullptr; }
    void HaltestellenGeaendert() override {}
};
