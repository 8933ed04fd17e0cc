// Taking a command-station locomotive over into the vehicle database, as a driver's list offers
// it: the database window shows the take-over while it runs and the user picks the folder.
// The vehicle database implements it; drivers get it at construction.
#pragma once

#include "vehicles/ZentralenLokListe.h"

struct FahrzeugKnoten;

class LokUebernahme {
public:
    virtual ~LokUebernahme() = default;
    virtual void UebernahmeStarten(int typ) = 0;
    virtual void UebernahmeBeenden() = 0;
    virtual bool UebernahmeAktiv() const = 0;
    virtual void Auswaehlen(FahrzeugKnoten* knoten) = 0;
    virtual FahrzeugKnoten* Ausgewaehlt() const = 0;
    // Creates the article for `lok` in `ordner`, saves and reports; nullptr when refused.
    virtual FahrzeugKnoten* LokUebernehmen(FahrzeugKnoten* ordner, const ZentralenLok& lok) = 0;
};
