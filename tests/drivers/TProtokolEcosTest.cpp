/*
 * Exercises the ECoS driver through EcosFixture, which stands in for the network link, the timer
 * scheduler, the message bus, a recorder of broadcasts and the dialogs. Each test drives the
 * driver the way the program does: it broadcasts core messages, advances simulated time, feeds raw
 * bytes into the link and calls tick so the reader handles them. It then checks the commands the
 * driver sent, the messages it broadcast, its state, its lists and the project settings. Sign-on
 * replies come in step by step, since each registration tick waits for the answers to the one
 * before. The feedSplit helper checks that parsing gives the same result however the bytes are
 * chunked.
 */
#include "drivers/EcosAntworten.h"
#include "drivers/EcosFixture.h"
#include "drivers/ecos/EcosListen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <random>

namespace {
// Feeds `bytes` in chunks of random length (1..maxChunk), one reader tick after each chunk.
void feedSplit(EcosFixture& f, const QByteArray& bytes, std::mt19937& random, int maxChunk)
{
    // Each pass moves pos by n, and n is at least 1, so the loop always reaches the end of bytes.
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        // Gives a chunk of 1..maxChunk bytes, cut to what is left. For example, with maxChunk 3
        // and random() % 3 == 2 the chunk is 3 bytes; with only 2 bytes left it becomes 2.
        const qsizetype n = std::min<qsizetype>(1 + random() % maxChunk, bytes.size() - pos);
        f.feed(bytes.mid(pos, n));
        // Ticking after every chunk makes the reader see half lines and half blocks, which is the
        // case the split rounds are meant to cover.
        f.tick();
        pos += n;
    }
    // An extra tick after the loop; for an empty input it is the only one.
    f.tick();
}
} // namespace

// ---- connecting ---------------------------------------------------------------------------------

TEST(EcosDriver, UnreachableStationTwoAttemptsThenExactlyOneError)
{
    // Default fixture: the ECoS driver that answers connection type 8.
    EcosFixture f;
    // Starts the connect cycle; the state changes at once, but no socket opens yet.
    f.bus.broadcast(Msg::WM_VERBINDEN, 8, 0);
    EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Verbinden);
    // The first attempt comes on the 3000 ms timer. Checking at 2999 and then at 3000 pins the
    // period exactly.
    f.scheduler.advance(2999);
    EXPECT_EQ(f.link.opens, 0);
    f.scheduler.advance(1);
    EXPECT_EQ(f.link.opens, 1);
    EXPECT_EQ(f.link.lastHost, "127.0.0.1");
    EXPECT_EQ(f.link.lastPort, 15471);
    // A refused connection logs a socket error and sets the user message, but it does not yet
    // report failure to the bus.
    f.link.refuse();
    EXPECT_TRUE(f.driver->modell().infoLog.last().startsWith("ClientSocketError!! 1"));
    EXPECT_EQ(f.driver->modell().Meldung, "Die Centrale (IP : 127.0.0.1) wurde nicht gefunden \rBitte Netzwerkverbinden Prüfen");
    // The second attempt comes one period after the first.
    f.scheduler.advance(3000);
    EXPECT_EQ(f.link.opens, 2);
    f.link.refuse();
    // After the second refusal the next tick, at 6000 ms after the first attempt, reports failure
    // instead of trying again.
    f.scheduler.advance(2999);
    EXPECT_FALSE(f.recorder.saw(Msg::WM_VERBINDENERROR));
    f.scheduler.advance(1);
    // Exactly one WM_VERBINDENERROR, even though the timer fired three times.
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDENERROR), 1);
    EXPECT_EQ(f.link.opens, 2) << "the third tick reports instead of trying";
    // A minute later nothing more happens, so the attempt timer has stopped and the driver is back
    // in Getrennt.
    f.scheduler.advance(60000);
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDENERROR), 1);
    EXPECT_EQ(f.link.opens, 2);
    EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Getrennt);
    EXPECT_TRUE(f.driver->modell().infoLog.contains("Verbindung nicht möglich"));
    EXPECT_FALSE(f.programm.zentrale.ZentraleVerbunden);
}

// Checks that a success on the second attempt ends the retry cycle and starts the sign-on.
TEST(EcosDriver, SecondAttemptConnectsAndStopsTheAttemptTimer)
{
    EcosFixture f;
    f.bus.broadcast(Msg::WM_VERBINDEN, 8, 0);
    f.scheduler.advance(3000);
    f.link.refuse();
    f.scheduler.advance(3000);
    // Accepting the connection broadcasts WM_VERBUNDEN with type 8, marks the central station
    // connected and starts the reader.
    f.link.accept();
    ASSERT_EQ(f.recorder.count(Msg::WM_VERBUNDEN), 1);
    EXPECT_EQ(*f.recorder.last(Msg::WM_VERBUNDEN), (CoreMessage{Msg::WM_VERBUNDEN, 8, 0}));
    EXPECT_TRUE(f.programm.zentrale.ZentraleVerbunden);
    EXPECT_TRUE(f.driver->readerLaeuft());
    EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Anmelden);
    // Ten seconds of quiet prove the attempt timer is off: there is no failure report and no third
    // open.
    f.scheduler.advance(10000);
    EXPECT_FALSE(f.recorder.saw(Msg::WM_VERBINDENERROR));
    EXPECT_EQ(f.link.opens, 2);
}

// Only the driver's own type starts a connection or loads its list. Type 0 and the neighbouring
// types all leave it untouched.
TEST(EcosDriver, OtherTypesAndTypeZeroLeaveTheDriverIdle)
{
    for (int typ : {0, 5, 6, 7, 9}) {
        EcosFixture f;
        f.bus.broadcast(Msg::WM_VERBINDEN, typ, 0);
        f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, typ, QStringLiteral("Default"));
        f.scheduler.advance(20000);
        EXPECT_EQ(f.link.opens, 0) << typ;
        EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Getrennt) << typ;
        EXPECT_TRUE(f.driver->loks().empty()) << typ;
    }
}

// ---- registration -------------------------------------------------------------------------------

