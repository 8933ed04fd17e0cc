// `trassolin-tool probe PROJECTFOLDER [--timeout S]`: connects to the project's command station
// (type, address or port from `<project>.pro`) with the program's own driver, runs its start-up
// and reports what it read. One scaffold serves every type: the project's settings read, a
// scratch program folder for the driver's list files (the project folder is not changed, nor is
// the track power), a bus of its own, the event loop with its deadline, the report and the exit
// code. Each type with a driver adds one probe function.
// Runs its own event loop; for the tool and its tests only.
#pragma once

#include "core/Clock.h"
#include "core/CollectingDialogs.h"
#include "core/MessageBus.h"
#include "core/ScaledScheduler.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

struct Programm;

struct ProbeResult {
    bool ok = false;    // the start-up completed
    QString error;      // why not, when !ok
    QStringList report; // what was read, one line each
};

// What a type's probe function works with: a program over a scratch folder holding the
// project's settings, and the event loop.
class ProbeRahmen {
public:
    ProbeRahmen(int timeScale, int timeoutMs);
    ~ProbeRahmen();
    // Reads the settings of the project in `projectFolder`; empty, or why not.
    QString ProjektLesen(const QString& projectFolder);

    // Runs the event loop until `fertig` holds (checked every 5 ms; true) or `Abbrechen` is
    // called or the deadline passes (false, `Fehler()` says why). The deadline of `timeoutMs`
    // runs from `FristStarten`; `fristFehler` words its message.
    bool Laufen(const std::function<bool()>& fertig, const std::function<QString()>& fristFehler);
    void FristStarten();
    void Abbrechen(const QString& fehler);
    const QString& Fehler() const { return fehler_; }

    MessageBus bus;
    ScaledScheduler scheduler;
    SystemClock clock;
    CollectingDialogs dialogs;
    std::unique_ptr<Programm> programm;
    const int timeScale;
    const int timeoutMs;

private:
    QTemporaryDir scratch_;
    QEventLoop loop_;
    QString fehler_;
    bool fristLaeuft_ = false;
    std::function<void()> fristStart_;
};

using ProbeFunktion = std::function<void(ProbeRahmen& rahmen, ProbeResult& result)>;

// The probe of the project's command-station type; a type without a driver yet gives "Zentrale
// <name> wird noch nicht unterstützt". `timeScale` > 1 runs the driver's timers that many times
// faster (tests); `timeoutMs` bounds the start-up after the link is up.
ProbeResult Probe(const QString& projectFolder, int timeScale = 1, int timeoutMs = 60000);
// The scaffold around one probe function.
ProbeResult ProbeMit(const QString& projectFolder, int timeScale, int timeoutMs, const ProbeFunktion& funktion);
