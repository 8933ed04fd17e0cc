/*
 * Tests how GleisplanDatei reads track-plan files into the fixture's track picture and writes them
 * back. fixturePlan supplies a sample file holding every element kind, and onePlan builds a
 * one-track plan line by line so single lines can be varied. PlanFixture writes the bytes to the
 * project's plan path and loads them, so results appear in the window's picture and messages in
 * dialogs.asked. The tests cover a byte-identical round trip, the creation of a missing file,
 * fields that depend on the version, one message per kind of damage with the file left unchanged,
 * and saving refused before any load.
 */
#include "common/ProgramFixture.h"
#include "diagram/GleisplanDatei.h"
#include "core/LineFile.h"
#include "program/ProjektDateien.h"
#include "diagram/GleisBild.h"

#include <gtest/gtest.h>

namespace {
// An unreadable file gives an empty array, and the first test asserts on that, so a missing data
// file fails before the load.
QByteArray fixturePlan()
{
    QFile f(TRASSOLIN_TEST_DATA "/plan/Alles.da2");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plan with one straight track at (5, 7), in the layout of a given file version.
QStringList onePlan(const QString& version, const QString& flags, bool soundSection)
{
    // Fixed 0-based indexes are used by the tests below: 0 holds the version prefix, 1 the element
    // count, 2 the element name with kind 021 at 5,7, 5 GleisBildNr, 6 GleisKontaktNr, 9 the
    // flags, 15 PosX, 16 PosY, 20 the text count and 21 the switch count.
    QStringList lines = {version + "****************** Gleisplan ********************", "Anzahl elemente : 001",
                         "Element_Gleis_021_0005_0007", "GleisBildInfo", "AblaufsteuerungName", "21", "12", "0", "0",
                         flags, "999", "0", "0", "0", "0", "5", "7", "Keine Drehscheibe", "000", "000", "000 Anzahl texte",
                         "000 Anzahl Schalter"};
    // The sound section is one counted record: a number line, the name "leer" and five reserve
    // lines.
    if (soundSection) {
        lines << "001 Anzahl SoundSchalter" << "0001000020" << "leer";
        for (int i = 0; i < 5; ++i) {
            lines << "Sound reserve";
        }
    }
    return lines;
}

struct PlanFixture : ProgramFixture {
    // Built from the fixture's bus, dialogs, settings and window picture, so a load fills
    // fenster's gleisbild and its messages land in dialogs.asked.
    GleisplanDatei datei{bus, dialogs, programm->settings, fenster->gleisbild()};
    TGleisBild& bild() { return fenster->gleisbild(); }
    QString plan() const { return path("Projekte/Default/Default.da2"); }
    bool load(const QByteArray& bytes)
    {
        // Writes the bytes to the plan path and returns LoadTrackPlan's result, so one call tests
        // both the file contents and the result.
        write("Projekte/Default/Default.da2", bytes);
        return datei.LoadTrackPlan(plan());
    }
};
} // namespace

TEST(Gleisplan, FixtureWithEveryKindReadsAndWritesBackUnchanged)
{
    PlanFixture f;
    const QByteArray bytes = fixturePlan();
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(f.load(bytes)) << f.dialogs.asked.join("|").toStdString();
    EXPECT_TRUE(f.dialogs.asked.isEmpty());
    EXPECT_TRUE(f.bild().Gleisplan_Geladen);
    EXPECT_EQ(f.datei.GleisplanVersion, 25);
    EXPECT_EQ(f.bild().Elemente().size(), 92u);
    EXPECT_EQ(f.bild().TextElemente().size(), 2u);
    EXPECT_EQ(f.bild().TextElemente()[0]->Text, QStringLiteral("Bahnhof Süd – Gleis 1"));
    EXPECT_EQ(f.bild().SchalterElemente()[0]->TasterSchalter, TSchalterElement::Taster);
    EXPECT_EQ(f.bild().SoundSchalterElemente()[1]->SoundDatei, QStringLiteral("Projekte\\sound\\Pfiff.wav"));
    // The jump mark looked up at 2,2 carries PosX 42.
    ASSERT_NE(f.bild().Sprungmarke(2, 2), nullptr);
    EXPECT_EQ(f.bild().Sprungmarke(2, 2)->PosX, 42);
    // A display element is stored once, yet lookups at 32,36 and 36,36 return the same object.
    const TGleisBildElement* display = f.bild().Zelle(32, 36);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->DateiGleisBildNr(), 102);
    EXPECT_EQ(f.bild().Zelle(36, 36), display) << "a display covers six cells";
    // After loading, the last message sent asks for the magnet list with 1 as first parameter.
    EXPECT_EQ(f.recorder.messages.back(), (CoreMessage{Msg::WM_OPEN_MAGNETARTLISTE, 1, 0}));

