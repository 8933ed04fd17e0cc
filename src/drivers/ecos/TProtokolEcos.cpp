#include "drivers/ecos/TProtokolEcos.h"

#include "settings/Programm.h"
#include "drivers/ZentraleLogAnzeige.h"
#include "drivers/ecos/EcosListen.h"
#include "drivers/transport/Transport.h"
#include "operation/BetriebsDaten.h"
#include "operation/Zug.h"
#include "settings/EinstellungenSpeicher.h"
#include "settings/ZentraleNamen.h"
#include "vehicles/LokUebernahme.h"

#include <QFileInfo>
#include <set>

namespace {
constexpr int LogMax = 5000;

void append(QStringList& log, const QString& text)
{
    log.append(text);
    if (log.size() > LogMax) {
        log.remove(0, log.size() - LogMax);
    }
}

// Placeholder locomotives and accessories of a project without list files.
struct LokPlatz {
    const char* id;
    const char* name;
    int addr;
    const char* protokoll;
};
constexpr LokPlatz kLokPlatzhalter[] = {
    {"1002", "V 160", 16, "MFX"},
    {"1078", "DB 103 137-6", 80, "MM14"},
    {"1004", "DB 295 Cargo", 29, "MFX"},
    {"1007", "Br 55", 55, "MFX"},
};
} // namespace

EcosVariante EcosVariante::EC2()
{
    EcosVariante v;
    v.typ = 8;
    v.konstante = QStringLiteral("WM_EC2_PROTOKOL");
    v.dateiPrefix = QStringLiteral("EC2");
    v.symbolSuffix = QStringLiteral("cs1");
    v.editorText = QStringLiteral("EC2 : ");
    return v;
}

EcosVariante EcosVariante::EC1()
{
    EcosVariante v;
    v.typ = 7;
    v.konstante = QStringLiteral("WM_EC1_PROTOKOL");
    v.dateiPrefix = QStringLiteral("EC1");
    v.symbolSuffix = QStringLiteral("EC1");
    v.zeilenVerbinden = false;
    v.funktionsTexteLeer = false;
    v.modulPositionAusTabelle = false;
    v.modulAuswertungSetztKontakte = false;
    v.attributeErweitert = false;
    v.magnetartikelImmerLadenStart = false;
    v.schritteImZentraleLog = false;
    v.editorText = QStringLiteral("EC1 : ");
    return v;
}

EcosVariante EcosVariante::CS1()
{
    EcosVariante v = EC1();
    v.typ = 5;
    v.konstante = QStringLiteral("WM_CS1_PROTOKOL");
    v.dateiPrefix = QStringLiteral("CS1");
    v.symbolSuffix = QStringLiteral("cs1");
    v.detektorEvents = false;
    v.idMitLAlsNull = true;
    v.editorText = QStringLiteral("CS1 : ");
    v.powerOff = PowerOffTest::ZentraleTyp;
    return v;
}

TProtokolEcos::TProtokolEcos(Programm& programm, Transport& transport, ZentraleLogAnzeige& logBox, const BetriebsDaten& zuege,
                             LokUebernahme& uebernahme, EinstellungenSpeicher& einstellungen, EcosVariante variante)
    : programm_(programm),
      transport_(transport),
      logBox_(logBox),
      zuege_(zuege),
      uebernahme_(uebernahme, programm.dialogs, variante.typ),
      einstellungen_(einstellungen),
      variante_(std::move(variante))
{
    symbole_ = SymbolTables::load(programm_.programFolder, variante_.symbolSuffix);
    MagnetartikelImmerVonZentraleLaden = variante_.magnetartikelImmerLadenStart;
    magTabelle_.fill(QStringLiteral("00000"));
    VerbindungText = QStringLiteral("Verbindung %1 - Port(%2)- Ip(%3)").arg(name()).arg(IpPort).arg(IpAdresse);
    transport_.onConnected = [this] { socketConnected(); };
    transport_.onDisconnected = [this] { socketDisconnected(); };
    transport_.onError = [this](const QString& error) { socketError(error); };
    transport_.onReceived = [this](QByteArrayView bytes) { bytesEmpfangen(bytes); };
}

TProtokolEcos::~TProtokolEcos()
{
    programm_.scheduler.cancel(tag("verbinden"));
    programm_.scheduler.cancel(tag("anmelden"));
    programm_.scheduler.cancel(tag("reader"));
    programm_.scheduler.cancel(tag("antwort"));
    transport_.onConnected = nullptr;
    transport_.onDisconnected = nullptr;
    transport_.onError = nullptr;
    transport_.onReceived = nullptr;
}

QString TProtokolEcos::name() const
{
    return ZentraleName(variante_.typ);
}

QString TProtokolEcos::tag(const char* name) const
{
    return QStringLiteral("TProtokol%1.%2").arg(variante_.dateiPrefix, QLatin1String(name));
}

QString TProtokolEcos::lokDatei() const
{
    return programm_.projectFolder() + variante_.dateiPrefix + QStringLiteral("Loks.lda");
}

QString TProtokolEcos::magDatei() const
{
    return programm_.projectFolder() + variante_.dateiPrefix + QStringLiteral("MagnetArt.ma2");
}

bool TProtokolEcos::readerLaeuft() const
{
    return programm_.scheduler.isPending(tag("reader"));
}

bool TProtokolEcos::verbunden() const
{
    return programm_.ZentraleVerbunden && transport_.isOpen();
}

void TProtokolEcos::log(const QString& text)
{
    append(infoLog, text);
    Q_EMIT changed();
}

void TProtokolEcos::zentraleLog(const QString& text)
{
    logBox_.ZentraleLogAdd(text);
}

void TProtokolEcos::schrittLog(const QString& text)
{
    log(text);
    if (variante_.schritteImZentraleLog) {
        zentraleLog(text);
    }
}

void TProtokolEcos::broadcast(Msg id, Param w, Param l)
{
    programm_.bus.broadcast(id, std::move(w), std::move(l));
}

void TProtokolEcos::senden(const QString& command)
{
    transport_.send(Ecos::encodeCommand(command));
    append(debugLog, Ecos::toString(command, true));
    // The station answers every command; its reply is taken only as the answer to one sent.
    const qint64 jetzt = programm_.scheduler.now();
    while (!offen_.empty() && (jetzt - offen_.front().seit > AntwortVerfallMs || offen_.size() >= MaxOffen)) {
        offen_.pop_front();
    }
    if (std::optional<Ecos::Command> befehl = Ecos::parseCommand(command)) {
        offen_.push_back({std::move(*befehl), jetzt});
    }
}

void TProtokolEcos::reaktionSenden(const QString& command)
{
    const qint64 jetzt = programm_.scheduler.now();
    const auto it = reaktionGesendet_.find(command);
    if (it != reaktionGesendet_.end() && jetzt - it->second < ReaktionSperrMs) {
        return;
    }
    // Entries whose block time has passed are dropped, so the table stays as small as one
    // second's distinct reactions.
    std::erase_if(reaktionGesendet_, [jetzt](const auto& entry) { return jetzt - entry.second >= ReaktionSperrMs; });
    reaktionGesendet_[command] = jetzt;
    senden(command);
}

void TProtokolEcos::verworfen(const QString& was, const QString& line)
{
    log(was + QStringLiteral(" verworfen : ") + line);
}

void TProtokolEcos::sendeBefehl(const QString& command)
{
    if (!command.trimmed().isEmpty()) {
        senden(command.trimmed());
    }
}

LokRecord* TProtokolEcos::lok(QStringView id)
{
    for (LokRecord& row : loks_) {
        if (row.Key == id) {
            return &row;
        }
    }
    return nullptr;
}

LokRecord TProtokolEcos::neueLok(const QString& id) const
{
    LokRecord row;
    row.Key = id;
    row.Protokoll = QStringLiteral("DCC");
    row.Fahrstufen = 0;
    if (!variante_.funktionsTexteLeer) {
        for (size_t i = 0; i < 16; ++i) {
            row.FunktionBeschreibung[i] = QStringLiteral("F%1").arg(i + 1);
        }
    }
    return row;
}

// ---- messages ------------------------------------------------------------------------------------------

