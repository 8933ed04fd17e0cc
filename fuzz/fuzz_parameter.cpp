// Fuzz target: the program folder's parameter file (and the project folder it names).
#include "Ziel.h"

#include "core/Clock.h"
#include "settings/ParameterFile.h"
#include "settings/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir ordner;
    const QString programFolder = ordner.path() + u'/';
    QDir().mkpath(programFolder + QStringLiteral("data"));
    QFile f(ParameterFilePath(programFolder));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        std::abort(); // the harness, not the reader, failed
    }
    f.close();
    const FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
    InstallationParameters parameters;
    ReadParameterFile(programFolder, clock, parameters);
    return 0;
}
