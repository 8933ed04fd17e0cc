// The station window ("Haltestellen"): the tree of stations and their routes, the station panel,
// the route view, and new, deleted and restored stations. The window keeps ids, never pointers:
// a station or route is looked up each time it is used. UI thread.
#pragma once

#include "core/MessageBus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class BetriebsDaten;
class Dialogs;
class FahrstrassenDateiSpeicher;
class HaltestellenDateiSpeicher;
class TFahrstrasseManuel;
struct TZugDaten;
class SoundAbspielen;
class TFahrstrasse;
class TGleisBild;
class THaltestelle;
struct OffenesProjekt;

// Saving every project file the way the main window's "Speichern" does.
class ProjektSpeicher {
public:
    virtual ~ProjektSpeicher() = default;
    virtual bool AllesSpeichern() = 0;
};

class THaltestellen : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    // One node of "HaltestellenVST": a station with its routes below it.
    struct RoutenKnoten {
        int FahrstrasseID = 0;
        QString Name;
        QString AnzeigeName;
        bool Ausblenden = false; // unticked
        int ZielHaltestelleID = 0;
        bool operator==(const RoutenKnoten&) const = default;
    };
    struct StationsKnoten {
        int HaltestelleID = 0;
        QString Name;
        bool Geloescht = false; // drawn red
        std::vector<RoutenKnoten> Routen;
        bool operator==(const StationsKnoten&) const = default;
    };
    // What the station panel shows and edits.
    struct StationsFelder {
        QString Art;
        int WarteZeit = 2000;
        int Lautsprecher = 999;
        QString SoundDatei;
        int SoundDateiLange = 0;
    };

    // What the window is doing: the tree, the station menus and the close keys are usable only
    // when nothing runs; "&Abbrechen" ends a search or a hand build.
    enum class Bearbeitung { Keine, Suche, Manuell };

    THaltestellen(Dialogs& dialogs, const OffenesProjekt& projekt, BetriebsDaten& daten, TGleisBild& bild,
                  SoundAbspielen& sound, FahrstrassenDateiSpeicher& routenSpeicher,
                  HaltestellenDateiSpeicher& stationsSpeicher, ProjektSpeicher& projektSpeicher,
                  TFahrstrasseManuel& manuell);

    // The window takes no message; it holds its place in the window order.
    void receive(const CoreMessage&) override {}

    static QStringList ArtListe();
    static QStringList WarteListe(); // "1000" .. "50000"

    // ---- the tree
    // Fills the tree from the stations unless it is filled already or there are no stations.
    // `Fortschritt` gets (0, stations + routes) first, then each route's step, and step -1
    // when the fill is done (the progress bar hides).
    void HaltestellenBaumFullen();
    bool BaumGefuellt = false;
    std::function<void(int schritt, int maximum)> Fortschritt;
    const std::vector<StationsKnoten>& Baum() const { return baum_; }
    bool NurAktiveAnzeigen = false; // "&Nur aktive Fahrstraßen anzeigen"
    void AnzeigeUmschalten();
    QString AnzeigeMenueText() const;

    // ---- selecting
    // Selects a station (route 0) or a route; leaving changed data asks first.
    void Waehlen(int haltestelleID, std::optional<int> fahrstrasseID);
    std::optional<int> GewaehlteHaltestelle() const { return station_; }
    std::optional<int> GewaehlteFahrstrasse() const { return route_; }

    // ---- the station panel
    StationsFelder Felder;
    std::vector<std::pair<int, QString>> LautsprecherListe() const;
    void FelderGeaendert(); // the user changed a field of the panel
    void SoundWaehlen();
    void SoundLoeschen();
    void SoundTesten();
    QString SoundLangeText() const;
    QStringList ErlaubteZuge() const; // "Loks die hierhin fahren durfen"
    // A deleted station shows this with "Wiederherstellen"; empty otherwise.
    QString GeloeschtText() const;
    void Wiederherstellen();

    // ---- stations
    static QString NeuerNameVorgabe() { return QStringLiteral("Bitte Haltestelle Name eingeben"); }
    bool HaltestelleEinfuegen(const QString& name);
    bool HaltestelleLoeschen();

    // ---- the route view
    QString RichtungText() const;
    QString RichtungZielText() const;
    QString RoutenZeile() const;
    QStringList Elemente() const;
    QStringList WeichenUndSignale() const;
    QStringList MagnetartikelFurAlle() const;
    QStringList ZugeDerFahrstrasse() const; // name + " Aktiv" / " NICHT AKTIV"
    void RichtungUmschalten(bool amZiel);
    void AusblendenSetzen(int haltestelleID, int fahrstrasseID, bool ausblenden);
    void AnzeigeNameSetzen(int haltestelleID, int fahrstrasseID, const QString& name);
    bool RoutenDatenGeaendert() const { return routenGeaendert_; }
    // The route shown on the plan goes (a search starts, the window closes).
    void VorschauBeenden();
    bool StationsDatenGeaendert() const { return stationGeaendert_; }
    // A double click on a train of "Zuge die diese Fahrstrasse fahren" opens its driving data.
    void ZugDoppelklick(int zeile);
    std::function<void(TFahrstrasse& route, TZugDaten& block)> ZugDatenOeffnen;

    // ---- routes
    // "Fahrstraße &Lösschen": asks, then removes the selected route; refused while it is
    // reserved or run.
    bool FahrstrasseLoeschen();

    // ---- the automatic search ("&Neue Fahrstraßen Erstellen") and the extension
    Bearbeitung bearbeitung() const;
    QString SuchText() const; // "Neu Fahrstraße erstellen in " + name while a search runs
    void NeueFahrstrassenErstellen();
    QStringList NeueListe() const; // "FahrstrasseNeuVST"
    void NeueWaehlen(int index);
    std::optional<int> GewaehlteNeue() const { return neuGewaehlt_; }
    bool Uebernehmen();              // "&Übernehmen "
    void Erweitern();                // "&Fahrstrasse erweitern"
    QStringList WeiterListe() const; // "FahrstrasseWeiterVST"
    void WeiterWaehlen(int index);
    bool Zufuegen();  // "Fahrstrasse zufügen"
    void Abbrechen(); // "&Abbrechen"

    // ---- building by hand ("Fahrstrasse manuel erstellen")
    void ManuellErstellen();

    // ---- closing ("Haltestelleneditor schließen"): pending driving data applied, files
    // written as the user answers, the route mark removed.
    bool Schliessen(); // false while a search or a hand build runs
    // "Alles speichern": the station panel applied, then every project file written.
    void AllesSpeichern();
    // Applies and hides the driving-data window; set by the composition.
    std::function<void()> ZugdatenSchliessen;

