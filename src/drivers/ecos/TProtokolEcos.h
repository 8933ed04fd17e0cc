// The driver for command stations that speak the ECoS text protocol over TCP: ESU ECoS 2
// (type 8), ESU ECoS 1 (type 7) and Märklin Central Station 1 (type 5). One implementation;
// the differences of the three are data (`EcosVariante`). The three objects exist side by side,
// each acting only on the messages of its own type.
//
// The driver ties its parts together and answers the program's messages: the session (link,
// receive queue, reader), the registration, the receive rules, the lists with their files, the
// locomotive take-over and the protocol window's model. It talks to the rest of the program
// only through messages and the interfaces it is given. The owner destroys the driver before
// the scheduler and the transport.
#pragma once

#include "core/MessageBus.h"
#include "drivers/ProjektZuege.h"
#include "drivers/ecos/EcosAnmeldung.h"
#include "drivers/ecos/EcosEmpfangsRegeln.h"
#include "drivers/ecos/EcosListenBestand.h"
#include "drivers/ecos/EcosLokUebernahme.h"
#include "drivers/ecos/EcosProtokollModell.h"
#include "drivers/ecos/EcosSitzung.h"
#include "drivers/ecos/EcosVariante.h"
#include "vehicles/ZentralenLokListe.h"

#include <QObject>
#include <array>
#include <deque>
#include <vector>

struct FahrzeugKnoten;
class MessageBus;
class Scheduler;
struct OffenesProjekt;
class Dialogs;
struct ProjectSettings;
class ZentraleZustand;
class Transport;
class ZentraleLogAnzeige;
class EinstellungenSpeicher;
class LokUebernahme;

// One row of the driver's view of the project's trains ("Aus Fahrzeugdatenbank").
struct EcosZugZeile {
    int ZugNr = 0;
    int Addr = 0;
    QString Name;
    QString EcosId;
    int Protokoll = 0;
    QString Mark; // "V" when a command-station locomotive is linked
    bool Verbunden = false;
};

