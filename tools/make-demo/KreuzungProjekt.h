// A test ground for route setting, built like the demo but never shipped: a single-track line
// with a halt that routes run through without stopping, a station throat with a double slip and
// a flat crossing where routes cross, and four trains. Routes that share no turnout still meet
// there: on the crossing, in the slip and head-on on the single track. The end-to-end tests
// generate it into a temporary folder; `make-demo --kreuzung FOLDER` writes FOLDER/Kreuzung.
#pragma once

#include <QString>
#include <QStringList>

inline const QString KreuzungProjektName = QStringLiteral("Kreuzung");
inline constexpr int KreuzungEcosPort = 15472;
inline const QString KreuzungSzenarioDatei = QStringLiteral("kreuzung.scenario");

// The file names of the project folder, in the order they are written.
QStringList KreuzungDateiNamen();

// Writes every file of the project into `ordner` (created when missing). Returns a German error
// text, empty on success.
QString KreuzungProjektSchreiben(const QString& ordner);
