// The demo end to end: the program opens the demo project, connects through its ECoS driver over
// loopback TCP to the simulated layout and runs the three trains in automatic operation, with
// the layout's own account of where every train is as the judge.
#include "DemoBetrieb.h"
#include "operation/Diagnose.h"
#include "operation/ZugVerfolgung.h"
#include "vehicles/LogBuch.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <random>

namespace {
// Every train reaches all three.
const std::set<QString> kDemoStationen = {"Altenbach", "Mittelberg", "Zollhafen"};
const QString kVerbindungWarUnterbrochen = QStringLiteral("Verbindung zur Zentrale war unterbrochen. Züge wurden angehalten.");

} // namespace

TEST(DemoBetrieb, HalfAnHourOfAutomaticOperationOnTheSimulatedLayout)
{
    DemoBetrieb b;
    ASSERT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    ASSERT_EQ(b.routen.size(), 16u);
    b.automatikEin();
    b.laufen(30 * 60 * 1000);
    ASSERT_TRUE(b.automatikAusUndAnkommen(3 * 60 * 1000))
        << b.sim->execute(QStringLiteral("status")).toStdString() << b.befunde.join(u'\n').toStdString();
    AmEndePruefen(b, kDemoStationen, kDemoStationen.size());
    int laeufe = 0;
    for (const auto& [route, l] : b.laeufe) {
        laeufe += l.freigegeben;
    }
    EXPECT_GT(laeufe, 150) << "each train goes from station to station about every half minute";
}

// Two hours with start delays and start speeds drawn anew for every train and route, trains
// running faster or slower than in the shipped scenario, and the link to the command station
// lost half-way while every train stands in a station: automatic operation switches itself off,
// the user connects again, is told once, switches power and automatic operation on, and the
// trains go on.
TEST(DemoBetrieb, TwoHoursWithRandomDelaysAndSpeedsAndALostLink)
{
    std::mt19937 zufall(20261211);
    const auto zwischen = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    DemoBetrieb b([&](Sim::Scenario& s) {
        for (Sim::Placement& p : s.placements) {
            p.scale *= zwischen(90, 110) / 100.0;
        }
    });
    ASSERT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    for (TFahrstrasse* route : b.routen) {
        for (const auto& daten : route->ZugDatenListe) {
            daten->ZugDatenStartdelay = zwischen(1000, 5000);
            daten->ZugDatenStarttempo = zwischen(60, 110);
        }
    }
    b.automatikEin();
    b.laufen(60 * 60 * 1000);

    const auto zugStehtInBahnhof = [&] {
        return std::none_of(b.d().ZugListe.begin(), b.d().ZugListe.end(), [](const auto& z) { return z->ZugAktiv; })
            && std::all_of(b.sim->model().trains().begin(), b.sim->model().trains().end(),
                           [](const Sim::TrainState& t) { return t.speed == 0; });
    };
    ASSERT_TRUE(b.laufenBis(zugStehtInBahnhof, 20 * 60 * 1000)) << "no moment without a train on its way";
    int vorher = 0;
    for (const auto& [route, l] : b.laeufe) {
        vorher += l.gestartet;
    }
    EXPECT_EQ(b.sim->execute(QStringLiteral("drop")), "OK");
    ASSERT_TRUE(b.laufenBis([&] { return !b.programm->zentrale.ZentraleVerbunden; }, 5000));
    EXPECT_EQ(b.haupt().PowerAn, false);
    EXPECT_FALSE(b.haupt().AutomaticAn) << "switched off with the link";
    b.haupt().VerbindenKlick();
    ASSERT_TRUE(b.laufenBis([&] { return b.inBetrieb(); }, 60000));
    EXPECT_EQ(b.sim->server().clientCount(), 1);
    EXPECT_EQ(b.dialogs.informations.count(kVerbindungWarUnterbrochen), 1);
    b.haupt().GoKlick();
    ASSERT_TRUE(b.laufenBis([&] { return b.haupt().PowerAn; }, 5000));
    b.automatikEin();
    b.laufen(60 * 60 * 1000);

    ASSERT_TRUE(b.automatikAusUndAnkommen(3 * 60 * 1000))
        << b.sim->execute(QStringLiteral("status")).toStdString() << b.befunde.join(u'\n').toStdString();
    AmEndePruefen(b, kDemoStationen, kDemoStationen.size());
    int laeufe = 0;
    for (const auto& [route, l] : b.laeufe) {
        laeufe += l.freigegeben;
    }
    EXPECT_GT(vorher, 150);
    EXPECT_GT(laeufe - vorher, 150) << "the trains went on after the link came back";
}

