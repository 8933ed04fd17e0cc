/*
 * Reads and writes the line-based project files. Reading decodes Windows-1252 bytes into lines,
 * and a LineReader then hands them out one at a time while its helpers record each parse problem
 * with the current line number instead of stopping. Writing joins lines back with CR LF and saves
 * them through SaveFileAtomically, which ReadLinesCreating also uses to create a missing file
 * before it reads that file like any other.
 */
#include "core/LineFile.h"

#include "core/FileSave.h"
#include "core/TextFields.h"
#include "core/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

LineReader::LineReader(QStringList lines) : lines_(std::move(lines)) {}

std::optional<LineReader> LineReader::open(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path);
        }
        return std::nullopt;
    }
    return LineReader(SplitLines(file.readAll()));
}

std::optional<QStringList> LineReader::ReadLines(const QString& path, QString* error)
{
    const auto reader = open(path, error);
    return reader ? std::optional<QStringList>(reader->lines()) : std::nullopt;
}

std::optional<QStringList> LineReader::ReadLinesCreating(const QString& path, const QStringList& whenMissing,
                                                         QString* error)
{
    // A file that exists is read as it is; only a missing one is written from whenMissing, its
    // folder created first, and then read back.
    if (!QFileInfo::exists(path)
        && !(QDir().mkpath(QFileInfo(path).absolutePath())
             && SaveFileAtomically(path, LineWriter::JoinLines(whenMissing), error))) {
        return std::nullopt;
    }
    return ReadLines(path, error);
}

QStringList LineReader::SplitLines(QByteArrayView bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd) {
            end = bytes.size();
        }
        qsizetype stop = end;
        // Only a CR just before an LF is dropped, so a final line without LF keeps a trailing CR.
        // Example: "a\r\nb\n" gives "a" and "b"; the LF after b sets start to the size, so the
        // loop ends without adding an empty line.
        if (!lastWithoutEnd && stop > start && bytes[stop - 1] == '\r') {
            --stop;
        }
        lines << FromWindows1252(bytes.sliced(start, stop - start));
        start = end + 1;
    }
    return lines;
}

QString LineReader::next()
{
    if (atEnd()) {
        // After the last line next_ equals the line count; setting it one higher makes
        // lineNumber() report count + 1, e.g. 4 for a three-line file, in this and any later
        // error.
        next_ = lines_.size() + 1;
        errors_ << QStringLiteral("Unerwartetes Dateiende nach Zeile %1").arg(lines_.size());
        return {};
    }
    return lines_[next_++];
}

int LineReader::number(const QString& text, const QString& what, int fallback)
{
    if (const auto value = ParseInt(text)) {
        return *value;
    }
    fail(QStringLiteral("%1 ist keine Zahl: »%2«").arg(what, text));
    return fallback;
}

int LineReader::count(const QString& text, const QString& what)
{
    const auto value = ParseInt(text);
    if (!value || *value < 0) {
        fail(QStringLiteral("%1 ist keine Anzahl: »%2«").arg(what, text));
        return 0;
    }
    return *value;
}

bool LineReader::expect(bool matches, const QString& what, const QString& line)
{
    if (!matches) {
        fail(QStringLiteral("%1 erwartet: »%2«").arg(what, line));
    }
    return matches;
}

bool LineReader::textOnly()
{
    // A nonzero result is the number of the first non-text line, so this error uses that number
    // and not the reader's position.
    if (const int line = ErsteZeileOhneText(lines_)) {
        errors_ << QStringLiteral("Zeile %1: keine Textzeile").arg(line);
        return false;
    }
    return true;
}

bool LineReader::onlyBlankLinesLeft(const QString& what)
{
    while (!atEnd()) {
        // Each next() moves the position on, so fail reports the number of the first line that is
        // not blank.
        if (!next().trimmed().isEmpty()) {
            fail(what);
            return false;
        }
    }
    return true;
}

void LineReader::fail(const QString& message)
{
    errors_ << QStringLiteral("Zeile %1: %2").arg(lineNumber()).arg(message);
}

QByteArray LineWriter::JoinLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += ToWindows1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray LineWriter::bytes() const
{
    return JoinLines(lines_);
}

bool LineWriter::save(const QString& path, QString* error) const
{
    return SaveFileAtomically(path, bytes(), error);
}
