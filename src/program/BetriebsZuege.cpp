/*
 * Lists each non-null train not marked deleted as number, address, name, ECoS id and protocol, in
 * registry order.
 */
#include "program/BetriebsZuege.h"

#include "operation/BetriebsDaten.h"
#include "operation/Zug.h"

std::vector<ProjektZug> BetriebsZuege::ProjektZugListe() const
{
    std::vector<ProjektZug> liste;
    for (const auto& zug : daten_.ZugListe) {
        if (zug && !zug->ZugGeloescht) {
            liste.push_back({zug->ZugNr, zug->Addr, zug->ZugName, zug->ECOSID, zug->Protokoll});
        }
    }
    return liste;
}
