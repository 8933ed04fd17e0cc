// The scenario's layout lines, placing trains, the layout's control commands and the warnings
// about plan parts the scenario does not serve.
#include "SimFixture.h"

#include <QDir>

TEST_F(SimFixture, ScenarioReadsPlanAndPlacements)
{
    QString error;
    // An element can be given by name or as x/y. The heading is read without regard to case ("e"
    // becomes Seite::O), and a length of 2.5 cells and a scale of 0 are allowed.
    const auto s = Sim::Scenario::parse(scenario({"place 1002 Element_Gleis_021_0003_0005 e 2.5 0.1",
                                                  "place 1003 7/4 NW 1 0"}),
                                        &error, dir.path());
    ASSERT_TRUE(s.has_value()) << error.toStdString();
    // The plan path comes back joined to the base directory passed in, dir.path().
    EXPECT_EQ(s->plan, QDir(dir.path()).filePath("Plan.da2"));
    ASSERT_EQ(s->placements.size(), 2u);
    EXPECT_EQ(s->placements[0].element, "Element_Gleis_021_0003_0005");
    EXPECT_FALSE(s->placements[0].cell.has_value());
    EXPECT_EQ(s->placements[0].heading, Seite::O);
    EXPECT_EQ(s->placements[0].length, 2.5);
    EXPECT_EQ(s->placements[1].cell, QPoint(7, 4));
    EXPECT_EQ(s->placements[1].heading, Seite::NW);
    // An absolute plan path is kept as given.
    EXPECT_EQ(Sim::Scenario::parse(QStringLiteral("plan /abs/P.da2"), &error, dir.path())->plan, "/abs/P.da2");
    // An optional last field on a loco line sets its starting direction, here 1.
    const auto rueckwaerts = Sim::Scenario::parse(QStringLiteral("loco 1002 16 DCC28 \"V 160\" 1"), &error);
    ASSERT_TRUE(rueckwaerts.has_value()) << error.toStdString();
    EXPECT_EQ(rueckwaerts->locos[0].dir, 1);

    // Errors tied to one line carry "line N:". Checks across the whole scenario (a loco missing,
    // placed twice, or placed without a plan) name no line.
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"loco 1002 1 DCC28 \"a\"\nplace 1002 3/5 X 1 0.1", "line 2: place: heading N NE E SE S SW W NW expected"},
        {"loco 1002 1 DCC28 \"a\" 2", "line 1: loco direction 0 or 1 expected"},
        {"loco 1002 1 DCC28 \"a\"\nplace 1002 3/5 E 0 0.1", "line 2: place: length above 0 and scale from 0 expected"},
        {"place 1002 3/5 E 1", "line 1: place <loco> <element or x/y> <heading> <length> <scale> expected"},
        {"plan P.da2\nplace 1002 3/5 E 1 0.1", "place: no loco 1002"},
        {"plan P.da2\nloco 1002 1 DCC28 \"a\"\nplace 1002 3/5 E 1 0.1\nplace 1002 4/5 E 1 0.1",
         "place: loco 1002 placed twice"},
        {"loco 1002 1 DCC28 \"a\"\nplace 1002 3/5 E 1 0.1", "place needs a plan"},
    };
    for (const auto& row : rows) {
        // No base directory is passed here, which these texts need only for the plan check.
        EXPECT_FALSE(Sim::Scenario::parse(QString::fromLatin1(row.text), &error).has_value()) << row.text;
        EXPECT_EQ(error, QString::fromLatin1(row.error));
    }
}

