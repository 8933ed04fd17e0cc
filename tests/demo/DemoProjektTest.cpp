// The shipped demo project: it is what make-demo builds, it opens in the program, and its trains
// run from station to station in automatic operation on the program's own contact simulation.
#include "DemoFixture.h"
#include "core/TextFields.h"
#include "operation/Diagnose.h"
#include "operation/FahrstrassenDienste.h"
#include "operation/HaltestelleInfo.h"
#include "operation/Haltestellen.h"
#include "program/TInfo.h"
#include "program/TTrassolin.h"
#include "operation/Zugsteuerung.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <set>

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so a missing file
// never compares equal to an empty one and shows by name in a failure message.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A demo program whose project is already open. Each test that builds one starts on the finished
// layout, because the scheduler is advanced past the opening before the test body runs.
struct GeoeffneteDemo : DemoProgramm {
    GeoeffneteDemo()
    {
        info().OpenProject(false);
        scheduler.advance(10000); // the opening sequence's waits
    }
};

} // namespace

TEST(DemoProjekt, ShippedFilesAreWhatTheGeneratorBuilds)
{
    // The generator writes a fresh copy into a temporary folder; an empty returned string means it
    // reported no error.
    QTemporaryDir gebaut;
    ASSERT_EQ(DemoProjektSchreiben(gebaut.path()), QString());
    const QDir shipped(ShippedDemoFolder());
    QStringList namen = DemoDateiNamen();
    // Both lists are sorted before comparing, so the order in which QDir lists files does not
    // matter. An extra or missing shipped file fails here, while the loop below checks only the
    // generator's names.
    QStringList vorhanden = shipped.entryList(QDir::Files);
    namen.sort();
    vorhanden.sort();
    EXPECT_EQ(vorhanden, namen);
    for (const QString& name : DemoDateiNamen()) {
        // Byte-for-byte comparison of each generated file with its shipped copy; readFile's
        // "<missing>" marker makes an absent file fail too.
        EXPECT_EQ(readFile(shipped.filePath(name)), readFile(QDir(gebaut.path()).filePath(name)))
            << name.toStdString() << ": rebuild with make-demo data";
    }
}

TEST(DemoProjekt, OpensOnTheSimulatedEcosWithThreeTrainsInStations)
{
    GeoeffneteDemo f;
    EXPECT_EQ(f.programm->ProjektName, DemoProjektName);
    EXPECT_EQ(f.programm->settings.ZentraleTyp, 8);
    EXPECT_EQ(f.programm->settings.IpAddress, "127.0.0.1");
    EXPECT_EQ(f.programm->settings.IpPort, DemoEcosPort);
    // Opening the demo must not raise any dialog; the joined questions are printed if it does.
    EXPECT_TRUE(f.dialogs.asked.isEmpty()) << f.dialogs.asked.join('\n').toStdString();
    const std::vector<TZug*> zuge = f.zuge();
    ASSERT_EQ(zuge.size(), 3u);
    for (const TZug* z : zuge) {
        SCOPED_TRACE(z->ZugName.toStdString());
        // Each of the three trains must stand at a station, have its picture under data/Loks in
        // the source tree and carry an ECOSID other than "0000".
        EXPECT_NE(z->ZugHaltestelleID, KeineHaltestelle);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Loks/") + z->ZugBildDatei));
        EXPECT_NE(z->ECOSID, "0000");
    }
    // Every station track leaves towards each open end on two routes, each with a braking
    // contact just before its target. Mittelberg is run by direction: the routes into a track
    // against its direction are hidden.
    ASSERT_EQ(f.d().HaltestellenListe.size(), 6u);
    // Collects every hidden route as "start>target" station names, in station order and then route
    // order, for the exact comparison below.
    QStringList versteckt;
    for (const auto& s : f.d().HaltestellenListe) {
        // Counts a station's routes per FahrstrasseRichtung value; only directions that occur at
        // all are checked for two routes.
        std::map<int, int> jeRichtung;
        for (const auto& r : s->HaltestelleFahrstrassen) {
            ++jeRichtung[r->FahrstrasseRichtung];
            if (r->FahrstrasseAusblenden) {
                versteckt << s->HaltestelleName + u'>' + f.d().HaltestelleVonId(r->ZielHaltestelleID)->HaltestelleName;
            }
            // Each route carries three driving-data blocks, one more than a shared test of two
            // would catch.
            ASSERT_EQ(r->ZugDatenListe.size(), 3u);
            for (const auto& daten : r->ZugDatenListe) {
                // Every block's first braking contact is the route's last listed contact, at index
                // KontaktAnzahl() - 1, i.e. the contact just before the target.
                EXPECT_EQ(daten->ZugDatenBremskontakt[0], r->FahrstrasseKontakte[static_cast<size_t>(r->KontaktAnzahl() - 1)])
                    << r->FahrstrasseName.toStdString();
            }
        }
        for (const auto& [richtung, n] : jeRichtung) {
            EXPECT_EQ(n, 2) << s->HaltestelleName.toStdString() << " direction " << richtung;
        }
    }
    EXPECT_EQ(versteckt, QStringList({"Altenbach1>Mittelberg2", "Altenbach2>Mittelberg2", "Zollhafen1>Mittelberg1",
                                      "Zollhafen2>Mittelberg1"}));
    // Sixteen routes in all over the six station tracks.
    EXPECT_EQ(f.routen().size(), 16u);
}

