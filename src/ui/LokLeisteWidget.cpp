/*
 * Shows the locomotive bar: either one row of locomotive keys or a tab widget whose three pages
 * each hold their own row, plus two paging arrows. Key count, sorted mode, page contents and
 * position all come from `TTrassolin`'s `lokLeiste()` and `lokLeistenLage`. `aktualisieren`
 * remakes the rows when the key count changed, assigns trains to keys and syncs the tab and
 * arrows. Tab and arrow clicks go back to the logic. `platzieren` sizes and places the bar, and in
 * single mode a drag moves it and stores the new position in the logic.
 */
#include "ui/LokLeisteWidget.h"

#include "settings/ProjectSettings.h"
#include "program/TTrassolin.h"
#include "ui/TLokTaste.h"

#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The pages of the sorted bar and the names of their keys.
const struct {
    // The array order is the tab index that `currentChanged` reports and `taste` takes as the
    // page.
    const char* seite;
    const char* taste;
} kSeiten[] = {{"Dampflok", "LokTasteDampf"}, {"Diesellok", "LokTasteDiesel"}, {"E-Lok", "LokTasteElok"}};
} // namespace

LokLeisteWidget::LokLeisteWidget(const ProjectSettings& settings, TTrassolin& logic, const FahrzeugBilder& bilder,
                                 QWidget* parent)
    : QFrame(parent),
      settings_(settings),
      logic_(logic),
      bilder_(bilder)
{
    setObjectName(QStringLiteral("LokBtnPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    einzeln_ = new QWidget(this);
    einzelTasten_ = tastenReihe(einzeln_, QStringLiteral("LokTaste"));
    sortiert_ = new QTabWidget(this);
    sortiert_->setObjectName(QStringLiteral("LokLeisteSortiert"));
    for (const auto& s : kSeiten) {
        auto* page = new QWidget(sortiert_);
        seitenTasten_.push_back(tastenReihe(page, QString::fromUtf8(s.taste)));
        sortiert_->addTab(page, QString::fromUtf8(s.seite));
    }
    connect(sortiert_, &QTabWidget::currentChanged, this, [this](int seite) { logic_.LokLeisteSeite(seite); });
    minus_ = new QToolButton(this);
    minus_->setObjectName(QStringLiteral("LokLeisteMinus"));
    minus_->setArrowType(Qt::LeftArrow);
    plus_ = new QToolButton(this);
    plus_->setObjectName(QStringLiteral("LokLeistePlus"));
    plus_->setArrowType(Qt::RightArrow);
    connect(minus_, &QToolButton::clicked, this, [this] { logic_.LokLeisteMinus(); });
    connect(plus_, &QToolButton::clicked, this, [this] { logic_.LokLeistePlus(); });
}

// Key k sits at left 122k - 120, top 2.
std::vector<TLokTaste*> LokLeisteWidget::tastenReihe(QWidget* parent, const QString& name)
{
    std::vector<TLokTaste*> tasten;
    // Keys are numbered from 1, and the number is appended to the name, so the third key named
    // "LokTaste" is "LokTaste3" at left 246.
    for (int k = 1; k <= logic_.lokLeiste().tastenAnzahl(); ++k) {
        auto* t = new TLokTaste(settings_, logic_, bilder_, name + QString::number(k), parent);
        t->move(122 * k - 120, 2);
        tasten.push_back(t);
    }
    return tasten;
}

TLokTaste* LokLeisteWidget::taste(bool sortiert, int seite, int nr) const
{
    const std::vector<TLokTaste*>* reihe = nullptr;
    // The single row answers only to page 0; sorted pages go up to the page count. `nr` counts
    // from 1, and anything else gives nullptr.
    if (!sortiert && seite == 0) {
        reihe = &einzelTasten_;
    } else if (sortiert && seite >= 0 && seite < static_cast<int>(seitenTasten_.size())) {
        reihe = &seitenTasten_[static_cast<std::size_t>(seite)];
    }
    return reihe != nullptr && nr >= 1 && nr <= static_cast<int>(reihe->size()) ? (*reihe)[static_cast<std::size_t>(nr - 1)] : nullptr;
}

// The key rows are made again when the bar's key count changed (the window was resized).
void LokLeisteWidget::tastenAnpassen()
{
    // Only the single row's size is compared, since all rows are made with the same count and
    // remade together.
    if (static_cast<int>(einzelTasten_.size()) == logic_.lokLeiste().tastenAnzahl()) {
        return;
    }
    const auto neu = [this](std::vector<TLokTaste*>& reihe, QWidget* parent, const QString& name) {
        // The old keys are deleted before new ones take their names. Keys made under an already
        // shown parent stay hidden until `show`.
        qDeleteAll(reihe);
        reihe = tastenReihe(parent, name);
        for (TLokTaste* t : reihe) {
            t->show();
        }
    };
    neu(einzelTasten_, einzeln_, QStringLiteral("LokTaste"));
    for (std::size_t seite = 0; seite < seitenTasten_.size(); ++seite) {
        neu(seitenTasten_[seite], sortiert_->widget(static_cast<int>(seite)), QString::fromUtf8(kSeiten[seite].taste));
    }
}

void LokLeisteWidget::aktualisieren()
{
    tastenAnpassen();
    const TLokLeiste& leiste = logic_.lokLeiste();
    const bool sortiert = leiste.sortiert();
    einzeln_->setVisible(!sortiert);
    sortiert_->setVisible(sortiert);
    // Nothing to offer while the window is locked (before a project is open).
    setVisible(logic_.lokLeistenLage.sichtbar && logic_.steuerzustand() != TTrassolin::Steuerzustand::Gesperrt);
    // Each page's trains fill its keys in order, and the remaining keys are cleared. For example,
    // 2 trains and 5 keys leave keys 3–5 empty. In single mode `taste` gives nullptr for pages
    // above 0, so only page 0 is filled.
    for (int seite = 0; seite < static_cast<int>(leiste.seiten().size()); ++seite) {
        const std::vector<TZug*> zuege = leiste.Tasten(seite);
        for (int nr = 1; nr <= leiste.tastenAnzahl(); ++nr) {
            if (TLokTaste* t = taste(sortiert, seite, nr)) {
                t->setZug(nr <= static_cast<int>(zuege.size()) ? zuege[static_cast<std::size_t>(nr - 1)] : nullptr);
            }
        }
    }
    // The tab is changed only when it differs, because a change emits `currentChanged`, which
    // reports the page back to the logic.
    if (sortiert && sortiert_->currentIndex() != leiste.aktiveSeite) {
        sortiert_->setCurrentIndex(leiste.aktiveSeite);
    }
    minus_->setEnabled(leiste.MinusEnabled());
    plus_->setEnabled(leiste.PlusEnabled());
}

// The single bar is 84 pixels high, the sorted one 115; the paging keys sit 25 pixels from the
// right edge.
void LokLeisteWidget::platzieren(int unten, int breite)
{
    const bool sortiert = logic_.lokLeiste().sortiert();
    const int hoehe = sortiert ? 115 : 86;
    resize(breite, hoehe);
    // Both views leave 30 pixels on the right for the arrows. For example, at width 800 the arrows
    // sit at left 775.
    einzeln_->setGeometry(0, 0, breite - 30, hoehe);
    sortiert_->setGeometry(2, 2, breite - 30, 110);
    minus_->setGeometry(breite - 25, 10, 20, 30);
    plus_->setGeometry(breite - 25, 45, 20, 30);
    // A dragged single bar stays where it was put. The sorted bar is always placed at the stored
    // left, 5 pixels above `unten`: with `unten` 600 its top is 480.
    if (!verschoben_ || sortiert) {
        move(logic_.lokLeistenLage.left, unten - 5 - hoehe);
    }
}

void LokLeisteWidget::mousePressEvent(QMouseEvent* event)
{
    // Only the single bar can be dragged. The grab point is kept in the bar's own coordinates.
    if (event->button() == Qt::LeftButton && !logic_.lokLeiste().sortiert()) {
        ziehen_ = event->position().toPoint();
    }
    QFrame::mousePressEvent(event);
}

void LokLeisteWidget::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && !logic_.lokLeiste().sortiert()) {
        // The move keeps the grab point under the cursor. `verschoben_` stops `platzieren` from
        // moving the bar back, and the new position is written to the logic.
        move(mapToParent(event->position().toPoint() - ziehen_));
        verschoben_ = true;
        logic_.lokLeistenLage.left = x();
        logic_.lokLeistenLage.top = y();
    }
    QFrame::mouseMoveEvent(event);
}