// The link to the command station is lost while trains run their routes. The station keeps them
// running, as a real one does; automatic operation switches itself off; when the link is back
// the first commands the station receives stop every train that ran a route, and the user is
// told once.
TEST(DemoBetrieb, ALinkLostWhileTrainsRunStopsThemWhenItIsBack)
{
    DemoBetrieb b;
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    b.automatikEin();
    // A moment when a train has just left: its route is driven and the layout moves it.
    const auto zugFaehrt = [&] {
        for (const auto& zug : b.d().ZugListe) {
            const std::optional<Sim::TrainState> t = b.simZug(*zug);
            if (zug->ZugAktiv && zug->ZugStatus == ZugZustand::Unterwegs && t && t->speed > 0) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(b.laufenBis(zugFaehrt, 10 * 60 * 1000));
    std::set<QString> fahrend;
    for (const auto& zug : b.d().ZugListe) {
        if (zug->ZugAktiv && zug->ZugStatus == ZugZustand::Unterwegs) {
            fahrend.insert(zug->ECOSID);
        }
    }
    ASSERT_FALSE(fahrend.empty());

    EXPECT_EQ(b.sim->execute(QStringLiteral("drop")), "OK");
    ASSERT_TRUE(b.laufenBis([&] { return !b.programm->zentrale.ZentraleVerbunden; }, 5000));
    EXPECT_FALSE(b.haupt().AutomaticAn);
    std::map<QString, QStringList> vorher;
    for (const QString& id : fahrend) {
        vorher[id] = b.sim->model().train(id.toInt())->elements;
    }
    b.laufen(500);
    for (const QString& id : fahrend) {
        const Sim::TrainState t = *b.sim->model().train(id.toInt());
        EXPECT_GT(t.speed, 0) << id.toStdString() << ": the station keeps it running";
    }

    const qsizetype bisher = b.sim->station().commands().size();
    b.haupt().VerbindenKlick();
    ASSERT_TRUE(b.laufenBis([&] { return b.inBetrieb(); }, 60000));
    b.laufen(DemoBetrieb::SchrittMs);
    // Of all it sends to locomotives after the new link, the first commands stop the trains.
    QStringList setzen;
    const QStringList& befehle = b.sim->station().commands();
    for (qsizetype i = bisher; i < befehle.size(); ++i) {
        const int id = befehle[i].section(u'(', 1).section(u',', 0, 0).toInt();
        if (befehle[i].startsWith(QStringLiteral("set(")) && id >= 1000 && id <= 9999) {
            setzen << befehle[i]; // locomotives; the registration before switches the power off
        }
    }
    ASSERT_GE(setzen.size(), static_cast<qsizetype>(fahrend.size())) << befehle.mid(bisher).join(u'\n').toStdString();
    std::set<QString> gestoppt;
    for (qsizetype i = 0; i < static_cast<qsizetype>(fahrend.size()); ++i) {
        const QString id = setzen[i].section(u'(', 1).section(u',', 0, 0);
        EXPECT_EQ(setzen[i], QStringLiteral("set(%1, speed[0])").arg(id));
        gestoppt.insert(id);
    }
    EXPECT_EQ(gestoppt, fahrend);
    for (const QString& id : fahrend) {
        EXPECT_EQ(b.sim->model().train(id.toInt())->speed, 0) << id.toStdString();
    }
    EXPECT_FALSE(b.haupt().AutomaticAn);
    EXPECT_EQ(b.dialogs.informations.count(kVerbindungWarUnterbrochen), 1);
    // Nothing of the held routes goes on by itself.
    b.laufen(60 * 1000);
    for (const QString& id : fahrend) {
        EXPECT_EQ(b.sim->model().train(id.toInt())->speed, 0) << id.toStdString();
    }
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
}


// Train tracking while the demo runs in automatic operation: every train's row shows its route
// reserved, its run to the next station and its wait there counting down, and the station
// column follows the train when it arrives.
TEST(DemoBetrieb, TrainTrackingShowsEveryTrainsRunsAndWaits)
{
    DemoBetrieb b;
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    const TZugVerfolgung& verfolgung = b.fenster->zugVerfolgung();
    ASSERT_EQ(verfolgung.Zeilen().size(), 3u) << "the three trains stand in their stations";
    struct Gesehen {
        std::set<QString> arten;          // "Reserviert", "Fährt", "wartet"
        std::set<QString> stationen;      // the station column
        bool herunterGezaehlt = false;    // a wait shown with less time left than just before
        int letzteWartezeit = -1;
    };
    std::map<int, Gesehen> gesehen;
    const QRegularExpression wartet(QStringLiteral("^Zug wartet in \\S+ \\((\\d+) MSec\\)$"));
    // Every row update counts, also one that the next update of the same step replaces (a
    // route is reserved and set in one step of automatic operation).
    QObject::connect(&verfolgung, &TZugVerfolgung::zeileGeaendert, [&](int zeile) {
        const ZugVerfolgungZeile& z = verfolgung.Zeilen().at(static_cast<size_t>(zeile));
        Gesehen& g = gesehen[z.ZugDatanbankNr];
        g.stationen.insert(z.Haltestelle);
        if (z.Zustand.endsWith(QStringLiteral("  Reserviert"))) {
            g.arten.insert(QStringLiteral("Reserviert"));
        } else if (z.Zustand.startsWith(QStringLiteral("Fährt Fahrstrasse nach "))) {
            g.arten.insert(QStringLiteral("Fährt"));
        } else if (const QRegularExpressionMatch m = wartet.match(z.Zustand); m.hasMatch()) {
            g.arten.insert(QStringLiteral("wartet"));
            const int rest = m.captured(1).toInt();
            g.herunterGezaehlt = g.herunterGezaehlt || (g.letzteWartezeit >= 0 && rest < g.letzteWartezeit);
            g.letzteWartezeit = rest;
            return;
        }
        g.letzteWartezeit = -1;
    });
    const auto ansehen = [&] {
        return gesehen.size() == 3 && std::all_of(gesehen.begin(), gesehen.end(), [](const auto& eintrag) {
                   const Gesehen& g = eintrag.second;
                   return g.arten.size() == 3 && g.herunterGezaehlt && g.stationen.size() >= 2;
               });
    };
    b.automatikEin();
    EXPECT_TRUE(b.laufenBis(ansehen, 10 * 60 * 1000));
    for (const auto& [nr, g] : gesehen) {
        EXPECT_EQ(g.arten.size(), 3u) << nr << ": " << QStringList(g.arten.begin(), g.arten.end()).join(u',').toStdString();
        EXPECT_TRUE(g.herunterGezaehlt) << nr;
        EXPECT_GE(g.stationen.size(), 2u) << nr;
    }
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
}
