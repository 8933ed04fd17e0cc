/*
 * Simulates an ECoS command station for tests and the demo. EcosStation keeps the scenario's
 * locomotives, accessories and feedback modules, and tracks which clients view or control each
 * object. It turns each command line into an encoded reply block and hands change events to a
 * sink. EcosServer feeds it lines framed from each loopback TCP client and writes replies and
 * events back through one write path, which applies the reply delay and any pending injection.
 * EcosControl parses text test commands into calls on the station, the server or an optional
 * LayoutModel, and EcosControlServer frames those commands from a second port and answers each
 * line.
 */
#include "EcosSimulator.h"

#include "LayoutModel.h"

#include "core/Windows1252.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace Sim {

// ---- station ---------------------------------------------------------------------------------------------

EcosStation::EcosStation(Scenario scenario) : s_(std::move(scenario)) {}

// Encodes a reply block; the defaults give status 0 and "OK". Error replies pass a code such as 15
// with an NERROR text and no lines.
QByteArray EcosStation::reply(const QString& head, const QStringList& lines, int status, const QString& text)
{
    Ecos::Block block;
    block.head = head;
    block.lines = lines;
    block.status = status;
    block.statusText = text;
    return block.encode();
}

// Does nothing without a sink. Otherwise it encodes the block once and sends the same bytes to
// each client viewing the object. Objects nobody has viewed get no event. The loop walks a copy of
// the viewer set, so a sink that changes views_ cannot disturb it.
void EcosStation::event(int objectId, const QStringList& lines)
{
    if (!sink_) {
        return;
    }
    Ecos::Block block;
    block.kind = Ecos::Block::Kind::Event;
    block.head = QString::number(objectId);
    block.lines = lines;
    const QByteArray bytes = block.encode();
    const auto it = views_.find(objectId);
    if (it == views_.end()) {
        return;
    }
    const std::set<ClientId> viewers = it->second;
    for (ClientId client : viewers) {
        sink_(client, bytes);
    }
}

// Linear search; the first locomotive with the id wins, and it returns nullptr when there is none.
// accById and moduleById below work the same way.
Lok* EcosStation::lokById(int id)
{
    for (Lok& l : s_.locos) {
        if (l.id == id) {
            return &l;
        }
    }
    return nullptr;
}

