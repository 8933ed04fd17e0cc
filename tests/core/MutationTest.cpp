// The project readers over seeded mutations of the demo's files (bit flips, lines lost, doubled,
// blanked or with a number changed): each mutated file either reads, and what the program writes
// for it reads back to the same bytes, or it fails with a message and nothing is written back.
#include "core/LineFile.h"
#include "core/ProjectFileCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace

TEST(Mutationen, EachReaderEitherReadsAndWritesBackStableOrFailsWithAMessage)
{
    QTemporaryDir root;
    const QString ordner = root.path() + QStringLiteral("/Projekte/Demo/");
    QDir().mkpath(ordner);
    for (const QString& datei : QDir(kDemo).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(kDemo + u'/' + datei, ordner + datei));
    }
    std::mt19937 zufall(20261213);
    for (const char* endung : {".pro", ".hs2", ".Fs4"}) {
        const QString name = QStringLiteral("Demo") + QString::fromLatin1(endung);
        const QByteArray original = lesen(ordner + name);
        int gelesen = 0;
        int abgelehnt = 0;
        for (int n = 0; n < 100; ++n) {
            const QByteArray bytes = mutiert(original, zufall);
            ASSERT_TRUE(schreiben(ordner + name, bytes));
            ProjectFileResult ergebnis;
            for (ProjectFileResult& r : ReadProjectFiles(ordner)) {
                if (r.fileName == name) {
                    ergebnis = r;
                }
            }
            const std::string wo = name.toStdString() + " mutation " + std::to_string(n);
            if (!ergebnis.error.isEmpty()) {
                ++abgelehnt;
                EXPECT_TRUE(ergebnis.rewritten.isEmpty()) << wo;
                continue;
            }
            ++gelesen;
            // What the program writes reads back to the same bytes.
            ASSERT_TRUE(schreiben(ordner + name, ergebnis.rewritten));
            QByteArray zweites;
            QString fehler;
            for (const ProjectFileResult& r : ReadProjectFiles(ordner)) {
                if (r.fileName == name) {
                    zweites = r.rewritten;
                    fehler = r.error;
                }
            }
            EXPECT_EQ(fehler, QString()) << wo;
            EXPECT_EQ(zweites, ergebnis.rewritten) << wo;
        }
        ASSERT_TRUE(schreiben(ordner + name, original));
        EXPECT_GT(abgelehnt, 0) << name.toStdString();
        EXPECT_GT(gelesen, 0) << name.toStdString();
    }
}
