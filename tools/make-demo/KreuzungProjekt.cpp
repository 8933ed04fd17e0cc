#include "KreuzungProjekt.h"

#include "ProjektBau.h"
#include "program/KopflosesProgramm.h"
#include "operation/FahrstrassenSuche.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace {

using namespace ProjektBau;

// The plan (columns 2..61, rows 9..18), every station a terminal except the halt Mitteldorf:
//
//   row  9            |[ Nordheim 1 ]===\ (33)
//                                        \  the branch falls to row 14
//   row 12                                \                 /==[ Ostburg 1 ]|
//   row 14                            (38) \=====T(44)====X(50)==[ Ostburg 2 ]|
//                                                   \     /
//   row 16  |[ Westheim 1 ]==W(11)====[ Mitteldorf 1 ]====DKW(46)=T(48)==[ Ostburg 3 ]|
//                            /                                 \  row 17
//   row 18  |[ Westheim 2 ]=/                                   \=======[ Ostburg 4 ]|
//
// The main line is single track from Westheim through the halt Mitteldorf (one track, exit
// signals both ways) to Ostburg; routes from Westheim run through Mitteldorf to Ostburg and
// back without stopping. The branch from Nordheim turns off at T(44) towards the double slip
// DKW(46), which it crosses the main line in; behind the slip, T(48) leads over the flat
// crossing X(50), where it crosses the way into Ostburg 2. So routes that share no turnout
// meet, and only a route that holds every element it passes keeps them apart: the main line's
// first branch towards Ostburg is the slip, the ways over the crossing share only the
// crossing, and a train through Mitteldorf meets one from Ostburg 4 into Mitteldorf head-on.
//
// Contacts: 1, 2 Westheim, 3 its throat, 4 and 5 towards Mitteldorf, 6 Mitteldorf, 7 and 8
// towards Ostburg, 9 T(44) with the way to the crossing, 10 the slip, 11 T(48), 12 the
// crossing, 13..16 the approaches of Ostburg 1..4, 17..20 Ostburg 1..4, 21 Nordheim,
// 22..24 the branch.
//
// Every arrival turns the train, in Mitteldorf too: a train that stopped there goes back where
// it came from, so the halt never holds a train that waits for a track the trains in front of it
// wait to leave. The order of each station's routes (automatic operation takes the first that
// passes the check) sends the trains round Westheim - Ostburg 1 - Nordheim - Ostburg 3 -
// Mitteldorf - Ostburg 4 - Westheim, falling back on the others while the first is blocked.

// Station ids, in the order the stations are created.
enum Station : int { Westheim1 = 1, Westheim2, Mitteldorf1, Ostburg1, Ostburg2, Ostburg3, Ostburg4, Nordheim1 };
const char* const kStationen[] = {"Westheim1", "Westheim2", "Mitteldorf1", "Ostburg1",
                                  "Ostburg2",  "Ostburg3",  "Ostburg4",    "Nordheim1"};

// Accessory addresses: turnouts and the slip 1..4, exit signals 11..19.
enum Adresse : int {
    WeicheWestheim = 1,
    WeicheOstburgNord = 2,
    DkwOstburg = 3,
    WeicheOstburgSued = 4,
    SignalW1 = 11,
    SignalW2,
    SignalMWest,
    SignalMOst,
    SignalO1,
    SignalO2,
    SignalO3,
    SignalO4,
    SignalN,
};

