// A command station that stops answering during the registration, and one that repeats lines
// which make the driver answer.
#include "drivers/EcosAntworten.h"
#include "drivers/EcosFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <map>

namespace {
// The replies the registration waits for, by the command that asks for them.
const std::map<QString, QByteArray>& antworten()
{
    static const std::map<QString, QByteArray> replies = {
        {"request(1, view)", "<REPLY request(1, view)>\r\n<END 0 (OK)>\r\n"},
        {"get(1, info)", "<REPLY get(1, info)>\r\n1 ECoS2\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(10, addr, name)", "<REPLY queryObjects(10, addr, name)>\r\n1005 name[\"BR 01\"] addr[5]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(10, protocol)", "<REPLY queryObjects(10, protocol)>\r\n1005 protocol[DCC128]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(11, addr)", "<REPLY queryObjects(11, addr)>\r\n20000 addr[5]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(11, name1)", "<REPLY queryObjects(11, name1)>\r\n20000 name1[\"W 5\"]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(26,ports)", "<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n<END 0 (OK)>\r\n"},
    };
    return replies;
}

// Runs the registration one step at a time, answering every question but `stumm`, until `stumm`
// was sent; returns whether it was. Time then stands exactly at the step that asked it.
bool anmeldenBis(EcosFixture& f, const QString& stumm)
{
    for (int step = 0; step < 20; ++step) {
        f.link.sent.clear();
        f.scheduler.advance(1000);
        for (const QString& command : f.sent()) {
            if (command == stumm) {
                return true;
            }
            if (const auto reply = antworten().find(command); reply != antworten().end()) {
                f.feed(reply->second);
            }
        }
    }
    return false;
}
} // namespace

TEST(EcosStille, SilenceAtEachStepIsReportedAfterTenSecondsAndDisconnects)
{
    struct Row {
        int schritt;
        const char* befehl;
        bool loksLaden;
        bool magnetartikelLaden;
    };
    const Row rows[] = {
        {1, "request(1, view)", false, false},
        {2, "get(1, info)", false, false},
        {2, "get(1, info)", true, true},
        {3, "queryObjects(10, addr, name)", true, true},
        {4, "queryObjects(10, protocol)", true, true},
        {5, "queryObjects(11, addr)", false, true},
        {6, "queryObjects(11, name1)", false, true},
        {7, "queryObjects(26,ports)", false, false},
        {7, "queryObjects(26,ports)", true, true},
    };
    for (const Row& row : rows) {
        const QString befehl = QString::fromLatin1(row.befehl);
        const QString meldung = QStringLiteral("Die Zentrale antwortet nicht (Schritt %1: %2)").arg(row.schritt).arg(befehl);
        EcosFixture f;
        f.driver->modell().LoksImmerVonZentraleLaden = row.loksLaden;
        f.driver->modell().MagnetartikelImmerVonZentraleLaden = row.magnetartikelLaden;
        f.connect();
        f.clear();
        ASSERT_TRUE(anmeldenBis(f, befehl)) << row.befehl;
        f.link.sent.clear();
        f.scheduler.advance(9999);
        EXPECT_TRUE(f.dialogs.informations.isEmpty()) << row.befehl;
        EXPECT_FALSE(f.recorder.saw(Msg::WM_GETRENNT)) << row.befehl;
        EXPECT_FALSE(f.driver->modell().infoLog.contains(meldung)) << row.befehl;
        EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Anmelden) << row.befehl;
        EXPECT_TRUE(f.link.isOpen()) << row.befehl;
        f.scheduler.advance(1);
        EXPECT_EQ(f.dialogs.informations, QStringList({meldung})) << row.befehl;
        EXPECT_TRUE(f.driver->modell().infoLog.contains(meldung)) << row.befehl;
        EXPECT_EQ(f.broadcasts({Msg::WM_GETRENNT}), QStringList({"WM_GETRENNT(0, 0)"})) << row.befehl;
        EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Getrennt) << row.befehl;
        EXPECT_FALSE(f.link.isOpen()) << row.befehl;
        EXPECT_FALSE(f.programm.zentrale.ZentraleVerbunden) << row.befehl;
        EXPECT_FALSE(f.driver->readerLaeuft()) << row.befehl;
        ASSERT_FALSE(f.sent().isEmpty()) << row.befehl;
        EXPECT_EQ(f.sent().last(), "release(1, view)") << "the user's disconnect: " << row.befehl;
        // Reported once: time goes on, nothing more.
        f.scheduler.advance(60000);
        EXPECT_EQ(f.dialogs.informations.size(), 1) << row.befehl;
        EXPECT_EQ(f.recorder.count(Msg::WM_GETRENNT), 1) << row.befehl;
    }
}

