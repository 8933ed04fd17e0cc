/*
 * Checks how TThreatZug::Starten turns one train order (a TThreatZug::Auftrag) into timed work on
 * the fixture's scheduler, where time moves only through scheduler.advance. Worker gives each test
 * a program with station type 8, which keys speed messages by the train's ECOSID "1002", and one
 * train in the operating data. Hooks records each ZugBefehlDienste callback as a string, so tests
 * can compare the order of the callbacks. The recorder shows which core messages went out and
 * when.
 */
#include "common/ProgramFixture.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/ThreatZug.h"

#include <gtest/gtest.h>

namespace {
struct Hooks final : ZugBefehlDienste {
    QStringList calls;
    void ZugIstAngekommen(int s, int f, TZug&) override { calls << QStringLiteral("angekommen %1/%2").arg(s).arg(f); }
    void AblaufFortsetzen(TZug&) override { calls << "weiter"; }
    void ZugverfolgungMelden(TZug&, int, const QString&) override { calls << "verfolgung"; }
};

struct Worker : ProgramFixture {
    Hooks hooks;
    TZug* zug = nullptr;
    Worker()
    {
        programm->settings.ZentraleTyp = 8;
        // The train list owns the train through its unique_ptr; zug only borrows it and stays
        // valid while the list keeps that entry.
        fenster->betriebsdaten().ZugListe.push_back(std::make_unique<TZug>(&programm->bus, &programm->settings));
        zug = fenster->betriebsdaten().ZugListe.back().get();
        zug->ECOSID = "1002";
    }
    void start(TThreatZug::Auftrag a, const QString& tag = "Zug0")
    {
        TThreatZug::Starten(scheduler, fenster->gleisbild(), fenster->betriebsdaten(), hooks, a, tag);
    }
    int speeds() const { return recorder.count(Msg::WM_LOKSPEED); }
};
} // namespace

TEST(ThreatZug, SteppedWaitTable)
{
    // The rows pin the edges of the steps: up to 500 gives no wait, 501 already waits 1000, and
    // 2000 and 2001 land on different steps, 3000 and 4000.
    const std::pair<int, int> rows[] = {{0, 0}, {500, 0}, {501, 1000}, {600, 1000}, {1000, 1000}, {2000, 3000}, {2001, 4000}};
    for (const auto& [delay, expected] : rows) {
        EXPECT_EQ(TThreatZug::GestufteWartezeit(delay), expected) << delay;
    }
}

TEST(ThreatZug, DelayedSpeedRunsAfterItsDelayAndCancelStopsIt)
{
    Worker f;
    f.start({.BefehlAuswahl = 1, .Wert = 40, .Delay = 1500, .Text = "Bremskontakt3"});
    f.scheduler.advance(1499);
    EXPECT_EQ(f.speeds(), 0);
    f.scheduler.advance(1);
    EXPECT_EQ(f.recorder.messages, (std::vector<CoreMessage>{{Msg::WM_LOKSPEED, "1002", 40}}));
    EXPECT_EQ(f.hooks.calls, QStringList({"verfolgung"}));

    f.start({.BefehlAuswahl = 1, .Wert = 80, .Delay = 1000, .Text = "Start"}, "Fahrstrasse.1.2");
    f.scheduler.advance(500);
    // This order was started 500 into its 1000 delay. Cancelling its tag means nothing is sent
    // during the later 5000, so the count stays at the one message from the first order.
    f.scheduler.cancel("Fahrstrasse.1.2");
    f.scheduler.advance(5000);
    EXPECT_EQ(f.speeds(), 1);
}