// The command station a scenario names, and an accessory's decoder format.
TEST(Scenario, StationAndAccessoryFormat)
{
    QString error;
    // Without a station line the station is "ecos".
    EXPECT_EQ(Sim::Scenario::parse(QStringLiteral("loco 1002 16 DCC28 \"V 160\""), &error)->station, "ecos")
        << "the default";
    const struct {
        const char* text;
        const char* station; // nullptr: refused with `error`
        const char* error;
    } rows[] = {
        {"station ecos", "ecos", ""},
        {"# CS2\nstation cs2", nullptr, "line 2: station cs2 is not simulated yet"},
        {"station z21", nullptr, "line 1: station z21 is not simulated yet"},
        {"station p50x", nullptr, "line 1: station p50x is not simulated yet"},
        {"station loconet", nullptr, "line 1: station loconet is not simulated yet"},
        {"station ecos2", nullptr, "line 1: unknown station ecos2 (ecos cs2 z21 p50x loconet)"},
        {"accessory 20001 6 \"Weiche 6\" mm2", "ecos", ""},
        {"accessory 20001 6 \"Weiche 6\" dcc", "ecos", ""},
        {"accessory 20001 6 \"Weiche 6\" sx", nullptr, "line 1: accessory format dcc or mm2 expected"},
    };
    for (const auto& row : rows) {
        // Cleared each time because accepted rows must leave the error empty.
        error.clear();
        const auto s = Sim::Scenario::parse(QString::fromLatin1(row.text), &error);
        EXPECT_EQ(s.has_value(), row.station != nullptr) << row.text;
        if (s) {
            EXPECT_EQ(s->station, QString::fromLatin1(row.station)) << row.text;
        }
        EXPECT_EQ(error, QString::fromLatin1(row.error)) << row.text;
    }
    // An accessory line without a format gives an empty format string.
    const auto mm2 = Sim::Scenario::parse(QStringLiteral("accessory 20001 6 \"Weiche 6\" mm2\naccessory 20002 7 \"S\""));
    ASSERT_TRUE(mm2.has_value());
    EXPECT_EQ(mm2->accessories[0].format, "mm2");
    EXPECT_EQ(mm2->accessories[1].format, "");
}

TEST_F(SimFixture, PlacingRefusesWhatDoesNotFit)
{
    // 1003 stands on 11/5 so later rows can meet a taken element and then move 1003.
    ASSERT_TRUE(start({"place 1003 11/5 E 1 0.1"}));
    // Rows run in order and each OK re-places the loco. For 4/5 heading E, length 4 is refused
    // because 4/5, 3/5 and 2/5 end at the buffer stop after 3 cells, while length 3 fits.
    const struct {
        const char* line;
        const char* answer;
    } rows[] = {
        {"place 1002 9/9 E 1 0.1", "ERROR place 1002: no element 9/9"},
        {"place 1002 3/5 N 1 0.1", "ERROR place 1002: Element_Gleis_021_0003_0005 does not run towards N"},
        {"place 1002 4/5 E 4 0.1",
         "ERROR place 1002: the track behind Element_Gleis_021_0004_0005 ends at Element_Gleis_024_0002_0005 "
         "(buffer stop) after 3 cells"},
        {"place 1002 11/5 W 1 0.1", "ERROR place 1002: Element_Gleis_021_0011_0005 is taken by 1003"},
        {"place 1004 3/5 E 1 0.1", "ERROR place 1004: no such loco"},
        {"place 1002 4/5 E 3 0.1", "OK"},     // the rear on the buffer stop
        {"place 1002 2/5 W 1 0.1", "OK"},     // on the buffer stop, facing it
        {"place 1002 5/5 NE 1 0.1", "ERROR place 1002: Element_Weiche_063_0005_0005 does not run towards NE"},
        {"place 1003 12/5 E 1 0.1", "OK"},    // moved onto the jump mark
    };
    for (const auto& row : rows) {
        EXPECT_EQ(sim->execute(QString::fromLatin1(row.line)), QString::fromLatin1(row.answer)) << row.line;
    }
    // status lists each train with its front, heading, direction, speed and covered elements, then
    // "OK". The re-placed trains show only their last placement.
    EXPECT_EQ(sim->execute(QStringLiteral("status")),
              "1003 front Element_Sprung_057_0012_0005 heading E dir 0 speed 0 covers Element_Sprung_057_0012_0005\n"
              "1002 front Element_Gleis_024_0002_0005 heading W dir 0 speed 0 covers Element_Gleis_024_0002_0005\nOK");
    // Facing the buffer stop, the train cannot go on; backwards it can.
    drive(1002, 100);
    // Facing the buffer stop, the first step already derails the train with the reason "buffer
    // stop", and status reports speed 0.
    sim->advance(100);
    EXPECT_EQ(sim->model().train(1002)->reason, "buffer stop");
    EXPECT_TRUE(sim->execute(QStringLiteral("status")).contains(
        "1002 front Element_Gleis_024_0002_0005 heading W dir 0 speed 0 covers Element_Gleis_024_0002_0005 derailed "
        "at Element_Gleis_024_0002_0005 (buffer stop)"));
    // Because the derailment left speed at 0, the loco is driven again after turning.
    send(QStringLiteral("set(1002, dir[1])"));
    drive(1002, 100);
    // At one cell per 100 ms, 150 ms carries the one-cell train from 2/5 so its front is in 4/5
    // and its rear in 3/5. Moving again clears derailed.
    EXPECT_EQ(sim->execute(QStringLiteral("advance 150")), "OK");
    EXPECT_EQ(sim->model().train(1002)->elements, QStringList({"Element_Gleis_021_0003_0005", "Element_Gleis_021_0004_0005"}));
    EXPECT_FALSE(sim->model().train(1002)->derailed);
}

