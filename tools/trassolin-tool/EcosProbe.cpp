#include "EcosProbe.h"

#include "core/Clock.h"
#include "core/CollectingDialogs.h"
#include "core/Dialogs.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "diagram/GleisBild.h"
#include "drivers/ZentraleLogAnzeige.h"
#include "operation/BetriebsDaten.h"
#include "program/BetriebsZuege.h"
#include "settings/EinstellungenSpeicher.h"
#include "vehicles/LogBuchSchreiber.h"
#include "vehicles/TFahrzeug.h"
#include "drivers/ecos/TProtokolEcos.h"
#include "drivers/transport/TcpTransport.h"
#include "settings/ProjectSettingsFile.h"
#include "settings/ZentraleNamen.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Gives the probe up on the messages that decide it.
class Watcher final : public MessageReceiver {
public:
    explicit Watcher(ProbeRahmen& rahmen) : rahmen_(rahmen) {}
    // WM_VERBINDENERROR ends the probe whatever `done` says; Abbrechen keeps only the first error,
    // so a later message cannot replace an earlier reason.
    void receive(const CoreMessage& m) override
    {
        if (m.id == Msg::WM_VERBINDENERROR) {
            rahmen_.Abbrechen(
                QStringLiteral("Zentrale konnte nicht verbunden werden (keine Verbindung nach den Verbindungsversuchen)"));
        } else if (m.id == Msg::WM_GETRENNT && !done) {
            rahmen_.Abbrechen(QStringLiteral("Die Zentrale hat die Verbindung während der Anmeldung getrennt"));
        }
    }
    // Set just before the probe broadcasts WM_TRENNEN itself, so that a WM_GETRENNT arriving after
    // that is not turned into a failure.
    bool done = false;

private:
    ProbeRahmen& rahmen_;
};

// The probe writes no project settings: the project it looks at stays as it is.
class OhneEinstellungen final : public EinstellungenSpeicher {
public:
    // Returning false means no settings are written; the project's .pro file stays untouched.
    bool SaveProjectSettings() override { return false; }
};

// The probe has no window to show the log box in; its steps are in the driver's own log too.
class OhneLogBox final : public ZentraleLogAnzeige {
public:
    void ZentraleLogZeigen() override {}
    void ZentraleLogAdd(const QString&) override {}
    void ZentraleLogVerbergen(bool) override {}
};
} // namespace

// Must name the same types as the switch in EcosProbeLaufen: 8, 7 and 5.
bool IstEcosTyp(int typ)
{
    return typ == 5 || typ == 7 || typ == 8;
}

EcosProbeResult EcosProbe(const QString& projectFolder, int timeScale, int timeoutMs)
{
    // The probe runs whatever type the project names; a type outside the switch ends with the
    // error of its default branch and no connection.
    return ProbeMit(projectFolder, timeScale, timeoutMs, EcosProbeLaufen);
}

