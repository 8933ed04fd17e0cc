/*
 * Shows the result of a route check in its own window: a read-only memo on the left and a
 * headerless tree on the right. Both are rebuilt from the check's Memo and Baum each time the
 * check emits geprueft. The window is shown and hidden only as the check's sichtbarGeaendert
 * signal says. Closing the window is turned into a call to the check's Verbergen.
 */
#include "ui/TFahrstrasseCheckForm.h"

#include "ui/FensterSichtbar.h"
#include "operation/FahrstrasseCheck.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeWidget>

TFahrstrasseCheckForm::TFahrstrasseCheckForm(TFahrstrasseCheck& check, QWidget* parent)
    : QWidget(parent, Qt::Window), check_(check)
{
    setObjectName(QStringLiteral("FahrstrasseCheckForm"));
    setWindowTitle(QStringLiteral("Fahrstrasse CheckForm"));
    resize(760, 420);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setFixedWidth(220);
    baum_ = new QTreeWidget(this);
    baum_->setObjectName(QStringLiteral("TreeView1"));
    baum_->header()->hide();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(memo_);
    layout->addWidget(baum_, 1);

    connect(&check_, &TFahrstrasseCheck::geprueft, this, &TFahrstrasseCheckForm::anzeigen);
    // The window does not decide its own visibility. It follows each sichtbarGeaendert signal of
    // the check through FensterSichtbar.
    connect(&check_, &TFahrstrasseCheck::sichtbarGeaendert, this, [this](bool sichtbar) { FensterSichtbar(*this, sichtbar); });
}

void TFahrstrasseCheckForm::anzeigen()
{
    // Each memo entry becomes one line.
    memo_->setPlainText(check_.Memo().join(u'\n'));
    // Cleared first, so that a second check replaces the tree rather than adding to it.
    baum_->clear();
    for (const TFahrstrasseCheck::Station& station : check_.Baum()) {
        auto* s = new QTreeWidgetItem(baum_, {station.Name});
        for (const TFahrstrasseCheck::Route& route : station.Routen) {
            auto* r = new QTreeWidgetItem(s, {route.Name});
            for (const QString& befund : route.Befunde) {
                new QTreeWidgetItem(r, {befund});
            }
        }
    }
    // Expanded, so every finding is visible without opening station and route nodes by hand.
    baum_->expandAll();
}

void TFahrstrasseCheckForm::closeEvent(QCloseEvent* event)
{
    // The close is refused, so the widget stays as it is. Hiding is left to the check, through
    // Verbergen.
    event->ignore();
    check_.Verbergen();
}
