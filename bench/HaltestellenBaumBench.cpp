// Filling the station window's tree, as opening the window or a project does: 100 stations with
// 10 routes each, every route with 40 elements and a block for each of 5 trains, the progress
// going to the main and start windows. Goal: under 100 ms.
#include "BenchProgramm.h"
#include "operation/BetriebsDaten.h"
#include "operation/Haltestellen.h"

#include <benchmark/benchmark.h>

static void BM_StationTree100Stations1000Routes(benchmark::State& state)
{
    BenchProgramm p(8);
    BetriebsDaten& daten = p.fenster->betriebsdaten();
    for (int z = 0; z < 5; ++z) {
        daten.ZugListe.push_back(std::make_unique<TZug>(&p.bus, &p.programm.settings));
        daten.ZugListe.back()->ZugDatanbankNr = z + 1;
    }
    for (int i = 0; i < 100; ++i) {
        daten.HaltestelleNeu(QStringLiteral("S%1").arg(i));
    }
    for (const auto& s : daten.HaltestellenListe) {
        for (int r = 0; r < 10; ++r) {
            TFahrstrasse* f = daten.FahrstrasseAnlegen(*s, QStringLiteral("Fahrstrasse_Nach_S%1_1").arg(r));
            f->ZielHaltestelleID = (s->HaltestelleID + r + 1) % 100 + 1;
            f->FahrstrasseElemente.resize(40);
            for (const auto& zug : daten.ZugListe) {
                daten.ZugDatenErstellen(*f, *zug);
            }
        }
    }
    THaltestellen& h = p.fenster->haltestellen();
    for (auto _ : state) {
        h.BaumGefuellt = false;
        h.HaltestellenBaumFullen();
        benchmark::DoNotOptimize(h.Baum().data());
    }
    size_t routen = 0;
    for (const auto& k : h.Baum()) {
        routen += k.Routen.size();
    }
    state.counters["routes"] = static_cast<double>(routen);
}
BENCHMARK(BM_StationTree100Stations1000Routes)->Unit(benchmark::kMillisecond);
