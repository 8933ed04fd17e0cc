// The main window's logic: connection and power display, status bar, `GleisbildModus` and the
// control states. Receives core messages on the UI thread; the widget (TTrassolinForm) shows
// its state and forwards the user's clicks.
#pragma once

#include "core/MessageBus.h"
#include "operation/AnzeigeMenue.h"
#include "operation/LoksHierhin.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildFenster.h"
#include "diagram/TGleisbildBetrieb.h"
#include "drivers/ZentraleLogAnzeige.h"
#include "operation/LokLeiste.h"
#include "program/TInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QPoint>
#include <array>
#include <functional>

class MessageBus;
class Scheduler;
class Dialogs;
struct OffenesProjekt;
struct ProjectSettings;
struct InstallationParameters;
class ZentraleZustand;
class BetriebsDaten;
class FahrstrassenDienste;
class LogBuchSchreiber;
class TFahrzeug;
class TGleisBild;
class TSystem;

class TTrassolin : public QObject,
                   public MessageReceiver,
                   private BetriebsDienste,
                   public GleisbildFenster,
                   private EditorUmgebung,
                   public ZentraleLogAnzeige {
    Q_OBJECT
public:
    // The control states: which menus and keys are usable.
    enum class Steuerzustand {
        Gesperrt,     // start-up before a project is open, vehicle database open
        ProjektOffen, // after opening a project
        Betrieb,      // run mode
        Editor,       // the track-plan editor is open
    };

    // One menu, menu entry, key or panel of the window under the control states.
    struct Steuerung {
        bool enabled = true;
        bool visible = true;
    };
    // The controls the states switch: the six menus and "&Carsystem", the entries of
    // "&Bearbeiten", the editor entries of "Anzeige" ("Anzeige:Editor"), and "AutomaticPanel",
    // "LimitKeys", "Keys" (the run keys), "ExitKey", "PowerGroup", "NormalBar", "EditorBar".
    static QStringList SteuerElemente();
    // How `element` is in `state`; the limit keys also follow `AutomaticAn`.
    Steuerung SteuerungIn(Steuerzustand state, const QString& element) const;
    Steuerung SteuerungVon(const QString& element) const { return SteuerungIn(state_, element); }

    // `lokLeistenLage`: the locomotive bar's place, shared with the train file.
    TTrassolin(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
               ProjectSettings& settings, const InstallationParameters& parameters, ZentraleZustand& zentrale,
               LokLeistenLage& lokLeistenLage, TGleisBild& bild, BetriebsDaten& daten, TFahrzeug& fahrzeuge,
               LogBuchSchreiber& logBuch, TSystem& system, FahrstrassenDienste& fahrstrassen);

    void receive(const CoreMessage& message) override;

    // The four panels of the status bar.
    enum class StatusFeld { Zentrale = 0, Modus = 1, Meldung = 2, Uhr = 3 };
    // What a status line reports: the connection or the mode (both to the mode panel, `kind`
    // may change the mode), or a message (to the message panel).
    enum class StatusArt { Verbindung = 0, Modus = 1, Meldung = 2 };
    void UpdateStatusbar(StatusArt art, int kind, const QString& text);
    void ZeigePower(int state);
    void setSteuerzustand(Steuerzustand state);

    // The user's commands.
    void GoKlick();
    void StopKlick();
    void VerbindenKlick(); // "Verbinden mit Zentrale" / "Zentrale Trennen"
    void InterfaceKlick();
    void DebugTaste(); // Ctrl+D

    // Shown state.
    QString statusPanel(StatusFeld feld) const { return panels_[static_cast<std::size_t>(feld)]; }
    void setStatusPanel(StatusFeld feld, const QString& text);
    BildModus GleisbildModus = BildModus::NichtVerbunden;
    bool PowerAn = false;
    bool AutomaticAn = false;
    bool ExitKeyEnabled = true;
    bool InfoPictureEnabled = false;
    bool HintergrundSichtbar = false;     // the diagram background
    bool StartbildSichtbar = true;        // the start picture over the diagram
    bool NeuesProjektBoxSichtbar = false; // offers to start a track plan after a new project
    QString NeuesProjektBoxTitel;         // the new project's name
    // The new-project box's key "Zuerst Gleisplan erstellen": the box goes, the editor opens.
    void GleisplanErstellen();
    bool DatenbankKeySichtbar = false;    // the vehicle-database key, once the database is loaded
    bool DebugSichtbar = false;           // the "Debug" key, the diagnosis key, "&CheckFahrstrasse"
    // The locomotive bar: shown by the user; its place is kept in the train file.
    LokLeistenLage& lokLeistenLage;
    // The command-station log box over the diagram: the connection and registration steps of
    // the network drivers while they connect.
    QStringList ZentraleLog;
    bool ZentraleLogSichtbar = false;
    void ZentraleLogZeigen() override;
    void ZentraleLogAdd(const QString& text) override;
    void ZentraleLogVerbergen(bool leeren) override;
    Steuerzustand steuerzustand() const { return state_; }
    QString verbindenMenuText() const;

    // What clicks on the diagram do in run mode, and the accessory and contact reports.
    TGleisbildBetrieb& betrieb() { return betrieb_; }
    // The track-plan editor (modes 2..8).
    TGleisbildEditor& editor() { return editor_; }
    // While the editor is open the train panels are hidden; each train keeps `ZugSichtbar`.
    bool ZugPanelsVerborgen = false;
    // What the editor needs from other windows; set by the composition.
    std::function<bool()> GleisplanDateiSchreiben;
    std::function<void()> ZugVerfolgungSchliessen;
    std::function<void()> HaltestellenBaumVorbereiten;
    std::function<void()> FahrstrasseCheckZeigen;

    // Window title: the version and, while the editor runs, the editing note.
    QString Titel() const;

    // --- automatic operation
    void AutomaticSchalten(); // key "Automatik Einschalten" and menu "Automatic" -> "Einschalten"
    void LimitHoch();
    void LimitRunter();
    // The trains active in automatic operation, as automatic control counts them.
    int ZugeInAutomaticAktiv() const;
    int AutomaticBild() const { return AutomaticAn ? 24 : 25; }
    QString AutomaticText() const;
    QString AutomaticMenueText() const;
    QString AktivText() const;
    QString LimitText() const;

    // --- the vehicle database key: refused while trains run; otherwise everything is saved, the
    // window locks and `datenbankOeffnen` asks for the database window.
    void DatenbankKlick();
    // The database window closed: the window goes back to the state it had.
    void DatenbankGeschlossen();

    // --- display options
    void GleisKontaktNrAnzeigenKlick();
    void MagnetArtNrAnzeigenKlick();
    QString GleisKontaktHint() const;
    QString MagnetArtHint() const;
    bool IconBoxSichtbar = false; // "Icon für Funktionstasten"
    void IconBoxZeigen();
    void IconSetWaehlen(int set);

    // "Alle fahrstrassen Lösschen": asks, then stops every train and frees every route.
    void AlleFahrstrassenLoeschen();

    // --- the locomotive bar
    void setLokTastenAnzahl(int anzahl);
    // The key count follows the main window's width, (width - 70) / 122 keys and at least one:
    // the bar is made again with the trains assigned anew. False when the count stays.
    bool LokTastenFuerBreite(int breite);
    TLokLeiste& lokLeiste() { return lokLeiste_; }
    void ZugeZuweisen();
    void LokLeistePlus();
    void LokLeisteMinus();
    void LokLeisteSeite(int seite);
    void LokLeisteUmschalten(); // key "Lok Leiste Anzeigen" and menu "&Lokleiste "
    QString LokLeisteText() const;
    // A key's picture, its "Stop Lok" and its light key.
    void LokBildKlick(TZug& zug);
    void LokStopKlick(TZug& zug);
    void LokLichtKlick(TZug& zug);

    // --- loco-display menu and train chooser
    TAnzeigeMenue& anzeigeMenue() { return anzeigeMenue_; }
    TLoksHierhin& loksHierhin() { return loksHierhin_; }

    // --- program-button menu and its box "Ablaufsteuerung"
    struct AblaufBoxZustand {
        bool sichtbar = false;
        QString element; // the program button's name
        QStringList namen;
        QString auswahl;
        QPoint pos;
    } AblaufBox;
    // The station window's tree is being filled: the bar "HaltestellenEintragenProgressBar" and
    // the label "Fahrstrassen in Haltestellen-Editor eintragen" show while it runs.
    void HaltestellenFortschritt(int schritt, int maximum) { Q_EMIT haltestellenFortschritt(schritt, maximum); }
    // Mode 10: where the clicks on the plan go (the manual route editor); set by the composition.
    std::function<void(TGleisBildElement& element, bool rechts)> ManuellerKlick;
    // The names of every sequence program (empty while there are none).
    std::function<QStringList()> AblaufsteuerungNamen;
    void AblaufBoxOk(const QString& name);
    void AblaufBoxEintragLoeschen();
    void AblaufBoxSchliessen();

    // Name shown in panel 0 with " (Power ON)" / " (Power OFF)".
    static QString PowerName(int zentraleTyp);

Q_SIGNALS:
    void changed();
    // A loco display's menu or a program button's menu is to be shown at `pos` (diagram pixels).
    void menueOeffnen(const Menue& menue, QPoint pos);
    void datenbankOeffnen();
    void hilfeAngefordert(int topic);
    // Trains were created or brought up to date from the vehicle database.
    void zugListeGeaendert();
    // One project file is to be written at once, or all of them; a line for the start window.
    void dateiSpeichern(TInfo::Datei datei);
    void allesSpeichern();
    void startLog(const QString& text);
    // The station tree's fill: step 0 shows the bar with its maximum, -1 hides it.
    void haltestellenFortschritt(int schritt, int maximum);
    // Ctrl + right click on the display of station `haltestelleNr`: its information is to be shown.
    void haltestellenInfo(int haltestelleNr);

private:
    // BetriebsDienste: what run-mode clicks ask of the main window.
    void ManuelleFahrstrasseKlick(TGleisBildElement& element, bool rechts) override
    {
        if (ManuellerKlick) {
            ManuellerKlick(element, rechts);
        }
    }
    bool FahrzielAnfahren(TGleisBildElement& start, TZug* zug, TGleisBildElement& ziel) override;
    void AnzeigeMenueOeffnen(TGleisBildElement& display, QPoint pos) override;
    void HaltestellenInfoOeffnen(int haltestelleNr) override { Q_EMIT haltestellenInfo(haltestelleNr); }
    void ProgrammMenueOeffnen(TGleisBildElement& taste, QPoint pos, bool zuweisen, bool starten, bool zuweisungLoeschen) override;
    int HaltestellenZustand(int haltestelleNr) const override;
    void SignalMitFahrstrasse(TGleisBildElement& display, bool links) override;
    QString FahrstrasseName(int haltestelleID, int fahrstrasseID) const override;
    // GleisbildFenster: the plan's control mode and its status-bar lines (panel 2).
    BildModus Modus() const override { return GleisbildModus; }
    void ModusSetzen(BildModus modus) override
    {
        setMode(modus, false);
        Q_EMIT changed();
    }
    void StatusText(const QString& text) override { UpdateStatusbar(StatusArt::Meldung, 0, text); }
    void BahnuebergangAnfordern(TGleisBildElement& haelfte, int anforderung) override
    {
        betrieb().BahnuebergangAnfordern(haelfte, anforderung);
    }

    // EditorUmgebung: what the track-plan editor asks of the window.
    void StationenUndFahrstrassenSpeichern() override;
    bool GleisplanDateiSpeichern() override { return GleisplanDateiSchreiben && GleisplanDateiSchreiben(); }
    void EditorSteuerung(bool editor) override;
    void StatusModus(const QString& text) override { setStatusPanel(StatusFeld::Modus, text); }
    void ZugPanelsVerbergen() override;
    void ZugPanelsZeigen() override;
    void ZugVerfolgungVerbergen() override;
    void HaltestellenBaumFuellen() override;
    bool ZentraleVerbunden() const override;
    QStringList ProgrammNamen() const override;
    void NachGleisplanAenderung(bool kontakteNeu) override;

    void ablaufZuweisen(const QString& element, const QString& name);
    void limitAendern(int schritt);
    FahrstrassenDienste& fahrstrassen() const;
    void MessageRecieveVERBUNDEN();
    void MessageRecieveGETRENNT();
    void MessageRecievePOWERON();
    void MessageRecievePOWEROFF();
    void MessageRecieveVERBINDENFERTIG();
    void MessageRecieveVERBINDENERROR();
    void MessageRecieveLOK_DATEN_VERGLEICHEN_OK();
    void setMode(BildModus mode, bool fromStatusText);
    QString zentraleName() const;

    MessageBus& bus_;
    Dialogs& dialogs_;
    ProjectSettings& settings_;
    const InstallationParameters& parameters_;
    ZentraleZustand& zentrale_;
    TGleisBild& bild_;
    BetriebsDaten& daten_;
    TFahrzeug& fahrzeuge_;
    LogBuchSchreiber& logBuch_;
    TSystem& system_;
    FahrstrassenDienste& fahrstrassen_;
    TGleisbildBetrieb betrieb_;
    TGleisbildEditor editor_;
    TLokLeiste lokLeiste_{1};
    TAnzeigeMenue anzeigeMenue_;
    TLoksHierhin loksHierhin_;
    std::array<QString, 4> panels_;
    Steuerzustand state_ = Steuerzustand::ProjektOffen;
    bool datenbankOffen_ = false;
    // The link was lost while automatic operation was on or routes ran: shown once when it is
    // back.
    bool verbindungVerloren_ = false;
    Steuerzustand vorDatenbank_ = Steuerzustand::Betrieb;
};