class TProtokolEcos : public QObject,
                      public MessageReceiver,
                      public ZentralenLokListe,
                      private EcosSitzung::Empfaenger,
                      private EcosAnmeldung::Abschluss {
    Q_OBJECT
public:
    // Does not take ownership; everything given outlives the driver. `zuege`: the project's trains
    // as the driver's list compares them; `uebernahme`: the vehicle database taking a locomotive
    // over; `einstellungen`: writes the module count it read. Reads the symbol tables.
    TProtokolEcos(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                  ProjectSettings& settings, ZentraleZustand& zentrale, Transport& transport, ZentraleLogAnzeige& logBox,
                  const ProjektZuege& zuege, LokUebernahme& uebernahme, EinstellungenSpeicher& einstellungen,
                  EcosVariante variante);
    ~TProtokolEcos() override;

    void receive(const CoreMessage& message) override;

    // ---- state for the protocol window and the tests ----
    using Zustand = EcosZustand;

    const EcosVariante& variante() const { return variante_; }
    int typ() const { return variante_.typ; }
    QString name() const { return variante_.name(); }
    Zustand zustand() const { return sitzung_.zustand(); }
    int schritt() const { return anmeldung_.schritt(); }
    int versuche() const { return sitzung_.versuche(); }
    bool readerLaeuft() const { return sitzung_.readerLaeuft(); }
    const EcosAnmeldung::Gelesen& gelesen() const { return anmeldung_.gelesen; }

    const std::vector<LokRecord>& loks() const { return bestand_.loks; }
    const std::vector<MagRecord>& magnetArtikel() const { return bestand_.mags; }
    const std::array<QString, 251>& magTabelle() const { return bestand_.magTabelle; }
    const std::array<S88Record, MaxS88Module>& module() const { return bestand_.module; }
    int modulAnzahl() const { return bestand_.modulAnzahl; }
    int kontaktAnzahl() const { return bestand_.kontaktAnzahl; }
    const std::vector<EcosZugZeile>& zugAnsicht() const { return zugAnsicht_; }
    const std::deque<QString>& empfangsQueue() const { return sitzung_.empfangsQueue(); }

    // What the protocol window shows; it sets the options there.
    EcosProtokollModell& modell() { return modell_; }
    const EcosProtokollModell& modell() const { return modell_; }

    // ---- actions of the protocol window ----
    // Sends a command as typed on the debug page.
    void sendeBefehl(const QString& command);
    // "Loks von Zentrale übertragen" for one row; "Lok Funktionen a-b einlesen".
    void lokEinlesen(int row);
    void lokFunktionenEinlesen(int row, int von, int bis);
    // The question before reading a row: name + line break + `was` (" - Lokdaten aus Zentrale ")
    // + name of the command station + " laden " + line break + "Dies kann etwas dauern".
    // False for a row that does not exist or when the user says no.
    bool lesenFragen(int row, const QString& was);
    // Saves the lists; false when refused (a list file that could not be read is not overwritten)
    // or failed.
    bool LokListeSpeichern() { return bestand_.lokListeSpeichern(); }
    bool MagnetArtikelSpeichern() { return bestand_.magListeSpeichern(); }
    // Debug key "S88 Einlesen": the reader slows to 2000 ms and the modules are asked for again.
    void S88Einlesen();
    // The module-count chooser: GleiskontaktAnzahl := 16 * entry (1..32), settings changed.
    void ModulAnzahlWaehlen(int entry);

    // ---- taking a locomotive of the list into the vehicle database ----
    // Starts the take-over for a row: the vehicle database goes into its take-over state and
    // reports each selection with WM_LOK_UBERNEHMEN. False when there is no vehicle database,
    // no such row, or a take-over runs already.
    bool UebernahmeStarten(int row);
    // A selection in the borrowed tree.
    void UebernahmeAuswahl(FahrzeugKnoten* knoten);
    // OK: the vehicle is created under the selected folder from the row, the database saved and
    // the take-over ended. Returns the new vehicle, or nullptr (the take-over then goes on unless
    // the row is gone).
    FahrzeugKnoten* UebernahmeOk();
    // "Abbrechen": ends the take-over without creating anything.
    void UebernahmeAbbrechen();
    bool uebernahmeAktiv() const { return uebernahme_.aktiv(); }
    // The take-over panel ("Lok in fahrzeugdatenbank übernehmen").
    const EcosLokUebernahme& uebernahme() const { return uebernahme_; }
    // The row as the vehicle database takes it: functions with their state and description.
    static ZentralenLok alsZentralenLok(const LokRecord& row);
    // The locomotive list as it stands, for linking an article with one of them.
    std::vector<ZentralenLok> ZentralenLoks() const override;

    static constexpr qint64 BlockWarteMs = EcosSitzung::BlockWarteMs;
    static constexpr qint64 ReaderMs = EcosSitzung::ReaderMs;
    static constexpr qint64 ReaktionSperrMs = EcosSitzung::ReaktionSperrMs;
    static constexpr qint64 AntwortWarteMs = EcosAnmeldung::AntwortWarteMs;

Q_SIGNALS:
    void changed();
    void zeigenAngefordert();

private:
    // The reports of the command station every driver of this type notes; true when `m` was one.
    bool zustandsNachricht(const CoreMessage& m);
    // The messages addressed to this driver.
    void auftrag(const CoreMessage& m);
    void MessageRecieveVERBINDEN();
    void MessageRecieveVERBUNDEN();
    void MessageRecieveTRENNEN();
    void allesFreigeben(); // releases every object the driver registered at
    void MessageRecieveOPEN_LOKLISTE();
    void MessageRecieveOPEN_MAGNETARTLISTE();
    void MessageRecieveOPEN_S88_MAX();
    void MessageRecieveLOK_DATEN_VERGLEICHEN();
    void MessageRecieveMAGVERGLEICHEN();
    // WM_LOKSPEED, WM_LOKDIR, WM_LOKFUNK: one command to a listed locomotive.
    void lokBefehl(const CoreMessage& m);
    void MessageRecieveMAG(const CoreMessage& m);

    // EcosSitzung::Empfaenger
    void sitzungVerbunden() override;
    void sitzungGetrennt(bool warAngemeldet) override;
    void sitzungFehler() override;
    void verbindenFehlgeschlagen() override;
    void eventEmpfangen(int eventId, const QStringList& lines) override;
    void antwortEmpfangen(const QString& head, const Ecos::Command& befehl, const QStringList& lines,
                          const Ecos::EndLine& ende) override;
    // EcosAnmeldung::Abschluss
    void anmeldungAbgeschlossen() override;
    void anmeldungAbgebrochen(const QString& text) override;

    void anmeldungVerwerfen(); // ended early: the lists as before, nothing saved
    void broadcast(Msg id, Param w = {}, Param l = {});
    void zugAnsichtFuellen();
    void s88TabelleVorbelegen();

    MessageBus& bus_;
    Dialogs& dialogs_;
    ProjectSettings& settings_;
    ZentraleZustand& zentrale_;
    ZentraleLogAnzeige& logBox_;
    const ProjektZuege& zuege_;
    EcosVariante variante_;
    EcosProtokollModell modell_;
    EcosLokUebernahme uebernahme_;
    EcosListenBestand bestand_;
    EcosSitzung sitzung_;
    EcosAnmeldung anmeldung_;
    EcosEmpfangsRegeln regeln_;
    std::vector<EcosZugZeile> zugAnsicht_;
};
