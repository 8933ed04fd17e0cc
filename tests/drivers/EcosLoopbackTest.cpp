// The real ECoS-protocol drivers over TCP against the simulator on loopback, in the full program
// (main window, contact table, start window), for all three command-station types.
#include "common/RecordingReceiver.h"
#include "core/ScaledScheduler.h"
#include "common/ScriptedDialogs.h"
#include "common/WaitFor.h"
#include "core/Clock.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "program/StartProgram.h"
#include "diagram/GleisBild.h"
#include "program/TTrassolin.h"
#include "drivers/ecos/EcosListen.h"
#include "drivers/ecos/TProtokolEcos.h"
#include "operation/BetriebsDaten.h"
#include "operation/ZugVerfolgung.h"
#include "operation/Zug.h"
#include "EcosProbe.h"
#include "drivers/EcosStoerungen.h"
#include "EcosSimulator.h"
#include "settings/ProjectSettingsFile.h"
#include "settings/TSystem.h"
#include "vehicles/LokVerbindenPanel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
constexpr qint64 Faster = 20; // 3 s attempts take 150 ms, the registration about half a second

const char* kScenario = R"(
info "ECoS2" 0.5 4.2.6 2.0
loco 1002 16 MMFKT "V 160"
loco 1003 80 MM14 "DB 103"
accessory 20000 5 "Weiche 5"
accessory 20001 6 "Signal 6"
module 100
module 101
)";

// Runs the whole program against the simulator over real loopback TCP. The members are declared so
// that the temporary folder, bus, scheduler, clock and dialogs exist before the constructor builds
// the program, window and simulator from them.
struct Loopback {
    QTemporaryDir root;
    MessageBus bus;
    // Every scheduled delay runs scaled by Faster, so the driver's waits and retries pass in real
    // time fast enough for WaitFor.
    ScaledScheduler scheduler{Faster};
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 20, 30))};
    ScriptedDialogs dialogs;
    // Built in the constructor, together with the window and the simulator, so that the settings
    // can be set between those steps.
    std::unique_ptr<Programm> programm;
    std::unique_ptr<ProgrammFenster> fenster;
    std::unique_ptr<Sim::EcosServer> sim;
    RecordingReceiver recorder;
    // Owned by the window and valid only until the window is reset.
    TProtokolEcos* driver = nullptr;

    // The order matters: the simulator must listen before its port goes into the settings, and the
    // settings must name the station before the window creates its TCP transports.
    explicit Loopback(int typ)
    {
        programm = std::make_unique<Programm>(bus, scheduler, clock, dialogs, root.path() + QStringLiteral("/"));
        QDir().mkpath(programm->projectFolder());
        // Parses kScenario and dereferences the result without checking it;
        // ScenarioAndControlCommands asserts that this text parses.
        sim = std::make_unique<Sim::EcosServer>(*Sim::Scenario::parse(QString::fromLatin1(kScenario)));
        // Port 0 lets the system pick a free port, which port() then reports.
        EXPECT_TRUE(sim->listen(0));
        programm->settings.ZentraleTyp = typ;
        programm->settings.IpAddress = QStringLiteral("127.0.0.1");
        programm->settings.IpPort = sim->port();
        fenster = std::make_unique<ProgrammFenster>(*programm); // TCP transports
        bus.attach(&recorder);
        // Returns the window's driver for this station type; the test never deletes it.
        driver = fenster->ecosProtokol(typ);
        // With both options on, the sign-on reads the locomotive and accessory lists from the
        // station instead of from project files.
        driver->modell().LoksImmerVonZentraleLaden = true;
        driver->modell().MagnetartikelImmerVonZentraleLaden = true;
        // A train linked to locomotive 1002, so the driver registers for its events.
        auto zug = std::make_unique<TZug>(&programm->bus, &programm->settings);
        zug->ECOSID = QStringLiteral("1002");
        zug->Addr = 16;
        fenster->betriebsdaten().ZugListe.push_back(std::move(zug));
    }
    // The recorder is declared after the window and would be destroyed first, so it is detached
    // before the window goes in case the window broadcasts during its teardown. Resetting the
    // window explicitly also stops the driver while the simulator still exists, which reverses the
    // default member order.
    ~Loopback()
    {
        bus.detach(&recorder);
        fenster.reset();
        sim.reset();
    }
    bool betrieb() const { return driver->zustand() == TProtokolEcos::Zustand::Betrieb; }
    // Matches one exact command text in the simulator's log, spacing included.
    bool simSaw(const QString& command) const { return sim->station().commands().contains(command); }
};