void TProtokolEcos::receive(const CoreMessage& m)
{
    const int typ = variante_.typ;
    const bool aktiv = programm_.ZentraleTyp() == typ;
    // Reports of the command station carry 0 or the type; they concern the active driver.
    switch (m.id) {
    case Msg::WM_POWERON:
        if (aktiv) {
            Power = true;
            log(QStringLiteral("MessageRecieve POWERON"));
        }
        return;
    case Msg::WM_POWEROFF:
        if (aktiv) {
            Power = false;
            log(QStringLiteral("MessageRecieve POWEROFF"));
        }
        return;
    case Msg::WM_GETRENNT:
        if (aktiv) {
            log(QStringLiteral("MessageRecieve GETRENNT"));
            LeseKnoepfeAktiv = false;
        }
        return;
    case Msg::WM_VERBINDENERROR:
        if (aktiv) {
            log(QStringLiteral("MessageRecieve VERBINDENERROR"));
            log(QStringLiteral("Verbindung nicht möglich"));
            zentraleLog(QStringLiteral("Verbindung nicht möglich"));
            programm_.scheduler.cancel(tag("anmelden"));
            programm_.scheduler.cancel(tag("antwort"));
            erwartet_.clear();
        }
        return;
    case Msg::WM_SYSTEM_IP_PORT:
        if (aktiv) {
            IpAdresse = m.w.toText();
            IpPort = m.l.toInt();
            log(QStringLiteral("MessageRecieve IP") + IpAdresse + QStringLiteral(" Port : ") + QString::number(IpPort));
            VerbindungText = QStringLiteral("Verbindung %1 - Port(%2)- Ip(%3)").arg(name()).arg(IpPort).arg(IpAdresse);
        }
        return;
    case Msg::WM_DEBUG:
        if (m.w.toNumber() == 0 || m.w.toNumber() == 1) {
            DebugSichtbar = m.w.toNumber() == 1;
            Q_EMIT changed();
        }
        return;
    default:
        break;
    }

    if (!IsForDriver(m, DriverTypes{{typ}, variante_.powerOff}, programm_.ZentraleTyp())) {
        return;
    }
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
        if (verbunden()) {
            senden(Ecos::setGo());
        }
        break;
    case Msg::WM_POWEROFF_SENDEN:
        if (verbunden()) {
            senden(Ecos::setStop());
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
        if (moduleGelesen) {
            moduleAuswerten();
        }
        break;
    case Msg::WM_LOK_DATEN_VERGLEICHEN:
        MessageRecieveLOK_DATEN_VERGLEICHEN();
        break;
    case Msg::WM_LOK_UBERNEHMEN:
        if (uebernahme_.aktiv()) {
            uebernahme_.AuswahlGemeldet(m.l.toNumber() == 0, lok(uebernahme_.id()));
            Q_EMIT changed();
        }
        break;
    case Msg::WM_MAGVERGLEICHEN:
        MessageRecieveMAGVERGLEICHEN();
        break;
    case Msg::WM_LOKSPEED:
        MessageRecieveLOKSPEED(m);
        break;
    case Msg::WM_LOKDIR:
        MessageRecieveLOKDIR(m);
        break;
    case Msg::WM_LOKFUNK:
        MessageRecieveLOKFUNK(m);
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
        attributNachricht(m);
        break;
    default:
        break;
    }
}

void TProtokolEcos::MessageRecieveVERBINDEN()
{
    if (zustand_ != Zustand::Getrennt && transport_.isOpen()) {
        return; // already connected or connecting on an open link
    }
    infoLog.clear();
    log(QStringLiteral("MessageRecieve VERBINDEN"));
    logBox_.ZentraleLogZeigen();
    zentraleLog(QStringLiteral("MessageRecieve VERBINDEN"));
    queue_.clear();
    framer_.reset();
    wartetSeit_ = -1;
    queue_.push_back(QStringLiteral("MessageVERBINDEN ") + variante_.konstante);
    versuche_ = 0;
    IpAdresse = programm_.settings.IpAddress;
    IpPort = programm_.settings.IpPort;
    VerbindungText = QStringLiteral("Verbindung %1 - Port(%2)- Ip(%3)").arg(name()).arg(IpPort).arg(IpAdresse);
    zustand_ = Zustand::Verbinden;
    programm_.scheduler.cancel(tag("verbinden"));
    programm_.scheduler.every(3000, tag("verbinden"), [this] { verbindungsTick(); });
    Q_EMIT changed();
}

void TProtokolEcos::verbindungsTick()
{
    ++versuche_;
    if (verbunden()) {
        return;
    }
    ZentraleLabel = QStringLiteral("Nicht verbunden");
    ProtokolLabel.clear();
    ApplikationLabel.clear();
    HardwareLabel.clear();
    if (versuche_ < 3) {
        log(QStringLiteral("Verbindungsversuch %1 : %2:%3").arg(versuche_).arg(IpAdresse).arg(IpPort));
        transport_.open(IpAdresse, IpPort);
        return;
    }
    programm_.scheduler.cancel(tag("verbinden"));
    zustand_ = Zustand::Getrennt;
    // A late answer to the last attempt must not connect after the error was reported.
    transport_.close();
    broadcast(Msg::WM_VERBINDENERROR, 0, 0);
}

void TProtokolEcos::socketConnected()
{
    if (zustand_ != Zustand::Verbinden) {
        return;
    }
    queue_.push_back(QStringLiteral("ClientSocketConnect"));
    programm_.scheduler.cancel(tag("verbinden"));
    broadcast(Msg::WM_VERBUNDEN, variante_.typ, 0);
}

void TProtokolEcos::MessageRecieveVERBUNDEN()
{
    log(QStringLiteral("MessageRecieve VERBUNDEN"));
    const QString ip = QStringLiteral("IP ") + transport_.peerAddress() + QStringLiteral(" verbunden");
    queue_.push_back(ip);
    append(debugLog, ip);
    zentraleLog(ip);
    StatusText = ip;
    programm_.ZentraleVerbunden = true;
    loksGelesen = protokolleGelesen = magAdressenGelesen = magNamenGelesen = moduleGelesen = false;
    schritt_ = 1;
    zustand_ = Zustand::Anmelden;
    programm_.scheduler.cancel(tag("anmelden"));
    programm_.scheduler.cancel(tag("antwort"));
    erwartet_.clear();
    offen_.clear();
    lokListeOffen_ = magListeOffen_ = false;
    moduleOffen_.reset();
    if (!vorAnmeldung_) { // a sign-on that never ended keeps the lists from before it
        vorAnmeldung_ = VorAnmeldung{loks_, mags_, magTabelle_, lokDateiDefekt_, magDateiDefekt_};
    }
    programm_.scheduler.every(1000, tag("anmelden"), [this] { anmeldeTick(); });
    readerStarten();
    LeseKnoepfeAktiv = true;
    Q_EMIT changed();
}

void TProtokolEcos::socketError(const QString& error)
{
    readerStoppen();
    log(QStringLiteral("ClientSocketError!! %1 (%2)").arg(versuche_).arg(error));
    if (!transport_.isOpen()) {
        Meldung = QStringLiteral("Die Centrale (IP : ") + IpAdresse + QStringLiteral(") wurde nicht gefunden \r")
                  + QStringLiteral("Bitte Netzwerkverbinden Prüfen");
    }
    logBox_.ZentraleLogVerbergen(false);
    Q_EMIT changed();
}

void TProtokolEcos::socketDisconnected()
{
    queue_.push_back(QStringLiteral("Nicht verbunden"));
    StatusText = QStringLiteral("Nicht verbunden");
    readerStoppen();
    programm_.scheduler.cancel(tag("anmelden"));
    programm_.scheduler.cancel(tag("antwort"));
    erwartet_.clear();
    const bool warVerbunden = zustand_ == Zustand::Anmelden || zustand_ == Zustand::Betrieb;
    anmeldungVerwerfen();
    zustand_ = Zustand::Getrennt;
    if (warVerbunden) {
        programm_.ZentraleVerbunden = false;
        broadcast(Msg::WM_GETRENNT, 0, 0);
    }
    Q_EMIT changed();
}

