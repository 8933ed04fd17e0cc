/*
 * Checks the log book window against its TLogBuch model. Entries added through LogBuchAdd appear
 * as plain text, coloured or weighted by their kind, the clear key keeps only the time line, and
 * the window's geometry is read from and written back to the project settings.
 */
#include "common/ProgramFixture.h"
#include "ui/TLogBuchForm.h"
#include "vehicles/LogBuch.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <gtest/gtest.h>

TEST(TLogBuchForm, ShowsPlainTextInTheColourOfItsKind)
{
    ProgramFixture f;
    TLogBuch& log = f.fenster->logbuch();
    TLogBuchForm form(log);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Trassolin LogBuch"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Before project settings are read, the window takes its built-in place of 327,270, 400 by
    // 270.
    EXPECT_EQ(form.geometry(), QRect(327, 270, 400, 270));

    // The markup in the text is shown as written. Kind 1 is red and, further down, kind 2 is bold.
    log.LogBuchAdd(QStringLiteral("<b>Weiche</b> 5"), 1);
    QTextDocument* doc = form.LogMemo()->document();
    // The document already holds one line, so the first entry becomes block two. After clearing,
    // that leading time line is the only block left.
    ASSERT_EQ(doc->blockCount(), 2);
    const QTextBlock zeile = doc->lastBlock();
    EXPECT_EQ(zeile.text(), QStringLiteral("<b>Weiche</b> 5"));
    EXPECT_EQ(zeile.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));

    log.LogBuchAdd(QStringLiteral("Fahrstrasse"), 2);
    EXPECT_EQ(doc->lastBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    auto* loeschen = form.findChild<QPushButton*>(QStringLiteral("LoeschenButton"));
    ASSERT_NE(loeschen, nullptr);
    EXPECT_EQ(loeschen->text(), QStringLiteral("Lösschen"));
    loeschen->click();
    EXPECT_EQ(doc->blockCount(), 1);
    EXPECT_EQ(doc->firstBlock().text(), QStringLiteral("10:20:30"));

    log.Zeigen();
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(log.Sichtbar());

    f.info().ShowStartWindow(); // the project's settings are read
    form.setGeometry(QRect(40, 50, 300, 200)); // a hidden window reports it when shown
    log.Zeigen();
    // The stored string is x, y, height and width, each four digits, then a suffix. QRect(40, 50,
    // 300, 200) gives 0040 0050 0200 0300.
    EXPECT_EQ(f.programm->settings.LogbookWindowGeometry, QStringLiteral("0040005002000300_LogBuchFenster"));
}

// The window takes the position stored in the project when its settings are read, and its own
// first placing does not overwrite it.
TEST(TLogBuchForm, TakesTheStoredPositionWhenTheProjectOpens)
{
    ProgramFixture f;
    f.info().ShowStartWindow();
    QByteArray pro = f.read("Projekte/Default/Default.pro");
    // Swaps the stored geometry in the project file for x 100, y 120, height 300, width 500.
    pro.replace("0327027002700400_LogBuchFenster", "0100012003000500_LogBuchFenster");
    f.write("Projekte/Default/Default.pro", pro);
    f.start();
    TLogBuchForm form(f.fenster->logbuch());
    // The stored position is not used until the project settings are read.
    EXPECT_EQ(form.geometry(), QRect(327, 270, 400, 270));
    form.move(5, 5);
    f.info().ShowStartWindow();
    // Reading the settings moves the window to the stored place, overriding the earlier move(5,
    // 5), and leaves the stored string as it was.
    EXPECT_EQ(form.geometry(), QRect(100, 120, 500, 300));
    EXPECT_EQ(f.programm->settings.LogbookWindowGeometry, "0100012003000500_LogBuchFenster");
    form.setGeometry(QRect(150, 160, 500, 300));
    f.fenster->logbuch().Zeigen(); // a hidden window reports it when shown
    // 150,160 at 500 by 300 is written back as 0150 0160 0300 0500.
    EXPECT_EQ(f.programm->settings.LogbookWindowGeometry, "0150016003000500_LogBuchFenster");
}
