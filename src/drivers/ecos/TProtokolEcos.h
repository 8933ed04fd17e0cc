// The driver for command stations that speak the ECoS text protocol over TCP: ESU ECoS 2
// (type 8), ESU ECoS 1 (type 7) and Märklin Central Station 1 (type 5). One implementation;
// the differences of the three are data (`EcosVariante`). The three objects exist side by side,
// each acting only on the messages of its own type.
//
// The driver knows no socket: it is given a Transport, sends through it and takes received bytes
// through its callbacks. Received bytes are framed into lines at once and queued; the reader
// (a 30 ms step chain on the Scheduler) handles every complete line of the queue in order. Blocks
// (<REPLY ...> / <EVENT ...> up to the exact end line <END n (text)>) are handled only once their
// end line is in. An event block whose end line never comes is handled as far as it came after
// `BlockWarteMs`; a reply block never is: it is logged and dropped. A reply is taken only as the
// answer to a command the driver sent (the head names the command and its object id) and not yet
// saw answered; a stray or repeated reply is logged and dropped.
//
// Timers (all steps on the Scheduler, UI thread): the connection-attempt timer (3000 ms: two
// attempts at 3 s and 6 s, WM_VERBINDENERROR at 9 s), the registration timer (1000 ms, steps
// 1..11), the answer timer (every registration question is answered within `AntwortWarteMs`,
// else the station is reported silent and the link closed) and the reader.
// The owner destroys the driver before the scheduler and the transport.
//
// Every command sent because of a received line goes through `reaktionSenden`, which sends the
// same command at most once per `ReaktionSperrMs`: a station repeating a line gets one answer.
#pragma once

#include "core/MessageBus.h"
#include "drivers/DriverContract.h"
#include "drivers/SymbolTables.h"
#include "drivers/ecos/EcosCodec.h"
#include "drivers/ecos/EcosLokUebernahme.h"
#include "settings/ProjectSettings.h"
#include "vehicles/ZentralenLokListe.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct FahrzeugKnoten;
struct Programm;
class Transport;
class ZentraleLogAnzeige;
class BetriebsDaten;
class EinstellungenSpeicher;
class LokUebernahme;

// What differs between the three command stations.
struct EcosVariante {
    int typ = 8;
    QString konstante;       // "WM_EC2_PROTOKOL", put into the receive queue when connecting
    QString dateiPrefix;     // "EC2": EC2Loks.lda, EC2MagnetArt.ma2
    QString symbolSuffix;    // symbol-table files: "cs1" or "EC1"
    bool zeilenVerbinden = true;          // join a locomotive line split over two
    bool funktionsTexteLeer = true;       // new rows: empty descriptions, else "F1".."F16"
    bool modulPositionAusTabelle = true;  // feedback event -> place of the id in the module table,
                                          // else id - 99 ("<EVENT 1xx") / id - 199 (detectors)
    bool detektorEvents = true;           // events of detector modules 200..299 are handled
    bool modulAuswertungSetztKontakte = true; // module evaluation sets GleiskontaktAnzahl and saves
    bool attributeErweitert = true;       // handles WM_LOCODESC, WM_LOCOFUNCDESC, WM_LOCOFUNCEXIST
    bool magnetartikelImmerLadenStart = true;
    bool schritteImZentraleLog = true;    // registration steps also go to the main window's log box
    bool idMitLAlsNull = false;           // train view shows an ECoS id beginning with "L" as "0000"
    QString editorText;                   // "EC2 : " before the accessory name in the editor's picker
    PowerOffTest powerOff = PowerOffTest::WParam;

    static EcosVariante EC2();
    static EcosVariante EC1();
    static EcosVariante CS1();
};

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

