// The project readers over seeded mutations of the demo's files (bit flips, lines lost, doubled,
// blanked or with a number changed): each mutated file either reads, and what the program writes
// for it reads back to the same bytes, or it fails with a message and nothing is written back.
#include "core/LineFile.h"
#include "program/ProjectFileCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

const QString kDemo = QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Demo");

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// One change of `bytes`, chosen by `zufall`.
QByteArray mutiert(const QByteArray& bytes, std::mt19937& zufall)
{
    const auto zwischen = [&](qsizetype von, qsizetype bis) {
        return std::uniform_int_distribution<qsizetype>(von, std::max(von, bis))(zufall);
    };
    QList<QByteArray> zeilen = bytes.split('\n');
    const qsizetype z = zwischen(0, zeilen.size() - 2);
    switch (zwischen(0, 4)) {
    case 0: { // a bit flip
        QByteArray b = bytes;
        const qsizetype i = zwischen(0, b.size() - 1);
        b[i] = static_cast<char>(b[i] ^ (1 << zwischen(0, 7)));
        return b;
    }
    case 1:
        zeilen.removeAt(z);
        break;
    case 2:
        zeilen.insert(z, zeilen[z]);
        break;
    case 3:
        zeilen[z] = "\r";
        break;
    default: { // a digit changed, or a minus put before a number
        QByteArray& zeile = zeilen[z];
        for (qsizetype i = 0; i < zeile.size(); ++i) {
            if (zeile[i] >= '0' && zeile[i] <= '9') {
                zeile[i] = zwischen(0, 3) == 0 ? '-' : static_cast<char>('0' + zwischen(0, 9));
                break;
            }
        }
        break;
    }
    }
    return zeilen.join('\n');
}

// The demo project's files, with the sound settings, in `<root>/Projekte/Demo/`.
QString demoOrdner(const QTemporaryDir& root)
{
    const QString ordner = root.path() + QStringLiteral("/Projekte/Demo/");
    QDir().mkpath(ordner);
    for (const QString& datei : QDir(kDemo).entryList(QDir::Files)) {
        QFile::copy(kDemo + u'/' + datei, ordner + datei);
    }
    QFile::copy(QStringLiteral(TRASSOLIN_SOURCE_DIR "/tests/data/sound/Demo.sou"), ordner + "Demo.sou");
    return ordner;
}

ProjectFileResult ergebnisFuer(const QString& ordner, const QString& name)
{
    for (ProjectFileResult& r : ReadProjectFiles(ordner, name)) {
        if (r.fileName == name) {
            return r;
        }
    }
    ProjectFileResult keins;
    keins.error = QStringLiteral("nicht gelesen");
    return keins;
}

const QStringList kDateien = {"Demo.pro", "Demo.sou",        "Demo.da2",    "Demo.hs2",        "Demo.Zug",
                              "Demo.Fs4", "Fahrzeuge20.lda", "EC2Loks.lda", "EC2MagnetArt.ma2"};
} // namespace

TEST(Mutationen, EachReaderEitherReadsAndWritesBackStableOrFailsWithAMessage)
{
    QTemporaryDir root;
    const QString ordner = demoOrdner(root);
    std::mt19937 zufall(20261213);
    for (const QString& name : kDateien) {
        const QByteArray original = lesen(ordner + name);
        ASSERT_FALSE(original.isEmpty()) << name.toStdString();
        ASSERT_EQ(ergebnisFuer(ordner, name).error, QString()) << name.toStdString();
        int gelesen = 0;
        int abgelehnt = 0;
        for (int n = 0; n < 100; ++n) {
            const QByteArray bytes = mutiert(original, zufall);
            ASSERT_TRUE(schreiben(ordner + name, bytes));
            const ProjectFileResult ergebnis = ergebnisFuer(ordner, name);
            const std::string wo = name.toStdString() + " mutation " + std::to_string(n);
            if (!ergebnis.error.isEmpty() || !ergebnis.nichtGeprueft.isEmpty()) {
                ++abgelehnt;
                EXPECT_TRUE(ergebnis.rewritten.isEmpty()) << wo;
                continue;
            }
            ++gelesen;
            // What the program writes reads back to the same bytes.
            ASSERT_TRUE(schreiben(ordner + name, ergebnis.rewritten));
            const ProjectFileResult zweites = ergebnisFuer(ordner, name);
            EXPECT_EQ(zweites.error, QString()) << wo;
            EXPECT_EQ(zweites.rewritten, ergebnis.rewritten) << wo;
        }
        ASSERT_TRUE(schreiben(ordner + name, original));
        EXPECT_GT(abgelehnt, 0) << name.toStdString();
        EXPECT_GT(gelesen, 0) << name.toStdString();
    }
}

// The damages every reader must refuse: random bytes, another kind of file, an empty file, a file
// cut in the middle, LF CR line ends.
TEST(Mutationen, EachReaderRefusesTheCommonDamages)
{
    QTemporaryDir root;
    const QString ordner = demoOrdner(root);
    QByteArray zufall;
    std::mt19937 z(7);
    for (int i = 0; i < 4000; ++i) {
        zufall += static_cast<char>(z() % 256);
    }
    for (const QString& name : kDateien) {
        const QByteArray original = lesen(ordner + name);
        const QByteArray andereArt = lesen(ordner + (name == QStringLiteral("Demo.Zug") ? "Demo.hs2" : "Demo.Zug"));
        const struct {
            const char* schaden;
            QByteArray bytes;
        } faelle[] = {
            {"random bytes", zufall},
            {"another kind of file", andereArt},
            {"empty", QByteArray()},
            {"cut in the middle", original.left(original.size() / 2)},
            {"LF CR line ends", QByteArray(original).replace("\r\n", "\n\r")},
        };
        for (const auto& fall : faelle) {
            const bool binaer = name.endsWith(QStringLiteral(".lda")) || name.endsWith(QStringLiteral(".ma2"));
            if (binaer && QByteArray(fall.schaden) == "LF CR line ends") {
                continue; // CR and LF in a binary file are bytes of its texts
            }
            const std::string wo = name.toStdString() + ": " + fall.schaden;
            ASSERT_TRUE(schreiben(ordner + name, fall.bytes));
            const ProjectFileResult ergebnis = ergebnisFuer(ordner, name);
            EXPECT_FALSE(ergebnis.error.isEmpty()) << wo;
            EXPECT_TRUE(ergebnis.rewritten.isEmpty()) << wo;
            // Bytes that are not text are never echoed.
            EXPECT_TRUE(std::none_of(ergebnis.error.begin(), ergebnis.error.end(),
                                     [](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t'; }))
                << wo;
        }
        ASSERT_TRUE(schreiben(ordner + name, original));
    }
}