TEST(EcosDriver, RegistrationReadsEverythingStepByStep)
{
    EcosFixture f;
    // Links ECoS id 1005 to a train; this is why a later step asks for that locomotive's speed and
    // direction.
    f.addTrain(QStringLiteral("1005"), 5);
    // Makes step 3 read the locomotives from the station rather than keep the stored list.
    f.driver->modell().LoksImmerVonZentraleLaden = true;
    f.connect();
    f.clear();
    // Each call is one registration tick of 1000 ms, and it returns only the commands sent in that
    // tick.
    const auto step = [&f] {
        f.link.sent.clear();
        f.scheduler.advance(1000);
        return f.sent();
    };
    EXPECT_EQ(step(), QStringList({"request(1, view)"}));
    // Step 2 asks for the station info and switches the power off.
    EXPECT_EQ(step(), QStringList({"get(1, info)", "set(1, stop)"}));
    // All three replies arrive in one feed. They are told apart by their REPLY head lines and
    // handled in a single tick.
    f.feed("<REPLY request(1, view)>\r\n<END 0 (OK)>\r\n<REPLY get(1, info)>\r\n1 ECoS2\r\n1 ProtocolVersion[0.5]\r\n"
           "1 ApplicationVersion[4.2.6]\r\n1 HardwareVersion[2.0]\r\n<END 0 (OK)>\r\n<REPLY set(1, stop)>\r\n<END 0 (OK)>\r\n");
    f.tick();
    EXPECT_EQ(f.driver->modell().ZentraleLabel, "ECoS2");
    EXPECT_EQ(f.driver->modell().ApplikationLabel, "ApplicationVersion : 4.2.6");
    EXPECT_EQ(f.driver->modell().StatusText, "ECoS2 ProtocolVersion : 0.5 / App : 4.2.6 / HardwareVersion : 2.0");
    // The reply to set(1, stop) is what broadcasts WM_POWEROFF with type 8; the event form of the
    // same news uses 0.
    EXPECT_EQ(f.broadcasts({Msg::WM_POWEROFF}), QStringList({"WM_POWEROFF(8, 0)"}));
    EXPECT_EQ(step(), QStringList({"request(10, view)", "queryObjects(10, addr, name)"}));
    // While the locomotive reply is outstanding, the step sends nothing and does not move on.
    EXPECT_EQ(step(), QStringList()) << "waits for the locomotives";
    // The reply as an ECoS 2 sends it: name first, one line broken in two.
    f.feed("<REPLY queryObjects(10, addr, name)>\r\n1005 name[\"BR 01\"] addr[5]\r\n1006 name[\"V 200\"] addr[\r\n200]\r\n"
           "1007 addr[7] name[\"K\xf6" "f\"]\r\nxyz1 addr[9]\r\n1008 name[\"ohne\"] addr[x]\r\n<END 0 (OK)>\r\n");
    f.tick();
    // Three locomotives: xyz1 and 1008 are dropped, and the broken line for 1006 is joined back to
    // addr 200.
    ASSERT_EQ(f.driver->loks().size(), 3u);
    EXPECT_EQ(f.driver->loks()[1].Key, "1006");
    EXPECT_EQ(f.driver->loks()[1].Name, "V 200");
    EXPECT_EQ(f.driver->loks()[1].Addr, 200);
    EXPECT_EQ(f.driver->loks()[2].Name, "Köf");
    EXPECT_EQ(f.driver->modell().StatusText, "Loks eingelesen : 3");
    EXPECT_EQ(step(), QStringList({"queryObjects(10, protocol)"}));
    // Until the protocol reply arrives, each tick only renews request(11, view) and does not
    // advance.
    EXPECT_EQ(step(), QStringList({"request(11, view)"})) << "repeats until the protocols are in";
    // Out of list order: each line names its own locomotive.
    f.feed("<REPLY queryObjects(10, protocol)>\r\n1007 protocol[MM14]\r\n1005 protocol[DCC128]\r\n1006 protocol[MMFKT]\r\n<END 0 (OK)>\r\n");
    f.tick();
    EXPECT_EQ(f.broadcasts({Msg::WM_LOK_DATEN_ID_PROTOCOL}), QStringList({"WM_LOK_DATEN_ID_PROTOCOL(0, 0)"}));
    // The protocol strings are split into a family and step count: DCC128 gives DCC with 128
    // steps, MMFKT gives MFX, and MM14 gives MOTOROLA with 14 steps.
    EXPECT_EQ(f.driver->loks()[0].Protokoll, "DCC");
    EXPECT_EQ(f.driver->loks()[0].Fahrstufen, 128);
    EXPECT_EQ(f.driver->loks()[1].Protokoll, "MFX");
    EXPECT_EQ(f.driver->loks()[2].Protokoll, "MOTOROLA");
    EXPECT_EQ(f.driver->loks()[2].Fahrstufen, 14);
    EXPECT_EQ(step(), QStringList({"request(11, view)", "queryObjects(11, addr)"}));
    // 20001 uses the addrext form, whose address 7 comes from the leading number. Address 250 lies
    // past the table, and address 0 is a valid slot.
    f.feed("<REPLY queryObjects(11, addr)>\r\n20000 addr[5]\r\n20001 addrext[7g,7r]\r\n20002 addr[250]\r\n20003 addr[0]\r\n<END 0 (OK)>\r\n");
    // Clearing here leaves only the commands sent while handling the accessory reply.
    f.link.sent.clear();
    f.tick();
    // Each accepted accessory is taken under control right away. 20002 gets no request because its
    // address was refused.
    EXPECT_EQ(f.sent(), QStringList({"request(20000, control, force)", "request(20001, control, force)", "request(20003, control, force)"}));
    EXPECT_EQ(f.driver->magTabelle()[5], "20000");
    EXPECT_EQ(f.driver->magTabelle()[7], "20001");
    EXPECT_EQ(f.driver->magTabelle()[0], "20003");
    EXPECT_EQ(f.driver->magnetArtikel().size(), 3u) << "address 250 lies outside the table";
    EXPECT_EQ(step(), QStringList({"queryObjects(11, name1)"}));
    f.feed("<REPLY queryObjects(11, name1)>\r\n20000 name1[\"Weiche A\"]\r\n20001 name1[\"Signal B\"]\r\n<END 0 (OK)>\r\n");
    f.tick();
    EXPECT_EQ(f.broadcasts({Msg::WM_MAG_DATEN_OK}), QStringList({"WM_MAG_DATEN_OK(0, 0)"}));
    // Index 1 is 20001: the accessory list keeps the order of the addr reply, and the names are
    // matched to it by id.
    EXPECT_EQ(f.driver->magnetArtikel()[1].Name, "Signal B");
    EXPECT_EQ(step(), QStringList({"request(26, view)", "queryObjects(26,ports)"}));
    EXPECT_EQ(step(), QStringList()) << "waits for the modules";
    f.link.sent.clear();
    // Both modules report 16 ports, which gives 2 modules and 32 contacts in the report below.
    f.feed("<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n200 ports[16]\r\n<END 0 (OK)>\r\n");
    f.tick();
    // Every module read gets its own view and its port count set back, in the order of the reply.
    EXPECT_EQ(f.sent(), QStringList({"request(100, view)", "set(100, ports[16])", "request(200, view)", "set(200, ports[16])"}));
    // WM_S88_EINGELESEN carries the module count and the total contacts (2 and 16 + 16 = 32),
    // followed by WM_VERBINDENFERTIG.
    EXPECT_EQ(f.broadcasts({Msg::WM_S88_EINGELESEN, Msg::WM_VERBINDENFERTIG}),
              QStringList({"WM_S88_EINGELESEN(2, 32)", "WM_VERBINDENFERTIG(0, 0)"}));
    EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 0) << "the project settings wait for the end of the registration";
    EXPECT_TRUE(f.programm.settings.S88Module.empty());
    // Module 200 is the detector id here, so it gets the detector label, while module 100 gets the
    // S88 label.
    EXPECT_EQ(f.driver->module()[1].Label, "ECOS DETECTOR ");
    // The main window compares on WM_VERBINDENFERTIG; here the test does.
    f.bus.broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN, 0, 8);
    // Steps 8 and 9 send nothing; the power is left off.
    EXPECT_EQ(step(), QStringList()) << "step 8: power stays off";
    EXPECT_EQ(step(), QStringList());
    // Step 10 asks only for locomotive 1005, because it is the only one linked to a train by the
    // comparison just above.
    EXPECT_EQ(step(), QStringList({"request(1005, view)", "get(1005, speed, dir)"}))
        << "only the locomotive linked to a train, with the speed and direction the station has";
    step();
    // One more tick ends the sign-on in Betrieb. The tick after it sends nothing because the
    // registration timer is stopped.
    EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Betrieb);
    EXPECT_EQ(step(), QStringList()) << "the registration timer stopped";
    EXPECT_TRUE(f.driver->readerLaeuft());
    // The module data only reaches the project settings now: 32 contacts, two modules in reply
    // order.
    EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 32);
    ASSERT_EQ(f.programm.settings.S88Module.size(), 2u);
    EXPECT_EQ(f.programm.settings.S88Module[1].Name, "ECOS DETECTOR ");
    EXPECT_EQ(f.programm.settings.S88Module[1].ModulId, 200);
    EXPECT_EQ(f.programm.settings.S88Module[0].Name, "S88 ");
    // Contacts are numbered across modules from 1, so the first module's sixteenth contact is
    // number 16.
    EXPECT_EQ(f.programm.settings.S88Module[0].Kontakte[15], 16);

    // The lists are in the project folder and read back.
    const LokListeGelesen loks = LokListeLesen(f.programm.projectFolder() + "EC2Loks.lda");
    ASSERT_TRUE(loks.error.isEmpty()) << loks.error.toStdString();
    ASSERT_EQ(loks.loks.size(), 3u);
    EXPECT_EQ(loks.loks[2].Name, "Köf");
    EXPECT_EQ(loks.loks[2].Protokoll, "MOTOROLA");
    const MagListeGelesen mags = MagListeLesen(f.programm.projectFolder() + "EC2MagnetArt.ma2");
    ASSERT_TRUE(mags.error.isEmpty()) << mags.error.toStdString();
    ASSERT_EQ(mags.mags.size(), 3u);
    EXPECT_EQ(mags.mags[0].Name, "Weiche A");
}

