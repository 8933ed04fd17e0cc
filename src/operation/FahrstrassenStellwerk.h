// Setting and releasing routes: the check, the reservation with the route's command lists,
// setting the turnouts and starting the train, the arrival, the release after it and the
// cancel. The commands built here are carried out by the command queues of automatic control
// (TZugsteuerung), which owns this object. UI thread only.
//
// Every scheduled step of a route (delayed commands, the turnout chain, the stops) runs under
// the route's tag (TZugsteuerung::FahrstrassenTag), so that cancelling the route cancels them.
//
// Safety: a route owns every element it passes over from its reservation until it is freed or
// cancelled (`FahrstrasseReserviert`), so no second route is checked free over them; its train
// departs only after the last accessory of the route is switched; and a watchdog stops the train
// when the next contact it waits for does not come within the project's time limit.
#pragma once

#include "operation/Fahrstrasse.h"
#include "operation/FahrstrassenDienste.h"
#include "operation/ZugVerfolgungAnzeige.h"
#include "settings/SoundAbspielen.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class Scheduler;
class Dialogs;
struct OffenesProjekt;
struct ProjectSettings;
class LogBuchSchreiber;
class BetriebsDaten;
class TDiagnose;
class TGleisBild;
class TGleisBildElement;
class THaltestelle;
class TZug;
class TZugsteuerung;

class FahrstrassenStellwerk final : public FahrstrassenDienste {
public:
    FahrstrassenStellwerk(Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                          const ProjectSettings& settings, TGleisBild& bild, BetriebsDaten& daten, LogBuchSchreiber& logBuch,
                          TZugsteuerung& steuerung, TDiagnose& diagnose);

    // --- FahrstrassenDienste
    QStringList FahrstrasseCheck(TFahrstrasse& route) override;
    bool FahrstrasseAktivFurZug(const TFahrstrasse& route, const QString& zugName) const override;
    bool FahrstrasseReservieren(TFahrstrasse& route) override;
    bool FahrstrasseSetzen(TFahrstrasse& route, bool ohneSound) override;
    void FahrstrasseFreigeben(TFahrstrasse& route) override;
    void FahrstrasseLoeschen(TFahrstrasse& route) override;
    void FahrstrasseAnzeigen(TFahrstrasse& route, bool an) override;
    void ZugverfolgungAktualisieren(TZug& zug) override { ZugverfolgungAktualisieren(zug, 0, {}); }
    // The train's panel and its tracking row show its state (see ZugVerfolgungAnzeige).
    void ZugverfolgungAktualisieren(TZug& zug, int restWartezeit, const QString& angebot);
    // Train tracking, once it exists; until then only the panel follows.
    void setZugVerfolgung(ZugVerfolgungAnzeige* verfolgung) { verfolgung_ = verfolgung; }
    void DeleteFahrstrasse(int haltestelleID, int fahrstrasseID) override;
    void AutomaticTimerStarten() override;
    void AutomaticTimerStoppen() override;
    int ZugeInAutomaticAktiv() const override;
    void ZugeInAutomaticAktivSetzen(int n) override;
    void setAktivAnzeige(std::function<void(int)> anzeige) override;
    void DiagnoseZeile(const QString& zeile, int art = 2) override;
    int VerbindungVerloren() override;
    int VerbindungWiederhergestellt() override;

    // A high-priority command of a route fired at its contact: the route's watchdog waits anew
    // for the next contact, or ends with the target.
    void KontaktErreicht(const TFahrstrassenBefehl& befehl);
    // Holds a running route: its queued commands and scheduled steps go, its train gets speed 0
    // (unless `stoppen` is false: the link is down), it no longer counts as active, its start
    // station's display shows it framed red. The reservation stays until the route is cancelled.
    void FahrstrasseAnhalten(TFahrstrasse& route, bool stoppen);
    // The watchdog's tag of a route (cancelled with the route).
    QString WaechterTag(const TFahrstrasse& route) const;

    // Builds `AbfahrtBefehle`, `FahrBefehle` and `AnkunftBefehle` from `AktuelleZugDaten`.
    void BefehlListe_Erstellen(TFahrstrasse& route);
    // The three lists `route` gets when it runs with block `d`, as a value: the route's own lists
    // stay as they are (the driving-data window previews a block with it).
    FahrstrassenBefehlListen BefehlListen(const TFahrstrasse& route, const TZugDaten& d) const;
    // A sound file as stored: an existing path, or a file name in the sound folder
    // `Projekte/sound`. Empty when there is no such file.
    QString soundPfad(const QString& datei) const;
    // The target command has run: the arrival commands are queued and the arrival is booked.
    // The route's remaining commands leave both queues first.
    void ZugIstAngekommen(TFahrstrasse& route);
    // True when every element shows the position the route sets, none is occupied except by
    // `kontakt`, and none carries a route mark. Loco displays are not compared (they have no
    // position a route sets).
    bool FahrstrasseIstGesetzt(const TFahrstrasse& route, int kontakt) const;

    // The first driving-data block of `zug` on `route` that may run (`ZugDatenAktiv`).
    static TZugDaten* ZugDatenFur(const TFahrstrasse& route, const TZug& zug);
    // The order every caller follows once the check passed: the start station's active route,
    // the block, reserve, set, and the train's run fields. False (nothing set, nothing reserved)
    // when the block's train does not stand in the start station or the check no longer passes.
    bool FahrstrasseStarten(TFahrstrasse& route, TZugDaten& daten);