void TProtokolEcos::MessageRecieveTRENNEN()
{
    readerStoppen();
    programm_.scheduler.cancel(tag("verbinden"));
    programm_.scheduler.cancel(tag("anmelden"));
    programm_.scheduler.cancel(tag("antwort"));
    erwartet_.clear();
    if (!programm_.ZentraleVerbunden || !transport_.isOpen()) {
        anmeldungVerwerfen();
        zustand_ = Zustand::Getrennt;
        transport_.close();
        return;
    }
    log(QStringLiteral("MessageRecieve TRENNEN"));
    for (LokRecord& row : loks_) {
        row.View = false;
        row.Control = false;
        senden(Ecos::releaseControl(row.Key));
    }
    senden(Ecos::releaseView(10));
    for (const MagRecord& mag : mags_) {
        senden(Ecos::releaseControl(mag.Id));
    }
    senden(Ecos::releaseView(11));
    senden(Ecos::releaseView(20));
    // The modules registered are released by their own ids (detectors too).
    for (int i = 0; i < modulAnzahl_; ++i) {
        if (const std::optional<int> id = Ecos::number(module_[static_cast<size_t>(i)].Id)) {
            senden(Ecos::releaseView(*id));
        }
    }
    senden(Ecos::releaseView(26));
    if (!GleisspannungLassen) {
        senden(Ecos::setStop());
        broadcast(Msg::WM_POWEROFF, variante_.typ, 0);
    }
    senden(Ecos::releaseView(1));
    transport_.close();
    programm_.ZentraleVerbunden = false;
    anmeldungVerwerfen(); // the link's end may come later
    Q_EMIT changed();
}

// ---- registration ---------------------------------------------------------------------------------------

void TProtokolEcos::anmeldeTick()
{
    const QString n = name();
    switch (schritt_) {
    case 1:
        schrittLog(QStringLiteral("Beim Basisobjekt ") + n + QStringLiteral(" als View registrieren"));
        senden(Ecos::requestView(1));
        antwortErwarten(1, Ecos::requestView(1));
        schritt_ = 2;
        break;
    case 2:
        schrittLog(QStringLiteral("Informationen über die ") + n + QStringLiteral(" abfragen"));
        senden(Ecos::getInfo());
        antwortErwarten(2, Ecos::getInfo());
        if (GleisspannungLassen) {
            senden(Ecos::getStatus());
            antwortErwarten(2, Ecos::getStatus());
        } else {
            senden(Ecos::setStop());
        }
        schritt_ = 3;
        break;
    case 3:
        schrittLog(QStringLiteral("Loks Adressen einlesen"));
        senden(Ecos::requestView(10));
        if (LoksImmerVonZentraleLaden) {
            senden(Ecos::queryLocos());
            antwortErwarten(3, Ecos::queryLocos());
            schritt_ = 4;
        } else {
            loksGelesen = true;
            protokolleGelesen = true;
            schritt_ = 5;
        }
        break;
    case 4:
        if (loksGelesen) {
            schrittLog(QStringLiteral("Loks Protokol einlesen"));
            senden(Ecos::queryLocoProtocols());
            antwortErwarten(4, Ecos::queryLocoProtocols());
            schritt_ = 5;
        }
        break;
    case 5:
        lokListeSichern();
        schrittLog(QStringLiteral("Magnetartikel Adressen einlesen"));
        senden(Ecos::requestView(11));
        if (protokolleGelesen) {
            if (MagnetartikelImmerVonZentraleLaden) {
                senden(Ecos::queryAccessoryAddresses());
                antwortErwarten(5, Ecos::queryAccessoryAddresses());
                schritt_ = 6;
            } else {
                magAdressenGelesen = true;
                magNamenGelesen = true;
                schritt_ = 7;
            }
        }
        break;
    case 6:
        if (magAdressenGelesen) {
            magListeSichern();
            schrittLog(QStringLiteral("Magnetartikel namen einlesen"));
            senden(Ecos::queryAccessoryNames());
            antwortErwarten(6, Ecos::queryAccessoryNames());
            schritt_ = 7;
        }
        break;
    case 7:
        if (magNamenGelesen) {
            if (variante_.schritteImZentraleLog) {
                zentraleLog(QStringLiteral("S88 einlesen"));
            }
            senden(Ecos::requestView(26));
            senden(Ecos::queryFeedbackModules());
            antwortErwarten(7, Ecos::queryFeedbackModules());
            schritt_ = 8;
        }
        break;
    case 8:
        if (moduleGelesen) {
            schrittLog(QStringLiteral("POWER Setzen"));
            schritt_ = 9;
        }
        break;
    case 9:
        schritt_ = 10;
        break;
    case 10:
        schrittLog(QStringLiteral("Alle Loks bei ") + n + QStringLiteral(" anmelden"));
        alleLoksAnmelden();
        schritt_ = 11;
        break;
    case 11:
        if (!erwartet_.empty()) {
            break; // complete only with every answer in; the answer timer reports a silent station
        }
        programm_.scheduler.cancel(tag("anmelden"));
        zustand_ = Zustand::Betrieb;
        anmeldungAbschliessen();
        schritt_ = 0;
        logBox_.ZentraleLogVerbergen(true);
        break;
    default:
        programm_.scheduler.cancel(tag("anmelden"));
        break;
    }
    Q_EMIT changed();
}

// What the registration read is kept only once it is complete: the lists are saved, the module
// count goes into the project settings (and its file).
void TProtokolEcos::anmeldungAbschliessen()
{
    vorAnmeldung_.reset();
    if (lokListeOffen_) {
        lokListeOffen_ = false;
        LokListeSpeichern();
    }
    if (magListeOffen_) {
        magListeOffen_ = false;
        MagnetArtikelSpeichern();
    }
    if (moduleOffen_) {
        moduleEinstellungenSetzen(*moduleOffen_);
        moduleOffen_.reset();
    }
}

// A registration that ended before its last step leaves nothing behind that a later save could
// write: the lists go back to what they were before it, the module count is not taken.
void TProtokolEcos::anmeldungVerwerfen()
{
    if (!vorAnmeldung_) {
        return;
    }
    loks_ = std::move(vorAnmeldung_->loks);
    mags_ = std::move(vorAnmeldung_->mags);
    magTabelle_ = vorAnmeldung_->magTabelle;
    lokDateiDefekt_ = vorAnmeldung_->lokDateiDefekt;
    magDateiDefekt_ = vorAnmeldung_->magDateiDefekt;
    vorAnmeldung_.reset();
    lokListeOffen_ = magListeOffen_ = false;
    moduleOffen_.reset();
    log(QStringLiteral("Anmeldung nicht abgeschlossen : von der Zentrale Gelesenes verworfen"));
    Q_EMIT changed();
}

void TProtokolEcos::antwortErwarten(int schritt, const QString& befehl)
{
    erwartet_.push_back({schritt, befehl, programm_.scheduler.now()});
    antwortTimer();
}

std::optional<TProtokolEcos::Erwartet> TProtokolEcos::erwartetFuer(const Ecos::Command& command) const
{
    const auto it = std::find_if(erwartet_.begin(), erwartet_.end(),
                                 [&command](const Erwartet& e) { return Ecos::parseCommand(e.befehl) == command; });
    return it == erwartet_.end() ? std::nullopt : std::optional<Erwartet>(*it);
}

void TProtokolEcos::antwortErhalten(const Ecos::Command& command)
{
    if (std::erase_if(erwartet_, [&command](const Erwartet& e) { return Ecos::parseCommand(e.befehl) == command; }) > 0) {
        antwortTimer();
    }
}

void TProtokolEcos::antwortTimer()
{
    programm_.scheduler.cancel(tag("antwort"));
    if (!erwartet_.empty()) {
        // The entries are in the order they were asked: the first is due first.
        const qint64 faellig = erwartet_.front().seit + AntwortWarteMs - programm_.scheduler.now();
        programm_.scheduler.after(std::max<qint64>(faellig, 0), tag("antwort"), [this] { antwortAusgeblieben(); });
    }
}

void TProtokolEcos::antwortAusgeblieben()
{
    if (zustand_ != Zustand::Anmelden || erwartet_.empty()) {
        erwartet_.clear();
        return;
    }
    if (imTick_) {
        // A handler of the reader has a dialog open: the answers wait unread in the queue.
        // The station is judged once the reader runs again.
        programm_.scheduler.after(AntwortWarteMs, tag("antwort"), [this] { antwortAusgeblieben(); });
        return;
    }
    const Erwartet& offen = erwartet_.front();
    anmeldungAbbrechen(QStringLiteral("Die Zentrale antwortet nicht (Schritt %1: %2)").arg(offen.schritt).arg(offen.befehl));
}

void TProtokolEcos::anmeldungAbbrechen(const QString& text)
{
    erwartet_.clear();
    log(text);
    zentraleLog(text);
    Meldung = text;
    // Disconnected first, as the user's disconnect does (WM_GETRENNT follows from the closed
    // link); nothing read so far is saved, and what the station sent after it is not read. The
    // dialog comes last, so no registration or reader step can run while it is open.
    MessageRecieveTRENNEN();
    queue_.clear();
    programm_.dialogs.information(text);
}

