/*
 * Tests the train info dialog TZugEditForm as TZugEdit drives it on the Strecke fixture. Opening
 * the train through TZugEdit shows and titles the form. Debug broadcasts add or drop its last
 * page. Its buttons and edits write through to the logic.
 */
#include "operation/FahrbetriebFixture.h"
#include "operation/ZugEdit.h"
#include "ui/TZugEditForm.h"
#include "ui/UiFixture.h"
#include "vehicles/TFahrzeug.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Returns the tab titles of the form's page control in order, so a test can compare the whole page
// list at once.
QStringList seiten(const TZugEditForm& form)
{
    const auto* tabs = child<QTabWidget>(form, "ZugEditPageControl");
    QStringList namen;
    for (int i = 0; i < tabs->count(); ++i) {
        namen << tabs->tabText(i);
    }
    return namen;
}
} // namespace

TEST(TZugEditForm, DebugPageFollowsTheDebugViewAndWindowKeysWaitForTheirWindows)
{
    Strecke f;
    TZugEdit& edit = f.fenster->zugEdit();
    TZugEditForm form(edit, f.fenster->fahrzeuge().bilder);
    edit.Oeffnen(*f.zug);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Info zu Lok1");
    EXPECT_EQ(form.x(), TZugEditForm::Links);
    EXPECT_EQ(seiten(form), QStringList({"Abfahrt", "Ankunft", "Info", "Wartung", "Lok Einlesen"}));
    f.bus.broadcast(Msg::WM_DEBUG, 1, 0);
    EXPECT_EQ(seiten(form).last(), "Debug");
    f.bus.broadcast(Msg::WM_DEBUG, 0, 0);
    EXPECT_EQ(seiten(form).size(), 5);
    // The calibration button stays disabled until LokEinmessenOeffnen holds a callback and the
    // train is opened again.
    EXPECT_FALSE(child<QPushButton>(form, "LokEinmessenButton")->isEnabled());
    edit.LokEinmessenOeffnen = [](TZug&) {};
    edit.Oeffnen(*f.zug);
    EXPECT_TRUE(child<QPushButton>(form, "LokEinmessenButton")->isEnabled());

    QLineEdit* delay = child<QLineEdit>(form, "AnkunftDelayEdit");
    delay->clear();
    // The letters are dropped, so the logic sees "700". The minus button then takes 500 off and
    // pads to five digits, giving "00200".
    QTest::keyClicks(delay, "7a0b0");
    EXPECT_EQ(edit.Delay(TZugEdit::Liste::Ankunft), "700");
    QTest::mouseClick(child<QPushButton>(form, "AnkunftDelayMinus"), Qt::LeftButton);
    EXPECT_EQ(delay->text(), "00200");
}

TEST(TZugEditForm, APictureOpensInAWindowTitledWithItsName)
{
    Strecke f;
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(f.path("Dekoder.jpg")));
    FahrzeugDatenbank& db = f.fenster->fahrzeuge().datenbank();
    FahrzeugDaten ordner;
    // Two nested folder nodes come first. The article inside them is tied to the train by setting
    // VehicleId to the train's ZugDatanbankNr.
    FahrzeugKnoten* gruppe = db.einfuegen(db.einfuegen(nullptr, ordner), ordner);
    FahrzeugDaten artikel;
    artikel.VehicleId = f.zug->ZugDatanbankNr;
    artikel.DecoderInfoFile1 = f.path("Dekoder.jpg");
    db.einfuegen(gruppe, artikel);
    TZugEdit& edit = f.fenster->zugEdit();
    TZugEditForm form(edit, f.fenster->fahrzeuge().bilder);
    edit.Oeffnen(*f.zug);
    QTest::mouseClick(child<QPushButton>(form, "DekoderInfo1Button"), Qt::LeftButton);
    const auto* fenster = form.findChild<QLabel*>(QStringLiteral("BildFenster"));
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(fenster->windowTitle(), "Dekoder.jpg");
    EXPECT_EQ(fenster->pixmap().size(), QSize(40, 20));
}
