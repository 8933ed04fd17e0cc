/*
 * Driver for the ECoS-family command stations. receive() takes bus messages, handles status
 * reports itself and routes orders for its type to handlers that send through the session or work
 * on the lists. It is the receiver of the session's reports and the registration's callback
 * target, so link events and finished or aborted registrations come back here and are passed on to
 * regeln_, bestand_ and anmeldung_. The variant supplies the type used in the message filter and
 * most broadcasts. Model changes reach the UI through changed(), which the model's geaendert
 * callback raises until destruction.
 */
#include "drivers/ecos/TProtokolEcos.h"

#include "drivers/ZentraleLogAnzeige.h"
#include "settings/Programm.h"
#include "vehicles/LokUebernahme.h"

// The members built from variante_ read the moved-in copy, so variante_ must be initialised before
// them. sitzung_ and anmeldung_ get *this as the receiver of their reports.
TProtokolEcos::TProtokolEcos(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                             ProjectSettings& settings, ZentraleZustand& zentrale, Transport& transport,
                             ZentraleLogAnzeige& logBox, const ProjektZuege& zuege, LokUebernahme& uebernahme,
                             EinstellungenSpeicher& einstellungen, EcosVariante variante)
    : bus_(bus),
      dialogs_(dialogs),
      settings_(settings),
      zentrale_(zentrale),
      logBox_(logBox),
      zuege_(zuege),
      variante_(std::move(variante)),
      uebernahme_(uebernahme, dialogs, variante_.typ),
      bestand_(projekt, variante_, modell_),
      sitzung_(scheduler, zentrale, transport, variante_, modell_, *this),
      anmeldung_(scheduler, variante_, modell_, sitzung_, bestand_, logBox, *this),
      regeln_(bus, projekt, settings, einstellungen, variante_, modell_, sitzung_, bestand_, anmeldung_)
{
    modell_.MagnetartikelImmerVonZentraleLaden = variante_.magnetartikelImmerLadenStart;
    // The model takes the variant's display name and keeps its current address and port.
    modell_.verbindungSetzen(name(), modell_.IpAdresse, modell_.IpPort);
    modell_.geaendert = [this] { Q_EMIT changed(); };
}

TProtokolEcos::~TProtokolEcos()
{
    // Cleared so that a later model change cannot emit from a destroyed driver.
    modell_.geaendert = nullptr;
}

void TProtokolEcos::broadcast(Msg id, Param w, Param l)
{
    bus_.broadcast(id, std::move(w), std::move(l));
}

void TProtokolEcos::sendeBefehl(const QString& command)
{
    // Blank input sends nothing; anything else is sent trimmed.
    if (!command.trimmed().isEmpty()) {
        sitzung_.senden(command.trimmed());
    }
}

// ---- messages ------------------------------------------------------------------------------------------

void TProtokolEcos::receive(const CoreMessage& m)
{
    // Status messages stop here even when another station type is active, so they never reach
    // auftrag().
    if (zustandsNachricht(m)) {
        return;
    }
    if (IsForDriver(m, DriverTypes{{variante_.typ}, variante_.powerOff}, settings_.ZentraleTyp)) {
        auftrag(m);
    }
}

