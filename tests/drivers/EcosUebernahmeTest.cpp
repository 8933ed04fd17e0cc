// The ECoS drivers inside the whole program: taking a locomotive of the driver's list into the
// vehicle database, the main window's log box while connecting, and the feedback-module choice.
#include "DefaultData.h"
#include "common/ProgramFixture.h"
#include "program/TTrassolin.h"
#include "drivers/ecos/EcosListen.h"
#include "vehicles/TFahrzeug.h"

#include <gtest/gtest.h>

namespace {
// Relative to the fixture's folder; the constructor writes it, and tests reread it to check what
// reached the disk.
const QString kDatenbank = QStringLiteral("Projekte/Default/Fahrzeuge20.lda");

// Sets only key, name, address, protocol and speed steps; the name is read as UTF-8 and the others
// as Latin-1, and the function arrays keep their defaults.
LokRecord zeile(const char* id, const char* name, int addr, const char* protokoll, int fahrstufen)
{
    LokRecord row;
    row.Key = QString::fromLatin1(id);
    row.Name = QString::fromUtf8(name);
    row.Addr = addr;
    row.Protokoll = QString::fromLatin1(protokoll);
    row.Fahrstufen = fahrstufen;
    return row;
}

// Order matters: the example database is written before WM_LADE_LOKDATENBANK loads it, and the
// list file before WM_OPEN_LOKLISTE makes the driver read it. Dialogs and recorded messages are
// then cleared, so tests see only their own.
struct Fixture : ProgramFixture {
    // The example database and the given locomotive list of the ECoS 2, both loaded.
    explicit Fixture(std::vector<LokRecord> loks, int typ = 8)
    {
        // Set before any broadcast, so the load and list messages go to this station type.
        programm->settings.ZentraleTyp = typ;
        programm->settings.IpAddress = QStringLiteral("127.0.0.1");
        FahrzeugDatenbank db;
        BeispielDatenbankFuellen(db);
        write(kDatenbank, db.schreiben());
        bus.broadcast(Msg::WM_LADE_LOKDATENBANK, 0, typ);
        // An empty result from LokListeSchreiben is expected; anything else fails the
        // construction.
        EXPECT_TRUE(LokListeSchreiben(path("Projekte/Default/EC2Loks.lda"), loks).isEmpty());
        bus.broadcast(Msg::WM_OPEN_LOKLISTE, typ, QStringLiteral("Default"));
        dialogs.informations.clear();
        recorder.messages.clear();
    }
    // Always the type 8 driver, even when the fixture was built for type 7.
    TProtokolEcos& ec2() { return *fenster->ecosProtokol(8); }
    TFahrzeug& fz() { return fenster->fahrzeuge(); }
    // Walks every node of the vehicle database and keeps overwriting the match, so it returns the
    // last node with that name, or nullptr if none has it.
    FahrzeugKnoten* knoten(const QString& name)
    {
        FahrzeugKnoten* found = nullptr;
        fz().datenbank().fuerAlle([&](FahrzeugKnoten& k) {
            if (k.daten.Name == name) {
                found = &k;
            }
        });
        return found;
    }
    int artikelAnzahl() const { return static_cast<int>(fenster->fahrzeuge().datenbank().artikel().size()); }
};

// Function 0 on as "Licht", 2 described but off, 9 on as "Glocke": this checks that names and
// flags are mapped separately, and that both groups of eight are used.
LokRecord v200()
{
    LokRecord row = zeile("1005", "V 200", 33, "MFX", 128);
    row.Funktionen[0] = true;
    row.FunktionBeschreibung[0] = QStringLiteral("Licht");
    row.FunktionBeschreibung[2] = QStringLiteral("Horn"); // described, but off
    row.Funktionen[9] = true;
    row.FunktionBeschreibung[9] = QStringLiteral("Glocke");
    return row;
}
} // namespace

