/*
 * Drives the program's connection sequence and main-window state rules through the program
 * fixture, using its scheduler for time, its bus for driver messages, its recorder for sent
 * messages and its dialog object for prompts. EcosProject rewrites the default project so it
 * connects through driver 8, starts the program and detaches that driver, so each test broadcasts
 * the driver's answers itself. Tests open a project, advance the scheduler in milliseconds and,
 * after each step, check the info window's progress and log, the status panels, the picture mode
 * and the control state. The control-state table test checks every control element against a
 * four-state code.
 */
#include "common/ProgramFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {
// A project on an ECoS 2, started and shown.
struct EcosProject : ProgramFixture {
    // The order matters: the project file is edited before start() so the program reads the ECoS
    // line at start-up, and the line is matched with its CRLF on both sides so only a whole line
    // is replaced.
    EcosProject()
    {
        info().ShowStartWindow();
        QByteArray pro = read("Projekte/Default/Default.pro");
        pro.replace("\r\n02 IB1\r\n", "\r\n08 LAN ECOS 2\r\n");
        write("Projekte/Default/Default.pro", pro);
        start();
        withoutDriver(8); // the test plays the driver's answers
        info().ShowStartWindow();
        // Start-up sends messages of its own, so the recorder is emptied here and every count in a
        // test starts at zero.
        recorder.messages.clear();
    }
    // Returns the log lines added since index from, so a test can compare only the lines one step
    // produced.
    QStringList newLog(qsizetype from) const { return fenster->info().logTexts().mid(from); }
};
} // namespace