Accessory* EcosStation::accById(int id)
{
    for (Accessory& a : s_.accessories) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

Module* EcosStation::moduleById(int id)
{
    for (Module& m : s_.modules) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

// The const accessors reuse the non-const lookups through const_cast; the lookups only read.
const Accessory* EcosStation::accessory(int id) const { return const_cast<EcosStation*>(this)->accById(id); }
const Lok* EcosStation::loco(int id) const { return const_cast<EcosStation*>(this)->lokById(id); }

// Ids 1, 10, 11 and 26 are the fixed objects that handle() gives meaning to. 1 is the station
// itself (info, status, go/stop), and 10, 11 and 26 are the lists that queryObjects walks for
// locomotives, accessories and modules.
bool EcosStation::exists(int id) const
{
    auto* self = const_cast<EcosStation*>(this);
    return id == 1 || id == 10 || id == 11 || id == 26 || self->lokById(id) || self->accById(id) || self->moduleById(id);
}

// Builds one "id name[value]" part per requested name, e.g. "1000 addr[3]". It looks up
// locomotive, then accessory, then module, so an id found as a locomotive never yields accessory
// attributes. Names the object lacks leave value null and are left out of the result.
QStringList EcosStation::attributes(int id, const QStringList& names)
{
    QStringList parts;
    const QString sid = QString::number(id);
    for (const QString& name : names) {
        QString value;
        if (Lok* l = lokById(id)) {
            if (name == u"addr") value = QString::number(l->addr);
            else if (name == u"name") value = u'"' + l->name + u'"';
            else if (name == u"protocol") value = l->protocol;
            else if (name == u"speed") value = QString::number(l->speed);
            else if (name == u"dir") value = QString::number(l->dir);
            else if (name == u"locodesc") value = l->locodesc;
            else if (name.startsWith(u"funcsymbol[")) {
                // funcsymbol bypasses the null check: functions 1 to 16 get symbol 2+f and others
                // 0. For example, "funcsymbol[5]" gives "1000 funcsymbol[5,7]".
                const int f = Ecos::bracketContent(name).toInt();
                parts << sid + QStringLiteral(" funcsymbol[%1,%2]").arg(f).arg(f >= 1 && f <= 16 ? 2 + f : 0);
                continue;
            }
        } else if (Accessory* a = accById(id)) {
            if (name == u"addr") value = QString::number(a->addr);
            else if (name == u"name1") value = u'"' + a->name + u'"';
            else if (name == u"state") value = QString::number(a->state);
        } else if (Module* m = moduleById(id)) {
            if (name == u"ports") value = QString::number(m->ports);
            else if (name == u"state") value = QStringLiteral("0x%1").arg(m->reported(), 0, 16);
        }
        if (!value.isNull()) {
            parts << sid + u' ' + name + u'[' + value + u']';
        }
    }
    return parts;
}

// Every line is recorded in commands_, even one that fails to parse. Checks run in order: parse
// (status 2, with the raw line as head), then unknown id (15), then the verbs request, release,
// get, queryObjects and set. Any other verb answers 2.
QByteArray EcosStation::handle(ClientId client, const QString& line)
{
    commands_ << line;
    const std::optional<Ecos::Command> cmd = Ecos::parseCommand(line);
    if (!cmd) {
        return reply(line, {}, 2, QStringLiteral("NERROR_UNKNOWNCOMMAND"));
    }
    const QString head = line.trimmed();
    const int id = cmd->id;
    const QStringList& args = cmd->arguments;
    if (!exists(id)) {
        return reply(head, {}, 15, QStringLiteral("NERROR_UNKNOWNID"));
    }
    if (cmd->verb == u"request") {
        if (args.contains(QStringLiteral("view"))) {
            // Views are a set, so a repeated "view" request is harmless.
            views_[id].insert(client);
            // A feedback module reports what it sees as soon as a client looks: the client learns
            // the contacts that trains standing on the layout occupy already.
            const Module* m = moduleById(id);
            // The current state goes only to the client that just asked, and only when some port
            // reports occupied; an all-free module sends nothing extra.
            if (m != nullptr && m->reported() != 0 && sink_) {
                Ecos::Block block;
                block.kind = Ecos::Block::Kind::Event;
                block.head = QString::number(id);
                block.lines = QStringList{QStringLiteral("%1 state[0x%2]").arg(id).arg(m->reported(), 0, 16)};
                sink_(client, block.encode());
            }
        }
        if (args.contains(QStringLiteral("control"))) {
            // A request by the current holder simply succeeds. Another client gets 25 unless it
            // adds "force", which sends CONTROL_LOST to the old holder and takes control over.
            const auto it = control_.find(id);
            if (it != control_.end() && it->second != client) {
                if (!args.contains(QStringLiteral("force"))) {
                    return reply(head, {}, 25, QStringLiteral("NERROR_NOCONTROL"));
                }
                const ClientId old = it->second;
                if (sink_) {
                    Ecos::Block lost;
                    lost.kind = Ecos::Block::Kind::Event;
                    lost.head = QString::number(id);
                    lost.lines = QStringList{QString::number(id) + QStringLiteral(" msg[CONTROL_LOST]")};
                    sink_(old, lost.encode());
                }
            }
            control_[id] = client;
        }
        return reply(head, {});
    }
    if (cmd->verb == u"release") {
        if (args.contains(QStringLiteral("view"))) {
            views_[id].erase(client);
        }
        // Only the holder's release ends control; a release by anyone else still answers OK
        // without effect.
        if (args.contains(QStringLiteral("control")) && control_.count(id) && control_[id] == client) {
            control_.erase(id);
        }
        return reply(head, {});
    }
    if (cmd->verb == u"get") {
        // Both special forms need exactly the one argument. Any other get on id 1 falls through to
        // attributes(), which answers an empty OK block unless the scenario has an object with id
        // 1.
        if (id == 1 && args == QStringList{QStringLiteral("info")}) {
            return reply(head, {QStringLiteral("1 ") + s_.product, QStringLiteral("1 ProtocolVersion[%1]").arg(s_.protocolVersion),
                                QStringLiteral("1 ApplicationVersion[%1]").arg(s_.applicationVersion),
                                QStringLiteral("1 HardwareVersion[%1]").arg(s_.hardwareVersion)});
        }
        if (id == 1 && args == QStringList{QStringLiteral("status")}) {
            return reply(head, {power_ ? QStringLiteral("1 status[GO]") : QStringLiteral("1 status[STOP]")});
        }
        return reply(head, attributes(id, args));
    }
    // Each object becomes one line: the object id followed by each attribute part from its first
    // blank on. For example, "1000 addr[3]" and "1000 speed[0]" join to "1000 addr[3] speed[0]".
    // Ids other than the three list objects answer 15 even though they exist.
    if (cmd->verb == u"queryObjects") {
        QStringList lines;
        if (id == 10) {
            for (const Lok& l : s_.locos) {
                const QStringList a = attributes(l.id, args);
                QString joined = QString::number(l.id);
                for (const QString& part : a) {
                    joined += part.mid(part.indexOf(u' '));
                }
                lines << joined;
            }
        } else if (id == 11) {
            for (const Accessory& acc : s_.accessories) {
                QString joined = QString::number(acc.id);
                for (const QString& part : attributes(acc.id, args)) {
                    joined += part.mid(part.indexOf(u' '));
                }
                lines << joined;
            }
        } else if (id == 26) {
            for (const Module& m : s_.modules) {
                QString joined = QString::number(m.id);
                for (const QString& part : attributes(m.id, args)) {
                    joined += part.mid(part.indexOf(u' '));
                }
                lines << joined;
            }
        } else {
            return reply(head, {}, 15, QStringLiteral("NERROR_UNKNOWNID"));
        }
        return reply(head, lines);
    }
    if (cmd->verb == u"set") {
        // The OK reply is fixed up front and returned whether or not anything changed. Change
        // events are handed to the sink inside this call, so viewers, the sender included, get
        // them before the caller writes this reply.
        QByteArray out = reply(head, {});
        // "go" wins when both words are given; other arguments on id 1 are ignored.
        if (id == 1) {
            if (args.contains(QStringLiteral("go"))) {
                setPower(true);
            } else if (args.contains(QStringLiteral("stop"))) {
                setPower(false);
            }
            return out;
        }
        const QString sid = QString::number(id);
        QStringList changes;
        for (const QString& arg : args) {
            const QString value = Ecos::bracketContent(arg);
            const QString name = arg.left(arg.indexOf(u'['));
            if (Lok* l = lokById(id)) {
                // The check runs on the first argument, before any change is made, so a refused
                // set leaves the locomotive untouched. A set with no arguments skips it and
                // answers OK.
                if (control_.count(id) == 0 || control_[id] != client) {
                    return reply(head, {}, 25, QStringLiteral("NERROR_NOCONTROL"));
                }
                if (name == u"speed") {
                    // For example, speed[200] stores 127 and speed[-5] stores 0; the event reports
                    // the clamped value.
                    l->speed = std::clamp(value.toInt(), 0, 127); // the station's range
                    changes << sid + QStringLiteral(" speed[%1]").arg(l->speed);
                } else if (name == u"dir") {
                    l->dir = value.toInt();
                    changes << sid + QStringLiteral(" dir[%1]").arg(l->dir);
                } else if (name == u"func") {
                    // "func[3,1]" sets function 3 to 1 and reports "func[3, 1]"; function numbers
                    // outside 0..28 are ignored without an error.
                    const QStringList fv = value.split(u',');
                    const int f = fv.value(0).trimmed().toInt();
                    if (f >= 0 && f < 29) {
                        l->func[static_cast<size_t>(f)] = fv.value(1).trimmed().toInt();
                        changes << sid + QStringLiteral(" func[%1, %2]").arg(f).arg(l->func[static_cast<size_t>(f)]);
                    }
                }
            } else if (Accessory* a = accById(id)) {
                if (name == u"state") {
                    a->state = value.toInt();
                    changes << sid + QStringLiteral(" state[%1]").arg(a->state);
                }
            } else if (Module* m = moduleById(id)) {
                if (name == u"ports") {
                    // Ports change silently: no change line, so neither an event nor the hook.
                    m->ports = value.toInt();
                }
            }
        }
        // A change line is added even when the value was already set, so setting the current speed
        // still sends an event. The hook runs once per command, not per argument.
        if (!changes.isEmpty()) {
            event(id, changes);
            if (changeHook_) {
                changeHook_(id);
            }
        }
        return out;
    }
    return reply(head, {}, 2, QStringLiteral("NERROR_UNKNOWNCOMMAND"));
}

// Empty viewer sets stay in views_. Controls the client held are dropped, so another client can
// then take control without force.
void EcosStation::forget(ClientId client)
{
    for (auto& [id, viewers] : views_) {
        viewers.erase(client);
    }
    for (auto it = control_.begin(); it != control_.end();) {
        it = it->second == client ? control_.erase(it) : std::next(it);
    }
}

// Reports to the viewers of object 1 even when the power state does not change.
void EcosStation::setPower(bool on)
{
    power_ = on;
    event(1, {on ? QStringLiteral("1 status[GO]") : QStringLiteral("1 status[STOP]")});
}

bool EcosStation::setPort(int moduleId, int port, bool occupied)
{
    Module* m = moduleById(moduleId);
    if (!m || port < 1 || port > 16) {
        return false;
    }
    // Port p maps to bit p-1, e.g. port 3 to 0x4. The new state goes through setModuleState, so
    // the dead-port rule applies here too.
    const quint32 bit = 1u << (port - 1);
    return setModuleState(moduleId, occupied ? (m->state | bit) : (m->state & ~bit));
}

bool EcosStation::setModuleState(int moduleId, quint32 state)
{
    Module* m = moduleById(moduleId);
    if (!m) {
        return false;
    }
    // Only the low 16 bits, ports 1 to 16, are kept.
    const quint32 changed = m->state ^ (state & 0xFFFF);
    m->state = state & 0xFFFF;
    // A change on dead ports only is a change the station does not see.
    if (changed != 0 && (changed & ~m->dead) == 0) {
        // For example, with dead 0x4 a change from 0x0 to 0x4 stays silent, while 0x0 to 0x5 is
        // reported. An unchanged state is reported again.
        return true;
    }
    event(moduleId, {QStringLiteral("%1 state[0x%2]").arg(moduleId).arg(m->reported(), 0, 16)});
    return true;
}

bool EcosStation::setPortDead(int moduleId, int port, bool dead)
{
    Module* m = moduleById(moduleId);
    if (!m || port < 1 || port > 16) {
        return false;
    }
    // Reports only when what clients see changes: killing a free port sends nothing, while killing
    // an occupied one reports it free.
    const quint32 before = m->reported();
    const quint32 bit = 1u << (port - 1);
    m->dead = dead ? (m->dead | bit) : (m->dead & ~bit);
    if (m->reported() != before) {
        event(moduleId, {QStringLiteral("%1 state[0x%2]").arg(moduleId).arg(m->reported(), 0, 16)});
    }
    return true;
}

bool EcosStation::handSpeed(int locoId, int speed)
{
    // Hand controls need no client control and do not call the change hook; only viewers hear of
    // them. The speed is clamped as in a client's set.
    Lok* l = lokById(locoId);
    if (!l) {
        return false;
    }
    l->speed = std::clamp(speed, 0, 127);
    event(locoId, {QStringLiteral("%1 speed[%2]").arg(locoId).arg(l->speed)});
    return true;
}

bool EcosStation::handDirection(int locoId, int dir)
{
    Lok* l = lokById(locoId);
    if (!l || dir < 0 || dir > 1) {
        return false;
    }
    QStringList changes;
    // A running locomotive gets "speed[0]" before "dir[..]" in the same event block.
    if (l->speed != 0) {
        l->speed = 0;
        changes << QStringLiteral("%1 speed[0]").arg(locoId);
    }
    l->dir = dir;
    changes << QStringLiteral("%1 dir[%2]").arg(locoId).arg(dir);
    event(locoId, changes);
    return true;
}

bool EcosStation::handFunction(int locoId, int function, bool on)
{
    Lok* l = lokById(locoId);
    // Bounded by the size of the locomotive's function array, not by a fixed count.
    if (!l || function < 0 || function >= static_cast<int>(l->func.size())) {
        return false;
    }
    l->func[static_cast<size_t>(function)] = on ? 1 : 0;
    event(locoId, {QStringLiteral("%1 func[%2, %3]").arg(locoId).arg(function).arg(on ? 1 : 0)});
    return true;
}

// ---- server ----------------------------------------------------------------------------------------------

EcosServer::EcosServer(Scenario scenario, QObject* parent)
    : QObject(parent), station_(std::move(scenario)), server_(new QTcpServer(this))
{
    // Events take the same write path as replies, so they share the reply delay and the
    // connected-state check.
    station_.setEventSink([this](EcosStation::ClientId client, const QByteArray& bytes) { write(client, bytes); });
    connect(server_, &QTcpServer::newConnection, this, &EcosServer::accept);
}

EcosServer::~EcosServer()
{
    // The sink is cleared and the sockets' signals are cut off before abort, so no event or
    // disconnected handler reaches into a server being destroyed. The sockets are children of
    // server_ and go with it.
    station_.setEventSink({});
    for (auto& [id, client] : clients_) {
        client.socket->disconnect(this);
        client.socket->abort();
    }
}

bool EcosServer::listen(quint16 port)
{
    if (!server_->listen(QHostAddress::LocalHost, port)) {
        return false;
    }
    // Keeps the port actually bound, the chosen one when 0 was asked, so setRefuse can listen
    // again on the same port.
    port_ = server_->serverPort();
    return true;
}

quint16 EcosServer::port() const
{
    return port_;
}

void EcosServer::setRefuse(bool refuse)
{
    // Closing only stops new links; connected clients stay. Listening again ignores failure.
    if (refuse) {
        server_->close();
    } else if (!server_->isListening()) {
        server_->listen(QHostAddress::LocalHost, port_);
    }
}

void EcosServer::accept()
{
    // Client ids count up from 1 and are never reused, so a late signal for a gone client finds
    // nothing in clients_.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const EcosStation::ClientId id = nextId_++;
        clients_.emplace(id, Client{socket, {}});
        connect(socket, &QTcpSocket::readyRead, this, [this, id] {
            auto it = clients_.find(id);
            if (it == clients_.end()) {
                return;
            }
            const QByteArray bytes = it->second.socket->readAll();
            it->second.bytesIn += bytes.size();
            // The framer returns only complete lines and keeps a partial one for the next read;
            // each line it dropped as overlong gives one warning.
            const QStringList lines = it->second.framer.push(bytes);
            for (int n = it->second.framer.takeDropped(); n > 0; --n) {
                Q_EMIT warning(QStringLiteral("client %1: line longer than %2 bytes dropped")
                                   .arg(id)
                                   .arg(Ecos::LineFramer::kMaxLineBytes));
            }
            for (const QString& line : lines) {
                // Blank lines get no reply at all. Each other line's reply passes through
                // withInjection before it is written.
                if (line.trimmed().isEmpty()) {
                    continue;
                }
                write(id, withInjection(receive(id, line)));
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] {
            auto it = clients_.find(id);
            if (it == clients_.end()) {
                return;
            }
            // deleteLater, because the socket is still emitting this signal.
            station_.forget(id);
            it->second.socket->deleteLater();
            clients_.erase(it);
            Q_EMIT clientsChanged(clientCount());
        });
        Q_EMIT clientsChanged(clientCount());
    }
}

QByteArray EcosServer::receive(EcosStation::ClientId client, const QString& line)
{
    Q_EMIT commandReceived(line);
    return station_.handle(client, line);
}

void EcosServer::write(EcosStation::ClientId id, const QByteArray& bytes)
{
    // Bytes are captured by value. With a delay the client is looked up when the timer fires, so a
    // client gone by then gets nothing. Without a delay the write happens at once. Only bytes
    // handed to a connected socket count in bytesOut.
    const auto send = [this, id, bytes] {
        auto it = clients_.find(id);
        if (it != clients_.end() && it->second.socket->state() == QAbstractSocket::ConnectedState) {
            it->second.socket->write(bytes);
            it->second.bytesOut += bytes.size();
        }
    };
    if (delayMs_ > 0) {
        QTimer::singleShot(delayMs_, this, send);
    } else {
        send();
    }
}

int EcosServer::inject(const QByteArray& bytes)
{
    int clients = 0;
    // Only sockets connected now count; the bytes go through write, so they keep order with
    // replies and obey the delay.
    for (const auto& [id, client] : clients_) {
        if (client.socket->state() == QAbstractSocket::ConnectedState) {
            write(id, bytes);
            ++clients;
        }
    }
    return clients;
}

void EcosServer::injectIntoNextReply(int afterLines, const QByteArray& bytes)
{
    // Negative counts become 0, and a second call replaces a pending injection. It goes into the
    // next reply of whichever client sends a line next; events never carry it.
    nextReply_ = Injection{std::max(afterLines, 0), bytes};
}

QByteArray EcosServer::withInjection(QByteArray reply)
{
    if (!nextReply_) {
        return reply;
    }
    // Steps past one '\n' per line asked. For example, with a three-line reply and afterLines 1,
    // the bytes go right after the first line end. A count beyond the reply's lines puts them at
    // its end.
    qsizetype at = 0;
    for (int i = 0; i < nextReply_->afterLines && at < reply.size(); ++i) {
        const qsizetype lf = reply.indexOf('\n', at);
        at = lf < 0 ? reply.size() : lf + 1;
    }
    reply.insert(at, nextReply_->bytes);
    nextReply_.reset();
    return reply;
}

qint64 EcosServer::bytesReceived() const
{
    // Counts only clients still in clients_; a client's totals vanish with it when it disconnects.
    qint64 n = 0;
    for (const auto& [id, client] : clients_) {
        n += client.bytesIn;
    }
    return n;
}

qint64 EcosServer::bytesSent() const
{
    qint64 n = 0;
    for (const auto& [id, client] : clients_) {
        n += client.bytesOut;
    }
    return n;
}

void EcosServer::dropAll()
{
    // Sockets are collected first, because each abort can remove its client from clients_ while
    // the loop would still be walking it.
    std::vector<QTcpSocket*> sockets;
    for (auto& [id, client] : clients_) {
        sockets.push_back(client.socket);
    }
    for (QTcpSocket* socket : sockets) {
        socket->abort(); // reported through disconnected(), which removes the client
    }
}

// ---- controls --------------------------------------------------------------------------------------------

std::vector<std::optional<QString>> TakeControlLines(Ecos::LineFramer& framer, QByteArrayView bytes)
{
    // For example, "a\n" + an overlong line + "\nb\n" gives "a", nullopt, "b". A trailing piece
    // without '\n' stays in the framer until a later call completes it.
    std::vector<std::optional<QString>> lines;
    while (!bytes.isEmpty()) {
        // One line end at a time, so that a dropped line keeps its place among the others.
        const qsizetype lf = bytes.indexOf('\n');
        const QByteArrayView piece = lf < 0 ? bytes : bytes.first(lf + 1);
        bytes = bytes.sliced(piece.size());
        for (const QByteArray& line : framer.pushBytes(piece)) {
            lines.emplace_back(QString::fromUtf8(line));
        }
        for (int n = framer.takeDropped(); n > 0; --n) {
            lines.emplace_back(std::nullopt);
        }
    }
    return lines;
}

QString ControlLineTooLong()
{
    return QStringLiteral("ERROR line longer than %1 bytes dropped").arg(Ecos::LineFramer::kMaxLineBytes);
}

QString EcosControl::execute(const QString& line)
{
    // Words are split on any run of blanks. num() parses base 10 and yields nullopt for a missing
    // or bad word; extra words after the needed ones are ignored.
    const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty()) {
        return QStringLiteral("ERROR empty");
    }
    const auto num = [&](int i, int base = 10) {
        bool ok = false;
        const int v = w.value(i).toInt(&ok, base);
        return ok ? std::optional<int>(v) : std::nullopt;
    };
    // False from the station maps to "unknown object", which also covers an out-of-range port or
    // function.
    const auto ok = [](bool done) { return done ? QStringLiteral("OK") : QStringLiteral("ERROR unknown object"); };
    EcosStation& st = server_.station();
    const QString& c = w[0];
    if ((c == u"occupy" || c == u"free") && num(1) && num(2)) {
        return ok(st.setPort(*num(1), *num(2), c == u"occupy"));
    }
    if ((c == u"dead" || c == u"alive") && num(1) && num(2)) {
        return ok(st.setPortDead(*num(1), *num(2), c == u"dead"));
    }
    if (c == u"state" && num(1)) {
        bool good = false;
        // The value is hex, e.g. "state 100 5" sets 0x5, occupying ports 1 and 3.
        const uint value = w.value(2).toUInt(&good, 16);
        return good ? ok(st.setModuleState(*num(1), value)) : QStringLiteral("ERROR hex value expected");
    }
    if (c == u"speed" && num(1) && num(2)) {
        return ok(st.handSpeed(*num(1), *num(2)));
    }
    // A direction other than 0 or 1 matches no command and ends in the help error.
    if (c == u"dir" && num(1) && num(2) && (*num(2) == 0 || *num(2) == 1)) {
        return ok(st.handDirection(*num(1), *num(2)));
    }
    if (c == u"func" && num(1) && num(2) && num(3) && (*num(3) == 0 || *num(3) == 1)) {
        return ok(st.handFunction(*num(1), *num(2), *num(3) == 1));
    }
    if (c == u"power" && (w.value(1) == u"go" || w.value(1) == u"stop")) {
        st.setPower(w.value(1) == u"go");
        return QStringLiteral("OK");
    }
    if (c == u"drop") {
        server_.dropAll();
        return QStringLiteral("OK");
    }
    if (c == u"delay" && num(1)) {
        // Negative delays become 0.
        server_.setReplyDelay(std::max(0, *num(1)));
        return QStringLiteral("OK");
    }
    if (c == u"refuse" && (w.value(1) == u"on" || w.value(1) == u"off")) {
        server_.setRefuse(w.value(1) == u"on");
        return QStringLiteral("OK");
    }
    if (c == u"inject") {
        // Inject gets the untouched line so its text keeps its blanks.
        return executeInject(line);
    }
    if (c == u"quit") {
        return QStringLiteral("BYE");
    }
    // Layout commands come last; any word nobody knows answers "ERROR" followed by the whole help
    // text.
    if (const std::optional<QString> answer = executeLayout(w)) {
        return *answer;
    }
    return QStringLiteral("ERROR ") + QString::fromLatin1(kControlHelp);
}

std::optional<QByteArray> InjectBytes(QStringView kind, QStringView data, QString* error)
{
    const auto fail = [error](const QString& text) {
        *error = text;
        return std::optional<QByteArray>();
    };
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
    QByteArray bytes;
    if (kind == u"hex") {
        // Blanks are removed anywhere among the digits, then an even, non-zero count of hex digits
        // is required; "0d3c" gives two bytes.
        QString digits = data.toString();
        digits.remove(u' ');
        if (digits.isEmpty() || digits.size() % 2 != 0 || !std::all_of(digits.begin(), digits.end(), isHex)) {
            return fail(QStringLiteral("pairs of hex digits expected"));
        }
        return QByteArray::fromHex(digits.toLatin1());
    }
    if (kind != u"text") {
        return fail(QStringLiteral("hex or text expected"));
    }
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar c = data.at(i);
        if (c != u'\\') {
            // The converter yields '?' for a character it cannot map, so '?' from anything but '?'
            // itself is refused.
            const char byte = Windows1252FromUnicode(c.unicode());
            if (byte == '?' && c != u'?') {
                return fail(QStringLiteral("character not in Windows-1252: ") + c);
            }
            bytes += byte;
            continue;
        }
        if (++i >= data.size()) {
            return fail(QStringLiteral("escape at the end of the text"));
        }
        const QChar e = data.at(i);
        if (e == u'r') {
            bytes += '\r';
        } else if (e == u'n') {
            bytes += '\n';
        } else if (e == u't') {
            bytes += '\t';
        } else if (e == u'\\') {
            bytes += '\\';
        } else if (e == u'x' && i + 2 < data.size() && isHex(data.at(i + 1)) && isHex(data.at(i + 2))) {
            bytes += static_cast<char>(data.mid(i + 1, 2).toUInt(nullptr, 16));
            i += 2;
        } else {
            return fail(QStringLiteral("unknown escape \\") + e + QStringLiteral(" (\\r \\n \\t \\\\ \\xHH)"));
        }
    }
    // An empty text fails as an empty hex string does, so an inject always carries at least one
    // byte.
    if (bytes.isEmpty()) {
        return fail(QStringLiteral("text expected"));
    }
    return bytes;
}

