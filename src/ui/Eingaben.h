// Small builders the windows share: a named key, a number field that takes digits only, and a
// raised panel that moves with a drag on its free area.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

inline QPushButton* NeueTaste(const QString& text, const QString& name, QWidget* parent)
{
    auto* t = new QPushButton(text, parent);
    t->setObjectName(name);
    return t;
}

// Digits only, at most `breite` of them; as wide as five digits need, or three.
inline QLineEdit* ZiffernFeld(const QString& name, int breite, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(breite);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(breite == 5 ? 60 : 45);
    return e;
}

class VerschiebbarerRahmen : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void mousePressEvent(QMouseEvent* event) override { griff_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if ((event->buttons() & Qt::LeftButton) != 0) {
            move(mapToParent(event->position().toPoint() - griff_));
        }
    }

private:
    QPoint griff_;
};

// Widgets that float over the plan's lower part (the locomotive bar) carry this property; the
// panels opened on the plan stay above them.
inline constexpr char DecktPlan[] = "decktPlan";

// Shows `panel` at `pos` of its parent, moved left or up to stay inside the part of the parent
// that is visible (a plan in a scroll area) and above a bar floating over it.
inline void ImSichtbarenZeigen(QWidget* panel, QPoint pos)
{
    QWidget* parent = panel->parentWidget();
    QRect platz = parent->visibleRegion().boundingRect();
    if (platz.isEmpty()) {
        platz = parent->rect();
    }
    QWidget* fenster = parent->window();
    for (const QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->property(DecktPlan).toBool() || !w->isVisible()) {
            continue;
        }
        const QRect bar(parent->mapFrom(fenster, w->mapTo(fenster, QPoint(0, 0))), w->size());
        if (bar.intersects(platz) && bar.top() > platz.top() + panel->height()) {
            platz.setBottom(bar.top() - 1);
        }
    }
    panel->move(std::max(platz.left(), std::min(pos.x(), platz.right() + 1 - panel->width())),
                std::max(platz.top(), std::min(pos.y(), platz.bottom() + 1 - panel->height())));
    panel->show();
    panel->raise();
}

// A hidden raised panel called `name`.
inline QFrame* NeuerRahmen(const QString& name, QWidget* parent)
{
    auto* f = new VerschiebbarerRahmen(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}