// Reports of the command station carry 0 or the type; they concern the active driver.
bool TProtokolEcos::zustandsNachricht(const CoreMessage& m)
{
    // Reports are applied only by the active driver; WM_DEBUG below is applied whatever the active
    // type.
    const bool aktiv = settings_.ZentraleTyp == variante_.typ;
    switch (m.id) {
    case Msg::WM_POWERON:
    case Msg::WM_POWEROFF:
        if (aktiv) {
            modell_.Power = m.id == Msg::WM_POWERON;
            modell_.log(modell_.Power ? QStringLiteral("MessageRecieve POWERON") : QStringLiteral("MessageRecieve POWEROFF"));
        }
        return true;
    case Msg::WM_GETRENNT:
        if (aktiv) {
            modell_.log(QStringLiteral("MessageRecieve GETRENNT"));
            modell_.LeseKnoepfeAktiv = false;
        }
        return true;
    case Msg::WM_VERBINDENERROR:
        if (aktiv) {
            modell_.log(QStringLiteral("MessageRecieve VERBINDENERROR"));
            modell_.log(QStringLiteral("Verbindung nicht möglich"));
            logBox_.ZentraleLogAdd(QStringLiteral("Verbindung nicht möglich"));
            anmeldung_.stoppen();
        }
        return true;
    case Msg::WM_SYSTEM_IP_PORT:
        if (aktiv) {
            modell_.log(QStringLiteral("MessageRecieve IP") + m.w.toText() + QStringLiteral(" Port : ") + QString::number(m.l.toInt()));
            modell_.verbindungSetzen(name(), m.w.toText(), m.l.toInt());
        }
        return true;
    case Msg::WM_DEBUG:
        // Only 0 or 1 change the debug view; any other value is ignored.
        if (m.w.toNumber() == 0 || m.w.toNumber() == 1) {
            modell_.DebugSichtbar = m.w.toNumber() == 1;
            modell_.melden();
        }
        return true;
    default:
        return false;
    }
}

void TProtokolEcos::auftrag(const CoreMessage& m)
{
    switch (m.id) {
    case Msg::WM_SHOWPROTOKOL:
        Q_EMIT zeigenAngefordert();
        break;
    case Msg::WM_VERBINDEN:
        MessageRecieveVERBINDEN();
        break;
    case Msg::WM_VERBUNDEN:
        MessageRecieveVERBUNDEN();
        break;
    case Msg::WM_TRENNEN:
        MessageRecieveTRENNEN();
        break;
    case Msg::WM_POWERON_SENDEN:
    case Msg::WM_POWEROFF_SENDEN:
        // Power commands go out only on a signed-on link; otherwise the message is dropped
        // silently.
        if (sitzung_.verbunden()) {
            sitzung_.senden(m.id == Msg::WM_POWERON_SENDEN ? Ecos::setGo() : Ecos::setStop());
        }
        break;
    case Msg::WM_OPEN_LOKLISTE:
        MessageRecieveOPEN_LOKLISTE();
        break;
    case Msg::WM_OPEN_MAGNETARTLISTE:
        MessageRecieveOPEN_MAGNETARTLISTE();
        break;
    case Msg::WM_OPEN_S88_MAX:
        MessageRecieveOPEN_S88_MAX();
        break;
    case Msg::WM_S88_ANZ_ABFRAGE:
        // Only modules actually read are evaluated: before the first reply the contact count
        // would otherwise be set to 0 and saved.
        if (anmeldung_.gelesen.module) {
            regeln_.moduleAuswerten();
        }
        break;
    case Msg::WM_LOK_DATEN_VERGLEICHEN:
        MessageRecieveLOK_DATEN_VERGLEICHEN();
        break;
    case Msg::WM_LOK_UBERNEHMEN:
        if (uebernahme_.aktiv()) {
            uebernahme_.AuswahlGemeldet(m.l.toNumber() == 0, bestand_.lok(uebernahme_.id()));
            Q_EMIT changed();
        }
        break;
    case Msg::WM_MAGVERGLEICHEN:
        MessageRecieveMAGVERGLEICHEN();
        break;
    case Msg::WM_LOKSPEED:
    case Msg::WM_LOKDIR:
    case Msg::WM_LOKFUNK:
        lokBefehl(m);
        break;
    case Msg::WM_MAG:
        MessageRecieveMAG(m);
        break;
    case Msg::WM_LOCOADDR:
    case Msg::WM_LOCONAME:
    case Msg::WM_LOCOPROTOCOL:
    case Msg::WM_LOCOSYMBOL:
    case Msg::WM_LOCOFUNCSYMBOL:
    case Msg::WM_LOCOFUNC:
    case Msg::WM_LOCODESC:
    case Msg::WM_LOCOFUNCDESC:
    case Msg::WM_LOCOFUNCEXIST:
        regeln_.attributNachricht(m);
        break;
    default:
        break;
    }
}