TEST(DemoProjekt, RunsAnHourInAutomaticOperationOnTheContactSimulation)
{
    GeoeffneteDemo f;
    const std::vector<TFahrstrasse*> routen = f.routen();
    ASSERT_EQ(routen.size(), 16u);
    // The contact simulation is switched on before automatic operation, so the trains' runs trip
    // contacts from the first step.
    f.fenster->diagnose().SimulationEinschalten();
    // AutomaticSchalten toggles: this call turns automatic operation on, and the call after the
    // hour turns it off.
    f.haupt().AutomaticSchalten();
    for (TZug* z : f.zuge()) {
        z->AutomaticUmschalten(true);
    }
    // The state one route had at the previous poll, the train that took it and how many runs
    // started and ended on it.
    struct Lauf {
        FahrstrassenZustand status = FahrstrassenZustand::Frei;
        TZug* zug = nullptr;
        int gestartet = 0;
        int angekommen = 0;
    };
    std::map<const TFahrstrasse*, Lauf> laeufe;
    std::map<const TZug*, std::set<QString>> besucht; // the stations (without track number) reached
    std::set<int> kreuzungsGleise;                    // the Mittelberg tracks reached
    int ankuenfte = 0;
    // Polls all routes and reacts to status edges: Frei to taken counts a start and records the
    // train from the route's current driving data; taken to Frei counts an arrival.
    const auto beobachten = [&] {
        for (TFahrstrasse* route : routen) {
            Lauf& l = laeufe[route];
            if (l.status == FahrstrassenZustand::Frei && route->FahrstrasseStatus != FahrstrassenZustand::Frei) {
                l.zug = route->AktuelleZugDaten->ZugDatenZug;
                ++l.gestartet;
            } else if (l.status != FahrstrassenZustand::Frei && route->FahrstrasseStatus == FahrstrassenZustand::Frei) {
                const THaltestelle* ziel = f.d().HaltestelleVonId(route->ZielHaltestelleID);
                // On an arrival the train must have the route's target as its station, and the
                // target's element must hold that train.
                EXPECT_EQ(l.zug->ZugHaltestelleID, route->ZielHaltestelleID) << route->FahrstrasseName.toStdString();
                EXPECT_EQ(ziel->HaltestelleElement->Zug, l.zug);
                // chopped(1) drops the track digit, so "Mittelberg2" and "Mittelberg1" both count
                // as "Mittelberg".
                besucht[l.zug].insert(ziel->HaltestelleName.chopped(1));
                if (ziel->HaltestelleName.startsWith(u"Mittelberg")) {
                    kreuzungsGleise.insert(ziel->HaltestelleID);
                }
                ++l.angekommen;
                ++ankuenfte;
            }
            // Stores the status for the next poll; without it every poll after a start would count
            // another start.
            l.status = route->FahrstrasseStatus;
        }
    };
    // One simulated hour in 100 ms steps, 36000 polls, each after the scheduler has run its due
    // work.
    for (int t = 0; t < 3600 * 1000; t += 100) {
        f.scheduler.advance(100);
        beobachten();
    }
    // Automatic off: the runs under way go to their end.
    f.haupt().AutomaticSchalten();
    // One more minute lets the runs still under way reach their targets after automatic is
    // switched off.
    for (int t = 0; t < 60 * 1000; t += 100) {
        f.scheduler.advance(100);
        beobachten();
    }

    EXPECT_GT(ankuenfte, 150) << "a round trip of each train takes about two minutes";
    for (const TFahrstrasse* route : routen) {
        // Every started run ended, and every route is Frei again at the end.
        EXPECT_EQ(laeufe[route].gestartet, laeufe[route].angekommen) << route->FahrstrasseName.toStdString();
        EXPECT_EQ(route->FahrstrasseStatus, FahrstrassenZustand::Frei);
    }
    const std::set<QString> alle = {"Altenbach", "Mittelberg", "Zollhafen"};
    for (const TZug* z : f.zuge()) {
        EXPECT_EQ(besucht[z], alle) << z->ZugName.toStdString();
        // With automatic off, no train is active and each one stands at a station.
        EXPECT_FALSE(z->ZugAktiv);
        EXPECT_NE(z->ZugHaltestelleID, KeineHaltestelle);
    }
    // Both Mittelberg tracks were reached, the two IDs collected in kreuzungsGleise.
    EXPECT_EQ(kreuzungsGleise.size(), 2u) << "trains pass each other in Mittelberg";
    EXPECT_TRUE(f.fenster->zugsteuerung().ZugsteuerungHiPriorityListe().empty());
    EXPECT_TRUE(f.fenster->zugsteuerung().ZugsteuerungLoPriorityListe().empty());
}