TEST(EcosDriver, WithoutReadingOptionsTheStoredListsStay)
{
    EcosFixture f;
    // Together with LoksImmerVonZentraleLaden left unset, neither list is read from the station.
    f.driver->modell().MagnetartikelImmerVonZentraleLaden = false;
    f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, 8, QStringLiteral("Default"));
    // before is non-empty only if opening the list wrote the placeholder file.
    const QByteArray before = QFile(f.programm.projectFolder() + "EC2Loks.lda").exists() ? QByteArray("x") : QByteArray();
    ASSERT_FALSE(before.isEmpty());
    f.connect();
    f.clear();
    QStringList all;
    // Seven registration ticks, each of 1000 ms.
    for (int i = 0; i < 7; ++i) {
        f.scheduler.advance(1000);
    }
    // Steps 3 and 5 only renew their views, with no queryObjects, while step 7 still reads the
    // modules.
    EXPECT_EQ(f.sent(), QStringList({"request(1, view)", "get(1, info)", "set(1, stop)", "request(10, view)", "request(11, view)",
                                     "request(26, view)", "queryObjects(26,ports)"}));
    // The four placeholder locomotives from the opened list are still there after the sign-on.
    EXPECT_EQ(f.driver->loks().size(), 4u) << "the placeholders stay";
}

// A window answers a report of the sign-on with a message the user reads for half a minute; the
// program's event loop runs meanwhile but the reader waits for the handler. Neither the answer
// that set the message off nor those waiting unread behind it count as missing.
TEST(EcosDriver, AMessageOpenDuringTheSignOnDoesNotMakeTheStationSilent)
{
    // Runs once with the dialog opened on the protocol report and once with it opened on the end
    // of the sign-on.
    for (const Msg bericht : {Msg::WM_LOK_DATEN_ID_PROTOCOL, Msg::WM_VERBINDENFERTIG}) {
        EcosFixture f;
        // Stands in for a window: when its chosen message arrives, it opens a modal information
        // box.
        struct Fenster final : MessageReceiver {
            Dialogs& dialogs;
            Msg bericht;
            Fenster(Dialogs& d, Msg b) : dialogs(d), bericht(b) {}
            void receive(const CoreMessage& m) override
            {
                if (m.id == bericht) {
                    dialogs.information(QStringLiteral("Bitte lesen"));
                }
            }
        } fenster(f.dialogs, bericht);
        f.bus.attach(&fenster);
        // While the box is open, 30 s of simulated time pass. This covers the block fallback and
        // the registration timer during a handler that has not returned.
        f.dialogs.waehrendDialog = [&f] { f.scheduler.advance(30000); };
        // Runs a whole sign-on against the default replies.
        f.anmelden(EcosAntworten());
        f.bus.detach(&fenster);
        // Reaching Betrieb shows the long pause was not taken as a silent station.
        EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Betrieb) << MsgName(bericht).toStdString();
        // Only the window's own box was shown; no timeout or error box was added.
        EXPECT_EQ(f.dialogs.informations, QStringList({"Bitte lesen"})) << f.dialogs.informations.join('|').toStdString();
    }
}

