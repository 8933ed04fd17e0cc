// A fuzz target as a regression test: every file of the corpus folders named on the command
// line goes through the target once. A crash or a sanitizer report fails the test; an empty
// corpus does too, so a target never passes by reading nothing.
#include "Ziel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int gelesen = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir ordner(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : ordner.entryList(QDir::Files, QDir::Name)) {
            QFile datei(ordner.filePath(name));
            if (!datei.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "nicht lesbar: %s\n", qPrintable(datei.fileName()));
                return 1;
            }
            const QByteArray bytes = datei.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
            ++gelesen;
        }
    }
    std::printf("%d Eingaben\n", gelesen);
    return gelesen > 0 ? 0 : 1;
}
