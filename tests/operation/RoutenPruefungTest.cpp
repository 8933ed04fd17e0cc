// The route check: route elements whose kind no longer matches the element in their cell.
#include "operation/FahrbetriebFixture.h"
#include "operation/FahrstrasseCheck.h"
#include "program/StartProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(RoutenPruefung, ListsEachMismatchOnceByStationAndRouteAndSkipsEmptyCells)
{
    Strecke s;
    TFahrstrasseCheck& check = s.fenster->fahrstrasseCheck();
    check.Zeigen();
    EXPECT_TRUE(check.Sichtbar());
    EXPECT_EQ(check.Memo(), (QStringList{"A", "B"}));
    EXPECT_TRUE(check.Baum().empty()) << "the routes fit the plan";

    s.weiche2->GleisBildNr = 63;          // the turnout was redrawn the other way in the editor
    s.ab->FahrstrasseElemente[1].Spalte = 40; // an element whose cell is empty now
    s.ab->FahrstrasseElemente[1].Zeile = 30;
    check.Zeigen();
    check.Zeigen(); // shown twice: still listed once
    ASSERT_EQ(check.Baum().size(), 1u);
    EXPECT_EQ(check.Baum()[0].Name, "A");
    ASSERT_EQ(check.Baum()[0].Routen.size(), 1u);
    EXPECT_EQ(check.Baum()[0].Routen[0].Name, s.ab->FahrstrasseName);
    EXPECT_EQ(check.Baum()[0].Routen[0].Befunde, QStringList{"GleisBildNr passt nicht 62 --> 63"});
    EXPECT_EQ(check.Memo(), (QStringList{"A", "B"}));
}

} // namespace