TEST(EcosStille, SilentStationAfterTheFirstStepsThenConnectingAgainWorks)
{
    EcosFixture f;
    f.driver->modell().LoksImmerVonZentraleLaden = true;
    f.connect();
    f.clear();
    // The station answers the sign-on and the locomotives, then nothing.
    ASSERT_TRUE(anmeldenBis(f, QStringLiteral("queryObjects(10, protocol)")));
    EXPECT_EQ(f.driver->loks().size(), 1u);
    EXPECT_EQ(f.driver->modell().ZentraleLabel, "ECoS2");
    f.scheduler.advance(9999);
    EXPECT_TRUE(f.dialogs.informations.isEmpty());
    f.scheduler.advance(1);
    EXPECT_EQ(f.dialogs.informations, QStringList({"Die Zentrale antwortet nicht (Schritt 4: queryObjects(10, protocol))"}));
    EXPECT_EQ(f.recorder.count(Msg::WM_GETRENNT), 1);
    EXPECT_FALSE(QFile::exists(f.programm.projectFolder() + QStringLiteral("EC2Loks.lda")))
        << "the locomotives of an incomplete registration are not saved";

    // Connecting again starts a fresh registration, which finishes when the station answers.
    f.clear();
    f.connect();
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBUNDEN), 1);
    EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Anmelden);
    EXPECT_EQ(f.driver->schritt(), 1);
    EXPECT_FALSE(anmeldenBis(f, QStringLiteral("kein Befehl")));
    EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Betrieb);
    EXPECT_EQ(f.dialogs.informations.size(), 1);
    EXPECT_EQ(f.recorder.count(Msg::WM_GETRENNT), 0);
    EXPECT_TRUE(QFile::exists(f.programm.projectFolder() + QStringLiteral("EC2Loks.lda")))
        << "a complete registration saves what it read";
}

TEST(EcosStille, RepeatedProvokingLinesCauseOneCommandPerSecond)
{
    struct Row {
        const char* name;
        QString frage; // a command the driver sends before each cause; the cause answers it
        QByteArray zeile;
        QByteArray andere; // a different cause within the same second
        QString befehl;
        QString andererBefehl;
    };
    const Row rows[] = {
        {"control lost event", {}, "<EVENT 1002>\r\n1002 msg[CONTROL_LOST]\r\n<END 0 (OK)>\r\n",
         "<EVENT 1078>\r\n1078 msg[CONTROL_LOST]\r\n<END 0 (OK)>\r\n", "request(1002, view)", "request(1078, view)"},
        {"control lost in a status event", {}, "<EVENT 1>\r\n1002 status[CONTROL_LOST]\r\n<END 0 (OK)>\r\n",
         "<EVENT 1>\r\n1078 status[CONTROL_LOST]\r\n<END 0 (OK)>\r\n", "request(1002, view)", "request(1078, view)"},
        {"accessory addresses again", "queryObjects(11, addr)", "<REPLY queryObjects(11, addr)>\r\n20000 addr[5]\r\n<END 0 (OK)>\r\n",
         "<REPLY queryObjects(11, addr)>\r\n20000 addr[5]\r\n20001 addr[6]\r\n<END 0 (OK)>\r\n",
         "request(20000, control, force)", "request(20001, control, force)"},
    };
    for (const Row& row : rows) {
        EcosFixture f;
        f.connectReady();
        const auto fragen = [&f, &row] {
            if (!row.frage.isEmpty()) {
                f.driver->sendeBefehl(row.frage);
            }
            f.link.sent.clear();
        };
        const qint64 start = f.scheduler.now();
        fragen();
        // 1,000 identical lines within 999 ms.
        for (int i = 0; i < 1000; ++i) {
            f.feed(row.zeile);
            f.scheduler.advance(i % 2);
        }
        f.tick();
        ASSERT_LT(f.scheduler.now() - start, 1000) << row.name;
        EXPECT_EQ(f.sent(), QStringList({row.befehl})) << row.name;
        // A different cause is not held back by the first.
        fragen();
        f.feed(row.andere);
        f.tick();
        EXPECT_EQ(f.sent().count(row.andererBefehl), 1) << row.name;
        EXPECT_EQ(f.sent().count(row.befehl), 0) << row.name;
        // One second after the first command, the same cause is answered again, once.
        f.scheduler.advance(start + 1000 + TProtokolEcos::ReaderMs - f.scheduler.now());
        fragen();
        for (int i = 0; i < 1000; ++i) {
            f.feed(row.zeile);
        }
        f.tick();
        EXPECT_EQ(f.sent().count(row.befehl), 1) << row.name;
    }
}