// A damaged project file is reported when the project opens, and after "Beenden" it and the files
// whose contents depend on it are byte for byte as they were: nothing read from it is written.
TEST(DemoProjekt, DamagedFilesAreReportedAndLeftAsTheyWere)
{
    using Schaden = std::function<QByteArray(QByteArray)>;
    // One damage case: a name for SCOPED_TRACE, the file (a suffix starting with '.' is appended
    // to the project name, anything else is a full file name) and the function that turns the
    // intact bytes into damaged ones.
    struct Fall {
        std::string name;
        QString datei;
        Schaden beschaedigen;
    };
    // For each file key, a text that must appear among the dialogs asked while opening and ending.
    const std::map<QString, QString> meldungen = {
        {".pro", "Projektdatei"},
        {".sou", "wurde nicht fehlerfrei gelesen"},
        {".da2", "Fehler im Gleisplan"},
        {".hs2", "Haltestellen können nicht geladen werden."},
        {".Zug", "Zuge können nicht geladen werden."},
        {".Fs4", "Fahrsrassen können nicht geladen werden."},
        {"Fahrzeuge20.lda", "Fahrzeugdatenbank "},
    };
    // 3000 fixed pseudo-random bytes, the same on every run: i = 0 gives 7, i = 1 gives 138.
    QByteArray zufall;
    for (int i = 0; i < 3000; ++i) {
        zufall += static_cast<char>((i * 131 + 7) % 251);
    }
    // A shipped file of another kind, used as well-formed content that is wrong for the damaged
    // file.
    const QByteArray andereArt = readFile(ShippedDemoFolder() + "/EC2MagnetArt.ma2");
    // Damages aimed at one file each, mostly counts in a header that no longer match the records
    // after them.
    std::vector<Fall> faelle = {
        {"a negative station count", ".hs2", [](QByteArray b) { return b.replace("Anzahl Haltestellen : 006", "Anzahl Haltestellen : -6"); }},
        {"a station count too small", ".hs2", [](QByteArray b) { return b.replace("Anzahl Haltestellen : 006", "Anzahl Haltestellen : 003"); }},
        {"a negative route count", ".Fs4", [](QByteArray b) { return b.replace("002 Anz Fahrstrassen", "-02 Anz Fahrstrassen"); }},
        {"a train count too small", ".Zug", [](QByteArray b) { return b.replace("Anzahl Zuge : 003", "Anzahl Zuge : 002"); }},
        {"a negative train count", ".Zug", [](QByteArray b) { return b.replace("Anzahl Zuge : 003", "Anzahl Zuge : -03"); }},
        {"an element count too small", ".da2", [](QByteArray b) { return b.replace("Anzahl elemente : 067", "Anzahl elemente : 066"); }},
        {"a negative text count", ".da2", [](QByteArray b) { return b.replace("003 Anzahl texte", "-03 Anzahl texte"); }},
        {"a pair header without its value", ".pro", [](QByteArray b) { return b.left(b.indexOf("22.PORT-IP") + 12); }},
    };
    // Every file in meldungen also gets the five general damages, named like ".hs2: empty".
    for (const auto& [datei, meldung] : meldungen) {
        const std::pair<const char*, Schaden> allgemein[] = {
            {"random bytes", [&](QByteArray) { return zufall; }},
            {"another kind of file", [&](QByteArray) { return andereArt; }},
            {"empty", [](QByteArray) { return QByteArray(); }},
            {"cut in the middle", [](QByteArray b) { return b.left(b.size() / 2); }},
            {"LF CR line ends", [](QByteArray b) { return b.replace("\r\n", "\n\r"); }},
        };
        for (const auto& [schaden, beschaedigen] : allgemein) {
            faelle.push_back({datei.toStdString() + ": " + schaden, datei, beschaedigen});
        }
    }
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A fresh program for each case, so no damaged file or dialog answer carries over from the
        // case before.
        DemoProgramm f;
        const QString ordner = f.path(QStringLiteral("Projekte/") + DemoProjektName + u'/');
        const QString name = fall.datei.startsWith(u'.') ? DemoProjektName + fall.datei : fall.datei;
        QByteArray original = readFile(ordner + name);
        // The sound file's intact bytes come from tests/data/sound/Demo.sou instead of the project
        // folder.
        if (name.endsWith(QStringLiteral(".sou"))) {
            original = readFile(QStringLiteral(TRASSOLIN_SOURCE_DIR "/tests/data/sound/Demo.sou"));
        }
        const QByteArray bytes = fall.beschaedigen(original);
        // The damaged bytes are computed before this check; the case is skipped before anything is
        // written.
        if (name.endsWith(QStringLiteral(".lda")) && fall.name.ends_with("LF CR line ends")) {
            continue; // CR and LF in a binary file are bytes of its texts
        }
        f.write(QStringLiteral("Projekte/") + DemoProjektName + u'/' + name, bytes);
        // Every dialog is answered Yes by default, so ending the program also accepts any offer to
        // save.
        f.dialogs.defaultAnswer = true;
        f.start(); // the settings are read when the program starts
        f.info().ShowStartWindow();
        // The folder's contents are recorded after the start has read the settings and before the
        // project opens, so only writes made while opening or ending show up.
        std::map<QString, QByteArray> vorher;
        for (const QString& d : QDir(ordner).entryList(QDir::Files)) {
            vorher[d] = readFile(ordner + d);
        }
        f.info().OpenProject(false);
        f.scheduler.advance(10000);
        // Ending the program is where files would be saved, so this and the wait after it are what
        // the byte comparisons test.
        f.info().EndProgram(false);
        f.scheduler.advance(5000);
        const QString gefragt = f.dialogs.asked.join(u'|');
        // The expected message is looked up by suffix for project files and by the full name for
        // the vehicle database.
        EXPECT_TRUE(gefragt.contains(meldungen.at(fall.datei.startsWith(u'.') ? fall.datei : name))) << gefragt.toStdString();
        // The damaged file itself must be left exactly as written.
        EXPECT_EQ(readFile(ordner + name), bytes);
        for (const auto& [d, inhalt] : vorher) {
            // Other .pro and .sou files are skipped; an intact one may be rewritten with its
            // settings as they are.
            if ((d.endsWith(QStringLiteral(".pro")) || d.endsWith(QStringLiteral(".sou"))) && d != name) {
                continue; // the settings of an intact file are saved as they are
            }
            EXPECT_EQ(readFile(ordner + d), inhalt) << d.toStdString();
        }
    }
}

