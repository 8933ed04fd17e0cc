// Numbers and lines the simulator refuses: scenario values and controls outside their limits,
// the layout's own guard against running away, and an overlong client line on the server.
#include "SimFixture.h"
#include "common/WaitFor.h"

#include <QTcpSocket>
#include <limits>

// Each row sets one place line after the fixture's station text. Too-large or infinite values get
// the upper-limit message. NaN, negative values and non-numbers get the lower-limit one. Both are
// prefixed with the place line's number.
TEST_F(SimFixture, ScenarioRefusesNumbersOutsideTheirLimitsNamingTheLine)
{
    // Length is the fifth field and scale the sixth: in "place 1002 3/5 E 1 0.1", length is 1 cell
    // and scale is 0.1.
    const char* tooBig = "place: length at most 1000 cells and scale at most 100 expected";
    // NaN fails every comparison, so it lands here along with words that do not read as numbers.
    const char* belowOrNotANumber = "place: length above 0 and scale from 0 expected";
    const struct {
        const char* place;
        const char* error;
    } rows[] = {
        {"place 1002 3/5 E 1 1e308", tooBig},
        {"place 1002 3/5 E 1 inf", tooBig},
        {"place 1002 3/5 E 1 100.001", tooBig},
        {"place 1002 3/5 E 1e308 0.1", tooBig},
        {"place 1002 3/5 E inf 0.1", tooBig},
        {"place 1002 3/5 E 1000.5 0.1", tooBig},
        {"place 1002 3/5 E 1 nan", belowOrNotANumber},
        {"place 1002 3/5 E nan 0.1", belowOrNotANumber},
        {"place 1002 3/5 E 1 -inf", belowOrNotANumber},
        {"place 1002 3/5 E 1 -0.1", belowOrNotANumber},
        {"place 1002 3/5 E -1 0.1", belowOrNotANumber},
        {"place 1002 3/5 E 1 fast", belowOrNotANumber},
        {"place 1002 3/5 E long 0.1", belowOrNotANumber},
    };
    const int placeLine = static_cast<int>(QString::fromLatin1(kSimStation).count(u'\n')) + 1;
    for (const auto& row : rows) {
        QString error;
        // dir.path() is the base directory the scenario's relative paths resolve against.
        EXPECT_FALSE(Sim::Scenario::parse(scenario({QString::fromLatin1(row.place)}), &error, dir.path()).has_value())
            << row.place;
        EXPECT_EQ(error, QStringLiteral("line %1: %2").arg(placeLine).arg(QString::fromLatin1(row.error))) << row.place;
    }
    // The limits themselves are accepted.
    for (const char* place : {"place 1002 3/5 E 1 100", "place 1002 3/5 E 1 0", "place 1002 3/5 E 1000 0.1"}) {
        // The bounds are inclusive: scale 100 and 0 and length 1000 all pass, while the length
        // must stay above 0.
        QString error;
        EXPECT_TRUE(Sim::Scenario::parse(scenario({QString::fromLatin1(place)}), &error, dir.path()).has_value())
            << place << ": " << error.toStdString();
    }
}

// At run time the place control refuses with the same messages the scenario parser gives, and
// advance has its own range.
TEST_F(SimFixture, ControlsRefuseNumbersOutsideTheirLimits)
{
    ASSERT_TRUE(start({"place 1002 3/5 E 1 0.1"}));
    const QString advance = QStringLiteral("ERROR advance: 0 to 86400000 ms expected");
    const QString place = QStringLiteral("ERROR place: length at most 1000 cells and scale at most 100 expected");
    const QString placeLow = QStringLiteral("ERROR place: length above 0 and scale from 0 expected");
    // "advance 1 2" gets the general help text rather than the range message, because its argument
    // count is wrong.
    const struct {
        const char* line;
        QString answer;
    } rows[] = {
        {"advance inf", advance},
        {"advance -inf", advance},
        {"advance nan", advance},
        {"advance 1e308", advance},
        {"advance 86400001", advance},
        {"advance -1", advance},
        {"advance soon", advance},
        {"advance 1 2", QStringLiteral("ERROR ") + QString::fromLatin1(Sim::kControlHelp)},
        {"place 1002 3/5 E 1 1e308", place},
        {"place 1002 3/5 E 1 inf", place},
        {"place 1002 3/5 E inf 0.1", place},
        {"place 1002 3/5 E 1 nan", placeLow},
        {"place 1002 3/5 E 1 -1", placeLow},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(sim->execute(QString::fromLatin1(row.line)), row.answer) << row.line;
    }
    // Refused commands must leave the model as it was: time still 0 and the train still covering
    // only 3/5.
    EXPECT_EQ(sim->model().now(), 0.0) << "no refused advance moved time";
    EXPECT_EQ(sim->model().train(1002)->elements, QStringList({"Element_Gleis_021_0003_0005"}));
    // The upper bound itself is accepted and moves the model's clock by exactly that many
    // milliseconds.
    EXPECT_EQ(sim->execute(QStringLiteral("advance 86400000")), "OK") << "the limit itself";
    EXPECT_EQ(sim->model().now(), 86'400'000.0);
}

