// The driving-data window: one train's data on one route (a `TZugDaten` block) and the route's
// follow-up switchings for every train, on six pages. The window keeps which block it edits as
// (start station id, route id, block name), never a pointer into the route: the route or the
// block may be deleted while the window is open, and applying then only reports that.
// Number fields hold what the user typed (digits only, up to the field's width); applying clamps
// them and writes them into the block. The route's live command lists are never rebuilt here:
// the command page shows a preview built from the block. UI thread.
#pragma once

#include "core/MessageBus.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class BetriebsDaten;
class Dialogs;
class FahrstrassenDateiSpeicher;
class SoundAbspielen;
class TFahrstrasse;
class TGleisBild;
class THaltestelle;
class TZug;
class TZugsteuerung;
struct OffenesProjekt;
struct ProjectSettings;
struct TZugDaten;

class TZugdatenEditor : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    // The number fields of the window.
    enum class Feld {
        Startkontakt, Startdelay, Starttempo,
        Bremskontakt1, Bremskontakt2, Bremskontakt3,
        Bremstempo1, Bremstempo2, Bremstempo3,
        Bremsdelay3, Zielkontakt, Zieldelay, FreigabeKontakt,
        Folgekontakt1, Folgekontakt2, Folgekontakt3, Folgekontakt4, Folgekontakt5,
        FolgeMagnetArt1, FolgeMagnetArt2, FolgeMagnetArt3, FolgeMagnetArt4, FolgeMagnetArt5,
        FunktionKontakt, FunktionDelay, // "Lok Funktionen"
        AlleKontakt, AlleDelay, AlleAdresse, // "Für alle Zuge"
        Anzahl
    };
    // The pages of "FahrstrassenPageControl", in order.
    enum class Seite { StartBremsZiel, Folgeschaltungen, Sounds, Befehle, LokFunktionen, FurAlleZuge };
    // The follow-up picture codes (`ZugDatenFolgeschaltungBild`).
    enum FolgeBild {
        KeineFunktion = 0, WeicheGerade = 1, WeicheAbbiegen = 2, SignalRot = 3, SignalGruen = 4,
        Ausschalten = 5, Einschalten = 6, SchrankeAuf = 7, SchrankeZu = 8
    };
    // What the follow-up page offers for a row's accessory address.
    struct FolgeAngebot {
        QString Text;            // the label above the buttons; empty for none
        std::vector<int> Bilder; // the picture codes offered, "Keine Funktion" first
    };

    TZugdatenEditor(Dialogs& dialogs, ProjectSettings& settings, const OffenesProjekt& projekt, BetriebsDaten& daten,
                    const TGleisBild& bild, const TZugsteuerung& steuerung, SoundAbspielen& sound,
                    FahrstrassenDateiSpeicher& speicher);

    // The window takes no message; it holds its place in the window order.
    void receive(const CoreMessage&) override {}

    // Shows `block` of `route`. Unapplied edits of the block shown before are applied to it first.
    void Oeffnen(TFahrstrasse& route, TZugDaten& block);
    bool Sichtbar() const { return sichtbar_; }
    QString Caption() const { return caption_; }
    QString ZugName() const;
    // The train of the block; nullptr when the block is gone.
    TZug* Zug() const;
    bool Geaendert() const { return geaendert_; }

    // Number fields: `SetzeText` keeps the digits of `text`, up to the field's width.
    QString Text(Feld feld) const { return felder_[static_cast<int>(feld)]; }
    void SetzeText(Feld feld, const QString& text);
    static int Breite(Feld feld);
    // Leaving a speed field: a value above the train's `MaxSpeed` becomes `MaxSpeed`.
    void TempoVerlassen(Feld feld);
    // The delay keys: +500 ms, or -500 ms where 500 or less becomes 0; shown as five digits.
    void DelayPlus(Feld feld);
    void DelayMinus(Feld feld);

    // The check boxes and the radio group of page 1.
    bool FreigabeBesetzt() const { return freigabeBesetzt_; }
    void SetzeFreigabeBesetzt(bool an);
    int Wenden() const { return wenden_; } // 0 "Nichts", 1 "Wenden in Zielhaltestelle"
    void SetzeWenden(int wenden);
    bool Nachste() const { return nachste_; }
    void SetzeNachste(bool an);
    bool Gebrauchen() const { return gebrauchen_; }
    void SetzeGebrauchen(bool an);
    // The start-speed field is locked while the train's own departure data is used.
    bool StarttempoGesperrt() const { return gebrauchen_; }

    // "Kontakt Nr": the route's contacts, each as three digits; shown on pages 1 and 2 only.
    QStringList KontaktListe() const { return kontakte_; }
    bool KontaktListeSichtbar() const { return seite_ == Seite::StartBremsZiel || seite_ == Seite::Folgeschaltungen; }
    // A click on a braking-contact, follow-up-contact or follow-up-address field arms it: the
    // next contact picked from the list (contact fields) or from the diagram fills it.
    void FeldKlick(Feld feld);
    std::optional<Feld> Scharf() const { return scharf_; }
    // Whether the armed field takes an accessory number (else a contact number) from the diagram.
    bool ScharfFuerMagnetArt() const;
    void KontaktListeKlick(int zeile);
    void DiagrammAuswahl(int nummer);

    // "Folgeschaltungen": the row being edited (0..4), its offer and its picture.
    int FolgeZeile() const { return folgeZeile_; }
    void FolgeZeileWaehlen(int zeile);
    FolgeAngebot Angebot() const { return AngebotFuer(feldZahl(folgeAdresse(folgeZeile_))); }
    FolgeAngebot AngebotFuer(int adresse) const;
    int FolgeBildVon(int zeile) const { return folgeBilder_[zeile]; }
    void FolgeBildSetzen(int bild);
    static QString FolgeBildHinweis(int bild);

    // "Sounds".
    QString Sound() const { return sound_; }
    QString SoundOrdner() const;
    void SoundWaehlen();
    void SoundLoeschen();
    void Abspielen(); // "Sound Abspielen"
    QString Lautsprecher() const;
    QString SoundDelayText() const;

    // "ZugDaten Befehle": the listing built from the block as the window holds it.
    QStringList BefehlZeilen() const;

    // "Lok Funktionen".
    QStringList FunktionAuswahl() const;
    QString Funktion() const { return funktion_; }
    void FunktionWaehlen(const QString& text);
    int FunktionAnAus() const { return funktionAnAus_; } // 0 ".OFF..", 1 "..ON..", 2 "ON/OFF"
    void SetzeFunktionAnAus(int anAus);
    QString FunktionVorschau() const;
    bool FunktionHinzufuegenSichtbar() const;
    void FunktionHinzufuegen();
    QStringList Funktionen() const { return funktionen_; }
    void FunktionZeileKlick(int zeile);

    // "*****Für alle Zuge in diese Fahrstrasse *****".
    bool AlleAnKontakt() const { return alleAnKontakt_; }
    void SetzeAlleAnKontakt(bool an);
    int AlleAnAus() const { return alleAnAus_; } // 0 ".OFF..", 1 "..ON.."
    void SetzeAlleAnAus(int anAus);
    QString AlleVorschau() const;
    bool AlleHinzufuegenSichtbar() const;
    void AlleHinzufuegen();
    QStringList AlleZeilen() const { return alleZeilen_; }
    void AlleZeileKlick(int zeile);

    // Page changes apply the fields; closing ("SpeedBZugdatenBeenden") applies, remembers the
    // window's place, closes the train window and writes the route file.
    Seite AktuelleSeite() const { return seite_; }
    void SeiteWechseln(Seite seite);
    bool Uebernehmen();
    void Schliessen(QPoint position);
    // Routes were removed elsewhere: when the one shown is gone, the window closes as it would
    // on its next use.
    void FahrstrassenEntfernt();
    // Where the window opens: where it was last closed (kept with the project's settings).
    QPoint FensterPosition() const;

    // Asks the diagram for the next clicked element's accessory number (true) or contact number
    // (false); an empty answer gives a pending request up. Set by the composition; unset,
    // follow-up fields are filled from the list only.
    std::function<void(bool magnetArt, std::function<void(int nummer)> antwort)> DiagrammAuswahlAnfordern;
    // Opens the train window for the block's train; set by the composition.
    std::function<void(TZug&)> ZugFensterOeffnen;
    void ZugFensterZeigen();

