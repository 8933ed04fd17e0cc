/*
 * Drives one link to the command station. verbinden() starts a 3000 ms attempt timer, and the
 * transport callbacks bound in the constructor report connect, error, end and received bytes.
 * anmeldenBeginnen() starts the reader timer, which drains the line queue through regel().
 * Received bytes are framed into queue_ at once but acted on only in readerTick(), so line order
 * is kept even while a handler waits on a dialog. Sent commands are kept in offen_ so that
 * replyBlock() can pair each whole reply with the oldest matching one. zustand_ decides whether a
 * connect counts and whether an end follows a registered link.
 */
#include "drivers/ecos/EcosSitzung.h"

#include "drivers/ecos/EcosProtokollModell.h"
#include "drivers/ecos/EcosVariante.h"
#include "drivers/transport/Transport.h"
#include "settings/Programm.h"

EcosSitzung::EcosSitzung(Scheduler& scheduler, ZentraleZustand& zentrale, Transport& transport, const EcosVariante& variante,
                         EcosProtokollModell& modell, Empfaenger& empfaenger)
    : scheduler_(scheduler),
      zentrale_(zentrale),
      transport_(transport),
      variante_(variante),
      modell_(modell),
      empfaenger_(empfaenger)
{
    // The lambdas capture this; the destructor clears them again so the transport cannot call into
    // a destroyed session.
    transport_.onConnected = [this] { socketConnected(); };
    transport_.onDisconnected = [this] { socketDisconnected(); };
    transport_.onError = [this](const QString& error) { socketError(error); };
    transport_.onReceived = [this](QByteArrayView bytes) { bytesEmpfangen(bytes); };
}

EcosSitzung::~EcosSitzung()
{
    scheduler_.cancel(variante_.zeitgeber("verbinden"));
    scheduler_.cancel(variante_.zeitgeber("reader"));
    transport_.onConnected = nullptr;
    transport_.onDisconnected = nullptr;
    transport_.onError = nullptr;
    transport_.onReceived = nullptr;
}

bool EcosSitzung::offen() const
{
    return transport_.isOpen();
}

bool EcosSitzung::verbunden() const
{
    return zentrale_.ZentraleVerbunden && transport_.isOpen();
}

QString EcosSitzung::gegenstelle() const
{
    return transport_.peerAddress();
}

// ---- connecting -----------------------------------------------------------------------------------------

void EcosSitzung::verbinden(const QString& ip, int port)
{
    // Each attempt starts from an empty queue, a reset framer and no block wait, so nothing from
    // an earlier link is handled as part of this one.
    queue_.clear();
    framer_.reset();
    wartetSeit_ = -1;
    // This marker waits in the queue until the reader runs; regel() then removes it as a line
    // outside any block and logs it.
    queue_.push_back(QStringLiteral("MessageVERBINDEN ") + variante_.konstante);
    versuche_ = 0;
    modell_.verbindungSetzen(variante_.name(), ip, port);
    zustand_ = EcosZustand::Verbinden;
    scheduler_.cancel(variante_.zeitgeber("verbinden"));
    scheduler_.every(3000, variante_.zeitgeber("verbinden"), [this] { verbindungsTick(); });
}

void EcosSitzung::verbindungsTick()
{
    // Counted before the check, from zero: ticks 1 and 2 (3000 and 6000 ms) open the transport,
    // and tick 3 (versuche_ == 3) gives up.
    ++versuche_;
    if (verbunden()) {
        return;
    }
    modell_.ZentraleLabel = QStringLiteral("Nicht verbunden");
    modell_.ProtokolLabel.clear();
    modell_.ApplikationLabel.clear();
    modell_.HardwareLabel.clear();
    if (versuche_ < 3) {
        modell_.log(QStringLiteral("Verbindungsversuch %1 : %2:%3").arg(versuche_).arg(modell_.IpAdresse).arg(modell_.IpPort));
        transport_.open(modell_.IpAdresse, modell_.IpPort);
        return;
    }
    scheduler_.cancel(variante_.zeitgeber("verbinden"));
    zustand_ = EcosZustand::Getrennt;
    // A late answer to the last attempt must not connect after the error was reported.
    transport_.close();
    empfaenger_.verbindenFehlgeschlagen();
}

void EcosSitzung::socketConnected()
{
    // A connect reported while not connecting, for example after verbindungsTick() gave up and set
    // Getrennt, is ignored.
    if (zustand_ != EcosZustand::Verbinden) {
        return;
    }
    queue_.push_back(QStringLiteral("ClientSocketConnect"));
    scheduler_.cancel(variante_.zeitgeber("verbinden"));
    empfaenger_.sitzungVerbunden();
}

