// The simulator's "inject" control: raw bytes into a client's stream, at once or inside the next
// reply, and the input it refuses.
#include "EcosSimulator.h"
#include "common/WaitFor.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

namespace {
// Only an info line is given, and the answer to get(1, info) in the control test is built from its
// four fields: ECoS2, 0.5, 4.2.6 and 2.0.
std::optional<Sim::Scenario> station()
{
    return Sim::Scenario::parse(QStringLiteral("info \"ECoS2\" 0.5 4.2.6 2.0"));
}
} // namespace

TEST(EcosInject, BytesFromHexAndText)
{
    // Each row names the kind word and the data handed to InjectBytes, and expects either the
    // bytes with an empty error or nullopt with that exact error. Text rows are UTF-8 in the
    // source. They come back as Windows-1252 bytes, one per character, and a character that
    // encoding lacks is refused with itself quoted in the error.
    const struct {
        const char* kind;
        const char* data; // UTF-8
        std::optional<QByteArray> bytes;
        const char* error;
    } rows[] = {
        {"hex", "0d3c45", QByteArray("\r<E"), ""},
        {"hex", "0D 3c 45", QByteArray("\r<E"), ""},
        {"hex", "00ff", QByteArray("\0\xff", 2), ""},
        {"hex", "0d3", std::nullopt, "pairs of hex digits expected"},
        {"hex", "0g", std::nullopt, "pairs of hex digits expected"},
        {"hex", " ", std::nullopt, "pairs of hex digits expected"},
        {"text", "<END\\r\\n", QByteArray("<END\r\n"), ""},
        {"text", " a  b\\t", QByteArray(" a  b\t"), ""},
        {"text", "\\x00\\xFf\\\\\\x20", QByteArray("\0\xff\\ ", 4), ""},
        {"text", "K\xc3\xb6" "f \xe2\x82\xac", QByteArray("K\xf6" "f \x80"), ""},
        {"text", "\\q", std::nullopt, "unknown escape \\q (\\r \\n \\t \\\\ \\xHH)"},
        {"text", "\\x4", std::nullopt, "unknown escape \\x (\\r \\n \\t \\\\ \\xHH)"},
        {"text", "ab\\", std::nullopt, "escape at the end of the text"},
        {"text", "\xc4\x81", std::nullopt, "character not in Windows-1252: \xc4\x81"},
        {"text", "", std::nullopt, "text expected"},
        {"base64", "AAAA", std::nullopt, "hex or text expected"},
    };
    // A fresh error string per row means an error from one row cannot carry into the next. The
    // kind and data stream into each expectation to label a failing row.
    for (const auto& row : rows) {
        QString error;
        const std::optional<QByteArray> bytes =
            Sim::InjectBytes(QString::fromLatin1(row.kind), QString::fromUtf8(row.data), &error);
        EXPECT_EQ(bytes, row.bytes) << row.kind << " " << row.data;
        // A row that yields bytes also expects an empty error, so success must leave the error
        // untouched.
        EXPECT_EQ(error, QString::fromUtf8(row.error)) << row.kind << " " << row.data;
    }
}

TEST(EcosInject, ControlSendsTheBytesNowOrInsideTheNextReply)
{
    // The server runs here without a Simulator. EcosControl wraps it and answers each control line
    // with "OK" or an "ERROR ..." text.
    Sim::EcosServer server(*station());
    Sim::EcosControl control(server);
    // Before listen there is no client to write to, and inject says so instead of queueing the
    // bytes.
    EXPECT_EQ(control.execute(QStringLiteral("inject text x")), "ERROR inject: no client connected");
    ASSERT_TRUE(server.listen(0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    // Both ends must agree before injecting: the socket connected and the server counting one
    // client. Otherwise inject could still find no client.
    ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState && server.clientCount() == 1; }));

    // A wrong shape gets the usage line. Bad bytes get InjectBytes' own message after "inject:".
    // The reply count has its own range message, and a number below 0 is refused just like a word.
    const struct {
        const char* line;
        const char* answer;
    } refused[] = {
        {"inject", "ERROR inject [reply <n>] hex <bytes>|text <text>"},
        {"inject text", "ERROR inject [reply <n>] hex <bytes>|text <text>"},
        {"inject hex 0d3", "ERROR inject: pairs of hex digits expected"},
        {"inject text \\y", "ERROR inject: unknown escape \\y (\\r \\n \\t \\\\ \\xHH)"},
        {"inject reply -1 text x", "ERROR inject reply: 0 to 100000 lines expected"},
        {"inject reply many text x", "ERROR inject reply: 0 to 100000 lines expected"},
        {"inject sometimes text x", "ERROR inject: hex or text expected"},
    };
    for (const auto& row : refused) {
        EXPECT_EQ(control.execute(QString::fromLatin1(row.line)), QString::fromLatin1(row.answer)) << row.line;
    }

    // At once, in the order given, blanks kept.
    EXPECT_EQ(control.execute(QStringLiteral("inject text <END  0\\r")), "OK");
    EXPECT_EQ(control.execute(QStringLiteral("inject hex 0a 0d")), "OK");
    // TCP may deliver the bytes in pieces, so reads accumulate. The 10 are the 8 bytes of "<END
    // 0\r" plus the two hex bytes 0a and 0d.
    QByteArray received;
    ASSERT_TRUE(WaitFor([&] {
        received += client.readAll();
        return received.size() >= 10;
    }));
    EXPECT_EQ(received, QByteArray("<END  0\r\n\r"));

    // Into the next reply only: after its head, then before the head of the one after.
    const auto ask = [&](const char* command, const QByteArray& expected) {
        client.write(command);
        QByteArray answer;
        EXPECT_TRUE(WaitFor([&] {
            answer += client.readAll();
            return answer.size() >= expected.size();
        })) << answer.constData();
        EXPECT_EQ(answer, expected) << command;
    };
    // With count 1 the bytes land after the first line of the next reply, its "<REPLY ...>" head.
    EXPECT_EQ(control.execute(QStringLiteral("inject reply 1 text <END\\r\\n")), "OK");
    ask("get(1, info)\n", "<REPLY get(1, info)>\r\n<END\r\n1 ECoS2\r\n1 ProtocolVersion[0.5]\r\n"
                          "1 ApplicationVersion[4.2.6]\r\n1 HardwareVersion[2.0]\r\n<END 0 (OK)>\r\n");
    ask("get(1, status)\n", "<REPLY get(1, status)>\r\n1 status[STOP]\r\n<END 0 (OK)>\r\n"); // used once
    // Count 0 puts the bytes before the head, as the leading "\r" in the answer shows.
    EXPECT_EQ(control.execute(QStringLiteral("inject reply 0 text \\r")), "OK");
    ask("set(1, go)\n", "\r<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n");
    // The set reply has only two lines, so count 99 runs past them and the byte is appended after
    // the reply's last line.
    EXPECT_EQ(control.execute(QStringLiteral("inject reply 99 hex 78")), "OK");
    ask("set(1, stop)\n", "<REPLY set(1, stop)>\r\n<END 0 (OK)>\r\nx");
}