Q_SIGNALS:
    void changed();

private:
    THaltestelle* station() const;
    TFahrstrasse* route() const;
    TFahrstrasse* fahrstrasse(int haltestelleID, int fahrstrasseID) const;
    void stationVerlassen();
    void routeVerlassen();
    void felderLaden();
    void felderUebernehmen(THaltestelle& s);
    RoutenKnoten* knoten(int haltestelleID, int fahrstrasseID);
    static QString richtungsPfeil(int richtung);
    void vorschauZeigen(const TFahrstrasse& f);
    TFahrstrasse* neueRoute() const;
    TFahrstrasse* weiterRoute() const;
    bool inBenutzung(const THaltestelle& s, const TFahrstrasse& f) const;
    void manuellBeendet(int haltestelleID, int fahrstrasseID);
    void knotenAnfuegen(const THaltestelle& s, const TFahrstrasse& f);

    Dialogs& dialogs_;
    const OffenesProjekt& projekt_;
    BetriebsDaten& daten_;
    TGleisBild& bild_;
    SoundAbspielen& sound_;
    FahrstrassenDateiSpeicher& routenSpeicher_;
    HaltestellenDateiSpeicher& stationsSpeicher_;
    ProjektSpeicher& projektSpeicher_;
    TFahrstrasseManuel& manuell_;
    bool sucheLaeuft_ = false;
    // Indices into the auxiliary stations' routes: those offered (start and target not deleted).
    std::vector<int> neu_;
    std::vector<int> weiter_;
    std::optional<int> neuGewaehlt_;    // index into neu_
    std::optional<int> weiterGewaehlt_; // index into weiter_
    std::vector<StationsKnoten> baum_;
    std::optional<int> station_;
    std::optional<int> route_;
    std::vector<std::pair<int, int>> vorschau_; // (column, row) of the elements previewed
    bool stationGeaendert_ = false;
    bool routenGeaendert_ = false;
};