class TProtokolEcos : public QObject, public MessageReceiver, public ZentralenLokListe {
    Q_OBJECT
public:
    // Does not take ownership; everything given outlives the driver. `zuege`: the project's trains
    // as the driver's list compares them; `uebernahme`: the vehicle database taking a locomotive
    // over; `einstellungen`: writes the module count it read. Reads the symbol tables.
    TProtokolEcos(Programm& programm, Transport& transport, ZentraleLogAnzeige& logBox, const BetriebsDaten& zuege,
                  LokUebernahme& uebernahme, EinstellungenSpeicher& einstellungen, EcosVariante variante);
    ~TProtokolEcos() override;

    void receive(const CoreMessage& message) override;

    // ---- state for the protocol window and the tests ----
    enum class Zustand { Getrennt, Verbinden, Anmelden, Betrieb };

    const EcosVariante& variante() const { return variante_; }
    int typ() const { return variante_.typ; }
    QString name() const; // display name of the type
    Zustand zustand() const { return zustand_; }
    int schritt() const { return schritt_; }
    int versuche() const { return versuche_; }
    bool readerLaeuft() const;

    const std::vector<LokRecord>& loks() const { return loks_; }
    const std::vector<MagRecord>& magnetArtikel() const { return mags_; }
    const std::array<QString, 251>& magTabelle() const { return magTabelle_; }
    const std::array<S88Record, MaxS88Module>& module() const { return module_; }
    int modulAnzahl() const { return modulAnzahl_; }
    int kontaktAnzahl() const { return kontaktAnzahl_; }
    const std::vector<EcosZugZeile>& zugAnsicht() const { return zugAnsicht_; }
    const std::deque<QString>& empfangsQueue() const { return queue_; }

    bool loksGelesen = false;
    bool protokolleGelesen = false;
    bool magAdressenGelesen = false;
    bool magNamenGelesen = false;
    bool moduleGelesen = false;

    // Options of the "Interface" page (not stored in the project).
    bool LoksImmerVonZentraleLaden = false;
    // Leaves the track power as it is: signing on asks for it instead of switching it off, and
    // disconnecting does not switch it off (a look at the station that changes nothing).
    bool GleisspannungLassen = false;
    bool MagnetartikelImmerVonZentraleLaden = true;

    QString IpAdresse = QStringLiteral("192.168.1.100");
    int IpPort = 15471;
    QString VerbindungText;  // "Verbindung <name> - Port(...)- Ip(...)"
    QString ZentraleLabel = QStringLiteral("Nicht verbunden");
    QString ProtokolLabel, ApplikationLabel, HardwareLabel;
    QString StatusText;
    QString Meldung;         // the last message for the user (connection failure)
    bool DebugSichtbar = false;
    bool LeseKnoepfeAktiv = false;
    bool Power = false;      // as last reported
    // The module-count chooser of the "Rückmelde-kontakte" page: entries 1..ModulAuswahlAnzahl.
    int ModulAuswahlAnzahl = MaxS88Module;
    int ModulAuswahl = 0; // the selected entry, 0 for none
    bool ModulAuswahlAktiv = true;
    QString KontaktLabel; // "Anz Rückmeldekontakte : n" after the modules were read

    QStringList infoLog;     // "Info Ablauf"
    QStringList debugLog;    // lines taken from the receive queue, and commands sent
    QStringList rueckmeldeLog;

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
    bool LokListeSpeichern();
    bool MagnetArtikelSpeichern();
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

