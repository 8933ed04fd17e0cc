/*
 * Checks HaltestellenDatei against the station (.hs2) and route (.Fs4) files. A fixture writes
 * both files into a project folder, reads them into the main window's BetriebsDaten, and the tests
 * inspect the filled data, the lines built for writing, or the files saved again. The cases cover
 * a byte-exact round trip of a sample pair, older header versions, damaged or malformed input that
 * is refused with one message and leaves both files unwritten, trains placed into stations on the
 * track diagram, and the ids and names given to new stations and routes. Each test registers its
 * trains before opening, because stored train data and trains standing in stations are matched
 * against the train list's database numbers.
 */
#include "common/ProgramFixture.h"
#include "core/LineFile.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/HaltestellenDatei.h"

#include <gtest/gtest.h>

namespace {
// Reads a sample from the test data's stations folder. A sample that cannot be opened yields an
// empty array, so the caller gets empty bytes rather than an error and the failure shows up in the
// later checks.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TRASSOLIN_TEST_DATA "/stations/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Stations : ProgramFixture {
    HaltestellenDatei datei{dialogs, programm->parameters, fenster->betriebsdaten(), fenster->gleisbild(),
                            fenster->logbuch()};
    BetriebsDaten& d() { return fenster->betriebsdaten(); }
    // Appends a train whose ZugNr is its index in the list and returns a reference to it. The list
    // holds unique_ptrs, so the returned train object stays where it is when later trains are
    // added.
    TZug& zug(int datenbankNr)
    {
        auto z = std::make_unique<TZug>();
        z->ZugNr = static_cast<int>(d().ZugListe.size());
        z->ZugDatanbankNr = datenbankNr;
        z->MaxSpeed = 100;
        d().ZugListe.push_back(std::move(z));
        return *d().ZugListe.back();
    }
    bool open(const QByteArray& hs2, const QByteArray& fs4)
    {
        write("p/A.hs2", hs2);
        write("p/A.Fs4", fs4);
        // The station file is read first, so that route lines can refer to stations that already
        // exist.
        const bool stations = datei.OpenHaltestellen(path("p/A.hs2"));
        // The route call stands on the left of &&, so it runs even when the station file failed.
        // The result is true only when both files were read.
        return datei.OpenFahrstrassen(path("p/A.Fs4")) && stations;
    }
};
} // namespace

TEST(Stationsdateien, FixturesReadAndWriteBackUnchanged)
{
    Stations f;
    f.zug(12);
    f.zug(15);
    const QByteArray hs2 = fixture("Anlage.hs2");
    const QByteArray fs4 = fixture("Anlage.Fs4");
    // The joined dialog texts are printed only on failure and name the reason the sample was
    // refused.
    ASSERT_TRUE(f.open(hs2, fs4)) << f.dialogs.asked.join("|").toStdString();
    ASSERT_EQ(f.d().HaltestellenListe.size(), 3u);
    EXPECT_EQ(f.d().HaltestellenListe[1]->HaltestelleName, QStringLiteral("Süd_Gleis_1"));
    EXPECT_EQ(f.d().NaechsteHaltestelleID, 7) << "a deleted highest id is remembered";
    const THaltestelle* nord = f.d().HaltestelleVonId(1);
    ASSERT_EQ(nord->HaltestelleFahrstrassen.size(), 2u);
    // The first route out of Nord leads to station 2, crosses one turnout and carries one train
    // data block per registered train.
    const TFahrstrasse& route = *nord->HaltestelleFahrstrassen[0];
    EXPECT_EQ(route.ZielHaltestelleID, 2);
    EXPECT_EQ(route.FahrstrasseWeichenListe.size(), 1u);
    EXPECT_EQ(route.LetzterKontakt(), 13);
    ASSERT_EQ(route.ZugDatenListe.size(), 2u);
    const TZugDaten& z = *route.ZugDatenListe[0];
    EXPECT_EQ(z.ZugDatenStartdelay, 1500);
    EXPECT_EQ(z.ZugDatenBremskontakt[0], 12);
    EXPECT_EQ(z.ZugDatenFolgeschaltungBild[1], 5);
    EXPECT_EQ(z.ZugDatenSound, QStringLiteral("Pfiff Lok.wav"));
    EXPECT_EQ(z.ZugDatenFunktionen.size(), 2);
    // The second route from Nord is the hidden one, and its first train block is stored as
    // inactive.
    EXPECT_TRUE(nord->HaltestelleFahrstrassen[1]->FahrstrasseAusblenden);
    EXPECT_FALSE(nord->HaltestelleFahrstrassen[1]->ZugDatenListe[0]->ZugDatenAktiv);

    QString error;
    // Saving both files and comparing the bytes with the samples shows that reading kept every
    // field, including the remembered next station id.
    ASSERT_TRUE(f.datei.SaveHaltestellen(f.path("out.hs2"), &error)) << error.toStdString();
    ASSERT_TRUE(f.datei.SaveFahrstrassen(f.path("out.Fs4"), &error)) << error.toStdString();
    EXPECT_EQ(f.read("out.hs2"), hs2);
    EXPECT_EQ(f.read("out.Fs4"), fs4);
}

