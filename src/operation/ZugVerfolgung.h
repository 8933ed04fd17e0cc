// Train tracking: one row per train that stands in a station or runs from one, with where it
// is, what it does and where it goes next; and the receiver of the command station's reports
// of what a hand controller or another program did to a locomotive (speed, direction,
// functions), which the train takes over. The window shows the rows and stays on top; the
// main window's key shows and hides it. UI thread only.
#pragma once

#include "core/ColorText.h"
#include "core/MessageBus.h"
#include "operation/ZugVerfolgungAnzeige.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class BetriebsDaten;
class TZug;
class TZugsteuerung;
struct ProjectSettings;

// One row of the grid "ZugStringGrid".
struct ZugVerfolgungZeile {
    int ZugDatanbankNr = 0;
    int Bild = 0;         // the train's picture in the 20 x 80 list
    QString Name;
    int Adresse = 0;
    int Speed = 0;
    QString Kontakt;      // three digits
    QString Haltestelle;
    QString Zustand;      // "Nächste Halt": the state text
    bool InAutomatic = false;
};

// A locomotive's state as a polled command station reports it.
struct LokDatenSatz {
    int Adresse = 0;
    int Speed = 0;
    int Richtung = 0;
    std::array<bool, 9> Funktion{}; // F0..F8
};

class TZugVerfolgung : public QObject, public MessageReceiver, public ZugVerfolgungAnzeige {
    Q_OBJECT
public:
    // Does not take ownership; everything given outlives it. `steuerung`: whether a route is
    // set, and the count of active trains while automatic operation is on.
    TZugVerfolgung(ProjectSettings& settings, BetriebsDaten& daten, TZugsteuerung& steuerung);

    void receive(const CoreMessage& m) override;

    // ZugVerfolgungAnzeige. A train is listed at most once (by its database number).
    void ZugAufnehmen(TZug& zug) override;
    void ZugEntfernen(TZug& zug) override;
    void ZugAnzeigen(TZug& zug, int restWartezeit = 0, const QString& angebot = {}) override;
    // A polled command station's record: every train with the address takes direction, F0..F8
    // and speed. Nothing before the train file was read.
    void LokDatenGeaendert(const LokDatenSatz& satz);

    // The listed trains' database numbers and their rows, in list order.
    const std::vector<int>& ZugVerfolgungListe() const { return liste_; }
    const std::vector<ZugVerfolgungZeile>& Zeilen() const { return zeilen_; }

    // The window.
    void Zeigen();
    void Verbergen();
    void Umschalten();
    bool Sichtbar() const { return sichtbar_; }
    // The hint of the main window's key: what a press does.
    QString TastenHinweis() const;
    // A project's settings were read: the window takes the stored place and visibility.
    void FensterLaden();
    // The window was moved or resized; stored in the settings once a project's were read.
    void FensterGeaendert(const QRect& geometrie);
    QRect FensterGeometrie() const;
    // The window's colour (`PanelColor`) and that of the cells of trains in automatic operation
    // (`PanelColorAutomatic`).
    TColor FensterFarbe() const;
    TColor AutomatikFarbe() const;

Q_SIGNALS:
    void zeilenGeaendert();             // rows added or removed
    void zeileGeaendert(int zeile);     // one row's texts
    void sichtbarGeaendert(bool sichtbar);
    void fensterGeometrieGeladen(const QRect& geometrie);

private:
    using Auswahl = std::function<bool(const TZug&)>;
    // The trains a report names, deleted ones and address or id 0 never.
    std::vector<TZug*> gemeldeteZuge(const Auswahl& passt) const;
    static Auswahl nachAdresse(qint64 adresse);
    static Auswahl nachStationsId(qint64 id);
    void speedGemeldet(const Auswahl& passt, int speed);
    void richtungGemeldet(const Auswahl& passt, int richtung);
    void funktionGemeldet(const Auswahl& passt, qint64 wert);
    void soundGemeldet(qint64 slot, int bits);
    void alleAnzeigen();
    void zeileAnzeigen(TZug& zug, int restWartezeit, const QString& angebot);
    // While automatic operation is on: the count of active trains shown again.
    void aktiveZaehlen();
    void zustandSetzen(TZug& zug, ZugVerfolgungZeile& zeile, int restWartezeit, const QString& angebot);
    QString naechsterHalt(TZug& zug, int haltestelleID);
    QString stationsName(int haltestelleID) const;
    void sichtbarSetzen(bool sichtbar);

    ProjectSettings& settings_;
    BetriebsDaten& daten_;
    TZugsteuerung& steuerung_;
    std::vector<int> liste_;
    std::vector<ZugVerfolgungZeile> zeilen_;
    bool sichtbar_ = false;
    bool fensterGeladen_ = false;
};
