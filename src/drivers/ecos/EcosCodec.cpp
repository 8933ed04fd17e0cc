/*
 * Handles the text side of the ECoS protocol. LineFramer cuts the incoming byte stream into lines.
 * The parse functions read reply and event heads, END lines, object lines with name[value]
 * attributes, and whole blocks. The builder functions produce the command strings that
 * encodeCommand sends. Text is converted to and from Windows-1252. The parsers return std::nullopt
 * for anything that does not match their form exactly, so a caller can treat a failed parse as a
 * line of another kind.
 */
#include "drivers/ecos/EcosCodec.h"

#include "core/Windows1252.h"

#include <algorithm>

namespace Ecos {

QStringList LineFramer::push(QByteArrayView bytes)
{
    // Each complete line is decoded from Windows-1252. Bytes after the last LF stay buffered in
    // the framer for the next push.
    QStringList lines;
    for (const QByteArray& line : pushBytes(bytes)) {
        lines.append(FromWindows1252(line));
    }
    return lines;
}

QList<QByteArray> LineFramer::pushBytes(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    while (!bytes.isEmpty()) {
        const qsizetype lf = bytes.indexOf('\n');
        // After an overlong partial line, everything up to the next LF is discarded, so the rest
        // of that line never appears as a line of its own.
        if (skipping_) {
            if (lf < 0) {
                break;
            }
            skipping_ = false;
            bytes = bytes.sliced(lf + 1);
            continue;
        }
        if (lf < 0) {
            // One CR of the line end may still wait for its LF.
            if (tail_.size() + bytes.size() > kMaxLineBytes + 1) {
                tail_.clear();
                skipping_ = true;
                ++dropped_;
            } else {
                tail_.append(bytes);
            }
            break;
        }
        // The length of the whole line without its LF, counting bytes buffered from earlier calls.
        const qsizetype length = tail_.size() + lf;
        if (length > kMaxLineBytes + 1) {
            // Too long even with a CR before the LF: not copied at all.
            ++dropped_;
        } else {
            // Without a buffered prefix the line is a view into the input; with one, it is joined
            // into tail_, which is cleared only after the copy below.
            QByteArrayView line = bytes.first(lf);
            if (!tail_.isEmpty()) {
                tail_.append(line);
                line = tail_;
            }
            // Every CR at either end is removed, so "\r\r0 foo\r" becomes "0 foo". The final size
            // check then applies to the stripped line.
            while (line.endsWith('\r')) {
                line.chop(1);
            }
            while (line.startsWith('\r')) {
                line = line.sliced(1);
            }
            if (line.size() > kMaxLineBytes) {
                ++dropped_;
            } else {
                lines.append(line.toByteArray());
            }
        }
        // Whether the line was taken or dropped, the LF ends it and the next line starts with an
        // empty buffer.
        tail_.clear();
        bytes = bytes.sliced(lf + 1);
    }
    return lines;
}

bool isReplyHead(QStringView line)
{
    return line.startsWith(u"<REPLY ");
}

bool isEventHead(QStringView line)
{
    return line.startsWith(u"<EVENT ");
}

bool isEnd(QStringView line)
{
    return parseEnd(line).has_value();
}

QString bracketContent(QStringView line)
{
    // Takes the text between the first '[' and the next ']', and returns empty when either is
    // missing. For example, "x[a]b[c]" gives "a".
    const qsizetype open = line.indexOf(u'[');
    if (open < 0) {
        return {};
    }
    const qsizetype close = line.indexOf(u']', open + 1);
    if (close < 0) {
        return {};
    }
    return line.mid(open + 1, close - open - 1).toString();
}

quint32 hexValue(QStringView text)
{
    quint64 value = 0;
    const QString upper = text.toString().toUpper();
    int position = 0;
    // Reads at most the last eight characters, from the right, each as one hex digit; any other
    // character, '0' included, adds nothing. Example: "1f" gives 15 + 1·16 = 31, and "G1" gives 1.
    for (qsizetype i = upper.size() - 1; i >= 0 && position < 8; --i, ++position) {
        const QChar c = upper.at(i);
        int digit = 0;
        if (c >= u'1' && c <= u'9') {
            digit = c.unicode() - u'0';
        } else if (c >= u'A' && c <= u'F') {
            digit = c.unicode() - u'A' + 10;
        }
        value += quint64(digit) << (4 * position);
    }
    return static_cast<quint32>(value);
}

std::optional<int> number(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Leading or trailing white space is rejected even where toInt would accept it, and an empty
    // text fails.
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> eventId(QStringView line)
{
    if (!isEventHead(line) || !line.endsWith(u'>')) {
        return std::nullopt;
    }
    // Cuts the seven characters of "<EVENT " and the closing '>', so "<EVENT 1002>" gives 1002.
    return number(line.mid(7, line.size() - 8));
}

std::optional<ZahlenPaar> zahlenPaar(QStringView value)
{
    const qsizetype komma = value.indexOf(u',');
    if (komma < 0) {
        return std::nullopt;
    }
    // Both parts are trimmed first, so " 3 , 4 " gives {3, 4}. In "1,2,3" the second part is "2,3"
    // and fails.
    const std::optional<int> erste = number(value.left(komma).trimmed());
    const std::optional<int> zweite = number(value.mid(komma + 1).trimmed());
    if (!erste || !zweite) {
        return std::nullopt;
    }
    return ZahlenPaar{*erste, *zweite};
}

std::optional<int> adresseErweitert(QStringView value)
{
    // Ignores everything from the first 'g', so "12g3" gives 12. Without a 'g', the whole value
    // must be a number.
    const qsizetype g = value.indexOf(u'g');
    return number(g < 0 ? value : value.left(g));
}

std::optional<LokBeschreibung> lokBeschreibung(QStringView value)
{
    const QList<QStringView> teile = value.split(u',');
    // Needs at least three parts with a numeric third; any further parts are ignored.
    const std::optional<int> symbol = teile.size() >= 3 ? number(teile[2].trimmed()) : std::nullopt;
    if (!symbol) {
        return std::nullopt;
    }
    return LokBeschreibung{teile[0].trimmed().toString(), teile[1].trimmed().toString(), *symbol};
}

std::optional<FunktionsCode> funktionsCode(QStringView value)
{
    const QList<QStringView> teile = value.split(u',');
    // Needs exactly two parts with a numeric first; the second part is kept as text.
    const std::optional<int> funktion = teile.size() == 2 ? number(teile[0].trimmed()) : std::nullopt;
    if (!funktion) {
        return std::nullopt;
    }
    return FunktionsCode{*funktion, teile[1].trimmed().toString()};
}

std::optional<QString> ObjectLine::value(QStringView name) const
{
    // When a line repeats a name, the first attribute with that name wins.
    for (const auto& [n, v] : attributes) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

std::optional<ObjectLine> parseObjectLine(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isDigit()) {
        ++i;
    }
    // The id is 1 to 9 digits followed by a space or the end of the line; nine digits keep toInt
    // within int.
    if (i == 0 || i > 9 || (i < line.size() && line.at(i) != u' ')) {
        return std::nullopt;
    }
    ObjectLine result;
    result.id = line.first(i).toString();
    result.idNumber = result.id.toInt();
    while (i < line.size()) {
        while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u',')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        const qsizetype nameStart = i;
        while (i < line.size() && line.at(i) != u'[' && line.at(i) != u' ') {
            ++i;
        }
        QString name = line.mid(nameStart, i - nameStart).toString();
        QString value;
        if (i < line.size() && line.at(i) == u'[') {
            ++i;
            const qsizetype valueStart = i;
            bool quoted = false;
            // A ']' inside double quotes does not end the value, and the quotes stay in it for
            // unquote. An unclosed bracket takes the rest of the line.
            while (i < line.size() && (quoted || line.at(i) != u']')) {
                if (line.at(i) == u'"') {
                    quoted = !quoted;
                }
                ++i;
            }
            value = line.mid(valueStart, i - valueStart).toString();
            if (i < line.size()) {
                ++i; // ']'
            }
        }
        // An attribute written without brackets gets an empty value.
        result.attributes.emplace_back(std::move(name), std::move(value));
    }
    return result;
}

QString unquote(QStringView value)
{
    // A quote is removed only when there is one at each end; a lone '"' comes back unchanged.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
        return value.mid(1, value.size() - 2).toString();
    }
    return value.toString();
}

