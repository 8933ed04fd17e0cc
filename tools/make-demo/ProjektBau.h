// What the generated projects (the shipped demo and the test layouts) are built from: a plan
// as a list of elements for the program's element factory, the trains of the default vehicle
// database with their ECoS ids, the command station's accessories, and the writers that put
// every file of a project into its folder, the simulator scenario included. Any thread that owns
// the `KopflosesProgramm` it is given.
#pragma once

#include "program/KopflosesProgramm.h"
#include "settings/ProjectSettings.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ProjektBau {

// Element kinds used.
inline constexpr int Gerade = 21;
inline constexpr int DiagonaleSwNo = 47;
inline constexpr int DiagonaleNwSo = 48;
inline constexpr int PrellbockOffenW = 23;
inline constexpr int PrellbockOffenO = 24;
inline constexpr int BogenSwO = 35;
inline constexpr int BogenWSo = 36;
inline constexpr int BogenNwO = 37;
inline constexpr int BogenWNo = 38;
inline constexpr int DoppelkreuzweicheWoNwSo = 56; // lines W-E and NW-SE
inline constexpr int KreuzungWoSwNo = 60;          // lines W-E and SW-NE
inline constexpr int WeicheSpitzeOAbzweigNw = 62;
inline constexpr int WeicheSpitzeWAbzweigNo = 63;
inline constexpr int WeicheSpitzeWAbzweigSo = 64;
inline constexpr int WeicheSpitzeOAbzweigSw = 65;
inline constexpr int AnzeigeSignaleBeide = 100; // exit signals at both ends
inline constexpr int AnzeigeLinksZu = 101;      // left end blocked, exit signal right
inline constexpr int AnzeigeRechtsZu = 102;     // exit signal left, right end blocked

// One element of a plan.
struct Teil {
    int kind = 0;
    int x = 0;
    int y = 0;
    int kontakt = 0;
    int magnetArt = 0;
    int station = KeineHaltestelle;
    int signalLinks = 0;
    int signalRechts = 0;
};

// Straight track from column `von` to `bis` in row `y`.
void GeradeStrecke(std::vector<Teil>& plan, int von, int bis, int y, int kontakt);
// A diagonal from (x, y) over `n` cells, each one column right and one row up (steigend) or down.
void Diagonale(std::vector<Teil>& plan, int x, int y, int n, bool steigend, int kontakt);

// A label above the plan.
struct Beschriftung {
    int spalte;
    int zeile;
    const char* text;
};

// A train: a locomotive of the vehicle database, where it stands, how it drives, and how long
// and fast it is on the simulated layout (cells, cells per second per speed step).
struct Zug {
    const char* name; // the vehicle's name in the database
    const char* ecosId;
    int station;
    int richtung; // the direction the train leaves its station in
    int starttempo;
    int bremstempo;
    int panelLeft;
    double laenge;
    double massstab;
};

// An accessory of the command station: its address (the plan's `MagnetArtNr`) and name.
struct Zubehoer {
    int adresse;
    const char* name;
};

// What a project is made of besides its plan and routes.
struct Projekt {
    QString name;
    QString szenarioDatei;
    QString szenarioKopf; // the scenario's first line, a comment
    QString datum;        // the creation date in the project file
    std::vector<Zug> zuge;
    std::vector<Zubehoer> zubehoer;
    int module = 1;       // feedback modules 100, 101, ... for contacts 1..16, 17..32, ...
    int panelTop = 0;     // the train panels' top edge, pixels
    ProjectSettings einstellungen;
};

// The file names of the project folder, in the order they are written.
QStringList DateiNamen(const Projekt& p);

// The default vehicle database with the ECoS ids of the project's locomotives, each in service.
void Fahrzeuge(FahrzeugDatenbank& db, const Projekt& p);

// The plan built with the element factory, its grid and contact lists, and the labels.
void PlanBauen(KopflosesProgramm& k, const std::vector<Teil>& plan, const std::vector<Beschriftung>& beschriftungen);

// The program's trains of the project's locomotives, in the order the project lists them.
std::vector<TZug*> Zuge(const BetriebsDaten& daten, const Projekt& p);

// Every train stands in its station, facing the way it leaves, with its panel in the row of
// panels.
void ZugeAufstellen(BetriebsDaten& daten, const Projekt& p);

// The command station and layout the simulator plays: the locomotives in the direction the
// trains stand, the accessories, the feedback modules, the plan, and every train standing in a
// station placed in its display, heading the way it leaves when the loco drives forward.
QStringList Szenario(const BetriebsDaten& daten, const QString& plan, const Projekt& p);

// Writes every file of the project into `ordner` with the program's writers. Returns a German
// error text, empty on success.
QString DateienSchreiben(const QDir& ordner, KopflosesProgramm& k, const FahrzeugDatenbank& db, const Projekt& p);

// What a project is built from besides its description: the stations in id order, the plan, its
// labels, and the routes with their driving data (called once the plan stands).
struct Bauplan {
    std::vector<const char*> stationen;
    std::vector<Teil> plan;
    std::vector<Beschriftung> beschriftungen;
    std::function<void(KopflosesProgramm&, const Projekt&)> betrieb;
};

// Builds the project with the program's logic (without windows; the folder only names paths,
// nothing is read there) and writes every file into `ordnerPfad`, created when missing.
// Returns a German error text, empty on success.
QString ProjektSchreiben(const QString& ordnerPfad, const Projekt& p, const Bauplan& bau);

} // namespace ProjektBau