    // How long a block waits for its end line before it is handled as far as it came.
    static constexpr qint64 BlockWarteMs = 2000;
    static constexpr qint64 ReaderMs = 30;
    // How long a registration step waits for the answer it needs before the station counts as silent.
    static constexpr qint64 AntwortWarteMs = 10000;
    // A command sent as a reaction to a received line goes out at most once per this time.
    static constexpr qint64 ReaktionSperrMs = 1000;
    // A command waits this long for its reply; the oldest are forgotten beyond MaxOffen.
    static constexpr qint64 AntwortVerfallMs = 60000;
    static constexpr size_t MaxOffen = 4096;
    // What the command station may report; a value outside is refused and logged, never stored.
    static constexpr int LokIdMin = 1000, LokIdMax = 9999;      // locomotives: four-digit ids
    static constexpr int MagIdMin = 20000, MagIdMax = 99999;    // accessories: five-digit ids
    static constexpr int ModulIdMin = 100, ModulIdMax = 299;    // S88 modules 100.., detectors 200..
    static constexpr int LokAdresseMax = 10239;                 // the highest DCC address
    static constexpr int MagAdresseMax = 249;                   // the accessory table's last entry
    static constexpr int PortsMax = 16;                         // ports of one feedback module

Q_SIGNALS:
    void changed();
    void zeigenAngefordert();

private:
    // message handlers
    void MessageRecieveVERBINDEN();
    void MessageRecieveVERBUNDEN();
    void MessageRecieveTRENNEN();
    void MessageRecieveOPEN_LOKLISTE();
    void MessageRecieveOPEN_MAGNETARTLISTE();
    void MessageRecieveOPEN_S88_MAX();
    void MessageRecieveLOK_DATEN_VERGLEICHEN();
    void MessageRecieveMAGVERGLEICHEN();
    void MessageRecieveLOKSPEED(const CoreMessage& m);
    void MessageRecieveLOKDIR(const CoreMessage& m);
    void MessageRecieveLOKFUNK(const CoreMessage& m);
    void MessageRecieveMAG(const CoreMessage& m);
    void attributNachricht(const CoreMessage& m);

    // link events
    void verbindungsTick();
    void socketConnected();
    void socketDisconnected();
    void socketError(const QString& error);
    void bytesEmpfangen(QByteArrayView bytes);

    // registration and reader
    void anmeldeTick();
    void readerStarten();
    void readerStoppen();
    void readerTick();
    bool regel(); // handles the head of the queue; false when it must wait for more lines
    enum class BlockEnde { Vollstaendig, Abgebrochen, Offen }; // end line in, another head first, neither
    BlockEnde blockEnde() const;
    void zeileEntfernen();
    // Removes the head line and the lines up to and including the end line (into ende_), or up
    // to the next head.
    QStringList blockNehmen();
    void eventBlock(const QString& head);
    void replyBlock(const QString& head, bool vollstaendig);
    // Takes the oldest sent command equal to `command` as answered; false when none is open.
    bool offenenBefehlNehmen(const Ecos::Command& command);
    // Handles the lines of a reply to `cmd`; returns why they were refused, empty when taken.
    QString antwortAuswerten(const Ecos::Command& cmd, const QStringList& lines);
    void attributZeilen(const Ecos::Command& cmd, const QStringList& lines);
    void eventPower(const QStringList& lines);
    void eventObjekte(const QStringList& lines, bool nurState, int eventId);
    void lokZustandMelden(const Ecos::ObjectLine& obj, const LokRecord& row);
    void replyInfo(const QStringList& lines);
    void loksAuswerten(const QStringList& lines);
    void protokolleAuswerten(const QStringList& lines);
    void magAdressenAuswerten(const QStringList& lines);
    void magNamenAuswerten(const QStringList& lines);
    // Why a module list is refused (a module out of range or named twice), empty when it is taken.
    QString moduleGueltig(const QStringList& lines);
    void moduleAuswerten();
    void alleLoksAnmelden();
    // The answers the registration waits for, in the order asked.
    struct Erwartet {
        int schritt;
        QString befehl;
        qint64 seit;
    };
    // The registration asked `befehl` in step `schritt` and waits for its reply.
    void antwortErwarten(int schritt, const QString& befehl);
    std::optional<Erwartet> erwartetFuer(const Ecos::Command& command) const;
    void antwortErhalten(const Ecos::Command& command); // its reply was taken
    void antwortTimer();                    // due when the oldest open answer is
    void antwortAusgeblieben();
    // Ends a registration that cannot complete: reported to the user, disconnected, nothing saved.
    void anmeldungAbbrechen(const QString& text);