class EcosLoopback : public ::testing::TestWithParam<int> {};
} // namespace

// One long run over one connection: sign-on, lists, switching, feedback, driving, power, lost
// link, reconnect and orderly disconnect. Each step depends on the state the step before it left.
TEST_P(EcosLoopback, ConnectRegisterSwitchFeedbackDriveAndReconnect)
{
    const int typ = GetParam();
    Loopback f(typ);
    f.bus.broadcast(Msg::WM_VERBINDEN, typ, 0);
    // WaitFor returns false if the condition stays false, which ends the test here.
    ASSERT_TRUE(WaitFor([&] { return f.betrieb(); })) << "registration did not finish";
    // Each sign-on message must come exactly once; a repeated broadcast would show up as a count
    // of 2.
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBUNDEN), 1);
    EXPECT_TRUE(f.programm->zentrale.ZentraleVerbunden);
    EXPECT_EQ(f.recorder.count(Msg::WM_LOK_DATEN_ID_PROTOCOL), 1);
    EXPECT_EQ(f.recorder.count(Msg::WM_MAG_DATEN_OK), 1);
    ASSERT_TRUE(f.recorder.saw(Msg::WM_S88_EINGELESEN));
    // Two modules with 16 ports each, as the simulator answers queryObjects, give the 32 contacts.
    EXPECT_EQ(*f.recorder.last(Msg::WM_S88_EINGELESEN), (CoreMessage{Msg::WM_S88_EINGELESEN, 2, 32}));
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDENFERTIG), 1);
    // This comparison is broadcast by the main window in reaction to the driver's messages, not by
    // the driver itself.
    EXPECT_EQ(f.recorder.count(Msg::WM_LOK_DATEN_VERGLEICHEN_OK), 1) << "the main window asked for the comparison";
    EXPECT_EQ(f.driver->modell().ZentraleLabel, "ECoS2");
    EXPECT_FALSE(f.recorder.saw(Msg::WM_VERBINDENERROR));

    // Lists read and written.
    ASSERT_EQ(f.driver->loks().size(), 2u);
    EXPECT_EQ(f.driver->loks()[0].Name, "V 160");
    // The scenario's MMFKT locomotive is listed as MFX, and its MM14 locomotive as MOTOROLA.
    EXPECT_EQ(f.driver->loks()[0].Protokoll, "MFX");
    EXPECT_EQ(f.driver->loks()[1].Protokoll, "MOTOROLA");
    EXPECT_TRUE(f.driver->loks()[0].InDatenbank);
    // The accessory table is indexed by address: address 6 holds the object id 20001 of "Signal
    // 6".
    EXPECT_EQ(f.driver->magTabelle()[6], "20001");
    EXPECT_EQ(f.driver->magnetArtikel()[1].Name, "Signal 6");
    EXPECT_EQ(f.driver->modulAnzahl(), 2);
    const QString prefix = f.driver->variante().dateiPrefix;
    // The lists are written under the variant's file prefix and read back through the public
    // readers, so the files themselves are checked and not only the driver's memory.
    EXPECT_EQ(LokListeLesen(f.programm->projectFolder() + prefix + "Loks.lda").loks.size(), 2u);
    EXPECT_EQ(MagListeLesen(f.programm->projectFolder() + prefix + "MagnetArt.ma2").mags.size(), 2u);
    EXPECT_TRUE(f.simSaw("request(1002, view)")) << "the linked locomotive is registered";
    // The vehicle window links articles with the list the driver read.
    ASSERT_TRUE(f.fenster->lokVerbinden().Oeffnen());
    EXPECT_EQ(f.fenster->lokVerbinden().Loks().size(), 2u);
    f.fenster->lokVerbinden().Schliessen();

    // A turnout.
    f.bus.broadcast(Msg::WM_MAG, 6, 1);
    ASSERT_TRUE(WaitFor([&] { return f.sim->station().accessory(20001)->state == 1; }));

    // Feedback: port 3 of the second module is contact 19.
    f.sim->station().setPort(101, 3, true);
    ASSERT_TRUE(WaitFor([&] { return f.fenster->gleisbild().Kontakte().Besetzt(19); }));
    EXPECT_EQ(*f.recorder.last(Msg::WM_S88_CHANGE2), (CoreMessage{Msg::WM_S88_CHANGE2, 2, 4}));
    f.sim->station().setPort(101, 3, false);
    // Freeing the port must clear the contact too, not just set it.
    ASSERT_TRUE(WaitFor([&] { return !f.fenster->gleisbild().Kontakte().Besetzt(19); }));

    // A hand controller drives the linked locomotive: its train shows the speed, and the
    // program's stop after it reaches the station although the program asked for 0 before.
    auto eigener = std::make_unique<TZug>(&f.programm->bus, &f.programm->settings);
    eigener->Addr = 16;
    eigener->ECOSID = QStringLiteral("1002");
    TZug* zug = eigener.get();
    f.fenster->betriebsdaten().ZugListe.push_back(std::move(eigener));
    // The program's last request is now 0, so the stop after the hand controller's 40 asks for an
    // unchanged value and must still be sent.
    zug->Set_Speed(0);
    f.sim->station().handSpeed(1002, 40);
    ASSERT_TRUE(WaitFor([&] { return zug->ZugSpeed == 40; }));
    EXPECT_EQ(*f.recorder.last(Msg::WM_LOKSPEED_CHANGE), (CoreMessage{Msg::WM_LOKSPEED_CHANGE, 16, 40}));
    zug->Set_Speed(0);
    ASSERT_TRUE(WaitFor([&] { return f.sim->station().loco(1002)->speed == 0; }));

    // The program drives it too.
    f.bus.broadcast(Msg::WM_LOKSPEED, QStringLiteral("1002"), 12);
    ASSERT_TRUE(WaitFor([&] { return f.sim->station().loco(1002)->speed == 12; }));

    // Power both ways.
    f.bus.broadcast(Msg::WM_POWERON_SENDEN, typ, 0);
    // The main window's flag follows the station, and the station's power is checked too.
    ASSERT_TRUE(WaitFor([&] { return f.fenster->hauptfenster().PowerAn; }));
    EXPECT_TRUE(f.sim->station().power());
    f.sim->station().setPower(false); // the stop key on the command station
    ASSERT_TRUE(WaitFor([&] { return !f.fenster->hauptfenster().PowerAn; }));

    // The link breaks; connecting again restarts the reader.
    ASSERT_TRUE(WaitFor([&] { return zug->ZugSpeed == 12; })) << "the station's echo of the program's speed";
    f.recorder.messages.clear();
    // Closes every client connection on the simulator's side without any protocol farewell.
    f.sim->dropAll();
    ASSERT_TRUE(WaitFor([&] { return f.recorder.saw(Msg::WM_GETRENNT); }));
    EXPECT_FALSE(f.programm->zentrale.ZentraleVerbunden);
    // A lost link must stop the reader as well as clear the connected flag, or the reconnect would
    // find one still running.
    EXPECT_FALSE(f.driver->readerLaeuft());
    // Meanwhile the station stopped the locomotive (restarted, or stopped it itself); nobody
    // listened. After signing on again the train shows the station's speed, and the program's
    // next speed is sent.
    f.sim->station().handSpeed(1002, 0);
    f.bus.broadcast(Msg::WM_VERBINDEN, typ, 0);
    ASSERT_TRUE(WaitFor([&] { return f.betrieb(); }));
    // After signing on again the driver asks for the linked locomotive's speed and direction
    // instead of keeping its old value.
    EXPECT_TRUE(f.simSaw("get(1002, speed, dir)"));
    ASSERT_TRUE(WaitFor([&] { return zug->ZugSpeed == 0; })) << "still shows the speed from before the lost link";
    zug->Set_Speed(12);
    ASSERT_TRUE(WaitFor([&] { return f.sim->station().loco(1002)->speed == 12; }));
    // Feedback after the reconnect shows that the module events were registered again: port 1 of
    // the first module is contact 1.
    f.sim->station().setPort(100, 1, true);
    ASSERT_TRUE(WaitFor([&] { return f.fenster->gleisbild().Kontakte().Besetzt(1); }));

    // Orderly disconnect.
    f.recorder.messages.clear();
    // An orderly disconnect releases the station's view and the accessory it controlled, and
    // switches the track power off.
    f.bus.broadcast(Msg::WM_TRENNEN, typ, 0);
    ASSERT_TRUE(WaitFor([&] { return f.recorder.saw(Msg::WM_GETRENNT) && f.sim->clientCount() == 0; }));
    EXPECT_TRUE(f.simSaw("release(1, view)"));
    EXPECT_TRUE(f.simSaw("release(20001, control)"));
    EXPECT_FALSE(f.sim->station().power());
    EXPECT_FALSE(f.programm->zentrale.ZentraleVerbunden);
}