void TProtokolEcos::alleLoksAnmelden()
{
    for (LokRecord& row : loks_) {
        if (row.InDatenbank) {
            row.Registriert = true;
            senden(Ecos::requestView(row.Key.toInt()));
            // The station's speed and direction, not the ones from before a lost link: the
            // station may have been restarted or stopped the locomotive meanwhile.
            senden(Ecos::getAttribute(row.Key, QStringLiteral("speed, dir")));
        }
    }
    if (!loks_.empty()) {
        letzteLok_ = loks_.back().Key;
        append(debugLog, QStringLiteral("AlleLoksAnmelden LOKSLetztelocodesc ") + letzteLok_);
    }
}

// ---- reader ---------------------------------------------------------------------------------------------

void TProtokolEcos::bytesEmpfangen(QByteArrayView bytes)
{
    for (const QString& line : framer_.push(bytes)) {
        queue_.push_back(line);
    }
    for (int n = framer_.takeDropped(); n > 0; --n) {
        log(QStringLiteral("Zeile länger als %1 Bytes verworfen").arg(Ecos::LineFramer::kMaxLineBytes));
    }
}

void TProtokolEcos::readerStarten()
{
    programm_.scheduler.cancel(tag("reader"));
    programm_.scheduler.every(readerMs_, tag("reader"), [this] { readerTick(); });
}

void TProtokolEcos::readerStoppen()
{
    programm_.scheduler.cancel(tag("reader"));
}

void TProtokolEcos::readerTick()
{
    if (imTick_) {
        return; // a dialog's event loop fired the reader inside a handler of the reader
    }
    imTick_ = true;
    const qsizetype vorher = infoLog.size();
    bool weiter = true;
    // A line may end the link (a refused registration): then the reader stops at once.
    while (weiter && !queue_.empty() && readerLaeuft()) {
        weiter = regel();
    }
    imTick_ = false;
    if (infoLog.size() != vorher) {
        Q_EMIT changed();
    }
}

TProtokolEcos::BlockEnde TProtokolEcos::blockEnde() const
{
    for (size_t i = 1; i < queue_.size(); ++i) {
        if (Ecos::isEnd(queue_[i])) {
            return BlockEnde::Vollstaendig;
        }
        if (Ecos::isReplyHead(queue_[i]) || Ecos::isEventHead(queue_[i])) {
            return BlockEnde::Abgebrochen;
        }
    }
    return BlockEnde::Offen;
}

void TProtokolEcos::zeileEntfernen()
{
    append(debugLog, Ecos::toString(queue_.front(), false));
    queue_.pop_front();
}

QStringList TProtokolEcos::blockNehmen()
{
    QStringList lines;
    ende_ = std::nullopt;
    zeileEntfernen();
    while (!queue_.empty()) {
        const QString line = queue_.front();
        if (Ecos::isReplyHead(line) || Ecos::isEventHead(line)) {
            break;
        }
        zeileEntfernen();
        if ((ende_ = Ecos::parseEnd(line))) {
            break;
        }
        lines.append(line);
    }
    return lines;
}

bool TProtokolEcos::regel()
{
    const QString head = queue_.front();
    // 1: empty line
    if (head.isEmpty()) {
        queue_.pop_front();
        return true;
    }
    // A block is handled once its end line is in (or it waited too long for it).
    if (Ecos::isReplyHead(head) || Ecos::isEventHead(head)) {
        const BlockEnde ende = blockEnde();
        if (ende == BlockEnde::Offen) {
            const qint64 jetzt = programm_.scheduler.now();
            if (wartetSeit_ < 0) {
                wartetSeit_ = jetzt;
            }
            if (jetzt - wartetSeit_ < BlockWarteMs) {
                return false;
            }
        }
        wartetSeit_ = -1;
        if (Ecos::isEventHead(head)) {
            eventBlock(head);
        } else {
            replyBlock(head, ende == BlockEnde::Vollstaendig);
        }
        return true;
    }
    // 6: the driver's own status line after connecting
    if (head.startsWith(u"IP")) {
        log(head);
        programm_.ZentraleVerbunden = true;
        zeileEntfernen();
        return true;
    }
    // 12: everything else outside a block
    zeileEntfernen();
    if (head.startsWith(u"<END")) {
        log(QStringLiteral("Endzeile ohne Block verworfen : ") + head);
    } else if (!head.startsWith(u'<') && !head.startsWith(u'(') && !head.startsWith(u' ')) {
        log(head);
    }
    return true;
}

// 3-5: events. A block whose end line never came is handled as far as it came.
void TProtokolEcos::eventBlock(const QString& head)
{
    const int eventId = Ecos::eventId(head).value_or(-1);
    const QStringList lines = blockNehmen();
    if (eventId == 1) {
        eventPower(lines);
    } else if ((eventId >= 100 && eventId <= 199) || (eventId >= LokIdMin && eventId <= LokIdMax)) {
        eventObjekte(lines, false, eventId);
    } else if (eventId >= 200 && eventId <= ModulIdMax && variante_.detektorEvents) {
        eventObjekte(lines, true, eventId);
    }
}

bool TProtokolEcos::offenenBefehlNehmen(const Ecos::Command& command)
{
    const auto it = std::find_if(offen_.begin(), offen_.end(), [&command](const Gesendet& g) { return g.befehl == command; });
    if (it == offen_.end()) {
        return false;
    }
    offen_.erase(it);
    return true;
}

// A reply is taken only whole (its exact end line in) and only as the answer to a command this
// driver sent and has not yet seen answered; anything else is logged and dropped, so a stray or
// repeated reply can neither be read as another command's answer nor change the lists.
void TProtokolEcos::replyBlock(const QString& head, bool vollstaendig)
{
    const QStringList lines = blockNehmen();
    if (!vollstaendig) {
        log(QStringLiteral("Antwort ohne Endzeile verworfen : ") + head);
        return;
    }
    const std::optional<Ecos::Command> cmd = Ecos::replyCommand(head);
    if (!cmd || !offenenBefehlNehmen(*cmd)) {
        log(QStringLiteral("Antwort ohne passenden Befehl verworfen : ") + head);
        return;
    }
    const std::optional<Erwartet> erwartet = erwartetFuer(*cmd);
    // Answered: what the answer sets off (a window's message the user reads for a while) does
    // not count as waiting for it.
    antwortErhalten(*cmd);
    if (ende_->status != 0) {
        const QString fehler = QStringLiteral("%1 : Fehler %2 (%3)").arg(head).arg(ende_->status).arg(ende_->text);
        log(fehler);
        if (erwartet && zustand_ == Zustand::Anmelden) {
            anmeldungAbbrechen(QStringLiteral("Die Zentrale meldet einen Fehler (Schritt %1: %2): %3")
                                   .arg(erwartet->schritt)
                                   .arg(erwartet->befehl, ende_->text));
        }
        return;
    }
    const QString problem = antwortAuswerten(*cmd, lines);
    if (!problem.isEmpty()) {
        log(problem);
        if (erwartet && zustand_ == Zustand::Anmelden) {
            anmeldungAbbrechen(QStringLiteral("Die Zentrale meldet ungültige Werte (Schritt %1: %2): %3")
                                   .arg(erwartet->schritt)
                                   .arg(erwartet->befehl, problem));
        }
    }
}