// Values outside what the station may report are refused and logged, never stored. A module
// list is refused whole (its order numbers the contacts), and ends the sign-on; so does an error
// reply to a question of the sign-on.
TEST(EcosDriver, SignOnRefusesValuesOutOfRange)
{
    const QString modulFehler = QStringLiteral("Rückmeldemodul außerhalb des Bereichs (Id 100..299, Ports 0..16) : ");
    const QString ungueltig = QStringLiteral("Die Zentrale meldet ungültige Werte (Schritt 7: queryObjects(26,ports)): ") + modulFehler;
    // Wraps module lines in the reply frame for step 7.
    const auto module = [](const char* zeilen) {
        return QByteArray("<REPLY queryObjects(26,ports)>\r\n") + zeilen + "<END 0 (OK)>\r\n";
    };
    // Worked examples: in the locomotive row, 1002 (address −1), 1003 (address 10240), 0999 (id
    // below 1000) and 10000 (id above 9999) are dropped, which leaves 1004 and 1005. In the
    // accessory row, 19999, 100000, 20000 (address −2) and 20002 (address 250) are dropped, which
    // leaves 20001 and 20003.
    const struct {
        const char* name;
        const char* befehl;
        QByteArray antwort;
        QStringList loks; // the ids read when the sign-on completes
        QStringList mags;
        QString log;      // a line of the info log
        QString meldung;  // the sign-on ends with it; empty: it completes
    } rows[] = {
        {"locomotives", "queryObjects(10, addr, name)",
         "<REPLY queryObjects(10, addr, name)>\r\n1002 addr[-1] name[\"A\"]\r\n1003 addr[10240] name[\"B\"]\r\n"
         "0999 addr[3] name[\"C\"]\r\n10000 addr[3] name[\"D\"]\r\n1004 addr[10239] name[\"E\"]\r\n1005 addr[0] name[\"F\"]\r\n"
         "<END 0 (OK)>\r\n",
         {"1004", "1005"}, {"20000", "20001"}, "Lok (Id 1000..9999, Adresse 0..10239) verworfen : 1003 addr[10240] name[\"B\"]", {}},
        {"accessories", "queryObjects(11, addr)",
         "<REPLY queryObjects(11, addr)>\r\n19999 addr[3]\r\n100000 addr[4]\r\n20000 addr[-2]\r\n20001 addr[249]\r\n"
         "20002 addr[250]\r\n20003 addrext[7g,7r]\r\n<END 0 (OK)>\r\n",
         {"1002", "1003"}, {"20001", "20003"}, "Magnetartikel (Id 20000..99999, Adresse 0..249) verworfen : 100000 addr[4]", {}},
        {"module with too many ports", "queryObjects(26,ports)", module("100 ports[16]\r\n101 ports[17]\r\n"), {}, {},
         modulFehler + "101 ports[17]", ungueltig + "101 ports[17]"},
        {"module with negative ports", "queryObjects(26,ports)", module("100 ports[-1]\r\n"), {}, {}, modulFehler + "100 ports[-1]",
         ungueltig + "100 ports[-1]"},
        {"locomotive twice", "queryObjects(10, addr, name)",
         "<REPLY queryObjects(10, addr, name)>\r\n1002 addr[16] name[\"V 160\"]\r\n1003 addr[80] name[\"DB 103\"]\r\n"
         "1002 addr[17] name[\"Zweite\"]\r\n<END 0 (OK)>\r\n",
         {"1002", "1003"}, {"20000", "20001"}, "Lok doppelt verworfen : 1002 addr[17] name[\"Zweite\"]", {}},
        {"accessory twice", "queryObjects(11, addr)", "<REPLY queryObjects(11, addr)>\r\n20000 addr[5]\r\n20001 addr[6]\r\n20000 addr[7]\r\n<END 0 (OK)>\r\n",
         {"1002", "1003"}, {"20000", "20001"}, "Magnetartikel doppelt verworfen : 20000 addr[7]", {}},
        {"module twice", "queryObjects(26,ports)", module("100 ports[16]\r\n101 ports[16]\r\n100 ports[16]\r\n"), {}, {},
         "Rückmeldemodul doppelt : 100 ports[16]",
         "Die Zentrale meldet ungültige Werte (Schritt 7: queryObjects(26,ports)): Rückmeldemodul doppelt : 100 ports[16]"},
        {"module id out of range", "queryObjects(26,ports)", module("100 ports[16]\r\n300 ports[16]\r\n"), {}, {},
         modulFehler + "300 ports[16]", ungueltig + "300 ports[16]"},
        {"error reply", "queryObjects(10, addr, name)", "<REPLY queryObjects(10, addr, name)>\r\n<END 11 (NERROR_UNKNOWNID)>\r\n",
         {}, {}, "<REPLY queryObjects(10, addr, name)> : Fehler 11 (NERROR_UNKNOWNID)",
         "Die Zentrale meldet einen Fehler (Schritt 3: queryObjects(10, addr, name)): NERROR_UNKNOWNID"},
    };
    // Each row runs in a fresh fixture, with the default replies except for the one command it
    // replaces.
    for (const auto& row : rows) {
        EcosFixture f;
        // 48 is a marker: if a refused module list reached the settings, this value would change.
        f.programm.settings.GleiskontaktAnzahl = 48;
        std::map<QString, QByteArray> replies = EcosAntworten();
        replies[QString::fromLatin1(row.befehl)] = row.antwort;
        f.anmelden(replies);
        EXPECT_TRUE(f.driver->modell().infoLog.contains(row.log)) << row.name << "\n" << f.driver->modell().infoLog.join('\n').toStdString();
        // No message expected: the sign-on completes and only the refused entries are missing.
        if (row.meldung.isEmpty()) {
            EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Betrieb) << row.name;
            EXPECT_TRUE(f.dialogs.informations.isEmpty()) << row.name;
            QStringList loks, mags;
            for (const LokRecord& lok : f.driver->loks()) {
                loks << lok.Key;
            }
            for (const MagRecord& mag : f.driver->magnetArtikel()) {
                mags << mag.Id;
            }
            EXPECT_EQ(loks, row.loks) << row.name;
            EXPECT_EQ(mags, row.mags) << row.name;
            continue;
        }
        // A refused module list or an error reply ends the sign-on with exactly one box.
        EXPECT_EQ(f.dialogs.informations, QStringList({row.meldung})) << row.name;
        EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Getrennt) << row.name;
        // The refusal takes effect whole: no module is counted, reported or sent a command, and
        // the settings keep 48.
        EXPECT_EQ(f.driver->modulAnzahl(), 0) << row.name;
        EXPECT_FALSE(f.recorder.saw(Msg::WM_S88_EINGELESEN)) << row.name;
        EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 48) << row.name;
        EXPECT_FALSE(f.sent().contains("request(100, view)")) << row.name << ": no command to a module of a refused list";
    }

    // A locomotive's address read on its own is checked the same way.
    EcosFixture f;
    f.connectReady();
    // A negative address, one past 10239, and a value that is not a number.
    for (const char* addr : {"-5", "10240", "x"}) {
        // Reads row 0 again, which is locomotive 1002, as the get(1002, addr) reply shows.
        f.driver->lokEinlesen(0);
        f.feed(QByteArray("<REPLY get(1002, addr)>\r\n1002 addr[") + addr + "]\r\n<END 0 (OK)>\r\n");
        f.tick();
        // The address stays 16, the value row 0 already had, and each refusal is logged with the
        // raw line.
        EXPECT_EQ(f.driver->loks()[0].Addr, 16) << addr;
        EXPECT_TRUE(f.driver->modell().infoLog.contains(QStringLiteral("Lokadresse (0..10239) verworfen : 1002 addr[%1]").arg(addr))) << addr;
    }
}

// ---- the receive rules ---------------------------------------------------------------------------

struct ParserRow {
    // Also selects the extra checks on the locomotive row at the end of the loop.
    const char* name;
    QStringList asked;      // commands the driver sent before (a reply answers one of them)
    // Fed as one piece in round 0, and in random chunks in every other round.
    QByteArray bytes;
    QStringList broadcasts; // of the driver, "NAME(w, l)"
    // Commands the driver sends in reaction to the bytes; commands from asked are cleared before
    // feeding.
    QStringList sent;
};


