// The project's trains as a command-station driver links its locomotive list with them. The
// program implements it over its train registry; a driver gets it at construction.
#pragma once

#include <QString>
#include <vector>

struct ProjektZug {
    int ZugNr = 0;
    int Addr = 0;
    QString Name;
    QString StationsId; // the command station's id of the linked locomotive ("1002")
    int Protokoll = 0;
};

class ProjektZuege {
public:
    virtual ~ProjektZuege() = default;
    // The trains that are not deleted, in the registry's order.
    virtual std::vector<ProjektZug> ProjektZugListe() const = 0;
};
