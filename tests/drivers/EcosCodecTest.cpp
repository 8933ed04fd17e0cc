/*
 * Tests the text codec used toward the ECoS: command builders, the command parser the simulator
 * uses, object-line and value parsing, reply heads, END lines, whole blocks, and LineFramer, which
 * cuts a byte stream into lines. Builders are checked against the parser. Blocks are encoded,
 * re-framed and parsed back, so both directions must agree. The framer tests feed streams in
 * random or fixed chunks and check that lines, drop counts and held-back bytes do not depend on
 * where the stream is split.
 */
#include "drivers/ecos/EcosCodec.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ecos;

TEST(EcosCodec, CommandsAreBuiltExactly)
{
    // The exact text matters. setDirection puts a space before the comma and queryFeedbackModules
    // has none after it. requestControl adds force, but releaseControl does not.
    const struct {
        QString built;
        const char* text;
    } rows[] = {
        {requestView(1), "request(1, view)"},
        {requestControl(QStringLiteral("1002")), "request(1002, control, force)"},
        {requestControl(20001), "request(20001, control, force)"},
        {releaseView(26), "release(26, view)"},
        {releaseControl(QStringLiteral("20001")), "release(20001, control)"},
        {getInfo(), "get(1, info)"},
        {setGo(), "set(1, go)"},
        {setStop(), "set(1, stop)"},
        {queryLocos(), "queryObjects(10, addr, name)"},
        {queryLocoProtocols(), "queryObjects(10, protocol)"},
        {queryAccessoryAddresses(), "queryObjects(11, addr)"},
        {queryAccessoryNames(), "queryObjects(11, name1)"},
        {queryFeedbackModules(), "queryObjects(26,ports)"},
        {setModulePorts(100), "set(100, ports[16])"},
        {setSpeed(QStringLiteral("1002"), 12), "set(1002, speed[12])"},
        {setDirection(QStringLiteral("1002"), 1), "set(1002 , dir[1])"},
        {setFunction(QStringLiteral("1002"), 3, 1), "set(1002, func[3, 1])"},
        {setState(QStringLiteral("20001"), 0), "set(20001, state[0])"},
        {getAttribute(QStringLiteral("1002"), QStringLiteral("locodesc")), "get(1002, locodesc)"},
        {getFuncSymbol(QStringLiteral("1002"), 16), "get(1002, funcsymbol[16])"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.built, QString::fromLatin1(row.text));
        // ... and the simulator reads back what the driver sends.
        const std::optional<Command> parsed = parseCommand(row.built);
        ASSERT_TRUE(parsed.has_value()) << row.text;
        // Only the verb and id are checked here; ParsesCommands covers the arguments.
        EXPECT_TRUE(row.built.startsWith(parsed->verb + u'(' + QString::number(parsed->id))) << row.text;
    }
    // encodeCommand appends a single LF and no CR.
    EXPECT_EQ(encodeCommand(setGo()), QByteArray("set(1, go)\n"));
}