// ---- the link --------------------------------------------------------------------------------------------

void TProtokolEcos::MessageRecieveVERBINDEN()
{
    // A new attempt starts only when the session is Getrennt or its transport is closed. It clears
    // the info log so the log shows only this attempt.
    if (sitzung_.zustand() != Zustand::Getrennt && sitzung_.offen()) {
        return; // already connected or connecting on an open link
    }
    modell_.infoLog.clear();
    modell_.log(QStringLiteral("MessageRecieve VERBINDEN"));
    logBox_.ZentraleLogZeigen();
    logBox_.ZentraleLogAdd(QStringLiteral("MessageRecieve VERBINDEN"));
    sitzung_.verbinden(settings_.IpAddress, settings_.IpPort);
    modell_.melden();
}

void TProtokolEcos::sitzungVerbunden()
{
    // WM_VERBUNDEN is the id that auftrag() routes to MessageRecieveVERBUNDEN(), which starts the
    // registration.
    broadcast(Msg::WM_VERBUNDEN, variante_.typ, 0);
}

void TProtokolEcos::MessageRecieveVERBUNDEN()
{
    modell_.log(QStringLiteral("MessageRecieve VERBUNDEN"));
    const QString ip = QStringLiteral("IP ") + sitzung_.gegenstelle() + QStringLiteral(" verbunden");
    // The queued "IP ... verbunden" line is taken by the session's reader as its status line and
    // marks the station as linked there too.
    sitzung_.zeileAnstellen(ip);
    EcosProtokollModell::anhaengen(modell_.debugLog, ip);
    logBox_.ZentraleLogAdd(ip);
    modell_.StatusText = ip;
    zentrale_.ZentraleVerbunden = true;
    // Earlier registration results are discarded, and the lists and registration are prepared
    // before the reader starts, so the first line read meets a fresh registration.
    regeln_.anmeldungVerwerfen();
    bestand_.anmeldungBeginnen();
    anmeldung_.beginnen();
    sitzung_.anmeldenBeginnen();
    modell_.LeseKnoepfeAktiv = true;
    modell_.melden();
}

void TProtokolEcos::sitzungFehler()
{
    logBox_.ZentraleLogVerbergen(false);
    modell_.melden();
}

void TProtokolEcos::verbindenFehlgeschlagen()
{
    broadcast(Msg::WM_VERBINDENERROR, 0, 0);
}

void TProtokolEcos::sitzungGetrennt(bool warAngemeldet)
{
    anmeldung_.stoppen();
    anmeldungVerwerfen();
    // WM_GETRENNT is broadcast only when the link had reached registration; an end while
    // connecting only resets the registration.
    if (warAngemeldet) {
        zentrale_.ZentraleVerbunden = false;
        broadcast(Msg::WM_GETRENNT, 0, 0);
    }
    modell_.melden();
}

void TProtokolEcos::MessageRecieveTRENNEN()
{
    sitzung_.anhalten();
    anmeldung_.stoppen();
    // Without a signed-on open link nothing is released, and the session closes and forgets its
    // state at once.
    if (!zentrale_.ZentraleVerbunden || !sitzung_.offen()) {
        anmeldungVerwerfen();
        sitzung_.schliessen(true);
        return;
    }
    modell_.log(QStringLiteral("MessageRecieve TRENNEN"));
    // Releases are sent while the link is still open. schliessen(false) keeps the session state,
    // so the later end of the link reports it as registered.
    allesFreigeben();
    sitzung_.schliessen(false);
    // From here verbunden() is false, so bus commands stop before the link actually ends.
    zentrale_.ZentraleVerbunden = false;
    anmeldungVerwerfen(); // the link's end may come later
    modell_.melden();
}

