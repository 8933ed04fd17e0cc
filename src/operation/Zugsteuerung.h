// Automatic train control, the logic of the window `TZugsteuerungForm` (never shown; it carries
// the timers and a listing for debugging):
//
// - two command queues, polled for as long as the program runs: the high-priority queue (speeds
//   at contacts) every 400 ms and at once whenever a contact becomes occupied, carrying out every
//   command whose contact was reached, in queue order; the low-priority queue (everything else)
//   every 500 ms, one command per tick, which spaces accessory commands. The queues hold copies.
//   A command counts its contact as reached when it was occupied at any moment since the
//   command was queued, so a short pulse between two looks is never missed.
// - the arrival, the wait in the target station (`TThreatHaltestelle`) and its end
//   (`UpdateHaltestelle`), which may offer the next route on the station's signal;
// - `AutomaticTimer`: while automatic mode is on, it starts routes for the trains in automatic
//   operation that wait in a station, up to `MaxZugeInAutomaticAktiv` trains at a time.
//
// It owns route setting (FahrstrassenStellwerk), whose commands it carries out. Every timer and
// worker is a chain of steps on the scheduler; the object cancels them when it goes away.
// Receives core messages on the UI thread (it handles none).
#pragma once

#include "core/MessageBus.h"
#include "diagram/GleisKontaktListe.h"
#include "operation/Fahrstrasse.h"
#include "operation/FahrstrassenStellwerk.h"
#include "operation/AutomatikTakt.h"
#include "operation/ThreatZug.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

class MessageBus;
class Scheduler;
class Dialogs;
struct OffenesProjekt;
struct ProjectSettings;
class BetriebsDaten;
class HaltestellenSpeicher;
class LogBuchSchreiber;
class TGleisBild;
class TDiagnose;
class TGleisBildElement;
class THaltestelle;
class TZug;

class TZugsteuerung final : public MessageReceiver, public ZugBefehlDienste, public KontaktBeobachter, public AutomatikTakt {
public:
    static constexpr int HiPriorityIntervall = 400;
    static constexpr int LoPriorityIntervall = 500;
    static constexpr int HiPriority = 1; // `DeleteFahrstrassenBefehl` list numbers
    static constexpr int LoPriority = 2;

    // Watches the contacts of `bild`; trains and stations come from `daten`; a train that
    // changed station is written to the station file through `speicher`.
    TZugsteuerung(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                  const ProjectSettings& settings, TGleisBild& bild, BetriebsDaten& daten, TDiagnose& diagnose,
                  LogBuchSchreiber& logBuch, HaltestellenSpeicher& speicher);
    ~TZugsteuerung() override;
    TZugsteuerung(const TZugsteuerung&) = delete;
    TZugsteuerung& operator=(const TZugsteuerung&) = delete;

    // Automatic control takes no message (the command station's reports go to train tracking);
    // it holds its place in the window order.
    void receive(const CoreMessage&) override {}

    FahrstrassenStellwerk& stellwerk() { return stellwerk_; }
    const FahrstrassenStellwerk& stellwerk() const { return stellwerk_; }

    // --- the queues
    // Class 1 with sub-command 1 (a speed at a contact) goes to the high-priority queue, every
    // other command to the low-priority queue; the queue keeps a copy.
    void AddFahrstrassenBefehl(const TFahrstrassenBefehl& befehl);
    // Removes entry `index` of queue 1 (high) or 2 (low); other numbers change nothing.
    void DeleteFahrstrassenBefehl(int liste, int index);
    // Removes every command of the route (start station id, route id) from both queues.
    void DeleteFahrstrasse(int haltestelleID, int fahrstrasseID);
    // Copies of the queued commands, in queue order.
    std::vector<TFahrstrassenBefehl> ZugsteuerungHiPriorityListe() const { return befehle(hi_); }
    std::vector<TFahrstrassenBefehl> ZugsteuerungLoPriorityListe() const { return befehle(lo_); }
    // The contact of the first high-priority command of the route: the next contact its train
    // waits for; 0 when none waits.
    int NaechsterKontakt(int haltestelleID, int fahrstrasseID) const;
    // The clean-up mode of a class-50 command.
    int LoeschenHaltestelleID = KeineId;
    bool LoeschenAktiv = false;

    // Carries a command out at once; true when done.
    bool ExeFahrstrassenBefehl(const TFahrstrassenBefehl& befehl);
    // `WM_MAG` for an address without plan element (not for 0), the logbook line and the status
    // bar text "MagnetArtNr " + address + " Stellung " + position.
    void Set_StellungfurMagArtOhneGeisbildElement(int adresse, int stellung);
    // The text of a command in logs and listings.
    QString BefehlBeschreibung(const TFahrstrassenBefehl& befehl) const;
    // A delayed locomotive command of a route (`TThreatZug`) on the route's tag.
    // `erreicht`: the target contact was reached already (a high-priority command fired on it).
    void ThreatZugStarten(const TFahrstrassenBefehl& befehl, const QString& text, int zielKontakt = 0, bool erreicht = false);
    // The tag of the scheduled steps of a route; cancelled when the route is cancelled. A
    // `zusatz` names a further chain of the route that is cancelled on its own.
    QString FahrstrassenTag(int haltestelleID, int fahrstrasseID, const QString& zusatz = {});

