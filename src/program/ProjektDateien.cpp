#include "program/ProjektDateien.h"

#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "vehicles/TFahrzeug.h"

ProjektDateien::ProjektDateien(MessageBus& bus, Dialogs& dialogs, ProjectSettings& settings,
                               InstallationParameters& parameters, LokLeistenLage& lokLeistenLage, TGleisBild& bild,
                               BetriebsDaten& daten, const TFahrzeug& fahrzeuge, LogBuchSchreiber& logBuch)
    : bild_(bild),
      daten_(daten),
      fahrzeuge_(fahrzeuge),
      gleisplan_(bus, dialogs, settings, bild),
      haltestellen_(dialogs, parameters, daten, bild, logBuch),
      zuege_(dialogs, parameters, daten, lokLeistenLage)
{
}

ProjektDaten::Geladen ProjektDateien::LoadStations(const QString& path)
{
    const bool ok = haltestellen_.OpenHaltestellen(path);
    return {ok, QString::number(haltestellen_.HaltestellenVersion)};
}

ProjektDaten::Geladen ProjektDateien::LoadRoutes(const QString& path)
{
    const bool ok = haltestellen_.OpenFahrstrassen(path);
    return {ok, QString::number(haltestellen_.FahrstrassenVersion)};
}

// After the routes: the accessory table is built and the trains go back into their stations.
void ProjektDateien::CompleteRoutes()
{
    bild_.MagnetArtikelListeFullen();
    daten_.ZugeInHaltestellenSetzen();
}

// The trains come from the vehicle database: after a failed database load the train file is
// read but counts as not loaded, so neither it nor the routes (one block per train) are written.
ProjektDaten::Geladen ProjektDateien::LoadTrains(const QString& path)
{
    const bool ok = zuege_.OpenZuge(path);
    const bool datenbank = !fahrzeuge_.LadeFehler;
    return {ok && datenbank, QString::number(zuege_.ZugVersion)};
}

bool ProjektDateien::SaveTrains(const QString& path, QString* error)
{
    return zuege_.SaveZuge(path, error);
}

bool ProjektDateien::SaveStations(const QString& path, QString* error)
{
    // The trains standing in the stations are known only from the vehicle database.
    if (fahrzeuge_.LadeFehler) {
        if (error) {
            *error = QStringLiteral("Die Fahrzeugdatenbank wurde nicht fehlerfrei gelesen, die Haltestellen werden nicht gespeichert.");
        }
        return false;
    }
    return haltestellen_.SaveHaltestellen(path, error);
}

bool ProjektDateien::SaveRoutes(const QString& path, QString* error)
{
    return haltestellen_.SaveFahrstrassen(path, error);
}

ProjektDaten::Geladen ProjektDateien::LoadTrackPlan(const QString& path)
{
    const bool ok = gleisplan_.LoadTrackPlan(path);
    return {ok, QString::number(gleisplan_.GleisplanVersion), gleisplan_.GleisplanNeuAngelegt};
}

void ProjektDateien::ResetContacts()
{
    bild_.ClearAllContacts();
    bild_.RebuildContactLists();
}

bool ProjektDateien::SaveTrackPlan(const QString& path, QString* error)
{
    return gleisplan_.SaveTrackPlan(path, error);
}