void TProtokolEcos::allesFreigeben()
{
    // Each locomotive row loses view and control locally and is released at the station.
    for (LokRecord& row : bestand_.loks) {
        row.View = false;
        row.Control = false;
        sitzung_.senden(Ecos::releaseControl(row.Key));
    }
    sitzung_.senden(Ecos::releaseView(10));
    for (const MagRecord& mag : bestand_.mags) {
        sitzung_.senden(Ecos::releaseControl(mag.Id));
    }
    sitzung_.senden(Ecos::releaseView(11));
    sitzung_.senden(Ecos::releaseView(20));
    // The modules registered are released by their own ids (detectors too).
    for (int i = 0; i < bestand_.modulAnzahl; ++i) {
        if (const std::optional<int> id = Ecos::number(bestand_.module[static_cast<size_t>(i)].Id)) {
            sitzung_.senden(Ecos::releaseView(*id));
        }
    }
    sitzung_.senden(Ecos::releaseView(26));
    // Track power is switched off and reported only when GleisspannungLassen is not set.
    if (!modell_.GleisspannungLassen) {
        sitzung_.senden(Ecos::setStop());
        broadcast(Msg::WM_POWEROFF, variante_.typ, 0);
    }
    sitzung_.senden(Ecos::releaseView(1));
}

void TProtokolEcos::eventEmpfangen(int eventId, const QStringList& lines)
{
    regeln_.eventEmpfangen(eventId, lines);
}

void TProtokolEcos::antwortEmpfangen(const QString& head, const Ecos::Command& befehl, const QStringList& lines,
                                     const Ecos::EndLine& ende)
{
    regeln_.antwortEmpfangen(head, befehl, lines, ende);
}

// ---- registration ---------------------------------------------------------------------------------------

// What the registration read is kept only once it is complete: the lists are saved, the module
// count goes into the project settings (and its file).
void TProtokolEcos::anmeldungAbgeschlossen()
{
    bestand_.anmeldungAbschliessen();
    regeln_.anmeldungAbschliessen();
}

// Disconnected first, as the user's disconnect does (WM_GETRENNT follows from the closed link);
// nothing read so far is saved, and what the station sent after it is not read. The dialog
// comes last, so no registration or reader step can run while it is open.
void TProtokolEcos::anmeldungAbgebrochen(const QString& text)
{
    MessageRecieveTRENNEN();
    // Lines still queued are dropped, so nothing received after the abort is handled.
    sitzung_.queueLeeren();
    dialogs_.information(text);
}

// A registration that ended before its last step leaves nothing behind that a later save could
// write: the lists go back to what they were before it, the module count is not taken.
void TProtokolEcos::anmeldungVerwerfen()
{
    regeln_.anmeldungVerwerfen();
    if (bestand_.anmeldungVerwerfen()) {
        modell_.log(QStringLiteral("Anmeldung nicht abgeschlossen : von der Zentrale Gelesenes verworfen"));
    }
}

// ---- lists ----------------------------------------------------------------------------------------------

void TProtokolEcos::MessageRecieveOPEN_LOKLISTE()
{
    modell_.log(QStringLiteral("MessageRecieve OPEN_LOKLISTE -> Open_LokListe"));
    // geladen goes into the broadcast; nothing is broadcast when the loaded list is empty.
    const int geladen = bestand_.lokListeLaden();
    modell_.melden();
    if (bestand_.loks.empty()) {
        return;
    }
    modell_.StatusText = QStringLiteral("Loks aus Datei geladen : %1").arg(bestand_.loks.size());
    zugAnsichtFuellen();
    broadcast(Msg::WM_OPEN_LOKLISTE_OK, variante_.typ, geladen);
}

void TProtokolEcos::MessageRecieveOPEN_MAGNETARTLISTE()
{
    modell_.log(QStringLiteral("MessageRecieve OPEN_MAGNETARTLISTE -> Open_MagnetArtListe"));
    const int geladen = bestand_.magListeLaden();
    modell_.melden();
    if (bestand_.mags.empty()) {
        return;
    }
    broadcast(Msg::WM_OPEN_MAGNETARTLISTE_OK, geladen, variante_.typ);
}

