// Headless companion program: inspects and checks project files from the command line.
#include "Probe.h"
#include "ZentraleSetzen.h"
#include "core/FileSave.h"
#include "diagram/GleisplanDatei.h"
#include "program/KopflosesProgramm.h"
#include "program/ProjectFileCheck.h"
#include "core/TreeContainer.h"
#include "diagram/Kacheln.h"
#include "operation/FahrstrassenSuche.h"
#include "settings/ParameterFile.h"
#include "vehicles/FahrzeugExport.h"

#include <QDir>
#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

namespace {
// Prints the command summary and returns `rc`: the default 2 for a wrong call (printed on stderr),
// or 0 when help is asked for (printed on stdout), so a script can tell help apart from misuse by
// the exit code.
int usage(QTextStream& err, int rc = 2)
{
    err << "Aufruf: trassolin-tool <Befehl> ...\n"
           "Befehle:\n"
           "  tree DATEI                      zeigt den Aufbau einer Baumdatei\n"
           "  check PROJEKTORDNER             liest die Projektdateien und meldet Fehler\n"
           "  resave PROJEKTORDNER ZIELORDNER liest die Projektdateien und schreibt sie neu\n"
           "  export-html PROJEKTORDNER ZIELORDNER schreibt die Homepage-Seiten der Fahrzeugdatenbank\n"
           "  tiles BILD.png                  schreibt das Gleisbild-Kachelbild\n"
           "  routes PROJEKTORDNER [HALTESTELLE] sucht die Fahrstrassen jeder (oder einer) Haltestelle\n"
           "  probe PROJEKTORDNER [--timeout S]  verbindet mit der Zentrale des Projekts und zeigt, was sie meldet\n"
           "  open-next PROGRAMMORDNER PROJEKT  das Programm öffnet beim nächsten Start PROJEKT\n"
           "  set-zentrale PROJEKTORDNER TYP PORT  setzt die Zentrale des Projekts (Typ 0..9; Port: COM-Nummer\n"
           "                                  für die seriellen Typen 1..4, sonst der Netzwerk-Port)\n"
           "  help                            zeigt diese Hilfe\n";
    return rc;
}

// Any state other than TreeUnchecked or TreeChecked is shown by its number, so a state of 2 prints
// "[2]" and unexpected values stay visible.
QString checkMark(quint8 checkState)
{
    switch (checkState) {
    case TreeUnchecked:
        return QStringLiteral("[ ]");
    case TreeChecked:
        return QStringLiteral("[x]");
    default:
        return QStringLiteral("[%1]").arg(checkState);
    }
}

// One line per node, two spaces of indent per level: check state, record size, caption.
void printNodes(QTextStream& out, const TreeNode& parent, int level)
{
    // Depth first: each child is printed before its own children, so a node's whole subtree
    // follows it directly, one level deeper.
    for (const TreeNode& node : parent.children) {
        out << QString(2 * level, u' ') << checkMark(node.checkState) << ' ' << node.record.size() << " Byte";
        if (!node.caption.isEmpty()) {
            out << ' ' << node.caption;
        }
        out << '\n';
        printNodes(out, node, level + 1);
    }
}

// The root node itself is never printed, only its children from level 0 down; a file that cannot
// be read gives exit code 1 and the reader's error.
int tree(const QString& path, QTextStream& out, QTextStream& err)
{
    const TreeReadResult read = ReadTreeFile(path);
    if (!read.ok()) {
        err << read.error << '\n';
        return 1;
    }
    printNodes(out, read.tree, 0);
    return 0;
}
// A reader's message as a terminal line: bytes of a damaged file that are not text are never
// echoed, they show as "?".
QString lesbar(QString text)
{
    for (QChar& c : text) {
        // Control characters other than newline, and the range 0x7F..0x9F, become "?"; a tab
        // (0x09) does too. Characters from 0xA0 up, such as umlauts, pass unchanged, so German
        // messages stay readable.
        if ((c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
            c = u'?';
        }
    }
    return text;
}

// The project's files, or nullopt with the message when the folder holds none of its own.
std::optional<std::vector<ProjectFileResult>> projektDateien(const QString& folder, QTextStream& err)
{
    // A missing path and a plain file both end here, before any file is read.
    if (!QFileInfo(folder).isDir()) {
        err << "Projektordner nicht gefunden: " << folder << '\n';
        return std::nullopt;
    }
    std::vector<ProjectFileResult> files = ReadProjectFiles(folder);
    // Files of a project under another name (a renamed folder) are not this folder's project.
    const QString eigene = QDir(folder).dirName() + u'.';
    const bool eigeneDatei = std::any_of(files.begin(), files.end(),
                                         [&](const ProjectFileResult& f) { return f.fileName.startsWith(eigene, Qt::CaseInsensitive); });
    const QStringList fremde = QDir(folder).entryList({QStringLiteral("*.pro"), QStringLiteral("*.da2"), QStringLiteral("*.hs2"),
                                                       QStringLiteral("*.Fs4"), QStringLiteral("*.Zug"), QStringLiteral("*.sou")},
                                                      QDir::Files);
    // Rejected when nothing was read, or when none of the read files carries the folder's name
    // while files with project extensions lie there. Read files without such extensions still
    // count when no foreign files are present.
    if (files.empty() || (!eigeneDatei && !fremde.isEmpty())) {
        err << "Keine Projektdateien in " << folder << '\n';
        return std::nullopt;
    }
    return files;
}

int check(const QString& folder, QTextStream& out, QTextStream& err)
{
    const auto files = projektDateien(folder, err);
    if (!files) {
        return 1;
    }
    int failures = 0;
    for (const ProjectFileResult& file : *files) {
        // A file that was not checked is only reported; it does not count as a failure here,
        // unlike in resave.
        if (!file.nichtGeprueft.isEmpty()) {
            out << file.fileName << ": nicht geprüft, " << file.nichtGeprueft << '\n';
        } else if (file.error.isEmpty()) {
            out << file.fileName << ": OK\n";
        } else {
            out << file.fileName << ": " << lesbar(file.error) << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// Writes nothing for a file that could not be read.
int resave(const QString& folder, const QString& target, QTextStream& out, QTextStream& err)
{
    const auto files = projektDateien(folder, err);
    if (!files) {
        return 1;
    }
    if (!QDir().mkpath(target)) {
        err << "Zielordner kann nicht angelegt werden: " << target << '\n';
        return 1;
    }
    int failures = 0;
    for (const ProjectFileResult& file : *files) {
        // Unlike check, an unchecked file counts as a failure, because nothing can be written for
        // it.
        if (!file.nichtGeprueft.isEmpty()) {
            err << file.fileName << ": nicht geschrieben, " << file.nichtGeprueft << '\n';
            ++failures;
            continue;
        }
        // `error` starts as the printable read error; only an error-free file is written, and
        // SaveFileAtomically reports into the same variable, so one branch below reports both read
        // and write failures.
        QString error = lesbar(file.error);
        if (error.isEmpty()) {
            // The file keeps its name in the target folder; the content written is `rewritten`,
            // not the bytes read.
            SaveFileAtomically(QDir(target).filePath(file.fileName), file.rewritten, &error);
        }
        if (!error.isEmpty()) {
            err << file.fileName << ": " << error << '\n';
            ++failures;
        } else {
            out << file.fileName << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}

// Writes every homepage page of the project's vehicle database, as UTF-8.
int exportHtml(const QString& folder, const QString& target, QTextStream& out, QTextStream& err)
{
    // A database that cannot be read ends the command before the target folder is created.
    const QString path = FindFileNoCase(folder, QStringLiteral("Fahrzeuge20.lda"));
    FahrzeugDatenbank db;
    const FahrzeugDatenbank::Gelesen read = db.lesenDatei(path);
    if (!read.ok()) {
        err << read.error << '\n';
        return 1;
    }
    if (!QDir().mkpath(target)) {
        err << "Zielordner kann nicht angelegt werden: " << target << '\n';
        return 1;
    }
    int failures = 0;
    // One file per entry of the page table; a page that fails is reported and the remaining pages
    // are still written, and any failure gives exit code 1.
    for (const HomepageSeite& seite : HomepageSeitenTabelle()) {
        const QByteArray bytes = HomepageDatei(db, seite);
        QString error;
        if (!SaveFileAtomically(QDir(target).filePath(seite.datei), bytes, &error)) {
            err << seite.datei << ": " << error << '\n';
            ++failures;
        } else {
            out << seite.datei << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}

// Writes the generated tile sheet. Painting text needs a GUI application (fonts), which runs
// offscreen unless a platform is asked for.
int tiles(int argc, char** argv, const QString& path, QTextStream& err)
{
    // A platform that is already set is kept; only an unset or empty variable is replaced.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // main calls this before it creates its QCoreApplication, so this GUI application is the only
    // application object and gets the unchanged argc and argv.
    QGuiApplication app(argc, argv);
    if (!GleisKachelBild().save(path, "PNG")) {
        err << "Bild kann nicht geschrieben werden: " << path << '\n';
        return 1;
    }
    return 0;
}

// Searches the routes of every station (or of the one named) on the project's plan and prints
// them: name, target, direction, the elements with the positions they are set to, contacts.
int routes(const QString& folderPath, const QString& nurStation, QTextStream& out, QTextStream& err)
{
    const QDir folder(folderPath);
    if (!folder.exists()) {
        err << "Projektordner nicht gefunden: " << folderPath << '\n';
        return 1;
    }
    const QString project = folder.dirName();
    // The project folder is <program folder>Projekte/<project>/.
    const QString programFolder = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../.."))) + u'/';
    KopflosesProgramm k(programFolder);
    // Stations first, then the plan: the plan binds its displays to the stations.
    if (!k.zugeUndStationen(folder.absolutePath(), project)) {
        err << k.dialogs.texts.join(u'\n') << '\n';
        return 1;
    }
    GleisplanDatei plan = k.gleisplan();
    // The plan file is `<project>.da2`; loading counts as successful only when LoadTrackPlan
    // succeeds and k.bild.Gleisplan_Geladen is also set.
    if (!plan.LoadTrackPlan(FindFileNoCase(folder.absolutePath(), project + QStringLiteral(".da2")))
        || !k.bild.Gleisplan_Geladen) {
        err << k.dialogs.texts.join(u'\n') << '\n';
        return 1;
    }
    bool gefunden = false;
    for (const auto& station : k.daten.HaltestellenListe) {
        // With no station named, every station is searched; otherwise only the one whose name
        // matches exactly (case-sensitive).
        if (!nurStation.isEmpty() && station->HaltestelleName != nurStation) {
            continue;
        }
        gefunden = true;
        // The routes printed below are read from DummyNeueFahrstrasseHaltestelle right after this
        // station's search and before the next station's search.
        const SuchStatistik s = NeueFahrstrassenSuchen(k.bild, k.daten, *station);
        out << station->HaltestelleName << " (" << station->HaltestelleID << "): " << s.routes << " Fahrstrassen, "
            << s.walks << " Durchlaeufe, " << s.steps << " Schritte\n";
        for (const auto& f : k.daten.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen) {
            // A target ID that matches no station prints "?" instead of a name.
            const THaltestelle* ziel = k.daten.HaltestelleVonId(f->ZielHaltestelleID);
            out << "  " << f->FahrstrasseName << " -> " << (ziel ? ziel->HaltestelleName : QStringLiteral("?"))
                << " Richtung " << f->FahrstrasseRichtung << " Ziel " << f->FahrstrasseRichtungZiel << '\n';
            out << "    Elemente:";
            for (const FahrstrasseElement& e : f->FahrstrasseElemente) {
                // Each element prints as name(Spalte/Zeile)=position, e.g. "W3(4/7)=1"; an element
                // that is not valid gets a trailing "*".
                out << ' ' << e.ElementName << '(' << e.Spalte << '/' << e.Zeile << ")=" << e.StellungSetzen;
                if (!e.Gueltig) {
                    out << '*';
                }
            }
            out << "\n    Kontakte:";
            QList<int> kontakte;
            for (const FahrstrasseElement& e : f->FahrstrasseElemente) {
                // Contacts print once each, in element order, skipping invalid elements and
                // contact number 0: the contacts 5, 0, 5, 8 print " 5 8".
                if (e.Gueltig && e.GleisKontaktNr != 0 && !kontakte.contains(e.GleisKontaktNr)) {
                    kontakte << e.GleisKontaktNr;
                    out << ' ' << e.GleisKontaktNr;
                }
            }
            out << '\n';
        }
    }
    // Also taken when the plan holds no station at all, then with an empty name even if none was
    // asked for.
    if (!gefunden) {
        err << "Haltestelle nicht gefunden: " << nurStation << '\n';
        return 1;
    }
    return 0;
}
// Names `projekt` in the parameter file of the program folder, keeping its other values, as the
// program does when the user switches the project.
int openNext(const QString& folder, const QString& projekt, QTextStream& err)
{
    // The name is checked before the file system is touched.
    if (!IsValidProjectName(projekt)) {
        err << "Ungültiger Projektname: " << projekt << '\n';
        return 1;
    }
    const QString programFolder = QDir(folder).absolutePath() + u'/';
    // Nothing is created: the folder must already be a program folder holding the project.
    if (!QFileInfo(FindFileNoCase(programFolder, QStringLiteral("data"))).isDir()) {
        err << "Kein Programmordner (ohne data): " << folder << '\n';
        return 1;
    }
    // The project must already exist as a folder under Projekte of the program folder.
    if (!QFileInfo(FindFileNoCase(programFolder + QStringLiteral("Projekte"), projekt)).isDir()) {
        err << "Projekt nicht gefunden: " << programFolder << "Projekte/" << projekt << '\n';
        return 1;
    }
    const SystemClock clock;
    InstallationParameters parameters;
    // Reading first hands WriteParameterFile every current value, so only the project changes;
    // when the read fails, nothing is written and its error is printed.
    const ParameterFileResult read = ReadParameterFile(programFolder, clock, parameters);
    QString error = read.error;
    // A write failure is reported through the same `error` variable that held the read result.
    if (read.ok && WriteParameterFile(programFolder, parameters, projekt, &error)) {
        return 0;
    }
    err << error << '\n';
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // Checked on the raw argv before any application object exists, because tiles creates its own
    // QGuiApplication.
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("tiles")) {
        QTextStream err(stderr);
        return tiles(argc, argv, QString::fromLocal8Bit(argv[2]), err);
    }
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // args[0] is the program itself; each command below needs an exact argument count, and any
    // other count falls through to the usage text.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        return usage(err);
    }
    if (args[1] == QLatin1String("help") || args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h")) {
        return usage(out, 0);
    }
    if (args[1] == QLatin1String("tree") && args.size() == 3) {
        return tree(args[2], out, err);
    }
    if (args[1] == QLatin1String("check") && args.size() == 3) {
        return check(args[2], out, err);
    }
    if (args[1] == QLatin1String("resave") && args.size() == 4) {
        return resave(args[2], args[3], out, err);
    }
    if (args[1] == QLatin1String("routes") && (args.size() == 3 || args.size() == 4)) {
        return routes(args[2], args.size() == 4 ? args[3] : QString(), out, err);
    }
    // "probe P --timeout 30" has five arguments; without the option the time limit defaults to 60
    // seconds.
    const bool probeMitFrist = args.size() == 5 && args[3] == QLatin1String("--timeout");
    if (args[1] == QLatin1String("probe") && (args.size() == 3 || probeMitFrist)) {
        bool ok = true;
        const int sekunden = probeMitFrist ? args[4].toInt(&ok) : 60;
        // A non-numeric or out-of-range value gives exit code 2, like a wrong call; 30 seconds is
        // passed to Probe as 30000 ms.
        if (!ok || sekunden < 1 || sekunden > 3600) {
            err << "--timeout: Sekunden von 1 bis 3600 erwartet\n";
            return 2;
        }
        const ProbeResult probe = Probe(args[2], 1, sekunden * 1000);
        for (const QString& line : probe.report) {
            out << line << "\n";
        }
        if (!probe.ok) {
            err << "Probe fehlgeschlagen: " << probe.error << "\n";
            return 1;
        }
        return 0;
    }
    if (args[1] == QLatin1String("open-next") && args.size() == 4) {
        return openNext(args[2], args[3], err);
    }
    if (args[1] == QLatin1String("set-zentrale") && args.size() == 5) {
        bool typOk = false;
        bool portOk = false;
        const int typ = args[3].toInt(&typOk);
        const int port = args[4].toInt(&portOk);
        // This preset message is printed only when TYP or PORT is not a number, since
        // ZentraleSetzen is then not called; otherwise a failing ZentraleSetzen sets its own
        // message.
        QString fehler = QStringLiteral("Typ und Port müssen Zahlen sein");
        if (typOk && portOk && ZentraleSetzen(args[2], typ, port, &fehler)) {
            return 0;
        }
        err << fehler << '\n';
        return 1;
    }
    if (args[1] == QLatin1String("export-html") && args.size() == 4) {
        return exportHtml(args[2], args[3], out, err);
    }
    // A known command with the wrong argument count gets only the usage text; an unknown one gets
    // an extra line first. Both return 2.
    const QStringList befehle = {"tree",      "check",        "resave",      "routes", "probe",
                                 "open-next", "set-zentrale", "export-html", "tiles"};
    if (!befehle.contains(args[1])) {
        err << "Unbekannter Befehl: " << args[1] << '\n';
    }
    return usage(err);
}
