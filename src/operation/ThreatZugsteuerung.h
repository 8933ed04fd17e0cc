// A delayed accessory command of automatic control for an address that a plan element shows:
// after the delay the element is switched (position, command, logbook line, redraw), unless a
// route other than the command's own has taken the element meanwhile. One step on the scheduler
// under its owner's tag.
#pragma once

#include <QString>

class Scheduler;
class TGleisBild;
class TGleisBildElement;

// The plan element of accessory `adresse`: only addresses 1 .. `MagnetArtikelAnzahl` (at most
// 250) have one; nullptr otherwise.
TGleisBildElement* MagnetArtElementImPlan(const TGleisBild& bild, int adresse);

class TThreatZugsteuerung {
public:
    struct Auftrag {
        int Adresse = 0;
        int Delay = 0;
        int Stellung = 0;
        int HaltestelleID = 999; // the command's route (start station, route id)
        int FahrstrasseID = 999;
    };

    static void Starten(Scheduler& scheduler, TGleisBild& bild, const Auftrag& auftrag, const QString& tag);
};