TEST(EcosUebernahme, TakesTheSelectedRowIntoTheChosenFolder)
{
    // Two rows; row 1 is V 200, the one taken over below.
    Fixture f({zeile("1002", "V 160", 16, "DCC", 28), v200()});
    // The new vehicle must get the database's next id as it stood before the take-over.
    const int idVorher = f.fz().datenbank().naechsteId();
    const int artikelVorher = f.artikelAnzahl();
    FahrzeugKnoten* diesel = f.knoten("Diesellok");
    FahrzeugKnoten* v100 = f.knoten("V 100 Streckenlok");
    ASSERT_TRUE(diesel && v100);

    // Only indices 0 and 1 exist, so 2 is rejected.
    EXPECT_FALSE(f.ec2().UebernahmeStarten(2)) << "no such row";
    ASSERT_TRUE(f.ec2().UebernahmeStarten(1));
    // A start while another take-over is open returns false and leaves the first one running.
    EXPECT_FALSE(f.ec2().UebernahmeStarten(0)) << "one take-over at a time";
    EXPECT_TRUE(f.fz().UebernahmeAktiv());
    EXPECT_EQ(f.ec2().uebernahme().Caption, "Suche Verzeichnis für V 200");
    EXPECT_EQ(f.ec2().uebernahme().Hinweis, "Bite eine Verzeichnis für V 200 auswählen.  ");
    EXPECT_FALSE(f.ec2().uebernahme().OkMoeglich);

    // An article cannot take a locomotive: the caption follows, OK stays off and does nothing.
    f.ec2().UebernahmeAuswahl(v100);
    // Choosing a node answers with WM_LOK_UBERNEHMEN carrying the driver's type 8 and the value 1.
    const CoreMessage* antwort = f.recorder.last(Msg::WM_LOK_UBERNEHMEN);
    ASSERT_NE(antwort, nullptr);
    EXPECT_EQ(*antwort, (CoreMessage{Msg::WM_LOK_UBERNEHMEN, 8, 1}));
    EXPECT_FALSE(f.ec2().uebernahme().OkMoeglich);
    EXPECT_EQ(f.ec2().uebernahme().OkText, "V 200 in FahrzeugDatenbank V 100 Streckenlok einfügen");
    // With OK not possible, UebernahmeOk makes nothing and returns nullptr.
    EXPECT_EQ(f.ec2().UebernahmeOk(), nullptr);
    EXPECT_EQ(f.artikelAnzahl(), artikelVorher);

    f.ec2().UebernahmeAuswahl(diesel);
    EXPECT_TRUE(f.ec2().uebernahme().OkMoeglich);
    EXPECT_EQ(f.ec2().uebernahme().OkText, "V 200 in FahrzeugDatenbank Diesellok einfügen");
    // Creates the vehicle as a child of the chosen folder and returns its node.
    FahrzeugKnoten* neu = f.ec2().UebernahmeOk();
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->parent, diesel);
    const FahrzeugDaten& d = neu->daten;
    EXPECT_EQ(d.Name, "V 200");
    EXPECT_EQ(d.VehicleId, idVorher);
    EXPECT_EQ(d.Address, 33);
    EXPECT_EQ(d.CommandStationId, "1005");
    EXPECT_EQ(d.ArticleType, "Lok");
    // MFX maps to 2, the same code the protocol table of the next test expects.
    EXPECT_EQ(d.DataFormat, 2);
    EXPECT_EQ(d.SpeedSteps, 128);
    EXPECT_EQ(d.MaxSpeed, 100);
    // Index 0 on gives a leading 1; index 2 ("Horn") is off, so only its name shows. Unnamed slots
    // read FuncN, counted from 1.
    EXPECT_EQ(d.FunctionFlags1to8, "10000000");
    EXPECT_EQ(d.FunctionNames1to8, "Licht/Func2/Horn/Func4/Func5/Func6/Func7/Func8");
    // Index 9 is the second slot of the 9–16 group, giving "01000000" and "Glocke" in second
    // place; any flag in that group sets the active flag to 1.
    EXPECT_EQ(d.FunctionFlags9to16, "01000000");
    EXPECT_EQ(d.FunctionNames9to16, "Func9/Glocke/Func11/Func12/Func13/Func14/Func15/Func16");
    EXPECT_EQ(d.Functions9to16Active, 1);
    EXPECT_EQ(f.dialogs.informations, QStringList({"1. In der Fahrzeugdatenbank muss noch ein Lokbild ausgewählt werden. \r"
                                                   "2. Die Lok : V 200 ist erst nach einem Neustart von Trassolin Aktiv"}));

    // The row is marked, everything is given back, and the database on disk has the new vehicle.
    EXPECT_TRUE(f.ec2().loks()[1].InDatenbank);
    // Only the taken row is marked "V"; the other row stays outside the database.
    EXPECT_EQ(f.ec2().loks()[1].Mark, "V");
    EXPECT_FALSE(f.ec2().loks()[0].InDatenbank);
    EXPECT_FALSE(f.ec2().uebernahmeAktiv());
    EXPECT_FALSE(f.fz().UebernahmeAktiv());
    // After the take-over ends, choosing a folder must no longer broadcast answers.
    const int broadcastsVorher = f.recorder.count(Msg::WM_LOK_UBERNEHMEN);
    f.fz().Auswaehlen(diesel);
    EXPECT_EQ(f.recorder.count(Msg::WM_LOK_UBERNEHMEN), broadcastsVorher) << "the take-over state is over";
    FahrzeugDatenbank gespeichert;
    // Rereading the file proves the new vehicle, with its station id, was saved to disk.
    ASSERT_TRUE(gespeichert.lesenDatei(f.path(kDatenbank)).ok());
    ASSERT_NE(gespeichert.findeName("V 200"), nullptr);
    EXPECT_EQ(gespeichert.findeName("V 200")->daten.CommandStationId, "1005");
}