std::optional<EndLine> parseEnd(QStringView line)
{
    if (!line.startsWith(u"<END ") || !line.endsWith(u")>")) {
        return std::nullopt;
    }
    // Drops "<END " and ")>": "<END 0 (OK)>" leaves "0 (OK", which gives status 0 and text "OK".
    const QStringView inner = line.mid(5, line.size() - 7); // "0 (OK"
    const qsizetype open = inner.indexOf(u" (");
    const QStringView digits = open < 0 ? QStringView() : inner.first(open);
    constexpr qsizetype kMaxStatusDigits = 9; // fits an int
    if (digits.isEmpty() || digits.size() > kMaxStatusDigits
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    EndLine end;
    end.status = digits.toInt();
    end.text = inner.mid(open + 2).toString();
    return end;
}

QByteArray Block::encode() const
{
    // Writes each line with CRLF, in the layout parseBlock reads back.
    QString text = (kind == Kind::Reply ? QStringLiteral("<REPLY ") : QStringLiteral("<EVENT ")) + head
                   + QStringLiteral(">\r\n");
    for (const QString& line : lines) {
        text += line + QStringLiteral("\r\n");
    }
    text += QStringLiteral("<END %1 (%2)>\r\n").arg(status).arg(statusText);
    return ToWindows1252(text);
}

std::optional<Block> parseBlock(const QStringList& lines)
{
    // A block needs at least a head line and an END line; the lines between them become
    // block.lines.
    if (lines.size() < 2) {
        return std::nullopt;
    }
    const QString& first = lines.front();
    if ((!isReplyHead(first) && !isEventHead(first)) || !first.endsWith(u'>')) {
        return std::nullopt;
    }
    const std::optional<EndLine> end = parseEnd(lines.back());
    if (!end) {
        return std::nullopt;
    }
    Block block;
    block.kind = isReplyHead(first) ? Block::Kind::Reply : Block::Kind::Event;
    // Cuts the seven-character "<REPLY " or "<EVENT " and the closing '>'.
    block.head = first.mid(7, first.size() - 8);
    block.lines = lines.mid(1, lines.size() - 2);
    block.status = end->status;
    block.statusText = end->text;
    return block;
}

std::optional<Command> parseCommand(QStringView text)
{
    // Splits "verb(id, args...)" at top-level commas only; commas inside double quotes or brackets
    // stay in their argument. So "set(1002, func[3, 1])" gives verb "set", id 1002 and the single
    // argument "func[3, 1]".
    text = text.trimmed();
    const qsizetype open = text.indexOf(u'(');
    if (open <= 0 || !text.endsWith(u')')) {
        return std::nullopt;
    }
    Command command;
    command.verb = text.first(open).trimmed().toString();
    const QStringView inner = text.mid(open + 1, text.size() - open - 2);
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= inner.size(); ++i) {
        // An extra comma after the end flushes the last part.
        const QChar c = i < inner.size() ? inner.at(i) : QChar(u',');
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'[') {
            ++depth;
        } else if (!quoted && c == u']') {
            --depth;
        } else if (!quoted && depth == 0 && c == u',') {
            parts.append(inner.mid(start, i - start).trimmed().toString());
            start = i + 1;
        }
    }
    // The first part must be a number, so "get(x, info)" and "get()" both fail.
    const std::optional<int> id = parts.isEmpty() ? std::nullopt : number(parts.front());
    if (!id) {
        return std::nullopt;
    }
    command.id = *id;
    command.arguments = parts.mid(1);
    return command;
}

