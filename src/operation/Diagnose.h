// The route diagnosis window's logic: the tree of plan elements, stations and sequence programs
// with the information of the chosen node and the fixing of missing numbers; the log of
// automatic operation (diagnosis lines) and the simulation of feedback contacts that lets routes
// run without a command station. Receives core messages on the UI thread (it handles none).
//
// Diagnosis lines are kept only while the window is shown, as the window shows them; the log
// keeps the newest `MaxZeilen` lines.
#pragma once

#include "core/MessageBus.h"
#include "operation/AutomatikTakt.h"
#include "operation/DiagnoseBaum.h"

#include <QObject>
#include <QString>
#include <array>
#include <deque>
#include <optional>
#include <vector>

class Scheduler;
class Dialogs;
struct ProjectSettings;
class ZentraleZustand;
class BetriebsDaten;
class TGleisBild;
class TGleisBildElement;

class TDiagnose final : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    static constexpr int ArtRot = 0;
    static constexpr int ArtGruen = 1;
    static constexpr int ArtBlau = 2;
    static constexpr int MaxZeilen = 10000;
    static constexpr int SimulationIntervall = 2500;

    struct Zeile {
        QString text;
        int art = ArtRot;
        bool operator==(const Zeile&) const = default;
    };

    // One line of an information box.
    struct InfoZeile {
        QString Text;
        bool Rot = false;
        bool Sichtbar = false;
    };
    // The box "Gleisbildelement": four lines, the two "not relevant" boxes, the two "Einfugen"
    // offers and the number boxes they open.
    struct ElementInfo {
        bool Sichtbar = false;
        QString Caption;
        std::array<InfoZeile, 4> Zeilen;
        bool Check1Sichtbar = false, Check2Sichtbar = false;
        bool Check1 = false, Check2 = false;
        bool Einfugen1Sichtbar = false, Einfugen2Sichtbar = false;
        bool KontaktBoxSichtbar = false, MagnetArtBoxSichtbar = false;
        int KontaktFeld = 0;
        int MagnetArtFeld = 0;
    };
    // The box "Haltestelle ".
    struct HaltestellenInfo {
        bool Sichtbar = false;
        QString Caption;
        std::array<InfoZeile, 4> Zeilen;
    };
    static constexpr int KontaktMax = 512; // the highest contact the number box offers

    // The contact simulation reports contacts of `bild`; stations come from `daten`, whose
    // routes take a contact number fixed here.
    TDiagnose(Scheduler& scheduler, Dialogs& dialogs, const ProjectSettings& settings, const ZentraleZustand& zentrale,
              TGleisBild& bild, BetriebsDaten& daten);
    ~TDiagnose() override;

    void receive(const CoreMessage&) override {}

    // The window is shown (the tree is built anew) / hidden (every diagnosis highlight goes);
    // lines sent while it is hidden are lost.
    void Zeigen();
    void Verbergen();
    bool Sichtbar() const { return sichtbar_; }

    // --- the tree
    // "Alles" (every group) or "Gleisbild-Elemente" (the plan only); builds the tree anew.
    void BaumBauen(bool alles);
    const std::vector<DiagnoseKnoten>& Baum() const { return baum_; }
    bool Alles() const { return alles_; }
    // Sequence control's programs, once it exists.
    void setAblaeufe(const AblaufUebersicht* ablaeufe) { ablaeufe_ = ablaeufe; }
    // A click on node `index` (-1: nothing chosen).
    void KnotenWaehlen(int index);
    const ElementInfo& Element() const { return element_; }
    const HaltestellenInfo& Haltestelle() const { return station_; }
    // The sequence-program box: its caption, empty while hidden.
    const QString& ProgrammCaption() const { return programmCaption_; }
    const QString& Markiert() const { return markiert_; }

    // --- fixing numbers of the chosen element
    void Einfugen1Klick();
    void Einfugen2Klick();
    void KontaktHoch();
    void KontaktRunter();
    void MagnetArtHoch();
    void MagnetArtRunter();
    // "Ok": the number typed is written into the element and its node, the plan counts as
    // changed, the contact lists, the accessory table and the routes take it. A field that holds
    // no number changes nothing ("Bitte eine Zahl eingeben !").
    void KontaktOk(const QString& text);
    void MagnetArtOk(const QString& text);
    // "Als nicht Relevant markieren" of the contact / of the accessory.
    void NichtRelevant1Setzen(bool an);
    void NichtRelevant2Setzen(bool an);

    // Appends a line of kind 0 red, 1 green, 2 blue while the window is shown.
    void DiagnoseZeile(const QString& text, int art);
    const std::deque<Zeile>& Zeilen() const { return zeilen_; }
    // "Lösschen"
    void LogLoeschen()
    {
        zeilen_.clear();
        Q_EMIT logGeaendert();
    }

    // The interval of the automatic timer the window shows.
    void AutomaticIntervallAnzeigen(int ms) { automaticIntervall_ = ms; }
    int AutomaticIntervall() const { return automaticIntervall_; }

    // --- "In Automatic": the log with the interval keys, the pause key and the simulation
    // The timer of automatic operation, once automatic control exists.
    void setAutomatikTakt(AutomatikTakt* takt) { takt_ = takt; }
    // Shows the log instead of the tree; without a command station the pause key and the
    // simulation are offered.
    void InAutomaticZeigen();
    bool LogAnsicht() const { return logAnsicht_; }
    bool OhneZentrale() const; // the pause key, the simulation item and its panel are offered
    // The label beside the interval keys: the interval in effect, four digits.
    QString IntervallText() const;
    // Only while automatic operation is on: up by 1000 ms while below 5000, down while above 2000.
    void IntervallHoch();
    void IntervallRunter();
    // Only while automatic operation is on: stops a running timer ("Weiter") or starts a
    // stopped one ("Pause"), each with its marker line in the log.
    void PauseKlick();
    QString PauseCaption() const { return pauseCaption_; }

    // --- contact simulation
    // Switches the simulation on (the timer runs; the contact of every station display that
    // holds a train is set occupied) or off (the timer stops; the queue keeps its contacts).
    void SimulationEinschalten();
    void SimulationAusschalten();
    bool SimulationAn() const { return simulationAn_; }
    // The menu item's caption.
    QString SimulationMenuText() const;
    // Route setting hands over a contact: it is set occupied one timer tick after the previous
    // one, the next tick coming `SimulationIntervall` ms after the last contact handed over.
    void SimulationKontakt(int kontakt);
    const std::deque<int>& SimulationQueue() const { return queue_; }
    // One tick: the first contact of the queue becomes occupied.
    void SimulationTimerTimer();