TEST(Stationsdateien, OlderVersionsAreRead)
{
    // Each row is one header variant. The three characters in front of the header text select the
    // version (*** reads as 21). Below 35, stations and routes are found by name. magnetArtikel
    // and folgen say whether the optional magnet-article line and the follow-up list are present.
    struct Row {
        const char* header;
        int version;
        bool named; // routes and stations found by name
        bool magnetArtikel;
        bool folgen;
    };
    const Row rows[] = {{"***", 21, true, false, false}, {"024", 24, true, true, false}, {"034", 34, true, true, true},
                        {"035", 35, false, true, true}};
    for (const Row& row : rows) {
        Stations f;
        f.zug(3);
        const QString h = QString::fromLatin1(row.header);
        // A minimal station file: five reserve lines, the header, the count, then a fifteen-line
        // block per station (ten fields and five reserves). These are the same offsets the train
        // test below indexes.
        QStringList hs2 = {"Reserve", "Reserve 1", "Reserve 2", "Reserve 3", "Reserve 4",
                           h + "****************** Haltestellen Datei********************", "Anzahl Haltestellen : 002"};
        for (const char* name : {"West", "Ost"}) {
            // The title line carries id 9 for West and 10 for Ost. Only version 35 is expected to
            // keep them; older versions leave the id at 0. The ninth field, 012-000-000, is the
            // 11-character train form.
            hs2 << QStringLiteral("0*%1******Haltestelle- ").arg(QString(name) == "West" ? "0009" : "0010") + name << name << "999HaltestelleSoundOrt" << "Bahnhof" << "02000"
                << "" << "0" << "0 HaltestelleHierNichtFahren" << "012-000-000" << "Reserve";
            for (int i = 0; i < 5; ++i) {
                hs2 << "Reserve";
            }
        }
        // Before version 35 a station line is its name after two spaces; from 35 on, the name
        // follows a three-digit id.
        const QString west = row.named ? "  West" : "009 West";
        const QString ost = row.named ? "  Ost" : "010 Ost";
        // One route from West. Its name line gets id 4 only from version 35 on. The start line is
        // repeated where a target would stand, and 001001 is the direction line.
        QStringList fs4 = {h + "************** Fahrstrassen Datei *********************", "002 Haltestellen", west,
                           "001 Anz Fahrstrassen", row.named ? "Nach_Ost" : "004 Nach_Ost", "Nach Ost", "000",
                           row.named ? "  West" : "009 West", "001001"};
        // No turnouts, then a contact line whose single entry, 21, is read into contact slot 1.
        fs4 << "000 MyFahrstrasse.FahrstrasseWeichenListe.Count" << "021";
        // Versions 24 and later carry the magnet-article line; for 21 the route is expected to
        // hold KeineMagnetArtikel.
        if (row.magnetArtikel) {
            fs4 << "005-1/000-0/000-0/000-0/000-0";
        }
        // Only versions 34 and later have the follow-up list; its one entry gives the list a size
        // of 1.
        if (row.folgen) {
            fs4 << "001 FahrstrassenFurAlleZugeStringlist.count" << "021-00000-005--1";
        }
        // Ost has no routes, and the train data section that follows lists no stations.
        fs4 << ost << "000 Anz Fahrstrassen";
        fs4 << "******** Fahrstrassen Zugdaten fur Jeden Zug****************" << "000 Anz Haltestellen";
        // The header is printed on failure, so the failing row can be told apart.
        ASSERT_TRUE(f.open(LineWriter::JoinLines(hs2), LineWriter::JoinLines(fs4))) << row.header << f.dialogs.asked.join("|").toStdString();
        EXPECT_EQ(f.datei.HaltestellenVersion, row.version);
        const THaltestelle* w = f.d().HaltestelleVonName("West");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->HaltestelleID, row.version < 35 ? 0 : 9) << row.header;
        EXPECT_EQ(w->ZugInHaltestelle, "00012-000-000") << "the 11-character form gets two zeros";
        ASSERT_EQ(w->HaltestelleFahrstrassen.size(), 1u) << row.header;
        const TFahrstrasse& r = *w->HaltestelleFahrstrassen[0];
        EXPECT_EQ(r.FahrstrasseID, row.named ? 0 : 4);
        EXPECT_EQ(r.StartHaltestelleID, w->HaltestelleID);
        EXPECT_EQ(r.ZielHaltestelleID, 0) << "no target line: the direction line follows the start line";
        EXPECT_EQ(r.FahrstrasseRichtung, 1);
        EXPECT_EQ(r.FahrstrasseKontakte[1], 21);
        EXPECT_EQ(r.FahrstrasseMagnetArtikel, row.magnetArtikel ? "005-1/000-0/000-0/000-0/000-0" : KeineMagnetArtikel);
        EXPECT_EQ(r.FahrstrassenFurAlleZugeStringlist.size(), row.folgen ? 1 : 0);
        // The single registered train still gets a train data block, although the file's train
        // data section lists no stations.
        EXPECT_EQ(r.ZugDatenListe.size(), 1u);
        // Written back in the current form: the missing target becomes the deleted-station line.
        EXPECT_TRUE(f.datei.FahrstrassenLines().contains("999 Haltestelle gelöscht"));
    }
}