void TProtokolEcos::s88TabelleVorbelegen()
{
    // Example: 40 contacts give 40 / 16 = 2 modules, so rows 1 and 2 become "S88 1" and "S88 2"
    // and every other row is emptied.
    const int anzahl = std::clamp(settings_.GleiskontaktAnzahl / 16, 0, MaxS88Module);
    for (int n = 1; n <= MaxS88Module; ++n) {
        bestand_.module[static_cast<size_t>(n - 1)] =
            n <= anzahl ? S88ModulFuerNummer(n, QStringLiteral("S88 %1").arg(n)) : S88Record{};
    }
    modell_.ModulAuswahlAnzahl = MaxS88Module;
    modell_.ModulAuswahl = anzahl;
    modell_.ModulAuswahlAktiv = true;
}

void TProtokolEcos::ModulAnzahlWaehlen(int entry)
{
    if (!modell_.ModulAuswahlAktiv || entry < 1 || entry > MaxS88Module) {
        return;
    }
    // Example: entry 3 stores 48 contacts. The settings are marked changed only when the count
    // differs.
    if (settings_.GleiskontaktAnzahl != entry * 16) {
        settings_.GleiskontaktAnzahl = entry * 16;
        settings_.SettingsChanged = true;
    }
    s88TabelleVorbelegen();
    modell_.melden();
}

void TProtokolEcos::S88Einlesen()
{
    // The reader is slowed before the queries go out.
    sitzung_.langsamLesen();
    sitzung_.senden(Ecos::requestView(26));
    sitzung_.senden(Ecos::queryFeedbackModules());
}

void TProtokolEcos::MessageRecieveOPEN_S88_MAX()
{
    modell_.log(QStringLiteral("MessageRecieve OPEN_S88_MAX -> S88PanelsZeichnen"));
    s88TabelleVorbelegen();
    broadcast(Msg::WM_OPEN_S88_MAX_OK, 0, variante_.typ);
}

void TProtokolEcos::zugAnsichtFuellen()
{
    zugAnsicht_.clear();
    for (const ProjektZug& zug : zuege_.ProjektZugListe()) {
        EcosZugZeile z;
        z.ZugNr = zug.ZugNr;
        z.Addr = zug.Addr;
        z.Name = zug.Name;
        // With idMitLAlsNull (CS1), a station id such as "L5" shows as "0000"; other ids are shown
        // unchanged.
        z.EcosId = variante_.idMitLAlsNull && zug.StationsId.startsWith(u'L') ? QStringLiteral("0000") : zug.StationsId;
        z.Protokoll = zug.Protokoll;
        zugAnsicht_.push_back(z);
    }
}

void TProtokolEcos::MessageRecieveLOK_DATEN_VERGLEICHEN()
{
    modell_.log(QStringLiteral("MessageRecieve LOK_DATEN_VERGLEICHEN -> LokomotiveVSTVergleichenMitFahrzeugVST"));
    zugAnsichtFuellen();
    const std::vector<ProjektZug> zuege = zuege_.ProjektZugListe();
    // Each row is reset before matching, so a locomotive that is no longer in the project loses
    // its mark. When several trains carry its id, the last one's ZugNr stays.
    for (LokRecord& row : bestand_.loks) {
        row.InDatenbank = false;
        row.Mark.clear();
        row.ZugNr = -1;
        for (const ProjektZug& zug : zuege) {
            if (zug.StationsId == row.Key) {
                row.ZugNr = zug.ZugNr;
                row.InDatenbank = true;
                row.Mark = QStringLiteral("V");
            }
        }
        // Train view rows are matched by ZugNr, so only rows tied to a locomotive found in the
        // database get "V" and Verbunden.
        for (EcosZugZeile& z : zugAnsicht_) {
            if (row.InDatenbank && z.ZugNr == row.ZugNr) {
                z.Mark = QStringLiteral("V");
                z.Verbunden = true;
            }
        }
    }
    modell_.log(QStringLiteral("Send WM_LOK_DATEN_VERGLEICHEN_OK"));
    Q_EMIT changed();
    broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN_OK, 0, variante_.typ);
}

