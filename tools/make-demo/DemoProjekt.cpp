#include "DemoProjekt.h"

#include "ProjektBau.h"
#include "core/FileSave.h"
#include "diagram/GleisplanDatei.h"
#include "program/KopflosesProgramm.h"
#include "operation/FahrstrassenSuche.h"

#include <QDir>

#include <algorithm>

namespace {

using namespace ProjektBau;

// The plan, drawn left to right (columns 1..70, rows 12..28):
//
//                          /==[ Mittelberg 2 ]==\         row 12
//   line 1 rises     (32) ====[ Mittelberg 1 ]==== (43)    row 14    line 2 falls
//   from row 26 ..../                                \.... to row 26
//   [ Altenbach 1 ]==\ (11)                        (61) /==[ Zollhafen 1 ]   row 26
//   [ Altenbach 2 ]==/                                  \==[ Zollhafen 2 ]   row 28
//
// Contacts: 1, 2 the Altenbach tracks, 3 their throat, 4 and 5 line 1, 6 the Mittelberg
// throat towards Altenbach, 7, 8 the Mittelberg tracks, 9 the throat towards Zollhafen, 10 and
// 11 line 2, 12 the Zollhafen throat, 13, 14 the Zollhafen tracks.
//
// Mittelberg is run by direction: eastbound trains stop on track 1, westbound ones on track 2,
// so two trains meeting there pass each other. The route check keeps two routes apart only when
// they share a turnout or a train occupies a contact of the other; two routes into one track
// from both sides share neither, so the routes against the direction of a track are hidden.

// Station ids, in the order the stations are created.
enum Station : int { Altenbach1 = 1, Altenbach2, Mittelberg1, Mittelberg2, Zollhafen1, Zollhafen2 };
const char* const kStationen[] = {"Altenbach1", "Altenbach2", "Mittelberg1", "Mittelberg2", "Zollhafen1", "Zollhafen2"};

// Accessory addresses: turnouts 1..4, exit signals 11..18.
enum Adresse : int {
    WeicheAltenbach = 1,
    WeicheMittelbergWest = 2,
    WeicheMittelbergOst = 3,
    WeicheZollhafen = 4,
    SignalA1 = 11,
    SignalA2,
    SignalM1West,
    SignalM1Ost,
    SignalM2West,
    SignalM2Ost,
    SignalZ1,
    SignalZ2,
};

std::vector<Teil> gleisplan()
{
    std::vector<Teil> p;
    // Altenbach: two terminal tracks, the throat turnout at column 11.
    p.push_back({PrellbockOffenO, 2, 26});
    p.push_back({AnzeigeLinksZu, 3, 26, 1, 0, Altenbach1, 0, SignalA1});
    p.push_back({PrellbockOffenO, 2, 28});
    p.push_back({AnzeigeLinksZu, 3, 28, 2, 0, Altenbach2, 0, SignalA2});
    GeradeStrecke(p, 9, 10, 26, 3);
    p.push_back({WeicheSpitzeOAbzweigSw, 11, 26, 3, WeicheAltenbach});
    p.push_back({DiagonaleSwNo, 10, 27, 3});
    p.push_back({BogenWNo, 9, 28, 3});
    // Line 1: along row 26, then up to row 14.
    GeradeStrecke(p, 12, 15, 26, 4);
    p.push_back({BogenWNo, 16, 26, 4});
    Diagonale(p, 17, 25, 5, true, 4);
    Diagonale(p, 22, 20, 6, true, 5);
    p.push_back({BogenSwO, 28, 14, 5});
    GeradeStrecke(p, 29, 31, 14, 5);
    // Mittelberg: the passing loop, track 1 straight through, track 2 above.
    p.push_back({WeicheSpitzeWAbzweigNo, 32, 14, 6, WeicheMittelbergWest});
    GeradeStrecke(p, 33, 34, 14, 6);
    p.push_back({DiagonaleSwNo, 33, 13, 6});
    p.push_back({BogenSwO, 34, 12, 6});
    p.push_back({AnzeigeSignaleBeide, 35, 14, 7, 0, Mittelberg1, SignalM1West, SignalM1Ost});
    p.push_back({AnzeigeSignaleBeide, 35, 12, 8, 0, Mittelberg2, SignalM2West, SignalM2Ost});
    GeradeStrecke(p, 41, 42, 14, 9);
    p.push_back({WeicheSpitzeOAbzweigNw, 43, 14, 9, WeicheMittelbergOst});
    p.push_back({BogenWSo, 41, 12, 9});
    p.push_back({DiagonaleNwSo, 42, 13, 9});
    // Line 2: along row 14, then down to row 26.
    GeradeStrecke(p, 44, 46, 14, 10);
    p.push_back({BogenWSo, 47, 14, 10});
    Diagonale(p, 48, 15, 5, false, 10);
    Diagonale(p, 53, 20, 6, false, 11);
    p.push_back({BogenNwO, 59, 26, 11});
    GeradeStrecke(p, 60, 60, 26, 11);
    // Zollhafen: two terminal tracks, the throat turnout at column 61.
    p.push_back({WeicheSpitzeWAbzweigSo, 61, 26, 12, WeicheZollhafen});
    GeradeStrecke(p, 62, 63, 26, 12);
    p.push_back({DiagonaleNwSo, 62, 27, 12});
    p.push_back({BogenNwO, 63, 28, 12});
    p.push_back({AnzeigeRechtsZu, 64, 26, 13, 0, Zollhafen1, SignalZ1, 0});
    p.push_back({PrellbockOffenW, 70, 26});
    p.push_back({AnzeigeRechtsZu, 64, 28, 14, 0, Zollhafen2, SignalZ2, 0});
    p.push_back({PrellbockOffenW, 70, 28});
    return p;
}

// The trains: the three locomotives of the default vehicle database that are in service.
// The train panels stand side by side above Mittelberg, right of the connection log (the train
// file keeps positions below 1000).
const std::vector<Zug> kZuge = {
    {"BR 01 Schnellzuglok", "1001", Altenbach1, 1, 100, 30, 480, 2.5, 0.04},
    {"BR 89 Rangierlok", "1002", Zollhafen1, 0, 70, 30, 680, 1.5, 0.035},
    {"V 100 Streckenlok", "1003", Mittelberg2, 0, 85, 30, 880, 2.0, 0.04},
};
constexpr int kPanelTop = 30;
constexpr int kStartdelay = 1500;
// A braked train (30 steps, 1.05 to 1.2 cells per second) runs 2.5 to 3.6 cells into the
// six cells of a station track before it stops: the longest train is inside, the track's end
// far enough. Without braking it would run past the end.
constexpr int kZieldelay = 2500;
constexpr int kWarteZeitEndbahnhof = 6000;
constexpr int kWarteZeitKreuzung = 4000;

const std::vector<Beschriftung> kBeschriftungen = {
    {3, 24, "Altenbach"},
    {35, 10, "Mittelberg"},
    {64, 24, "Zollhafen"},
};

bool endbahnhof(int station) { return station != Mittelberg1 && station != Mittelberg2; }

// Every train brakes at the contact before the target and stops `kZieldelay` after reaching
// the target contact; trains turn in the terminal stations.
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
        daten->ZugDatenWendenBeiAnkunft = endbahnhof(route.ZielHaltestelleID) ? 1 : 0;
    }
}

