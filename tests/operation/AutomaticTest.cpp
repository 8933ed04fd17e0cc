/*
 * Tests for the automatic timer, built on the Strecke fixture, in which Lok1 stands in A with
 * route A_B leading to B. The Automatik fixture does the setup in a fixed order. It switches the
 * train and `haupt().AutomaticAn` on, sets a limit of one active train and a delay of 1000 ms,
 * loads that delay into the control, shows the diagnosis so its lines are kept, and records every
 * count the interlocking passes to its active display. Each test starts the timer and then
 * advances the fake scheduler one delay per tick. It checks the route and train states and the
 * diagnosis log, which the helper zeilen() renders as text.
 */
#include "operation/FahrbetriebFixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture for one train in automatic operation, with a limit of one active train and a 1000 ms
// tick.
struct Automatik : Strecke {
    // Every value handed to the active display, in call order. The first test expects exactly {0,
    // 1}.
    QList<int> angezeigt;

    Automatik()
    {
        zug->ZugInAutomatic = true;
        haupt().AutomaticAn = true;
        programm->settings.MaxZugeInAutomaticAktiv = 1;
        programm->settings.Automaticdelay = 1000;
        // The interval is taken from the settings at this call, so Automaticdelay must be set
        // before it. ANewDelayTakesEffectAtOnce repeats the call after changing the delay.
        steuerung().AutomaticIntervallAusEinstellungen(); // as when the settings are read
        // The diagnosis keeps lines only while shown, so without this call zeilen() would stay
        // empty.
        diagnose().Zeigen();
        // Records the count of active automatic trains each time the interlocking publishes it.
        fenster->zugsteuerung().stellwerk().setAktivAnzeige([this](int n) { angezeigt << n; });
    }
    // A second route A to B over the same elements, first in A's list.
    TFahrstrasse& zweiteRouteVorne()
    {
        // Creates an empty route from a to b. The next lines copy A_B's elements and contacts, so
        // both routes claim the same track.
        TFahrstrasse& r = route(*a, *b, {}, 1, 1);
        r.FahrstrasseElemente = ab->FahrstrasseElemente;
        r.FahrstrasseKontakte = ab->FahrstrasseKontakte;
        // The driving data is rebuilt for every train in ZugListe, so it matches the copied
        // contacts rather than the empty route it was created for.
        r.ZugDatenListe.clear(); // the driving data follows the route's contacts
        for (const auto& z : d().ZugListe) {
            d().ZugDatenErstellen(r, *z);
        }
        // Rotating right by one moves the last entry, the route just added, to the front. The
        // timer then tests it before A_B, as the expected log order A_B1, then A_B shows.
        std::rotate(a->HaltestelleFahrstrassen.begin(), a->HaltestelleFahrstrassen.end() - 1, a->HaltestelleFahrstrassen.end());
        return r;
    }
    // Renders each log line as "art text", for example "2 ZugeInAutomaticAktiv 0:
    // MaxZugeInAutomaticAktiv 1".
    QStringList zeilen() const
    {
        QStringList l;
        for (const TDiagnose::Zeile& z : fenster->diagnose().Zeilen()) {
            l << QString::number(z.art) + u' ' + z.text;
        }
        return l;
    }
    // Advances the scheduler by exactly one delay, so each call fires the automatic timer once.
    void tick() { scheduler.advance(programm->settings.Automaticdelay); }
};