// File loading has a fixed delay chain of 3500 ms before the connect request goes out. Progress
// then reaches 15, drops to 11 when the link is reported, and each later driver report raises it
// by one.
TEST(ConnectionSequence, ConnectVariantLoadsThenConnectsAndFollowsTheDriver)
{
    EcosProject f;
    const qsizetype before = f.info().logTexts().size();
    f.info().OpenProject(true);
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Gesperrt);
    EXPECT_FALSE(f.info().buttonsEnabled);
    // advance(0) runs only the work that is already due, which puts the progress bar at 2.
    f.scheduler.advance(0);
    EXPECT_EQ(f.info().progressPosition, 2);
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDEN), 0);
    // At 3499 ms the connect request is still pending; the next millisecond sends it exactly once,
    // carrying 8 as its first parameter.
    f.scheduler.advance(3499);
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDEN), 0) << "files load first, with their waits";
    f.scheduler.advance(1);
    ASSERT_EQ(f.recorder.count(Msg::WM_VERBINDEN), 1);
    EXPECT_EQ(f.recorder.messages.back(), (CoreMessage{Msg::WM_VERBINDEN, 8, 0}));
    EXPECT_EQ(f.newLog(before), QStringList({"* 10:20:30 Haltestellen geöffnet - V41", "* 10:20:30 Gleisbild Elemente erstellen",
                                              "* 10:20:30 MagnetArt Liste erstellen", "* 10:20:30 Gleisplan geöffnet - V 34", "* 10:20:30 Züge erstellt - V 41",
                                              "* 10:20:30 Fahrstrassen erstellt - V41", "* 10:20:30 AblaufSteuerung erstellt",
                                              "* 10:20:30 Mit Ecos 2 verbinden"}));
    EXPECT_EQ(f.info().progressPosition, 15);
    EXPECT_FALSE(f.info().visible);
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Betrieb);
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::Betrieb);
    EXPECT_EQ(f.info().closeHint, "InfoForm Schliessen");

    // The driver reports the link and its reading.
    const qsizetype connected = f.info().logTexts().size();
    // The broadcast plays the driver reporting the link. It sets the station flag, resets progress
    // to 11 and writes the connection date into the third line of the parameter file.
    f.bus.broadcast(Msg::WM_VERBUNDEN, 8, 0);
    EXPECT_TRUE(f.programm->zentrale.ZentraleVerbunden);
    EXPECT_EQ(f.info().progressPosition, 11);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Modus : Daten werden von ECOS 2 gelesen");
    EXPECT_EQ(f.haupt().verbindenMenuText(), "Zentrale Trennen");
    // Splitting on LF leaves the CR of the CRLF line ending, which is why the expected line ends
    // in \r.
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat").split('\n')[2], "LetzteMalVerbundenMitZentrale 11.12.2026\r");
    EXPECT_EQ(f.system().letztesMalVerbunden, "Letztes Mal Verbunden mit Ecos 2  am 11.12.2026");
    f.bus.broadcast(Msg::WM_LOK_DATEN_ID_PROTOCOL, 0, 0);
    EXPECT_EQ(f.info().progressPosition, 12);
    f.bus.broadcast(Msg::WM_MAG_DATEN_OK, 0, 0);
    EXPECT_EQ(f.info().progressPosition, 13);
    // The two parameters, 6 and 96, come back in the status log as the module count and the
    // track-contact count.
    f.bus.broadcast(Msg::WM_S88_EINGELESEN, 6, 96);
    EXPECT_EQ(f.info().progressPosition, 14);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), " Rückmelde-Dekoder eingelesen");
    // The recorder is cleared here so that names() lists only what the program sends in reply to
    // VERBINDENFERTIG: a loco compare with 8 as second parameter, a magnet compare with 8 as
    // first, then VERBINDENFERTIG itself.
    f.recorder.messages.clear();
    f.bus.broadcast(Msg::WM_VERBINDENFERTIG, 0, 0);
    EXPECT_EQ(f.info().progressPosition, 15);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Modus : Betrieb");
    EXPECT_EQ(f.recorder.names(), QStringList({"LOK_DATEN_VERGLEICHEN", "MAGVERGLEICHEN", "VERBINDENFERTIG"}));
    EXPECT_EQ(f.recorder.messages[0], (CoreMessage{Msg::WM_LOK_DATEN_VERGLEICHEN, 0, 8}));
    EXPECT_EQ(f.recorder.messages[1], (CoreMessage{Msg::WM_MAGVERGLEICHEN, 8, 0}));
    f.bus.broadcast(Msg::WM_POWERON, 8, 0);
    EXPECT_TRUE(f.haupt().PowerAn);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Zentrale), "ESU 50210 ECoS 2 (Power ON)");
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Verbunden mit ESU 50210 ECoS 2 (Power ON)");
    EXPECT_EQ(f.newLog(connected), QStringList({"*10:20:30** Verbunden mit Ecos 2", "*10:20:30** RecieveLOK_DATEN_ID_PROTOCOL",
                                                "*10:20:30** Magnet Artikel eingelesen",
                                                "*10:20:30** S88 eingelesen : S88 Module : 6 Gleiskontakte : 96",
                                                "*10:20:30** Verbindung mit ESU 50210 ECoS 2aufgebaut **",
                                                "*10:20:30***** PowerOn *****"}));

    // Disconnecting clears the station flag and power, empties the mode panel, sets the picture to
    // NichtVerbunden and restores the menu text.
    f.bus.broadcast(Msg::WM_GETRENNT, 0, 0);
    EXPECT_FALSE(f.programm->zentrale.ZentraleVerbunden);
    EXPECT_FALSE(f.haupt().PowerAn);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "");
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::NichtVerbunden);
    EXPECT_EQ(f.haupt().verbindenMenuText(), "Verbinden mit Zentrale");
}

