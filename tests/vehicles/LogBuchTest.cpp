/*
 * Tests the logbook TLogBuch: its lines, the limit that empties it, the colour and weight of each
 * line kind, and how its window geometry is stored as text in the settings.
 */
#include "common/ProgramFixture.h"
#include "diagram/GleisBild.h"
#include "vehicles/LogBuch.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(LogBuch, StartsWithTheTimeAndClearsBeyondOneHundredLines)
{
    ProgramFixture f;
    TLogBuch& log = f.fenster->logbuch();
    // A new logbook has one line: the fixture clock's time.
    ASSERT_EQ(log.Zeilen().size(), 1u);
    EXPECT_EQ(log.Zeilen()[0].text, QStringLiteral("10:20:30"));
    // The plan writes into this logbook.
    f.fenster->gleisbild().LogBuch(QStringLiteral("Zeile 2"), 0);
    ASSERT_EQ(log.Zeilen().size(), 2u);
    EXPECT_EQ(log.Zeilen()[1].text, QStringLiteral("Zeile 2"));

    for (int i = 3; i <= 101; ++i) {
        log.LogBuchAdd(QStringLiteral("Zeile %1").arg(i), 0);
    }
    // Up to 101 lines are kept. The next add empties the logbook and leaves only the new line,
    // with no time line, and geleert is emitted once.
    ASSERT_EQ(log.Zeilen().size(), 101u);
    QSignalSpy geleert(&log, &TLogBuch::geleert);
    log.LogBuchAdd(QStringLiteral("Weiche 5 Gerade"), 1);
    ASSERT_EQ(log.Zeilen().size(), 1u);
    EXPECT_EQ(log.Zeilen()[0].text, QStringLiteral("Weiche 5 Gerade"));
    EXPECT_EQ(geleert.count(), 1);

    // Loesschen starts over with the current clock time as a kind-0 line.
    f.clock.set(QDateTime(QDate(2026, 12, 11), QTime(11, 0, 5)));
    log.Loesschen();
    ASSERT_EQ(log.Zeilen().size(), 1u);
    EXPECT_EQ(log.Zeilen()[0].text, QStringLiteral("11:00:05"));
    EXPECT_EQ(log.Zeilen()[0].kind, 0);
}

TEST(LogBuch, KindsGiveColourAndWeight)
{
    struct Row {
        int kind;
        int stored;
        TColor farbe;
        bool fett;
    };
    // Kinds 0 to 5 are stored as given. 6 and -1 are stored as 0, which is black and not bold.
    const Row rows[] = {{0, 0, clBlack, false},  {1, 1, clRed, false},        {2, 2, clGreen, true},
                        {3, 3, clMaroon, true},  {4, 4, clTeal, true},        {5, 5, 0xFF00000D, true},
                        {6, 0, clBlack, false},  {-1, 0, clBlack, false}};
    ProgramFixture f;
    TLogBuch& log = f.fenster->logbuch();
    for (const Row& row : rows) {
        // The text is stored with its markup as given.
        log.LogBuchAdd(QStringLiteral("<b>x</b>"), row.kind);
        EXPECT_EQ(log.Zeilen().back().kind, row.stored) << row.kind;
        EXPECT_EQ(log.Zeilen().back().text, QStringLiteral("<b>x</b>"));
        EXPECT_EQ(TLogBuch::Farbe(row.stored), row.farbe) << row.kind;
        EXPECT_EQ(TLogBuch::Fett(row.stored), row.fett) << row.kind;
    }
}

TEST(LogBuch, WindowGeometryIsKeptAsText)
{
    ProgramFixture f;
    TLogBuch& log = f.fenster->logbuch();
    // FensterGeometrie returns this rectangle when no readable geometry is stored.
    EXPECT_EQ(log.FensterGeometrie(), QRect(327, 270, 400, 270));
    // Before a project's settings are read the window's placing is not stored.
    log.FensterGeaendert(QRect(1, 2, 300, 200));
    f.info().ShowStartWindow();
    EXPECT_EQ(log.FensterGeometrie(), QRect(327, 270, 400, 270));
    log.FensterGeaendert(QRect(12, 34, 500, 300));
    // The text holds four four-digit fields (left, top, height, width) and then a fixed suffix.
    // QRect(12, 34, 500, 300) gives 0012, 0034, 0300, 0500.
    EXPECT_EQ(f.programm->settings.LogbookWindowGeometry, QStringLiteral("0012003403000500_LogBuchFenster"));
    EXPECT_EQ(log.FensterGeometrie(), QRect(12, 34, 500, 300));
    log.FensterGeaendert(QRect(327, 270, 400, 270));
    EXPECT_EQ(f.programm->settings.LogbookWindowGeometry, QStringLiteral("0327027002700400_LogBuchFenster"));
    // Text that cannot be read falls back to the default rectangle.
    f.programm->settings.LogbookWindowGeometry = QStringLiteral("kaputt");
    EXPECT_EQ(log.FensterGeometrie(), QRect(327, 270, 400, 270));
}
