/*
 * Draws a track diagram and hands its mouse and tooltip events to an input handler. The widget
 * listens to the diagram's signals, repainting only one element's rectangle for `neuZeichnen` and
 * everything for `allesNeuZeichnen`. `paintEvent` paints the background, then the cells,
 * turntable, texts, switches and sound switches, and last the editor's crossing preview, so each
 * layer covers the ones before it. Mouse presses and moves are hit-tested with `GleisbildTreffer`
 * and sent to `eingabe_`; while `eingabe_` is null, the events go to `QWidget`.
 */
#include "ui/TGleisbildWidget.h"

#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildEingabe.h"
#include "diagram/GleisbildZeichner.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kRand = 8; // space right of and below the background area
}

TGleisbildWidget::TGleisbildWidget(TGleisBild& bild, QWidget* parent) : QWidget(parent), bild_(bild)
{
    setObjectName(QStringLiteral("GleisbildWidget"));
    // `paintEvent` fills the whole dirty rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the editor's crossing preview follows the mouse
    resize(sizeHint());
    connect(&bild_, &TGleisBild::neuZeichnen, this, &TGleisbildWidget::elementNeuZeichnen);
    connect(&bild_, &TGleisBild::allesNeuZeichnen, this, qOverload<>(&QWidget::update));
}

QSize TGleisbildWidget::sizeHint() const
{
    const QRect r = HintergrundRect();
    // `right()` and `bottom()` are inclusive, hence the +1. A background ending at (399, 299)
    // gives 408 by 308.
    return {r.right() + 1 + kRand, r.bottom() + 1 + kRand};
}

QRect TGleisbildWidget::ElementRect(const TGleisBildElement& element) { return element.rect; }

void TGleisbildWidget::elementNeuZeichnen(TGleisBildElement* element)
{
    // Only elements the diagram still holds are repainted; any other pointer is not dereferenced.
    if (element != nullptr && bild_.Enthaelt(element)) {
        update(ElementRect(*element));
    }
}

void TGleisbildWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    // Scattered cells (one contact's elements) arrive as one region: paint only what lies in it.
    const QRegion region = event->region();
    p.fillRect(dirty, palette().color(QPalette::Window));
    p.setClipRegion(region);
    const ZeichenOptionen o = ZeichenOptionenVon(bild_);
    HintergrundZeichnen(p, o);
    // Cells are tested against the exact region. The later layers only test the dirty bounding
    // rectangle.
    for (const auto& e : bild_.Elemente()) {
        if (!e->Visible || !region.intersects(e->rect)) {
            continue;
        }
        p.save();
        // Each draw routine works in the item's own coordinates, with its top-left corner at the
        // origin.
        p.translate(e->rect.topLeft());
        ElementZeichnen(p, *e, o, bild_.trains());
        p.restore();
    }
    const TDrehscheibeElement& d = bild_.Drehscheibe();
    if (d.Visible && QRect(d.Left, d.Top, DrehscheibeGroesse, DrehscheibeGroesse).intersects(dirty)) {
        p.save();
        p.translate(d.Left, d.Top);
        DrehscheibeZeichnen(p, d, IstEditorModus(o.modus));
        p.restore();
    }
    for (const auto& t : bild_.TextElemente()) {
        if (t->Visible && QRect(t->Left, t->Top, t->Width, t->Height).intersects(dirty)) {
            p.save();
            p.translate(t->Left, t->Top);
            TextElementZeichnen(p, *t);
            p.restore();
        }
    }
    for (const auto& s : bild_.SchalterElemente()) {
        if (s->Visible && QRect(s->Left, s->Top, SchalterBreite(*s), s->Height).intersects(dirty)) {
            p.save();
            p.translate(s->Left, s->Top);
            SchalterZeichnen(p, *s);
            p.restore();
        }
    }
    for (const auto& s : bild_.SoundSchalterElemente()) {
        if (s->Visible && QRect(s->Left, s->Top, s->Width, s->Height).intersects(dirty)) {
            p.save();
            p.translate(s->Left, s->Top);
            SoundSchalterZeichnen(p, *s);
            p.restore();
        }
    }
    // Drawn after every layer so the preview stays on top.
    if (editor_ != nullptr && editor_->VorschauZelle()) {
        const QPoint z = *editor_->VorschauZelle();
        BahnuebergangVorschauZeichnen(p, editor_->ElementAuswahl, z.x(), z.y(), editor_->VorschauBelegt());
    }
}

void TGleisbildWidget::mousePressEvent(QMouseEvent* event)
{
    if (eingabe_ == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Treffer t = GleisbildTreffer(bild_, event->position().toPoint());
    // Free-standing items get `FreiesElementKlick` on a left press in addition to the switch
    // below. For a switch or sound switch, both calls happen.
    const bool frei = t.art == Treffer::Art::Schalter || t.art == Treffer::Art::SoundSchalter || t.art == Treffer::Art::Text
                      || t.art == Treffer::Art::Drehscheibe;
    if (frei && event->button() == Qt::LeftButton) {
        eingabe_->FreiesElementKlick(t, event->position().toPoint());
    }
    switch (t.art) {
    case Treffer::Art::Element:
        eingabe_->ElementKlick(*t.element, event->button(), event->modifiers());
        // The press is where a drag starts: the element keeps that point under the mouse.
        if (event->button() == Qt::LeftButton) {
            eingabe_->MausBewegt(t.element, event->position().toPoint());
        }
        break;
    case Treffer::Art::SignalTaste:
        eingabe_->SignalTasteKlick(*t.element, t.links);
        break;
    case Treffer::Art::Schalter:
        // Only a press on the key part of the switch acts, and `anTaste` chooses which key.
        if (t.aufTaste) {
            eingabe_->SchalterKlick(*t.schalter, t.anTaste);
        }
        break;
    case Treffer::Art::SoundSchalter:
        eingabe_->SoundSchalterKlick(*t.sound, event->button());
        break;
    case Treffer::Art::Nichts:
        eingabe_->HintergrundKlick(event->position().toPoint(), event->button());
        break;
    // Text and turntable hits also reach the base handler after any `FreiesElementKlick` above.
    default:
        QWidget::mousePressEvent(event);
        break;
    }
}

// Moves with a button held are drags and painting strokes; without, the editor's preview.
void TGleisbildWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (eingabe_ == nullptr) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        eingabe_->MausSchwebt(event->position().toPoint());
        return;
    }
    const Treffer t = GleisbildTreffer(bild_, event->position().toPoint());
    // An element is passed only when the pointer is over a cell; anywhere else the handler gets
    // null.
    eingabe_->MausBewegt(t.art == Treffer::Art::Element ? t.element : nullptr, event->position().toPoint());
}

void TGleisbildWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (eingabe_ != nullptr) {
        // Any button's release ends the drag or stroke.
        eingabe_->MausLos();
    }
    QWidget::mouseReleaseEvent(event);
}

bool TGleisbildWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(event);
        const QString text = GleisbildHinweis(bild_, hilfe->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Returning true with the event ignored keeps `QWidget` from showing a tooltip of its
            // own.
            event->ignore();
        } else {
            // Plain text, never parsed as rich text.
            QToolTip::showText(hilfe->globalPos(), text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")), this);
        }
        return true;
    }
    return QWidget::event(event);
}