std::vector<Teil> gleisplan()
{
    std::vector<Teil> p;
    // Westheim: two terminal tracks, the throat turnout at column 11.
    p.push_back({PrellbockOffenO, 2, 16});
    p.push_back({AnzeigeLinksZu, 3, 16, 1, 0, Westheim1, 0, SignalW1});
    p.push_back({PrellbockOffenO, 2, 18});
    p.push_back({AnzeigeLinksZu, 3, 18, 2, 0, Westheim2, 0, SignalW2});
    GeradeStrecke(p, 9, 10, 16, 3);
    p.push_back({WeicheSpitzeOAbzweigSw, 11, 16, 3, WeicheWestheim});
    p.push_back({DiagonaleSwNo, 10, 17, 3});
    p.push_back({BogenWNo, 9, 18, 3});
    // The main line along row 16, through Mitteldorf.
    GeradeStrecke(p, 12, 18, 16, 4);
    GeradeStrecke(p, 19, 25, 16, 5);
    p.push_back({AnzeigeSignaleBeide, 26, 16, 6, 0, Mitteldorf1, SignalMWest, SignalMOst});
    GeradeStrecke(p, 32, 38, 16, 7);
    GeradeStrecke(p, 39, 45, 16, 8);
    // Nordheim and the branch: row 9, down to row 14.
    p.push_back({PrellbockOffenO, 20, 9});
    p.push_back({AnzeigeLinksZu, 21, 9, 21, 0, Nordheim1, 0, SignalN});
    GeradeStrecke(p, 27, 32, 9, 22);
    p.push_back({BogenWSo, 33, 9, 22});
    Diagonale(p, 34, 10, 4, false, 23);
    p.push_back({BogenNwO, 38, 14, 24});
    GeradeStrecke(p, 39, 43, 14, 24);
    // The Ostburg throat: T(44) from the branch down to the slip in the main line, T(48) up
    // over the crossing in the way to Ostburg 2.
    p.push_back({WeicheSpitzeWAbzweigSo, 44, 14, 9, WeicheOstburgNord});
    GeradeStrecke(p, 45, 49, 14, 9);
    p.push_back({DiagonaleNwSo, 45, 15, 9});
    p.push_back({DoppelkreuzweicheWoNwSo, 46, 16, 10, DkwOstburg});
    p.push_back({Gerade, 47, 16, 10});
    p.push_back({DiagonaleNwSo, 47, 17, 10});
    p.push_back({WeicheSpitzeWAbzweigNo, 48, 16, 11, WeicheOstburgSued});
    p.push_back({DiagonaleSwNo, 49, 15, 11});
    p.push_back({KreuzungWoSwNo, 50, 14, 12});
    // The approaches of Ostburg 1..4.
    p.push_back({DiagonaleSwNo, 51, 13, 13});
    p.push_back({BogenSwO, 52, 12, 13});
    GeradeStrecke(p, 53, 54, 12, 13);
    GeradeStrecke(p, 51, 54, 14, 14);
    GeradeStrecke(p, 49, 54, 16, 15);
    p.push_back({BogenNwO, 48, 18, 16});
    GeradeStrecke(p, 49, 54, 18, 16);
    // Ostburg: four terminal tracks.
    const int gleise[][3] = {{12, Ostburg1, SignalO1}, {14, Ostburg2, SignalO2}, {16, Ostburg3, SignalO3}, {18, Ostburg4, SignalO4}};
    int kontakt = 17;
    for (const auto& [zeile, station, signal] : gleise) {
        p.push_back({AnzeigeRechtsZu, 55, zeile, kontakt++, 0, station, signal, 0});
        p.push_back({PrellbockOffenW, 61, zeile});
    }
    return p;
}

const std::vector<Beschriftung> kBeschriftungen = {
    {3, 14, "Westheim"},
    {26, 14, "Mitteldorf"},
    {55, 10, "Ostburg"},
    {21, 7, "Nordheim"},
};

// The four locomotives of the default vehicle database (the E 44, sold there, is taken back
// into service), one in each of Westheim, Ostburg 3, Nordheim and Ostburg 1.
const std::vector<Zug> kZuge = {
    {"BR 01 Schnellzuglok", "1001", Westheim1, 1, 100, 30, 180, 2.5, 0.04},
    {"BR 89 Rangierlok", "1002", Ostburg3, 0, 70, 30, 380, 1.5, 0.035},
    {"V 100 Streckenlok", "1003", Nordheim1, 1, 85, 30, 580, 2.0, 0.04},
    {"E 44 Güterzuglok", "1004", Ostburg1, 0, 90, 30, 780, 2.0, 0.038},
};
// The panels in a row below the plan.
constexpr int kPanelTop = 440;
constexpr int kStartdelay = 1500;
constexpr int kZieldelay = 2500; // as in the demo: a braked train stops well inside its track
constexpr int kWarteZeitEndbahnhof = 6000;
constexpr int kWarteZeitHalt = 4000;