    // helpers
    void senden(const QString& command);
    // Sends a command caused by a received line; the same command is sent at most once per
    // ReaktionSperrMs, so a station repeating a line cannot make the driver flood it.
    void reaktionSenden(const QString& command);
    void log(const QString& text);
    void verworfen(const QString& was, const QString& line); // a line refused, with what it held
    static bool lokIdGueltig(int id) { return id >= LokIdMin && id <= LokIdMax; }
    void broadcast(Msg id, Param w = {}, Param l = {});
    void zentraleLog(const QString& text); // the main window's log box
    void schrittLog(const QString& text);  // info log, and the log box where the variant says so
    // Saves a list read from the station; during the registration only once it is complete,
    // so a registration that breaks off saves nothing it read.
    void lokListeSichern();
    void magListeSichern();
    // The project settings a module list gives (S88Module, and for the ECoS 2 GleiskontaktAnzahl,
    // saved to the project file); during the registration they wait for its end.
    struct ModulEinstellungen {
        std::vector<S88Modul> module;
        int kontakte = 0;
    };
    void moduleEinstellungenSetzen(const ModulEinstellungen& einstellungen);
    void anmeldungAbschliessen(); // the last step: what was read is kept and saved
    void anmeldungVerwerfen();    // ended early: the lists as before, nothing saved
    bool verbunden() const;
    LokRecord* lok(QStringView id);
    LokRecord neueLok(const QString& id) const;
    void protokollSetzen(LokRecord& row, const QString& wort);
    void lokPlatzhalter();
    void magPlatzhalter();
    void magTabelleFuellen();
    void zugAnsichtFuellen();
    void s88TabelleVorbelegen();
    QString tag(const char* name) const;
    QString lokDatei() const;
    QString magDatei() const;

    Programm& programm_;
    Transport& transport_;
    ZentraleLogAnzeige& logBox_;
    const BetriebsDaten& zuege_;
    EcosLokUebernahme uebernahme_;
    EinstellungenSpeicher& einstellungen_;
    EcosVariante variante_;
    SymbolTables symbole_;
    Ecos::LineFramer framer_;

    Zustand zustand_ = Zustand::Getrennt;
    int schritt_ = 0;
    int versuche_ = 0;
    std::deque<QString> queue_;
    qint64 wartetSeit_ = -1; // when the head block started waiting for its end line
    bool imTick_ = false;
    std::optional<Ecos::EndLine> ende_; // the end line blockNehmen() took; nullopt when none came
    QStringList modulZeilen_; // the lines of the module list last read
    // Commands sent whose reply has not come yet, oldest first.
    struct Gesendet {
        Ecos::Command befehl;
        qint64 seit;
    };
    std::deque<Gesendet> offen_;

    std::vector<LokRecord> loks_;
    std::vector<MagRecord> mags_;
    std::array<QString, 251> magTabelle_;
    std::array<S88Record, MaxS88Module> module_;
    int modulAnzahl_ = 0;
    int kontaktAnzahl_ = 0;
    std::vector<EcosZugZeile> zugAnsicht_;
    QString letzteLok_ = QStringLiteral("0000");
    bool lokDateiDefekt_ = false;
    qint64 readerMs_ = ReaderMs;
    bool magDateiDefekt_ = false;
    std::vector<Erwartet> erwartet_;
    bool lokListeOffen_ = false; // read during the registration, saved when it completes
    bool magListeOffen_ = false;
    std::optional<ModulEinstellungen> moduleOffen_; // likewise
    // The lists as they were when the registration began, until it completes.
    struct VorAnmeldung {
        std::vector<LokRecord> loks;
        std::vector<MagRecord> mags;
        std::array<QString, 251> magTabelle;
        bool lokDateiDefekt;
        bool magDateiDefekt;
    };
    std::optional<VorAnmeldung> vorAnmeldung_;
    std::map<QString, qint64> reaktionGesendet_; // command -> when it was last sent as a reaction
};