TEST(EcosCodec, ParsesCommands)
{
    // Blanks around the command or before a comma are tolerated, and a comma or bracket inside
    // quotes stays within one argument. A non-numeric id, a missing closing parenthesis, a missing
    // verb or an empty text gives nullopt.
    const struct {
        const char* text;
        std::optional<Command> expected;
    } rows[] = {
        {"set(1002, func[3, 1])", Command{"set", 1002, {"func[3, 1]"}}},
        {"  set(1002 , dir[1]) ", Command{"set", 1002, {"dir[1]"}}},
        {"queryObjects(26,ports)", Command{"queryObjects", 26, {"ports"}}},
        {"set(1002, name[\"a, b]\"])", Command{"set", 1002, {"name[\"a, b]\"]"}}},
        {"get(1)", Command{"get", 1, {}}},
        {"get(x, info)", std::nullopt},
        {"get(1, info", std::nullopt},
        {"(1, info)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(parseCommand(QString::fromLatin1(row.text)), row.expected) << row.text;
    }
}

TEST(EcosCodec, ObjectLinesAndValues)
{
    // Quoted values may contain brackets. value() returns the raw text with its quotes, unquote
    // strips them, and an absent attribute gives nullopt.
    const auto line = parseObjectLine(u"1002 name[\"Br [55]\"] addr[55] protocol[DCC28]");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->id, "1002");
    EXPECT_EQ(line->idNumber, 1002);
    EXPECT_EQ(line->value(u"name"), QString("\"Br [55]\""));
    EXPECT_EQ(unquote(*line->value(u"name")), "Br [55]");
    EXPECT_EQ(line->value(u"addr"), QString("55"));
    EXPECT_EQ(line->value(u"protocol"), QString("DCC28"));
    EXPECT_EQ(line->value(u"speed"), std::nullopt);

    const auto func = parseObjectLine(u"1002 func[3, 1]");
    ASSERT_TRUE(func.has_value());
    EXPECT_EQ(func->attributes, (std::vector<std::pair<QString, QString>>{{"func", "3, 1"}}));
    // A word without brackets still becomes an attribute named by that word.
    const auto product = parseObjectLine(u"1 ECoS2");
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->attributes.front().first, "ECoS2");

    // Empty lines, END lines and lines whose id is not all digits are not object lines.
    for (const char16_t* bad : {u"", u"<END 0 (OK)>", u"abc addr[1]", u"12x addr[1]"}) {
        EXPECT_FALSE(parseObjectLine(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(EcosCodec, HexBracketAndNumbers)
{
    const struct {
        const char16_t* text;
        quint32 value;
    } hex[] = {{u"0x4", 4}, {u"0xC001", 49153}, {u"0x8001", 0x8001}, {u"0xffff", 0xFFFF}, {u"0", 0}, {u"", 0}, {u"0xZ1", 1}};
    for (const auto& row : hex) {
        EXPECT_EQ(hexValue(row.text), row.value) << QString::fromUtf16(row.text).toStdString();
    }
    // Only the first bracket is read; text without a closing bracket gives an empty result.
    EXPECT_EQ(bracketContent(u"100 state[0x4]"), "0x4");
    EXPECT_EQ(bracketContent(u"1 status[GO] x[1]"), "GO");
    EXPECT_EQ(bracketContent(u"no bracket"), "");
    EXPECT_EQ(bracketContent(u"open[ only"), "");
    // number accepts an optional minus sign but no blanks or trailing characters.
    EXPECT_EQ(number(u"42"), 42);
    EXPECT_EQ(number(u"-3"), -3);
    EXPECT_EQ(number(u" 4"), std::nullopt);
    EXPECT_EQ(number(u"4a"), std::nullopt);
    EXPECT_EQ(number(u""), std::nullopt);
}

// The values the driver reads out of heads and attributes, and what it refuses.
TEST(EcosCodec, ValuesOfHeadsAndAttributes)
{
    const struct {
        const char16_t* line;
        std::optional<int> id;
    } events[] = {{u"<EVENT 1002>", 1002}, {u"<EVENT 100>", 100}, {u"<EVENT 1002", std::nullopt},
                  {u"<EVENT x>", std::nullopt}, {u"<REPLY get(1, info)>", std::nullopt}, {u"<EVENT >", std::nullopt}};
    for (const auto& row : events) {
        EXPECT_EQ(eventId(row.line), row.id) << QString::fromUtf16(row.line).toStdString();
    }

    const struct {
        const char16_t* value;
        std::optional<ZahlenPaar> paar;
    } paare[] = {{u"3, 1", ZahlenPaar{3, 1}},     {u"16,0", ZahlenPaar{16, 0}}, {u" 5 , 12 ", ZahlenPaar{5, 12}},
                 {u"3", std::nullopt},            {u", 1", std::nullopt},        {u"3, x", std::nullopt},
                 {u"1, 2, 3", std::nullopt},      {u"", std::nullopt}};
    for (const auto& row : paare) {
        EXPECT_EQ(zahlenPaar(row.value), row.paar) << QString::fromUtf16(row.value).toStdString();
    }

    // A plain number or one followed by g is accepted; any other suffix or a missing number is
    // refused.
    EXPECT_EQ(adresseErweitert(u"12g"), 12);
    EXPECT_EQ(adresseErweitert(u"12"), 12);
    EXPECT_EQ(adresseErweitert(u"12r"), std::nullopt);
    EXPECT_EQ(adresseErweitert(u"g"), std::nullopt);

    // At least three comma-separated fields with a numeric third are needed. Blanks after commas
    // are trimmed and further fields ignored.
    EXPECT_EQ(lokBeschreibung(u"LOCO_TYPE_DIESEL, v160.png, 3"), (LokBeschreibung{"LOCO_TYPE_DIESEL", "v160.png", 3}));
    EXPECT_EQ(lokBeschreibung(u"LOCO_TYPE_E,e10,7,extra"), (LokBeschreibung{"LOCO_TYPE_E", "e10", 7}));
    EXPECT_EQ(lokBeschreibung(u"LOCO_TYPE_E, e10"), std::nullopt);
    EXPECT_EQ(lokBeschreibung(u"LOCO_TYPE_E, e10, drei"), std::nullopt);

    // Exactly two fields with a numeric first are needed; the second stays text, so -1 is kept as
    // written.
    EXPECT_EQ(funktionsCode(u"5, 0x0012"), (FunktionsCode{5, "0x0012"}));
    EXPECT_EQ(funktionsCode(u"14,-1"), (FunktionsCode{14, "-1"}));
    EXPECT_EQ(funktionsCode(u"5"), std::nullopt);
    EXPECT_EQ(funktionsCode(u"5, 1, 2"), std::nullopt);
    EXPECT_EQ(funktionsCode(u"f5, 1"), std::nullopt);
}

TEST(EcosCodec, BlocksBothWays)
{
    // A block left without a status encodes as END 0 (OK), as the reply and event rows show.
    Block reply;
    reply.head = QStringLiteral("get(1, info)");
    reply.lines = QStringList{"1 ECoS2", "1 ProtocolVersion[0.5]"};
    Block event;
    event.kind = Block::Kind::Event;
    event.head = QStringLiteral("100");
    event.lines = QStringList{"100 state[0x4]"};
    Block failed;
    failed.head = QStringLiteral("request(1002, control)");
    failed.status = 25;
    failed.statusText = QStringLiteral("NERROR_NOCONTROL");

    const struct {
        Block block;
        QByteArray bytes;
        QString log;
    } rows[] = {
        {reply, "<REPLY get(1, info)>\r\n1 ECoS2\r\n1 ProtocolVersion[0.5]\r\n<END 0 (OK)>\r\n",
         "REPLY get(1, info): 1 ECoS2 | 1 ProtocolVersion[0.5] [0 OK]"},
        {event, "<EVENT 100>\r\n100 state[0x4]\r\n<END 0 (OK)>\r\n", "EVENT 100: 100 state[0x4] [0 OK]"},
        {failed, "<REPLY request(1002, control)>\r\n<END 25 (NERROR_NOCONTROL)>\r\n",
         "REPLY request(1002, control) [25 NERROR_NOCONTROL]"},
    };
    // Encoding, framing and parsing back must give the same block. toString joins the lines with a
    // bar and leaves out the colon when there are none.
    for (const auto& row : rows) {
        EXPECT_EQ(row.block.encode(), row.bytes);
        LineFramer framer;
        const std::optional<Block> back = parseBlock(framer.push(row.bytes));
        ASSERT_TRUE(back.has_value()) << row.bytes.constData();
        EXPECT_EQ(*back, row.block);
        EXPECT_EQ(toString(*back), row.log);
    }
    // A block needs a head first and an END line last; a lone head, a missing head or a missing
    // END gives nullopt.
    EXPECT_FALSE(parseBlock({"<REPLY x>"}).has_value());
    EXPECT_FALSE(parseBlock({"1 a", "<END 0 (OK)>"}).has_value());
    EXPECT_FALSE(parseBlock({"<REPLY x>", "1 a"}).has_value());
    EXPECT_EQ(parseEnd(u"<END 0 (OK)>"), (EndLine{0, "OK"}));
    EXPECT_EQ(parseEnd(u"<END 11 (NERROR_UNKNOWNID)>"), (EndLine{11, "NERROR_UNKNOWNID"}));
    EXPECT_EQ(parseEnd(u"<ENDX>"), std::nullopt);
    // The true flag marks outgoing text with >>.
    EXPECT_EQ(toString(QStringLiteral("set(1, go)"), true), ">> set(1, go)");
}

// Only the exact end line of the protocol ends a block; a line that merely begins with "<END"
// is not one (a list would otherwise end at it and be taken as far as it came).
TEST(EcosCodec, EndLineOnlyInItsExactForm)
{
    // Only <END, one space, a non-negative number, one space and a parenthesised text closed by >
    // at the very end is accepted. Nested parentheses stay in the text. A trailing blank or CR, a
    // double space, a sign or a ten-digit number all fail.
    const struct {
        const char16_t* line;
        std::optional<EndLine> end;
    } rows[] = {
        {u"<END 0 (OK)>", EndLine{0, "OK"}},
        {u"<END 25 (NERROR_NOCONTROL)>", EndLine{25, "NERROR_NOCONTROL"}},
        {u"<END 0 ()>", EndLine{0, ""}},
        {u"<END 0 (OK (fine))>", EndLine{0, "OK (fine)"}},
        {u"<END", std::nullopt},
        {u"<END>", std::nullopt},
        {u"<END 0>", std::nullopt},
        {u"<END 0 OK>", std::nullopt},
        {u"<END 0 (OK)", std::nullopt},
        {u"<END 0 (OK)> ", std::nullopt},
        {u"<END -1 (OK)>", std::nullopt},
        {u"<END x (OK)>", std::nullopt},
        {u"<END  0 (OK)>", std::nullopt},
        {u"<END 1234567890 (OK)>", std::nullopt},
        {u"<ENDE 0 (OK)>", std::nullopt},
        {u"<END 0 (OK)>\r", std::nullopt},
    };
    for (const auto& row : rows) {
        const QString line = QString::fromUtf16(row.line);
        EXPECT_EQ(parseEnd(line), row.end) << line.toStdString();
        // isEnd must agree with parseEnd on every row.
        EXPECT_EQ(isEnd(line), row.end.has_value()) << line.toStdString();
    }
}

TEST(EcosCodec, ReplyHeadNamesItsCommand)
{
    // The command is read out of a complete REPLY head, keeping all its arguments; a non-numeric
    // id fails as it does in parseCommand.
    const struct {
        const char* line;
        std::optional<Command> command;
    } rows[] = {
        {"<REPLY get(1, info)>", Command{"get", 1, {"info"}}},
        {"<REPLY queryObjects(26,ports)>", Command{"queryObjects", 26, {"ports"}}},
        {"<REPLY queryObjects(10, addr, name)>", Command{"queryObjects", 10, {"addr", "name"}}},
        {"<REPLY set(1002 , dir[1])>", Command{"set", 1002, {"dir[1]"}}},
        {"<REPLY get(1, info)", std::nullopt},
        {"<REPLY >", std::nullopt},
        {"<REPLY get(x, info)>", std::nullopt},
        {"<EVENT 100>", std::nullopt},
        {"REPLY get(1, info)>", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(replyCommand(QString::fromLatin1(row.line)), row.command) << row.line;
    }
}

// Any split of the stream into chunks gives the same lines: mid-line, between CR and LF.
TEST(EcosCodec, FramerReassemblesAnySplit)
{
    // The stream mixes CR LF, an empty line and a lone LF, and it ends with four bytes that have
    // no line end.
    const QByteArray stream = "<EVENT 100>\r\n100 state[0x4]\r\n<END 0 (OK)>\r\n\r\n1002 name[\"Gr\xf6\xdf\x65\"]\nlast";
    const QStringList whole = {"<EVENT 100>", "100 state[0x4]", "<END 0 (OK)>", "", QString::fromUtf8("1002 name[\"Größe\"]")};
    // A fixed seed makes a failing split reproducible; each chunk is 1 to 7 bytes long.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        LineFramer framer;
        QStringList lines;
        qsizetype pos = 0;
        while (pos < stream.size()) {
            // The draw is clamped to the bytes that remain: with 3 bytes left, a draw of 6 becomes
            // 3.
            const qsizetype n = std::min<qsizetype>(1 + random() % 7, stream.size() - pos);
            lines += framer.push(QByteArrayView(stream).sliced(pos, n));
            pos += n;
        }
        ASSERT_EQ(lines, whole) << "round " << round;
        EXPECT_EQ(framer.pendingBytes(), 4) << "the unfinished last line waits";
    }
    LineFramer framer;
    // A CR with no LF yet gives no line; the next chunk completes it.
    EXPECT_EQ(framer.push("a\r"), QStringList());
    EXPECT_EQ(framer.push("\nb\r\n"), QStringList({"a", "b"}));
    // CRs around a line are stripped, a lone CR before a head included; inside it they stay.
    EXPECT_EQ(framer.push("\r<REPLY get(1, info)>\r\n\r\r1 a\rb\r\r\n\r\n"), QStringList({"<REPLY get(1, info)>", "1 a\rb", ""}));
    framer.push("tail");
    // reset drops the unfinished tail, so the next line does not start with its bytes.
    framer.reset();
    EXPECT_EQ(framer.push("x\n"), QStringList({"x"}));
}

// A line longer than the limit is dropped and counted; the stream goes on at the next line end,
// and the framer never keeps more than one line's worth of bytes while the long line streams in.
TEST(EcosCodec, FramerDropsOverlongLines)
{
    // limit is exactly kMaxLineBytes and is still accepted; over is one byte more and is dropped.
    constexpr qsizetype max = LineFramer::kMaxLineBytes;
    const QByteArray limit(max, 'a');
    const QByteArray over(max + 1, 'a');
    // Splits the bytes into pieces of the given size, with the last piece shorter.
    const auto chunks = [](const QByteArray& bytes, qsizetype size) {
        std::vector<QByteArray> list;
        for (qsizetype pos = 0; pos < bytes.size(); pos += size) {
            list.push_back(bytes.mid(pos, size));
        }
        return list;
    };
    // Each row lists the chunks, the lines expected back and how many lines must be counted as
    // dropped. The line after a dropped one must come through intact.
    const struct {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList lines;
        int dropped;
    } rows[] = {
        {"exactly the limit, CR LF", {limit + "\r\nok\r\n"}, {QString::fromLatin1(limit), "ok"}, 0},
        {"exactly the limit, LF", {limit + "\nok\n"}, {QString::fromLatin1(limit), "ok"}, 0},
        {"limit, its CR in its own chunk", {limit, "\r", "\nok\n"}, {QString::fromLatin1(limit), "ok"}, 0},
        {"one byte over, CR LF", {over + "\r\nok\r\n"}, {"ok"}, 1},
        {"one byte over, LF", {"x\n" + over + "\nok\n"}, {"x", "ok"}, 1},
        {"one byte over, in chunks", chunks(over + "\r\nok\r\n", 1000), {"ok"}, 1},
        {"megabytes in chunks, then a good line", chunks(QByteArray(3 << 20, 'z') + "\r\n<END 0 (OK)>\r\n", 4096),
         {"<END 0 (OK)>"}, 1},
        {"megabytes in one chunk", {"a\n" + QByteArray(3 << 20, 'z') + "\nb\n"}, {"a", "b"}, 1},
        {"two overlong lines", {over + "\n" + over + "\nok\n"}, {"ok"}, 2},
        {"overlong line ends with the chunk", {over, "\n", "ok\n"}, {"ok"}, 1},
    };
    for (const auto& row : rows) {
        LineFramer framer;
        QStringList lines;
        int dropped = 0;
        for (const QByteArray& chunk : row.chunks) {
            lines += framer.push(chunk);
            // takeDropped returns the count since the last call, so summing it per chunk counts
            // each drop once.
            dropped += framer.takeDropped();
            // The held bytes stay within one byte over the limit, even while megabytes of a single
            // line stream in.
            EXPECT_LE(framer.pendingBytes(), max + 1) << row.name;
        }
        EXPECT_EQ(lines, row.lines) << row.name;
        EXPECT_EQ(dropped, row.dropped) << row.name;
        EXPECT_EQ(framer.takeDropped(), 0) << row.name << ": counted once";
        EXPECT_EQ(framer.pendingBytes(), 0) << row.name;
    }

    // A new link does not go on skipping the old link's overlong line.
    LineFramer framer;
    framer.push(over + "a"); // beyond the limit even if a CR came next: dropped at once
    EXPECT_EQ(framer.takeDropped(), 1);
    // reset also ends the skipping, so the first line on the new link is kept.
    framer.reset();
    EXPECT_EQ(framer.push("x\n"), QStringList({"x"}));
}