// The port is free but refused, so every attempt fails. The error dialog and WM_VERBINDENERROR
// must come once, after the third attempt, and not once per attempt.
TEST_P(EcosLoopback, RefusedConnectionGivesExactlyOneErrorAfterTheLastAttempt)
{
    const int typ = GetParam();
    Loopback f(typ);
    // A port nobody listens on.
    QTcpServer probe;
    // Listening on port 0 gets a free port, and closing it at once leaves a port that refuses
    // connections.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    f.programm->settings.IpPort = probe.serverPort();
    probe.close();
    f.bus.broadcast(Msg::WM_VERBINDEN, typ, 0);
    ASSERT_TRUE(WaitFor([&] { return f.recorder.saw(Msg::WM_VERBINDENERROR); }));
    EXPECT_EQ(f.driver->versuche(), 3);
    // The log text is joined into the failure output so that the logged attempts can be seen when
    // the count is off.
    EXPECT_TRUE(f.driver->modell().infoLog.filter("ClientSocketError!!").size() == 2) << f.driver->modell().infoLog.join('\n').toStdString();
    EXPECT_EQ(f.dialogs.asked, QStringList({"Zentrale konnte nicht verbunden werden!!"}));
    // Nothing more comes (bounded look: ten more attempt periods).
    const qint64 until = f.scheduler.now() + 30000;
    // The result is ignored; WaitFor only serves to let scheduled time pass until then.
    WaitFor([&] { return f.scheduler.now() > until; });
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDENERROR), 1);
    EXPECT_FALSE(f.programm->zentrale.ZentraleVerbunden);
}