TEST(EcosDriver, ReceiveRulesGiveTheSameResultForAnySplit)
{
    // Worked numbers: func[3, 1] is broadcast as 3 << 16 | 1 = 196609. The state 0x8001 is 32769
    // and 0xC001 is 49153. Modules 100, 101 and 200 sit in slots 1, 2 and 3, and 150 was not read,
    // so it has no slot.
    const std::vector<ParserRow> rows = {
        {"power event go", {}, "<EVENT 1>\r\n1 status[GO]\r\n<END 0 (OK)>\r\n", {"WM_POWERON(0, 0)"}, {}},
        {"power event stop", {}, "<EVENT 1>\r\n1 status[STOP]\r\n<END 0 (OK)>\r\n", {"WM_POWEROFF(0, 0)"}, {}},
        {"power event shutdown", {}, "<EVENT 1>\r\n1 status[SHUTDOWN]\r\n<END 0 (OK)>\r\n", {"WM_POWEROFF(0, 0)"}, {}},
        {"reply go", {"set(1, go)"}, "<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n", {"WM_POWERON(8, 0)"}, {}},
        {"reply stop", {"set(1, stop)"}, "<REPLY set(1, stop)>\r\n<END 0 (OK)>\r\n", {"WM_POWEROFF(8, 0)"}, {}},
        {"speed, not speedstep", {}, "<EVENT 1002>\r\n1002 speed[12]\r\n1002 speedstep[2]\r\n<END 0 (OK)>\r\n",
         {"WM_LOKSPEED_CHANGE(16, 12)"}, {}},
        {"function", {}, "<EVENT 1002>\r\n1002 func[3, 1]\r\n<END 0 (OK)>\r\n", {"WM_LOKFUNK_ECOSID_CHANGE(1002, 196609)"}, {}},
        {"function above 16 ignored", {}, "<EVENT 1002>\r\n1002 func[17, 1]\r\n<END 0 (OK)>\r\n", {}, {}},
        {"direction", {}, "<EVENT 1078>\r\n1078 dir[1]\r\n<END 0 (OK)>\r\n", {"WM_LOKDIR_ECOSID_CHANGE(1078, 1)"}, {}},
        {"unknown locomotive", {}, "<EVENT 1999>\r\n1999 speed[5]\r\n<END 0 (OK)>\r\n", {}, {}},
        {"first module", {}, "<EVENT 100>\r\n100 state[0x8001]\r\n<END 0 (OK)>\r\n", {"WM_S88_CHANGE2(1, 32769)"}, {}},
        {"second module", {}, "<EVENT 101>\r\n101 state[0x4]\r\n<END 0 (OK)>\r\n", {"WM_S88_CHANGE2(2, 4)"}, {}},
        {"detector module", {}, "<EVENT 200>\r\n200 state[0xC001]\r\n<END 0 (OK)>\r\n", {"WM_S88_CHANGE2(3, 49153)"}, {}},
        {"module not read", {}, "<EVENT 150>\r\n150 state[0x1]\r\n<END 0 (OK)>\r\n", {}, {}},
        {"control lost", {}, "<EVENT 1002>\r\n1002 msg[CONTROL_LOST]\r\n<END 0 (OK)>\r\n", {}, {"request(1002, view)"}},
        {"attribute line", {"get(1002, name)"}, "<REPLY get(1002, name)>\r\n1002 name[\"Neu\"]\r\n<END 0 (OK)>\r\n",
         {"WM_LOCONAME(8, \"1002 name[\"Neu\"]\")"}, {}},
        {"single protocol reply", {"get(1002, protocol)"}, "<REPLY get(1002, protocol)>\r\n1002 protocol[DCC28]\r\n<END 0 (OK)>\r\n", {}, {}},
        {"dir reply", {"get(1004, dir)"}, "<REPLY get(1004, dir)>\r\n1004 dir[0]\r\n<END 0 (OK)>\r\n", {"WM_LOKDIR_ECOSID_CHANGE(1004, 0)"}, {}},
        {"other replies dropped", {}, "<REPLY set(1002, speed[12])>\r\n<END 0 (OK)>\r\n<EVENT 20001>\r\n20001 state[1]\r\n<END 0 (OK)>\r\n", {}, {}},
        {"several blocks in order", {},
         "<EVENT 100>\r\n100 state[0x1]\r\n<END 0 (OK)>\r\n<EVENT 1>\r\n1 status[GO]\r\n<END 0 (OK)>\r\n<EVENT 100>\r\n100 state[0x0]\r\n<END 0 (OK)>\r\n",
         {"WM_S88_CHANGE2(1, 1)", "WM_POWERON(0, 0)", "WM_S88_CHANGE2(1, 0)"}, {}},
        {"unasked reply dropped", {}, "<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n<REPLY get(1002, name)>\r\n1002 name[\"X\"]\r\n<END 0 (OK)>\r\n",
         {}, {}},
        {"one reply per command", {"set(1, go)"}, "<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n",
         {"WM_POWERON(8, 0)"}, {}},
        {"reply to another object", {"get(1002, name)"}, "<REPLY get(1078, name)>\r\n1078 name[\"X\"]\r\n<END 0 (OK)>\r\n", {}, {}},
        {"reply without its end line", {"get(1002, name)"},
         "<REPLY get(1002, name)>\r\n1002 name[\"X\"]\r\n<EVENT 1>\r\n1 status[GO]\r\n<END 0 (OK)>\r\n", {"WM_POWERON(0, 0)"}, {}},
        {"line beginning with END inside a block", {"get(1002, name)"},
         "<REPLY get(1002, name)>\r\n<END\r\n1002 name[\"Neu\"]\r\n<END 0 (OK)>\r\n", {"WM_LOCONAME(8, \"1002 name[\"Neu\"]\")"}, {}},
        {"lone CR before the head", {"set(1, go)"}, "\r<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n", {"WM_POWERON(8, 0)"}, {}},
    };
    // Only these messages are compared, so other broadcasts from the connect steps do not disturb
    // the rows.
    const std::initializer_list<Msg> watched = {Msg::WM_POWERON, Msg::WM_POWEROFF, Msg::WM_LOKSPEED_CHANGE,
                                                Msg::WM_LOKFUNK_ECOSID_CHANGE, Msg::WM_LOKDIR_ECOSID_CHANGE,
                                                Msg::WM_S88_CHANGE2, Msg::WM_LOCONAME};
    // A fixed seed makes the splits the same on every run.
    std::mt19937 random(11);
    for (const ParserRow& row : rows) {
        // Round 0 feeds all at once, rounds 1 to 5 use chunks of up to 3 bytes, and rounds 6 to 11
        // use chunks of up to 17 bytes.
        for (int round = 0; round < 12; ++round) {
            EcosFixture f;
            f.connectReady();
            // Sending these first makes the driver expect their replies; the unasked-reply rows
            // show that a reply with no matching command is dropped.
            for (const QString& command : row.asked) {
                f.driver->sendeBefehl(command);
            }
            f.link.sent.clear();
            if (round == 0) {
                f.feed(row.bytes);
                f.tick();
            } else {
                feedSplit(f, row.bytes, random, round < 6 ? 3 : 17);
            }
            EXPECT_EQ(f.broadcasts(watched), row.broadcasts) << row.name << " round " << round;
            EXPECT_EQ(f.sent(), row.sent) << row.name << " round " << round;
            // Every block was used up, and nothing partial is left over for later bytes.
            EXPECT_TRUE(f.driver->empfangsQueue().empty()) << row.name;
            // These rows also update row 0: its name becomes Neu, or its step count becomes 28
            // from DCC28.
            if (QByteArray(row.name) == "attribute line" || QByteArray(row.name) == "line beginning with END inside a block") {
                EXPECT_EQ(f.driver->loks()[0].Name, "Neu");
            }
            if (QByteArray(row.name) == "single protocol reply") {
                EXPECT_EQ(f.driver->loks()[0].Fahrstufen, 28);
            }
        }
    }
}