// Opening without a station still loads for 3500 ms. The magnet compare follows 2000 ms later, at
// 5500 ms. After that, even a further minute never sends a connect request.
TEST(ConnectionSequence, WithoutCommandStationNeverConnects)
{
    EcosProject f;
    f.info().OpenProject(false);
    f.scheduler.advance(3500);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "");
    f.scheduler.advance(1999);
    EXPECT_EQ(f.recorder.count(Msg::WM_MAGVERGLEICHEN), 0);
    f.scheduler.advance(1);
    EXPECT_EQ(f.recorder.count(Msg::WM_MAGVERGLEICHEN), 1);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Modus : Betrieb Ohne Zentrale");
    f.scheduler.advance(60000);
    EXPECT_EQ(f.recorder.count(Msg::WM_VERBINDEN), 0);
    EXPECT_FALSE(f.info().visible);
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::Betrieb);
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Betrieb);
}

// A connect error shows its dialog once, leaves a single space in the mode panel and sets the
// picture to NichtVerbunden, while the control state stays Betrieb.
TEST(ConnectionSequence, UnreachableStationIsReportedOnce)
{
    EcosProject f;
    f.info().OpenProject(true);
    f.scheduler.advance(5000);
    f.bus.broadcast(Msg::WM_VERBINDENERROR, 0, 0);
    EXPECT_EQ(f.dialogs.asked, QStringList({"Zentrale konnte nicht verbunden werden!!"}));
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), " ");
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::NichtVerbunden);
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Betrieb);
}

// Each row gives a start mode, a status type and a kind, and expects the mode that UpdateStatusbar
// leaves. Kinds 0 and 1 switch between NichtVerbunden and Betrieb, 4 leads to Einfuegen, 7 to
// GleisFarbe, and 3 turns Editor into Verschieben. The other listed modes stay as they are.
TEST(MainWindow, StatusTextsNeverLeaveEditorOrPickModes)
{
    EcosProject f;
    // The station must count as connected here, or kind 1 would not switch NichtVerbunden to
    // Betrieb, as the last check shows.
    f.programm->zentrale.ZentraleVerbunden = true;
    using enum BildModus;
    using Art = TTrassolin::StatusArt;
    struct Row {
        BildModus mode;
        Art type;
        int kind;
        BildModus expected;
    };
    const Row rows[] = {
        {Betrieb, Art::Verbindung, 0, NichtVerbunden},
        {NichtVerbunden, Art::Verbindung, 1, Betrieb},
        {Betrieb, Art::Modus, 0, NichtVerbunden},
        {NichtVerbunden, Art::Modus, 1, Betrieb},
        {Betrieb, Art::Modus, 4, Einfuegen},
        {Betrieb, Art::Modus, 7, GleisFarbe},
        {Editor, Art::Verbindung, 1, Editor},
        {Editor, Art::Modus, 0, Editor},
        {Einlesen, Art::Verbindung, 0, Einlesen},
        {FahrstrasseManuell, Art::Modus, 1, FahrstrasseManuell},
        {Editor, Art::Modus, 3, Verschieben},
        {KontaktNummern, Art::Meldung, 0, KontaktNummern},
    };
    for (const Row& row : rows) {
        f.haupt().GleisbildModus = row.mode;
        f.haupt().UpdateStatusbar(row.type, row.kind, "x");
        // The streamed values name the failing row, because the loop would otherwise report only
        // the mode.
        EXPECT_EQ(f.haupt().GleisbildModus, row.expected)
            << static_cast<int>(row.mode) << " " << static_cast<int>(row.type) << " " << row.kind;
    }
    f.programm->zentrale.ZentraleVerbunden = false;
    f.haupt().GleisbildModus = BildModus::NichtVerbunden;
    f.haupt().UpdateStatusbar(TTrassolin::StatusArt::Modus, 1, "x");
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::NichtVerbunden) << "run mode only while connected";
}

