// Rebuilds the demo project, or writes the simulator scenario for an installed copy of it:
//   make-demo DATAFOLDER                 writes DATAFOLDER/Demo
//   make-demo --szenario PROJECTFOLDER [--zentrale NAME]
//                                        prints the scenario with the trains where the project's
//                                        station file puts them, for the command station NAME
//                                        (ecos, cs2, z21, p50x, loconet; the simulator's default
//                                        is ecos)
//   make-demo --kreuzung FOLDER          writes FOLDER/Kreuzung, the crossing test layout (never
//                                        shipped; the end-to-end tests build it themselves)
#include "DemoProjekt.h"
#include "KreuzungProjekt.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    const bool mitZentrale = args.size() == 5 && args[3] == QLatin1String("--zentrale");
    if ((args.size() == 3 || mitZentrale) && args[1] == QLatin1String("--szenario")) {
        const QStringList stationen = {"ecos", "cs2", "z21", "p50x", "loconet"};
        if (mitZentrale && !stationen.contains(args[4])) {
            err << "Unbekannte Zentrale " << args[4] << " (" << stationen.join(u' ') << ")\n";
            return 2;
        }
        QString error;
        std::optional<QStringList> szenario = DemoSzenarioFuerProjekt(args[2], &error);
        if (!szenario) {
            err << error << '\n';
            return 1;
        }
        if (mitZentrale) {
            szenario->prepend(QStringLiteral("station ") + args[4]);
        }
        out << szenario->join(u'\n') << '\n';
        return 0;
    }
    const bool kreuzung = args.size() == 3 && args[1] == QLatin1String("--kreuzung");
    if (args.size() != 2 && !kreuzung) {
        err << "Aufruf: make-demo DATENORDNER | make-demo --szenario PROJEKTORDNER [--zentrale NAME] | make-demo --kreuzung "
               "ORDNER\n";
        return 2;
    }
    const QString error = kreuzung ? KreuzungProjektSchreiben(QDir(args[2]).filePath(KreuzungProjektName))
                                   : DemoProjektSchreiben(QDir(args[1]).filePath(DemoProjektName));
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