TEST(EcosDriver, BlockWaitsForItsEndLineWithFallback)
{
    EcosFixture f;
    f.connectReady();
    f.feed("<EVENT 100>\r\n100 state[0x1]\r\n");
    // 300 ms is less than the block wait, so a block without its END line stays unhandled.
    f.scheduler.advance(300);
    EXPECT_FALSE(f.recorder.saw(Msg::WM_S88_CHANGE2)) << "no end line yet";
    f.feed("<END 0 (OK)>\r\n");
    f.tick();
    EXPECT_EQ(f.broadcasts({Msg::WM_S88_CHANGE2}), QStringList({"WM_S88_CHANGE2(1, 1)"}));
    f.clear();
    f.feed("<EVENT 101>\r\n101 state[0x2]\r\n");
    // Stepping to 60 ms before BlockWarteMs and then 60 ms past it pins the fallback to that
    // constant.
    f.scheduler.advance(TProtokolEcos::BlockWarteMs - 60);
    EXPECT_FALSE(f.recorder.saw(Msg::WM_S88_CHANGE2));
    f.scheduler.advance(120);
    // On the fallback the driver handles the lines it has, as if the END line had come.
    EXPECT_EQ(f.broadcasts({Msg::WM_S88_CHANGE2}), QStringList({"WM_S88_CHANGE2(2, 2)"})) << "handled as far as it came";
}

TEST(EcosDriver, BurstOfFeedbackIsHandledInOneTick)
{
    EcosFixture f;
    f.connectReady();
    QByteArray burst;
    for (int i = 0; i < 200; ++i) {
        // i & 0xFFFF keeps the state within 16 bits; for i up to 199 it is just i in hex, so the
        // last state is 0xc7.
        burst += "<EVENT 100>\r\n100 state[" + QByteArray::number(i & 0xFFFF, 16).prepend("0x") + "]\r\n<END 0 (OK)>\r\n";
    }
    f.feed(burst);
    f.tick();
    EXPECT_EQ(f.recorder.count(Msg::WM_S88_CHANGE2), 200);
    // All 200 blocks are handled in one tick and in order, so the last broadcast carries 199.
    EXPECT_EQ(f.recorder.last(Msg::WM_S88_CHANGE2)->l, Param(199));
}

// A line beyond the framer's limit is dropped with a line in the protocol log; the block that
// follows it is handled as usual.
TEST(EcosDriver, OverlongLineIsLoggedAndTheNextBlockHandled)
{
    EcosFixture f;
    f.connectReady();
    // Four chunks of the limit with no line end make one line four times over the limit.
    const QByteArray junk(Ecos::LineFramer::kMaxLineBytes, 'x');
    for (int i = 0; i < 4; ++i) {
        f.feed(junk);
    }
    f.feed("\r\n<EVENT 100>\r\n100 state[0x1]\r\n<END 0 (OK)>\r\n");
    f.tick();
    // One log line for the whole overlong line, not one per chunk; the CRLF that ends it lets the
    // next block through.
    EXPECT_EQ(f.driver->modell().infoLog.count(QStringLiteral("Zeile länger als 65536 Bytes verworfen")), 1);
    EXPECT_EQ(f.broadcasts({Msg::WM_S88_CHANGE2}), QStringList({"WM_S88_CHANGE2(1, 1)"}));
    EXPECT_TRUE(f.driver->empfangsQueue().empty());
}

TEST(EcosDriver, VariantsPlaceFeedbackModulesDifferently)
{
    const struct {
        EcosVariante variante;
        QStringList expected;
    } rows[] = {
        // Table place: 100 -> 1, 101 -> 2, 200 -> 3; 102 was not read.
        {EcosVariante::EC2(), {"WM_S88_CHANGE2(1, 1)", "WM_S88_CHANGE2(3, 2)"}},
        // id - 99 and id - 199.
        {EcosVariante::EC1(), {"WM_S88_CHANGE2(1, 1)", "WM_S88_CHANGE2(3, 3)", "WM_S88_CHANGE2(1, 2)"}},
        // no detector events
        {EcosVariante::CS1(), {"WM_S88_CHANGE2(1, 1)", "WM_S88_CHANGE2(3, 3)"}},
    };
    // Each variant gets its own fixture, because it decides how module ids map to the numbers in
    // WM_S88_CHANGE2.
    for (const auto& row : rows) {
        EcosFixture f(row.variante);
        f.connectReady();
        f.feed("<EVENT 100>\r\n100 state[0x1]\r\n<END 0 (OK)>\r\n<EVENT 200>\r\n200 state[0x2]\r\n<END 0 (OK)>\r\n"
               "<EVENT 102>\r\n102 state[0x3]\r\n<END 0 (OK)>\r\n");
        f.tick();
        QStringList got = f.broadcasts({Msg::WM_S88_CHANGE2});
        // The count and membership are checked, not the order of the broadcasts.
        EXPECT_EQ(got.size(), row.expected.size()) << row.variante.dateiPrefix.toStdString();
        for (const QString& e : row.expected) {
            EXPECT_TRUE(got.contains(e)) << row.variante.dateiPrefix.toStdString() << " " << e.toStdString();
        }
    }
}

// ---- commands ------------------------------------------------------------------------------------