TEST(ThreatZug, ZuKontaktPollsTheContactThenWaitsSteppedAndStops)
{
    Worker f;
    f.fenster->gleisbild().RebuildContactLists();
    f.zug->Set_Speed(60);
    // Setting a speed already sends a message; clearing the recorder leaves only what the order
    // sends.
    f.recorder.messages.clear();
    f.fenster->gleisbild().SetContactState(21, 1);
    f.fenster->gleisbild().SetContactState(21, 0); // a pulse before the wait began does not count
    // Trace: the contact rises at 10000 and falls at 10100, and the poll at 10500 still counts it.
    // From there the stepped wait for a 2000 delay (3000, per the table above) ends with the stop
    // at 13500.
    f.start({.BefehlAuswahl = 1, .Delay = 2000, .Text = "Zu Kontakt", .ZielKontakt = 21, .VonAblauf = true});
    f.scheduler.advance(10000);
    EXPECT_EQ(f.speeds(), 0) << "still driving towards the contact";
    f.fenster->gleisbild().SetContactState(21, 1);
    f.scheduler.advance(100);
    f.fenster->gleisbild().SetContactState(21, 0); // gone again before the next poll
    f.scheduler.advance(400); // the next poll sees that it came
    f.scheduler.advance(2999);
    EXPECT_EQ(f.speeds(), 0);
    f.scheduler.advance(1);
    EXPECT_EQ(f.recorder.messages, (std::vector<CoreMessage>{{Msg::WM_LOKSPEED, "1002", 0}}));
    // The train keeps the contact it stopped at, and the hooks saw the sequence continue before
    // the tracking report.
    EXPECT_EQ(f.zug->ZugKontakt, 21);
    EXPECT_EQ(f.hooks.calls, QStringList({"weiter", "verfolgung"}));
}

TEST(ThreatZug, ZugVorfahrenWaitsItsDelayAndTheSteppedWait)
{
    Worker f;
    f.zug->Set_Speed(30);
    // Trace: the 600 delay plus its stepped wait of 1000 makes 1600. At 1599 only the Set_Speed
    // message above is recorded; at 1600 the stop follows and the last speed reads 0.
    f.start({.BefehlAuswahl = 1, .Delay = 600, .Text = "Zug vorfahren"});
    f.scheduler.advance(1599);
    EXPECT_EQ(f.speeds(), 1);
    f.scheduler.advance(1);
    EXPECT_EQ(f.speeds(), 2);
    EXPECT_EQ(f.zug->ZugSpeedLetzte, 0);
}

TEST(ThreatZug, FunctionOnThenOffAfterTheSettingsDelay)
{
    Worker f;
    f.programm->settings.FunktionenOnOffDelay = 700;
    // Command 5 switches function Wert on after Delay and off after the settings'
    // FunktionenOnOffDelay. The value is the function number times 65536, plus 1 for on or 0 for
    // off, so 0x00030001 is F3 on.
    f.start({.BefehlAuswahl = 5, .Wert = 3, .Delay = 100, .AblaufFortsetzen = true});
    f.scheduler.advance(100);
    EXPECT_EQ(f.recorder.messages, (std::vector<CoreMessage>{{Msg::WM_LOKFUNK, "1002", 0x00030001}}));
    f.scheduler.advance(699);
    EXPECT_EQ(f.recorder.messages.size(), 1u);
    f.scheduler.advance(1);
    EXPECT_EQ(f.recorder.messages.back(), (CoreMessage{Msg::WM_LOKFUNK, "1002", 0x00030000}));
    EXPECT_EQ(f.hooks.calls, QStringList({"weiter", "verfolgung"}));
}

TEST(ThreatZug, ZielBooksTheArrivalOnlyForAnExistingRoute)
{
    Worker f;
    BetriebsDaten& d = f.fenster->betriebsdaten();
    THaltestelle* h = d.HaltestelleNeu("Nord");
    // Only route 4 exists at station Nord; route 7 does not.
    d.FahrstrasseNeu(*h, 4, "Nach_Sued");
    f.zug->ZugAktiv = true;
    f.start({.StartHaltestelleID = h->HaltestelleID, .FahrstrasseID = 7, .BefehlAuswahl = 1, .Text = "Ziel"});
    // advance(0) runs the work that is due at once, because this order sets no Delay.
    f.scheduler.advance(0);
    EXPECT_TRUE(f.zug->ZugAktiv);
    f.start({.StartHaltestelleID = h->HaltestelleID, .FahrstrasseID = 4, .BefehlAuswahl = 1, .Text = "Ziel"});
    f.scheduler.advance(0);
    // With route 4 the train stops being active, and the hooks get the arrival as station id /
    // route id.
    EXPECT_FALSE(f.zug->ZugAktiv);
    EXPECT_TRUE(f.hooks.calls.contains(QStringLiteral("angekommen %1/4").arg(h->HaltestelleID)));
}
