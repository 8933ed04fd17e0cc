/*
 * Checks the station tree window over a prepared track with stations, a route and a point. It
 * covers selecting stations and routes, hiding and renaming routes, locking the tree during a
 * route search, and the hand-build window that follows a manual build. Each test builds a
 * StationsFenster, which shows the form as soon as it is constructed.
 */
#include "operation/FahrbetriebFixture.h"
#include "operation/FahrstrasseManuel.h"
#include "operation/Haltestellen.h"
#include "operation/ZugdatenEditor.h"
#include "ui/TFahrstrasseManuelForm.h"
#include "ui/THaltestellenForm.h"
#include "ui/UiFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Fixture that opens the station tree window over the Strecke layout. The helpers find the tree
// and the first route under the first station.
struct StationsFenster : Strecke {
    THaltestellen& h = fenster->haltestellen();
    // The form is declared after h, so h is bound before the form is built over it.
    THaltestellenForm form{h};
    StationsFenster() { form.zeigen(); }
    QTreeWidget* baum() { return child<QTreeWidget>(form, "HaltestellenVST"); }
    // This is the first station's only route, as the count checks below confirm.
    QTreeWidgetItem* routenKnoten() { return baum()->topLevelItem(0)->child(0); }
};
} // namespace

// The tree holds the stations and their routes; choosing a route shows its view, ticking it off
// hides the route, and a hidden route leaves the tree with "&Nur aktive Fahrstraßen anzeigen".
TEST(THaltestellenForm, TreeAndRouteView)
{
    StationsFenster f;
    // There are two stations, and the first one holds exactly one route.
    ASSERT_EQ(f.baum()->topLevelItemCount(), 2);
    ASSERT_EQ(f.baum()->topLevelItem(0)->childCount(), 1);
    f.baum()->setCurrentItem(f.baum()->topLevelItem(0));
    // Selecting a station node switches the stacked pages to the station panel.
    EXPECT_EQ(child<QStackedWidget>(f.form, "HaltestellenSeiten")->currentWidget()->objectName(), "StationPanel");
    // Selecting the route node makes it the chosen route and marks its point for preview.
    f.baum()->setCurrentItem(f.routenKnoten());
    EXPECT_EQ(f.h.GewaehlteFahrstrasse(), f.ab->FahrstrasseID);
    EXPECT_EQ(child<QLabel>(f.form, "FahrstrasseLabel")->text(),
              QStringLiteral("---------> ") + f.ab->FahrstrasseAnzeigeName + "-------->");
    EXPECT_EQ(child<QListWidget>(f.form, "ZugeListBox")->item(0)->text(), "Lok1 Aktiv");
    EXPECT_TRUE(f.weiche1->VorschauInFahrstrasse);
    QListWidget* zuge = child<QListWidget>(f.form, "ZugeListBox");
    const QPoint mitte = zuge->visualItemRect(zuge->item(0)).center();
    // A single click makes the train row current first, and the double click then acts on that
    // row.
    QTest::mouseClick(zuge->viewport(), Qt::LeftButton, {}, mitte);
    QTest::mouseDClick(zuge->viewport(), Qt::LeftButton, {}, mitte);
    EXPECT_TRUE(f.fenster->zugdaten().Sichtbar()) << "a double click opens the train's driving data";

    // Unticking the check box only flags the route as hidden. It stays in the tree until the
    // display is switched.
    f.routenKnoten()->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(f.ab->FahrstrasseAusblenden);
    f.h.AnzeigeUmschalten();
    EXPECT_TRUE(f.routenKnoten()->isHidden());
    // Editing the node text writes straight back into the route's display name.
    f.routenKnoten()->setText(0, QStringLiteral("Nach B"));
    EXPECT_EQ(f.ab->FahrstrasseAnzeigeName, "Nach B");

    // No answers the question that closing asks. The route mark is still removed.
    f.dialogs.yesNoAnswers = {false};
    f.form.close();
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_FALSE(f.weiche1->VorschauInFahrstrasse) << "closing removes the route mark";
}

// While a search runs the tree and the close key are locked; "&Abbrechen" frees them.
TEST(THaltestellenForm, SearchLocksTheTree)
{
    StationsFenster f;
    f.baum()->setCurrentItem(f.baum()->topLevelItem(0));
    // Starting a search locks both the tree and the close key until it ends.
    f.h.NeueFahrstrassenErstellen();
    EXPECT_FALSE(f.baum()->isEnabled());
    EXPECT_FALSE(child<QPushButton>(f.form, "SchliessenButton")->isEnabled());
    // The label names the station that was selected when the search started.
    EXPECT_EQ(child<QLabel>(f.form, "SuchLabel")->text(), "Neu Fahrstraße erstellen in A");
    QListWidget* neu = child<QListWidget>(f.form, "FahrstrasseNeuVST");
    ASSERT_EQ(neu->count(), 1);
    neu->setCurrentRow(0);
    EXPECT_TRUE(child<QPushButton>(f.form, "UebernehmenButton")->isEnabled());
    // Closing is refused while the search runs, so the form stays visible.
    f.form.close();
    EXPECT_TRUE(f.form.isVisible()) << "no closing while the search runs";
    QTest::mouseClick(child<QPushButton>(f.form, "AbbrechenButton"), Qt::LeftButton);
    EXPECT_TRUE(f.baum()->isEnabled());
}

// The hand-build window shows while a build runs, with its title and the create key once the
// target is chosen.
TEST(THaltestellenForm, ManualWindowFollowsTheBuild)
{
    StationsFenster f;
    TFahrstrasseManuelForm manuel(f.fenster->fahrstrasseManuel());
    // The build only listens to clicks while the track picture is in operation mode.
    f.haupt().GleisbildModus = BildModus::Betrieb;
    f.baum()->setCurrentItem(f.baum()->topLevelItem(0));
    f.h.ManuellErstellen();
    ASSERT_TRUE(manuel.isVisible());
    EXPECT_EQ(manuel.windowTitle(), "Fahrstrassemanuel (Anzahl Element : 0)");
    // A right click on the station's element adds one element, so the title count goes from 0 to
    // 1. With only that element, creating the route stays disabled.
    f.haupt().betrieb().ElementKlick(*f.a->HaltestelleElement, Qt::RightButton, {});
    EXPECT_EQ(manuel.windowTitle(), "Fahrstrassemanuel (Anzahl Element : 1)");
    EXPECT_FALSE(child<QPushButton>(manuel, "FahrstrasseErstellenButton")->isEnabled());
    QTest::mouseClick(child<QPushButton>(manuel, "AbbrechenButton"), Qt::LeftButton);
    EXPECT_FALSE(manuel.isVisible());
    // Cancelling hides the window and leaves the picture mode unchanged.
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::Betrieb);
}
