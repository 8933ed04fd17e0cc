#include "ui/EditorWahlen.h"

#include "diagram/GleisbildEditor.h"
#include "diagram/Kacheln.h"
#include "ui/Eingaben.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

namespace {

// A panel that moves with a drag on its free area.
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

QFrame* rahmen(const QString& name, QWidget* parent)
{
    auto* f = new VerschiebbarerRahmen(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

} // namespace

EditorWahlen::EditorWahlen(TGleisbildEditor& editor, QWidget* fenster) : QObject(fenster), editor_(editor), fenster_(fenster)
{
    kontakt_ = nummernWahl(QStringLiteral("TKontaktNrAuswahlGroupBox"), kontaktFeld_, true);
    magnet_ = nummernWahl(QStringLiteral("TMagnetArtNrAuswahlGroupBox"), magnetFeld_, false);
    farbe_ = farbPanel();
    connect(&editor_, &TGleisbildEditor::changed, this, &EditorWahlen::aktualisieren);
}

QFrame* EditorWahlen::nummernWahl(const QString& name, QLineEdit*& feld, bool kontakt)
{
    QFrame* f = rahmen(name, fenster_);
    f->setFixedSize(93, 70);
    f->move(100, 100);
    feld = ZiffernFeld(QStringLiteral("NrAuswahlEdit"), 3, f);
    auto* hoch = new QToolButton(f);
    hoch->setObjectName(QStringLiteral("HochBtn"));
    hoch->setArrowType(Qt::UpArrow);
    auto* runter = new QToolButton(f);
    runter->setObjectName(QStringLiteral("RunterBtn"));
    runter->setArrowType(Qt::DownArrow);
    auto* g = new QGridLayout(f);
    g->addWidget(feld, 0, 0, 2, 1);
    g->addWidget(hoch, 0, 1);
    g->addWidget(runter, 1, 1);
    connect(hoch, &QToolButton::clicked, this,
            [this, kontakt] { kontakt ? editor_.KontaktNrHoch() : editor_.MagnetArtNrHoch(); });
    connect(runter, &QToolButton::clicked, this,
            [this, kontakt] { kontakt ? editor_.KontaktNrRunter() : editor_.MagnetArtNrRunter(); });
    QLineEdit* e = feld;
    connect(e, &QLineEdit::editingFinished, this, [this, e, kontakt] {
        const int nr = e->text().toInt();
        kontakt ? editor_.KontaktNrEingeben(nr) : editor_.MagnetArtNrEingeben(nr);
        e->setText(QString::number(kontakt ? editor_.GewaehlteKontaktNr : editor_.GewaehlteMagnetArtNr));
    });
    return f;
}

QFrame* EditorWahlen::farbPanel()
{
    QFrame* f = rahmen(QStringLiteral("TGleisFarbePanel"), fenster_);
    f->setFixedSize(100, 90);
    f->move(100, 100);
    auto* titel = new QLabel(QStringLiteral("Gleisfarbe ändern"), f);
    QFont klein = titel->font();
    klein.setPointSizeF(klein.pointSizeF() * 0.8); // the panel is 100 pixels wide
    titel->setFont(klein);
    titel->setGeometry(4, 3, 94, 18);
    for (int i = 0; i < 7; ++i) {
        const int farbe = i * 9;
        auto* k = new QToolButton(f);
        k->setObjectName(QStringLiteral("FarbeBtn%1").arg(farbe));
        k->setGeometry(i < 4 ? 5 + i * 23 : 5 + (i - 4) * 23, i < 4 ? 25 : 50, 20, 20);
        k->setIcon(QPixmap::fromImage(TastenBild(10 + i)));
        k->setCheckable(true);
        connect(k, &QToolButton::clicked, this, [this, farbe] {
            editor_.GewaehlteGleisFarbe = farbe;
            aktualisieren();
        });
    }
    return f;
}

void EditorWahlen::aktualisieren()
{
    const BildModus modus = editor_.Offen() ? editor_.Modus() : BildModus::Betrieb;
    const auto zeigen = [](QFrame* f, bool an) {
        if (an != f->isVisible()) {
            f->setVisible(an);
            f->raise();
        }
    };
    zeigen(kontakt_, modus == BildModus::KontaktNummern);
    zeigen(magnet_, modus == BildModus::MagnetArtNummern);
    zeigen(farbe_, modus == BildModus::GleisFarbe);
    // The fields show the number in effect, also after a refused typed one.
    if (!kontaktFeld_->hasFocus()) {
        kontaktFeld_->setText(QString::number(editor_.GewaehlteKontaktNr));
    }
    if (!magnetFeld_->hasFocus()) {
        magnetFeld_->setText(QString::number(editor_.GewaehlteMagnetArtNr));
    }
    for (auto* k : farbe_->findChildren<QToolButton*>()) {
        k->setChecked(k->objectName() == QStringLiteral("FarbeBtn%1").arg(editor_.GewaehlteGleisFarbe));
    }
}
