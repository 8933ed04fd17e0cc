/*
 * Tests the train tracking window TZugVerfolgungForm over its TZugVerfolgung logic. The logic
 * adds, refreshes and removes trains, and the form shows them as grid rows. The form's visibility
 * follows the logic through its buttons, through Umschalten and through closing.
 */
#include "common/ProgramFixture.h"
#include "operation/BetriebsDaten.h"
#include "operation/ZugVerfolgung.h"
#include "ui/TZugVerfolgungForm.h"
#include "ui/UiFixture.h"
#include "vehicles/TFahrzeug.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Appends a train to the operation data with ZugNr equal to its index in ZugListe and the address
// equal to the database number. Speed 40 and contact 7 give the grid known cell values.
TZug& zugNeu(ProgramFixture& f, const QString& name, int nr)
{
    auto& liste = f.fenster->betriebsdaten().ZugListe;
    liste.push_back(std::make_unique<TZug>(&f.programm->bus, &f.programm->settings));
    TZug& zug = *liste.back();
    zug.ZugNr = static_cast<int>(liste.size()) - 1;
    zug.ZugDatanbankNr = nr;
    zug.ZugName = name;
    zug.Addr = nr;
    zug.ZugSpeed = 40;
    zug.ZugKontakt = 7;
    return zug;
}

TEST(TZugVerfolgungForm, ShowsTheRowsInTheGridAndHidesByItsKeyAndByClosing)
{
    ProgramFixture f;
    f.info().ShowStartWindow(); // the project's settings are read
    TZugVerfolgung& verfolgung = f.fenster->zugVerfolgung();
    TZugVerfolgungForm form(verfolgung, f.fenster->fahrzeuge().bilder);
    EXPECT_EQ(form.windowTitle(), "Zug Verfolgung");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QTableView* grid = child<QTableView>(form, "ZugStringGrid");
    EXPECT_EQ(grid->model()->rowCount(), 1) << "the grid always has a row";
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(grid->columnWidth(1), 300);

    TZug& lok = zugNeu(f, QStringLiteral("V 100"), 4);
    TZug& dampf = zugNeu(f, QStringLiteral("BR 01"), 5);
    dampf.ZugInAutomatic = true;
    verfolgung.ZugAufnehmen(lok);
    verfolgung.ZugAufnehmen(dampf);
    // The grid has at least one row; with two trains it has exactly two.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    const auto text = [grid](int row, int column) { return grid->model()->index(row, column).data().toString(); };
    EXPECT_EQ(text(0, 1), "V 100");
    EXPECT_EQ(text(0, 2), "4");
    EXPECT_EQ(text(0, 3), "40");
    // Contact 7 is shown padded to three digits.
    EXPECT_EQ(text(0, 4), "007");
    EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::DecorationRole).isNull()) << "the train's picture";
    EXPECT_FALSE(grid->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid->model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), ToQColor(verfolgung.AutomatikFarbe()))
        << "a train in automatic operation";
    EXPECT_FALSE(grid->model()->index(1, 0).data(Qt::BackgroundRole).isValid()) << "not under the picture";

    lok.ZugSpeed = 60;
    // ZugAnzeigen is called after the field change to refresh that train's row.
    verfolgung.ZugAnzeigen(lok);
    EXPECT_EQ(text(0, 3), "60");
    // Removing the first train moves the second one up to row 0.
    verfolgung.ZugEntfernen(lok);
    EXPECT_EQ(text(0, 1), "BR 01");

    verfolgung.Zeigen();
    EXPECT_TRUE(form.isVisible());
    child<QPushButton>(form, "SpeedBnZugverfolgungAus")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(verfolgung.TastenHinweis(), "Zugverfolgung Einschalten");
    verfolgung.Umschalten();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(verfolgung.TastenHinweis(), "Zugverfolgung Ausschalten");
    // Closing the window through Qt also clears the logic's visibility and the stored
    // TrainTrackingVisible setting.
    form.close();
    EXPECT_FALSE(verfolgung.Sichtbar());
    EXPECT_FALSE(f.programm->settings.TrainTrackingVisible);

    QSignalSpy hilfe(&form, &TZugVerfolgungForm::helpRequested);
    // The help button emits helpRequested with 1020 as its only argument.
    child<QPushButton>(form, "HilfeButton")->click();
    ASSERT_EQ(hilfe.size(), 1);
    EXPECT_EQ(hilfe.front().front().toInt(), 1020);
}

} // namespace