// Protocol codes: DCC 0, MOTOROLA 1, MFX 2, SX32 3. F12 is Funktionen[11], the fourth slot of the
// 9–16 group, so it gives "00010000".
TEST(EcosUebernahme, ProtocolCodesAndTheFunctionsFlagFollowTheRow)
{
    const struct {
        const char* protokoll;
        int code;
        bool f12; // F12 on
    } rows[] = {{"DCC", 0, false}, {"MOTOROLA", 1, true}, {"MFX", 2, false}, {"SX32", 3, true}};
    std::vector<LokRecord> loks;
    for (const auto& row : rows) {
        // The name repeats the protocol; the next line replaces the key with 1010 + row index,
        // giving four distinct keys, 1010 to 1013.
        LokRecord lok = zeile("1010", row.protokoll, 0, row.protokoll, 28);
        lok.Key = QStringLiteral("%1").arg(1010 + loks.size());
        lok.Funktionen[11] = row.f12;
        loks.push_back(lok);
    }
    Fixture f(loks);
    // Each OK ends the take-over, which is what lets the next UebernahmeStarten succeed.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f.ec2().UebernahmeStarten(i)) << i;
        f.ec2().UebernahmeAuswahl(f.knoten("E-Lok"));
        FahrzeugKnoten* neu = f.ec2().UebernahmeOk();
        ASSERT_NE(neu, nullptr) << i;
        EXPECT_EQ(neu->daten.DataFormat, rows[i].code) << rows[i].protokoll;
        EXPECT_EQ(neu->daten.Functions9to16Active, rows[i].f12 ? 1 : 0) << rows[i].protokoll;
        EXPECT_EQ(neu->daten.FunctionFlags9to16, rows[i].f12 ? "00010000" : "00000000") << rows[i].protokoll;
        EXPECT_EQ(neu->daten.CommandStationId, loks[static_cast<size_t>(i)].Key);
    }
}

