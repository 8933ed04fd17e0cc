/*
 * Tests reading and writing the installation's parameter file, data/Trassolin20Parameter.dat. The
 * file has four CRLF lines: a version, the last project's name, a date line with a label, and a
 * measuring line. ReadParameterFile fills InstallationParameters and reports whether the file was
 * created, whether it failed, or whether it is damaged. It falls back to the Default project and
 * creates that project's folder, and it never rewrites a file it failed to read.
 * WriteParameterFile and ParameterLines produce the lines, and IsValidProjectName decides which
 * stored names may become a folder under Projekte.
 */
#include "core/Clock.h"
#include "settings/ParameterFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file compares as "<missing>", so a check fails with a visible value instead of
    // matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Creates the parent folders first, and returns true only if every byte was written.
    return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A fixed clock makes the date written into a new file predictable.
const FixedClock kClock(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
} // namespace

TEST(ParameterFile, MissingFileIsCreatedWithTodayAndTheDefaultProject)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    InstallationParameters p;
    const ParameterFileResult result = ReadParameterFile(folder, kClock, p);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.created);
    EXPECT_EQ(readAll(folder + "data/Trassolin20Parameter.dat"),
              QByteArray("Version 41\r\nDefault\r\nLetzteMalVerbundenMitZentrale 05.03.2024\r\n"
                         "00000000000000000000\r\n"));
    EXPECT_EQ(p.LastProject, QStringLiteral("Default"));
    EXPECT_EQ(p.LastConnectedDate, QStringLiteral("05.03.2024"));
    EXPECT_EQ(p.MeasureStartContact, 0);
    EXPECT_EQ(p.MeasureLengthCm, 0);
    EXPECT_TRUE(QFileInfo(folder + "Projekte/Default").isDir());
}

TEST(ParameterFile, WrittenFileReadsBackAndCreatesTheProjectFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    InstallationParameters written;
    written.LastConnectedDate = QStringLiteral("01.02.2023");
    written.MeasureStartContact = 3;
    written.MeasureContact = 7;
    written.MeasureTargetContact = 12;
    written.MeasureLengthCm = 850;
    ASSERT_TRUE(QDir().mkpath(folder + "data"));
    QString error;
    // The name contains a non-ASCII letter, which is written below as a single byte, the Latin-1
    // encoding.
    ASSERT_TRUE(WriteParameterFile(folder, written, QStringLiteral("Bahnhof Süd"), &error)) << error.toStdString();
    // The measuring line is "**" followed by four five-digit zero-padded numbers: 3, 7, 12 and 850
    // become 00003 00007 00012 00850.
    EXPECT_EQ(readAll(folder + "data/Trassolin20Parameter.dat"),
              QByteArray("41\r\nBahnhof S\xFC" "d\r\nLetzteMalVerbundenMitZentrale 01.02.2023\r\n"
                         "**00003000070001200850\r\n"));

    InstallationParameters read;
    const ParameterFileResult result = ReadParameterFile(folder, kClock, read);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.created);
    EXPECT_EQ(read.LastProject, QStringLiteral("Bahnhof Süd"));
    EXPECT_EQ(read.LastConnectedDate, QStringLiteral("01.02.2023"));
    EXPECT_EQ(read.MeasureStartContact, 3);
    EXPECT_EQ(read.MeasureContact, 7);
    EXPECT_EQ(read.MeasureTargetContact, 12);
    EXPECT_EQ(read.MeasureLengthCm, 850);
    // Reading the file also creates the named project's folder.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Projekte/Bahnhof Süd")).isDir());
}

TEST(ParameterFile, MeasuringNumbersAreClampedToFiveDigits)
{
    InstallationParameters p;
    p.ProgramVersion = QStringLiteral("42");
    p.MeasureStartContact = -4;
    p.MeasureContact = 512;
    p.MeasureTargetContact = 100000;
    p.MeasureLengthCm = 99999;
    // Each number is clamped to 0 through 99999: -4 gives 00000, 512 gives 00512, and 100000 gives
    // 99999. An empty date leaves the label with its trailing space.
    EXPECT_EQ(ParameterLines(p, QStringLiteral("Default")),
              QStringList({"42", "Default", "LetzteMalVerbundenMitZentrale ", "**00000005129999999999"}));
}

TEST(ParameterFile, MeasuringSectionIsReadOnlyAfterTheMarker)
{
    struct Row {
        const char* line4;
        bool ok;
        int start;
        int length;
    };
    const Row rows[] = {
        {"**00003000070001200850", true, 3, 850},
        {"00003000070001200850", true, 9, 99}, // no marker: values stay
        {"00000000000000000000", true, 9, 99},
        {"**000030000x0001200850", false, 9, 99},
        {"**0000300007", false, 9, 99},
    };
    for (const Row& row : rows) {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        const QByteArray bytes = QByteArray("41\r\nAnlage\r\nLetzteMalVerbundenMitZentrale 01.02.2023\r\n") + row.line4
            + "\r\n";
        ASSERT_TRUE(writeBytes(folder + "data/Trassolin20Parameter.dat", bytes));
        InstallationParameters p;
        p.MeasureStartContact = 9;
        p.MeasureLengthCm = 99;
        const ParameterFileResult result = ReadParameterFile(folder, kClock, p);
        EXPECT_EQ(result.ok, row.ok) << row.line4;
        EXPECT_EQ(p.MeasureStartContact, row.start) << row.line4;
        EXPECT_EQ(p.MeasureLengthCm, row.length) << row.line4;
        if (!row.ok) {
            EXPECT_TRUE(result.error.contains(QStringLiteral("Zeile 4:"))) << result.error.toStdString();
            EXPECT_EQ(p.LastProject, QStringLiteral("Default"));
        }
        // In every row, passing or failing, the file is left byte for byte as it was.
        EXPECT_EQ(readAll(folder + "data/Trassolin20Parameter.dat"), bytes);
    }
}