// "inject [reply <n>] hex|text <data>": read from the line as given, so the text keeps its blanks.
QString EcosControl::executeInject(const QString& line)
{
    // Kind and data are separated by exactly one blank; further blanks belong to the data. For
    // example, "inject text a  b" yields data "a  b".
    static const QRegularExpression form(QStringLiteral("^\\s*inject(?:\\s+reply\\s+(\\S+))?\\s+(\\S+) (.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch()) {
        return QStringLiteral("ERROR inject [reply <n>] hex <bytes>|text <text>");
    }
    std::optional<int> after;
    if (!m.captured(1).isEmpty()) {
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        if (!ok || n < 0 || n > kMaxInjectLines) {
            return QStringLiteral("ERROR inject reply: 0 to %1 lines expected").arg(kMaxInjectLines);
        }
        after = n;
    }
    QString error;
    const std::optional<QByteArray> bytes = InjectBytes(m.captured(2), m.captured(3), &error);
    if (!bytes) {
        return QStringLiteral("ERROR inject: ") + error;
    }
    // With "reply", the bytes wait for the next reply even if no client is connected; without it
    // they are broadcast at once, and no connected client is an error.
    if (after) {
        server_.injectIntoNextReply(*after, *bytes);
    } else if (server_.inject(*bytes) == 0) {
        return QStringLiteral("ERROR inject: no client connected");
    }
    return QStringLiteral("OK");
}

std::optional<QString> EcosControl::executeLayout(const QStringList& w)
{
    const QString& c = w[0];
    // nullopt tells execute() that the word is not a layout command; a layout word in the wrong
    // form also returns nullopt and ends in the help error.
    if (c != u"status" && c != u"place" && c != u"advance") {
        return std::nullopt;
    }
    if (layout_ == nullptr) {
        return QStringLiteral("ERROR no layout");
    }
    if (c == u"status" && w.size() == 1) {
        QStringList lines = layout_->status();
        lines << QStringLiteral("OK");
        return lines.join(u'\n');
    }
    if (c == u"place") {
        QString error;
        // Errors from parsing the words and from placing the train share one answer.
        const std::optional<Placement> p = ParsePlacement(w.mid(1), &error);
        if (p) {
            error = layout_->place(*p);
        }
        return error.isEmpty() ? QStringLiteral("OK") : QStringLiteral("ERROR ") + error;
    }
    if (c == u"advance" && w.size() == 2) {
        bool ok = false;
        const double ms = w[1].toDouble(&ok);
        if (!ok || !(ms >= 0 && ms <= kMaxAdvanceMs)) { // NaN fails both comparisons
            return QStringLiteral("ERROR advance: 0 to %1 ms expected").arg(kMaxAdvanceMs, 0, 'f', 0);
        }
        // On failure, the answer reports how many milliseconds of layout time did pass before the
        // step limit stopped it.
        const double before = layout_->now();
        if (!layout_->advance(ms)) {
            return QStringLiteral("ERROR advance: stopped after %1 steps, %2 ms on")
                .arg(LayoutModel::kMaxAdvanceSteps)
                .arg(layout_->now() - before);
        }
        return QStringLiteral("OK");
    }
    return std::nullopt;
}

EcosControlServer::EcosControlServer(Executor execute, QObject* parent)
    : QObject(parent), execute_(std::move(execute)), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Lines are framed as on the ECoS port, so an overlong one is dropped, not kept.
            auto framer = std::make_shared<Ecos::LineFramer>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, framer] {
                for (const std::optional<QString>& line : TakeControlLines(*framer, socket->readAll())) {
                    const QString answer = line ? execute_(line->trimmed()) : ControlLineTooLong();
                    socket->write(answer.toUtf8() + "\n");
                    // After "BYE" the rest of the lines from this read are neither executed nor
                    // answered.
                    if (answer == u"BYE") {
                        Q_EMIT quitRequested();
                        return;
                    }
                }
            });
        }
    });
}

bool EcosControlServer::listen(quint16 port)
{
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 EcosControlServer::port() const
{
    // Read from the server each time, so it is 0 while not listening.
    return server_->serverPort();
}

} // namespace Sim