TEST(AutomaticTimer, TakesTheFirstRouteThatPassesAndWritesTheDiagnosis)
{
    Automatik s;
    TFahrstrasse& versteckt = s.zweiteRouteVorne();
    // The front route is hidden, so the timer must reject it and fall back to A_B.
    versteckt.FahrstrasseAusblenden = true;
    s.fenster->zugsteuerung().stellwerk().AutomaticTimerStarten();
    s.tick();
    // Expected log: a header comparing the active count (0) with the limit (1), the train and its
    // station, then a line of 64 stars. Each route tried in list order follows: hidden A_B1 fails
    // with two art-0 lines, A_B passes. A line of 75 dashes closes the block.
    EXPECT_EQ(s.zeilen(), QStringList({
                              "2 ZugeInAutomaticAktiv 0: MaxZugeInAutomaticAktiv 1",
                              "1 ZugInAutomatic : Lok1 in A",
                              "1 " + QString(64, u'*'),
                              "1 ZugInAutomatic : Lok1 -->  Teste Fahrstrasse A_B1",
                              "0 ZugInAutomatic : Lok1 --> Fahrstrasse A_B1 Fehler",
                              "0 Fahrstraße ist ausgeblendet : A_B1",
                              "1 ZugInAutomatic : Lok1 -->  Teste Fahrstrasse A_B",
                              "1 ZugInAutomatic : Lok1 --> Fahrstrasse A_B OK",
                              "1 " + QString(75, u'-'),
                          }));
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(versteckt.FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_TRUE(s.zug->ZugAktiv);
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Unterwegs);
    // The display receives 0 and then 1 once Lok1 has started.
    EXPECT_EQ(s.angezeigt, QList<int>({0, 1}));
    EXPECT_EQ(s.fenster->zugsteuerung().stellwerk().ZugeInAutomaticAktiv(), 1);
    EXPECT_EQ(s.diagnose().AutomaticIntervall(), 1000);

    s.diagnose().LogLoeschen();
    s.tick();
    // With one train active and the limit at 1, the second tick writes only the header and tests
    // no route.
    EXPECT_EQ(s.zeilen(), QStringList({"2 ZugeInAutomaticAktiv 1: MaxZugeInAutomaticAktiv 1"}));
}