// The same tests run for station types 8, 7 and 5.
INSTANTIATE_TEST_SUITE_P(Types, EcosLoopback, ::testing::Values(8, 7, 5));

// A hand controller at the station drives, turns and switches the linked locomotive: its train,
// its panel and its train-tracking row show it.
TEST(EcosLoopbackHandregler, SpeedDirectionAndFunctionsReachTheTrainItsPanelAndItsRow)
{
    Loopback f(8);
    // The train the constructor linked to locomotive 1002.
    TZug& zug = *f.fenster->betriebsdaten().ZugListe.front();
    // A database number and a name for the train before ZugAufnehmen adds it to the train-tracking
    // rows.
    zug.ZugDatanbankNr = 1;
    zug.ZugName = QStringLiteral("V 160");
    TZugVerfolgung& verfolgung = f.fenster->zugVerfolgung();
    verfolgung.ZugAufnehmen(zug);
    int gezeichnet = 0;
    // Counts the train's change notifications and is reset before each step, so that each step
    // must trigger its own redraw.
    const int beobachter = zug.Beobachten([&gezeichnet] { ++gezeichnet; });
    f.bus.broadcast(Msg::WM_VERBINDEN, 8, 0);
    ASSERT_TRUE(WaitFor([&] { return f.betrieb(); }));
    // Drives the simulator through its text control commands, the way a hand controller would act
    // at the station.
    Sim::EcosControl control(*f.sim);

    EXPECT_EQ(control.execute(QStringLiteral("speed 1002 40")), "OK");
    ASSERT_TRUE(WaitFor([&] { return zug.ZugSpeed == 40; }));
    EXPECT_EQ(verfolgung.Zeilen().front().Speed, 40);
    EXPECT_GT(gezeichnet, 0);

    gezeichnet = 0;
    EXPECT_EQ(control.execute(QStringLiteral("dir 1002 1")), "OK");
    ASSERT_TRUE(WaitFor([&] { return zug.ZugRichtung == 1; }));
    // Turning makes the station stop the locomotive, and the driver must pass that 0 on together
    // with the direction.
    EXPECT_EQ(zug.ZugSpeed, 0) << "the station stopped it to turn it";
    EXPECT_EQ(verfolgung.Zeilen().front().Speed, 0);
    EXPECT_GT(gezeichnet, 0);

    gezeichnet = 0;
    EXPECT_EQ(control.execute(QStringLiteral("func 1002 3 1")), "OK");
    ASSERT_TRUE(WaitFor([&] { return zug.Funktion[3]; }));
    EXPECT_GT(gezeichnet, 0);
    EXPECT_EQ(control.execute(QStringLiteral("func 1002 3 0")), "OK");
    ASSERT_TRUE(WaitFor([&] { return !zug.Funktion[3]; }));

    // The program's own speed after the hand controller's stop goes out.
    zug.Set_Speed(40);
    ASSERT_TRUE(WaitFor([&] { return f.sim->station().loco(1002)->speed == 40; }));
    // The observer captures a local variable by reference, so it is removed before that variable
    // goes out of scope.
    zug.NichtMehrBeobachten(beobachter);
}

