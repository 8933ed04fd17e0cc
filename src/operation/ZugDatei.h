// The train file `<project>.Zug`: per train its panel, direction, start speed and own command
// lists; the locomotive bar; the trains each station may receive. Windows-1252, CR LF. Written
// only after it was read without error in this run. UI thread only.
#pragma once

#include <QString>
#include <QStringList>

struct LokLeistenLage;
class Dialogs;
struct InstallationParameters;
class BetriebsDaten;

class LineReader;

class ZugDatei {
public:
    // `lage`: the locomotive bar's place, read from and written to the file.
    ZugDatei(Dialogs& dialogs, const InstallationParameters& parameters, BetriebsDaten& daten, LokLeistenLage& lage);

    // Reads the file (creating the empty one when missing) into the trains and stations; the
    // trains must exist (vehicle database) and the stations be read. False on an error.
    bool OpenZuge(const QString& path);
    bool SaveZuge(const QString& path, QString* error);
    QStringList ZugLines() const;

    int ZugVersion = 0;

private:
    void read(const QStringList& lines);
    void readTrains(LineReader& r);
    void readPanel(LineReader& r);
    void readStationTrains(LineReader& r);
    Dialogs& dialogs_;
    const InstallationParameters& parameters_;
    BetriebsDaten& daten_;
    LokLeistenLage& lage_;
};