QString TProtokolEcos::antwortAuswerten(const Ecos::Command& cmd, const QStringList& lines)
{
    const auto ist = [&cmd](const QString& befehl) { return Ecos::parseCommand(befehl) == cmd; };
    // 7: power replies
    if (ist(Ecos::setStop())) {
        broadcast(Msg::WM_POWEROFF, variante_.typ, 0);
        return {};
    }
    if (ist(Ecos::setGo())) {
        log(QStringLiteral("GO"));
        broadcast(Msg::WM_POWERON, variante_.typ, 0);
        return {};
    }
    // 8, 10: replies to get()
    if (ist(Ecos::getInfo())) {
        replyInfo(lines);
        return {};
    }
    if (ist(Ecos::getStatus())) {
        eventPower(lines);
        return {};
    }
    if (cmd.verb == u"get") {
        attributZeilen(cmd, lines);
        return {};
    }
    // 9: the lists of the registration
    if (ist(Ecos::queryLocos())) {
        log(QStringLiteral("LOK Adressen und Namen einlesen"));
        log(QStringLiteral("Einlesen Lok Namen und Adressen Beendet"));
        loksAuswerten(lines);
        return {};
    }
    if (ist(Ecos::queryLocoProtocols())) {
        log(QStringLiteral("LOK Protokolle einlesen"));
        log(QStringLiteral("Einlesen Lok Protokolle Beendet"));
        protokolleAuswerten(lines);
        return {};
    }
    if (ist(Ecos::queryAccessoryAddresses())) {
        log(QStringLiteral("MagnetArtikel Adressen einlesen"));
        log(QStringLiteral("Einlesen Magnetartikel Adresse beendet"));
        magAdressenAuswerten(lines);
        return {};
    }
    if (ist(Ecos::queryAccessoryNames())) {
        log(QStringLiteral("MagnetArtikel Namen einlesen"));
        log(QStringLiteral("Einlesen Magnetartikel Name beendet"));
        magNamenAuswerten(lines);
        return {};
    }
    if (ist(Ecos::queryFeedbackModules())) {
        log(QStringLiteral("S88 einlesen"));
        log(QStringLiteral("Einlesen S88 beendet"));
        log(QStringLiteral("S88ModuleEinlesen"));
        if (const QString fehler = moduleGueltig(lines); !fehler.isEmpty()) {
            return fehler;
        }
        modulZeilen_ = lines;
        moduleGelesen = true;
        moduleAuswerten();
        return {};
    }
    // 11: replies to request()
    if (cmd.verb == u"request" && !cmd.arguments.isEmpty()) {
        if (ist(Ecos::requestView(1))) {
            log(name() + QStringLiteral(" ANGEMELDET"));
        } else if (LokRecord* row = lok(QString::number(cmd.id))) {
            if (cmd.arguments.front() == u"control") {
                row->Control = true;
                row->View = false;
            } else if (cmd.arguments.front() == u"view") {
                row->View = true;
                row->Control = false;
            }
        }
    }
    return {};
}

// The lines of a reply to get() for one object: protocols are mapped into the row, directions
// reported, every other attribute handed on as its attribute message.
void TProtokolEcos::attributZeilen(const Ecos::Command& cmd, const QStringList& lines)
{
    const QString attr = cmd.arguments.isEmpty() ? QString() : cmd.arguments.front();
    static const std::pair<const char16_t*, Msg> attribute[] = {
        {u"addr", Msg::WM_LOCOADDR},         {u"name", Msg::WM_LOCONAME},
        {u"protocol", Msg::WM_LOCOPROTOCOL}, {u"symbol", Msg::WM_LOCOSYMBOL},
        {u"locodesc", Msg::WM_LOCODESC},     {u"funcdesc", Msg::WM_LOCOFUNCDESC},
        {u"funcsymbol", Msg::WM_LOCOFUNCSYMBOL}, {u"func", Msg::WM_LOCOFUNC},
        {u"funcexists", Msg::WM_LOCOFUNCEXIST},
    };
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj || obj->id.size() != 4 || obj->attributes.empty()) {
            continue;
        }
        if (attr == u"protocol") {
            if (const auto p = obj->value(u"protocol"); p && lok(obj->id)) {
                protokollSetzen(*lok(obj->id), *p);
            }
            continue;
        }
        if (attr == u"speed" || attr == u"dir") {
            if (const LokRecord* row = lok(obj->id)) {
                lokZustandMelden(*obj, *row);
            }
            continue;
        }
        for (const auto& [name, msg] : attribute) {
            if (obj->attributes.front().first == QStringView(name)) {
                broadcast(msg, variante_.typ, line);
                break;
            }
        }
    }
}

void TProtokolEcos::replyInfo(const QStringList& lines)
{
    log(QStringLiteral("Info"));
    QString produkt;
    QString p, a, h;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (i == 0) {
            produkt = line.mid(2);
            ZentraleLabel = produkt;
        } else if (line.contains(u"ProtocolVersion")) {
            p = Ecos::bracketContent(line);
            ProtokolLabel = QStringLiteral("ProtocolVersion : ") + p;
        } else if (line.contains(u"ApplicationVersion")) {
            a = Ecos::bracketContent(line);
            ApplikationLabel = QStringLiteral("ApplicationVersion : ") + a;
        } else if (line.contains(u"HardwareVersion")) {
            h = Ecos::bracketContent(line);
            HardwareLabel = QStringLiteral("HardwareVersion : ") + h;
        }
    }
    StatusText = produkt + QStringLiteral(" ProtocolVersion : ") + p + QStringLiteral(" / App : ") + a
                 + QStringLiteral(" / HardwareVersion : ") + h;
}

void TProtokolEcos::eventPower(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line == u"1 status[STOP]") {
            log(QStringLiteral("STOP"));
            broadcast(Msg::WM_POWEROFF, 0, 0);
        } else if (line == u"1 status[GO]") {
            log(QStringLiteral("GO"));
            broadcast(Msg::WM_POWERON, 0, 0);
        } else if (line == u"1 status[SHUTDOWN]") {
            log(QStringLiteral("SHUTDOWN"));
            broadcast(Msg::WM_POWEROFF, 0, 0);
        } else if (Ecos::bracketContent(line) == u"CONTROL_LOST") {
            const QString id = line.left(4);
            if (LokRecord* row = lok(id)) {
                reaktionSenden(Ecos::requestView(id.toInt()));
                row->Control = false;
                row->View = false;
            }
        }
    }
}

void TProtokolEcos::eventObjekte(const QStringList& lines, bool nurState, int eventId)
{
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj || obj->attributes.empty()) {
            continue;
        }
        const QString& attr = obj->attributes.front().first;
        const QString& value = obj->attributes.front().second;
        if (attr == u"state") {
            append(rueckmeldeLog, line);
            int position = 0;
            if (variante_.modulPositionAusTabelle) {
                for (int i = 0; i < modulAnzahl_; ++i) {
                    if (module_[static_cast<size_t>(i)].Id == obj->id) {
                        position = i + 1;
                        break;
                    }
                }
            } else {
                position = eventId >= 200 ? obj->idNumber - 199 : obj->idNumber - 99;
            }
            if (position < 1 || position > MaxS88Module) {
                append(rueckmeldeLog, QStringLiteral("Modul nicht in der Tabelle : ") + obj->id);
                continue;
            }
            broadcast(Msg::WM_S88_CHANGE2, position, qint64(Ecos::hexValue(value) & 0xFFFF));
            continue;
        }
        if (nurState) {
            continue;
        }
        if (attr == u"msg" && value == u"CONTROL_LOST") {
            if (LokRecord* row = lok(obj->id)) {
                reaktionSenden(Ecos::requestView(obj->idNumber));
                row->Control = false;
                row->View = false;
            }
            continue;
        }
        if (const LokRecord* row = lok(obj->id)) {
            lokZustandMelden(*obj, *row);
        }
    }
}

// Speed, direction and function values of a linked locomotive, from an event or from the answer
// to asking for them: the train with that locomotive takes what the station has.
void TProtokolEcos::lokZustandMelden(const Ecos::ObjectLine& obj, const LokRecord& row)
{
    for (const auto& [attr, value] : obj.attributes) {
        if (attr == u"speed") {
            if (const auto speed = Ecos::number(value)) {
                broadcast(Msg::WM_LOKSPEED_CHANGE, row.Addr, *speed);
            }
        } else if (attr == u"dir") {
            if (const auto dir = Ecos::number(value)) {
                broadcast(Msg::WM_LOKDIR_ECOSID_CHANGE, obj.idNumber, *dir);
            }
        } else if (attr == u"func") {
            const auto func = Ecos::zahlenPaar(value);
            if (func && func->erste >= 0 && func->erste <= 16) {
                broadcast(Msg::WM_LOKFUNK_ECOSID_CHANGE, obj.idNumber, qint64(func->zweite) + qint64(func->erste) * 65536);
            }
        }
    }
}

