/*
 * A stay-on-top window that mirrors TLogBuch's lines as coloured, optionally bold plain text. It
 * keeps no lines of its own: it rebuilds from TLogBuch::Zeilen() at start and then follows
 * TLogBuch's signals for clearing, new lines, visibility and loaded geometry. In the other
 * direction, its own moves and resizes go back to TLogBuch through FensterGeaendert, and a close
 * request is passed on as Verbergen.
 */
#include "ui/TLogBuchForm.h"

#include "ui/FensterSichtbar.h"
#include "vehicles/LogBuch.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

TLogBuchForm::TLogBuchForm(TLogBuch& logbuch, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), logbuch_(logbuch)
{
    setObjectName(QStringLiteral("LogBuchForm"));
    setWindowTitle(QStringLiteral("Trassolin LogBuch"));

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("LogMemo"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    loeschen_ = new QPushButton(QStringLiteral("Lösschen"), this);
    loeschen_->setObjectName(QStringLiteral("LoeschenButton"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(memo_);
    layout->addWidget(loeschen_, 0, Qt::AlignLeft);

    // The button only asks the log book to clear; the memo empties when geleert comes back, so
    // other listeners and this view stay in step.
    connect(loeschen_, &QPushButton::clicked, this, [this] { logbuch_.Loesschen(); });
    connect(&logbuch_, &TLogBuch::geleert, this, [this] {
        memo_->clear();
        // The counter must be reset with the text, or the next line would begin with an empty
        // block.
        zeilenImMemo_ = 0;
    });
    connect(&logbuch_, &TLogBuch::zeileHinzugefuegt, this,
            [this](const TLogBuch::Zeile& zeile) { zeileAnhaengen(zeile.text, zeile.kind); });
    connect(&logbuch_, &TLogBuch::sichtbarGeaendert, this, [this](bool sichtbar) { FensterSichtbar(*this, sichtbar); });

    connect(&logbuch_, &TLogBuch::fensterGeometrieGeladen, this, [this](const QRect& rect) { setGeometry(rect); });
    setGeometry(logbuch_.FensterGeometrie());
    alleZeilen();
    // Reporting is switched on only after the stored geometry and the initial lines are in place;
    // until then geometrieMelden ignores moves and resizes.
    geometrieAktiv_ = true;
}

void TLogBuchForm::alleZeilen()
{
    memo_->clear();
    zeilenImMemo_ = 0;
    for (const TLogBuch::Zeile& zeile : logbuch_.Zeilen()) {
        zeileAnhaengen(zeile.text, zeile.kind);
    }
}

void TLogBuchForm::zeileAnhaengen(const QString& text, int kind)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(TLogBuch::Farbe(kind)));
    format.setFontWeight(TLogBuch::Fett(kind) ? QFont::Bold : QFont::Normal);
    QTextCursor cursor(memo_->document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the document's existing empty block and each later one opens a new
    // block, so three lines need two insertBlock calls and no blank line appears at the top.
    if (zeilenImMemo_++ > 0) {
        cursor.insertBlock();
    }
    // Inserted as plain text: markup in a message is shown, never interpreted.
    cursor.insertText(text, format);
    // Jumps to the end after every line so the newest entry stays in view.
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TLogBuchForm::closeEvent(QCloseEvent* event)
{
    // The window is not closed here; hiding is left to the log book's Verbergen.
    event->ignore();
    logbuch_.Verbergen();
}

void TLogBuchForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    geometrieMelden();
}

void TLogBuchForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    geometrieMelden();
}

void TLogBuchForm::geometrieMelden()
{
    if (geometrieAktiv_) {
        logbuch_.FensterGeaendert(geometry());
    }
}