TEST(Stationsdateien, ReadErrorsAreReportedAndTheFilesNeverOverwritten)
{
    struct Row {
        const char* file; // "hs2" or "Fs4"
        QByteArray from;
        QByteArray to;
        const char* message;
    };
    // Each row replaces one exact byte sequence in a sample with a malformed one. The message is
    // the prefix the single dialog text must start with: the file's refusal text, then the
    // reader's starred marker and label, then the offending line.
    const Row rows[] = {
        {"hs2", "Anzahl Haltestellen : 003", "Anzahl Haltestellen : 0x3",
         "Haltestellen können nicht geladen werden. ! \r*2* Anzahl Anzahl Haltestellen : 0x3\r Fehler im Haltestellen Datei.  "},
        {"Fs4", "002 ZugDaten 0", "0x2 ZugDaten 0",
         "Fahrsrassen können nicht geladen werden. ! \r*6* ZugDatenListeCount 0x2 ZugDaten 0\r Fehler im Fahrstrasse.  "},
        {"Fs4", "002 Anzahl ZugDatenFunktionen", "0?2 Anzahl ZugDatenFunktionen",
         "Fahrsrassen können nicht geladen werden. ! \r*12* AnzFunc 0?2 Anzahl ZugDatenFunktionen\r Fehler im Fahrstrasse.  "},
        // A field that is not a number is reported too, with its line.
        {"Fs4", "-01500-080", "-0x500-080", "Fahrsrassen können nicht geladen werden. ! \rZeile "},
    };
    for (const Row& row : rows) {
        Stations f;
        f.zug(12);
        f.zug(15);
        // Fresh sample copies for each row. Only the file named in the row gets the replacement,
        // and replace changes every occurrence.
        QByteArray hs2 = fixture("Anlage.hs2");
        QByteArray fs4 = fixture("Anlage.Fs4");
        (QByteArray(row.file) == "hs2" ? hs2 : fs4).replace(row.from, row.to);
        EXPECT_FALSE(f.open(hs2, fs4)) << row.to.toStdString();
        // Exactly one message is expected, so a broken file is not also reported a second time
        // from the other file.
        ASSERT_EQ(f.dialogs.asked.size(), 1) << f.dialogs.asked.join("|").toStdString();
        EXPECT_TRUE(f.dialogs.asked.first().startsWith(QString::fromUtf8(row.message))) << f.dialogs.asked.join("|").toStdString();
        QString error;
        // Both saves target the files just read, so any write would show up as changed bytes in
        // the checks below.
        const bool stationsSaved = f.datei.SaveHaltestellen(f.path("p/A.hs2"), &error);
        const bool routesSaved = f.datei.SaveFahrstrassen(f.path("p/A.Fs4"), &error);
        EXPECT_FALSE(routesSaved) << "a failed station file makes dropped route blocks an error too";
        // The station file is saved only when the damage was in the route file. In that case the
        // station file was read whole and is written back with the sample's bytes, so the byte
        // checks still hold.
        EXPECT_EQ(stationsSaved, QByteArray(row.file) == "Fs4");
        EXPECT_EQ(f.read("p/A.hs2"), hs2);
        EXPECT_EQ(f.read("p/A.Fs4"), fs4);
    }
}

