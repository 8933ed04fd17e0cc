/*
 * Writes each fuzz input over one file of a private copy of the demo project, then runs the
 * project-file check on that folder. The copy is made on first use and kept for the whole process,
 * so an input replaces only its own file while the project's other files stay as first copied.
 */
#include "ProjektDatei.h"

#include "program/ProjectFileCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {
// The demo project, copied once per process into a temporary folder.
const QString& demoOrdner()
{
    // The temporary folder lives until the process ends, and QTemporaryDir removes it on
    // destruction.
    static std::unique_ptr<QTemporaryDir> root;
    static QString ordner;
    if (!root) {
        root = std::make_unique<QTemporaryDir>();
        ordner = root->path() + QStringLiteral("/Projekte/Demo/");
        QDir().mkpath(ordner);
        const QString quelle = QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Demo/");
        for (const QString& name : QDir(quelle).entryList(QDir::Files)) {
            QFile::copy(quelle + name, ordner + name);
        }
        QFile::copy(QStringLiteral(TRASSOLIN_SOURCE_DIR "/tests/data/sound/Demo.sou"), ordner + QStringLiteral("Demo.sou"));
    }
    return ordner;
}
} // namespace

void ProjektDateiLesen(const QString& datei, const std::uint8_t* data, std::size_t size)
{
    QFile f(demoOrdner() + datei);
    // Truncate so a shorter input leaves no tail of the previous input in the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        std::abort(); // the harness, not the reader, failed
    }
    f.close();
    ReadProjectFiles(demoOrdner(), datei);
}
