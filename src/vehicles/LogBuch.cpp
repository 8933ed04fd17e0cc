/*
 * Keeps the logbook's lines and its visibility, and reports every change through signals that the
 * form follows. The window position is kept in the project settings as text.
 */
#include "vehicles/LogBuch.h"

#include "core/Clock.h"
#include "settings/ProjectSettings.h"
#include "settings/ProjectSettingsFile.h"

namespace {
const QString kGeometrieSuffix = QStringLiteral("_LogBuchFenster");
constexpr TColor clHighlight = 0xFF00000D;
} // namespace

TLogBuch::TLogBuch(const Clock& clock, ProjectSettings& settings) : clock_(clock), settings_(settings)
{
    // The log starts with the current time as a line, both at construction and after each
    // Loesschen.
    leeren();
}

void TLogBuch::receive(const CoreMessage&) {}

void TLogBuch::leeren()
{
    zeilen_.clear();
    Q_EMIT geleert();
    LogBuchAdd(clock_.timeText(), ArtNormal);
}

void TLogBuch::LogBuchAdd(const QString& text, int kind)
{
    // The check runs before the new line is appended. So the log grows to 101 lines, and the next
    // line empties it and is then the only line, without a time line before it.
    if (static_cast<int>(zeilen_.size()) > MaxZeilen) {
        zeilen_.clear();
        Q_EMIT geleert();
    }
    if (kind < 0 || kind > 5) {
        kind = ArtNormal;
    }
    zeilen_.push_back({text, kind});
    Q_EMIT zeileHinzugefuegt(zeilen_.back());
}

void TLogBuch::Loesschen() { leeren(); }

void TLogBuch::Zeigen()
{
    sichtbar_ = true;
    Q_EMIT sichtbarGeaendert(true);
}

void TLogBuch::Verbergen()
{
    sichtbar_ = false;
    Q_EMIT sichtbarGeaendert(false);
}

TColor TLogBuch::Farbe(int kind)
{
    switch (kind) {
    case 1: return clRed;
    case 2: return clGreen;
    case 3: return clMaroon;
    case 4: return clTeal;
    case 5: return clHighlight;
    default: return clBlack;
    }
}

bool TLogBuch::Fett(int kind) { return kind >= 2 && kind <= 5; }

void TLogBuch::FensterGeaendert(const QRect& geometry)
{
    // Moves are not stored until FensterGeometrieLaden has run once, and that flag is never reset.
    if (geometrieGeladen_) {
        settings_.LogbookWindowGeometry = WindowGeometryText(geometry, kGeometrieSuffix);
    }
}

void TLogBuch::FensterGeometrieLaden()
{
    geometrieGeladen_ = true;
    Q_EMIT fensterGeometrieGeladen(FensterGeometrie());
}

QRect TLogBuch::FensterGeometrie() const
{
    if (const auto rect = WindowGeometryRect(settings_.LogbookWindowGeometry)) {
        return *rect;
    }
    // When the stored text cannot be read, the built-in start-up text with the same suffix is
    // parsed instead.
    return *WindowGeometryRect(QStringLiteral("0327027002700400") + kGeometrieSuffix);
}
