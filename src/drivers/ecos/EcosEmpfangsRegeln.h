// What an ECoS driver does with what its command station sends: the replies to its commands
// (power, information, the lists of the registration, attributes of one locomotive), the events
// (power, locomotives, feedback modules), and the attribute messages a reply is handed on as.
// Values outside what the station may report are refused and logged, never stored. UI thread.
#pragma once

#include "core/CoreMessage.h"
#include "drivers/SymbolTables.h"
#include "drivers/ecos/EcosCodec.h"
#include "settings/ProjectSettings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class EcosAnmeldung;
class EcosListenBestand;
class EcosSitzung;
class EinstellungenSpeicher;
struct EcosProtokollModell;
struct EcosVariante;
struct LokRecord;
class MessageBus;
struct OffenesProjekt;
struct ProjectSettings;

class EcosEmpfangsRegeln {
public:
    // Does not take ownership; everything given outlives the rules. `einstellungen` saves the
    // module count read. Reads the variant's symbol tables.
    EcosEmpfangsRegeln(MessageBus& bus, const OffenesProjekt& projekt, ProjectSettings& settings,
                       EinstellungenSpeicher& einstellungen, const EcosVariante& variante, EcosProtokollModell& modell,
                       EcosSitzung& sitzung, EcosListenBestand& bestand, EcosAnmeldung& anmeldung);

    void eventEmpfangen(int eventId, const QStringList& lines);
    // A whole reply to a command sent; a fault during the registration breaks it off.
    void antwortEmpfangen(const QString& head, const Ecos::Command& cmd, const QStringList& lines, const Ecos::EndLine& ende);
    // WM_LOCOADDR .. WM_LOCOFUNCEXIST: one attribute of a listed locomotive.
    void attributNachricht(const CoreMessage& m);
    // The module list last read, evaluated again (WM_S88_ANZ_ABFRAGE).
    void moduleAuswerten();
    // The registration completed: the module count it read goes into the project settings.
    void anmeldungAbschliessen();
    // It ended early: the module count it read is dropped.
    void anmeldungVerwerfen() { moduleOffen_.reset(); }

    // What the command station may report; a value outside is refused and logged, never stored.
    static constexpr int LokIdMin = 1000, LokIdMax = 9999;      // locomotives: four-digit ids
    static constexpr int MagIdMin = 20000, MagIdMax = 99999;    // accessories: five-digit ids
    static constexpr int ModulIdMin = 100, ModulIdMax = 299;    // S88 modules 100.., detectors 200..
    static constexpr int LokAdresseMax = 10239;                 // the highest DCC address
    static constexpr int MagAdresseMax = 249;                   // the accessory table's last entry
    static constexpr int PortsMax = 16;                         // ports of one feedback module

private:
    // Handles the lines of a reply to `cmd`; returns why they were refused, empty when taken.
    QString antwortAuswerten(const Ecos::Command& cmd, const QStringList& lines);
    bool listeAuswerten(const Ecos::Command& cmd, const QStringList& lines, QString& fehler);
    void requestBestaetigt(const Ecos::Command& cmd);
    void attributZeilen(const Ecos::Command& cmd, const QStringList& lines);
    void replyInfo(const QStringList& lines);
    void eventPower(const QStringList& lines);
    void eventObjekte(const QStringList& lines, bool nurState, int eventId);
    void modulZustand(const Ecos::ObjectLine& obj, const QString& line, int eventId);
    void kontrolleVerloren(const QString& id);
    void lokZustandMelden(const Ecos::ObjectLine& obj, const LokRecord& row);
    void loksAuswerten(const QStringList& lines);
    static void protokollSetzen(LokRecord& row, const QString& wort);
    void protokolleAuswerten(const QStringList& lines);
    void magAdressenAuswerten(const QStringList& lines);
    void magNamenAuswerten(const QStringList& lines);
    // Why a module list is refused (a module out of range or named twice), empty when it is taken.
    QString moduleGueltig(const QStringList& lines);
    void lokBeschreibungSetzen(LokRecord& row, const QString& id, const QString& value);
    void funktionSetzen(LokRecord& row, const QString& value);
    void funktionsCodeSetzen(LokRecord& row, const QString& value);
    void verworfen(const QString& was, const QString& line);
    void broadcast(Msg id, Param w = {}, Param l = {});
    // The project settings a module list gives (S88Module, and for the ECoS 2
    // GleiskontaktAnzahl, saved to the project file); during the registration they wait for its end.
    struct ModulEinstellungen {
        std::vector<S88Modul> module;
        int kontakte = 0;
    };
    void moduleEinstellungenSetzen(const ModulEinstellungen& einstellungen);

    MessageBus& bus_;
    const OffenesProjekt& projekt_;
    ProjectSettings& settings_;
    EinstellungenSpeicher& einstellungen_;
    const EcosVariante& variante_;
    EcosProtokollModell& modell_;
    EcosSitzung& sitzung_;
    EcosListenBestand& bestand_;
    EcosAnmeldung& anmeldung_;
    SymbolTables symbole_;
    QStringList modulZeilen_; // the lines of the module list last read
    std::optional<ModulEinstellungen> moduleOffen_;
};
