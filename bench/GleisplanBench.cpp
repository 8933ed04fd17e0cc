/*
 * Writes the largest plan, every cell of the 70 x 40 grid, into a temporary folder with LineWriter
 * and then times GleisplanDatei::LoadTrackPlan reading that file into one TGleisBild again and
 * again. The file is written once, outside the timed loop, so only the reading is measured. After
 * the loop the element count is compared with 2,800, so a load that read the file only partly
 * fails the benchmark.
 */
#include "core/CollectingDialogs.h"
#include "core/Clock.h"
#include "core/Dialogs.h"
#include "diagram/GleisplanDatei.h"
#include "core/LineFile.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "diagram/GleisBild.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Every cell of the 70 x 40 grid holds a straight track or a turnout.
QStringList fullPlan()
{
    // The file is the header line, the element count, then fifteen lines for each element in a
    // fixed order ending with its column and row: 2 + 2,800 × 15 + 6 = 42,008 lines in all.
    QStringList lines = {QStringLiteral("025****************** Gleisplan ********************"),
                         QStringLiteral("Anzahl elemente : 2800")};
    for (int y = 1; y <= 40; ++y) {
        for (int x = 1; x <= 70; ++x) {
            // Every cell whose x + y is a multiple of 5 gets kind 62, for example (2, 3), and all
            // other cells get 21; only the kind-62 cells get a non-zero value, their column, in
            // the sixth line.
            const int kind = (x + y) % 5 == 0 ? 62 : 21;
            lines << QStringLiteral("Element_%1_%2").arg(x).arg(y) << QStringLiteral("GleisBildInfo")
                  << QStringLiteral("AblaufsteuerungName") << QString::number(kind) << QString::number((x * y) % 512)
                  << QString::number(kind == 62 ? x : 0) << QStringLiteral("0")
                  << QStringLiteral("000_000StellungDrehen/NichtRelevant/GleisFarbeAktuel") << QStringLiteral("999")
                  << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0")
                  << QString::number(x) << QString::number(y);
        }
    }
    // The sections after the elements, each with a zero count, so the reader finds a complete
    // file.
    lines << QStringLiteral("Keine Drehscheibe") << QStringLiteral("100") << QStringLiteral("100")
          << QStringLiteral("000 Anzahl texte") << QStringLiteral("000 Anzahl Schalter")
          << QStringLiteral("000 Anzahl SoundSchalter");
    return lines;
}
} // namespace

// Loading the largest possible plan, as the project start does.
static void BM_LoadTrackPlan2800(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Voll.da2"));
    LineWriter writer;
    for (const QString& line : fullPlan()) {
        writer << line;
    }
    QString error;
    // Without the file there is nothing to measure, so the benchmark stops before setting anything
    // up.
    if (!writer.save(path, &error)) {
        state.SkipWithError("cannot write the plan");
        return;
    }
    MessageBus bus;
    ManualScheduler scheduler;
    SystemClock clock;
    CollectingDialogs dialogs;
    Programm programm(bus, scheduler, clock, dialogs, dir.path() + u'/');
    TGleisBild bild(bus, dialogs, programm.settings);
    GleisplanDatei datei(bus, dialogs, programm.settings, bild);
    for (auto _ : state) {
        // The same path is loaded into the same bild on every iteration; the check below expects
        // exactly 2,800 elements after all those loads.
        datei.LoadTrackPlan(path);
    }
    if (bild.Elemente().size() != 2800) {
        state.SkipWithError("plan not read completely");
    }
}
BENCHMARK(BM_LoadTrackPlan2800)->Unit(benchmark::kMillisecond);
