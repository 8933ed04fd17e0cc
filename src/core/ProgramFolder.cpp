/*
 * Finds and prepares the folder the program keeps its data in. resolve picks an explicit folder,
 * else the executable's own folder when it holds data, else a folder under home; prepare creates
 * the chosen folder's data subfolder and fills it from the installation data. Every path then
 * seeds the picture folders. Copying never overwrites a file, so running again over an existing
 * folder only adds what is missing.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kOption = QStringLiteral("--program-folder");

QString withSlash(const QString& path)
{
    // Absolute and without . or .., relative to the current directory, so paths built and compared
    // here share one form; e.g. "x/../y" in /home/u becomes "/home/u/y/".
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    return clean.endsWith(u'/') ? clean : clean + u'/';
}
} // namespace

std::optional<QString> ProgramFolder::argumentValue(const QStringList& arguments)
{
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == kOption) {
            // The first occurrence wins; a bare option as the last argument yields an empty
            // string, which resolve reports as a missing folder.
            return i + 1 < arguments.size() ? arguments[i + 1] : QString();
        }
        if (arg.startsWith(kOption + u'=')) {
            return arg.mid(kOption.size() + 1);
        }
    }
    return std::nullopt;
}

QString ProgramFolder::installationData(const QString& executableFolder)
{
    const QDir exe(executableFolder);
    for (const QString& candidate : {exe.filePath(QStringLiteral("data")),
                                     exe.filePath(QStringLiteral("../share/trassolin/data"))}) {
        const QString clean = QDir::cleanPath(candidate);
        if (QFileInfo(clean).isDir()) {
            return clean;
        }
    }
    return {};
}

ProgramFolderResult ProgramFolder::resolve(const QString& executableFolder, const std::optional<QString>& explicitFolder,
                                           const QString& homeFolder)
{
    if (explicitFolder) {
        if (explicitFolder->trimmed().isEmpty()) {
            return {{}, QStringLiteral("Nach --program-folder fehlt der Ordner.")};
        }
        return prepare(*explicitFolder, executableFolder);
    }
    // This branch does not call prepare, so nothing is copied into data; the executable's folder
    // is used as it stands.
    if (QFileInfo(QDir(executableFolder).filePath(QStringLiteral("data"))).isDir()) {
        seedPictureFolders(withSlash(executableFolder));
        return {withSlash(executableFolder), {}};
    }
    return prepare(QDir(homeFolder).filePath(QStringLiteral(".local/share/Trassolin")), executableFolder);
}

ProgramFolderResult ProgramFolder::prepare(const QString& folder, const QString& executableFolder)
{
    const QString target = withSlash(folder);
    if (!QDir().mkpath(target + QStringLiteral("data"))) {
        return {{}, QStringLiteral("Der Programmordner %1 kann nicht angelegt werden.").arg(target)};
    }
    const QString source = installationData(executableFolder);
    // Skipped when the installation data is the target's own data folder, as when the explicit
    // folder is the executable's folder, so the tree is never copied onto itself.
    if (!source.isEmpty() && QDir::cleanPath(source) != QDir::cleanPath(target + QStringLiteral("data"))
        && !CopyFolderTree(source, target + QStringLiteral("data"))) {
        return {{}, QStringLiteral("Die Programmdaten können nicht nach %1 kopiert werden.").arg(target)};
    }
    seedPictureFolders(target);
    return {target, {}};
}

// The picture folders the settings name by default, `Loks` and `Wagen` beside `data`, start with
// the pictures shipped in `data`; a folder that exists is the user's and stays as it is.
void ProgramFolder::seedPictureFolders(const QString& folder)
{
    for (const QString& name : {QStringLiteral("Loks"), QStringLiteral("Wagen")}) {
        const QString shipped = folder + QStringLiteral("data/") + name;
        if (!QFileInfo::exists(folder + name) && QFileInfo(shipped).isDir()) {
            CopyFolderTree(shipped, folder + name);
        }
    }
}

bool CopyFolderTree(const QString& source, const QString& target)
{
    const QDir from(source);
    // Any failed folder or file stops the copy and returns false; whatever was copied before it
    // stays.
    if (!QDir().mkpath(target)) {
        return false;
    }
    const QDir to(target);
    const auto entries = from.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString dest = to.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!CopyFolderTree(entry.absoluteFilePath(), dest)) {
                return false;
            }
        } else if (!QFileInfo::exists(dest) && !QFile::copy(entry.absoluteFilePath(), dest)) {
            return false;
        }
    }
    return true;
}
