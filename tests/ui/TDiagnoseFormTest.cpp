/*
 * Drives the diagnosis window through one element of kind 62 on the fixture's plan. The form is
 * opened with zeigen, and the element's row is found in the tree and selected. Its finding is
 * marked not relevant, a MagnetArtNr is entered through the insert box, the view is switched to
 * the automatic log, and the window is closed. Each step checks row colours, box texts or the
 * element's own fields. The order matters because the element box keys exist only for the selected
 * row, and closing must come last to clear the highlight and the visibility.
 */
#include "common/PlanElemente.h"
#include "core/TextFields.h"
#include "common/ProgramFixture.h"
#include "operation/Diagnose.h"
#include "ui/TDiagnoseForm.h"
#include "ui/UiFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Searches every level of the tree for a row whose first column matches text exactly, and records
// a failure unless there is exactly one match. QList::value returns the first match, or null when
// the list is empty, so callers still need their own null check.
QTreeWidgetItem* finden(QTreeWidget* baum, const QString& text)
{
    const QList<QTreeWidgetItem*> treffer = baum->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(treffer.size(), 1) << text.toStdString();
    return treffer.value(0);
}

} // namespace

// A turnout without accessory: red in the tree, blue once its lack is marked not relevant,
// green once the number is filled in; the log view shows the interval.
TEST(TDiagnoseForm, ShowsTheChosenElementAndFillsInItsNumber)
{
    ProgramFixture f;
    TGleisBild& bild = f.fenster->gleisbild();
    TGleisBildElement* weiche = bild.CreateGridElement(Gleis(62, 5, 5, 0, 12));
    bild.RebuildGrid();
    TDiagnose& diagnose = f.fenster->diagnose();
    TDiagnoseForm form(diagnose);
    form.zeigen();
    EXPECT_EQ(form.windowTitle(), "Gleisplan-Fahrstrassen Diagnose");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The element's row may sit below any of the three top-level rows, which is why finden
    // searches recursively.
    ASSERT_EQ(form.baum()->topLevelItemCount(), 3);
    QTreeWidgetItem* item = finden(form.baum(), weiche->Name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->foreground(0).color(), QColor(Qt::red));
    EXPECT_FALSE(item->icon(0).isNull());

    // Selecting the row alone fills and shows the element box and sets DiagnoseMarkiert on the
    // element; no click is needed.
    item->setSelected(true);
    auto* box = child<QGroupBox>(form, "GleisbildelementBox");
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->title(), "Gleisbildelement " + weiche->Name);
    EXPECT_EQ(child<QLabel>(form, "ElementZeile2")->text(), "MagnetArtNr fehlt !");
    EXPECT_TRUE(weiche->DiagnoseMarkiert);

    child<QCheckBox>(form, "NichtRelevant2")->click();
    EXPECT_EQ(item->foreground(0).color(), QColor(Qt::blue));
    // For this finding the insert key opens only the MagnetArtNr input; the contact number input
    // stays hidden.
    child<QPushButton>(form, "Einfugen2")->click();
    EXPECT_FALSE(child<QGroupBox>(form, "MagnetArtNrBox")->isHidden());
    EXPECT_TRUE(child<QGroupBox>(form, "GleiskontaktNrBox")->isHidden());
    child<QLineEdit>(form, "MagnetArtNrEdit")->setText(QStringLiteral("7"));
    child<QPushButton>(form, "MagnetArtNrOk")->click();
    EXPECT_EQ(weiche->MagnetArtNr, 7);
    // QColor(0, 128, 0) is a dark green, unlike Qt::green, which is (0, 255, 0).
    EXPECT_EQ(item->foreground(0).color(), QColor(0, 128, 0));
    EXPECT_EQ(child<QLabel>(form, "ElementZeile2")->text(), "MagnetArtNr : 7");

    form.inAutomaticZeigen();
    EXPECT_FALSE(form.baum()->isVisible()) << "the log takes the tree's place";
    EXPECT_EQ(child<QLabel>(form, "IntervallLabel")->text(), ZeroPad4(diagnose.AutomaticIntervall()));
    // A line written through the diagnosis object after the log view is open shows up in it, so
    // the view follows the diagnosis rather than being filled once.
    diagnose.DiagnoseZeile(QStringLiteral("TrassolinAutomatic AN "), TDiagnose::ArtBlau);
    EXPECT_TRUE(child<QPlainTextEdit>(form, "AutomaticLog")->toPlainText().contains("TrassolinAutomatic AN "));
    EXPECT_TRUE(child<QPushButton>(form, "PauseButton")->isEnabled()) << "no command station: the pause key is offered";

    form.close();
    EXPECT_FALSE(weiche->DiagnoseMarkiert) << "closing clears the highlight";
    EXPECT_FALSE(diagnose.Sichtbar());
}
