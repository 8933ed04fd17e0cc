// What the protocol window of an ECoS driver shows and the options it sets: the labels, the
// three logs, the module-count chooser. Plain data the driver's parts write and the window
// reads; `geaendert` (set by the driver) tells the window to read it again. UI thread.
#pragma once

#include "drivers/DriverContract.h"

#include <QString>
#include <QStringList>
#include <functional>

struct EcosProtokollModell {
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

    std::function<void()> geaendert;

    // Each log keeps its last LogMax lines.
    static constexpr int LogMax = 5000;
    static void anhaengen(QStringList& log, const QString& text)
    {
        log.append(text);
        if (log.size() > LogMax) {
            log.remove(0, log.size() - LogMax);
        }
    }
    // A line of "Info Ablauf"; the window reads it at once.
    void log(const QString& text)
    {
        anhaengen(infoLog, text);
        melden();
    }
    void melden() const
    {
        if (geaendert) {
            geaendert();
        }
    }
    void verbindungSetzen(const QString& name, const QString& ip, int port)
    {
        IpAdresse = ip;
        IpPort = port;
        VerbindungText = QStringLiteral("Verbindung %1 - Port(%2)- Ip(%3)").arg(name).arg(port).arg(ip);
    }
};