TEST_F(SimFixture, LayoutLoadingReportsWhatItCannotServe)
{
    QString error;
    // create both parses and builds the simulator; a failure in either gives nullptr with the
    // reason in error.
    const auto create = [&](const QString& text) {
        return Sim::Simulator::create(*Sim::Scenario::parse(text, &error, dir.path()), &error);
    };
    // A missing plan file is reported with its full resolved path.
    EXPECT_EQ(create(QStringLiteral("plan Fehlt.da2")), nullptr);
    EXPECT_EQ(error, "no plan " + QDir(dir.path()).filePath("Fehlt.da2"));
    // The heading is checked against the plan only when the simulator is built, not when the
    // scenario is parsed.
    EXPECT_EQ(create(QString::fromLatin1(kSimStation) + "place 1002 3/5 S 1 0.1"), nullptr);
    EXPECT_EQ(error, "place 1002: Element_Gleis_021_0003_0005 does not run towards S");

    // With no feedback module and one accessory, the plan's 16 contacts and 2 unserved addresses
    // give 18 warnings, each once.
    auto sim = create(QStringLiteral("loco 1002 1 DCC28 \"a\"\naccessory 20000 5 \"W\"\nplan Plan.da2"));
    ASSERT_NE(sim, nullptr) << error.toStdString();
    // Each of the 16 contacts without a module, and the two addresses without accessory, once.
    const QStringList warnings = sim->model().warnings();
    EXPECT_EQ(warnings.size(), 18) << warnings.join(u'\n').toStdString();
    for (const char* line : {"contact 15 of Element_LokAnz_101_0004_0011 has no feedback module",
                             "accessory address 7 of Element_LokAnz_099_0007_0005 has no accessory",
                             "accessory address 6 of Element_KreuzW_055_0021_0008 has no accessory"}) {
        EXPECT_TRUE(warnings.contains(QString::fromLatin1(line))) << line;
    }
    // With nothing placed, status is "OK" alone.
    EXPECT_EQ(sim->execute(QStringLiteral("status")), "OK");

    EXPECT_TRUE(create(QString::fromLatin1(kSimStation))->model().warnings().isEmpty());
    // Numbering the module 101 gives a single warning about module order.
    sim = create(QString::fromLatin1(kSimStation).replace("module 100", "module 101"));
    ASSERT_NE(sim, nullptr) << error.toStdString();
    EXPECT_EQ(sim->model().warnings().size(), 1);
    EXPECT_TRUE(sim->model().warnings().value(0).startsWith("feedback modules are not 100, 101, ... in order"));
}

// A loco the scenario starts backwards runs against the heading of its placement, and turns
// back when the client sets it forward.
TEST_F(SimFixture, ALocoStartingBackwardsRunsAgainstItsHeading)
{
    QString error;
    // The replace appends direction 1 to the loco line, so the loco starts backwards.
    const auto parsed = Sim::Scenario::parse(
        scenario({"place 1002 6/5 W 1 0.1"}).replace(QStringLiteral("\"V 160\""), QStringLiteral("\"V 160\" 1")), &error,
        dir.path());
    ASSERT_TRUE(parsed.has_value()) << error.toStdString();
    sim = Sim::Simulator::create(*parsed, &error);
    ASSERT_TRUE(sim) << error.toStdString();
    for (const char* line : {"request(1002, control)", "set(1, go)", "set(1002, speed[100])"}) {
        send(QString::fromLatin1(line));
    }
    sim->advance(50);
    // Placed heading W, but running backwards, the train heads O with dir 1.
    EXPECT_EQ(sim->model().train(1002)->heading, Seite::O);
    EXPECT_EQ(sim->model().train(1002)->dir, 1);
    send(QStringLiteral("set(1002, dir[0])"));
    sim->advance(50);
    // Setting the direction to 0 turns the train back to its placed heading, W.
    EXPECT_EQ(sim->model().train(1002)->heading, Seite::W);
}
