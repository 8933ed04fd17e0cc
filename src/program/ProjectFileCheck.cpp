/*
 * Reads a project folder's files with the program's own readers and turns each outcome into a
 * `ProjectFileResult`. A fixed table maps file names to reader functions, with the project name
 * put in for "%1". `ReadProjectFiles` walks that table in order, finds each file without regard to
 * case, skips files that are absent and stores the name as found. The readers for plan, stations,
 * trains and routes each build a fresh headless program, so nothing loaded for one file reaches
 * the next. Trains and routes first load the files they depend on; when one of those fails, the
 * result says so in `nichtGeprueft` instead of `error`.
 */
#include "program/ProjectFileCheck.h"

#include "core/CollectingDialogs.h"
#include "core/FileSave.h"
#include "program/KopflosesProgramm.h"
#include "diagram/GleisplanDatei.h"
#include "core/ManualScheduler.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/HaltestellenDatei.h"
#include "operation/LokLeiste.h"
#include "operation/ZugDatei.h"
#include "core/LineFile.h"
#include "core/TreeContainer.h"
#include "settings/ProjectSettingsFile.h"
#include "settings/SoundFile.h"
#include "vehicles/FahrzeugDatenbank.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {
using Reader = std::function<ProjectFileResult(const QString& path, const QString& project, const QString& programFolder)>;

// A file that cannot be read gives only `error`; `rewritten` stays empty.
ProjectFileResult readSettings(const QString& path, const QString& project, const QString& programFolder)
{
    ProjectFileResult result;
    QString error;
    const auto read = LineReader::ReadLines(path, &error);
    if (!read) {
        result.error = error;
        return result;
    }
    const QStringList& lines = *read;
    ProjectFileContext context;
    context.programFolder = programFolder;
    context.projectName = project;
    // Pair 1 carries the date of the last save; keep it, so that a resave changes nothing.
    const QString datum = lines.size() > 1 ? lines[1].right(10) : QString();
    context.dateText = QDate::fromString(datum, QStringLiteral("dd.MM.yyyy")).isValid() ? datum : QString();
    // No window to clamp stored positions to.
    context.mainWindowWidth = context.mainWindowHeight = context.screenHeight = 99999;
    ProjectSettings settings;
    // Parse failure returns the settings reader's own error text with no bytes.
    const ProjectSettingsReadResult settingsRead = ReadProjectSettings(lines, context, settings);
    if (!settingsRead.ok) {
        result.error = settingsRead.error;
        return result;
    }
    // The settings are written back through the same context, so the kept date and the project
    // name go into the output.
    result.rewritten = LineWriter::JoinLines(ProjectSettingsLines(settings, context));
    return result;
}

// The headless program, with the two ways a reader's outcome becomes a result.
struct Kopf : KopflosesProgramm {
    using KopflosesProgramm::KopflosesProgramm;
    // Every text the readers would have shown is joined with newlines, and carriage returns become
    // spaces: messages "A\r\nB" and "C" give "A \nB\nC".
    ProjectFileResult fehler()
    {
        ProjectFileResult result;
        result.error = dialogs.texts.join(u'\n').replace(u'\r', u' ');
        return result;
    }
    // A file this one needs failed and was reported under its own name.
    static ProjectFileResult folgefehler(const QString& project)
    {
        ProjectFileResult result;
        // Only `nichtGeprueft` is set, so neither an error nor bytes appear for this file. For
        // project "Anlage" it reads "Fahrzeuge20.lda, Anlage.hs2 oder Anlage.Zug ist fehlerhaft".
        result.nichtGeprueft = QStringLiteral("Fahrzeuge20.lda, ") + project + QStringLiteral(".hs2 oder ") + project
            + QStringLiteral(".Zug ist fehlerhaft");
        return result;
    }
    static ProjectFileResult ergebnis(const QStringList& lines)
    {
        ProjectFileResult result;
        result.rewritten = LineWriter::JoinLines(lines);
        return result;
    }
};

// The load counts as failed when `LoadTrackPlan` returns false or when the diagram is not marked
// as loaded afterwards.
ProjectFileResult readPlan(const QString& path, const QString&, const QString& programFolder)
{
    Kopf k(programFolder);
    GleisplanDatei datei = k.gleisplan();
    if (!datei.LoadTrackPlan(path) || !k.bild.Gleisplan_Geladen) {
        return k.fehler();
    }
    return Kopf::ergebnis(datei.PlanLines());
}

// Stations are read on their own, without the vehicle database or the train file.
ProjectFileResult readStations(const QString& path, const QString&, const QString& programFolder)
{
    Kopf k(programFolder);
    if (!k.stationen.OpenHaltestellen(path)) {
        return k.fehler();
    }
    return Kopf::ergebnis(k.stationen.HaltestellenLines());
}

ProjectFileResult readTrains(const QString& path, const QString& project, const QString& programFolder)
{
    Kopf k(programFolder);
    LokLeistenLage lage;
    ZugDatei datei = k.zugDatei(lage);
    // The vehicle database and the station file are taken from the train file's own folder, not
    // from `programFolder`.
    if (!k.zugeUndStationen(QFileInfo(path).absolutePath(), project)) {
        return Kopf::folgefehler(project);
    }
    if (!datei.OpenZuge(path)) {
        return k.fehler();
    }
    return Kopf::ergebnis(datei.ZugLines());
}