// Damaged files: each is refused with a message, and neither file is written afterwards.
TEST(Stationsdateien, DamagedFilesAreRefusedWithAMessageAndNeverWritten)
{
    const QByteArray hs2Gut = fixture("Anlage.hs2");
    const QByteArray fs4Gut = fixture("Anlage.Fs4");
    // 42000 bytes from a fixed formula, the same on every run, so a failure with unreadable input
    // can be reproduced.
    QByteArray zufall(42000, '\0');
    for (int i = 0; i < zufall.size(); ++i) {
        zufall[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    // The bytes are taken by value, so the sample itself stays unchanged for the other cases.
    const auto ersetzt = [](QByteArray b, const QByteArray& von, const QByteArray& nach) { return b.replace(von, nach); };
    const auto lfcr = [](QByteArray b) { return b.replace("\r\n", "\n\r"); };
    struct Fall {
        const char* name;
        const char* datei; // which one is damaged
        QByteArray bytes;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"random bytes", "Fs4", zufall, "Fahrsrassen können nicht geladen werden. ! \rZeile "},
        {"random bytes", "hs2", zufall, "Haltestellen können nicht geladen werden. ! \rZeile "},
        {"the station file as route file", "Fs4", hs2Gut, "Fahrsrassen können nicht geladen werden. ! \rZeile 1: keine Fahrstrassen Datei"},
        {"the route file as station file", "hs2", fs4Gut, "Haltestellen können nicht geladen werden. ! \rZeile 6: keine Haltestellen Datei"},
        {"empty", "Fs4", QByteArray(), "Fahrsrassen können nicht geladen werden. ! \rZeile 1: keine Fahrstrassen Datei"},
        {"empty", "hs2", QByteArray(), "Haltestellen können nicht geladen werden. ! \rZeile 6: keine Haltestellen Datei"},
        {"cut in the middle", "Fs4", fs4Gut.left(fs4Gut.size() / 2), "Fahrsrassen können nicht geladen werden. ! \r"},
        {"cut in the middle", "hs2", hs2Gut.left(hs2Gut.size() / 2), "Haltestellen können nicht geladen werden. ! \r"},
        {"a negative count", "Fs4", ersetzt(fs4Gut, "002 Anz Fahrstrassen", "-02 Anz Fahrstrassen"),
         "Fahrsrassen können nicht geladen werden. ! \rZeile 4: Anz Fahrstrassen -02"},
        {"a negative count", "hs2", ersetzt(hs2Gut, "Anzahl Haltestellen : 003", "Anzahl Haltestellen : -6"),
         "Haltestellen können nicht geladen werden. ! \r*2* Anzahl Anzahl Haltestellen : -6"},
        {"a count too small", "hs2", ersetzt(hs2Gut, "Anzahl Haltestellen : 003", "Anzahl Haltestellen : 002"),
         "Haltestellen können nicht geladen werden. ! \rZeile "},
        {"a count too small", "Fs4", ersetzt(fs4Gut, "003 Anz Haltestellen", "002 Anz Haltestellen"),
         "Fahrsrassen können nicht geladen werden. ! \rZeile "},
        {"LF CR line ends", "hs2", lfcr(hs2Gut), "Haltestellen können nicht geladen werden. ! \rZeile 2: keine Textzeile"},
        {"LF CR line ends", "Fs4", lfcr(fs4Gut), "Fahrsrassen können nicht geladen werden. ! \rZeile 2: keine Textzeile"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.name) + " " + fall.datei);
        Stations f;
        f.zug(12);
        f.zug(15);
        // Exactly one of the two files is damaged; the other is the intact sample.
        const bool hs2Kaputt = QByteArray(fall.datei) == "hs2";
        const QByteArray hs2 = hs2Kaputt ? fall.bytes : hs2Gut;
        const QByteArray fs4 = hs2Kaputt ? fs4Gut : fall.bytes;
        EXPECT_FALSE(f.open(hs2, fs4));
        ASSERT_FALSE(f.dialogs.asked.isEmpty());
        EXPECT_TRUE(f.dialogs.asked.first().startsWith(QString::fromUtf8(fall.meldung))) << f.dialogs.asked.join("|").toStdString();
        QString error;
        // The route save is refused in every case. The station save is asserted only when the
        // station file is the damaged one, and the byte checks confirm that nothing was written.
        EXPECT_FALSE(f.datei.SaveFahrstrassen(f.path("p/A.Fs4"), &error));
        if (hs2Kaputt) {
            EXPECT_FALSE(f.datei.SaveHaltestellen(f.path("p/A.hs2"), &error));
        }
        EXPECT_EQ(f.read("p/A.hs2"), hs2);
        EXPECT_EQ(f.read("p/A.Fs4"), fs4);
    }
}