    QString error;
    // Saving to a separate path and comparing bytes checks that writing reproduces every field
    // that reading took in.
    ASSERT_TRUE(f.datei.SaveTrackPlan(f.path("copy.da2"), &error)) << error.toStdString();
    EXPECT_EQ(f.read("copy.da2"), bytes);
}

TEST(Gleisplan, MissingFileIsCreatedEmpty)
{
    PlanFixture f;
    // No file exists here, so the load writes an empty plan with the 034 header and CRLF line ends
    // and still reports success.
    EXPECT_TRUE(f.datei.LoadTrackPlan(f.plan()));
    EXPECT_EQ(f.read("Projekte/Default/Default.da2"),
              "034****************** Gleisplan ********************\r\nAnzahl elemente : 000\r\nKeine Drehscheibe\r\n"
              "000\r\n000\r\n000 Anzahl Texte\r\n000 Anzahl Schalter\r\n000 Anzahl SoundSchalter\r\n");
    EXPECT_TRUE(f.bild().Gleisplan_Geladen);
    EXPECT_TRUE(f.bild().Elemente().empty());
    EXPECT_FALSE(f.bild().Drehscheibe().Platziert);
}

TEST(Gleisplan, VersionsDecideFlagsColourAndSoundSection)
{
    struct Row {
        const char* version;
        bool soundSection;
        bool nichtRelevant1;
        int farbe;
        std::size_t sounds;
    };
    // The same flag line "111_004…" is read per version. 022 ignores NichtRelevant1, 023 reads it,
    // 024 also has the sound section, and 025 and 034 also take colour 4 from the "004" part.
    const Row rows[] = {{"022", false, false, 0, 0}, {"023", false, true, 0, 0}, {"024", true, true, 0, 1},
                        {"025", true, true, 4, 1}, {"034", true, true, 4, 1}};
    for (const Row& row : rows) {
        PlanFixture f;
        ASSERT_TRUE(f.load(LineWriter::JoinLines(onePlan(row.version, "111_004StellungDrehen/NichtRelevant/GleisFarbeAktuel",
                                                         row.soundSection))))
            << row.version << f.dialogs.asked.join("|").toStdString();
        ASSERT_EQ(f.bild().Elemente().size(), 1u);
        const TGleisBildElement& e = *f.bild().Elemente()[0];
        EXPECT_TRUE(e.StellungDrehen) << row.version;
        EXPECT_EQ(e.NichtRelevant1, row.nichtRelevant1) << row.version;
        EXPECT_EQ(e.GleisFarbeAktuel, row.farbe) << row.version;
        EXPECT_EQ(e.GleisKontaktNr, 12);
        EXPECT_EQ(f.bild().SoundSchalterElemente().size(), row.sounds) << row.version;
    }
}

