/*
 * Tests ZentraleSetzen, which writes a station type and a port number into a project file. The
 * tests work on a copy of the demo project in a temporary program folder. They read the settings
 * back with ReadProjectSettings and compare the file line by line, to show that only the intended
 * lines change and that refused values leave the file untouched.
 */
#include "ZentraleSetzen.h"
#include "core/LineFile.h"
#include "settings/ProjectSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo's settings file in a program folder of its own.
struct DemoProjekt {
    QTemporaryDir dir;
    QString ordner = dir.path() + QStringLiteral("/Projekte/Demo");
    QString datei = ordner + QStringLiteral("/Demo.pro");
    DemoProjekt()
    {
        QDir().mkpath(ordner);
        // Copies from the source tree, so every test starts from the same settings file.
        QFile::copy(QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Demo/Demo.pro"), datei);
    }
    // An unreadable file gives an empty list, which the line comparisons then report as a
    // difference.
    QStringList zeilen() const { return LineReader::ReadLines(datei, nullptr).value_or(QStringList()); }
    ProjectSettings lesen() const
    {
        ProjectFileContext k;
        k.programFolder = dir.path() + u'/';
        k.projectName = QStringLiteral("Demo");
        k.mainWindowWidth = k.mainWindowHeight = k.screenHeight = 1'000'000;
        ProjectSettings s;
        // Reports a failed read but still returns the settings, so the caller's own checks run
        // too.
        EXPECT_TRUE(ReadProjectSettings(zeilen(), k, s).ok);
        return s;
    }
};

// The numbers of the lines that differ.
QList<int> unterschiede(const QStringList& a, const QStringList& b)
{
    QList<int> l;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            l << i + 1;
        }
    }
    return l;
}

} // namespace

// Only the type's and the port's lines change, and the program reads them back.
TEST(ZentraleSetzen, OnlyTypeAndPortChange)
{
    DemoProjekt p;
    const QStringList vorher = p.zeilen();
    const ProjectSettings alt = p.lesen();
    ASSERT_EQ(alt.ZentraleTyp, 8);
    QString fehler;
    // With type 4 the port is taken as a COM number. With type 6 or 8, as the later calls show, it
    // is taken as an IP port.
    ASSERT_TRUE(ZentraleSetzen(p.ordner, 4, 3, &fehler)) << fehler.toStdString();
    ProjectSettings neu = p.lesen();
    EXPECT_EQ(neu.ZentraleTyp, 4);
    EXPECT_EQ(neu.ComPort, 3);
    EXPECT_EQ(neu.IpPort, alt.IpPort);
    const QList<int> seriell = unterschiede(vorher, p.zeilen());
    EXPECT_EQ(p.zeilen().size(), vorher.size());
    // Three lines change: the two lines that hold the type, and the COM line, which also holds the
    // speed.
    EXPECT_EQ(seriell, QList<int>({6, 42, 54})) << "the type's two lines and the COM port with its speed";

    ASSERT_TRUE(ZentraleSetzen(p.ordner, 6, 15732, &fehler)) << fehler.toStdString();
    neu = p.lesen();
    EXPECT_EQ(neu.ZentraleTyp, 6);
    EXPECT_EQ(neu.IpPort, 15732);
    EXPECT_EQ(neu.ComPort, 3) << "the COM port set before stays";
    // Restoring takes three steps. Switch to a type whose port is the IP port and restore that,
    // then use serial type 4 to restore the COM number, then set the type back to 8 with its IP
    // port.
    ASSERT_TRUE(ZentraleSetzen(p.ordner, 8, alt.IpPort, &fehler));
    ASSERT_TRUE(ZentraleSetzen(p.ordner, 4, alt.ComPort, &fehler));
    ASSERT_TRUE(ZentraleSetzen(p.ordner, 8, alt.IpPort, &fehler));
    EXPECT_EQ(p.zeilen(), vorher) << "set back, the file is as it was";
}

TEST(ZentraleSetzen, WrongValuesAndMissingFilesAreRefused)
{
    DemoProjekt p;
    const QStringList vorher = p.zeilen();
    const struct {
        int typ;
        int port;
        const char* fehler;
    } faelle[] = {{10, 15471, "Zentrale-Typ 0 bis 9 erwartet: 10"},
                  {2, 0, "COM-Nummer 1 bis 99 erwartet: 0"},
                  {9, 70000, "Port 1 bis 65535 erwartet: 70000"}};
    for (const auto& fall : faelle) {
        QString fehler;
        EXPECT_FALSE(ZentraleSetzen(p.ordner, fall.typ, fall.port, &fehler));
        EXPECT_EQ(fehler, QString::fromUtf8(fall.fehler));
    }
    EXPECT_EQ(p.zeilen(), vorher);
    QString fehler;
    EXPECT_FALSE(ZentraleSetzen(p.dir.path() + QStringLiteral("/Projekte/Fehlt"), 8, 15471, &fehler));
    // The expected file name comes from the last part of the folder path.
    EXPECT_TRUE(fehler.startsWith("Keine Projektdatei Fehlt.pro")) << fehler.toStdString();
}
