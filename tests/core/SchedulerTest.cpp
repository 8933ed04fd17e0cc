/*
 * Tests the schedulers' shared contract. Steps registered with after or every under a tag run when
 * their time comes, never inline at registration, and can be cancelled by tag. ManualScheduler
 * moves time only inside advance, so these tests step through time exactly. QtScheduler runs its
 * steps from the Qt event loop.
 */
#include "core/ManualScheduler.h"
#include "core/QtScheduler.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

TEST(ManualScheduler, RunsDueStepsInTimeOrderFirstInFirstOutAtEqualTimes)
{
    ManualScheduler s;
    QStringList log;
    s.after(20, "x", [&] { log << QStringLiteral("late@%1").arg(s.now()); });
    s.after(10, "x", [&] { log << QStringLiteral("first@%1").arg(s.now()); });
    s.after(10, "y", [&] { log << QStringLiteral("second@%1").arg(s.now()); });
    // advance counts from now. Advancing 9 reaches 9, where nothing is due. The further 11 reach
    // 20, running both steps due at 10 in registration order and then the one at 20.
    s.advance(9);
    EXPECT_TRUE(log.isEmpty());
    s.advance(11);
    EXPECT_EQ(log, QStringList({"first@10", "second@10", "late@20"}));
    EXPECT_EQ(s.now(), 20);
}

// A step that moves time on itself (a dialog's event loop in a test): the outer advance goes on
// from there, time never runs back and nothing runs twice.
TEST(ManualScheduler, NestedAdvanceNeverTurnsTimeBack)
{
    ManualScheduler s;
    QStringList log;
    // The dialog step at 10 advances 1000 more, to 1010, and the ticks at 400 and 800 run inside
    // that nested call. The outer advance aimed at 100 then finds time already past its target and
    // stays at 1010.
    s.after(10, "dialog", [&] { s.advance(1000); });
    s.every(400, "tick", [&] { log << QStringLiteral("tick@%1").arg(s.now()); });
    s.advance(100);
    EXPECT_EQ(s.now(), 1010);
    EXPECT_EQ(log, QStringList({"tick@400", "tick@800"}));
    // The next tick is due at 1200, so advancing by zero at 1010 runs nothing again.
    s.advance(0);
    EXPECT_EQ(log.size(), 2);
}

TEST(ManualScheduler, ZeroDelayNeverRunsInlineAndChainsRunWithinTheWindow)
{
    ManualScheduler s;
    QStringList log;
    // A worker: each step schedules the next 5 ms after it ended.
    std::function<void(int)> step = [&](int n) {
        log << QStringLiteral("step%1@%2").arg(n).arg(s.now());
        if (n < 3) {
            s.after(5, "worker", [&, n] { step(n + 1); });
        }
    };
    // A zero delay still waits for advance(0). Each later step is scheduled 5 after the one
    // running, so advance(100) reaches the steps at 5 and 10 within the same call. The chain then
    // ends because n reaches 3.
    s.after(0, "worker", [&] { step(1); });
    EXPECT_TRUE(log.isEmpty());
    s.advance(0);
    EXPECT_EQ(log, QStringList({"step1@0"}));
    s.advance(100);
    EXPECT_EQ(log, QStringList({"step1@0", "step2@5", "step3@10"}));
    EXPECT_FALSE(s.isPending("worker"));
}

TEST(ManualScheduler, CancelRemovesOnlyThatTagAndPeriodicStepsCanCancelThemselves)
{
    ManualScheduler s;
    int ticks = 0;
    int other = 0;
    // The periodic step cancels its own tag on its third run, at 30. The step tagged other still
    // runs once at 15, and the cancelled gone step never runs.
    s.every(10, "tick", [&] {
        if (++ticks == 3) {
            s.cancel("tick");
        }
    });
    s.after(15, "other", [&] { ++other; });
    s.after(25, "gone", [&] { ADD_FAILURE() << "cancelled step ran"; });
    s.cancel("gone");
    s.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(QtScheduler, RunsStepsFromTheEventLoopNeverInline)
{
    QtScheduler s;
    QStringList log;
    s.after(0, "a", [&] { log << "a"; });
    s.after(0, "b", [&] { log << "b"; });
    s.after(0, "c", [&] { log << "c"; });
    s.cancel("b");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(s.isPending("a"));
    // Steps run only while events are processed. The loop polls up to 100 times until both
    // remaining steps have run, and the cancelled b never does.
    for (int i = 0; i < 100 && log.size() < 2; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(log, QStringList({"a", "c"}));
    EXPECT_FALSE(s.isPending("a"));
}