TEST(Gleisplan, DamagedPlansGiveTheirMessagesAndAreNeverOverwritten)
{
    const QString name = "Element_Gleis_021_0005_0007";
    const QString tail = "\r Fehler im Gleisplan.  ";
    struct Row {
        int line; // 0-based line to replace, -1 = cut the file after `cut` lines
        const char* value;
        int cut;
        QString message;
        std::size_t elements;
        bool geladen;
    };
    // Bad values inside an element drop the element but leave the plan loaded. A bad element
    // count, a cut file or a bad colour leave it unloaded. Bad text or switch counts keep the one
    // element already read.
    const Row rows[] = {
        {15, "x", 0, "Element kann nicht geladen werden. ! " + name + "\r*16* PosX x" + tail, 0, true},
        {15, "71", 0, "Element kann nicht geladen werden. ! " + name + "\r*16* PosX 71" + tail, 0, true},
        {16, "0", 0, "Element kann nicht geladen werden. ! " + name + "\r*17* PosY 0" + tail, 0, true},
        {5, "18", 0, "Element kann nicht geladen werden. ! " + name + "\r*6* GleisBildNr 18" + tail, 0, true},
        {5, "a", 0, "Element kann nicht geladen werden. ! " + name + "\r*6* GleisBildNr a" + tail, 0, true},
        {6, "z", 0, "Element kann nicht geladen werden. ! " + name + "\r*7* GleisKontaktNr z" + tail, 0, true},
        {1, "Anzahl elemente : 0x1", 0, "Gleisplan kann nicht geladen werden. ! \r*2* AnzahlElement Anzahl elemente : 0x1" + tail, 0, false},
        {20, "0x0 Anzahl texte", 0, "TextElemente können nicht geladen werden. ! \r*21* AnzahlElement 0x0 Anzahl texte" + tail, 1, true},
        {21, "abc Anzahl Schalter", 0, "SchalterElemente können nicht geladen werden. ! " + tail, 1, true},
        {-1, "", 10, "Gleisplan kann nicht vollständig geladen werden. ! " + name + "\rDie Datei endet nach Zeile 10." + tail, 0, false},
        {9, "1x1_0x4", 0, "Gleisplan kann nicht vollständig geladen werden. ! " + name
                               + "\rZeile 10: keine Farbnummer: 1x1_0x4" + tail, 0, false},
    };
    for (const Row& row : rows) {
        PlanFixture f;
        QStringList lines = onePlan("025", "000_000StellungDrehen/NichtRelevant/GleisFarbeAktuel", true);
        // A row with line -1 truncates the file instead, keeping only its first cut lines.
        if (row.line >= 0) {
            lines[row.line] = QString::fromUtf8(row.value);
        } else {
            lines = lines.mid(0, row.cut);
        }
        const QByteArray bytes = LineWriter::JoinLines(lines);
        EXPECT_FALSE(f.load(bytes)) << row.line;
        EXPECT_EQ(f.dialogs.asked, QStringList({row.message})) << row.line;
        EXPECT_EQ(f.bild().Elemente().size(), row.elements) << row.line;
        EXPECT_EQ(f.bild().Gleisplan_Geladen, row.geladen) << row.line;
        // Whatever the damage, the file must still hold exactly the bytes written before the load.
        EXPECT_EQ(f.read("Projekte/Default/Default.da2"), bytes) << "reading never writes";
    }
}

TEST(Gleisplan, FaultyTextElementsAreEachReportedAndDropped)
{
    PlanFixture f;
    QStringList lines = onePlan("025", "000_000StellungDrehen/NichtRelevant/GleisFarbeAktuel", true);
    // The text count is raised to 3 to match the three text blocks inserted below.
    lines[20] = "003 Anzahl texte";
    const QStringList good = {"00010000100005000020", "gut", "Arial", "010", "clBlack", "FFFF", "clWhite"};
    QStringList bad1 = good;
    bad1[0] = "000x0000100005000020";
    QStringList bad2 = good;
    bad2[3] = "1a0";
    for (const QStringList& t : {bad1, good, bad2}) {
        // Each block goes in just before the switch-count line, so the order in the file stays
        // bad1, good, bad2.
        lines = lines.mid(0, lines.indexOf("000 Anzahl Schalter")) + t + lines.mid(lines.indexOf("000 Anzahl Schalter"));
    }
    // Two bad blocks give two messages and only the good text is kept. The load still reports
    // failure, yet the sound section after them is still read.
    EXPECT_FALSE(f.load(LineWriter::JoinLines(lines)));
    EXPECT_EQ(f.dialogs.asked.size(), 2);
    EXPECT_EQ(f.bild().TextElemente().size(), 1u);
    EXPECT_EQ(f.bild().SoundSchalterElemente().size(), 1u);
}

TEST(Gleisplan, NothingIsSavedBeforeAPlanWasRead)
{
    PlanFixture f;
    // The file's content is set to "keep" so the test can show that a refused save leaves it
    // untouched while setting an error text.
    f.write("Projekte/Default/Default.da2", "keep");
    QString error;
    EXPECT_FALSE(f.datei.SaveTrackPlan(f.plan(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(f.read("Projekte/Default/Default.da2"), "keep");
}

// A loco display reaching past the grid's edge is refused by its own check, with its own message
// only; the plan counts as damaged.
TEST(Gleisplan, ALocoDisplayPastTheEdgeGivesOneMessage)
{
    PlanFixture f;
    QStringList lines = onePlan("025", "000_000StellungDrehen/NichtRelevant/GleisFarbeAktuel", true);
    // GleisBildNr 100 placed at PosX 68 reaches past the grid. The load shows only the placement
    // message, keeps no element and returns false.
    lines[5] = QStringLiteral("100");
    lines[15] = QStringLiteral("68");
    EXPECT_FALSE(f.load(LineWriter::JoinLines(lines)));
    EXPECT_EQ(f.dialogs.asked, QStringList({"Einfugen nicht möglich!!"}));
    EXPECT_TRUE(f.bild().Elemente().empty());
}