std::optional<Command> replyCommand(QStringView line)
{
    if (!isReplyHead(line) || !line.endsWith(u'>')) {
        return std::nullopt;
    }
    return parseCommand(line.mid(7, line.size() - 8));
}

QByteArray encodeCommand(const QString& command)
{
    // Commands are sent ending with a single LF.
    return ToWindows1252(command) + '\n';
}

QString requestView(int id) { return QStringLiteral("request(%1, view)").arg(id); }
QString requestControl(int id) { return requestControl(QString::number(id)); }
QString requestControl(const QString& id) { return QStringLiteral("request(%1, control, force)").arg(id); }
QString releaseView(int id) { return QStringLiteral("release(%1, view)").arg(id); }
QString releaseControl(const QString& id) { return QStringLiteral("release(%1, control)").arg(id); }
QString getInfo() { return QStringLiteral("get(1, info)"); }
QString setGo() { return QStringLiteral("set(1, go)"); }
QString setStop() { return QStringLiteral("set(1, stop)"); }
QString getStatus() { return QStringLiteral("get(1, status)"); }
QString queryLocos() { return QStringLiteral("queryObjects(10, addr, name)"); }
QString queryLocoProtocols() { return QStringLiteral("queryObjects(10, protocol)"); }
QString queryAccessoryAddresses() { return QStringLiteral("queryObjects(11, addr)"); }
QString queryAccessoryNames() { return QStringLiteral("queryObjects(11, name1)"); }
QString queryFeedbackModules() { return QStringLiteral("queryObjects(26,ports)"); }
QString setModulePorts(int id) { return QStringLiteral("set(%1, ports[16])").arg(id); }
QString setSpeed(const QString& id, int speed) { return QStringLiteral("set(%1, speed[%2])").arg(id).arg(speed); }
QString setDirection(const QString& id, int d) { return QStringLiteral("set(%1 , dir[%2])").arg(id).arg(d); }
QString setFunction(const QString& id, int f, int v)
{
    return QStringLiteral("set(%1, func[%2, %3])").arg(id).arg(f).arg(v);
}
QString setState(const QString& id, int p) { return QStringLiteral("set(%1, state[%2])").arg(id).arg(p); }
QString getAttribute(const QString& id, const QString& attribute)
{
    return QStringLiteral("get(%1, %2)").arg(id, attribute);
}
QString getFuncSymbol(const QString& id, int n) { return QStringLiteral("get(%1, funcsymbol[%2])").arg(id).arg(n); }

QString toString(const QString& line, bool sent)
{
    // ">> " marks a sent line and "<< " a received one.
    return (sent ? QStringLiteral(">> ") : QStringLiteral("<< ")) + line;
}

QString toString(const Block& block)
{
    QString text = block.kind == Block::Kind::Reply ? QStringLiteral("REPLY ") : QStringLiteral("EVENT ");
    text += block.head;
    if (!block.lines.isEmpty()) {
        // Body lines are joined with " | " so the block fits one log line, for example "REPLY
        // get(1, info): a | b [0 OK]".
        text += QStringLiteral(": ") + block.lines.join(QStringLiteral(" | "));
    }
    text += QStringLiteral(" [%1 %2]").arg(block.status).arg(block.statusText);
    return text;
}

} // namespace Ecos