void TProtokolEcos::loksAuswerten(const QStringList& zeilen)
{
    loks_.clear();
    QStringList lines;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QString line = zeilen[i];
        if (variante_.zeilenVerbinden && !line.endsWith(u']') && i + 1 < zeilen.size()) {
            line += zeilen[++i];
        }
        lines.append(line);
    }
    // The attributes are taken by their names, so either order of address and name reads.
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        const std::optional<QString> addr = obj ? obj->value(u"addr") : std::nullopt;
        const std::optional<int> a = addr ? Ecos::number(*addr) : std::nullopt;
        if (!obj || obj->id.size() != 4 || !lokIdGueltig(obj->idNumber) || !a || *a < 0 || *a > LokAdresseMax) {
            verworfen(QStringLiteral("Lok (Id %1..%2, Adresse 0..%3)").arg(LokIdMin).arg(LokIdMax).arg(LokAdresseMax), line);
            continue;
        }
        if (lok(obj->id)) {
            verworfen(QStringLiteral("Lok doppelt"), line); // the first line of an id counts
            continue;
        }
        LokRecord row = neueLok(obj->id);
        row.Addr = *a;
        row.Name = Ecos::unquote(obj->value(u"name").value_or(QString()));
        loks_.push_back(std::move(row));
    }
    StatusText = QStringLiteral("Loks eingelesen : %1").arg(loks_.size());
    loksGelesen = true;
    lokDateiDefekt_ = false;
    lokListeSichern();
    Q_EMIT changed();
}

void TProtokolEcos::protokollSetzen(LokRecord& row, const QString& wort)
{
    struct Eintrag {
        const char16_t* wort;
        const char* text;
        int stufen;
    };
    static constexpr Eintrag tabelle[] = {
        {u"MM14", "MOTOROLA", 14}, {u"MM27", "MOTOROLA", 27}, {u"MM28", "DCC", 28},
        {u"DCC14", "DCC", 14},     {u"DCC28", "DCC", 28},     {u"DCC128", "DCC", 128},
        {u"SX32", "SX32", 128},    {u"MMFKT", "MFX", 128},    {u"MFX", "MFX", 28},
    };
    for (const Eintrag& e : tabelle) {
        if (wort == QStringView(e.wort)) {
            row.Protokoll = QString::fromLatin1(e.text);
            row.Fahrstufen = e.stufen;
            return;
        }
    }
}

void TProtokolEcos::protokolleAuswerten(const QStringList& lines)
{
    // Each line names its own locomotive.
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            continue;
        }
        const std::optional<QString> wort = obj->value(u"protocol");
        if (LokRecord* row = lok(obj->id); row && wort) {
            protokollSetzen(*row, *wort);
        }
    }
    protokolleGelesen = true;
    broadcast(Msg::WM_LOK_DATEN_ID_PROTOCOL, 0, 0);
    lokListeSichern();
    Q_EMIT changed();
}

void TProtokolEcos::magAdressenAuswerten(const QStringList& lines)
{
    magTabelle_.fill(QStringLiteral("00000"));
    mags_.clear();
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            verworfen(QStringLiteral("Zeile"), line);
            continue;
        }
        std::optional<int> addr;
        if (const auto ext = obj->value(u"addrext")) {
            addr = Ecos::adresseErweitert(*ext);
        } else if (const auto a = obj->value(u"addr")) {
            addr = Ecos::number(*a);
        }
        if (obj->idNumber < MagIdMin || obj->idNumber > MagIdMax || !addr || *addr < 0 || *addr > MagAdresseMax) {
            verworfen(QStringLiteral("Magnetartikel (Id %1..%2, Adresse 0..%3)").arg(MagIdMin).arg(MagIdMax).arg(MagAdresseMax), line);
            continue;
        }
        if (std::any_of(mags_.begin(), mags_.end(), [&obj](const MagRecord& mag) { return mag.Id == obj->id; })) {
            verworfen(QStringLiteral("Magnetartikel doppelt"), line);
            continue;
        }
        magTabelle_[static_cast<size_t>(*addr)] = obj->id;
        MagRecord mag;
        mag.Id = obj->id;
        mag.Addr = *addr;
        mag.Protokoll = QStringLiteral("DCC");
        mags_.push_back(mag);
    }
    magAdressenGelesen = true;
    magDateiDefekt_ = false;
    magListeSichern();
    for (const MagRecord& mag : mags_) {
        reaktionSenden(Ecos::requestControl(mag.Id));
    }
    Q_EMIT changed();
}

void TProtokolEcos::magNamenAuswerten(const QStringList& lines)
{
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            continue;
        }
        const QString name = Ecos::unquote(obj->value(u"name1").value_or(QString()));
        for (MagRecord& mag : mags_) {
            if (mag.Id == obj->id) {
                mag.Name = name;
            }
        }
    }
    magNamenGelesen = true;
    broadcast(Msg::WM_MAG_DATEN_OK, 0, 0);
    magListeSichern();
    Q_EMIT changed();
}

// The modules are placed by their order in the list, so one module out of range or named twice
// would shift every contact after it: such a list is refused whole. Lines that are no object line are skipped.
QString TProtokolEcos::moduleGueltig(const QStringList& lines)
{
    std::set<int> ids;
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            verworfen(QStringLiteral("Zeile"), line);
            continue;
        }
        const std::optional<QString> ports = obj->value(u"ports");
        const std::optional<int> n = ports ? Ecos::number(*ports) : std::nullopt;
        if (obj->idNumber < ModulIdMin || obj->idNumber > ModulIdMax || (ports && (!n || *n < 0 || *n > PortsMax))) {
            return QStringLiteral("Rückmeldemodul außerhalb des Bereichs (Id %1..%2, Ports 0..%3) : ")
                       .arg(ModulIdMin)
                       .arg(ModulIdMax)
                       .arg(PortsMax)
                   + line;
        }
        if (!ids.insert(obj->idNumber).second) {
            return QStringLiteral("Rückmeldemodul doppelt : ") + line;
        }
    }
    return {};
}

void TProtokolEcos::moduleAuswerten()
{
    int count = 0;
    for (S88Record& m : module_) {
        m = S88Record{};
        m.Id = QStringLiteral("000");
    }
    std::vector<S88Modul> anzeige;
    for (const QString& line : modulZeilen_) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            continue;
        }
        if (count >= MaxS88Module) {
            log(QStringLiteral("Mehr als 32 Rückmeldemodule, ignoriert : ") + obj->id);
            continue;
        }
        const QString label = obj->idNumber > 198 ? QStringLiteral("ECOS DETECTOR ") : QStringLiteral("S88 ");
        S88Record& m = module_[static_cast<size_t>(count)];
        m = S88ModulFuerNummer(count + 1, label);
        m.Id = obj->id;
        reaktionSenden(Ecos::requestView(obj->idNumber));
        reaktionSenden(Ecos::setModulePorts(obj->idNumber));
        S88Modul modul;
        modul.Name = label;
        modul.ModulId = obj->idNumber;
        for (int i = 0; i < 16; ++i) {
            modul.Kontakte[static_cast<size_t>(i)] = i + 1;
        }
        anzeige.push_back(modul);
        ++count;
    }
    modulAnzahl_ = count;
    kontaktAnzahl_ = count * 16;
    ModulAuswahlAnzahl = count;
    ModulAuswahl = count;
    ModulAuswahlAktiv = false;
    KontaktLabel = variante_.modulAuswertungSetztKontakte
        ? QStringLiteral("Anz Rückmeldekontakte : %1").arg(count * 16)
        : QStringLiteral("Anz Rückmeldekontakte in %1 : %2").arg(name()).arg(count * 16);
    StatusText = QStringLiteral("S88 eingelesen : S88 Module : %1 Gleiskontakte : %2").arg(count).arg(count * 16);
    moduleGelesen = true;
    ModulEinstellungen einstellungen{std::move(anzeige), count * 16};
    if (zustand_ == Zustand::Anmelden) {
        moduleOffen_ = std::move(einstellungen);
    } else {
        moduleEinstellungenSetzen(einstellungen);
    }
    broadcast(Msg::WM_S88_EINGELESEN, count, count * 16);
    broadcast(Msg::WM_VERBINDENFERTIG, 0, 0);
    Q_EMIT changed();
}

void TProtokolEcos::moduleEinstellungenSetzen(const ModulEinstellungen& einstellungen)
{
    programm_.settings.S88Module = einstellungen.module;
    if (!variante_.modulAuswertungSetztKontakte) {
        return;
    }
    programm_.settings.GleiskontaktAnzahl = einstellungen.kontakte;
    if (programm_.ProjektDateiGeladen && !einstellungen_.SaveProjectSettings()) {
        log(QStringLiteral("Projekteinstellungen konnten nicht gespeichert werden"));
    }
}

// ---- lists and files ------------------------------------------------------------------------------------

void TProtokolEcos::lokListeSichern()
{
    if (zustand_ == Zustand::Anmelden) {
        lokListeOffen_ = true;
    } else {
        LokListeSpeichern();
    }
}

