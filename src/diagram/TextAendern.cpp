/*
 * Backs the "Text ändern" box. Oeffnen copies the field into abbild_ and fills the box state from
 * it. The edit and chooser methods change only that state and emit changed(). Ok and Loeschen look
 * the field up again through its copy, push one FreieWerteBefehl on the undo stack and then close
 * the box. Nothing reaches the diagram before Ok or Loeschen, so Schliessen on its own discards
 * every edit.
 */
#include "diagram/TextAendern.h"

#include "core/Dialogs.h"
#include "diagram/FreieWerteBefehl.h"
#include "diagram/GleisBild.h"
#include "diagram/Schrift.h"

#include <QFontMetrics>
#include <QUndoStack>

namespace {
QString vorschauText(const QString& text)
{
    // Keeps at most the first three characters: "Hallo" gives "Hal...", and an empty text gives
    // just "...".
    return text.left(3) + QStringLiteral("...");
}
} // namespace

TTextAendern::TTextAendern(Dialogs& dialogs, TGleisBild& bild, QUndoStack& undo)
    : dialogs_(dialogs),
      bild_(bild),
      undo_(undo)
{
}

TTextElement* TTextAendern::element() const
{
    // Finds the field again through the copy taken at opening. It is null while the box is closed
    // or when FreiesElement returns null, and then Ok and Loeschen only close the box.
    return abbild_ ? FreiesElement(bild_, *abbild_) : nullptr;
}

void TTextAendern::Oeffnen(const TTextElement& text)
{
    abbild_ = text;
    // Resets every state field first, so nothing from a field edited earlier stays in the box.
    zustand_ = {};
    zustand_.offen = true;
    zustand_.pos = QPoint(text.Left + 20, text.Top + 10);
    zustand_.text = text.Text;
    zustand_.schrift = SchriftVon(text);
    zustand_.schriftFarbe = text.FontColor;
    zustand_.hintergrund = text.BackgroundColor;
    zustand_.vorschau = vorschauText(text.Text);
    zustand_.vorschauGroesse = QSize(text.Width, text.Height);
    Q_EMIT changed();
}

void TTextAendern::Schliessen()
{
    if (zustand_.offen) {
        zustand_ = {};
        abbild_.reset();
        Q_EMIT changed();
    }
}

void TTextAendern::TextGeaendert(const QString& text)
{
    zustand_.text = text;
    zustand_.vorschau = vorschauText(text);
    Q_EMIT changed();
}

// The preview takes the chosen font and the size of its text in it.
void TTextAendern::SchriftWaehlen()
{
    if (const auto schrift = dialogs_.chooseFont(zustand_.schrift)) {
        zustand_.schrift = *schrift;
        const QFontMetrics m(*schrift);
        // The preview is sized from the preview string, not from the full text, plus 10 pixels.
        zustand_.vorschauGroesse = QSize(m.horizontalAdvance(zustand_.vorschau) + 10, m.height());
        Q_EMIT changed();
    }
}

void TTextAendern::FarbeWaehlen()
{
    if (const auto farbe = dialogs_.chooseColor(zustand_.hintergrund)) {
        zustand_.hintergrund = *farbe;
        Q_EMIT changed();
    }
}

// Text, font, size and background in one command; an unchanged text still takes the rest.
void TTextAendern::Ok()
{
    const TTextElement* e = element();
    if (e != nullptr) {
        TTextElement neu = *e;
        const QFont& f = zustand_.schrift;
        neu.Text = zustand_.text;
        SchriftSetzen(neu, f);
        neu.BackgroundColor = zustand_.hintergrund;
        const QFontMetrics m(f);
        // The width is the text's advance in the chosen font plus 20 pixels, and the height is the
        // font's line height.
        neu.Width = m.horizontalAdvance(neu.Text) + 20;
        neu.Height = m.height();
        // The command gets both the old field and the new one, so undo brings back the old text,
        // font, background and size together.
        undo_.push(new FreieWerteBefehl<TTextElement>(bild_, QStringLiteral("Text ändern"), *e, neu));
    }
    Schliessen();
}

void TTextAendern::Loeschen()
{
    const TTextElement* e = element();
    if (e != nullptr && dialogs_.yesNo(QStringLiteral("Textelement Löschen ?"))) {
        // With std::nullopt as the new value the command removes the field. Answering no still
        // closes the box.
        undo_.push(new FreieWerteBefehl<TTextElement>(bild_, QStringLiteral("Textelement löschen"), *e, std::nullopt));
    }
    Schliessen();
}
