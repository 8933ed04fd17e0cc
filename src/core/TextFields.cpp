/*
 * Formats numbers into fixed-width decimal fields, cuts 1-based column ranges out of lines, and
 * parses strict integers and digit-only text. Every function is independent and works on values
 * only.
 */
#include "core/TextFields.h"

#include <algorithm>
#include <limits>

QString ZeroPad(qint64 n, int digits)
{
    // QString::arg pads to `digits` with '0' but never truncates: ZeroPad(7, 3) gives "007" and
    // ZeroPad(12345, 3) gives "12345".
    return QStringLiteral("%1").arg(std::max<qint64>(n, 0), digits, 10, QLatin1Char('0'));
}

QString ZeroPad2(qint64 n) { return ZeroPad(n, 2); }
QString ZeroPad3(qint64 n) { return ZeroPad(n, 3); }
QString ZeroPad4(qint64 n) { return ZeroPad(n, 4); }
QString ZeroPad5(qint64 n) { return ZeroPad(n, 5); }

qint64 ClampToField(qint64 n, int digits)
{
    qint64 limit = 1;
    // `digits` is clamped to 1..18 so that 10^digits still fits in qint64. For example, digits 3
    // gives limit 1000 and a range of 0..999.
    for (int i = 0; i < std::clamp(digits, 1, 18); ++i) {
        limit *= 10;
    }
    return std::clamp<qint64>(n, 0, limit - 1);
}

QString FixedField(qint64 n, int digits)
{
    return ZeroPad(ClampToField(n, digits), digits);
}

QString Columns(const QString& line, int first, int last)
{
    const int from = std::max(first, 1);
    const int to = std::min<qsizetype>(last, line.size());
    // For "ABCDEF", first 2 and last 4 give mid(1, 3), which is "BCD".
    return to < from ? QString() : line.mid(from - 1, to - from + 1);
}

QString ColumnsFrom(const QString& line, int first)
{
    return Columns(line, first, std::numeric_limits<int>::max());
}

std::optional<int> ParseInt(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    if (i == t.size()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (t[i].unicode() - u'0');
        // One above INT_MAX is allowed here so that "-2147483648" parses; the positive case is
        // refused once the sign is applied.
        if (value > qint64{std::numeric_limits<int>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int ErsteZeileOhneText(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const QChar c : lines[i]) {
            if (c.unicode() < 0x20 && c != u'\t') {
                return static_cast<int>(i) + 1;
            }
        }
    }
    return 0;
}

QString NurZiffern(const QString& text, int breite)
{
    QString ziffern;
    for (const QChar c : text) {
        // Digits beyond `breite` are dropped, so a `breite` of 0 or less gives an empty string.
        if (c >= u'0' && c <= u'9' && ziffern.size() < breite) {
            ziffern += c;
        }
    }
    return ziffern;
}
