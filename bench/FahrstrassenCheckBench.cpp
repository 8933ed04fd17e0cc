// The route check against a busy layout: a full 70 x 40 plan (2,800 track elements) on which
// 200 routes are reserved, each owning 13 cells of a row; every 14th column stays free. The
// checked route runs down a whole column: along a free column nothing is in its way, along an
// owned one every one of its 40 elements belongs to another route and is named in a reason.
// Goal: well under 0.2 ms per check.
#include "BenchProgramm.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenStellwerk.h"
#include "operation/Zugsteuerung.h"

#include <benchmark/benchmark.h>

namespace {

struct VollerPlan : BenchProgramm {
    TFahrstrasse* frei = nullptr;
    TFahrstrasse* belegt = nullptr;

    VollerPlan() : BenchProgramm(8)
    {
        TGleisBild& bild = fenster->gleisbild();
        for (int y = 1; y <= RasterZeilen; ++y) {
            for (int x = 1; x <= RasterSpalten; ++x) {
                GridElementDaten d;
                d.GleisBildNr = 21;
                d.PosX = x;
                d.PosY = y;
                bild.CreateGridElement(d);
            }
        }
        bild.RebuildGrid();
        BetriebsDaten& daten = fenster->betriebsdaten();
        THaltestelle* s = daten.HaltestelleNeu(QStringLiteral("S"));
        FahrstrassenStellwerk& stellwerk = fenster->zugsteuerung().stellwerk();
        for (int i = 0; i < 200; ++i) {
            TFahrstrasse* r = daten.FahrstrasseAnlegen(*s, QStringLiteral("R%1").arg(i));
            const int y = i / 5 + 1;
            const int x0 = (i % 5) * 14 + 1;
            for (int x = x0; x < x0 + 13; ++x) {
                r->FahrstrasseElemente.push_back(zelle(x, y));
            }
            if (!stellwerk.FahrstrasseReservieren(*r)) {
                qFatal("route %d not reserved", i);
            }
        }
        frei = spalte(*s, 14);
        belegt = spalte(*s, 13);
    }

    FahrstrasseElement zelle(int x, int y)
    {
        const TGleisBildElement* g = fenster->gleisbild().Zelle(x, y);
        FahrstrasseElement e;
        e.ElementName = g->Name;
        e.Spalte = x;
        e.Zeile = y;
        e.ElementArt = g->GleisBildNr;
        e.ElementTyp = g->Kategorie;
        e.Gueltig = true;
        return e;
    }
    TFahrstrasse* spalte(THaltestelle& s, int x)
    {
        TFahrstrasse* r = fenster->betriebsdaten().FahrstrasseAnlegen(s, QStringLiteral("Spalte%1").arg(x));
        for (int y = 1; y <= RasterZeilen; ++y) {
            r->FahrstrasseElemente.push_back(zelle(x, y));
        }
        return r;
    }
};

} // namespace

// state.range(0): 0 checks the free column, 1 the column every element of which is owned.
static void BM_FahrstrasseCheck(benchmark::State& state)
{
    VollerPlan p;
    FahrstrassenStellwerk& stellwerk = p.fenster->zugsteuerung().stellwerk();
    TFahrstrasse& route = state.range(0) == 0 ? *p.frei : *p.belegt;
    qsizetype gruende = 0;
    for (auto _ : state) {
        const QStringList liste = stellwerk.FahrstrasseCheck(route);
        gruende = liste.size();
        benchmark::DoNotOptimize(gruende);
    }
    state.counters["reasons"] = static_cast<double>(gruende);
}
BENCHMARK(BM_FahrstrasseCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