    void SignalMitFahrstrasse(TGleisBildElement& display, bool links) override;
    bool FahrzielAnfahren(TGleisBildElement& start, TZug* zug, TGleisBildElement& ziel) override;

    // Direction code from one route element to the next: 3 right, 7 left, 0 same column.
    static int Richtungscode(const FahrstrasseElement& von, const FahrstrasseElement& nach);
    // The contact after `kontakt` in the route's slots; 0 when it is the last or not there.
    static int FolgenderKontakt(const TFahrstrasse& route, int kontakt);

    // The sound output; not owned. nullptr restores KeinSound.
    void setSound(SoundAbspielen* sound);

private:
    BetriebsDaten& daten() const { return daten_; }
    TGleisBild& bild() const { return bild_; }
    TGleisBildElement* element(const FahrstrasseElement& e) const;
    std::vector<THaltestelle*> stationen(int id) const;
    TZug* zugVon(const TZugDaten& daten) const;
    void logbuch(const QString& text, int art) const;
    QString tag(const TFahrstrasse& route) const;
    TFahrstrassenBefehl befehl(const TFahrstrasse& route, BefehlKlasse klasse, int auswahl, int wert, int warteZeit, int kontakt,
                               int adresse, const QString& text = {}) const;

    void zielPruefen(const TFahrstrasse& route, const THaltestelle& start, QStringList& liste) const;
    void zielKontaktPruefen(const TFahrstrasse& route, const THaltestelle& start, QStringList& liste) const;
    void reservierungPruefen(const TFahrstrasse& route, QStringList& liste) const;
    std::vector<TGleisBildElement*> reservierbareElemente(const TFahrstrasse& route) const;
    bool reservieren(TFahrstrasse& route);
    void reservierungAufheben(const TFahrstrasse& route);
    void zielZuruecksetzen(const TFahrstrasse& route);
    void zuruecknehmen(TFahrstrasse& route);
    void abfahren(int startHaltestelleID, int fahrstrasseID, int zugNr);
    void magnetArtikelSchalten(int startHaltestelleID, int fahrstrasseID, int zugNr, QStringList gruppen);
    void waechterStarten(const TFahrstrasse& route, int ms);
    void waechterAbgelaufen(int startHaltestelleID, int fahrstrasseID);
    TFahrstrasse* route(int startHaltestelleID, int fahrstrasseID) const;
    void zwischenhalteplaetzePruefen(const TFahrstrasse& route, const THaltestelle& start, const THaltestelle& ziel,
                                     QStringList& liste) const;
    bool setzen(TFahrstrasse& route, bool ohneSound);
    void zielAnkuendigen(const TFahrstrasse& route, THaltestelle& ziel, const TZug& zug);
    void abfahrtSoundsSpielen(const TFahrstrasse& route);
    void folgeschaltungenEinreihen(const TFahrstrasse& route);
    QStringList magnetArtikelGruppen(const TFahrstrasse& route) const;
    void abfahrtBefehleAusfuehren(const TFahrstrasse& route);
    void ausfuehrenOderMelden(const TFahrstrassenBefehl& befehl);
    void zwischensignaleEinreihen(const TFahrstrasse& route);
    void kontakteSimulieren(const TFahrstrasse& route);
    void funktionenEinreihen(const TFahrstrasse& route, const TZugDaten& d, int zugNr, FahrstrassenBefehlListen& l) const;
    void folgenEinreihen(const TFahrstrasse& route, const TZugDaten& d, FahrstrassenBefehlListen& l) const;
    static void zugeigeneBefehle(const TFahrstrasse& route, const std::vector<TFahrstrassenBefehl>& liste, int zugNr,
                                 std::vector<TFahrstrassenBefehl>& ziel);
    void ansagenEinreihen(const TFahrstrasse& route, const TZugDaten& d, const TZug& zug, FahrstrassenBefehlListen& l) const;
    void haltestelleFreigeben(THaltestelle& station);
    void routenElementeLeeren(const TFahrstrasse& route, bool zwischensignaleRot);
    TZug* laufenderZug(const TFahrstrasse& route, const THaltestelle& start) const;
    void offerteVerwerfen(TGleisBildElement& display, bool links, const QString& meldung);
    void signalUmschalten(TGleisBildElement& display, bool links);

    Scheduler& scheduler_;
    Dialogs& dialogs_;
    const OffenesProjekt& projekt_;
    const ProjectSettings& settings_;
    TGleisBild& bild_;
    BetriebsDaten& daten_;
    LogBuchSchreiber& logBuch_;
    TZugsteuerung& steuerung_;
    TDiagnose& diagnose_;
    KeinSound keinSound_;
    std::vector<int> gehalteneZuege_; // `ZugNr` of the trains held when the link was lost
    bool verbindungVerloren_ = false;
    std::map<int, int> richtungBeiVerlust_; // `ZugNr` -> `ZugRichtung` when the link was lost
    SoundAbspielen* sound_ = &keinSound_;
    ZugVerfolgungAnzeige* verfolgung_ = nullptr;
};
