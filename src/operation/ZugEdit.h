// The train window ("Info zu " + train name): the train's own departure and arrival commands,
// which routes use instead of their start speed when a block says so, its information files
// from the vehicle database, and its ids while the debug view is on. The window keeps the
// train's database number, never a pointer: a train deleted while the window is open closes
// it. The lists change the train at once; they reach the train file with save-all. UI thread.
#pragma once

#include "core/MessageBus.h"
#include "operation/Fahrstrasse.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class BetriebsDaten;
class Dialogs;
class FahrzeugDatenbank;
class TZug;
class TZugsteuerung;
struct OffenesProjekt;
struct ProjectSettings;

class TZugEdit : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    // The two command pages.
    enum class Liste { Abfahrt, Ankunft };
    // The information files of the "Info" page.
    enum class InfoDatei { Fahrzeug, Dekoder1, Dekoder2 };

    TZugEdit(Dialogs& dialogs, const ProjectSettings& settings, const OffenesProjekt& projekt, BetriebsDaten& daten,
             const FahrzeugDatenbank& datenbank, const TZugsteuerung& steuerung);

    // WM_DEBUG: 1 shows the "Debug" page, 0 hides it.
    void receive(const CoreMessage& message) override;

    void Oeffnen(TZug& zug);
    void Schliessen();
    bool Sichtbar() const { return sichtbar_; }
    // The train shown; nullptr when it is gone.
    TZug* Zug() const;

    // The header.
    QString Caption() const;
    QString AdresseText() const;
    QString ZugArtText() const;
    QString ZentralenIdText() const; // empty unless the project drives an ECoS 2

    // "Abfahrt" and "Ankunft": the inputs of each page and the train's list.
    QStringList FunktionAuswahl() const;
    static QStringList AnAusAuswahl() { return {QStringLiteral(".OFF.."), QStringLiteral("..ON.."), QStringLiteral("ON/OFF")}; }
    QString Funktion(Liste l) const { return eingabe(l).funktion; }
    void FunktionWaehlen(Liste l, const QString& text);
    int AnAus(Liste l) const { return eingabe(l).anAus; } // index into AnAusAuswahl
    void SetzeAnAus(Liste l, int anAus);
    QString Delay(Liste l) const { return eingabe(l).delay; }
    void SetzeDelay(Liste l, const QString& text); // digits only, five of them
    void DelayPlus(Liste l);
    void DelayMinus(Liste l);
    QString Starttempo() const { return starttempo_; } // "Abfahrt" only
    void SetzeStarttempo(const QString& text);
    QString Vorschau(Liste l) const;
    void Uebernehmen(Liste l); // "Übernemen"
    QStringList Zeilen(Liste l) const;
    void ZeileKlick(Liste l, int zeile);

    // "Info".
    QString Datei(InfoDatei datei) const;
    QString DekoderName() const;
    // Shows the file: pictures in the picture window, PDF files in the desktop's viewer; a
    // missing file is reported.
    void Ansehen(InfoDatei datei);

    // "Wartung" and "Lok Einlesen" open windows of their own, given by the composition; their
    // keys stay greyed until then.
    std::function<void(TZug&)> WartungOeffnen;
    std::function<void(TZug&)> LokEinmessenOeffnen;
    void Wartung();
    void LokEinmessen();

    // "Debug": the train's ids, shown only while the debug view is on.
    bool DebugSichtbar() const { return debug_; }
    QStringList DebugZeilen() const;

Q_SIGNALS:
    void changed();
    void sichtbarGeaendert(bool sichtbar);
    void bildZeigen(const QString& pfad);
    void pdfZeigen(const QString& pfad);

private:
    struct Eingabe {
        QString funktion; // empty: none chosen
        int anAus = 0;
        QString delay = QStringLiteral("00000");
    };
    const Eingabe& eingabe(Liste l) const { return eingaben_[static_cast<int>(l)]; }
    Eingabe& eingabe(Liste l) { return eingaben_[static_cast<int>(l)]; }
    std::vector<TFahrstrassenBefehl>* liste(Liste l) const;
    bool zugDa();
    int delayZahl(Liste l) const;

    Dialogs& dialogs_;
    const ProjectSettings& settings_;
    const OffenesProjekt& projekt_;
    BetriebsDaten& daten_;
    const FahrzeugDatenbank& datenbank_;
    const TZugsteuerung& steuerung_;
    std::optional<int> datenbankNr_;
    bool sichtbar_ = false;
    bool debug_ = false;
    std::array<Eingabe, 2> eingaben_;
    QString starttempo_;
};