// Switching between two real projects: each keeps its own settings, both ways, and a No leaves
// both projects and the parameter file as they were.
TEST(DemoProjekt, SwitchingProjectsKeepsEachProjectsOwnFiles)
{
    DemoProgramm f;
    // A second project, "Zweite", with another port.
    const QString demo = f.path(QStringLiteral("Projekte/") + DemoProjektName + u'/');
    const QString zweite = f.path(QStringLiteral("Projekte/Zweite/"));
    QDir().mkpath(zweite);
    for (const QString& datei : QDir(demo).entryList(QDir::Files)) {
        QString ziel = datei;
        // Only the "Demo." prefix is renamed, so files without the project name keep their names.
        ziel.replace(DemoProjektName + u'.', QStringLiteral("Zweite."));
        QByteArray bytes = readFile(demo + datei);
        if (datei.endsWith(QStringLiteral(".pro"))) {
            // The copy's .pro gets another port and address on the "port-address" line and its own
            // name on the project-name line.
            bytes.replace("15471-127.0.0.1", "15472-127.0.0.2").replace("\r\n" + DemoProjektName.toLatin1() + "\r\n", "\r\nZweite\r\n");
        }
        f.write(QStringLiteral("Projekte/Zweite/") + ziel, bytes);
    }
    // Snapshot of both project folders and the data folder, keyed by full path.
    const auto alle = [&] {
        std::map<QString, QByteArray> dateien;
        for (const QString& ordner : {demo, zweite, f.path(QStringLiteral("data/"))}) {
            for (const QString& d : QDir(ordner).entryList(QDir::Files)) {
                dateien[ordner + d] = readFile(ordner + d);
            }
        }
        return dateien;
    };
    // Opens the current project, lists the projects, selects the row whose folder is nach (no row
    // is selected if none matches) and switches, answering the one yes/no question with ja.
    const auto wechseln = [&](const QString& nach, bool ja) {
        f.info().ShowStartWindow();
        f.info().OpenProject(false);
        f.scheduler.advance(10000);
        f.info().ListProjects();
        const auto& zeilen = f.info().Projekte();
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            if (zeilen[i].Ordner == nach) {
                f.info().SelectProjectRow(static_cast<int>(i));
            }
        }
        f.dialogs.yesNoAnswers = {ja};
        f.info().SwitchProject();
        f.scheduler.advance(5000);
    };

    const auto vorher = alle();
    // Answering No must leave every file in all three folders unchanged.
    wechseln(QStringLiteral("Zweite"), false);
    EXPECT_EQ(alle(), vorher);

    // A Yes on the switch asks the program to end; the spy counts that request.
    QSignalSpy beendet(&f.info(), &TInfo::programEndRequested);
    wechseln(QStringLiteral("Zweite"), true);
    EXPECT_EQ(beendet.count(), 1);
    EXPECT_TRUE(readFile(demo + DemoProjektName + ".pro").contains("\r\n15471-127.0.0.1\r\n"));
    // The switch must not touch any of Zweite's files.
    for (const auto& [datei, inhalt] : vorher) {
        if (datei.startsWith(zweite)) {
            EXPECT_EQ(readFile(datei), inhalt) << datei.toStdString();
        }
    }
    // The second line of the parameter file names the project for the next start; the split on
    // '\n' leaves its '\r'.
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat").split('\n')[1], "Zweite\r");

    // The next start opens the other project, with its own port, and switching back keeps it.
    f.start();
    f.info().ShowStartWindow();
    EXPECT_EQ(f.programm->ProjektName, QStringLiteral("Zweite"));
    wechseln(DemoProjektName, true);
    // After switching back, the running program still has Zweite's port 15472; the switch only
    // requests the end.
    EXPECT_EQ(f.programm->settings.IpPort, 15472);
    EXPECT_TRUE(readFile(zweite + "Zweite.pro").contains("\r\n15472-127.0.0.2\r\n"));
    EXPECT_TRUE(readFile(demo + DemoProjektName + ".pro").contains("\r\n15471-127.0.0.1\r\n"));
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat").split('\n')[1], DemoProjektName + "\r");
}