TEST(EcosUebernahme, CancelAndVanishedRowsCreateNothing)
{
    Fixture f({v200()});
    // The file's bytes before any take-over, compared at the end.
    const QByteArray datei = f.read(kDatenbank);
    const int artikel = f.artikelAnzahl();

    // "Abbrechen" after a valid choice.
    ASSERT_TRUE(f.ec2().UebernahmeStarten(0));
    f.ec2().UebernahmeAuswahl(f.knoten("Diesellok"));
    ASSERT_TRUE(f.ec2().uebernahme().OkMoeglich);
    // Cancelling resets both sides and the OK state, so a later OK makes nothing.
    f.ec2().UebernahmeAbbrechen();
    EXPECT_FALSE(f.ec2().uebernahmeAktiv());
    EXPECT_FALSE(f.fz().UebernahmeAktiv());
    EXPECT_FALSE(f.ec2().uebernahme().OkMoeglich);
    EXPECT_EQ(f.ec2().UebernahmeOk(), nullptr);
    // Another driver's answer does not reach this one's panel.
    ASSERT_TRUE(f.ec2().UebernahmeStarten(0));
    // A message from type 7 is ignored by driver 8 and does not enable OK.
    f.bus.broadcast(Msg::WM_LOK_UBERNEHMEN, 7, 0);
    EXPECT_FALSE(f.ec2().uebernahme().OkMoeglich);

    // The list is read anew while the panel is open and the row is gone: reported, nothing made.
    f.ec2().UebernahmeAuswahl(f.knoten("Diesellok"));
    // The list on disk now holds only 1099; rereading it while the panel is open removes row 1005.
    ASSERT_TRUE(LokListeSchreiben(f.path("Projekte/Default/EC2Loks.lda"), {zeile("1099", "Andere", 99, "DCC", 28)}).isEmpty());
    f.bus.broadcast(Msg::WM_OPEN_LOKLISTE, 8, QStringLiteral("Default"));
    // OK looks the key up again, finds it gone, reports it and ends the take-over without creating
    // anything.
    EXPECT_EQ(f.ec2().UebernahmeOk(), nullptr);
    EXPECT_EQ(f.dialogs.informations, QStringList({"Lok 1005 ist nicht mehr in der Lokliste"}));
    EXPECT_FALSE(f.ec2().uebernahmeAktiv());
    EXPECT_FALSE(f.fz().UebernahmeAktiv());

    EXPECT_EQ(f.artikelAnzahl(), artikel);
    // The database file is unchanged, byte for byte.
    EXPECT_EQ(f.read(kDatenbank), datei);
    EXPECT_FALSE(f.ec2().loks()[0].InDatenbank);
}

// ---- the main window's log box ----------------------------------------------------------------

TEST(EcosZentraleLog, ShowsTheConnectionAndTheEcos2StepsUntilRegistrationEnds)
{
    // Both ECoS types log the connection; only type 8 also logs its sign-on steps.
    for (int typ : {8, 7}) {
        Fixture f({}, typ);
        TProtokolEcos& driver = *f.fenster->ecosProtokol(typ);
        FakeTransport& link = f.link(typ == 8 ? "TProtokolEC2" : "TProtokolEC1");
        driver.modell().MagnetartikelImmerVonZentraleLaden = false;
        TTrassolin& haupt = f.haupt();
        f.bus.broadcast(Msg::WM_VERBINDEN, typ, 0);
        EXPECT_TRUE(haupt.ZentraleLogSichtbar) << typ;
        f.scheduler.advance(3000);
        link.accept();
        // One sign-on step per second after the link is accepted, giving steps 1 to 7.
        f.scheduler.advance(7000); // steps 1..7
        QStringList erwartet = {"MessageRecieve VERBINDEN", "IP 127.0.0.1 verbunden"};
        if (typ == 8) {
            erwartet << "Beim Basisobjekt ESU 50210 ECoS 2 als View registrieren" << "Informationen über die ESU 50210 ECoS 2 abfragen"
                     << "Loks Adressen einlesen" << "Magnetartikel Adressen einlesen" << "S88 einlesen";
        }
        EXPECT_EQ(haupt.ZentraleLog, erwartet) << typ;
        // Step lines go to the main window's box only, not to the driver's info log.
        EXPECT_FALSE(driver.modell().infoLog.contains("S88 einlesen")) << "the box only";
        // The station answers the sign-on, its information and the modules.
        link.feed("<REPLY request(1, view)>\r\n<END 0 (OK)>\r\n<REPLY get(1, info)>\r\n1 ECoS2\r\n<END 0 (OK)>\r\n"
                  "<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n<END 0 (OK)>\r\n");
        // The remaining steps run; reaching Betrieb hides the box and empties it.
        f.scheduler.advance(5000);
        EXPECT_EQ(driver.zustand(), TProtokolEcos::Zustand::Betrieb) << typ;
        EXPECT_FALSE(haupt.ZentraleLogSichtbar) << typ;
        EXPECT_TRUE(haupt.ZentraleLog.isEmpty()) << typ;
    }
}