TEST(EcosDriver, CommandsFromCoreMessages)
{
    // 0x30001 splits into function 3 (upper 16 bits) and value 1 (lower bits). WM_MAG 2 targets
    // the accessory at table slot 2 (20002). Slot 9 holds "00000" and slot 251 lies past the
    // table, so neither sends anything.
    const struct {
        CoreMessage message;
        QStringList sent;
    } rows[] = {
        {{Msg::WM_POWERON_SENDEN, 8, 0}, {"set(1, go)"}},
        {{Msg::WM_POWEROFF_SENDEN, 8, 0}, {"set(1, stop)"}},
        {{Msg::WM_POWEROFF_SENDEN, 0, 0}, {}}, // the editor's message is not the ECoS's
        {{Msg::WM_LOKSPEED, QStringLiteral("1002"), 12}, {"request(1002, control, force)", "set(1002, speed[12])"}},
        {{Msg::WM_LOKDIR, QStringLiteral("1002"), 1}, {"request(1002, control, force)", "set(1002 , dir[1])"}},
        {{Msg::WM_LOKFUNK, QStringLiteral("1002"), 0x30001}, {"request(1002, control, force)", "set(1002, func[3, 1])"}},
        {{Msg::WM_LOKSPEED, QStringLiteral("1999"), 12}, {}}, // not in the list
        {{Msg::WM_MAG, 2, 1}, {"request(11, view)", "request(20002, control, force)", "set(20002, state[1])"}},
        {{Msg::WM_MAG, 3, 0}, {"request(11, view)", "request(20003, control, force)", "set(20003, state[0])"}},
        {{Msg::WM_MAG, 9, 1}, {}},   // "00000"
        {{Msg::WM_MAG, 251, 1}, {}}, // outside the table
        {{Msg::WM_MAG, -1, 1}, {}},
        {{Msg::WM_LOKSPEED, QStringLiteral("1002"), 5}, {"request(1002, control, force)", "set(1002, speed[5])"}},
    };
    // One connected fixture for all rows; each row is checked on its own after clear.
    EcosFixture f;
    f.connectReady();
    for (const auto& row : rows) {
        f.clear();
        f.bus.broadcast(row.message);
        EXPECT_EQ(f.sent(), row.sent) << ToString(row.message).toStdString();
    }
    // Not connected: nothing is sent.
    EcosFixture idle;
    idle.bus.broadcast(Msg::WM_OPEN_LOKLISTE, 8, QStringLiteral("Default"));
    idle.bus.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, QStringLiteral("Default"), 8);
    for (const auto& row : rows) {
        idle.bus.broadcast(row.message);
    }
    EXPECT_EQ(idle.link.sent.size(), 0);
    // droppedSends counts attempts the link refused, so zero shows the driver never called send.
    EXPECT_EQ(idle.link.droppedSends, 0) << "the driver did not even try";
}

TEST(EcosDriver, CentralStation1SwitchesOffForTheEditor)
{
    // The CS1 variant, unlike the default one, also switches power off for the editor's type-0
    // message.
    EcosFixture f(EcosVariante::CS1());
    f.connectReady();
    f.bus.broadcast(Msg::WM_POWEROFF_SENDEN, 0, 0);
    EXPECT_EQ(f.sent(), QStringList({"set(1, stop)"}));
}

TEST(EcosDriver, DisconnectReleasesInOrderAndReportsOnce)
{
    EcosFixture f;
    f.connectReady();
    f.bus.broadcast(Msg::WM_TRENNEN, 8, 0);
    // Order: locomotives' control, then view 10; accessories' control, then view 11; view 20; each
    // module's view, then view 26; finally power off and view 1.
    EXPECT_EQ(f.sent(), QStringList({"release(1002, control)", "release(1078, control)", "release(1004, control)",
                                     "release(1007, control)", "release(10, view)", "release(20001, control)",
                                     "release(20002, control)", "release(20003, control)", "release(20004, control)",
                                     "release(11, view)", "release(20, view)", "release(100, view)", "release(101, view)",
                                     "release(200, view)", "release(26, view)", "set(1, stop)", "release(1, view)"}));
    // One power-off and one disconnect report, in that order.
    EXPECT_EQ(f.broadcasts({Msg::WM_POWEROFF, Msg::WM_GETRENNT}), QStringList({"WM_POWEROFF(8, 0)", "WM_GETRENNT(0, 0)"}));
    EXPECT_FALSE(f.programm.zentrale.ZentraleVerbunden);
    EXPECT_FALSE(f.driver->readerLaeuft());
    // The link is closed exactly once.
    EXPECT_EQ(f.link.closes, 1);
    EXPECT_FALSE(f.link.isOpen());
}

TEST(EcosDriver, DisconnectWithEmptyListsStillReleasesViewsAndSwitchesOff)
{
    EcosFixture f;
    f.connect();
    f.clear();
    f.bus.broadcast(Msg::WM_TRENNEN, 8, 0);
    // With no locomotives, accessories or modules read, only the fixed views are released, and the
    // power is still switched off.
    EXPECT_EQ(f.sent(), QStringList({"release(10, view)", "release(11, view)", "release(20, view)", "release(26, view)",
                                     "set(1, stop)", "release(1, view)"}));
    EXPECT_EQ(f.link.closes, 1);
    EXPECT_FALSE(f.programm.zentrale.ZentraleVerbunden);
}

TEST(EcosDriver, LostLinkReportsGetrenntAndReconnectRestartsTheReader)
{
    EcosFixture f;
    f.connectReady();
    // An unasked loss of the link, as opposed to WM_TRENNEN.
    f.link.drop();
    EXPECT_EQ(f.broadcasts({Msg::WM_GETRENNT}), QStringList({"WM_GETRENNT(0, 0)"}));
    EXPECT_FALSE(f.programm.zentrale.ZentraleVerbunden);
    EXPECT_FALSE(f.driver->readerLaeuft());
    // The read buttons are turned off along with the connected flag and the reader.
    EXPECT_FALSE(f.driver->modell().LeseKnoepfeAktiv);
    f.clear();
    f.connect();
    EXPECT_TRUE(f.driver->readerLaeuft());
    // A new connection starts the sign-on again at step 1 with a running reader.
    EXPECT_EQ(f.driver->schritt(), 1);
    // An event after reconnecting is parsed, so the reader really did restart.
    f.feed("<EVENT 1>\r\n1 status[GO]\r\n<END 0 (OK)>\r\n");
    f.tick();
    EXPECT_EQ(f.broadcasts({Msg::WM_POWERON}), QStringList({"WM_POWERON(0, 0)"}));
}

// ---- lists ---------------------------------------------------------------------------------------

TEST(EcosDriver, ListsStartAsPlaceholdersAndLoadFromTheirFiles)
{
    // The same checks for each variant; the file names differ only by dateiPrefix.
    for (const EcosVariante& variante : {EcosVariante::EC2(), EcosVariante::EC1(), EcosVariante::CS1()}) {
        const int typ = variante.typ;
        const QString prefix = variante.dateiPrefix;
        EcosFixture f(variante);
        // With no list files yet, opening gives the four placeholder rows and writes both files;
        // the OK messages carry 0.
        f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, typ, QStringLiteral("Default"));
        f.bus.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, QStringLiteral("Default"), typ);
        EXPECT_EQ(f.broadcasts({Msg::WM_OPEN_LOKLISTE_OK, Msg::WM_OPEN_MAGNETARTLISTE_OK}),
                  QStringList({QStringLiteral("WM_OPEN_LOKLISTE_OK(%1, 0)").arg(typ), QStringLiteral("WM_OPEN_MAGNETARTLISTE_OK(0, %1)").arg(typ)}));
        ASSERT_EQ(f.driver->loks().size(), 4u);
        EXPECT_EQ(f.driver->loks()[1].Key, "1078");
        EXPECT_EQ(f.driver->loks()[1].Name, "DB 103 137-6");
        EXPECT_EQ(f.driver->loks()[1].Protokoll, "MM14");
        EXPECT_EQ(f.driver->loks()[1].BildName, "USER");
        EXPECT_EQ(f.driver->magTabelle()[4], "20004");
        EXPECT_TRUE(QFile::exists(f.programm.projectFolder() + prefix + "Loks.lda"));
        EXPECT_TRUE(QFile::exists(f.programm.projectFolder() + prefix + "MagnetArt.ma2"));

        // A second start reads the files.
        EcosFixture g(variante);
        QFile::copy(f.programm.projectFolder() + prefix + "Loks.lda", g.programm.projectFolder() + prefix + "Loks.lda");
        QFile::copy(f.programm.projectFolder() + prefix + "MagnetArt.ma2", g.programm.projectFolder() + prefix + "MagnetArt.ma2");
        g.bus.broadcast(Msg::WM_OPEN_LOKLISTE, typ, QStringLiteral("Default"));
        g.bus.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, 1, typ);
        EXPECT_EQ(g.broadcasts({Msg::WM_OPEN_LOKLISTE_OK, Msg::WM_OPEN_MAGNETARTLISTE_OK}),
                  QStringList({QStringLiteral("WM_OPEN_LOKLISTE_OK(%1, 1)").arg(typ), QStringLiteral("WM_OPEN_MAGNETARTLISTE_OK(1, %1)").arg(typ)}));
        ASSERT_EQ(g.driver->loks().size(), 4u);
        EXPECT_EQ(g.driver->loks()[3].Name, "Br 55");
        EXPECT_EQ(g.driver->magnetArtikel()[0].Name, "Weiche1");
    }
}

