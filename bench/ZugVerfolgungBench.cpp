// Train tracking on the feedback path: a turnout report (WM_MAG_CHANGE) refreshes the row of
// every listed train, and a standing train's row tests each route of its station's direction
// for being set. Here 50 trains stand in 50 stations of a full plan, and each station has 20
// routes over its display, seven tracks and a turnout that lies the other way, so every route
// is tested to its last element. Goal: under 1 ms per message.
#include "BenchProgramm.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/ZugVerfolgung.h"

#include <benchmark/benchmark.h>

namespace {

GridElementDaten element(int kind, int x, int y, int station = 999, int kontakt = 0)
{
    GridElementDaten d;
    d.GleisBildNr = kind;
    d.PosX = x;
    d.PosY = y;
    d.HaltestelleNr = station;
    d.GleisKontaktNr = kontakt;
    return d;
}

FahrstrasseElement routenElement(const TGleisBildElement& g, int stellung)
{
    FahrstrasseElement e;
    e.ElementName = g.Name;
    e.Spalte = g.PosX;
    e.Zeile = g.PosY;
    e.ElementArt = g.GleisBildNr;
    e.ElementTyp = g.Kategorie;
    e.GleisKontaktNr = g.GleisKontaktNr;
    e.HaltestelleNr = g.HaltestelleNr;
    e.StellungSetzen = stellung;
    e.Gueltig = true;
    return e;
}

struct VolleStationen : BenchProgramm {
    static constexpr int Stationen = 50;
    static constexpr int RoutenJeStation = 20;

    VolleStationen() : BenchProgramm(8)
    {
        TGleisBild& bild = fenster->gleisbild();
        BetriebsDaten& daten = fenster->betriebsdaten();
        std::vector<std::pair<THaltestelle*, std::vector<TGleisBildElement*>>> bloecke;
        for (int i = 0; i < Stationen; ++i) {
            const int x0 = (i % 5) * 14 + 1;
            const int y0 = (i / 5) * 4 + 1;
            THaltestelle* s = daten.HaltestelleNeu(QStringLiteral("S%1").arg(i));
            std::vector<TGleisBildElement*> weg{bild.CreateGridElement(element(100, x0, y0, s->HaltestelleID, i + 1))};
            for (int x = x0 + 6; x < x0 + 13; ++x) {
                weg.push_back(bild.CreateGridElement(element(21, x, y0)));
            }
            weg.push_back(bild.CreateGridElement(element(63, x0 + 13, y0)));
            bloecke.emplace_back(s, weg);
        }
        bild.RebuildGrid();
        bild.RebuildContactLists();
        for (auto& [s, weg] : bloecke) {
            for (int r = 0; r < RoutenJeStation; ++r) {
                TFahrstrasse* route = daten.FahrstrasseAnlegen(*s, QStringLiteral("R%1").arg(r));
                route->ZielHaltestelleID = s->HaltestelleID;
                for (const TGleisBildElement* g : weg) {
                    route->FahrstrasseElemente.push_back(routenElement(*g, g == weg.back() ? 1 : 0));
                }
            }
            daten.ZugListe.push_back(std::make_unique<TZug>(&programm.bus, &programm.settings));
            TZug& zug = *daten.ZugListe.back();
            zug.ZugNr = static_cast<int>(daten.ZugListe.size()) - 1;
            zug.ZugDatanbankNr = zug.ZugNr + 1;
            zug.ZugName = QStringLiteral("Zug %1").arg(zug.ZugNr);
            s->HaltestelleElement->ZugZuweisen(&zug);
        }
        if (fenster->zugVerfolgung().Zeilen().size() != Stationen) {
            qFatal("the trains are not listed");
        }
    }
};

} // namespace

static void BM_TurnoutReportWith50ListedTrains(benchmark::State& state)
{
    VolleStationen p;
    for (auto _ : state) {
        p.bus.broadcast(Msg::WM_MAG_CHANGE, 250, 0); // an address without element
    }
    state.counters["rows"] = static_cast<double>(p.fenster->zugVerfolgung().Zeilen().size());
}
BENCHMARK(BM_TurnoutReportWith50ListedTrains)->Unit(benchmark::kMicrosecond);