// A sign-on that ends before its last step (the station falls silent, the user disconnects, the
// link is lost) after the station's lists and modules were read keeps none of it: the project
// settings and the list files stay as they were, and so do the lists in memory, so that a later
// save (the next sign-on saves its lists even without reading them again) cannot write them.
TEST(EcosStille, SignOnEndingEarlyKeepsNothingItRead)
{
    enum class Ende { Stumm, Trennen, Verloren, NochmalVerbunden };
    const struct {
        const char* name;
        Ende ende;
    } rows[] = {
        {"the information never answered", Ende::Stumm},
        {"the user disconnects at step 9", Ende::Trennen},
        {"the link is lost at step 9", Ende::Verloren},
        {"connected reported again at step 9, then the link is lost", Ende::NochmalVerbunden},
    };
    for (const auto& row : rows) {
        EcosFixture f;
        f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, 8, QStringLiteral("Default"));
        f.bus.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, QStringLiteral("Default"), 8);
        const auto datei = [&f](const char* name) {
            QFile file(f.programm.projectFolder() + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray loks = datei("EC2Loks.lda");
        const QByteArray mags = datei("EC2MagnetArt.ma2");
        ASSERT_FALSE(loks.isEmpty());
        f.programm.settings.GleiskontaktAnzahl = 48;
        f.driver->modell().LoksImmerVonZentraleLaden = true;
        f.driver->modell().MagnetartikelImmerVonZentraleLaden = true;
        f.connect();
        std::map<QString, QByteArray> replies = EcosAntworten();
        if (row.ende == Ende::Stumm) {
            replies.erase("get(1, info)");
        }
        for (int step = 0; step < 9; ++step) {
            f.answerEachStep(replies);
        }
        ASSERT_TRUE(f.driver->gelesen().module) << row.name;
        ASSERT_EQ(f.driver->loks().size(), 2u) << row.name << ": the station's locomotives were read";
        if (row.ende == Ende::Stumm) {
            f.scheduler.advance(TProtokolEcos::AntwortWarteMs);
            EXPECT_EQ(f.dialogs.informations, QStringList({"Die Zentrale antwortet nicht (Schritt 2: get(1, info))"})) << row.name;
        } else if (row.ende == Ende::Trennen) {
            f.bus.broadcast(Msg::WM_TRENNEN, 8, 0);
        } else {
            if (row.ende == Ende::NochmalVerbunden) {
                f.bus.broadcast(Msg::WM_VERBUNDEN, 8, 0);
            }
            f.link.drop();
        }
        EXPECT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Getrennt) << row.name;
        EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 48) << row.name;
        EXPECT_TRUE(f.programm.settings.S88Module.empty()) << row.name;
        EXPECT_EQ(datei("EC2Loks.lda"), loks) << row.name;
        EXPECT_EQ(datei("EC2MagnetArt.ma2"), mags) << row.name;
        EXPECT_EQ(f.driver->loks().size(), 4u) << row.name << ": the placeholders again";
        EXPECT_EQ(f.driver->magTabelle()[5], "00000") << row.name;
        EXPECT_EQ(f.driver->magTabelle()[1], "20001") << row.name;

        // The next sign-on reads neither list and saves the lists it holds: still the old ones.
        f.scheduler.advance(60000);
        f.driver->modell().LoksImmerVonZentraleLaden = false;
        f.driver->modell().MagnetartikelImmerVonZentraleLaden = false;
        f.connect();
        for (int step = 0; step < 12; ++step) {
            f.answerEachStep(EcosAntworten());
        }
        ASSERT_EQ(f.driver->zustand(), TProtokolEcos::Zustand::Betrieb) << row.name;
        EXPECT_EQ(datei("EC2Loks.lda"), loks) << row.name;
        EXPECT_EQ(datei("EC2MagnetArt.ma2"), mags) << row.name;
        EXPECT_EQ(f.programm.settings.GleiskontaktAnzahl, 32) << row.name << ": a complete sign-on takes the modules";
    }
}