// The sign-on against the simulator, with the disturbances of EcosStoerungen.h put into the
// station's replies by its "inject reply" control, in a loaded project whose settings file the
// driver writes only after a complete sign-on.
TEST(EcosLoopbackStoerung, DisturbedSignOnReadsRightOrFailsAndKeepsNothing)
{
    // Yields an empty array when the file cannot be opened, so a missing file compares unequal to
    // any saved contents.
    const auto lesen = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A fresh program and simulator for each disturbance, so no row sees state left behind by
    // another.
    for (const EcosStoerung& row : EcosStoerungen()) {
        Loopback f(8);
        QDir().mkpath(f.programm->programFolder + QStringLiteral("data")); // a loaded project saves its parameter file there
        // 48 differs from the 32 contacts the scenario gives, so a written settings file can be
        // told apart from the saved one.
        f.programm->settings.GleiskontaktAnzahl = 48;
        f.programm->ProjektDateiGeladen = true;
        ASSERT_TRUE(f.fenster->system().SaveProjectSettings());
        const QString pro = f.programm->projectFile(QStringLiteral(".pro"));
        const QByteArray vorher = lesen(pro);
        // The settings file writes the count with three digits.
        ASSERT_TRUE(vorher.contains("Anzahl Gleisbesetztmelder:048"));
        Sim::EcosControl control(*f.sim);
        bool injiziert = false;
        // Injects at most once per row, at the first command that matches the row's command text;
        // nachZeilen and the hex bytes are passed on unchanged to the control command.
        QObject::connect(f.sim.get(), &Sim::EcosServer::commandReceived, f.sim.get(), [&](const QString& line) {
            if (!injiziert && line == QLatin1String(row.befehl)) {
                injiziert = true;
                const QString inject = QStringLiteral("inject reply %1 hex %2").arg(row.nachZeilen).arg(QLatin1String(row.bytes.toHex()));
                EXPECT_EQ(control.execute(inject), "OK") << row.name;
            }
        });
        const qint64 start = f.scheduler.now();
        f.bus.broadcast(Msg::WM_VERBINDEN, 8, 0);
        // The sign-on ends either in operation or with a message for the user; up to 30000 ms of
        // wait are allowed for slow disturbances.
        ASSERT_TRUE(WaitFor([&] { return f.betrieb() || !f.driver->modell().Meldung.isEmpty(); }, 30000)) << row.name;
        EXPECT_TRUE(injiziert) << row.name;
        // Type 8 writes its lists with the EC2 prefix.
        const QString loks = f.programm->projectFolder() + QStringLiteral("EC2Loks.lda");
        const QString mags = f.programm->projectFolder() + QStringLiteral("EC2MagnetArt.ma2");
        // A row without a message must be read as if undisturbed: the settings are written with
        // the station's 32 contacts and both lists are saved.
        if (row.meldung.isEmpty()) {
            EXPECT_TRUE(f.dialogs.informations.isEmpty()) << row.name;
            ErwarteRichtigGelesen(*f.driver, f.recorder, row.name);
            EXPECT_TRUE(lesen(pro).contains("Anzahl Gleisbesetztmelder:032")) << row.name;
            EXPECT_EQ(LokListeLesen(loks).loks.size(), 2u) << row.name;
            EXPECT_EQ(MagListeLesen(mags).mags.size(), 2u) << row.name;
        } else {
            // A failed sign-on shows exactly the row's message, disconnects, and leaves the
            // settings file, the contact count and the list files as they were before.
            EXPECT_EQ(f.dialogs.informations, QStringList({row.meldung})) << row.name;
            ASSERT_TRUE(WaitFor([&] { return f.recorder.saw(Msg::WM_GETRENNT) && f.sim->clientCount() == 0; })) << row.name;
            EXPECT_EQ(lesen(pro), vorher) << row.name;
            EXPECT_EQ(f.programm->settings.GleiskontaktAnzahl, 48) << row.name;
            EXPECT_FALSE(QFile::exists(loks)) << row.name;
            EXPECT_FALSE(QFile::exists(mags)) << row.name;
        }
        // Checks the station's command log against the time the sign-on took.
        ErwarteBegrenzt(f.sim->station().commands(), f.scheduler.now() - start, row.name);
    }
}

