/*
 * Looks up one of the station's routes by id or by name, and finds the highest route id in use.
 */
#include "operation/Haltestelle.h"

TFahrstrasse* THaltestelle::FahrstrasseVonId(int id) const
{
    for (const auto& f : HaltestelleFahrstrassen) {
        // The first route with the id wins; nullptr when none has it.
        if (f->FahrstrasseID == id) {
            return f.get();
        }
    }
    return nullptr;
}

TFahrstrasse* THaltestelle::FahrstrasseVonName(const QString& name) const
{
    for (const auto& f : HaltestelleFahrstrassen) {
        if (f->FahrstrasseName == name) {
            return f.get();
        }
    }
    return nullptr;
}

int THaltestelle::HoechsteFahrstrasseID() const
{
    // With no routes left, the result is `VergebeneFahrstrasseID` itself, e.g. 0 for a new
    // station.
    int hoechste = VergebeneFahrstrasseID;
    for (const auto& f : HaltestelleFahrstrassen) {
        hoechste = std::max(hoechste, f->FahrstrasseID);
    }
    return hoechste;
}