Q_SIGNALS:
    // A line was appended or the log emptied.
    void logGeaendert();

private:
    void timerStarten();
    TGleisBildElement* elementVon(const QString& name) const;
    void markierungEntfernen();
    void elementZeigen(const DiagnoseKnoten& knoten);
    void magnetArtZeile(const DiagnoseKnoten& knoten);
    void anzeigeZeilen(const DiagnoseKnoten& knoten);
    void haltestelleZeigen(const DiagnoseKnoten& knoten);
    DiagnoseKnoten* gewaehlt();
    TGleisBildElement* gewaehltesElement();
    void nummerSchreiben(const QString& text, int TGleisBildElement::*feld, int DiagnoseKnoten::*kopie);
    void nichtRelevantSetzen(bool an, bool TGleisBildElement::*feld, bool DiagnoseKnoten::*kopie, bool& box);
    std::optional<int> zahl(const QString& text) const;
    void nummerGeschrieben();

    Scheduler& scheduler_;
    Dialogs& dialogs_;
    const ProjectSettings& settings_;
    const ZentraleZustand& zentrale_;
    TGleisBild& bild_;
    BetriebsDaten& daten_;
    bool sichtbar_ = false;
    const AblaufUebersicht* ablaeufe_ = nullptr;
    AutomatikTakt* takt_ = nullptr;
    bool logAnsicht_ = false;
    QString pauseCaption_ = QStringLiteral("Pause");
    bool alles_ = true;
    std::vector<DiagnoseKnoten> baum_;
    int gewaehlt_ = -1;
    QString markiert_;
    ElementInfo element_;
    HaltestellenInfo station_;
    QString programmCaption_;
    std::deque<Zeile> zeilen_;
    int automaticIntervall_ = 0;
    bool simulationAn_ = false;
    std::deque<int> queue_;
};