void EcosProbeLaufen(ProbeRahmen& rahmen, ProbeResult& result)
{
    Programm& programm = *rahmen.programm;
    MessageBus& bus = rahmen.bus;
    EcosVariante variante;
    switch (programm.settings.ZentraleTyp) {
    case 8: variante = EcosVariante::EC2(); break;
    case 7: variante = EcosVariante::EC1(); break;
    case 5: variante = EcosVariante::CS1(); break;
    default:
        // The message gives the number and the readable name, e.g. "Typ 3, <name>".
        result.error = QStringLiteral("Die Zentrale des Projekts (Typ %1, %2) spricht nicht das ECoS-Protokoll")
                           .arg(programm.settings.ZentraleTyp)
                           .arg(ZentraleName(programm.settings.ZentraleTyp));
        return;
    }
    // The driver receives all of these locals, so it is declared after them and, as the language
    // destroys locals in reverse order, goes away before them.
    TcpTransport transport;
    OhneLogBox logBox;
    OhneEinstellungen einstellungen;
    LogBuchZeilen logBuch;
    TGleisBild bild(bus, programm.dialogs, programm.settings);
    FahrzeugBilder bilder;
    BetriebsDaten betrieb(bus, programm.dialogs, programm.settings, bild, bilder);
    BetriebsZuege zuege(betrieb);
    TFahrzeug fahrzeuge(bus, programm.clock, programm.dialogs, programm, programm.settings, programm.parameters, logBuch);
    TProtokolEcos driver(bus, programm.scheduler, programm.dialogs, programm, programm.settings, programm.zentrale,
                         transport, logBox, zuege, fahrzeuge, einstellungen, variante);
    // These flags are set before the connect broadcast so that the registration already runs with
    // them.
    driver.modell().LoksImmerVonZentraleLaden = true;
    driver.modell().MagnetartikelImmerVonZentraleLaden = true;
    driver.modell().GleisspannungLassen = true;
    Watcher watcher(rahmen);
    bus.attach(&driver);
    bus.attach(&watcher);
    const int typ = variante.typ;
    result.report << QStringLiteral("Zentrale: %1 an %2:%3")
                         .arg(ZentraleName(typ), programm.settings.IpAddress)
                         .arg(programm.settings.IpPort);
    // The deadline runs once the link is up.
    QObject::connect(&driver, &TProtokolEcos::changed, &driver, [&] {
        // `changed` fires many times during registration; FristStarten acts only on its first
        // call, so the deadline is started once, at the first change that finds the station
        // connected.
        if (programm.zentrale.ZentraleVerbunden) {
            rahmen.FristStarten();
        }
    });
    bus.broadcast(Msg::WM_VERBINDEN, typ, 0);
    // Polled every 5 ms; on timeout the message names the driver's current step, which shows how
    // far the registration got.
    const bool fertig = rahmen.Laufen(
        [&] { return driver.zustand() == TProtokolEcos::Zustand::Betrieb; },
        [&] { return QStringLiteral("Die Anmeldung wurde nicht rechtzeitig fertig (Schritt %1)").arg(driver.schritt()); });
    if (!fertig) {
        // The error is already recorded here. The flag keeps the disconnect that follows our own
        // WM_TRENNEN from being reported as a second cause.
        watcher.done = true;
        result.error = rahmen.Fehler();
        bus.broadcast(Msg::WM_TRENNEN, typ, 0);
        // The bus outlives this function while the watcher and the driver do not, so both must be
        // detached before returning.
        bus.detach(&watcher);
        bus.detach(&driver);
        return;
    }
    result.ok = true;
    result.report << driver.modell().ZentraleLabel + u' ' + driver.modell().ProtokolLabel + QStringLiteral(", ") + driver.modell().ApplikationLabel
                         + QStringLiteral(", ") + driver.modell().HardwareLabel;
    result.report << QStringLiteral("Loks: %1").arg(driver.loks().size());
    for (const LokRecord& lok : driver.loks()) {
        result.report << QStringLiteral("  %1 Adresse %2 %3 %4 Fahrstufen \"%5\"")
                             .arg(lok.Key)
                             .arg(lok.Addr)
                             .arg(lok.Protokoll)
                             .arg(lok.Fahrstufen)
                             .arg(lok.Name);
    }
    result.report << QStringLiteral("Magnetartikel: %1").arg(driver.magnetArtikel().size());
    for (const MagRecord& mag : driver.magnetArtikel()) {
        result.report << QStringLiteral("  %1 Adresse %2 \"%3\"").arg(mag.Id).arg(mag.Addr).arg(mag.Name);
    }
    result.report << QStringLiteral("Rückmeldemodule: %1 (%2 Gleiskontakte)").arg(driver.modulAnzahl()).arg(driver.kontaktAnzahl());
    for (int i = 0; i < driver.modulAnzahl(); ++i) {
        // driver.module() is indexed with size_t. The loop counts up to modulAnzahl(), which is
        // also the module count reported above.
        const S88Record& m = driver.module()[static_cast<size_t>(i)];
        result.report << QStringLiteral("  %1: %2(%3)").arg(i + 1).arg(m.Label, m.Id);
    }
    // Reads the power state as the station reported it; the flag set earlier leaves it as it was.
    result.report << QStringLiteral("Gleisspannung: %1 (unverändert)").arg(driver.modell().Power ? QStringLiteral("an") : QStringLiteral("aus"));
    watcher.done = true;
    bus.broadcast(Msg::WM_TRENNEN, typ, 0);
    bus.detach(&watcher);
    bus.detach(&driver);
}