void TProtokolEcos::magListeSichern()
{
    if (zustand_ == Zustand::Anmelden) {
        magListeOffen_ = true;
    } else {
        MagnetArtikelSpeichern();
    }
}

bool TProtokolEcos::LokListeSpeichern()
{
    if (lokDateiDefekt_) {
        log(QStringLiteral("Lokliste nicht gespeichert (Datei beschädigt) : ") + lokDatei());
        return false;
    }
    const QString error = LokListeSchreiben(lokDatei(), loks_);
    if (!error.isEmpty()) {
        log(error);
        return false;
    }
    return true;
}

bool TProtokolEcos::MagnetArtikelSpeichern()
{
    if (magDateiDefekt_) {
        log(QStringLiteral("Magnetartikelliste nicht gespeichert (Datei beschädigt) : ") + magDatei());
        return false;
    }
    const QString error = MagListeSchreiben(magDatei(), mags_);
    if (!error.isEmpty()) {
        log(error);
        return false;
    }
    return true;
}

void TProtokolEcos::lokPlatzhalter()
{
    loks_.clear();
    for (const LokPlatz& p : kLokPlatzhalter) {
        LokRecord row;
        row.Key = QString::fromLatin1(p.id);
        row.Name = QString::fromLatin1(p.name);
        row.Addr = p.addr;
        row.Protokoll = QString::fromLatin1(p.protokoll);
        row.SymbolText = QStringLiteral("Diesel-Lok");
        row.BildName = QStringLiteral("USER");
        loks_.push_back(row);
    }
}

void TProtokolEcos::magPlatzhalter()
{
    mags_.clear();
    for (int i = 1; i <= 4; ++i) {
        MagRecord mag;
        mag.Id = QStringLiteral("2000%1").arg(i);
        mag.Addr = i;
        mag.Name = QStringLiteral("Weiche%1").arg(i);
        mag.Protokoll = QStringLiteral("DCC");
        mags_.push_back(mag);
    }
}

void TProtokolEcos::magTabelleFuellen()
{
    magTabelle_.fill(QStringLiteral("00000"));
    for (const MagRecord& mag : mags_) {
        if (mag.Addr >= 0 && mag.Addr < 250) {
            magTabelle_[static_cast<size_t>(mag.Addr)] = mag.Id;
        }
    }
}

void TProtokolEcos::MessageRecieveOPEN_LOKLISTE()
{
    log(QStringLiteral("MessageRecieve OPEN_LOKLISTE -> Open_LokListe"));
    int geladen = 0;
    lokDateiDefekt_ = false;
    if (QFileInfo::exists(lokDatei())) {
        LokListeGelesen gelesen = LokListeLesen(lokDatei());
        if (!gelesen.error.isEmpty()) {
            log(gelesen.error);
            lokDateiDefekt_ = true;
            loks_.clear();
        } else {
            loks_ = std::move(gelesen.loks);
            geladen = 1;
        }
    } else {
        lokPlatzhalter();
        LokListeSpeichern();
    }
    Q_EMIT changed();
    if (loks_.empty()) {
        return;
    }
    StatusText = QStringLiteral("Loks aus Datei geladen : %1").arg(loks_.size());
    zugAnsichtFuellen();
    broadcast(Msg::WM_OPEN_LOKLISTE_OK, variante_.typ, geladen);
}

void TProtokolEcos::MessageRecieveOPEN_MAGNETARTLISTE()
{
    log(QStringLiteral("MessageRecieve OPEN_MAGNETARTLISTE -> Open_MagnetArtListe"));
    int geladen = 0;
    magDateiDefekt_ = false;
    if (QFileInfo::exists(magDatei())) {
        MagListeGelesen gelesen = MagListeLesen(magDatei());
        if (!gelesen.error.isEmpty()) {
            log(gelesen.error);
            magDateiDefekt_ = true;
            mags_.clear();
        } else {
            mags_ = std::move(gelesen.mags);
            geladen = 1;
        }
    } else {
        magPlatzhalter();
        MagnetArtikelSpeichern();
    }
    magTabelleFuellen();
    Q_EMIT changed();
    if (mags_.empty()) {
        return;
    }
    broadcast(Msg::WM_OPEN_MAGNETARTLISTE_OK, geladen, variante_.typ);
}

void TProtokolEcos::s88TabelleVorbelegen()
{
    const int anzahl = std::clamp(programm_.settings.GleiskontaktAnzahl / 16, 0, MaxS88Module);
    for (int n = 1; n <= MaxS88Module; ++n) {
        module_[static_cast<size_t>(n - 1)] = n <= anzahl ? S88ModulFuerNummer(n, QStringLiteral("S88 %1").arg(n)) : S88Record{};
    }
    ModulAuswahlAnzahl = MaxS88Module;
    ModulAuswahl = anzahl;
    ModulAuswahlAktiv = true;
}

void TProtokolEcos::ModulAnzahlWaehlen(int entry)
{
    if (!ModulAuswahlAktiv || entry < 1 || entry > MaxS88Module) {
        return;
    }
    if (programm_.settings.GleiskontaktAnzahl != entry * 16) {
        programm_.settings.GleiskontaktAnzahl = entry * 16;
        programm_.settings.SettingsChanged = true;
    }
    s88TabelleVorbelegen();
    Q_EMIT changed();
}

void TProtokolEcos::S88Einlesen()
{
    readerMs_ = 2000;
    if (readerLaeuft()) {
        readerStarten();
    }
    senden(Ecos::requestView(26));
    senden(Ecos::queryFeedbackModules());
}

void TProtokolEcos::MessageRecieveOPEN_S88_MAX()
{
    log(QStringLiteral("MessageRecieve OPEN_S88_MAX -> S88PanelsZeichnen"));
    s88TabelleVorbelegen();
    broadcast(Msg::WM_OPEN_S88_MAX_OK, 0, variante_.typ);
}

void TProtokolEcos::zugAnsichtFuellen()
{
    zugAnsicht_.clear();
    for (const auto& zug : zuege_.ZugListe) {
        if (!zug || zug->ZugGeloescht) {
            continue;
        }
        EcosZugZeile z;
        z.ZugNr = zug->ZugNr;
        z.Addr = zug->Addr;
        z.Name = zug->ZugName;
        z.EcosId = variante_.idMitLAlsNull && zug->ECOSID.startsWith(u'L') ? QStringLiteral("0000") : zug->ECOSID;
        z.Protokoll = zug->Protokoll;
        zugAnsicht_.push_back(z);
    }
}

void TProtokolEcos::MessageRecieveLOK_DATEN_VERGLEICHEN()
{
    log(QStringLiteral("MessageRecieve LOK_DATEN_VERGLEICHEN -> LokomotiveVSTVergleichenMitFahrzeugVST"));
    zugAnsichtFuellen();
    for (LokRecord& row : loks_) {
        row.InDatenbank = false;
        row.Mark.clear();
        row.ZugNr = -1;
        for (const auto& zug : zuege_.ZugListe) {
            if (zug && !zug->ZugGeloescht && zug->ECOSID == row.Key) {
                row.ZugNr = zug->ZugNr;
                row.InDatenbank = true;
                row.Mark = QStringLiteral("V");
            }
        }
        for (EcosZugZeile& z : zugAnsicht_) {
            if (row.InDatenbank && z.ZugNr == row.ZugNr) {
                z.Mark = QStringLiteral("V");
                z.Verbunden = true;
            }
        }
    }
    log(QStringLiteral("Send WM_LOK_DATEN_VERGLEICHEN_OK"));
    Q_EMIT changed();
    broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN_OK, 0, variante_.typ);
}

void TProtokolEcos::MessageRecieveMAGVERGLEICHEN()
{
    log(QStringLiteral("MessageRecieve_MAGVERGLEICHEN"));
    const std::vector<MagRecord> mags = mags_; // a receiver may reload the list
    for (const MagRecord& mag : mags) {
        if (!mag.Name.isEmpty()) {
            broadcast(Msg::WM_MAGIDSENDEN, mag.Addr, mag.Name);
        }
    }
}

// ---- commands -------------------------------------------------------------------------------------------

void TProtokolEcos::MessageRecieveLOKSPEED(const CoreMessage& m)
{
    const QString id = m.w.toText();
    const int speed = m.l.toInt();
    // Like every other command, speeds need the link.
    if (!verbunden() || !lok(id)) {
        return;
    }
    log(QStringLiteral("MessageRecieve LOKSPEED ID : ") + id + QStringLiteral(" Speed : ") + QString::number(speed));
    senden(Ecos::requestControl(id));
    senden(Ecos::setSpeed(id, speed));
}

