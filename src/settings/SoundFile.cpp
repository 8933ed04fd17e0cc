/*
 * Writes and reads the project's sound file. The file has a title line, a line naming the output
 * mode, and then five lines for each box: a numbered header, the name, the volume, the balance,
 * and AKTIV or NOT AKTIV. Writing and reading use the same labels and box headers, and each number
 * is clamped to the range of the mode, so a written file reads back.
 */
#include "settings/SoundFile.h"

#include "core/LineFile.h"
#include "core/TextFields.h"
#include "settings/ProjectSettingsFile.h"

namespace {
const QString kModeLibrary = QStringLiteral("Ausgabe mit BASS");
const QString kModeFallback = QStringLiteral("Ausgabe mit MMSystem");
const QString kNameLabel = QStringLiteral("ID      ");
const QString kVolumeLabel = QStringLiteral("Volume  ");
const QString kBalanceLabel = QStringLiteral("Balance ");
const QString kActive = QStringLiteral("AKTIV");
const QString kNotActive = QStringLiteral("NOT AKTIV");
constexpr int kValueColumn = 9;
// For example, 14 boxes need 2 + 5 * 14 = 72 lines.
constexpr int kLineCount = 2 + 5 * kSoundBoxCount;

QString BoxHeader(int box)
{
    return QStringLiteral("*** BOX ") + QString::number(box) + QStringLiteral("*********************");
}

// The value of the next line, which must start with `label`.
QString labelled(LineReader& r, const QString& label)
{
    // Only the trimmed label is compared, so trailing blanks in the label are not required in the
    // file. The value itself is still taken from the fixed column kValueColumn.
    const QString line = r.next();
    r.expect(line.startsWith(label.trimmed()), label.trimmed(), line);
    return ColumnsFrom(line, kValueColumn);
}

QString OneLine(QString text)
{
    // Line breaks in a name become spaces, because a name over two lines would shift every later
    // box by one line.
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}
} // namespace

QString SoundFilePath(const QString& programFolder, const QString& projectName)
{
    return ProjectFolder(programFolder, projectName) + projectName + QStringLiteral(".sou");
}

QStringList SoundFileLines(const SoundBoxes& boxes, SoundMode mode, const QString& projectName,
                           const QString& dateText)
{
    LineWriter w;
    w << QStringLiteral("Sounddatei ") + projectName + QStringLiteral(" erstellt ") + dateText;
    w << (mode == SoundMode::Library ? kModeLibrary : kModeFallback);
    for (int i = 0; i < kSoundBoxCount; ++i) {
        const SoundBox& box = boxes[i];
        w << BoxHeader(i);
        w << kNameLabel + OneLine(box.Name);
        w << kVolumeLabel + QString::number(VolumeRange(mode).clamp(box.Volume));
        w << kBalanceLabel + QString::number(BalanceRange(mode).clamp(box.Balance));
        w << (box.Active ? kActive : kNotActive);
    }
    return w.lines();
}

SoundFileReadResult ReadSoundFile(const QStringList& lines, SoundMode& mode, SoundBoxes& boxes)
{
    SoundFileReadResult result;
    LineReader r(lines);
    // Short files are rejected before anything is read, so the per-line checks never run past the
    // end.
    if (lines.size() < kLineCount) {
        result.error = QStringLiteral("Unerwartetes Dateiende nach Zeile %1").arg(lines.size());
        return result;
    }
    if (!r.textOnly()) {
        result.error = r.errorText();
        return result;
    }
    result.firstLine = r.next();
    r.expect(result.firstLine.startsWith(QStringLiteral("Sounddatei ")), QStringLiteral("Sounddatei"), result.firstLine);
    // Anything but the library's line chooses the fallback output.
    const QString modeLine = r.next();
    const SoundMode readMode = modeLine == kModeLibrary ? SoundMode::Library : SoundMode::Fallback;
    // Values are read into a copy, and mode and boxes change only when the whole file passed, so a
    // failure halfway leaves the caller's settings untouched.
    SoundBoxes read = boxes;
    // The loop stops at the first failed expectation. The error kept in the reader names that
    // line.
    for (int i = 0; i < kSoundBoxCount && r.ok(); ++i) {
        SoundBox& box = read[i];
        const QString header = r.next();
        r.expect(header == BoxHeader(i), BoxHeader(i), header);
        box.Name = labelled(r, kNameLabel);
        // The ranges come from the mode just read, not from the caller's mode. An out-of-range
        // number is pulled to the nearest end instead of failing.
        box.Volume = VolumeRange(readMode).clamp(r.number(labelled(r, kVolumeLabel), QStringLiteral("Volume")));
        box.Balance = BalanceRange(readMode).clamp(r.number(labelled(r, kBalanceLabel), QStringLiteral("Balance")));
        const QString active = r.next();
        box.Active = active == kActive;
        r.expect(box.Active || active == kNotActive, kActive, active);
    }
    if (r.ok()) {
        // Non-blank lines after the last box make the read fail.
        r.onlyBlankLinesLeft(QStringLiteral("mehr Zeilen als 14 Boxen"));
    }
    result.ok = r.ok();
    result.error = r.errorText();
    if (result.ok) {
        mode = readMode;
        boxes = read;
    }
    return result;
}