TEST(EcosZentraleLog, FailedConnectionHidesTheBox)
{
    Fixture f({});
    FakeTransport& link = f.link("TProtokolEC2");
    f.bus.broadcast(Msg::WM_VERBINDEN, 8, 0);
    f.scheduler.advance(3000);
    // A refused link hides the box at once.
    link.refuse();
    EXPECT_FALSE(f.haupt().ZentraleLogSichtbar) << "a socket error hides it";
    // Shown again by hand, so the next check proves the final error hides it as well.
    f.haupt().ZentraleLogZeigen();
    f.scheduler.advance(6000);
    EXPECT_FALSE(f.haupt().ZentraleLogSichtbar) << "so does the final error";
    EXPECT_EQ(f.haupt().ZentraleLog.last(), "Verbindung nicht möglich");
}

// ---- feedback modules -------------------------------------------------------------------------------

TEST(EcosModule, ChooserSetsTheContactCountUntilTheModulesAreRead)
{
    Fixture f({});
    TProtokolEcos& d = f.ec2();
    f.programm->settings.GleiskontaktAnzahl = 48;
    f.programm->settings.SettingsChanged = false;
    // 48 contacts are 3 modules of 16; the chooser offers up to 32 modules and preselects 3.
    f.bus.broadcast(Msg::WM_OPEN_S88_MAX, 48, 8);
    EXPECT_EQ(d.modell().ModulAuswahlAnzahl, 32);
    EXPECT_EQ(d.modell().ModulAuswahl, 3);
    EXPECT_TRUE(d.modell().ModulAuswahlAktiv);
    // Counts outside 1 to 32 are ignored and do not mark the settings changed.
    for (int falsch : {0, 33, -1}) {
        d.ModulAnzahlWaehlen(falsch);
        EXPECT_EQ(f.programm->settings.GleiskontaktAnzahl, 48) << falsch;
    }
    EXPECT_FALSE(f.programm->settings.SettingsChanged);
    // 5 modules times 16 gives 80 contacts; the label is numbered from 1, so module index 4 is
    // "S88 5".
    d.ModulAnzahlWaehlen(5);
    EXPECT_EQ(f.programm->settings.GleiskontaktAnzahl, 80);
    EXPECT_TRUE(f.programm->settings.SettingsChanged);
    EXPECT_EQ(d.modell().ModulAuswahl, 5);
    EXPECT_EQ(d.module()[4].Label, "S88 5");

    // Read from the command station: the debug key asks again and slows the reader; the
    // chooser then lists what was read and is locked.
    FakeTransport& link = f.link("TProtokolEC2");
    f.bus.broadcast(Msg::WM_VERBINDEN, 8, 0);
    f.scheduler.advance(3000);
    link.accept();
    link.sent.clear();
    d.S88Einlesen();
    EXPECT_EQ(link.sentCommands(), QStringList({"request(26, view)", "queryObjects(26,ports)"}));
    link.feed("<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n201 ports[16]\r\n<END 0 (OK)>\r\n");
    // After S88Einlesen the reader runs every 2000 ms, so the reply is handled only at 2000.
    f.scheduler.advance(1999);
    EXPECT_FALSE(d.gelesen().module) << "the reader now runs every 2000 ms";
    f.scheduler.advance(1);
    EXPECT_TRUE(d.gelesen().module);
    // Two modules read: the chooser lists and selects 2 and is locked. The label shows 2 × 16 = 32
    // contacts.
    EXPECT_EQ(d.modell().ModulAuswahlAnzahl, 2);
    EXPECT_EQ(d.modell().ModulAuswahl, 2);
    EXPECT_FALSE(d.modell().ModulAuswahlAktiv);
    EXPECT_EQ(d.modell().KontaktLabel, "Anz Rückmeldekontakte : 32");
    // Locked, the chooser changes nothing, and the 32 read has not replaced the setting either,
    // since no sign-on has completed.
    d.ModulAnzahlWaehlen(4);
    EXPECT_EQ(f.programm->settings.GleiskontaktAnzahl, 80)
        << "the locked chooser changes nothing, and the count read waits for the end of the sign-on";
}