TEST(EcosSimulator, ScenarioAndControlCommands)
{
    QString error;
    EXPECT_FALSE(Sim::Scenario::parse(QStringLiteral("loco 12 3 DCC28 \"x\""), &error).has_value());
    EXPECT_EQ(error, "line 1: loco id 1000..9999 and address expected");
    EXPECT_FALSE(Sim::Scenario::parse(QStringLiteral("# ok\nmodule 100\nturntable 1"), &error).has_value());
    EXPECT_EQ(error, "line 3: unknown item: turntable 1");
    const std::optional<Sim::Scenario> s = Sim::Scenario::parse(QString::fromLatin1(kScenario));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->locos[0].name, "V 160");
    EXPECT_EQ(s->accessories[1].addr, 6);

    Sim::EcosServer server(*s);
    Sim::EcosControl control(server);
    const struct {
        const char* line;
        const char* answer;
    } rows[] = {
        {"occupy 100 3", "OK"}, {"occupy 100 17", "ERROR unknown object"}, {"free 102 1", "ERROR unknown object"},
        {"state 101 8001", "OK"}, {"speed 1002 30", "OK"}, {"speed 1999 30", "ERROR unknown object"},
        {"func 1002 3 1", "OK"}, {"func 1002 29 1", "ERROR unknown object"}, {"func 1999 3 1", "ERROR unknown object"},
        {"power go", "OK"}, {"delay 10", "OK"}, {"quit", "BYE"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(control.execute(QString::fromLatin1(row.line)), QString::fromLatin1(row.answer)) << row.line;
    }
    // A command the control does not know is answered with an error text beginning "ERROR occupy".
    EXPECT_TRUE(control.execute(QStringLiteral("jump")).startsWith("ERROR occupy"));
    // Occupying port 3 sets bit value 4 in the first module's state, counting port 1 as bit value
    // 1.
    EXPECT_EQ(server.station().layout().modules[0].state, 4u);
    // "state" sets the raw value, given in hexadecimal: 8001 becomes 0x8001.
    EXPECT_EQ(server.station().layout().modules[1].state, 0x8001u);
    EXPECT_EQ(server.station().loco(1002)->func[3], 1);
    EXPECT_TRUE(control.execute(QStringLiteral("dir 1002 2")).startsWith("ERROR occupy")) << "a direction is 0 or 1";
    EXPECT_EQ(control.execute(QStringLiteral("dir 1002 1")), "OK");
    EXPECT_EQ(server.station().loco(1002)->speed, 0) << "turned: the station stops it";
    EXPECT_EQ(server.station().loco(1002)->dir, 1);
    EXPECT_TRUE(server.station().power());

    // Protocol answers of the station itself, without sockets.
    Sim::EcosStation& st = server.station();
    EXPECT_EQ(st.handle(1, QStringLiteral("queryObjects(10, addr, name)")),
              QByteArray("<REPLY queryObjects(10, addr, name)>\r\n1002 addr[16] name[\"V 160\"]\r\n1003 addr[80] name[\"DB 103\"]\r\n<END 0 (OK)>\r\n"));
    // Setting a speed without first taking control of the locomotive is refused with
    // NERROR_NOCONTROL.
    EXPECT_EQ(st.handle(1, QStringLiteral("set(1002, speed[3])")),
              QByteArray("<REPLY set(1002, speed[3])>\r\n<END 25 (NERROR_NOCONTROL)>\r\n"));
    EXPECT_EQ(st.handle(1, QStringLiteral("get(9999, addr)")), QByteArray("<REPLY get(9999, addr)>\r\n<END 15 (NERROR_UNKNOWNID)>\r\n"));
    // Only the two modules of the scenario are listed, each with 16 ports.
    EXPECT_EQ(st.handle(1, QStringLiteral("queryObjects(26,ports)")),
              QByteArray("<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n101 ports[16]\r\n<END 0 (OK)>\r\n"));
}