Q_SIGNALS:
    void changed();
    void sichtbarGeaendert(bool sichtbar);
    // The train window belongs to this window's train and closes with it.
    void zugFensterSchliessen();

private:
    struct Schluessel {
        int haltestelle = 0;
        int fahrstrasse = 0;
        QString block;
    };
    TFahrstrasse* route() const;
    TZugDaten* block() const;
    THaltestelle* startHaltestelle() const;
    bool blockDa();
    void verschwunden();
    void felderLaden(const TFahrstrasse& route, const TZugDaten& d);
    void funktionEingabenZuruecksetzen();
    void alleEingabenZuruecksetzen();
    void inBlockSchreiben(TZugDaten& d) const;
    int feldZahl(Feld feld) const;
    int maxTempo() const;
    static Feld folgeAdresse(int zeile);
    static bool istKontaktFeld(Feld feld);
    void geaendert();
    void entschaerfen();

    Dialogs& dialogs_;
    ProjectSettings& settings_;
    const OffenesProjekt& projekt_;
    BetriebsDaten& daten_;
    const TGleisBild& bild_;
    const TZugsteuerung& steuerung_;
    SoundAbspielen& soundAusgabe_;
    FahrstrassenDateiSpeicher& speicher_;

    std::optional<Schluessel> schluessel_;
    bool sichtbar_ = false;
    bool geaendert_ = false;
    QString caption_;
    Seite seite_ = Seite::StartBremsZiel;
    std::array<QString, static_cast<int>(Feld::Anzahl)> felder_;
    bool freigabeBesetzt_ = true;
    int wenden_ = 0;
    bool nachste_ = false;
    bool gebrauchen_ = false;
    int starttempoEigen_ = 0; // the block's start speed, shown again when the train's is not used
    QStringList kontakte_;
    std::optional<Feld> scharf_;
    int folgeZeile_ = 0;
    std::array<int, 5> folgeBilder_{};
    QString sound_;
    int soundDelay_ = 0;
    QString funktion_;
    int funktionAnAus_ = 0;
    QStringList funktionen_;
    bool alleAnKontakt_ = false;
    int alleAnAus_ = 0;
    QStringList alleZeilen_;
};
