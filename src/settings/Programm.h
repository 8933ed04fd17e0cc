// The program-wide state and services every window's logic shares: bus, scheduler, clock,
// dialogs, program folder, the open project's name and settings. It knows no window: each part
// gets the others it calls at its construction (see StartProgram). One instance lives for the
// whole run; it is created before the windows and destroyed after them. UI thread only.
#pragma once

#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/MessageBus.h"
#include "core/Scheduler.h"
#include "settings/ProjectSettings.h"

#include <QString>
#include <set>

struct Programm {
    Programm(MessageBus& bus_, Scheduler& scheduler_, const Clock& clock_, Dialogs& dialogs_, QString programFolder_)
        : bus(bus_), scheduler(scheduler_), clock(clock_), dialogs(dialogs_), programFolder(std::move(programFolder_))
    {
    }

    MessageBus& bus;
    Scheduler& scheduler;
    const Clock& clock;
    Dialogs& dialogs;
    QString programFolder; // absolute, with a trailing '/'
    QString userName;      // the logged-in user, for the start window's caption

    QString ProjektName = QStringLiteral("Default");
    ProjectSettings settings;
    InstallationParameters parameters;
    bool ZentraleVerbunden = false;
    bool ProjektDateiGeladen = false;
    // Set when the vehicle database fell back to the default one: the opening sequence then
    // loads no routes (they would name locomotives the project does not have).
    bool FahrstrassenNichtLaden = false;

    // `Projekte/<project>/` and the path of one of its files.
    QString projectFolder() const { return programFolder + QStringLiteral("Projekte/") + ProjektName + u'/'; }
    QString projectFile(const QString& suffix) const { return projectFolder() + ProjektName + suffix; }
    int ZentraleTyp() const { return settings.ZentraleTyp; }

    // The command-station types a driver is built for (set by StartProgram). Connecting to
    // another type says so instead of waiting for an answer that never comes.
    std::set<int> TreiberTypen;
    // False, after telling the user, when no driver speaks the project's command station.
    bool TreiberPruefen();
};