void betriebBauen(KopflosesProgramm& k, const Projekt& projekt)
{
    const std::vector<TZug*> zuge = Zuge(k.daten, projekt);
    for (const auto& station : k.daten.HaltestellenListe) {
        station->HaltestelleZuge = zuge;
        station->HaltestelleWarteZeit = endbahnhof(station->HaltestelleID) ? kWarteZeitEndbahnhof : kWarteZeitKreuzung;
        station->HaltestelleRichtung = station->HaltestelleID <= Mittelberg1 ? 1 : 0; // Altenbach and Mittelberg 1 eastbound
    }
    for (const auto& station : k.daten.HaltestellenListe) {
        NeueFahrstrassenSuchen(k.bild, k.daten, *station);
        for (const auto& gefunden : k.daten.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen) {
            TFahrstrasse& route = *k.daten.FahrstrasseUebernehmen(*station, *gefunden);
            route.FahrstrasseAusblenden = (route.ZielHaltestelleID == Mittelberg1 && route.FahrstrasseRichtung == 0)
                                          || (route.ZielHaltestelleID == Mittelberg2 && route.FahrstrasseRichtung == 1);
            fahrdaten(route, zuge);
        }
    }
    k.daten.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen.clear();
    ZugeAufstellen(k.daten, projekt);
}