    // --- timer ticks (run by the scheduler; public for tests and the debug window)
    void ZugSteuerungHiPriorityTimerTimer();
    // KontaktBeobachter: a contact became occupied; the high-priority queue looks at once.
    void KontaktBesetzt(int nr) override;
    void ZugSteuerungLoPriorityTimerTimer();

    // --- automatic operation
    // The timer's interval: the project's `Automaticdelay` when its settings are read or changed;
    // the diagnosis window's keys change it for this run only.
    void AutomaticIntervallAusEinstellungen();
    void AutomaticTimerStarten();
    void AutomaticTimerStoppen();
    bool AutomaticTimerLaeuft() const { return automaticLaeuft_; }
    void AutomaticTimerTimer();
    int ZugeInAutomaticAktiv = 0;
    // The main window's label "Aktiv : " + n; called whenever the count is shown.
    std::function<void(int)> AktivAnzeige;
    // Whether the user switched automatic operation on (the main window's key); off when unset.
    std::function<bool()> AutomatikEingeschaltet;
    // Counts the trains that drive a route in automatic operation again and shows the count:
    // after an arrival or the end of a run, also while automatic operation is off and its
    // timer stands.
    void AktivZaehlen();

    // The wait in the target station is over: the start station's turnouts are unlocked, the
    // target station is free again (the train turns with `wenden` 1), and a train not in
    // automatic operation gets the next route offered on the station's signal.
    void UpdateHaltestelle(int zielHaltestelleID, int startHaltestelleID, int zugNr, int wenden);

    // AutomatikTakt
    bool AutomatikAn() const override { return AutomatikEingeschaltet && AutomatikEingeschaltet(); }
    int TaktIntervall() const override { return automaticIntervall_; }
    void TaktIntervallSetzen(int ms) override;
    bool TaktLaeuft() const override { return automaticLaeuft_; }
    void TaktStarten() override { AutomaticTimerStarten(); }
    void TaktStoppen() override { AutomaticTimerStoppen(); }

    // --- debug listing ("HiPriorityButton", "LoPriorityButton" into the window's memo)
    QStringList Memo;
    void HiPriorityButtonClick();
    void LoPriorityButtonClick();

    // --- ZugBefehlDienste: what a finished locomotive command of a route tells
    void ZugIstAngekommen(int startHaltestelleID, int fahrstrasseID, TZug& zug) override;
    // Commands of the queues never continue a sequence program.
    void AblaufFortsetzen(TZug&) override {}
    void ZugverfolgungMelden(TZug& zug, int restWartezeit = 0, const QString& angebot = {}) override;

private:
    // A queued command with the count of its contact's occupations when it was queued.
    struct Eintrag {
        TFahrstrassenBefehl befehl;
        quint64 stand = 0;
    };
    static std::vector<TFahrstrassenBefehl> befehle(const std::vector<Eintrag>& queue);

    TZug* zug(int zugNr) const;
    bool erreicht(const Eintrag& eintrag) const;
    quint64 kontaktStand(int kontakt) const;
    void hiDurchgang(bool tick);
    void diagnose(const QString& text, int art) const;
    void logbuch(const QString& text, int art) const;
    void aktivAnzeigen() const;
    int aktivGezaehlt() const;

    bool lokBefehl(const TFahrstrassenBefehl& befehl);
    bool magnetArtBefehl(const TFahrstrassenBefehl& befehl);
    bool fremdReserviert(const TGleisBildElement* element, const TFahrstrassenBefehl& befehl) const;
    bool hiAusfuehrbar(const TFahrstrassenBefehl& befehl) const;
    void hiAusfuehren(const TFahrstrassenBefehl& befehl, TZug& zug);
    bool aufraeumen();
    bool loAusfuehrbar(const Eintrag& eintrag);
    void loAusfuehren(const TFahrstrassenBefehl& befehl);
    bool magnetArtAusfuehrbar(const Eintrag& eintrag) const;
    void magnetArtAusfuehren(const TFahrstrassenBefehl& befehl);
    bool ankunftAusfuehrbar(const TFahrstrassenBefehl& befehl) const;
    void ankunft(const TFahrstrassenBefehl& befehl);
    void ankunftZeigen(THaltestelle& ziel);
    void haltestelleSignaleRot(int haltestelleID, bool durchfahrtLoeschen);
    void haltestellenDateiSchreiben();

    void startHaltestelleEntsperren(THaltestelle& start);
    void zielHaltestelleFreigeben(THaltestelle& ziel, TZug* zug, int wenden);
    bool zugStarten(TZug& zug, THaltestelle& station, int& aktiv);
    void naechsteFahrstrasseAnbieten(THaltestelle& station, TZug& zug);

    MessageBus& bus_;
    Scheduler& scheduler_;
    const OffenesProjekt& projekt_;
    const ProjectSettings& settings_;
    TGleisBild& bild_;
    BetriebsDaten& daten_;
    TDiagnose& diagnose_;
    LogBuchSchreiber& logBuch_;
    HaltestellenSpeicher& speicher_;
    FahrstrassenStellwerk stellwerk_;
    std::vector<Eintrag> hi_;
    std::vector<Eintrag> lo_;
    bool hiLaeuft_ = false;  // a pass over the high-priority queue runs
    bool hiNochmal_ = false; // a contact came during that pass: look again after it
    int loeschenFahrstrasseID_ = KeineId;
    int automaticIntervall_ = 2000;
    bool automaticLaeuft_ = false;
    bool imTick_ = false;
    std::set<QString> tags_;
};
