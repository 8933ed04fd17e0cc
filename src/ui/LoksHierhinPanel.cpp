/*
 * Shows a TLoksHierhin as a raised panel with one tab per visible page, and rebuilds every tab
 * from the logic on each aktualisieren. In each row the picture and the name are click labels that
 * forward to BildKlick or NameKlick, emit geaendert and rebuild. The check box forwards to Haken
 * without a rebuild. While tabs are removed and added, baut_ is set so that the tab handler, which
 * maps the current tab's title back to a page, leaves aktiveSeite alone.
 */
#include "ui/LoksHierhinPanel.h"

#include "operation/LoksHierhin.h"
#include "operation/Zug.h"
#include "vehicles/FahrzeugBilder.h"
#include "vehicles/TFahrzeug.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A label that reports a left click.
class KlickLabel : public QLabel {
public:
    // Keeps the callback; an empty one makes clicks do nothing.
    KlickLabel(std::function<void()> klick, QWidget* parent) : QLabel(parent), klick_(std::move(klick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && klick_) {
            klick_();
        }
    }

private:
    std::function<void()> klick_;
};
} // namespace

LoksHierhinPanel::LoksHierhinPanel(TLoksHierhin& logic, const FahrzeugBilder& bilder, QWidget* parent)
    : QFrame(parent),
      logic_(logic),
      bilder_(bilder)
{
    setObjectName(QStringLiteral("LoksHierhinPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    titel_ = new QLabel(this);
    titel_->setObjectName(QStringLiteral("LoksHierhinTitel"));
    QFont f = titel_->font();
    f.setBold(true);
    titel_->setFont(f);
    layout->addWidget(titel_);
    seiten_ = new QTabWidget(this);
    layout->addWidget(seiten_, 1);
    // Matches by tab title, not by index, because hidden pages leave no tab and shift the indices;
    // if two pages share a name, the last one wins.
    connect(seiten_, &QTabWidget::currentChanged, this, [this](int) {
        if (!baut_) {
            const QString name = seiten_->tabText(seiten_->currentIndex());
            for (int i = 0; i < static_cast<int>(logic_.Seiten().size()); ++i) {
                if (logic_.Seiten()[static_cast<std::size_t>(i)].name == name) {
                    logic_.aktiveSeite = i;
                }
            }
        }
    });
    auto* unten = new QHBoxLayout();
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    schliessen->setObjectName(QStringLiteral("SchliessenBtn"));
    connect(schliessen, &QPushButton::clicked, this, [this] {
        // After Schliessen, aktualisieren hides the panel once the logic's sichtbar is false.
        logic_.Schliessen();
        aktualisieren();
    });
    unten->addWidget(schliessen);
    unten->addStretch(1);
    unten->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(unten);
    // Starts hidden; the first aktualisieren decides whether it shows.
    resize(360, 420);
    hide();
}

QWidget* LoksHierhinPanel::seite(int index)
{
    // `index` counts the logic's pages, not the tabs.
    const TLoksHierhin::Seite& s = logic_.Seiten()[static_cast<std::size_t>(index)];
    auto* scroll = new QScrollArea(seiten_);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inhalt = new QWidget(scroll);
    inhalt->setObjectName(QStringLiteral("Seite") + s.name);
    int top = 5;
    for (const TLoksHierhin::Zeile& zeile : s.zeilen) {
        TZug* zug = zeile.zug;
        auto* bild = new KlickLabel([this, zug] {
            logic_.BildKlick(*zug);
            Q_EMIT geaendert();
            aktualisieren();
        }, inhalt);
        // Fixed row layout: picture at x 5 (80 x 20), check box at 92, name at 115, rows 25 pixels
        // apart.
        bild->setGeometry(5, top, 80, 20);
        bild->setPixmap(QPixmap::fromImage(bilder_.Klein(zug->ZugBild20x80)));
        auto* haken = new QCheckBox(inhalt);
        haken->setGeometry(92, top + 2, 18, 18);
        haken->setChecked(zeile.angehakt);
        // The check box can be changed only in the mode ErlaubteZuege.
        haken->setEnabled(logic_.modus() == TLoksHierhin::Modus::ErlaubteZuege);
        connect(haken, &QCheckBox::toggled, this, [this, zug](bool an) { logic_.Haken(*zug, an); });
        auto* name = new KlickLabel([this, zug] {
            logic_.NameKlick(*zug);
            Q_EMIT geaendert();
            aktualisieren();
        }, inhalt);
        name->setText(zeile.text);
        name->setGeometry(115, top + 2, 220, 18);
        top += 25;
    }
    // Height follows the rows: with 3 rows top ends at 80, so the content is 85 high; the scroll
    // area then scrolls only vertically.
    inhalt->resize(300, top + 5);
    scroll->setWidget(inhalt);
    return scroll;
}

void LoksHierhinPanel::aktualisieren()
{
    baut_ = true;
    titel_->setText(logic_.Titel);
    while (seiten_->count() > 0) {
        QWidget* w = seiten_->widget(0);
        seiten_->removeTab(0);
        // deleteLater, not delete: a click on a row label runs this rebuild from inside that
        // label's own event handler.
        w->deleteLater();
    }
    // Tab index of the active page, counted among the visible pages only. With pages 0..2, page 1
    // hidden and aktiveSeite 2, this gives tab 1; if the active page is hidden, tab 0 is used.
    int aktiv = 0;
    for (int i = 0; i < static_cast<int>(logic_.Seiten().size()); ++i) {
        if (logic_.Seiten()[static_cast<std::size_t>(i)].sichtbar) {
            if (i == logic_.aktiveSeite) {
                aktiv = seiten_->count();
            }
            seiten_->addTab(seite(i), logic_.Seiten()[static_cast<std::size_t>(i)].name);
        }
    }
    // Adding tabs and setting the index emit currentChanged, which baut_ makes the handler ignore.
    seiten_->setCurrentIndex(aktiv);
    baut_ = false;
    setVisible(logic_.sichtbar);
    if (logic_.sichtbar) {
        // Brought to the front so it sits above the diagram.
        raise();
    }
}
