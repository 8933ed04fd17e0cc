#include "drivers/transport/SerialTransport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int Frist = 5000; // ms: every wait ends at a condition or here

// Two pseudo-terminals joined by socat, reached through links in a folder of their own.
struct PtyPaar {
    QTemporaryDir dir;
    QProcess socat;
    QString a = dir.path() + QStringLiteral("/a");
    QString b = dir.path() + QStringLiteral("/b");
    QByteArray meldungen; // socat's log, with every byte it carried (-v)

    bool starten()
    {
        meldungen.clear();
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("-v"),
                     QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
        return gemeldet("starting data transfer loop");
    }
    bool gemeldet(const QByteArray& text)
    {
        return QTest::qWaitFor(
            [&] {
                meldungen += socat.readAllStandardError();
                return meldungen.contains(text);
            },
            Frist);
    }
    // Ends socat as a user would; it removes its links.
    void beenden()
    {
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(Frist);
        }
    }
    ~PtyPaar() { beenden(); }
};

// A transport with its events counted.
struct Ende {
    SerialTransport t;
    QByteArray empfangen;
    int verbunden = 0;
    int getrennt = 0;
    QStringList fehler;
    Ende()
    {
        t.onReceived = [this](QByteArrayView b) { empfangen += b.toByteArray(); };
        t.onConnected = [this] { ++verbunden; };
        t.onDisconnected = [this] { ++getrennt; };
        t.onError = [this](const QString& e) { fehler << e; };
    }
};

} // namespace

// Bytes go both ways however they are split; what waited before the open is not delivered.
TEST(SerialTransport, BytesBothWaysAndStaleInputDropped)
{
    PtyPaar paar;
    ASSERT_TRUE(paar.starten());
    Ende b;
    b.t.open(paar.b, 19200);
    ASSERT_EQ(b.verbunden, 1);
    b.t.send("alt");
    ASSERT_TRUE(paar.gemeldet("alt")) << "carried over to a's side before a opens";
    Ende a;
    a.t.setLine({QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop, QSerialPort::NoFlowControl});
    a.t.open(paar.a, 19200);
    ASSERT_EQ(a.verbunden, 1);
    EXPECT_TRUE(a.t.isOpen());
    EXPECT_EQ(a.t.peerAddress(), paar.a);
    b.t.send("hal");
    b.t.send(QByteArray("lo\x00\xff", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.empfangen.size() >= 7; }, Frist));
    EXPECT_EQ(a.empfangen, QByteArray("hallo", 5) + QByteArray("\x00\xff", 2)) << "8-bit bytes, nothing of the stale input";
    a.t.send("zurück");
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.empfangen.size() >= 7; }, Frist));
    EXPECT_EQ(b.empfangen, QByteArray("zurück"));
    a.t.close();
    EXPECT_EQ(a.getrennt, 1);
    EXPECT_FALSE(a.t.isOpen());
}

TEST(SerialTransport, AnOpenFailureNamesTheDevice)
{
    Ende e;
    e.t.open(QStringLiteral("/nicht/da/ttyUSB7"), 9600);
    ASSERT_EQ(e.fehler.size(), 1);
    EXPECT_TRUE(e.fehler[0].contains("/nicht/da/ttyUSB7")) << e.fehler[0].toStdString();
    EXPECT_EQ(e.verbunden, 0);
    EXPECT_FALSE(e.t.isOpen());
}

// The other side vanishing ends the link once; the device opens again when it is back.
TEST(SerialTransport, TheOtherSideVanishingIsOneDisconnect)
{
    PtyPaar paar;
    ASSERT_TRUE(paar.starten());
    Ende a;
    a.t.open(paar.a, 9600);
    ASSERT_EQ(a.verbunden, 1);
    paar.beenden();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.getrennt > 0; }, Frist));
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(a.getrennt, 1);
    EXPECT_FALSE(a.t.isOpen());
    a.t.send("ins Leere"); // dropped, no crash

    ASSERT_TRUE(paar.starten());
    a.t.open(paar.a, 9600);
    EXPECT_EQ(a.verbunden, 2);
    Ende b;
    b.t.open(paar.b, 9600);
    b.t.send("wieder");
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.empfangen.size() >= 6; }, Frist));
    EXPECT_EQ(a.empfangen, QByteArray("wieder"));
}
