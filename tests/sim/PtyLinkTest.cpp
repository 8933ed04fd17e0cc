/*
 * Tests PtyLink, the simulator's end of a serial link, against SerialTransport on the program's
 * side, through a symlink whose target is PtyLink's device (geraet). The first test sends raw
 * bytes each way, unplugs and expects exactly one disconnect, then plugs in again and reopens. It
 * also checks that the link disappears when PtyLink is destroyed. The second test shows an
 * existing symlink being replaced while a plain file at the path is refused and left in place.
 */
#include "PtyLink.h"
#include "drivers/transport/SerialTransport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each qWaitFor is bounded by Frist, so a condition that never comes fails after 5 s instead of
// hanging.
constexpr int Frist = 5000; // ms: every wait ends at a condition or here

// The program's side: a serial transport with its events counted.
struct Programmseite {
    SerialTransport t;
    QByteArray empfangen;
    int verbunden = 0;
    int getrennt = 0;
    // The callbacks are set in the constructor so they are in place before open; the connect count
    // is checked right after open returns.
    Programmseite()
    {
        t.onReceived = [this](QByteArrayView b) { empfangen += b.toByteArray(); };
        t.onConnected = [this] { ++verbunden; };
        t.onDisconnected = [this] { ++getrennt; };
    }
};

} // namespace

// The program opens the link like a device; bytes go both ways; unplugging is one disconnect
// for the program, and after plugging in again the same link works; the link goes with the
// simulator.
TEST(PtyLink, ALinkThatUnplugsAndPlugsInAgain)
{
    QTemporaryDir dir;
    const QString pfad = dir.path() + QStringLiteral("/COM3");
    QByteArray beimSimulator;
    QString link;
    {
        PtyLink pty;
        QObject::connect(&pty, &PtyLink::empfangen, [&](const QByteArray& b) { beimSimulator += b; });
        QString fehler;
        ASSERT_TRUE(pty.oeffnen(pfad, &fehler)) << fehler.toStdString();
        // The path handed to the program is a symlink to whatever device PtyLink opened.
        EXPECT_EQ(QFileInfo(pfad).symLinkTarget(), pty.geraet());
        Programmseite p;
        p.t.open(pfad, 115200);
        ASSERT_EQ(p.verbunden, 1);
        p.t.send(QByteArray("\x83\x7c\x0a\r\n", 5));
        ASSERT_TRUE(QTest::qWaitFor([&] { return beimSimulator.size() >= 5; }, Frist));
        EXPECT_EQ(beimSimulator, QByteArray("\x83\x7c\x0a\r\n", 5)) << "raw: 8 bit, CR and LF as sent";
        pty.senden(QByteArray("\x11\x13\x00\xff", 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.empfangen.size() >= 4; }, Frist));
        EXPECT_EQ(p.empfangen, QByteArray("\x11\x13\x00\xff", 4)) << "XON and XOFF are data";

        pty.unplug();
        EXPECT_FALSE(pty.eingesteckt());
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.getrennt > 0; }, Frist));
        // Extra event rounds give a second disconnect time to arrive before the count is pinned at
        // exactly 1.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(p.getrennt, 1);

        ASSERT_TRUE(pty.plug(&fehler)) << fehler.toStdString();
        EXPECT_EQ(QFileInfo(pfad).symLinkTarget(), pty.geraet());
        // The program reopens the same path after plug, and the connect count rises to 2.
        p.t.open(pfad, 115200);
        EXPECT_EQ(p.verbunden, 2);
        p.empfangen.clear();
        pty.senden("wieder da");
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.empfangen.size() >= 9; }, Frist));
        EXPECT_EQ(p.empfangen, QByteArray("wieder da"));
        link = pfad;
    }
    // PtyLink was destroyed at the end of the block, and the symlink must be gone with it.
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link goes with the simulator";
}

TEST(PtyLink, AnOldLinkIsReplacedAFileIsRefused)
{
    QTemporaryDir dir;
    const QString link = dir.path() + QStringLiteral("/alt");
    // The old link points at "weg", which does not exist; such a dangling link is still replaced.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/weg"), link));
    PtyLink pty;
    QString fehler;
    EXPECT_TRUE(pty.oeffnen(link, &fehler)) << fehler.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), pty.geraet());

    const QString datei = dir.path() + QStringLiteral("/datei");
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    PtyLink zweiter;
    // The second open is refused because a plain file sits at the path, and the error names that
    // path.
    EXPECT_FALSE(zweiter.oeffnen(datei, &fehler));
    EXPECT_TRUE(fehler.contains(datei));
    EXPECT_TRUE(QFileInfo(datei).isFile()) << "the file stays";
}
