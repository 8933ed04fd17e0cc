// Editing a full 70 x 40 plan (2,800 elements less the cells used): inserting one element, moving
// it and undoing both, each with its grid rebuild, as drawing by clicking does. Goal: each edit
// under 5 ms.
#include "BenchProgramm.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "program/TTrassolin.h"

#include <benchmark/benchmark.h>

namespace {
// Every override of the editor's environment does nothing: saving the plan reports success, the
// control unit reports not connected and the program names are empty. The timed edits therefore
// leave out whatever these callbacks would do.
struct StilleUmgebung final : EditorUmgebung {
    void StationenUndFahrstrassenSpeichern() override {}
    bool GleisplanDateiSpeichern() override { return true; }
    void EditorSteuerung(bool) override {}
    void StatusModus(const QString&) override {}
    void ZugPanelsVerbergen() override {}
    void ZugPanelsZeigen() override {}
    void ZugVerfolgungVerbergen() override {}
    void HaltestellenBaumFuellen() override {}
    bool ZentraleVerbunden() const override { return false; }
    void NachGleisplanAenderung(bool) override {}
    QStringList ProgrammNamen() const override { return {}; }
};
} // namespace

static void BM_EditorInsertMoveUndoFullPlan(benchmark::State& state)
{
    BenchProgramm p(8);
    TGleisBild& bild = p.fenster->gleisbild();
    for (int y = 1; y <= RasterZeilen; ++y) {
        for (int x = 1; x <= RasterSpalten; ++x) {
            // Every other cell is filled, so the plan holds 2,798 elements before and after each
            // iteration.
            if (y == 1 && x <= 2) {
                continue; // the two cells the edits use
            }
            GridElementDaten d;
            // Cells whose x + y is a multiple of 7, for example (3, 4), get kind 62 and all others
            // get 21.
            d.GleisBildNr = (x + y) % 7 == 0 ? 62 : 21;
            d.PosX = x;
            d.PosY = y;
            bild.CreateGridElement(d);
        }
    }
    bild.RebuildGrid();
    StilleUmgebung umgebung;
    TTrassolin& haupt = p.fenster->hauptfenster();
    TGleisbildEditor editor(p.bus, p.scheduler, p.dialogs, p.programm.settings, bild, haupt, umgebung);
    editor.EditorStarten();
    // Whatever EditorStarten scheduled within the next 2 s runs here, before the first timed
    // iteration.
    p.scheduler.advance(2000);
    for (auto _ : state) {
        editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
        editor.ElementAuswahl = 21;
        // The point lies 10 pixels right of and below the position ZellenPixel returns for cell
        // (1, 1).
        editor.ElementEinfuegen(ZellenPixel(1, 1) + QPoint(10, 10));
        editor.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
        // Press on the inserted element, drag it to cell (2, 1) and release: one move.
        editor.ElementKlick(*bild.Zelle(1, 1));
        editor.ZiehenNach(ZellenPixel(2, 1));
        editor.MausLos();
        // The first undo reverts the move and the second reverts the insert. This brings the plan
        // back to 2,798 elements, so every iteration starts from the same plan.
        editor.undoStack().undo();
        editor.undoStack().undo();
        editor.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
    }
    // It is read after the loop, when the undos have removed the inserted element again.
    state.counters["elements"] = static_cast<double>(bild.Elemente().size());
    state.counters["edits_per_iteration"] = 4; // insert, move, two undos
}
BENCHMARK(BM_EditorInsertMoveUndoFullPlan)->Unit(benchmark::kMillisecond);
