/*
 * Tests TZugdatenForm, the window for a route's driving data, on the route A to B of the Strecke
 * fixture. Typed input and the minus button go through TZugdatenEditor. A field armed by a click
 * is filled from the contact list or from a click on a diagram element.
 */
#include "operation/FahrbetriebFixture.h"
#include "operation/ZugdatenEditor.h"
#include "program/TTrassolin.h"
#include "ui/TZugdatenForm.h"
#include "ui/UiFixture.h"
#include "vehicles/TFahrzeug.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Feld = TZugdatenEditor::Feld;

// The composition's driving-data window on the route A -> B, with its widget.
struct ZugdatenFenster : Strecke {
    // Members are built in declaration order, so the form exists before the constructor body opens
    // the editor on the route.
    TZugdatenEditor& editor = fenster->zugdaten();
    TZugdatenForm form{editor, fenster->fahrzeuge().bilder};
    ZugdatenFenster() { editor.Oeffnen(*ab, daten()); }
    QListWidget* kontakte() { return child<QListWidget>(form, "KontaktListBox"); }
};
} // namespace

TEST(TZugdatenForm, ShowsTheBlockAndTakesOnlyDigits)
{
    ZugdatenFenster f;
    EXPECT_TRUE(f.form.isVisible());
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("ZugDaten für ") + f.ab->FahrstrasseAnzeigeName);
    EXPECT_EQ(child<QTabWidget>(f.form, "FahrstrassenPageControl")->count(), 6);
    QLineEdit* start = f.form.feld(Feld::Startdelay);
    EXPECT_EQ(start->text(), "00000");
    start->clear();
    // Letters, the minus sign and the dot are dropped, and input stops at five digits, so
    // "12a-3.45678" gives "12345". The minus button then takes 500 off, giving "11845".
    QTest::keyClicks(start, "12a-3.45678");
    EXPECT_EQ(start->text(), "12345") << "digits only, five of them";
    EXPECT_EQ(f.editor.Text(Feld::Startdelay), "12345");
    QTest::mouseClick(child<QPushButton>(f.form, "Feld1Minus"), Qt::LeftButton);
    EXPECT_EQ(start->text(), "11845");
}

TEST(TZugdatenForm, AnArmedFieldIsFilledFromTheContactListAndFromTheDiagram)
{
    ZugdatenFenster f;
    QLineEdit* brems = f.form.feld(Feld::Bremskontakt1);
    QTest::mouseClick(brems, Qt::LeftButton);
    ASSERT_EQ(f.editor.Scharf(), Feld::Bremskontakt1);
    QListWidget* liste = f.kontakte();
    ASSERT_TRUE(liste->isVisible());
    // A click on the fourth list item, index 3, writes "4" into the armed field.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(3)).center());
    EXPECT_EQ(brems->text(), "4");

    child<QTabWidget>(f.form, "FahrstrassenPageControl")->setCurrentIndex(1);
    QLineEdit* adresse = f.form.feld(Feld::FolgeMagnetArt1);
    QTest::mouseClick(adresse, Qt::LeftButton);
    // A left click on weiche1, made through the operation logic, fills the armed field with "5"
    // and shows the position buttons for a turnout.
    f.haupt().betrieb().ElementKlick(*f.weiche1, Qt::LeftButton, {});
    EXPECT_EQ(adresse->text(), "5");
    EXPECT_TRUE(child<QPushButton>(f.form, "FolgeBildButton2")->isVisible()) << "a turnout offers its two positions";
    EXPECT_FALSE(child<QPushButton>(f.form, "FolgeBildButton8")->isVisible());
    QTest::mouseClick(child<QPushButton>(f.form, "FolgeBildButton2"), Qt::LeftButton);
    // The second picture button records WeicheAbbiegen as the picture of the first following
    // element.
    EXPECT_EQ(f.editor.FolgeBildVon(0), TZugdatenEditor::WeicheAbbiegen);
    child<QTabWidget>(f.form, "FahrstrassenPageControl")->setCurrentIndex(2);
    EXPECT_FALSE(liste->isVisible()) << "the contact list belongs to pages 1 and 2";
}
