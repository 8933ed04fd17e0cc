// The program-wide state every window's logic draws on, in parts a class takes one by one: the
// services (bus, scheduler, clock, dialogs), the open project (`OffenesProjekt`: its folder,
// name and how its opening went), its settings and installation parameters, and the command
// station's state (`ZentraleZustand`). A class gets the parts it uses at its construction, never
// the whole; only the composition (StartProgram) sees `Programm`.
// One instance lives for the whole run; it is created before the windows and destroyed after
// them. UI thread only.
#pragma once

#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/MessageBus.h"
#include "core/Scheduler.h"
#include "settings/ProjectSettings.h"

#include <QString>
#include <set>

// The open project: where the program and the project keep their files, and what became of
// the project's opening.
struct OffenesProjekt {
    explicit OffenesProjekt(QString programFolder_) : programFolder(std::move(programFolder_)) {}

    QString programFolder; // absolute, with a trailing '/'
    QString ProjektName = QStringLiteral("Default");
    bool ProjektDateiGeladen = false;
    // Set when the vehicle database fell back to the default one: the opening sequence then
    // loads no routes (they would name locomotives the project does not have).
    bool FahrstrassenNichtLaden = false;

    // `Projekte/<project>/` and the path of one of its files.
    QString projectFolder() const { return programFolder + QStringLiteral("Projekte/") + ProjektName + u'/'; }
    QString projectFile(const QString& suffix) const { return projectFolder() + ProjektName + suffix; }
};

// The command station as the program knows it: whether a driver holds a connection to it, and
// which types a driver is built for (set by StartProgram). Connecting to another type says so
// instead of waiting for an answer that never comes.
class ZentraleZustand {
public:
    ZentraleZustand(const ProjectSettings& settings, Dialogs& dialogs) : settings_(settings), dialogs_(dialogs) {}

    bool ZentraleVerbunden = false;
    std::set<int> TreiberTypen;

    int ZentraleTyp() const { return settings_.ZentraleTyp; }
    // False, after telling the user, when no driver speaks the project's command station.
    bool TreiberPruefen() const;

private:
    const ProjectSettings& settings_;
    Dialogs& dialogs_;
};

struct Programm : OffenesProjekt {
    Programm(MessageBus& bus_, Scheduler& scheduler_, const Clock& clock_, Dialogs& dialogs_, QString programFolder_)
        : OffenesProjekt(std::move(programFolder_)),
          bus(bus_),
          scheduler(scheduler_),
          clock(clock_),
          dialogs(dialogs_)
    {
    }

    MessageBus& bus;
    Scheduler& scheduler;
    const Clock& clock;
    Dialogs& dialogs;
    QString userName; // the logged-in user, for the start window's caption

    ProjectSettings settings;
    InstallationParameters parameters;
    ZentraleZustand zentrale{settings, dialogs};
};