// The targets of each station in the order its routes are listed.
const std::map<int, std::vector<int>> kZielFolge = {
    {Westheim1, {Ostburg1, Ostburg3, Ostburg4, Mitteldorf1}},
    {Westheim2, {Ostburg1, Ostburg3, Ostburg4, Mitteldorf1}},
    {Mitteldorf1, {Westheim1, Westheim2, Ostburg4, Ostburg3, Ostburg1}},
    {Ostburg1, {Nordheim1, Mitteldorf1, Westheim1, Westheim2}},
    {Ostburg2, {Nordheim1}},
    {Ostburg3, {Mitteldorf1, Westheim1, Westheim2, Nordheim1}},
    {Ostburg4, {Westheim2, Westheim1, Mitteldorf1, Nordheim1}},
    {Nordheim1, {Ostburg3, Ostburg4, Ostburg1, Ostburg2}},
};

int rang(const TFahrstrasse& route)
{
    const std::vector<int>& folge = kZielFolge.at(route.StartHaltestelleID);
    return static_cast<int>(std::find(folge.begin(), folge.end(), route.ZielHaltestelleID) - folge.begin());
}

bool gleicherWeg(const TFahrstrasse& a, const TFahrstrasse& b)
{
    return std::equal(a.FahrstrasseElemente.begin(), a.FahrstrasseElemente.end(), b.FahrstrasseElemente.begin(),
                      b.FahrstrasseElemente.end(), [](const FahrstrasseElement& x, const FahrstrasseElement& y) {
                          return x.ElementName == y.ElementName && x.StellungSetzen == y.StellungSetzen;
                      });
}

// A route on through its target, as the station editor joins a route with a continuation found
// from the target: the target and its direction from the continuation, whose elements from its
// second one on follow the route's.
std::unique_ptr<TFahrstrasse> durchgehend(const TFahrstrasse& route, const TFahrstrasse& weiter)
{
    auto r = std::make_unique<TFahrstrasse>();
    r->FahrstrasseElemente = route.FahrstrasseElemente;
    r->FahrstrasseElemente.insert(r->FahrstrasseElemente.end(), weiter.FahrstrasseElemente.begin() + 1,
                                  weiter.FahrstrasseElemente.end());
    r->StartHaltestelleID = route.StartHaltestelleID;
    r->ZielHaltestelleID = weiter.ZielHaltestelleID;
    r->FahrstrasseRichtung = route.FahrstrasseRichtung;
    r->FahrstrasseRichtungZiel = weiter.FahrstrasseRichtungZiel;
    return r;
}

// Every train brakes at the contact before the target and stops `kZieldelay` after reaching
// the target contact; every arrival turns the train.
void fahrdaten(TFahrstrasse& route, const std::vector<TZug*>& zuge)
{
    const int n = route.KontaktAnzahl();
    for (const auto& daten : route.ZugDatenListe) {
        const auto it = std::find(zuge.begin(), zuge.end(), daten->ZugDatenZug);
        const Zug& z = kZuge[static_cast<size_t>(it - zuge.begin())];
        daten->ZugDatenStartdelay = kStartdelay;
        daten->ZugDatenStarttempo = z.starttempo;
        daten->ZugDatenBremskontakt[0] = route.FahrstrasseKontakte[static_cast<size_t>(n - 1)];
        daten->ZugDatenBremstempo[0] = z.bremstempo;
        daten->ZugDatenZieldelay = kZieldelay;
        daten->ZugDatenWendenBeiAnkunft = 1;
    }
}