TEST(Stationsdateien, TrainsStandingInStationsAreWrittenAndPutBack)
{
    Stations f;
    TZug& zwoelf = f.zug(12);
    TZug& fuenfzehn = f.zug(15);
    ASSERT_TRUE(f.open(fixture("Anlage.hs2"), fixture("Anlage.Fs4")));
    // Three station displays at y 10, bound to stations 1, 2 and 4. The grid is rebuilt once after
    // all three are added, before trains are placed from each station's stored train line.
    for (const auto& [station, x] : {std::pair{1, 2}, std::pair{2, 20}, std::pair{4, 40}}) {
        GridElementDaten d;
        d.GleisBildNr = 99;
        d.PosX = x;
        d.PosY = 10;
        d.HaltestelleNr = station;
        f.fenster->gleisbild().CreateGridElement(d);
    }
    f.fenster->gleisbild().RebuildGrid();
    f.d().ZugeInHaltestellenSetzen();
    EXPECT_EQ(f.d().HaltestelleVonId(1)->HaltestelleElement->Zug, &zwoelf);
    // Train 12 takes its direction, 1, from the stored train line of station 1.
    EXPECT_EQ(zwoelf.ZugRichtung, 1);
    EXPECT_EQ(f.d().HaltestelleVonId(4)->HaltestelleElement->Zug, &fuenfzehn);
    // The display's arrival direction is a travel direction code: east (3) for the station's
    // direction 1, west (7) for 0, as an arrival leaves it.
    EXPECT_EQ(f.d().HaltestelleVonId(1)->HaltestelleRichtung, 1);
    EXPECT_EQ(f.d().HaltestelleVonId(1)->HaltestelleElement->AnkunftRichtung, 3);
    EXPECT_EQ(f.d().HaltestelleVonId(4)->HaltestelleElement->AnkunftRichtung, 7);
    // Each station block is 15 lines after 7 file-head lines, and the train field is at offset 8.
    // So 7+8 is station 1 with train 12 in five digits, 7+15+8 is the second station with no
    // train, and 7+30+8 is the third, holding train 15.
    const QStringList lines = f.datei.HaltestellenLines();
    EXPECT_EQ(lines[7 + 8], "00012-001-001");
    EXPECT_EQ(lines[7 + 15 + 8], "00000-000-000");
    EXPECT_EQ(lines[7 + 30 + 8], "00015-000-000");
}