void TProtokolEcos::MessageRecieveMAGVERGLEICHEN()
{
    modell_.log(QStringLiteral("MessageRecieve_MAGVERGLEICHEN"));
    const std::vector<MagRecord> mags = bestand_.mags; // a receiver may reload the list
    for (const MagRecord& mag : mags) {
        // Only accessories with a name are sent.
        if (!mag.Name.isEmpty()) {
            broadcast(Msg::WM_MAGIDSENDEN, mag.Addr, mag.Name);
        }
    }
}

// ---- commands -------------------------------------------------------------------------------------------

void TProtokolEcos::lokBefehl(const CoreMessage& m)
{
    const QString id = m.w.toText();
    // Like every other command, these need the link.
    if (!sitzung_.verbunden() || !bestand_.lok(id)) {
        return;
    }
    QString befehl;
    if (m.id == Msg::WM_LOKSPEED) {
        modell_.log(QStringLiteral("MessageRecieve LOKSPEED ID : ") + id + QStringLiteral(" Speed : ") + QString::number(m.l.toInt()));
        befehl = Ecos::setSpeed(id, m.l.toInt());
    } else if (m.id == Msg::WM_LOKDIR) {
        modell_.log(QStringLiteral("MessageRecieve LOKDIR ID : ") + id + QStringLiteral(" Dir : ") + QString::number(m.l.toInt()));
        befehl = Ecos::setDirection(id, m.l.toInt());
    } else {
        // Bits 16 to 23 of l are the function and bits 0 to 7 the value: 0x00050001 gives function
        // 5, value 1.
        const int f = static_cast<int>((m.l.toNumber() >> 16) & 0xFF);
        const int v = static_cast<int>(m.l.toNumber() & 0xFF);
        modell_.log(QStringLiteral("MessageRecieve LOKFUNK ID : %1 Funktion : %2 Wert : %3").arg(id).arg(f).arg(v));
        befehl = Ecos::setFunction(id, f, v);
    }
    // Control is requested before every command, not only before a locomotive's first one.
    sitzung_.senden(Ecos::requestControl(id));
    sitzung_.senden(befehl);
}

void TProtokolEcos::MessageRecieveMAG(const CoreMessage& m)
{
    const int adresse = m.w.toInt();
    // Any non-zero position counts as 1.
    const int stellung = m.l.toInt() != 0 ? 1 : 0;
    if (!sitzung_.verbunden()) {
        return;
    }
    if (adresse < 0 || adresse > 250) {
        modell_.log(QStringLiteral("MessageRecieve MAG Adresse außerhalb der Tabelle : %1").arg(adresse));
        return;
    }
    const QString id = bestand_.magTabelle[static_cast<size_t>(adresse)];
    // A table entry of "00000" sends nothing.
    if (id == u"00000") {
        return;
    }
    modell_.log(QStringLiteral("MessageRecieve MAG Adresse : %1 Zustand :%2").arg(adresse).arg(stellung));
    // Each time, the accessory view is requested, control is taken and then the state is set, in
    // that order.
    sitzung_.senden(Ecos::requestView(11));
    sitzung_.senden(Ecos::requestControl(id));
    sitzung_.senden(Ecos::setState(id, stellung));
}

void TProtokolEcos::lokEinlesen(int row)
{
    if (row < 0 || row >= static_cast<int>(bestand_.loks.size()) || !sitzung_.verbunden()) {
        return;
    }
    const QString id = bestand_.loks[static_cast<size_t>(row)].Key;
    for (const char* attr : {"addr", "name", "protocol", "locodesc"}) {
        sitzung_.senden(Ecos::getAttribute(id, QLatin1String(attr)));
    }
    // letzteLok records the locomotive these queries were sent for.
    bestand_.letzteLok = id;
}