void EcosSitzung::anmeldenBeginnen()
{
    zustand_ = EcosZustand::Anmelden;
    offen_.clear();
    readerStarten();
}

void EcosSitzung::socketError(const QString& error)
{
    readerStoppen();
    modell_.log(QStringLiteral("ClientSocketError!! %1 (%2)").arg(versuche_).arg(error));
    if (!transport_.isOpen()) {
        modell_.Meldung = QStringLiteral("Die Centrale (IP : ") + modell_.IpAdresse + QStringLiteral(") wurde nicht gefunden \r")
                          + QStringLiteral("Bitte Netzwerkverbinden Prüfen");
    }
    empfaenger_.sitzungFehler();
}

void EcosSitzung::socketDisconnected()
{
    queue_.push_back(QStringLiteral("Nicht verbunden"));
    modell_.StatusText = QStringLiteral("Nicht verbunden");
    readerStoppen();
    // Read before zustand_ is reset. Only a link that reached Anmelden or Betrieb counts as a lost
    // registration, so an end during connecting does not count.
    const bool warAngemeldet = zustand_ == EcosZustand::Anmelden || zustand_ == EcosZustand::Betrieb;
    zustand_ = EcosZustand::Getrennt;
    empfaenger_.sitzungGetrennt(warAngemeldet);
}

void EcosSitzung::anhalten()
{
    readerStoppen();
    scheduler_.cancel(variante_.zeitgeber("verbinden"));
}

void EcosSitzung::schliessen(bool getrennt)
{
    // With false, zustand_ stays until socketDisconnected() reads it, so the driver still learns
    // whether the link was registered.
    if (getrennt) {
        zustand_ = EcosZustand::Getrennt;
    }
    transport_.close();
}

// ---- sending --------------------------------------------------------------------------------------------

void EcosSitzung::senden(const QString& command)
{
    transport_.send(Ecos::encodeCommand(command));
    EcosProtokollModell::anhaengen(modell_.debugLog, Ecos::toString(command, true));
    // The station answers every command; its reply is taken only as the answer to one sent.
    const qint64 jetzt = scheduler_.now();
    // Entries older than AntwortVerfallMs are dropped, and the oldest go while the list is full.
    // With 4096 open, one is dropped and the push makes 4096 again, so it never exceeds MaxOffen.
    while (!offen_.empty() && (jetzt - offen_.front().seit > AntwortVerfallMs || offen_.size() >= MaxOffen)) {
        offen_.pop_front();
    }
    // Only commands that parseCommand() recognises are remembered; a reply to any other finds no
    // match and is dropped in replyBlock().
    if (std::optional<Ecos::Command> befehl = Ecos::parseCommand(command)) {
        offen_.push_back({std::move(*befehl), jetzt});
    }
}

void EcosSitzung::reaktionSenden(const QString& command)
{
    const qint64 jetzt = scheduler_.now();
    const auto it = reaktionGesendet_.find(command);
    // Example: a command sent at 0 ms is skipped at 500 ms and sent again at 1000 ms, since 1000 -
    // 0 is not below ReaktionSperrMs.
    if (it != reaktionGesendet_.end() && jetzt - it->second < ReaktionSperrMs) {
        return;
    }
    // Entries whose block time has passed are dropped, so the table stays as small as one
    // second's distinct reactions.
    std::erase_if(reaktionGesendet_, [jetzt](const auto& entry) { return jetzt - entry.second >= ReaktionSperrMs; });
    reaktionGesendet_[command] = jetzt;
    senden(command);
}

// ---- reader ---------------------------------------------------------------------------------------------

void EcosSitzung::bytesEmpfangen(QByteArrayView bytes)
{
    for (const QString& line : framer_.push(bytes)) {
        queue_.push_back(line);
    }
    for (int n = framer_.takeDropped(); n > 0; --n) {
        modell_.log(QStringLiteral("Zeile länger als %1 Bytes verworfen").arg(Ecos::LineFramer::kMaxLineBytes));
    }
}

bool EcosSitzung::readerLaeuft() const
{
    return scheduler_.isPending(variante_.zeitgeber("reader"));
}

void EcosSitzung::readerStarten()
{
    scheduler_.cancel(variante_.zeitgeber("reader"));
    scheduler_.every(readerMs_, variante_.zeitgeber("reader"), [this] { readerTick(); });
}

void EcosSitzung::readerStoppen()
{
    scheduler_.cancel(variante_.zeitgeber("reader"));
}