TEST(Stationsdateien, IdsAndNamesOfNewStationsAndRoutes)
{
    Stations f;
    BetriebsDaten& d = f.d();
    THaltestelle* nord = d.HaltestelleNeu("Nord");
    ASSERT_NE(nord, nullptr);
    EXPECT_EQ(nord->HaltestelleID, 1);
    EXPECT_EQ(d.HaltestelleNeu("Nord"), nullptr) << "names are unique";
    // A name containing a space is refused with a message, and it is the only message asked in
    // this test.
    EXPECT_EQ(d.HaltestelleNeu("Bahnhof Nord"), nullptr);
    EXPECT_EQ(f.dialogs.asked, QStringList({"Haltestelle darf keine Leerzeichen enthalten"}));
    // Sued gets id 2 and is marked deleted; the next station, West, gets 3, so the id is not
    // reused.
    d.HaltestelleNeu("Sued")->HaltestelleGeloescht = true;
    EXPECT_EQ(d.HaltestelleNeu("West")->HaltestelleID, 3) << "a deleted station's id is not given again";

    TFahrstrasse* a = d.FahrstrasseAnlegen(*nord, "Ausfahrt");
    // A second route named Ausfahrt gets id 2 and has 1 appended to its name.
    TFahrstrasse* b = d.FahrstrasseAnlegen(*nord, "Ausfahrt");
    EXPECT_EQ(a->FahrstrasseID, 1);
    EXPECT_EQ(b->FahrstrasseID, 2);
    EXPECT_EQ(b->FahrstrasseName, "Ausfahrt1");
    // The first route is removed, yet the next route gets id 3, so ids already given are not
    // reused.
    nord->HaltestelleFahrstrassen.erase(nord->HaltestelleFahrstrassen.begin());
    EXPECT_EQ(d.FahrstrasseAnlegen(*nord, "X")->FahrstrasseID, 3);
    // SuchFahrstrassenName suggests Fahrstrasse_Nach_<target>_<n>. Once route 1 toward West
    // exists, the next suggestion ends in 2.
    d.FahrstrasseAnlegen(*nord, BetriebsDaten::SuchFahrstrassenName(*nord, "West"));
    EXPECT_EQ(BetriebsDaten::SuchFahrstrassenName(*nord, "West"), "Fahrstrasse_Nach_West_2");
    // The dummy station carries its own name but cannot be found by name lookup.
    EXPECT_EQ(d.DummyNeueFahrstrasseHaltestelle.HaltestelleName, "DummyNeueFahrstrasseHaltestelle");
    EXPECT_EQ(d.HaltestelleVonName("DummyNeueFahrstrasseHaltestelle"), nullptr);
}
