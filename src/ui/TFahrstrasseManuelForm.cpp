/*
 * Mirrors the state of a TFahrstrasseManuel in a small tool window that stays above its parent.
 * Each changed signal of the logic runs anzeigen, which rebuilds the title, the hint, the element
 * list and the enabled state of the create key, and then shows or hides the window as Laeuft says.
 * The two keys only forward to Erstellen and Abbrechen, and closing the window also calls
 * Abbrechen. anzeigen runs once in the constructor, so the window starts in the logic's current
 * state.
 */
#include "ui/TFahrstrasseManuelForm.h"

#include "operation/FahrstrasseManuel.h"
#include "ui/FensterSichtbar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFahrstrasseManuelForm::TFahrstrasseManuelForm(TFahrstrasseManuel& logic, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      logic_(logic)
{
    setObjectName(QStringLiteral("FahrstrasseManuelForm"));
    resize(420, 300);
    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("HinweisLabel"));
    hinweis_->setWordWrap(true);
    QFont fett = hinweis_->font();
    fett.setBold(true);
    hinweis_->setFont(fett);
    elemente_ = new QListWidget(this);
    elemente_->setObjectName(QStringLiteral("ElementeListBox"));
    erstellen_ = new QPushButton(QStringLiteral("Fahrstrasse erstellen"), this);
    erstellen_->setObjectName(QStringLiteral("FahrstrasseErstellenButton"));
    auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("AbbrechenButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hinweis_);
    layout->addWidget(elemente_, 1);
    auto* keys = new QHBoxLayout;
    // The stretch pushes both keys to the right edge.
    keys->addStretch(1);
    keys->addWidget(erstellen_);
    keys->addWidget(abbrechen);
    layout->addLayout(keys);

    connect(erstellen_, &QPushButton::clicked, this, [this] { logic_.Erstellen(); });
    connect(abbrechen, &QPushButton::clicked, this, [this] { logic_.Abbrechen(); });
    connect(&logic_, &TFahrstrasseManuel::changed, this, &TFahrstrasseManuelForm::anzeigen);
    // Without this first call the window would show nothing until the logic first emits changed.
    anzeigen();
}

void TFahrstrasseManuelForm::anzeigen()
{
    setWindowTitle(logic_.Titel());
    hinweis_->setText(logic_.Hinweis());
    // Cleared and refilled from Elemente on every change. The list therefore never holds entries
    // from an earlier state.
    elemente_->clear();
    for (const FahrstrasseElement& e : logic_.Elemente()) {
        elemente_->addItem(e.ElementName);
    }
    // Creating is possible only in Stand::Fertig. In every other stand the key is greyed out.
    erstellen_->setEnabled(logic_.stand() == TFahrstrasseManuel::Stand::Fertig);
    // It opens at the main window's upper right corner, away from the plan's left side.
    if (logic_.Laeuft() && !isVisible() && parentWidget() != nullptr) {
        // window() gives the top-level widget, so the position is measured against the main window
        // even when the parent is nested inside it.
        const QRect haupt = parentWidget()->window()->geometry();
        // Example: a main window from x 0 to 999 (right() is 999) and this window 420 wide gives x
        // = 999 − 420 − 30 = 549, and y = top + 90.
        move(haupt.right() - width() - 30, haupt.top() + 90);
    }
    FensterSichtbar(*this, logic_.Laeuft());
}

void TFahrstrasseManuelForm::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as cancelling the build.
    logic_.Abbrechen();
    event->accept();
}
