// Painting the diagram into an image with the painter the widget uses: a full 70 x 40 plan,
// and one contact change up to its repainted cells.
#include "core/CollectingDialogs.h"
#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildZeichner.h"
#include "diagram/Kacheln.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
// A full plan built straight on a TGleisBild, with no windows, under a program folder of /tmp/.
struct VollerPlan {
    MessageBus bus;
    ManualScheduler scheduler;
    SystemClock clock;
    CollectingDialogs dialoge;
    Programm programm{bus, scheduler, clock, dialoge, QStringLiteral("/tmp/")};
    TGleisBild bild{bus, dialoge, programm.settings};
    VollerPlan()
    {
        programm.settings.RasterAnzeigen = true;
        // The kind cycles along the diagonals: (1, 1) gives (1 + 1) % 8 = 2, so arten[2] = 1.
        const int arten[] = {21, 62, 1, 35, 58, 13, 55, 86};
        for (int y = 1; y <= RasterZeilen; ++y) {
            for (int x = 1; x <= RasterSpalten; ++x) {
                GridElementDaten d;
                d.GleisBildNr = arten[(x + y) % 8];
                d.PosX = x;
                d.PosY = y;
                // Contacts run from 1 to 512, so each number falls on several cells. For example,
                // contact 100 falls on (29, 1), since (29 + 70) % 512 + 1 = 100.
                d.GleisKontaktNr = (x + 70 * y) % 512 + 1;
                d.GleisFarbeAktuel = 9 * (y % 7);
                bild.CreateGridElement(d);
            }
        }
        bild.RebuildGrid();
        // SetContactState in BM_ContactChangeToRepaint relies on these lists to find the elements
        // of contact 100.
        bild.RebuildContactLists();
        GleisKachelBild(); // generated once at start, not per frame
    }
    // What the widget's paint event does for `dirty`.
    void malen(QImage& ziel, const QRegion& dirty)
    {
        // The clip region limits the drawing to the dirty area. Elements outside it are skipped
        // entirely, and each painted one is drawn at its own origin, with save and restore undoing
        // the translation.
        QPainter p(&ziel);
        p.setClipRegion(dirty);
        const ZeichenOptionen o = ZeichenOptionenVon(bild);
        HintergrundZeichnen(p, o);
        for (const auto& e : bild.Elemente()) {
            if (dirty.intersects(e->rect)) {
                p.save();
                p.translate(e->rect.topLeft());
                ElementZeichnen(p, *e, o, bild.trains());
                p.restore();
            }
        }
    }
};

QGuiApplication& app()
{
    // argc and argv are static because QGuiApplication keeps references to them, so they must
    // outlive it.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // The platform is set to offscreen only when none is chosen, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A static local is built on the first call only, so both benchmarks share one application.
    static QGuiApplication a(argc, argv);
    return a;
}
} // namespace

static void BM_FullRepaint70x40(benchmark::State& state)
{
    app();
    VollerPlan plan;
    QImage ziel(1487, 879, QImage::Format_RGB32);
    // The whole image, so every element's rect intersects it and every element is painted.
    const QRegion alles(ziel.rect());
    for (auto _ : state) {
        plan.malen(ziel, alles);
        benchmark::DoNotOptimize(ziel.constBits());
    }
}
BENCHMARK(BM_FullRepaint70x40)->Unit(benchmark::kMillisecond);

// SetContactState -> neuZeichnen for each element of the contact -> the repaint of their cells.
static void BM_ContactChangeToRepaint(benchmark::State& state)
{
    app();
    VollerPlan plan;
    QImage ziel(1487, 879, QImage::Format_RGB32);
    QRegion dirty;
    // Each element signalled for repainting adds its cell to the region that malen then paints.
    QObject::connect(&plan.bild, &TGleisBild::neuZeichnen, [&](TGleisBildElement* e) { dirty += e->rect; });
    int besetzt = 0;
    for (auto _ : state) {
        // The region is cleared, and the contact toggles between 0 and 1 so every call is a real
        // change, so each iteration paints only this change's cells.
        dirty = QRegion();
        plan.bild.SetContactState(100, besetzt);
        besetzt = 1 - besetzt;
        plan.malen(ziel, dirty);
        benchmark::DoNotOptimize(ziel.constBits());
    }
}
BENCHMARK(BM_ContactChangeToRepaint)->Unit(benchmark::kMicrosecond);
