// What the vehicle database needs of a command-station driver to link an article with one of
// the station's locomotives: its locomotive list as it stands. Drivers implement it; the vehicle
// database never sees a driver.
#pragma once

#include <QString>
#include <vector>

// A locomotive of the command station's list, as a driver hands it over for linking or
// taking over.
struct ZentralenLok {
    struct Funktion {
        int Nummer = 0; // 1..16; others are ignored
        int Symbol = 0; // function symbol 1..50, 0 = none
        QString Beschreibung;
        bool Aktiv = true; // the function is on; an inactive one gives only its description
    };
    QString Id = QStringLiteral("0000"); // the command station's object id
    QString Name;
    int Adresse = 0;
    QString Protokoll = QStringLiteral("DCC"); // "DCC", "MOTOROLA", "MFX", "SX32"
    int Fahrstufen = 28;
    std::vector<Funktion> Funktionen;
};

class ZentralenLokListe {
public:
    virtual ~ZentralenLokListe() = default;
    virtual std::vector<ZentralenLok> ZentralenLoks() const = 0;
};
