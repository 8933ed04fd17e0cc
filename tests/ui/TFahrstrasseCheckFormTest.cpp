/*
 * Checks the route check window against one finding. A station holds one route with a single
 * element recorded as kind 64 at the cell where the plan has kind 62. The tree nests station,
 * route and mismatch text as three levels, and the memo lists both stations created.
 */
#include "common/PlanElemente.h"
#include "common/ProgramFixture.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrasseCheck.h"
#include "ui/TFahrstrasseCheckForm.h"
#include "ui/UiFixture.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Station, route and finding as the three levels of the tree; the memo names every station.
TEST(TFahrstrasseCheckForm, ShowsTheFindingsInThreeLevels)
{
    ProgramFixture f;
    TGleisBild& bild = f.fenster->gleisbild();
    const TGleisBildElement* weiche = bild.CreateGridElement(Gleis(62, 5, 5, 3));
    bild.RebuildGrid();
    BetriebsDaten& daten = f.fenster->betriebsdaten();
    THaltestelle* a = daten.HaltestelleNeu(QStringLiteral("Altenbach"));
    daten.HaltestelleNeu(QStringLiteral("Zollhafen"));
    TFahrstrasse* route = daten.FahrstrasseAnlegen(*a, QStringLiteral("Nach Zollhafen"));
    FahrstrasseElement e;
    e.Spalte = weiche->PosX;
    e.Zeile = weiche->PosY;
    e.ElementArt = 64;
    route->FahrstrasseElemente.push_back(e);

    // The form is built first; calling Zeigen on the check object is what makes it visible.
    TFahrstrasseCheckForm form(f.fenster->fahrstrasseCheck());
    EXPECT_EQ(form.windowTitle(), "Fahrstrasse CheckForm");
    f.fenster->fahrstrasseCheck().Zeigen();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.memo()->toPlainText(), "Altenbach\nZollhafen");
    ASSERT_EQ(form.baum()->topLevelItemCount(), 1);
    const QTreeWidgetItem* station = form.baum()->topLevelItem(0);
    EXPECT_EQ(station->text(0), "Altenbach");
    ASSERT_EQ(station->childCount(), 1);
    EXPECT_EQ(station->child(0)->text(0), "Nach Zollhafen");
    ASSERT_EQ(station->child(0)->childCount(), 1);
    // The message gives the route element's kind first and the kind placed on the plan second.
    EXPECT_EQ(station->child(0)->child(0)->text(0), "GleisBildNr passt nicht 64 --> 62");
    form.close();
    EXPECT_FALSE(f.fenster->fahrstrasseCheck().Sichtbar());
}