// Ctrl + right click on a station's display shows its information; a new wait time or kind is
// kept in the station and written to the station file only after "Speichern ?" is answered Yes.
TEST(DemoProjekt, StationInformationWritesTheStationFileOnlyAfterYes)
{
    GeoeffneteDemo f;
    THaltestelle* station = f.d().HaltestellenListe.front().get();
    THaltestelleInfo& info = f.fenster->haltestelleInfo();
    // A Ctrl + right click on the first station's element opens its information.
    f.fenster->hauptfenster().betrieb().ElementKlick(*station->HaltestelleElement, Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(info.Sichtbar());
    EXPECT_EQ(info.NameText, station->HaltestelleName);
    // The wait text starts as a sentence with the number, while after a choice it shows the bare
    // number.
    EXPECT_EQ(info.WarteText, QStringLiteral("Wartezeit bei Halt ") + QString::number(station->HaltestelleWarteZeit));
    // WarteIndex and ArtIndex select the list entries matching the station's current values.
    EXPECT_EQ(info.WarteListe().at(info.WarteIndex).toInt(), station->HaltestelleWarteZeit);
    EXPECT_EQ(info.ArtListe().at(info.ArtIndex), station->HaltestelleArt);
    ASSERT_EQ(info.Zuge.size(), station->HaltestelleZuge.size());
    ASSERT_FALSE(info.Zuge.empty());
    const TZug* erster = station->HaltestelleZuge.front();
    // Each train line reads "name (address)".
    EXPECT_EQ(info.Zuge.front().Text, erster->ZugName + QStringLiteral(" (") + QString::number(erster->Addr) + u')');

    const QString datei = f.programm->projectFile(QStringLiteral(".hs2"));
    const QByteArray vorher = readFile(datei);
    // The one question asked next is answered No.
    f.dialogs.yesNoAnswers = {false};
    info.WarteZeitWaehlen(6); // 7000 ms
    EXPECT_EQ(station->HaltestelleWarteZeit, 7000);
    // The new wait time is already in the station in memory though the file stays unchanged.
    EXPECT_EQ(info.WarteText, "7000");
    EXPECT_EQ(f.dialogs.questions.last(), "Haltestellen-Daten wurden geändert. Speichern ?");
    EXPECT_EQ(readFile(datei), vorher) << "No: the file stays";
    f.dialogs.yesNoAnswers = {true};
    // With Yes queued, choosing kind index 1 sets the station to "Schattenbahnhof" and writes the
    // file.
    info.ArtWaehlen(1);
    EXPECT_EQ(station->HaltestelleArt, "Schattenbahnhof");
    EXPECT_NE(readFile(datei), vorher) << "Yes: written";
    // The written file also holds the wait time changed earlier, kept in memory since the No.
    EXPECT_TRUE(readFile(datei).contains("7000"));
    info.Schliessen();
    EXPECT_FALSE(info.Sichtbar());
}

// A station file that was not read without error is not overwritten when a window asks to save
// it, and the user is told.
TEST(DemoProjekt, AStationFileNotReadIsNotOverwrittenAndTheUserIsTold)
{
    DemoProgramm f;
    const QString datei = f.programm->projectFile(QStringLiteral(".hs2"));
    // The station count is lowered from 6 to 3, so the station file is not read without error.
    const QByteArray beschaedigt = readFile(datei).replace("Anzahl Haltestellen : 006", "Anzahl Haltestellen : 003");
    f.write(QStringLiteral("Projekte/Demo/Demo.hs2"), beschaedigt);
    f.info().OpenProject(false);
    f.scheduler.advance(10000);
    // Cleared so that only the information given by the save attempt is checked.
    f.dialogs.informations.clear();
    // The save refuses and reports false.
    EXPECT_FALSE(f.info().HaltestellenDateiSpeichern());
    EXPECT_EQ(readFile(datei), beschaedigt);
    ASSERT_FALSE(f.dialogs.informations.isEmpty());
    EXPECT_TRUE(f.dialogs.informations.last().contains("nicht fehlerfrei gelesen")) << f.dialogs.informations.last().toStdString();
}

// With "Weitergehende Fahrstrassen" B set, opening the project fills the station window's tree,
// stepping the start window's bar and the main window's bar once per route.
TEST(DemoProjekt, ContinuingRoutesFillTheStationTreeWhileOpening)
{
    DemoProgramm f;
    // Set before the project opens, since the project's settings are read with the start window.
    f.programm->settings.ContinuingRoutesB = true; // the project's settings are read with the start window
    QList<int> haupt;
    QList<int> start;
    // Record the step value of each progress signal from the main window and from the start
    // window.
    QObject::connect(&f.haupt(), &TTrassolin::haltestellenFortschritt, [&haupt](int schritt, int) { haupt << schritt; });
    QObject::connect(&f.info(), &TInfo::fortschritt, [&start](int schritt, int) { start << schritt; });
    f.info().OpenProject(false);
    f.scheduler.advance(10000);

    const THaltestellen& h = f.fenster->haltestellen();
    ASSERT_TRUE(f.programm->settings.ContinuingRoutesB);
    ASSERT_TRUE(h.BaumGefuellt);
    EXPECT_EQ(h.Baum().size(), f.d().HaltestellenListe.size());
    int routen = 0;
    for (const auto& s : f.d().HaltestellenListe) {
        routen += static_cast<int>(s->HaltestelleFahrstrassen.size());
    }
    ASSERT_GT(routen, 0);
    // The main window's bar gets one signal more per route plus one to show and one to hide.
    EXPECT_EQ(haupt.size(), routen + 2) << "shown, one step per route, hidden";
    // The last step, -1, hides the bar.
    EXPECT_EQ(haupt.last(), -1);
    // The start window's bar gets one signal per route plus one more.
    EXPECT_EQ(start.size(), routen + 1);
    EXPECT_EQ(f.info().progressMaximum, 18) << "the opening has its bar back";
}
