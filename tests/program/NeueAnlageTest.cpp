#include "common/ProgramFixture.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisplanDatei.h"
#include "program/ProjectFileCheck.h"

#include <gtest/gtest.h>

namespace {

// Every element's name and cell with its neighbours' names, sorted.
QStringList nachbarn(const TGleisBild& bild)
{
    QStringList l;
    for (const auto& e : bild.Elemente()) {
        QString z = e->Name + QStringLiteral(" %1/%2:").arg(e->PosX).arg(e->PosY);
        for (const TGleisBildElement* n : e->Nachbar) {
            z += u' ' + (n != nullptr ? n->Name : QStringLiteral("-"));
        }
        l << z;
    }
    l.sort();
    return l;
}

QPoint mitte(int x, int y)
{
    return ZellenPixel(x, y) + QPoint(10, 10);
}

void oeffnen(ProgramFixture& f)
{
    f.info().ShowStartWindow();
    f.info().OpenProject(false);
    f.scheduler.advance(20000);
}

} // namespace

// A layout drawn from nothing: a new project greets with the box, the editor opens with the
// palette, a small plan is drawn and saved with the save key, and after a new start the plan
// reads back line for line with the same links, and the folder checks clean.
TEST(NeueAnlage, DrawnInTheEditorSavedAndReadBackAfterARestart)
{
    ProgramFixture f;
    f.info().ShowStartWindow();
    f.info().CreateProject("Garten");
    f.scheduler.advance(5000);
    f.start();
    oeffnen(f);
    TTrassolin& haupt = f.haupt();
    ASSERT_TRUE(haupt.NeuesProjektBoxSichtbar) << "the plan file was missing: a new project";
    EXPECT_EQ(haupt.NeuesProjektBoxTitel, "Garten");
    haupt.GleisplanErstellen();
    f.scheduler.advance(2000);
    TGleisbildEditor& e = haupt.editor();
    ASSERT_EQ(e.Modus(), BildModus::Einfuegen) << "the palette opens for a new project";

    const auto setzen = [&e](int kind, int x, int y) {
        e.PaletteWaehlen(kind);
        e.HintergrundKlick(mitte(x, y));
    };
    // A loop of straight track and curves with two turnouts, ...
    for (int x = 4; x <= 12; ++x) {
        setzen(21, x, 3);
        setzen(21, x, 9);
    }
    setzen(62, 13, 3);
    setzen(21, 14, 3);
    setzen(63, 13, 9);
    setzen(21, 14, 9);
    setzen(35, 3, 3);
    setzen(36, 3, 9);
    for (int y = 4; y <= 8; ++y) {
        setzen(22, 3, y);
    }
    // ... a jump-mark pair, the two halves of a crossing ...
    setzen(SprungmarkeArt, 15, 3);
    setzen(SprungmarkeArt, 15, 9);
    e.PaletteWaehlen(80);
    e.HintergrundKlick(mitte(20, 5));
    // ... and two loco displays, inserted from the context menu in mode 2.
    e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    ASSERT_EQ(e.Modus(), BildModus::Editor);
    for (const auto& [x, variante] : {std::pair{5, 1}, std::pair{25, 0}}) {
        e.HintergrundKlick(mitte(x, 6));
        e.LokAnzeigeAuswahlZeigen();
        e.LokAnzeigeEinfuegen(variante);
    }
    const TGleisBild& bild = f.fenster->gleisbild();
    ASSERT_NE(bild.Zelle(10, 6), nullptr);
    ASSERT_NE(bild.Zelle(20, 6), nullptr);
    ASSERT_NE(bild.Sprungmarke(2, 2), nullptr);
    ASSERT_TRUE(f.dialogs.informations.isEmpty()) << f.dialogs.informations.join(" | ").toStdString();

    f.dialogs.asked.clear();
    e.GleisplanSpeichern();
    EXPECT_FALSE(bild.GleisplanGeaendert);
    const QStringList gezeichnet =
        GleisplanDatei(f.bus, f.dialogs, f.programm->settings, f.fenster->gleisbild()).PlanLines();
    const QStringList links = nachbarn(bild);
    e.EditorBeenden();
    EXPECT_TRUE(f.dialogs.asked.isEmpty()) << "saved: nothing to ask on leaving";

    f.start();
    oeffnen(f);
    EXPECT_FALSE(f.haupt().NeuesProjektBoxSichtbar) << "the plan exists now";
    EXPECT_EQ(GleisplanDatei(f.bus, f.dialogs, f.programm->settings, f.fenster->gleisbild()).PlanLines(), gezeichnet);
    EXPECT_EQ(nachbarn(f.fenster->gleisbild()), links);
    EXPECT_EQ(f.fenster->gleisbild().Elemente().size(), 37u);
    for (const ProjectFileResult& r : ReadProjectFiles(f.path("Projekte/Garten"))) {
        EXPECT_TRUE(r.error.isEmpty()) << r.fileName.toStdString() << ": " << r.error.toStdString();
    }
}