TEST(MainWindow, DatabaseLoadedAndDebugViewAreShownInBothWindows)
{
    EcosProject f;
    // The message shows the loco database in three places: the info log, the info window's label
    // and the main window's message panel.
    f.bus.broadcast(Msg::WM_LOKDATENBANK_OK, 0, 8);
    EXPECT_EQ(f.info().logTexts().back(), "* 10:20:30 Lokdatenbank geladen in FahrzeugForm");
    EXPECT_EQ(f.info().lokdatenbankText, "Lokdatenbank : Fahrzeuge20.lda");
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Meldung), "Lokdatenbank Fahrzeuge20.lda  geladen");
    EXPECT_TRUE(f.haupt().DatenbankKeySichtbar);

    // WM_DEBUG with 1 shows the debug view and switches the system page to Verbindung, 0 hides it
    // and returns to Anzeige, and other values such as 7 leave the state unchanged.
    f.bus.broadcast(Msg::WM_DEBUG, 1, 0);
    EXPECT_TRUE(f.haupt().DebugSichtbar);
    EXPECT_EQ(f.system().aktiveSeite, "Verbindung");
    f.bus.broadcast(Msg::WM_DEBUG, 7, 0);
    EXPECT_TRUE(f.haupt().DebugSichtbar) << "other values change nothing";
    f.bus.broadcast(Msg::WM_DEBUG, 0, 0);
    EXPECT_FALSE(f.haupt().DebugSichtbar);
    EXPECT_EQ(f.system().aktiveSeite, "Anzeige");
}

// One row per control: its state in locked, project open, run and editor. E enabled, d shown
// but disabled, - hidden.
TEST(MainWindow, ControlStatesTable)
{
    // A plain fixture is enough, because SteuerungIn is asked for each state directly and the
    // program is never started.
    ProgramFixture f;
    const std::map<QString, QString> rows = {
        {"&Bearbeiten", "dEEE"},       {"Anzeige", "dEEE"},          {"Automatic", "dEE-"},
        {"Ablaufsteuerung", "dEE-"},   {"Drehscheibe", "dd--"},      {"Zentrale", "dEE-"},
        {"&Carsystem", "dEE-"},        {"Bearbeiten:Lokdatenbank", "EEE-"}, {"Bearbeiten:Gleisplan", "EEE-"},
        {"Bearbeiten:Haltestellen", "EEE-"}, {"Bearbeiten:System", "EEE-"}, {"Bearbeiten:&Beenden", "EEEE"},
        {"Anzeige:Editor", "---E"},    {"AutomaticPanel", "dEEd"},   {"LimitKeys", "dddd"},
        {"Keys", "dEEd"},              {"ExitKey", "EEEE"},          {"PowerGroup", "-EE-"},
        {"NormalBar", "EEE-"},         {"EditorBar", "---E"},
    };
    // Equal sizes, together with the lookup below for every element, mean the table has exactly
    // one row per control element and no extra rows.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(TTrassolin::SteuerElemente().size()));
    const TTrassolin::Steuerzustand states[] = {TTrassolin::Steuerzustand::Gesperrt, TTrassolin::Steuerzustand::ProjektOffen,
                                                TTrassolin::Steuerzustand::Betrieb, TTrassolin::Steuerzustand::Editor};
    for (const QString& element : TTrassolin::SteuerElemente()) {
        ASSERT_TRUE(rows.count(element)) << element.toStdString();
        for (int i = 0; i < 4; ++i) {
            const TTrassolin::Steuerung s = f.haupt().SteuerungIn(states[i], element);
            // For example, a control that is visible but not enabled becomes 'd', and a hidden one
            // becomes '-' whatever its enabled flag says.
            const QChar code = !s.visible ? u'-' : s.enabled ? u'E' : u'd';
            EXPECT_EQ(code, rows.at(element)[i]) << element.toStdString() << " state " << i;
        }
    }
    // LimitKeys is 'd' in every state of the table, but in Betrieb it becomes enabled once
    // AutomaticAn is set.
    f.haupt().AutomaticAn = true;
    EXPECT_TRUE(f.haupt().SteuerungIn(TTrassolin::Steuerzustand::Betrieb, "LimitKeys").enabled) << "with automatic on";
}
