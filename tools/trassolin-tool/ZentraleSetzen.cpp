/*
 * Rewrites a project's .pro file so that only the station type and its port change, and every
 * other line stays as written. After checking the ranges, it reads the lines, parses them into
 * settings and renders them back. If that rendering has a different number of lines, it refuses.
 * Otherwise it sets the type and port, renders again and copies into the original lines only the
 * lines that differ between the two renderings, then saves the file atomically.
 */
#include "ZentraleSetzen.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "settings/ProjectSettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool seriell(int typ)
{
    // Types 1 to 4 take a COM number stored in ComPort; all others take a TCP port stored in
    // IpPort.
    return typ >= 1 && typ <= 4;
}
} // namespace

bool ZentraleSetzen(const QString& projektOrdner, int typ, int port, QString* fehler)
{
    const auto fail = [fehler](const QString& text) {
        if (fehler != nullptr) {
            *fehler = text;
        }
        return false;
    };
    if (typ < 0 || typ > 9) {
        return fail(QStringLiteral("Zentrale-Typ 0 bis 9 erwartet: %1").arg(typ));
    }
    // The condition reads as seriell ? (port outside 1..99) : (port outside 1..65535). With typ 3,
    // port 120 is refused; with typ 7 it is accepted.
    if (seriell(typ) ? port < 1 || port > 99 : port < 1 || port > 65535) {
        return fail(seriell(typ) ? QStringLiteral("COM-Nummer 1 bis 99 erwartet: %1").arg(port)
                                 : QStringLiteral("Port 1 bis 65535 erwartet: %1").arg(port));
    }
    const QFileInfo ordner(projektOrdner);
    const QString name = ordner.fileName();
    const QString pfad = FindFileNoCase(ordner.absoluteFilePath(), name + QStringLiteral(".pro"));
    if (!QFileInfo(pfad).isFile()) {
        return fail(QStringLiteral("Keine Projektdatei ") + name + QStringLiteral(".pro in ") + projektOrdner);
    }
    QString grund;
    const std::optional<QStringList> zeilen = LineReader::ReadLines(pfad, &grund);
    if (!zeilen) {
        return fail(grund);
    }
    ProjectFileContext kontext;
    kontext.programFolder = QDir(ordner.absoluteFilePath() + QStringLiteral("/../..")).absolutePath() + u'/';
    kontext.projectName = name;
    // No window bound may move a stored position: only type and port are to change.
    kontext.mainWindowWidth = kontext.mainWindowHeight = kontext.screenHeight = 1'000'000;
    ProjectSettings settings;
    const ProjectSettingsReadResult gelesen = ReadProjectSettings(*zeilen, kontext, settings);
    if (!gelesen.ok) {
        return fail(gelesen.error);
    }
    const QStringList vorher = ProjectSettingsLines(settings, kontext);
    // A matching line count lets line i of a rendering stand for line i of the file in the loop
    // below.
    if (vorher.size() != zeilen->size()) {
        return fail(
            QStringLiteral("Die Projektdatei hat ein älteres Format; bitte einmal mit Trassolin öffnen und speichern."));
    }
    settings.ZentraleTyp = typ;
    (seriell(typ) ? settings.ComPort : settings.IpPort) = port;
    const QStringList nachher = ProjectSettingsLines(settings, kontext);
    QStringList neu = *zeilen;
    for (qsizetype i = 0; i < neu.size(); ++i) {
        if (nachher[i] != vorher[i]) {
            neu[i] = nachher[i];
        }
    }
    // On failure the save's own message is passed on through `fehler`.
    return SaveFileAtomically(pfad, LineWriter::JoinLines(neu), fehler);
}