void EcosSitzung::langsamLesen()
{
    readerMs_ = 2000;
    // Only a running reader is restarted with the new period; a stopped one stays stopped.
    if (readerLaeuft()) {
        readerStarten();
    }
}

void EcosSitzung::readerTick()
{
    if (imTick_) {
        return; // a dialog's event loop fired the reader inside a handler of the reader
    }
    imTick_ = true;
    const qsizetype vorher = modell_.infoLog.size();
    bool weiter = true;
    // A line may end the link (a refused registration): then the reader stops at once.
    while (weiter && !queue_.empty() && readerLaeuft()) {
        weiter = regel();
    }
    imTick_ = false;
    if (modell_.infoLog.size() != vorher) {
        modell_.melden();
    }
}

EcosSitzung::BlockEnde EcosSitzung::blockEnde() const
{
    // Index 0 is the head itself. [<REPLY ..>, a, <END 0 (OK)>] gives Vollstaendig, [<EVENT ..>,
    // a, <REPLY ..>] gives Abgebrochen, and [<EVENT ..>, a] gives Offen.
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

void EcosSitzung::zeileEntfernen()
{
    EcosProtokollModell::anhaengen(modell_.debugLog, Ecos::toString(queue_.front(), false));
    queue_.pop_front();
}

QStringList EcosSitzung::blockNehmen()
{
    QStringList lines;
    // Reset first so a block without an end line cannot carry the previous block's end line on.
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

bool EcosSitzung::regel()
{
    const QString head = queue_.front();
    if (head.isEmpty()) {
        queue_.pop_front();
        return true;
    }
    // A block is handled once its end line is in (or it waited too long for it).
    if (Ecos::isReplyHead(head) || Ecos::isEventHead(head)) {
        const BlockEnde ende = blockEnde();
        if (ende == BlockEnde::Offen) {
            const qint64 jetzt = scheduler_.now();
            // The wait starts at the first tick that finds the block open. Returning false ends
            // this tick, and the block is checked again on the next.
            if (wartetSeit_ < 0) {
                wartetSeit_ = jetzt;
            }
            // After BlockWarteMs (2000 ms) the block goes on with ende still Offen: an event is
            // handed on as far as it came, and a reply is dropped in replyBlock().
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
    // The session's own status line after connecting.
    if (head.startsWith(u"IP")) {
        modell_.log(head);
        zentrale_.ZentraleVerbunden = true;
        zeileEntfernen();
        return true;
    }
    // Everything else outside a block.
    zeileEntfernen();
    // Stray end lines are logged with a note. Other lines are logged only if they start with none
    // of '<', '(' or a space.
    if (head.startsWith(u"<END")) {
        modell_.log(QStringLiteral("Endzeile ohne Block verworfen : ") + head);
    } else if (!head.startsWith(u'<') && !head.startsWith(u'(') && !head.startsWith(u' ')) {
        modell_.log(head);
    }
    return true;
}

// An event block whose end line never came is handed on as far as it came.
void EcosSitzung::eventBlock(const QString& head)
{
    const int eventId = Ecos::eventId(head).value_or(-1);
    const QStringList lines = blockNehmen();
    empfaenger_.eventEmpfangen(eventId, lines);
}

bool EcosSitzung::offenenBefehlNehmen(const Ecos::Command& command)
{
    // find_if from the front takes the oldest equal entry, so identical commands sent twice are
    // answered in send order.
    const auto it = std::find_if(offen_.begin(), offen_.end(), [&command](const Gesendet& g) { return g.befehl == command; });
    if (it == offen_.end()) {
        return false;
    }
    offen_.erase(it);
    return true;
}

// A reply is handed on only whole (its exact end line in) and only as the answer to a command
// sent and not yet seen answered; anything else is logged and dropped, so a stray or repeated
// reply can neither be read as another command's answer nor change the lists.
void EcosSitzung::replyBlock(const QString& head, bool vollstaendig)
{
    // The block leaves the queue before any check, so a dropped reply never stays at the head.
    const QStringList lines = blockNehmen();
    if (!vollstaendig) {
        modell_.log(QStringLiteral("Antwort ohne Endzeile verworfen : ") + head);
        return;
    }
    const std::optional<Ecos::Command> cmd = Ecos::replyCommand(head);
    if (!cmd || !offenenBefehlNehmen(*cmd)) {
        modell_.log(QStringLiteral("Antwort ohne passenden Befehl verworfen : ") + head);
        return;
    }
    empfaenger_.antwortEmpfangen(head, *cmd, lines, *ende_);
}