// Whatever reaches the layout, `advance` ends: a time that is not finite changes nothing, and
// the number of steps is bounded.
TEST_F(SimFixture, AdvanceEndsWhateverItIsGiven)
{
    ASSERT_TRUE(start({"place 1002 3/5 E 1 0.1"}));
    drive(1002, 100); // one cell per 100 ms
    // Each non-finite time makes advance return false and leaves now() at 0.
    for (const double ms : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(sim->model().advance(ms)) << ms;
        EXPECT_EQ(sim->model().now(), 0.0) << ms;
    }
    // The second argument bounds the steps. At one cell per 100 ms, 1000 ms would cross about ten
    // boundaries, so a bound of 3 returns false with time stopped somewhere between 0 and 1000.
    EXPECT_FALSE(sim->model().advance(1000, 3)) << "more than three element boundaries ahead";
    EXPECT_GT(sim->model().now(), 0.0);
    EXPECT_LT(sim->model().now(), 1000.0);
    // Once the bound is hit, a later advance still succeeds; the model is not left stuck.
    EXPECT_TRUE(sim->model().advance(50));
}

// A client line beyond the framer's limit is dropped with a warning, and the client's next
// command is answered.
TEST(EcosServerLimits, OverlongClientLineIsDroppedAndTheNextCommandAnswered)
{
    const std::optional<Sim::Scenario> s = Sim::Scenario::parse(QStringLiteral("info \"ECoS2\" 0.5 4.2.6 2.0"));
    ASSERT_TRUE(s.has_value());
    Sim::EcosServer server(*s);
    ASSERT_TRUE(server.listen(0));
    QStringList warnings;
    // The lambdas capture local lists by reference and record each signal in arrival order.
    QObject::connect(&server, &Sim::EcosServer::warning, [&](const QString& text) { warnings << text; });
    QStringList commands;
    QObject::connect(&server, &Sim::EcosServer::commandReceived, [&](const QString& line) { commands << line; });

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    // Four writes of kMaxLineBytes bytes with no newline build one line far beyond the limit,
    // which the warning gives as 65536 bytes.
    const QByteArray junk(Ecos::LineFramer::kMaxLineBytes, 'x');
    for (int i = 0; i < 4; ++i) {
        client.write(junk);
    }
    // The "\r\n" ends the junk line, and a real command follows in the same write.
    client.write("\r\nget(1, info)\n");
    QByteArray answer;
    ASSERT_TRUE(WaitFor([&] {
        answer += client.readAll();
        return answer.contains("<END");
    })) << answer.constData();
    EXPECT_TRUE(answer.startsWith("<REPLY get(1, info)>\r\n")) << answer.constData();
    // Only the real command reaches commandReceived; the dropped line is never passed on.
    EXPECT_EQ(commands, QStringList({"get(1, info)"}));
    // One warning for the one long line, although it arrived in four chunks. It names the first
    // client as client 1.
    EXPECT_EQ(warnings, QStringList({"client 1: line longer than 65536 bytes dropped"}));
}

// Control lines keep their order around a dropped one, however the bytes arrive; the control
// port answers a dropped line in its place.
TEST(EcosServerLimits, OverlongControlLineIsAnsweredInItsPlace)
{
    // over is exactly one byte longer than the framer allows.
    const QByteArray over(Ecos::LineFramer::kMaxLineBytes + 1, 'x');
    const QString dropped = Sim::ControlLineTooLong();
    EXPECT_EQ(dropped, "ERROR line longer than 65536 bytes dropped");
    // TakeControlLines marks a dropped line with nullopt, and texts maps it to the dropped answer
    // so rows compare plain strings.
    const auto texts = [&](const std::vector<std::optional<QString>>& lines) {
        QStringList list;
        for (const auto& line : lines) {
            list << line.value_or(dropped);
        }
        return list;
    };
    // The first row also shows the CR of a CRLF removed and UTF-8 bytes decoded. In the second,
    // the framer keeps its state across calls, so a line split over chunks is dropped once and "b"
    // ends only when the last "\n" arrives.
    const struct {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList lines;
    } rows[] = {
        {"one chunk", {"status\n" + over + "\nadvance 5 \xc3\xbc\r\n"}, {"status", dropped, "advance 5 \u00fc"}},
        {"the long line in pieces", {"a\n" + over.left(1000), over.mid(1000), over + "\nb", "\n"}, {"a", dropped, "b"}},
        {"two long lines in one chunk", {over + "\n" + over + "\nc\n"}, {dropped, dropped, "c"}},
    };
    for (const auto& row : rows) {
        // A new framer per row keeps a partial line from one row out of the next.
        Ecos::LineFramer framer;
        QStringList lines;
        for (const QByteArray& chunk : row.chunks) {
            lines += texts(Sim::TakeControlLines(framer, chunk));
        }
        EXPECT_EQ(lines, row.lines) << row.name;
    }

    QStringList executed;
    // The handler's return value is the answer line, and executed records every line it is given.
    Sim::EcosControlServer server([&](const QString& line) {
        executed << line;
        return QStringLiteral("done ") + line;
    });
    ASSERT_TRUE(server.listen(0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    // Two overs back to back form a single line twice the limit, placed between two good lines.
    client.write("status\n" + over + over + "\nadvance 5\n");
    QByteArray answer;
    ASSERT_TRUE(WaitFor([&] {
        answer += client.readAll();
        return answer.count('\n') == 3;
    })) << answer.constData();
    // The dropped line's answer sits in its place between the other two, and the handler never
    // sees that line.
    EXPECT_EQ(answer, "done status\n" + dropped.toUtf8() + "\ndone advance 5\n");
    EXPECT_EQ(executed, QStringList({"status", "advance 5"}));
}
