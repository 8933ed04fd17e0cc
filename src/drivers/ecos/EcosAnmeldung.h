// The registration of an ECoS driver at its command station once the link is open: a step
// chain (1000 ms, steps 1..11) that registers at the base object, asks for the station's
// information, reads the locomotive and accessory lists and the feedback modules, and registers
// every locomotive of the project. Every question it waits for is answered within
// `AntwortWarteMs`, else the station is reported silent and the registration broken off.
// The driver is told when it completed or broke off. UI thread.
#pragma once

#include "drivers/ecos/EcosCodec.h"

#include <QString>
#include <optional>
#include <vector>

class EcosListenBestand;
class EcosSitzung;
class ZentraleLogAnzeige;
struct EcosProtokollModell;
struct EcosVariante;
class Scheduler;

class EcosAnmeldung {
public:
    // What the registration reports to its driver.
    class Abschluss {
    public:
        virtual ~Abschluss() = default;
        virtual void anmeldungAbgeschlossen() = 0;
        // Broken off: `text` says why; the driver disconnects and tells the user.
        virtual void anmeldungAbgebrochen(const QString& text) = 0;
    };
    // The lists and modules read so far in this registration.
    struct Gelesen {
        bool loks = false;
        bool protokolle = false;
        bool magAdressen = false;
        bool magNamen = false;
        bool module = false;
    };
    // A question the registration asked and waits for.
    struct Erwartet {
        int schritt;
        QString befehl;
        qint64 seit;
    };

    // Does not take ownership; everything given outlives the registration.
    EcosAnmeldung(Scheduler& scheduler, const EcosVariante& variante, EcosProtokollModell& modell, EcosSitzung& sitzung,
                  EcosListenBestand& bestand, ZentraleLogAnzeige& logBox, Abschluss& abschluss);
    ~EcosAnmeldung();

    Gelesen gelesen;
    int schritt() const { return schritt_; }

    void beginnen();
    // Stops the steps and forgets what it waits for.
    void stoppen();
    // The question `command` answers, when the registration asked it.
    std::optional<Erwartet> erwartetFuer(const Ecos::Command& command) const;
    // Its reply was taken.
    void antwortErhalten(const Ecos::Command& command);
    // Ends a registration that cannot complete: logged, reported to the driver.
    void abbrechen(const QString& text);

    // How long a step waits for the answer it needs before the station counts as silent.
    static constexpr qint64 AntwortWarteMs = 10000;

private:
    void tick();
    void fragen(int schritt, const QString& befehl); // sends and waits for the answer
    void basisobjekt();
    void informationen();
    void lokAdressen();
    void magnetartikelAdressen();
    void module();
    void abschliessen();
    void alleLoksAnmelden();
    void schrittLog(const QString& text); // info log, and the log box where the variant says so
    void antwortTimer();                  // due when the oldest open answer is
    void antwortAusgeblieben();

    Scheduler& scheduler_;
    const EcosVariante& variante_;
    EcosProtokollModell& modell_;
    EcosSitzung& sitzung_;
    EcosListenBestand& bestand_;
    ZentraleLogAnzeige& logBox_;
    Abschluss& abschluss_;
    int schritt_ = 0;
    std::vector<Erwartet> erwartet_; // in the order asked
};
