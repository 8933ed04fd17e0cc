// The tree of the route diagnosis: the plan's elements, the stations and the sequence programs
// with their tasks, each node with the record the window shows and colours it by. Built anew on
// every showing; values only.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class BetriebsDaten;
class TGleisBild;

// What sequence control offers the diagnosis: its programs and their tasks.
struct AblaufProgrammEintrag {
    QString Name;
    int ProgramNumber = 0;
    QStringList Aufgaben;
};
class AblaufUebersicht {
public:
    virtual ~AblaufUebersicht() = default;
    virtual std::vector<AblaufProgrammEintrag> AblaufProgramme() const = 0;
};

enum class DiagnoseKnotenArt { Gruppe = 0, Element = 1, LokAnzeige = 2, Haltestelle = 3, Programm = 4, Aufgabe = 5 };
enum class DiagnoseFarbe { Gruen, Rot, Blau };

struct DiagnoseKnoten {
    DiagnoseKnotenArt Art = DiagnoseKnotenArt::Gruppe;
    QString Text;
    QString Schluessel; // the element, station or program name to find the object again
    int Bild = 0;       // 1..99 the element kind's tile, 100 displays, 101 stations, 102 programs, 103 tasks, 0 groups
    int Eltern = -1;    // index of the parent node, -1 for a group
    int ElementArt = 0;
    int ElementKategorie = 0;
    int ElementVariante = 0;
    int Kontakt = 0;
    int MagnetArt = 0;
    int HaltestelleNr = 999;
    bool HatElement = false;
    int SignalLinks = 0;
    int SignalRechts = 0;
    int ProgramNumber = 0;
    bool NichtRelevant1 = false;
    bool NichtRelevant2 = false;
};

inline constexpr int DiagnoseBildLokAnzeige = 100;
inline constexpr int DiagnoseBildHaltestelle = 101;
inline constexpr int DiagnoseBildProgramm = 102;
inline constexpr int DiagnoseBildAufgabe = 103;

// The groups "Gleisplan" and, with `alles`, "Haltestellen" and "Ablaufsteuerung" (`ablaeufe`
// may be nullptr: no programs yet), parents before their children.
std::vector<DiagnoseKnoten> DiagnoseBaumBauen(const TGleisBild& bild, const BetriebsDaten& daten, const AblaufUebersicht* ablaeufe,
                                              bool alles);
// Elements and displays that lack a contact or an accessory not marked "not relevant" are red,
// those whose every lack is marked blue, a display without station red; everything else green.
DiagnoseFarbe DiagnoseKnotenFarbe(const DiagnoseKnoten& knoten);