namespace {
// A project folder whose settings name an ECoS-protocol station at 127.0.0.1:`port`.
QString probeProject(const QTemporaryDir& root, int typ, int port)
{
    const QString folder = root.path() + QStringLiteral("/Projekte/Probe");
    QDir().mkpath(folder);
    ProjectSettings settings;
    settings.ZentraleTyp = typ;
    settings.IpAddress = QStringLiteral("127.0.0.1");
    settings.IpPort = port;
    ProjectFileContext context;
    context.programFolder = root.path() + u'/';
    context.projectName = QStringLiteral("Probe");
    context.dateText = QStringLiteral("11.12.2026");
    QString error;
    EXPECT_TRUE(SaveProjectSettingsFile(folder + QStringLiteral("/Probe.pro"), settings, context, &error)) << error.toStdString();
    return folder;
}
} // namespace

// The probe reads what the station holds without writing into the project or changing the
// station's power.
TEST(EcosProbeTool, ReportsWhatTheStationHoldsAndLeavesTheProjectAlone)
{
    Sim::EcosServer sim(*Sim::Scenario::parse(QString::fromLatin1(kScenario)));
    ASSERT_TRUE(sim.listen(0));
    QTemporaryDir root;
    const QString folder = probeProject(root, 8, sim.port());
    // Switching the power on first lets the test see that the probe neither stops nor toggles it.
    sim.station().setPower(true); // trains may be running: the probe leaves the power on
    const EcosProbeResult result = EcosProbe(folder, Faster, 60000);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.report.contains("Gleisspannung: an (unverändert)")) << result.report.join('\n').toStdString();
    EXPECT_TRUE(result.report.contains("Loks: 2")) << result.report.join('\n').toStdString();
    EXPECT_TRUE(result.report.contains("  1002 Adresse 16 MFX 128 Fahrstufen \"V 160\""));
    EXPECT_TRUE(result.report.contains("  20001 Adresse 6 \"Signal 6\""));
    EXPECT_TRUE(result.report.contains("Rückmeldemodule: 2 (32 Gleiskontakte)"));
    // Only the settings file remains: the probe writes no list files or other files into the
    // folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Probe.pro"}));
    EXPECT_TRUE(WaitFor([&] { return sim.clientCount() == 0; })) << "the probe disconnects";
    EXPECT_TRUE(sim.station().power());
    EXPECT_FALSE(sim.station().commands().contains("set(1, stop)"));

    const struct {
        int typ;
        int port;
        const char* error;
    } failures[] = {
        {6, sim.port(), "Die Zentrale des Projekts (Typ 6, Märklin Central Station 2) spricht nicht das ECoS-Protokoll"},
        {8, 1, "Zentrale konnte nicht verbunden werden (keine Verbindung nach den Verbindungsversuchen)"},
    };
    for (const auto& row : failures) {
        QTemporaryDir other;
        const EcosProbeResult failed = EcosProbe(probeProject(other, row.typ, row.port), Faster, 60000);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.error, QString::fromUtf8(row.error));
    }
}

// The tool's probe picks the probe of the project's type; a type without a driver is named.
TEST(ProbeTool, ATypeWithoutDriverIsNamed)
{
    const struct {
        int typ;
        const char* error;
    } rows[] = {
        {6, "Zentrale Märklin Central Station 2 wird noch nicht unterstützt"},
        {9, "Zentrale Roco-Fleischmann Z21 wird noch nicht unterstützt"},
        {4, "Zentrale Uhlenbrock IB-COM wird noch nicht unterstützt"},
    };
    for (const auto& row : rows) {
        QTemporaryDir root;
        // Probe chooses the tool for the project's type; types without a driver fail with the
        // station's name in the error.
        const ProbeResult result = Probe(probeProject(root, row.typ, 1), Faster, 60000);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QString::fromUtf8(row.error));
    }
    // A folder without a project file fails with an error beginning "Keine Projektdatei".
    QTemporaryDir leer;
    EXPECT_TRUE(
        Probe(leer.path() + QStringLiteral("/Projekte/Fehlt"), Faster, 60000).error.startsWith("Keine Projektdatei"));
}