bool TProtokolEcos::lesenFragen(int row, const QString& was)
{
    // An out-of-range row returns false without asking.
    if (row < 0 || row >= static_cast<int>(bestand_.loks.size())) {
        return false;
    }
    return dialogs_.yesNo(bestand_.loks[static_cast<size_t>(row)].Name + u'\r' + was + name() + QStringLiteral(" laden \r")
                          + QStringLiteral("Dies kann etwas dauern"));
}

void TProtokolEcos::lokFunktionenEinlesen(int row, int von, int bis)
{
    // From function 17 up, only a notice is shown and nothing is sent, whatever the link state.
    if (von >= 17) {
        dialogs_.information(QStringLiteral("Funktionen 17-28 aus Zentrale ") + name()
                             + QStringLiteral(" laden \rIn Trassolin derzeit nur 16 Funktionen möglich"));
        return;
    }
    if (row < 0 || row >= static_cast<int>(bestand_.loks.size()) || !sitzung_.verbunden()) {
        return;
    }
    const QString id = bestand_.loks[static_cast<size_t>(row)].Key;
    // The range is clamped to 1..16: von 0 and bis 28 query functions 1 to 16.
    for (int n = std::max(von, 1); n <= std::min(bis, 16); ++n) {
        sitzung_.senden(Ecos::getFuncSymbol(id, n));
    }
}

// ---- taking a locomotive into the vehicle database ---------------------------------------------------

ZentralenLok TProtokolEcos::alsZentralenLok(const LokRecord& row)
{
    ZentralenLok lok;
    lok.Id = row.Key;
    lok.Name = row.Name;
    lok.Adresse = row.Addr;
    lok.Protokoll = row.Protokoll;
    lok.Fahrstufen = row.Fahrstufen;
    // Functions 1 to 16 take index n - 1 of the row's arrays; the second field is always 0.
    for (int n = 1; n <= 16; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        lok.Funktionen.push_back({n, 0, row.FunktionBeschreibung[i], row.Funktionen[i]});
    }
    return lok;
}

std::vector<ZentralenLok> TProtokolEcos::ZentralenLoks() const
{
    std::vector<ZentralenLok> liste;
    for (const LokRecord& row : bestand_.loks) {
        liste.push_back(alsZentralenLok(row));
    }
    return liste;
}

bool TProtokolEcos::UebernahmeStarten(int row)
{
    if (row < 0 || row >= static_cast<int>(bestand_.loks.size()) || !uebernahme_.Starten(bestand_.loks[static_cast<size_t>(row)])) {
        return false;
    }
    Q_EMIT changed();
    return true;
}

void TProtokolEcos::UebernahmeAuswahl(FahrzeugKnoten* knoten)
{
    uebernahme_.Auswahl(knoten);
}

FahrzeugKnoten* TProtokolEcos::UebernahmeOk()
{
    // A locomotive is passed only while a takeover is active and its row is still in the list.
    LokRecord* row = uebernahme_.aktiv() ? bestand_.lok(uebernahme_.id()) : nullptr;
    const std::optional<ZentralenLok> zentralenLok = row != nullptr ? std::optional(alsZentralenLok(*row)) : std::nullopt;
    FahrzeugKnoten* neu = uebernahme_.Ok(zentralenLok ? &*zentralenLok : nullptr);
    // A created vehicle marks the row as in the database and refreshes the train view.
    if (neu != nullptr) {
        row->InDatenbank = true;
        row->Mark = QStringLiteral("V");
        zugAnsichtFuellen();
    }
    Q_EMIT changed();
    return neu;
}

void TProtokolEcos::UebernahmeAbbrechen()
{
    // When no takeover is active nothing happens, not even changed().
    if (uebernahme_.aktiv()) {
        uebernahme_.Beenden();
        Q_EMIT changed();
    }
}