ProjectFileResult readRoutes(const QString& path, const QString& project, const QString& programFolder)
{
    Kopf k(programFolder);
    const QString folder = QFileInfo(path).absolutePath();
    LokLeistenLage lage;
    ZugDatei zuege = k.zugDatei(lage);
    const QString zug = FindFileNoCase(folder, project + QStringLiteral(".Zug"));
    // The train file is needed only when it exists: a missing .Zug passes, but one that fails to
    // read counts as a dependency failure.
    if (!k.zugeUndStationen(folder, project) || (QFileInfo::exists(zug) && !zuege.OpenZuge(zug))) {
        return Kopf::folgefehler(project);
    }
    if (!k.stationen.OpenFahrstrassen(path)) {
        return k.fehler();
    }
    return Kopf::ergebnis(k.stationen.FahrstrassenLines());
}

// The generic tree format serves several files: the bytes are read into a tree and encoded again,
// and a failure at either step becomes the error.
ProjectFileResult readTree(const QString& path, const QString&, const QString&)
{
    ProjectFileResult result;
    const TreeReadResult read = ReadTreeFile(path);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    const TreeWriteResult written = WriteTree(read.tree);
    if (!written.ok()) {
        result.error = written.error;
        return result;
    }
    result.rewritten = written.bytes;
    return result;
}

// The vehicle database through its own reader: every record decoded and encoded again, so a
// database of the previous format is written back in the current one.
ProjectFileResult readVehicles(const QString& path, const QString&, const QString&)
{
    ProjectFileResult result;
    FahrzeugDatenbank db;
    const FahrzeugDatenbank::Gelesen read = db.lesenDatei(path);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    // Any error from encoding is written into `result.error`, beside the bytes that are returned.
    result.rewritten = db.schreiben(&result.error);
    return result;
}

// The sound settings: mode and every box, written back with the date of the first line.
ProjectFileResult readSound(const QString& path, const QString& project, const QString&)
{
    ProjectFileResult result;
    QString error;
    const auto lines = LineReader::ReadLines(path, &error);
    if (!lines) {
        result.error = error;
        return result;
    }
    // `ReadSoundFile` receives these starting values and fills them from the lines.
    SoundMode mode = SoundMode::Library;
    SoundBoxes boxes = DefaultSoundBoxes();
    const SoundFileReadResult read = ReadSoundFile(*lines, mode, boxes);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    const QString kopf = QStringLiteral("Sounddatei ") + project + QStringLiteral(" erstellt ");
    // For project "Anlage", a first line "Sounddatei Anlage erstellt X" keeps "X" as the date; any
    // other first line writes the file back with an empty date.
    const QString datum = read.firstLine.startsWith(kopf) ? read.firstLine.mid(kopf.size()) : QString();
    result.rewritten = LineWriter::JoinLines(SoundFileLines(boxes, mode, project, datum));
    return result;
}

// One row of the reader table: a file name pattern and the function that reads and re-encodes that
// file.
struct Entry {
    QString name; // "%1" stands for the project name
    Reader reader;
};

// The list is built once, on the first call; its order is the order of the results. Several names
// share `readTree`.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> list = {
        {QStringLiteral("%1.pro"), readSettings},
        {QStringLiteral("%1.sou"), readSound},
        {QStringLiteral("%1.da2"), readPlan},
        {QStringLiteral("%1.hs2"), readStations},
        {QStringLiteral("%1.Zug"), readTrains},
        {QStringLiteral("%1.Fs4"), readRoutes},
        {QStringLiteral("Fahrzeuge20.lda"), readVehicles},
        {QStringLiteral("%1.war"), readTree},
        {QStringLiteral("%1.Ab4"), readTree},
        {QStringLiteral("CS1Loks.lda"), readTree},
        {QStringLiteral("CS2Loks.lda"), readTree},
        {QStringLiteral("EC1Loks.lda"), readTree},
        {QStringLiteral("EC2Loks.lda"), readTree},
        {QStringLiteral("CS1MagnetArt.ma2"), readTree},
        {QStringLiteral("CS2MagnetArt.ma2"), readTree},
        {QStringLiteral("EC1MagnetArt.ma2"), readTree},
        {QStringLiteral("EC2MagnetArt.ma2"), readTree},
    };
    return list;
}
} // namespace

std::vector<ProjectFileResult> ReadProjectFiles(const QString& projectFolder, const QString& nurDatei)
{
    const QDir folder(projectFolder);
    const QString project = folder.dirName();
    // The project folder is <program folder>Projekte/<project>/.
    const QString programFolder = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../.."))) + u'/';
    std::vector<ProjectFileResult> results;
    for (const Entry& entry : entries()) {
        QString name = entry.name;
        name.replace(QStringLiteral("%1"), project);
        // The filter is compared after "%1" is replaced, without regard to case, so "anlage.pro"
        // selects "Anlage.pro".
        if (!nurDatei.isEmpty() && name.compare(nurDatei, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QString path = FindFileNoCase(folder.absolutePath(), name);
        // A name that does not resolve to an existing regular file is skipped, so absent files
        // produce no entry at all.
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        ProjectFileResult result = entry.reader(path, project, programFolder);
        // The name is set after the reader runs, and it is the spelling found on disk.
        result.fileName = QFileInfo(path).fileName();
        results.push_back(std::move(result));
    }
    return results;
}