TEST(EcosDriver, DamagedListFileIsReportedAndNeverOverwritten)
{
    EcosFixture f;
    const QString path = f.programm.projectFolder() + "EC2Loks.lda";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Content that is not a list file.
        file.write("not a tree");
    }
    f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, 8, QStringLiteral("Default"));
    // A damaged file gives no OK, and saving is refused, so the bytes on disk stay exactly as
    // written.
    EXPECT_FALSE(f.recorder.saw(Msg::WM_OPEN_LOKLISTE_OK));
    EXPECT_FALSE(f.driver->LokListeSpeichern());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a tree"));
}

TEST(EcosDriver, ComparisonLinksLocomotivesToTrains)
{
    EcosFixture f;
    // Trains keyed by ECoS id: "0000" matches no locomotive, 1078 matches row 1, and 1004 is
    // marked removed.
    f.addTrain(QStringLiteral("0000"), 3);
    f.addTrain(QStringLiteral("1078"), 80);
    f.addTrain(QStringLiteral("1004"), 29, true);
    f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, 8, QStringLiteral("Default"));
    f.clear();
    f.bus.broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN, 0, 8);
    EXPECT_EQ(f.broadcasts({Msg::WM_LOK_DATEN_VERGLEICHEN_OK}), QStringList({"WM_LOK_DATEN_VERGLEICHEN_OK(0, 8)"}));
    const auto& loks = f.driver->loks();
    // 1078 belongs to the second train added, which gives ZugNr 1.
    EXPECT_TRUE(loks[1].InDatenbank);
    EXPECT_EQ(loks[1].Mark, "V");
    EXPECT_EQ(loks[1].ZugNr, 1);
    // The train for 1004 is removed, so the locomotive is not linked to it.
    EXPECT_FALSE(loks[2].InDatenbank) << "a removed train links nothing";
    EXPECT_FALSE(loks[0].InDatenbank);
    // The train view lists only the two trains that were not removed; the unmatched "0000" gets no
    // mark.
    ASSERT_EQ(f.driver->zugAnsicht().size(), 2u);
    EXPECT_EQ(f.driver->zugAnsicht()[1].Mark, "V");
    EXPECT_EQ(f.driver->zugAnsicht()[0].Mark, "");

    f.bus.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, QStringLiteral("Default"), 8);
    f.clear();
    f.bus.broadcast(Msg::WM_MAGVERGLEICHEN, 8, 0);
    // One WM_MAGIDSENDEN per placeholder accessory, starting with slot 1.
    EXPECT_EQ(f.broadcasts({Msg::WM_MAGIDSENDEN}).size(), 4);
    EXPECT_EQ(f.broadcasts({Msg::WM_MAGIDSENDEN}).front(), "WM_MAGIDSENDEN(1, \"Weiche1\")");
}

TEST(EcosDriver, AttributeMessagesFillTheRow)
{
    EcosFixture f;
    f.connectReady();
    f.driver->lokEinlesen(0);
    // Reading a row asks for four attributes of its id, one get each.
    EXPECT_EQ(f.sent(), QStringList({"get(1002, addr)", "get(1002, name)", "get(1002, protocol)", "get(1002, locodesc)"}));
    // Functions 1 to 4 of row 0; the feed below answers for functions 2 and 3.
    f.driver->lokFunktionenEinlesen(0, 1, 4);
    f.feed("<REPLY get(1002, addr)>\r\n1002 addr[17]\r\n<END 0 (OK)>\r\n"
           "<REPLY get(1002, locodesc)>\r\n1002 locodesc[LOCO_TYPE_E,IMAGE_TYPE_INT,3]\r\n<END 0 (OK)>\r\n"
           "<REPLY get(1002, funcsymbol[2])>\r\n1002 funcsymbol[2,7]\r\n<END 0 (OK)>\r\n"
           "<REPLY get(1002, funcsymbol[3])>\r\n1002 funcsymbol[3,0]\r\n<END 0 (OK)>\r\n");
    f.tick();
    const LokRecord& row = f.driver->loks()[0];
    // The addr reply replaces the row's address, and the locodesc reply fills the symbol text,
    // image name and symbol number.
    EXPECT_EQ(row.Addr, 17);
    EXPECT_EQ(row.SymbolText, "E-Lok");
    EXPECT_EQ(row.BildName, "IMAGE_TYPE_INT");
    EXPECT_EQ(row.SymbolNr, 3);
    // Index 1 is function 2, whose symbol 7 marks it as present. Index 2 is function 3, where
    // symbol 0 leaves it absent.
    EXPECT_TRUE(row.Funktionen[1]);
    EXPECT_EQ(row.FunktionBeschreibung[1], "7");
    EXPECT_FALSE(row.Funktionen[2]);
    EXPECT_TRUE(f.driver->modell().infoLog.contains("MessageRecieve_LOCODESC LOKSLetztelocodesc 1002"));

    // The ECoS 1 broadcasts the description but leaves the row alone.
    EcosFixture e(EcosVariante::EC1());
    e.connectReady();
    e.driver->lokEinlesen(0);
    e.feed("<REPLY get(1002, locodesc)>\r\n1002 locodesc[LOCO_TYPE_E,IMAGE_TYPE_INT,3]\r\n<END 0 (OK)>\r\n");
    e.tick();
    // On the ECoS 1 the description is only passed on as WM_LOCODESC; the row keeps its
    // placeholder symbol text.
    EXPECT_EQ(e.recorder.count(Msg::WM_LOCODESC), 1);
    EXPECT_EQ(e.driver->loks()[0].SymbolText, "Diesel-Lok");

    f.driver->lokFunktionenEinlesen(0, 17, 28);
    // Functions above 16 are not read. The user is asked, with a text that names the station model
    // and the limit of 16.
    EXPECT_EQ(f.dialogs.asked.last(), "Funktionen 17-28 aus Zentrale ESU 50210 ECoS 2 laden \rIn Trassolin derzeit nur 16 Funktionen möglich");
}