TEST(AutomaticTimer, ARouteNotActiveForTheTrainIsNeverTaken)
{
    Automatik s;
    TFahrstrasse& zweite = s.zweiteRouteVorne();
    // Switches off the driving data of the first train on the front route, so that route is
    // skipped for Lok1 even though it comes first.
    zweite.ZugDatenListe.front()->ZugDatenAktiv = false;
    s.fenster->zugsteuerung().stellwerk().AutomaticTimerStarten();
    s.tick();
    EXPECT_EQ(zweite.FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(s.a->AktiveFahrstrasse, s.ab);
}

TEST(AutomaticTimer, NothingStartsWithoutLimitOrBeforeTheWaitIsOver)
{
    Automatik s;
    // A limit of 0 blocks every start: the tick writes only its header line.
    s.programm->settings.MaxZugeInAutomaticAktiv = 0;
    s.steuerung().AutomaticTimerStarten();
    s.tick();
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(s.zeilen(), QStringList({"2 ZugeInAutomaticAktiv 0: MaxZugeInAutomaticAktiv 0"}));

    s.programm->settings.MaxZugeInAutomaticAktiv = 1;
    // The station's wait is not yet over, so the train stays and the tick logs an art-0 reason as
    // its last line.
    s.a->WartezeitVorbei = false;
    s.tick();
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(s.zeilen().last(), "0 ZugInAutomatic : Lok1 Haltestelle WarteZeit nicht Vorbei");

    // A train that is not in automatic operation stays.
    s.a->WartezeitVorbei = true;
    // With the wait over but the train out of automatic mode, the route still stays free.
    s.zug->ZugInAutomatic = false;
    s.tick();
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
}

TEST(AutomaticTimer, StopsItselfWhenSwitchedOffAndNoTrainRuns)
{
    Automatik s;
    s.steuerung().AutomaticTimerStarten();
    s.tick();
    ASSERT_TRUE(s.zug->ZugAktiv);
    // Switching automatic off alone does not stop the timer while a train is active.
    s.haupt().AutomaticAn = false;
    s.tick();
    EXPECT_TRUE(s.steuerung().AutomaticTimerLaeuft()) << "a train still runs";
    // Once no train is active, the next tick stops the timer. The tick after that writes nothing
    // at all.
    s.zug->ZugAktiv = false;
    s.tick();
    EXPECT_FALSE(s.steuerung().AutomaticTimerLaeuft());
    s.diagnose().LogLoeschen();
    s.tick();
    EXPECT_TRUE(s.zeilen().isEmpty());
}

// Three trains in three stations, each with a free route of its own: the limit of two holds
// within one tick.
TEST(AutomaticTimer, TheLimitIsCountedPerStart)
{
    // Built from the bare Fahrbetrieb fixture: three independent station pairs, each with its own
    // train, route and contacts.
    Fahrbetrieb f;
    f.haupt().AutomaticAn = true;
    f.programm->settings.MaxZugeInAutomaticAktiv = 2;
    std::vector<TFahrstrasse*> routen;
    for (int i = 0; i < 3; ++i) {
        // Rows 5, 7 and 9 keep the pairs apart, and contacts 10*i+1 to 10*i+3 give each pair
        // distinct numbers, for example 21, 22 and 23 for i = 2.
        const int y = 5 + 2 * i;
        THaltestelle* s = f.stationNeu(QStringLiteral("S%1").arg(i));
        THaltestelle* z = f.stationNeu(QStringLiteral("Z%1").arg(i));
        TZug* zug = f.zugNeu(QStringLiteral("Lok%1").arg(i), 10 + i, QStringLiteral("100%1").arg(i));
        zug->ZugInAutomatic = true;
        TGleisBildElement* von = f.anzeige(2, y, s->HaltestelleID, 10 * i + 1);
        TGleisBildElement* gleis = f.add(21, 8, y, 0, 10 * i + 2);
        TGleisBildElement* nach = f.anzeige(9, y, z->HaltestelleID, 10 * i + 3);
        // Called once per pair, after that pair's three elements are placed and before the route
        // over them is built.
        f.planFertig();
        z->HaltestelleZuge.push_back(zug);
        s->HaltestelleRichtung = 1;
        routen.push_back(&f.route(*s, *z, {{von, 0}, {gleis, 0}, {nach, 0}}, 1, 1));
        // Places the train in its start station. Direction 1 was set just above.
        f.abstellen(*s, *zug);
    }
    f.steuerung().AutomaticTimerStarten();
    f.scheduler.advance(1000);
    EXPECT_EQ(routen[0]->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(routen[1]->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(routen[2]->FahrstrasseStatus, FahrstrassenZustand::Frei);
    // Only the first two routes in list order start. The third stays free because the count
    // reached 2 within the same tick.
    EXPECT_EQ(f.steuerung().ZugeInAutomaticAktiv, 2);
}

} // namespace

// Automatic operation is switched off while a train drives its route: its timer stands, yet the
// count follows the arrival, and the vehicle database may be opened again.
TEST(AutomaticTimer, TheActiveCountFollowsAnArrivalAfterSwitchingOff)
{
    Automatik s;
    s.haupt().AutomaticAn = false;
    // Starting from AutomaticAn false, this call switches automatic on, and the next tick starts
    // Lok1. The second call at 170 switches it off and stops the timer.
    s.haupt().AutomaticSchalten();
    s.tick();
    ASSERT_TRUE(s.zug->ZugAktiv);
    ASSERT_EQ(s.haupt().AktivText(), "Aktiv : 1");
    s.haupt().AutomaticSchalten();
    ASSERT_FALSE(s.steuerung().AutomaticTimerLaeuft());
    // Zero target delay lets the arrival complete within the advances below.
    s.daten().ZugDatenZieldelay = 0;
    s.scheduler.advance(5000);
    // Sets contact 6 by hand, since no simulation moves the train here.
    s.bild().SetContactState(6, 1);
    s.scheduler.advance(60000);
    ASSERT_EQ(s.b->HaltestelleElement->Zug, s.zug) << "arrived";
    EXPECT_FALSE(s.zug->ZugAktiv);
    // Although the timer is stopped, the arrival still lowers the count, both in the text and in
    // the last display value.
    EXPECT_EQ(s.haupt().AktivText(), "Aktiv : 0");
    EXPECT_EQ(s.angezeigt.back(), 0);
    s.dialogs.asked.clear();
    // The database click must not raise any question mentioning "Automatik" once no train runs.
    s.haupt().DatenbankKlick();
    EXPECT_FALSE(s.dialogs.asked.join(u'|').contains("Automatik")) << s.dialogs.asked.join(u'|').toStdString();
}

// The delay stepper in the settings changes the running timer at once; a stopped timer stays
// stopped.
TEST(AutomaticTimer, ANewDelayTakesEffectAtOnce)
{
    Automatik s;
    s.programm->settings.Automaticdelay = 2000;
    // Reloads the control's interval from the changed setting, now 2000 ms, before the timer
    // starts.
    s.steuerung().AutomaticIntervallAusEinstellungen();
    s.steuerung().AutomaticTimerStarten();
    s.system().AutomaticdelayDown(); // 1800
    s.diagnose().LogLoeschen();
    // The first tick fires at 1800 ms, not 2000, which shows the running timer took the new
    // interval.
    s.scheduler.advance(1800);
    EXPECT_FALSE(s.zeilen().isEmpty()) << "the tick comes after the new delay";
    s.steuerung().AutomaticTimerStoppen();
    // Changing the delay on a stopped timer must not restart it.
    s.system().AutomaticdelayUp();
    EXPECT_FALSE(s.steuerung().AutomaticTimerLaeuft());
}
