/*
 * Reads and writes the four-line installation parameter file, and checks project names before they
 * become folder names. ReadParameterFile writes InitialParameterLines when the file is missing. It
 * parses the file with readLines into a copy, and copies the values back only after a full read.
 * It then swaps a refused project name for "Default" and makes sure that project's folder exists.
 * WriteParameterFile stores ParameterLines, whose fourth line has the fixed columns that readLines
 * takes apart.
 */
#include "settings/ParameterFile.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "core/TextFields.h"
#include "core/Windows1252.h"
#include "settings/ProjectSettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString kFileName = QStringLiteral("Trassolin20Parameter.dat");
const QString kConnectedLabel = QStringLiteral("LetzteMalVerbundenMitZentrale "); // 30 characters
const QString kDefaultProject = QStringLiteral("Default");

// Line 1 (the version) is not used; lines 3 and 4 are missing in the oldest files.
void readLines(LineReader& r, InstallationParameters& p)
{
    // A reader that does not hold plain text is not parsed at all, so p keeps the values it was
    // copied with.
    if (!r.textOnly()) {
        return;
    }
    r.next();
    p.LastProject = r.next();
    if (!r.atEnd()) {
        const QString connected = r.next();
        r.expect(connected.startsWith(kConnectedLabel), kConnectedLabel.trimmed(), connected);
        // The date starts right after the 30-character label, at column 31, and runs to the end of
        // the line.
        p.LastConnectedDate = ColumnsFrom(connected, kConnectedLabel.size() + 1);
    }
    if (!r.atEnd()) {
        // The measuring section follows "**"; a new file has twenty zeros there instead.
        const QString measure = r.next();
        if (measure.startsWith(QStringLiteral("**"))) {
            // These are four five-column numbers at columns 3..7, 8..12, 13..17 and 18..22, the
            // same 20 columns that ParameterLines writes after "**".
            p.MeasureStartContact = r.number(Columns(measure, 3, 7), QStringLiteral("Startkontakt"));
            p.MeasureContact = r.number(Columns(measure, 8, 12), QStringLiteral("Messkontakt"));
            p.MeasureTargetContact = r.number(Columns(measure, 13, 17), QStringLiteral("Zielkontakt"));
            p.MeasureLengthCm = r.number(Columns(measure, 18, 22), QStringLiteral("Messstrecke"));
        }
    }
    // A non-blank fifth line makes the whole read fail.
    r.onlyBlankLinesLeft(QStringLiteral("mehr als vier Zeilen"));
}
} // namespace

QString ParameterFilePath(const QString& programFolder)
{
    return FindFileNoCase(programFolder + QStringLiteral("data"), kFileName);
}

bool IsValidProjectName(const QString& name)
{
    // For example, "Bahnhof" passes, while "..", " Bahnhof" and "A/B" are refused.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        return false;
    }
    if (name.front().isSpace() || name.back().isSpace()) {
        return false;
    }
    // A character is refused when it is a slash or backslash, a C0 or C1 control character, or any
    // character other than '?' itself that Windows1252FromUnicode turns into '?'.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)
            || (c != u'?' && Windows1252FromUnicode(c.unicode()) == '?');
    });
}

QStringList InitialParameterLines(const QString& programVersion, const QString& dateText)
{
    return {QStringLiteral("Version ") + programVersion, kDefaultProject, kConnectedLabel + dateText,
            QString(20, u'0')};
}

QStringList ParameterLines(const InstallationParameters& p, const QString& projectName)
{
    return {p.ProgramVersion, projectName, kConnectedLabel + p.LastConnectedDate,
            QStringLiteral("**") + FixedField(p.MeasureStartContact, 5) + FixedField(p.MeasureContact, 5)
                + FixedField(p.MeasureTargetContact, 5) + FixedField(p.MeasureLengthCm, 5)};
}

ParameterFileResult ReadParameterFile(const QString& programFolder, const Clock& clock, InstallationParameters& parameters)
{
    ParameterFileResult result;
    const QString path = ParameterFilePath(programFolder);
    // A missing file is created before reading. If that write fails, the function returns at once
    // with ok false and no project folder made.
    if (!QFileInfo(path).isFile()) {
        QDir().mkpath(programFolder + QStringLiteral("data"));
        if (!SaveFileAtomically(path, LineWriter::JoinLines(InitialParameterLines(parameters.ProgramVersion,
                                                                                  clock.dateText())),
                                &result.error)) {
            return result;
        }
        result.created = true;
    }

    auto reader = LineReader::open(path, &result.error);
    if (reader) {
        // Parsing works on a copy, so a file that fails partway leaves the caller's parameters
        // unchanged.
        InstallationParameters p = parameters;
        readLines(*reader, p);
        if (reader->ok()) {
            result.ok = true;
            // The name becomes a folder: a name that could reach outside `Projekte/` is refused.
            if (!IsValidProjectName(p.LastProject)) {
                // A refused name still counts as a successful read: ok stays true, and only the
                // message and the project change.
                result.error = QStringLiteral("Ungültiger Projektname »%1« in %2, es wird »%3« geöffnet.")
                                   .arg(p.LastProject, path, kDefaultProject);
                p.LastProject = kDefaultProject;
            }
            parameters = p;
        } else {
            result.damaged = true;
            result.error = QStringLiteral("Fehler in %1, %2\nDie Datei wird nicht überschrieben; gelöscht wird sie beim "
                                          "nächsten Start neu angelegt.")
                               .arg(path, reader->errorText());
        }
    }

    // A project folder copied from Windows may differ in letter case: open that one.
    const QString projectsFolder = programFolder + QStringLiteral("Projekte");
    // This step also runs after a damaged or unopenable file, and then it uses the LastProject the
    // caller passed in.
    const QFileInfo existing(FindFileNoCase(projectsFolder, parameters.LastProject));
    if (existing.isDir()) {
        parameters.LastProject = existing.fileName();
    }
    if (!QDir(projectsFolder).mkpath(parameters.LastProject)) {
        const QString message = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                                    .arg(ProjectFolder(programFolder, parameters.LastProject));
        // A folder failure is added below any earlier message and makes ok false.
        result.error = result.error.isEmpty() ? message : result.error + u'\n' + message;
        result.ok = false;
    }
    return result;
}

bool WriteParameterFile(const QString& programFolder, const InstallationParameters& parameters,
                        const QString& projectName, QString* error)
{
    LineWriter writer;
    for (const QString& line : ParameterLines(parameters, projectName)) {
        writer << line;
    }
    return writer.save(ParameterFilePath(programFolder), error);
}