void TProtokolEcos::MessageRecieveLOKDIR(const CoreMessage& m)
{
    const QString id = m.w.toText();
    const int dir = m.l.toInt();
    if (!verbunden() || !lok(id)) {
        return;
    }
    log(QStringLiteral("MessageRecieve LOKDIR ID : ") + id + QStringLiteral(" Dir : ") + QString::number(dir));
    senden(Ecos::requestControl(id));
    senden(Ecos::setDirection(id, dir));
}

void TProtokolEcos::MessageRecieveLOKFUNK(const CoreMessage& m)
{
    const QString id = m.w.toText();
    const int f = static_cast<int>((m.l.toNumber() >> 16) & 0xFF);
    const int v = static_cast<int>(m.l.toNumber() & 0xFF);
    if (!verbunden() || !lok(id)) {
        return;
    }
    log(QStringLiteral("MessageRecieve LOKFUNK ID : %1 Funktion : %2 Wert : %3").arg(id).arg(f).arg(v));
    senden(Ecos::requestControl(id));
    senden(Ecos::setFunction(id, f, v));
}

void TProtokolEcos::MessageRecieveMAG(const CoreMessage& m)
{
    const int adresse = m.w.toInt();
    const int stellung = m.l.toInt() != 0 ? 1 : 0;
    if (!verbunden()) {
        return;
    }
    if (adresse < 0 || adresse > 250) {
        log(QStringLiteral("MessageRecieve MAG Adresse außerhalb der Tabelle : %1").arg(adresse));
        return;
    }
    const QString id = magTabelle_[static_cast<size_t>(adresse)];
    if (id == u"00000") {
        return;
    }
    log(QStringLiteral("MessageRecieve MAG Adresse : %1 Zustand :%2").arg(adresse).arg(stellung));
    senden(Ecos::requestView(11));
    senden(Ecos::requestControl(id));
    senden(Ecos::setState(id, stellung));
}

void TProtokolEcos::lokEinlesen(int row)
{
    if (row < 0 || row >= static_cast<int>(loks_.size()) || !verbunden()) {
        return;
    }
    const QString id = loks_[static_cast<size_t>(row)].Key;
    for (const char* attr : {"addr", "name", "protocol", "locodesc"}) {
        senden(Ecos::getAttribute(id, QLatin1String(attr)));
    }
    letzteLok_ = id;
}

bool TProtokolEcos::lesenFragen(int row, const QString& was)
{
    if (row < 0 || row >= static_cast<int>(loks_.size())) {
        return false;
    }
    return programm_.dialogs.yesNo(loks_[static_cast<size_t>(row)].Name + u'\r' + was + name() + QStringLiteral(" laden \r")
                                   + QStringLiteral("Dies kann etwas dauern"));
}

void TProtokolEcos::lokFunktionenEinlesen(int row, int von, int bis)
{
    if (von >= 17) {
        programm_.dialogs.information(QStringLiteral("Funktionen 17-28 aus Zentrale ") + name()
                                      + QStringLiteral(" laden \rIn Trassolin derzeit nur 16 Funktionen möglich"));
        return;
    }
    if (row < 0 || row >= static_cast<int>(loks_.size()) || !verbunden()) {
        return;
    }
    const QString id = loks_[static_cast<size_t>(row)].Key;
    for (int n = std::max(von, 1); n <= std::min(bis, 16); ++n) {
        senden(Ecos::getFuncSymbol(id, n));
    }
}

void TProtokolEcos::attributNachricht(const CoreMessage& m)
{
    const bool erweitert = m.id == Msg::WM_LOCODESC || m.id == Msg::WM_LOCOFUNCDESC || m.id == Msg::WM_LOCOFUNCEXIST;
    if (m.id == Msg::WM_LOCOFUNCDESC || (erweitert && !variante_.attributeErweitert)) {
        return;
    }
    const QString line = m.l.toText();
    const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
    if (!obj || obj->attributes.empty()) {
        return;
    }
    LokRecord* row = lok(obj->id);
    if (!row) {
        return;
    }
    const QString value = obj->attributes.front().second;
    switch (m.id) {
    case Msg::WM_LOCOADDR:
        if (const auto a = Ecos::number(value); a && *a >= 0 && *a <= LokAdresseMax) {
            row->Addr = *a;
        } else {
            verworfen(QStringLiteral("Lokadresse (0..%1)").arg(LokAdresseMax), line);
        }
        break;
    case Msg::WM_LOCONAME:
        row->Name = Ecos::unquote(value);
        break;
    case Msg::WM_LOCOPROTOCOL:
        row->Protokoll = value;
        break;
    case Msg::WM_LOCOSYMBOL:
        if (const auto n = Ecos::number(value)) {
            row->SymbolNr = *n;
        }
        break;
    case Msg::WM_LOCODESC: {
        if (const auto beschreibung = Ecos::lokBeschreibung(value)) {
            if (beschreibung->art == u"LOCO_TYPE_DIESEL") {
                row->SymbolText = QStringLiteral("Diesel-Lok");
            } else if (beschreibung->art == u"LOCO_TYPE_E") {
                row->SymbolText = QStringLiteral("E-Lok");
            } else if (beschreibung->art == u"LOCO_TYPE_STEAM") {
                row->SymbolText = QStringLiteral("Dampf-Lok");
            }
            row->BildName = beschreibung->bild;
            row->SymbolNr = beschreibung->symbol;
        }
        if (obj->id == letzteLok_) {
            lokListeSichern();
            log(QStringLiteral("MessageRecieve_LOCODESC LOKSLetztelocodesc ") + obj->id);
            letzteLok_ = QStringLiteral("0000");
        }
        break;
    }
    case Msg::WM_LOCOFUNCSYMBOL:
    case Msg::WM_LOCOFUNC: {
        const auto paar = Ecos::zahlenPaar(value);
        if (!paar || paar->erste < 1 || paar->erste > 16) {
            break;
        }
        const size_t i = static_cast<size_t>(paar->erste - 1);
        if (paar->zweite != 0) {
            row->FunktionBeschreibung[i] = QString::number(paar->zweite);
            row->Funktionen[i] = true;
        } else {
            row->Funktionen[i] = false;
        }
        if (paar->erste == 16) {
            lokListeSichern();
        }
        break;
    }
    case Msg::WM_LOCOFUNCEXIST: {
        const auto funktion = Ecos::funktionsCode(value);
        if (!funktion || funktion->funktion < 1 || funktion->funktion > 14) {
            break;
        }
        const QString& code = funktion->code;
        const size_t i = static_cast<size_t>(funktion->funktion - 1);
        if (code.startsWith(u'-') || code.startsWith(u'0')) {
            row->Funktionen[i] = false;
        } else {
            row->Funktionen[i] = true;
            const QString padded = code.rightJustified(4, u'0');
            row->FunktionBeschreibung[i].clear();
            for (const LOKFUNKTIONRecord& s : symbole_.LokFunktionen) {
                if (s.Code == padded) {
                    row->FunktionBeschreibung[i] = s.Text;
                    break;
                }
            }
        }
        lokListeSichern();
        break;
    }
    default:
        break;
    }
    Q_EMIT changed();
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
    for (int n = 1; n <= 16; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        lok.Funktionen.push_back({n, 0, row.FunktionBeschreibung[i], row.Funktionen[i]});
    }
    return lok;
}

std::vector<ZentralenLok> TProtokolEcos::ZentralenLoks() const
{
    std::vector<ZentralenLok> liste;
    for (const LokRecord& row : loks_) {
        liste.push_back(alsZentralenLok(row));
    }
    return liste;
}

bool TProtokolEcos::UebernahmeStarten(int row)
{
    if (row < 0 || row >= static_cast<int>(loks_.size()) || !uebernahme_.Starten(loks_[static_cast<size_t>(row)])) {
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
    LokRecord* row = uebernahme_.aktiv() ? lok(uebernahme_.id()) : nullptr;
    const std::optional<ZentralenLok> zentralenLok = row != nullptr ? std::optional(alsZentralenLok(*row)) : std::nullopt;
    FahrzeugKnoten* neu = uebernahme_.Ok(zentralenLok ? &*zentralenLok : nullptr);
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
    if (uebernahme_.aktiv()) {
        uebernahme_.Beenden();
        Q_EMIT changed();
    }
}