// The routes the search finds from each station, and from Westheim and Ostburg the routes on
// through Mitteldorf; a way found twice (a crossing is a branch point the search walks twice)
// is taken once.
void betriebBauen(KopflosesProgramm& k, const Projekt& projekt)
{
    const std::vector<TZug*> zuge = Zuge(k.daten, projekt);
    for (const auto& station : k.daten.HaltestellenListe) {
        station->HaltestelleZuge = zuge;
        const bool halt = station->HaltestelleID == Mitteldorf1;
        station->HaltestelleWarteZeit = halt ? kWarteZeitHalt : kWarteZeitEndbahnhof;
        station->HaltestelleRichtung = station->HaltestelleID >= Ostburg1 && station->HaltestelleID <= Ostburg4 ? 0 : 1;
    }
    for (const auto& station : k.daten.HaltestellenListe) {
        NeueFahrstrassenSuchen(k.bild, k.daten, *station);
        std::vector<std::unique_ptr<TFahrstrasse>> gefunden = std::move(k.daten.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen);
        k.daten.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen.clear();
        std::vector<std::unique_ptr<TFahrstrasse>> routen;
        const auto aufnehmen = [&routen](std::unique_ptr<TFahrstrasse> r) {
            if (std::none_of(routen.begin(), routen.end(), [&](const auto& da) { return gleicherWeg(*da, *r); })) {
                routen.push_back(std::move(r));
            }
        };
        for (auto& route : gefunden) {
            if (route->ZielHaltestelleID == Mitteldorf1) {
                FahrstrasseErweiternSuchen(k.bild, k.daten, *route);
                for (const auto& weiter : k.daten.DummyFahrstrasseWeiterHaltestelle.HaltestelleFahrstrassen) {
                    if (weiter->FahrstrasseRichtung == route->FahrstrasseRichtungZiel
                        && weiter->ZielHaltestelleID != route->StartHaltestelleID) {
                        aufnehmen(durchgehend(*route, *weiter));
                    }
                }
            }
            aufnehmen(std::move(route));
        }
        k.daten.DummyFahrstrasseWeiterHaltestelle.HaltestelleFahrstrassen.clear();
        std::stable_sort(routen.begin(), routen.end(), [](const auto& a, const auto& b) { return rang(*a) < rang(*b); });
        for (auto& route : routen) {
            route->FahrstrasseName = BetriebsDaten::SuchFahrstrassenName(*station, k.daten.HaltestelleName(route->ZielHaltestelleID));
            fahrdaten(*k.daten.FahrstrasseUebernehmen(*station, *route), zuge);
        }
    }
    ZugeAufstellen(k.daten, projekt);
}

ProjectSettings einstellungen()
{
    ProjectSettings s;
    s.ZentraleTyp = 8; // ECoS 2
    s.IpAddress = QStringLiteral("127.0.0.1");
    s.IpPort = KreuzungEcosPort;
    s.GleiskontaktAnzahl = 32;
    s.MagnetArtikelAnzahl = 32;
    s.MaxZugeInAutomaticAktiv = 4;
    return s;
}

Projekt kreuzung()
{
    Projekt p;
    p.name = KreuzungProjektName;
    p.szenarioDatei = KreuzungSzenarioDatei;
    p.szenarioKopf = QStringLiteral("# The crossing test layout for trassolin-sim, written by make-demo.");
    p.datum = QStringLiteral("01.03.2026");
    p.zuge = kZuge;
    p.zubehoer = {
        {WeicheWestheim, "Weiche Westheim"},
        {WeicheOstburgNord, "Weiche Ostburg Nord"},
        {DkwOstburg, "DKW Ostburg"},
        {WeicheOstburgSued, "Weiche Ostburg Süd"},
        {SignalW1, "Signal Westheim 1"},
        {SignalW2, "Signal Westheim 2"},
        {SignalMWest, "Signal Mitteldorf West"},
        {SignalMOst, "Signal Mitteldorf Ost"},
        {SignalO1, "Signal Ostburg 1"},
        {SignalO2, "Signal Ostburg 2"},
        {SignalO3, "Signal Ostburg 3"},
        {SignalO4, "Signal Ostburg 4"},
        {SignalN, "Signal Nordheim"},
    };
    p.module = 2;
    p.panelTop = kPanelTop;
    p.einstellungen = einstellungen();
    return p;
}

} // namespace

QStringList KreuzungDateiNamen()
{
    return DateiNamen(kreuzung());
}

QString KreuzungProjektSchreiben(const QString& ordnerPfad)
{
    return ProjektSchreiben(ordnerPfad, kreuzung(),
                            {{std::begin(kStationen), std::end(kStationen)}, gleisplan(), kBeschriftungen, betriebBauen});
}
