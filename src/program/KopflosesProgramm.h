// The program without windows over one project folder, for the companion tool: the readers of
// the plan, the stations, the trains and the routes need the diagram, the registries and the
// trains of the vehicle database, as they do when the project is opened. Messages the readers
// would show are collected instead.
#pragma once

#include "core/Clock.h"
#include "core/CollectingDialogs.h"
#include "core/FileSave.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisplanDatei.h"
#include "operation/BetriebsDaten.h"
#include "operation/HaltestellenDatei.h"
#include "operation/ZugDatei.h"
#include "vehicles/FahrzeugBilder.h"
#include "vehicles/FahrzeugDatenbank.h"
#include "vehicles/LogBuchSchreiber.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

struct KopflosesProgramm {
    explicit KopflosesProgramm(const QString& programFolder)
        : programm(bus, scheduler, clock, dialogs, programFolder),
          bild(bus, dialogs, programm.settings),
          daten(bus, dialogs, programm.settings, bild, bilder)
    {
        bild.setTrainServices(&daten);
    }
    // The trains from the project's vehicle database and the stations, for trains and routes.
    bool zugeUndStationen(const QString& folder, const QString& project)
    {
        FahrzeugDatenbank db;
        const QString lda = FindFileNoCase(folder, QStringLiteral("Fahrzeuge20.lda"));
        if (QFileInfo::exists(lda)) {
            const FahrzeugDatenbank::Gelesen gelesen = db.lesenDatei(lda);
            if (!gelesen.ok()) {
                dialogs.texts << gelesen.error;
                return false;
            }
            daten.ZugeAusDatenbank(db);
        }
        return stationen.OpenHaltestellen(FindFileNoCase(folder, project + QStringLiteral(".hs2")));
    }

    // The plan and train files of this program's plan and trains.
    GleisplanDatei gleisplan() { return GleisplanDatei(bus, dialogs, programm.settings, bild); }
    ZugDatei zugDatei(LokLeistenLage& lage) { return ZugDatei(dialogs, programm.parameters, daten, lage); }

    MessageBus bus;
    ManualScheduler scheduler;
    SystemClock clock;
    CollectingDialogs dialogs;
    Programm programm;
    LogBuchZeilen logBuch;
    FahrzeugBilder bilder; // none: nothing is drawn
    TGleisBild bild;
    BetriebsDaten daten;
    HaltestellenDatei stationen{dialogs, programm.parameters, daten, bild, logBuch};
};

