/*
 * Tests ReadProjectFiles, which reads each file in a project folder and returns, per file, an
 * error, a note of what was not checked, or the bytes it would write back. The first test uses a
 * Default project that the start window made, adds two tree files and expects four results in a
 * fixed order. The second test builds a vehicle database and copies station, route and train files
 * beside it, then damages the route file and the database in turn. In every case a file that reads
 * must write back its own bytes, and a refused file writes nothing back.
 */
#include "common/ProgramFixture.h"
#include "program/ProjectFileCheck.h"
#include "vehicles/FahrzeugDatenbank.h"

#include <gtest/gtest.h>

TEST(ProjectFileCheck, ReadersReportErrorsAndRewriteReadFilesUnchanged)
{
    ProgramFixture f;
    f.info().ShowStartWindow();
    // The golden tree goes in whole as ec2loks.lda, which must read, and cut three bytes short as
    // CS1MagnetArt.ma2, which must be refused.
    QFile golden(TRASSOLIN_TEST_DATA "/tree/ParentChild.tree");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray tree = golden.readAll();
    f.write("Projekte/Default/ec2loks.lda", tree);
    f.write("Projekte/Default/CS1MagnetArt.ma2", tree.left(tree.size() - 3));

    const auto results = ReadProjectFiles(f.path("Projekte/Default"));
    // The .pro and .sou files come from the start window, and the two tree files are the ones
    // written above, in the order the checks below index.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].fileName, "Default.pro");
    EXPECT_EQ(results[0].error, "");
    EXPECT_EQ(results[0].rewritten, f.read("Projekte/Default/Default.pro"));
    EXPECT_EQ(results[1].fileName, "Default.sou"); // the sound settings the start wrote
    EXPECT_EQ(results[1].error, "");
    EXPECT_EQ(results[1].rewritten, f.read("Projekte/Default/Default.sou"));
    EXPECT_EQ(results[2].fileName, "ec2loks.lda");
    EXPECT_EQ(results[2].rewritten, tree);
    EXPECT_EQ(results[3].fileName, "CS1MagnetArt.ma2");
    EXPECT_FALSE(results[3].error.isEmpty());
    EXPECT_TRUE(results[3].rewritten.isEmpty());
    // One file alone, named in any case.
    const auto einzeln = ReadProjectFiles(f.path("Projekte/Default"), "EC2Loks.lda");
    // The file is found although its name on disk is in lower case, and the result carries the
    // name as it is on disk.
    ASSERT_EQ(einzeln.size(), 1u);
    EXPECT_EQ(einzeln[0].fileName, "ec2loks.lda");
    EXPECT_EQ(einzeln[0].rewritten, tree);

    QByteArray pro = f.read("Projekte/Default/Default.pro");
    // The CRLF context around the field makes the replace hit only the address count, turning 200
    // into 2x0.
    pro.replace("RasterAnzeigen           :0\r\n8.AnzahlLokAdressen\r\nAnzahl LokAdressen       :200",
                "RasterAnzeigen           :0\r\n8.AnzahlLokAdressen\r\nAnzahl LokAdressen       :2x0");
    f.write("Projekte/Default/Default.pro", pro);
    const auto damaged = ReadProjectFiles(f.path("Projekte/Default"));
    EXPECT_TRUE(damaged[0].error.contains("Zeile 16")) << damaged[0].error.toStdString();
}

TEST(ProjectFileCheck, StationsTrainsAndRoutesRoundTripWithTheProjectsVehicles)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/Projekte/Anlage";
    QDir().mkpath(folder);
    FahrzeugDatenbank db;
    // Two nested folder entries hold the locos, so the database written is a tree more than one
    // level deep.
    FahrzeugDaten ordner;
    ordner.ArticleType = QStringLiteral("Verzeichnis");
    FahrzeugKnoten* top = db.einfuegen(nullptr, ordner);
    FahrzeugKnoten* sub = db.einfuegen(top, ordner);
    for (const auto& [id, name] : {std::pair{12, QStringLiteral("BR 218 Ölzug")}, std::pair{15, QStringLiteral("E 94")}}) {
        FahrzeugDaten lok;
        lok.ArticleType = QStringLiteral("Lok");
        lok.VehicleId = id;
        lok.Name = name;
        lok.MaxSpeed = 100;
        db.einfuegen(sub, lok);
    }
    // An empty string from schreibenDatei means the write succeeded.
    ASSERT_EQ(db.schreibenDatei(folder + "/Fahrzeuge20.lda"), QString());
    QStringList files;
    for (const char* name : {"stations/Anlage.hs2", "stations/Anlage.Fs4", "trains/Anlage.Zug"}) {
        const QString source = QStringLiteral(TRASSOLIN_TEST_DATA "/") + QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(source, folder + "/" + QFileInfo(source).fileName()));
        files << QFileInfo(source).fileName();
    }
    int checked = 0;
    // The results also include Fahrzeuge20.lda, which is skipped here; only the three copied files
    // count.
    for (const ProjectFileResult& r : ReadProjectFiles(folder)) {
        if (!files.contains(r.fileName)) {
            continue;
        }
        ++checked;
        EXPECT_EQ(r.error, QString()) << r.fileName.toStdString();
        QFile original(folder + "/" + r.fileName);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(r.rewritten, original.readAll()) << r.fileName.toStdString();
    }
    EXPECT_EQ(checked, 3);

    // A route file with a negative count is reported, under its own name only, and not
    // rewritten.
    QFile fs4(folder + "/Anlage.Fs4");
    ASSERT_TRUE(fs4.open(QIODevice::ReadOnly));
    // The count field keeps its width, so only its value goes negative.
    const QByteArray kaputt = fs4.readAll().replace("002 Anz Fahrstrassen", "-02 Anz Fahrstrassen");
    fs4.close();
    ASSERT_TRUE(fs4.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fs4.write(kaputt);
    fs4.close();
    for (const ProjectFileResult& r : ReadProjectFiles(folder)) {
        if (r.fileName == QStringLiteral("Anlage.Fs4")) {
            EXPECT_TRUE(r.error.contains(QStringLiteral("Zeile 4: Anz Fahrstrassen -02"))) << r.error.toStdString();
            EXPECT_TRUE(r.rewritten.isEmpty());
        } else if (files.contains(r.fileName)) {
            EXPECT_EQ(r.error, QString()) << r.fileName.toStdString();
        }
    }

    // A broken vehicle database is reported under its own name only; the trains and routes that
    // need it are not checked, and say so.
    QFile lda(folder + "/Fahrzeuge20.lda");
    ASSERT_TRUE(lda.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes are not a tree, so the database read fails.
    lda.write("kein Baum");
    lda.close();
    QStringList fehler;
    QStringList nichtGeprueft;
    for (const ProjectFileResult& r : ReadProjectFiles(folder)) {
        if (!r.error.isEmpty()) {
            fehler << r.fileName;
        }
        if (!r.nichtGeprueft.isEmpty()) {
            nichtGeprueft << r.fileName;
            EXPECT_TRUE(r.rewritten.isEmpty());
        }
    }
    EXPECT_EQ(fehler, QStringList({"Fahrzeuge20.lda"}));
    // Both files that depend on the vehicle database are listed, in the order ReadProjectFiles
    // returns them, with nothing rewritten.
    EXPECT_EQ(nichtGeprueft, QStringList({"Anlage.Zug", "Anlage.Fs4"}));
}
