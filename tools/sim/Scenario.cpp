/*
 * Parses the simulator's line-based scenario text into a Scenario. Each non-blank line that does
 * not start with # is split into words and matched, by its first word and word count, to an info,
 * loco, station, accessory, module, plan or place item, and each item's values are range-checked.
 * The first bad line stops parsing, and the error carries its line number. After the last line,
 * `crossCheck` checks the items that refer to each other. `read` loads a file as UTF-8 and
 * resolves a relative plan path against the file's folder.
 */
#include "Scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Sim {

namespace {
// Splits a scenario line into words; "double quoted" words may hold blanks.
QStringList words(const QString& line)
{
    QStringList list;
    // Example: place 1002 "Gleis 3" E 2 1.5 gives six words, the quoted one without its quotes and
    // with its blank kept. An empty pair of quotes gives an empty word.
    static const QRegularExpression re(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    for (auto it = re.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        list << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
    }
    return list;
}

// The index is the heading code: 0 has no text, and 1 to 8 run clockwise from N.
constexpr std::array<const char16_t*, 9> kHeadings = {u"", u"N", u"NE", u"E", u"SE", u"S", u"SW", u"W", u"NW"};

// "12/5" -> column 12, row 5.
std::optional<QPoint> cellFromText(const QString& text)
{
    // Both parts must be integers, so "12/x" and "1/2/3" give no cell, while a negative value such
    // as "-1/5" is accepted.
    const QStringList parts = text.split(u'/');
    bool okX = false;
    bool okY = false;
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const int x = parts[0].toInt(&okX);
    const int y = parts[1].toInt(&okY);
    return okX && okY ? std::optional<QPoint>(QPoint(x, y)) : std::nullopt;
}

// Checks the items that refer to each other, after the last line.
QString crossCheck(const Scenario& s)
{
    // Each placement must name a declared loco, and each loco may be placed only once. The first
    // violation is returned.
    std::vector<int> placed;
    for (const Placement& p : s.placements) {
        const bool known = std::any_of(s.locos.begin(), s.locos.end(), [&](const Lok& l) { return l.id == p.locoId; });
        if (!known) {
            return QStringLiteral("place: no loco %1").arg(p.locoId);
        }
        if (std::find(placed.begin(), placed.end(), p.locoId) != placed.end()) {
            return QStringLiteral("place: loco %1 placed twice").arg(p.locoId);
        }
        placed.push_back(p.locoId);
    }
    if (!s.placements.empty() && s.plan.isEmpty()) {
        return QStringLiteral("place needs a plan");
    }
    return {};
}
} // namespace

Seite HeadingFromText(const QString& text)
{
    // Case does not matter: "ne" and "NE" both give code 2. Any other text, including an empty
    // one, gives KeineSeite.
    for (int code = 1; code <= 8; ++code) {
        if (text.compare(QString::fromUtf16(kHeadings[static_cast<size_t>(code)]), Qt::CaseInsensitive) == 0) {
            return SeiteVonCode(code);
        }
    }
    return KeineSeite;
}

QString HeadingText(Seite heading)
{
    return QString::fromUtf16(kHeadings[static_cast<size_t>(heading)]);
}

std::optional<Placement> ParsePlacement(const QStringList& w, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<Placement> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    // `w` does not include the word place itself, so its five words are loco, where, heading,
    // length and scale.
    if (w.size() != 5) {
        return fail(QStringLiteral("place <loco> <element or x/y> <heading> <length> <scale> expected"));
    }
    Placement p;
    bool okId = false;
    bool okLength = false;
    bool okScale = false;
    p.locoId = w[0].toInt(&okId);
    // Text that reads as x/y is always taken as a cell, so an element named like "3/4" can only be
    // reached through its cell.
    p.cell = cellFromText(w[1]);
    if (!p.cell) {
        p.element = w[1];
    }
    p.heading = HeadingFromText(w[2]);
    p.length = w[3].toDouble(&okLength);
    p.scale = w[4].toDouble(&okScale);
    // All fields are converted first and then checked in the order id, heading, numbers, so the
    // message names the first of these that fails.
    if (!okId) {
        return fail(QStringLiteral("place: loco id expected"));
    }
    if (p.heading == KeineSeite) {
        return fail(QStringLiteral("place: heading N NE E SE S SW W NW expected"));
    }
    if (!okLength || !okScale) {
        return fail(QStringLiteral("place: length above 0 and scale from 0 expected"));
    }
    if (const QString why = CheckPlacementNumbers(p); !why.isEmpty()) {
        return fail(QStringLiteral("place: ") + why);
    }
    return p;
}

QString CheckPlacementNumbers(const Placement& p)
{
    // Written so that NaN fails every comparison and is refused.
    if (!(p.length > 0) || !(p.scale >= 0)) {
        return QStringLiteral("length above 0 and scale from 0 expected");
    }
    // Infinity passes the first test and is refused here.
    if (!(p.length <= kMaxTrainLength) || !(p.scale <= kMaxScale)) {
        return QStringLiteral("length at most %1 cells and scale at most %2 expected")
            .arg(kMaxTrainLength)
            .arg(kMaxScale);
    }
    return {};
}

bool StationHatFrontEnd(const QString& station)
{
    // Only "ecos" counts as simulated; `parse` refuses the other names in `kStationen`.
    return station == u"ecos";
}

std::optional<Scenario> Scenario::parse(const QString& text, QString* error, const QString& folder)
{
    Scenario s;
    int lineNo = 0;
    const auto fail = [&](const QString& why) -> std::optional<Scenario> {
        if (error) {
            *error = lineNo > 0 ? QStringLiteral("line %1: %2").arg(lineNo).arg(why) : why;
        }
        return std::nullopt;
    };
    // Lines are split on LF only, and `trimmed()` removes a trailing CR, so CRLF files read the
    // same.
    for (QString line : text.split(u'\n')) {
        ++lineNo;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList w = words(line);
        bool ok1 = true, ok2 = true;
        // An item is recognised by its first word together with its word count. A known word with
        // the wrong count falls through to "unknown item".
        if (w[0] == u"info" && w.size() == 5) {
            s.product = w[1];
            s.protocolVersion = w[2];
            s.applicationVersion = w[3];
            s.hardwareVersion = w[4];
        } else if (w[0] == u"loco" && (w.size() == 5 || w.size() == 6)) {
            Lok l;
            l.id = w[1].toInt(&ok1);
            l.addr = w[2].toInt(&ok2);
            l.protocol = w[3];
            l.name = w[4];
            // The id must lie in 1000..9999; the address only has to be an integer.
            if (!ok1 || !ok2 || l.id < 1000 || l.id > 9999) {
                return fail(QStringLiteral("loco id 1000..9999 and address expected"));
            }
            if (w.size() == 6) {
                if (w[5] != u"0" && w[5] != u"1") {
                    return fail(QStringLiteral("loco direction 0 or 1 expected"));
                }
                // The optional sixth word sets the direction; without it `l.dir` keeps the default
                // Lok gives it.
                l.dir = w[5].toInt();
            }
            s.locos.push_back(l);
        } else if (w[0] == u"station" && w.size() == 2) {
            if (!kStationen.contains(w[1])) {
                return fail(QStringLiteral("unknown station ") + w[1] + QStringLiteral(" (") + kStationen.join(u' ') + u')');
            }
            if (!StationHatFrontEnd(w[1])) {
                return fail(QStringLiteral("station ") + w[1] + QStringLiteral(" is not simulated yet"));
            }
            s.station = w[1];
        } else if (w[0] == u"accessory" && (w.size() == 4 || w.size() == 5)) {
            Accessory a;
            a.id = w[1].toInt(&ok1);
            a.addr = w[2].toInt(&ok2);
            a.name = w[3];
            if (!ok1 || !ok2 || a.id < 20000) {
                return fail(QStringLiteral("accessory id from 20000 and address expected"));
            }
            if (w.size() == 5) {
                if (w[4] != u"dcc" && w[4] != u"mm2") {
                    return fail(QStringLiteral("accessory format dcc or mm2 expected"));
                }
                a.format = w[4];
            }
            s.accessories.push_back(a);
        } else if (w[0] == u"module" && w.size() == 2) {
            Module m;
            m.id = w[1].toInt(&ok1);
            if (!ok1 || m.id < 100 || m.id > 299) {
                return fail(QStringLiteral("module id 100..299 expected"));
            }
            s.modules.push_back(m);
        } else if (w[0] == u"plan" && w.size() == 2) {
            // A relative plan is joined to the scenario's folder, so folder /x and plan sub/p give
            // /x/sub/p. Without a folder, or with an absolute path, the plan stays as written.
            s.plan = folder.isEmpty() || QDir::isAbsolutePath(w[1]) ? w[1] : QDir(folder).filePath(w[1]);
        } else if (w[0] == u"place") {
            QString why;
            // `mid(1)` drops the word place, which leaves the five words `ParsePlacement` expects.
            const std::optional<Placement> p = ParsePlacement(w.mid(1), &why);
            if (!p) {
                return fail(why);
            }
            s.placements.push_back(*p);
        } else {
            return fail(QStringLiteral("unknown item: ") + line);
        }
    }
    // `lineNo` is reset so that cross-check errors carry no line number, since they concern
    // several lines.
    lineNo = 0;
    if (const QString why = crossCheck(s); !why.isEmpty()) {
        return fail(why);
    }
    return s;
}

std::optional<Scenario> Scenario::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read ") + path;
        }
        return std::nullopt;
    }
    // The file's absolute folder is passed so that relative plan paths resolve against it and not
    // against the working directory.
    return parse(QString::fromUtf8(file.readAll()), error, QFileInfo(path).absolutePath());
}

} // namespace Sim