TEST(ParameterFile, StoredProjectNameMustBeAFolderInsideProjekte)
{
    struct Row {
        const char* name;
        bool valid;
    };
    // Accepted names must be a single folder name with no separator, no dot-only name, no leading
    // or trailing space and no control character. Of the two escaped non-ASCII rows, one is
    // accepted and one is refused.
    const Row rows[] = {
        {"Default", true},    {"Bahnhof Süd", true}, {"Anlage-2 (alt)", true}, {"", false},
        {"..", false},        {".", false},          {"../../etc", false},     {"a/b", false},
        {"a\\b", false},      {" Anlage", false},    {"Anlage ", false},       {"An\tlage", false},
        {"Anlage\x7f", false}, {"Bahn \xe2\x82\xac", true}, {"\xe2\x86\x92 Nord", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsValidProjectName(QString::fromUtf8(row.name)), row.valid) << row.name;
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/prog/");
    ASSERT_TRUE(writeBytes(folder + "data/Trassolin20Parameter.dat",
                           "41\r\n../../ausserhalb\r\nLetzteMalVerbundenMitZentrale 01.02.2023\r\n"));
    InstallationParameters p;
    const ParameterFileResult result = ReadParameterFile(folder, kClock, p);
    // A stored name that would leave Projekte is not a failure. It produces a message, and the
    // read falls back to Default without creating anything outside the program folder.
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(p.LastProject, QStringLiteral("Default"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ausserhalb")));
    EXPECT_TRUE(QFileInfo(folder + "Projekte/Default").isDir());
}

TEST(ParameterFile, ProjectFolderIsFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(folder + "Projekte/anlage"));
    // Both the file name and the folder name differ in case from what the program writes.
    ASSERT_TRUE(writeBytes(folder + "data/trassolin20parameter.DAT", "41\r\nAnlage\r\n"));
    InstallationParameters p;
    const ParameterFileResult result = ReadParameterFile(folder, kClock, p);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.created);
    // The project takes the folder's spelling, and no second folder is created next to it.
    EXPECT_EQ(p.LastProject, QStringLiteral("anlage"));
    EXPECT_EQ(QDir(folder + "Projekte").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"anlage"});
}

// A damaged file is reported with its line, changes no parameter and is marked so that it is
// never written.
TEST(ParameterFile, DamagedFileFailsAndIsMarkedNotToBeWritten)
{
    const QByteArray gut = "41\r\nAnlage\r\nLetzteMalVerbundenMitZentrale 01.02.2023\r\n**00003000070001200850\r\n";
    QByteArray zufall;
    // 600 bytes from a fixed formula, so every run sees the same data.
    for (int i = 0; i < 600; ++i) {
        zufall += static_cast<char>((i * 73 + 11) % 256);
    }
    const struct {
        const char* name;
        QByteArray bytes;
        const char* zeile;
    } faelle[] = {
        {"random bytes", zufall, "Zeile 1"},
        {"empty", QByteArray(), "Unerwartetes Dateiende"},
        {"cut in the middle", gut.left(gut.size() / 2), "Zeile 3"},
        {"LF CR line ends", QByteArray(gut).replace("\r\n", "\n\r"), "Zeile 2: keine Textzeile"},
        {"another label on line 3", QByteArray(gut).replace("LetzteMal", "ErsteMal"), "Zeile 3"},
        {"lines after the last", gut + "Anlage2\r\n", "Zeile 5"},
        {"another kind of file", "Sounddatei Anlage erstellt 01.02.2023\r\nAusgabe mit BASS\r\n*** BOX 0****\r\n", "Zeile 3"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        const QString pfad = folder + "data/Trassolin20Parameter.dat";
        ASSERT_TRUE(writeBytes(pfad, fall.bytes));
        InstallationParameters p;
        p.MeasureLengthCm = 99;
        const ParameterFileResult result = ReadParameterFile(folder, kClock, p);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.damaged);
        EXPECT_TRUE(result.error.contains(pfad)) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(fall.zeile))) << result.error.toStdString();
        EXPECT_EQ(p.LastProject, QStringLiteral("Default"));
        // A failed read changes no parameter, not even the fields that were read before the error.
        EXPECT_EQ(p.MeasureLengthCm, 99);
        EXPECT_EQ(readAll(pfad), fall.bytes);
    }
}