ProjectSettings einstellungen()
{
    ProjectSettings s;
    s.ZentraleTyp = 8; // ECoS 2
    s.IpAddress = QStringLiteral("127.0.0.1");
    s.IpPort = DemoEcosPort;
    s.GleiskontaktAnzahl = 16;
    s.MagnetArtikelAnzahl = 32;
    s.MaxZugeInAutomaticAktiv = 3;
    return s;
}

Projekt demo()
{
    Projekt p;
    p.name = DemoProjektName;
    p.szenarioDatei = DemoSzenarioDatei;
    p.szenarioKopf = QStringLiteral("# The demo layout for trassolin-sim, written by make-demo.");
    p.datum = QStringLiteral("01.03.2026");
    p.zuge = kZuge;
    p.zubehoer = {
        {WeicheAltenbach, "Weiche Altenbach"},
        {WeicheMittelbergWest, "Weiche Mittelberg West"},
        {WeicheMittelbergOst, "Weiche Mittelberg Ost"},
        {WeicheZollhafen, "Weiche Zollhafen"},
        {SignalA1, "Signal Altenbach 1"},
        {SignalA2, "Signal Altenbach 2"},
        {SignalM1West, "Signal Mittelberg 1 West"},
        {SignalM1Ost, "Signal Mittelberg 1 Ost"},
        {SignalM2West, "Signal Mittelberg 2 West"},
        {SignalM2Ost, "Signal Mittelberg 2 Ost"},
        {SignalZ1, "Signal Zollhafen 1"},
        {SignalZ2, "Signal Zollhafen 2"},
    };
    p.module = 1;
    p.panelTop = kPanelTop;
    p.einstellungen = einstellungen();
    return p;
}

} // namespace

QStringList DemoDateiNamen()
{
    return DateiNamen(demo());
}

QString DemoProjektSchreiben(const QString& ordnerPfad)
{
    return ProjektSchreiben(ordnerPfad, demo(), {{std::begin(kStationen), std::end(kStationen)}, gleisplan(), kBeschriftungen, betriebBauen});
}

std::optional<QStringList> DemoSzenarioFuerProjekt(const QString& projektOrdner, QString* error)
{
    const QDir ordner(projektOrdner);
    const QString name = ordner.dirName();
    // The project folder is <program folder>Projekte/<project>/.
    KopflosesProgramm k(QDir::cleanPath(ordner.absoluteFilePath(QStringLiteral("../.."))) + u'/');
    k.programm.ProjektName = name;
    const QString plan = FindFileNoCase(ordner.absolutePath(), name + QStringLiteral(".da2"));
    if (!ordner.exists() || !k.zugeUndStationen(ordner.absolutePath(), name) || !k.gleisplan().LoadTrackPlan(plan)
        || !k.bild.Gleisplan_Geladen) {
        if (error != nullptr) {
            *error = k.dialogs.texts.isEmpty() ? QStringLiteral("Projekt kann nicht gelesen werden: ") + projektOrdner
                                               : k.dialogs.texts.join(u'\n');
        }
        return std::nullopt;
    }
    k.daten.ZugeInHaltestellenSetzen();
    return Szenario(k.daten, plan.contains(u' ') ? u'"' + plan + u'"' : plan, demo());
}
