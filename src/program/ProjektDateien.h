// The project's data files as the opening sequence and save-all reach them: track plan,
// stations, trains and routes. Car system and sequence programs are read and written by their
// own parts once those exist in the program: until then their steps load nothing and write
// nothing, so no file of theirs is ever touched.
#pragma once

#include "diagram/GleisplanDatei.h"
#include "program/ProjektDaten.h"
#include "operation/HaltestellenDatei.h"
#include "operation/ZugDatei.h"

#include <functional>

class MessageBus;
class Dialogs;
struct ProjectSettings;
struct InstallationParameters;
class BetriebsDaten;
class LogBuchSchreiber;
class TFahrzeug;
class TGleisBild;

class ProjektDateien final : public ProjektDaten {
public:
    ProjektDateien(MessageBus& bus, Dialogs& dialogs, ProjectSettings& settings, InstallationParameters& parameters,
                   LokLeistenLage& lokLeistenLage, TGleisBild& bild, BetriebsDaten& daten, const TFahrzeug& fahrzeuge,
                   LogBuchSchreiber& logBuch);

    Geladen LoadStations(const QString& path) override;
    Geladen LoadTrackPlan(const QString& path) override;
    void ResetContacts() override;
    Geladen LoadTrains(const QString& path) override;
    Geladen LoadRoutes(const QString& path) override;
    void CompleteRoutes() override;
    void FillStationTree() override
    {
        if (StationsBaumFuellen) {
            StationsBaumFuellen();
        }
    }
    // The station window's tree; set by the composition.
    std::function<void()> StationsBaumFuellen;
    void LoadCarSystem(const QString&) override {}
    void OpenSequencePrograms(const QString&) override {}
    void AssignTrains() override {}
    void RedrawTrains() override {}

    bool SaveTrackPlan(const QString& path, QString* error) override;
    bool SaveStations(const QString& path, QString* error) override;
    bool SaveRoutes(const QString& path, QString* error) override;
    bool SaveTrains(const QString& path, QString* error) override;

    GleisplanDatei& gleisplan() { return gleisplan_; }
    HaltestellenDatei& haltestellen() { return haltestellen_; }

private:
    TGleisBild& bild_;
    BetriebsDaten& daten_;
    const TFahrzeug& fahrzeuge_;
    GleisplanDatei gleisplan_;
    HaltestellenDatei haltestellen_;
    ZugDatei zuege_;
};
