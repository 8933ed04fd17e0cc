// Building the route diagnosis's tree, as every showing of the window does: a full plan of 2,800
// elements (every tenth without contact) and 100 stations. Goal: under 50 ms.
#include "BenchProgramm.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/Diagnose.h"

#include <benchmark/benchmark.h>

static void BM_DiagnoseTree2800Elements100Stations(benchmark::State& state)
{
    BenchProgramm p(8);
    TGleisBild& bild = p.fenster->gleisbild();
    int n = 0;
    for (int y = 1; y <= RasterZeilen; ++y) {
        for (int x = 1; x <= RasterSpalten; ++x) {
            GridElementDaten d;
            d.GleisBildNr = ++n % 7 == 0 ? 62 : 21;
            d.PosX = x;
            d.PosY = y;
            d.GleisKontaktNr = n % 10 == 0 ? 0 : n % 512 + 1;
            bild.CreateGridElement(d);
        }
    }
    bild.RebuildGrid();
    for (int i = 0; i < 100; ++i) {
        p.fenster->betriebsdaten().HaltestelleNeu(QStringLiteral("S%1").arg(i));
    }
    TDiagnose& diagnose = p.fenster->diagnose();
    for (auto _ : state) {
        diagnose.BaumBauen(true);
        benchmark::DoNotOptimize(diagnose.Baum().data());
    }
    state.counters["nodes"] = static_cast<double>(diagnose.Baum().size());
}
BENCHMARK(BM_DiagnoseTree2800Elements100Stations)->Unit(benchmark::kMillisecond);
