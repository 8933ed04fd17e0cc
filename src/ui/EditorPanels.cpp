/*
 * Builds the floating panels the diagram editor needs over the diagram widget and keeps them in
 * step with TGleisbildEditor: each changed signal runs aktualisieren, which shows or hides the
 * loco display choice, the jump mark explanation and the turntable question from the editor's
 * state, while a context request opens a one-entry menu. The panels' buttons call straight back
 * into the editor, and an event filter on the diagram's parent copies its size into the editor.
 */
#include "ui/EditorPanels.h"

#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildZeichner.h"
#include "ui/Eingaben.h"
#include "ui/TLokAnzeigeSettingsPanel.h"
#include "ui/TSchalterEinstellungBox.h"
#include "ui/TSettingsPanel.h"
#include "ui/TTextAendernBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A sketch of a loco display of `variante`: the display's frame with a signal at each end
// that has one (variants 1..3) and a buffer stop at a blocked end (2 left, 3 right).
QPixmap lokAnzeigeBild(int variante)
{
    // Four cells wide for variant 0 and six otherwise, from the first cell's left edge to the last
    // cell's right edge: three or five grid steps plus one element.
    const int breite = (variante == 0 ? 4 : 6) * RasterAbstand - (RasterAbstand - ElementGroesse);
    QPixmap pixmap(breite, ElementGroesse);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // With signals the frame is inset by one element at each side, leaving the end squares for the
    // signal or buffer stop.
    const int ende = variante == 0 ? 0 : ElementGroesse;
    p.setPen(Qt::black);
    p.drawRect(QRect(ende, 2, breite - 2 * ende - 1, ElementGroesse - 5));
    for (const bool links : {true, false}) {
        if (variante == 0) {
            break;
        }
        const QRect r = links ? QRect(2, 2, ElementGroesse - 4, ElementGroesse - 4)
                              : QRect(breite - ElementGroesse + 2, 2, ElementGroesse - 4, ElementGroesse - 4);
        // Variant 2 blocks the left end and variant 3 the right; every other end gets a red
        // signal, so variant 1 has two.
        if ((variante == 2 && links) || (variante == 3 && !links)) {
            p.fillRect(QRect(r.center().x() - 2, r.top(), 5, r.height()), Qt::black); // buffer stop
        } else {
            p.setBrush(Qt::red);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
        }
    }
    return pixmap;
}

// A picture that explains a jump mark: two ends with the same number, the track leaving one
// and arriving at the other.
QPixmap sprungmarkeBild(TGleisBild& bild)
{
    QPixmap pixmap(220, 96);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    ZeichenOptionen o;
    o.modus = BildModus::Editor;
    // Two pairs: track then mark on the left, mark then track on the right, so both marks lie
    // beside the arrow; both carry number 1.
    for (const int ende : {1, 2}) {
        TGleisBildElement gleis(bild, 21);
        TGleisBildElement marke(bild, SprungmarkeArt);
        marke.SprungmarkeNr = 1;
        const int x = ende == 1 ? 10 : 150;
        p.save();
        p.translate(x + (ende == 1 ? 0 : 22), 10);
        ElementZeichnen(p, gleis, o, bild.trains());
        p.restore();
        p.save();
        p.translate(x + (ende == 1 ? 22 : 0), 10);
        ElementZeichnen(p, marke, o, bild.trains());
        p.restore();
    }
    p.setPen(Qt::black);
    QFont schrift = p.font();
    schrift.setPixelSize(12);
    p.setFont(schrift);
    // An arrow from the left pair to the right one, its head at x 140.
    p.drawLine(60, 20, 140, 20);
    p.drawLine(132, 16, 140, 20);
    p.drawLine(132, 24, 140, 20);
    p.drawText(
        QRect(4, 38, 212, 56), Qt::AlignCenter | Qt::TextWordWrap,
        QStringLiteral("Ein Zug, der eine Sprungmarke erreicht, fährt an der Sprungmarke mit derselben Nummer weiter."));
    return pixmap;
}

} // namespace

EditorPanels::EditorPanels(TGleisbildEditor& editor, TGleisBild& bild, QWidget* diagramm)
    : QObject(diagramm),
      editor_(editor),
      bild_(bild),
      diagramm_(diagramm)
{
    menue_ = new QMenu(diagramm);
    menue_->setObjectName(QStringLiteral("LokAnzeigeMenue"));
    lokAuswahl_ = lokAnzeigeAuswahl();
    sprungInfo_ = sprungmarkeInfo();
    drehscheibe_ = drehscheibeLoeschen();
    // The settings, text and switch panels are owned by the diagram widget as Qt children.
    settings_ = new TSettingsPanel(editor_.einstellungen(), diagramm);
    auto* anzeige = new TLokAnzeigeSettingsPanel(editor_.lokAnzeigeSettings(), diagramm);
    connect(anzeige, &TLokAnzeigeSettingsPanel::haltestellenBearbeiten, this, &EditorPanels::haltestellenBearbeiten);
    new TTextAendernBox(editor_.textBox(), diagramm);
    new TSchalterEinstellungBox(editor_.schalterBox(), diagramm);
    if (QWidget* sicht = diagramm->parentWidget()) {
        sicht->installEventFilter(this);
    }
    connect(&editor_, &TGleisbildEditor::changed, this, &EditorPanels::aktualisieren);
    connect(&editor_, &TGleisbildEditor::lokAnzeigeMenue, this, &EditorPanels::menueZeigen);
}

EditorPanels::~EditorPanels() = default;

bool EditorPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == diagramm_->parentWidget()) {
        editor_.FensterGroesse = diagramm_->parentWidget()->size();
    }
    // Only observes: every event is passed on.
    return QObject::eventFilter(watched, event);
}

void EditorPanels::menueZeigen(QPoint pixel)
{
    // Clearing deletes the previous action and its connection, so the menu holds one entry each
    // time.
    menue_->clear();
    QAction* a = menue_->addAction(editor_.LokAnzeigeMenueText());
    a->setObjectName(QStringLiteral("LokAnzeigerEinfugen"));
    connect(a, &QAction::triggered, this, [this] { editor_.LokAnzeigeAuswahlZeigen(); });
    menue_->popup(diagramm_->mapToGlobal(pixel));
}

QFrame* EditorPanels::lokAnzeigeAuswahl()
{
    QFrame* f = NeuerRahmen(QStringLiteral("LokAnzeigeAuswahlPanel"), diagramm_);
    f->setFixedSize(169, 153);
    auto* layout = new QVBoxLayout(f);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    lokAuswahlText_ = new QLabel(f);
    lokAuswahlText_->setTextFormat(Qt::PlainText);
    QFont klein = lokAuswahlText_->font();
    klein.setPointSizeF(klein.pointSizeF() * 0.85); // the panel is 169 pixels wide
    lokAuswahlText_->setFont(klein);
    layout->addWidget(lokAuswahlText_);
    const char* hinweise[] = {"Haltestelle ohne Signale", "Haltestelle mit Signale", "Abstellgleis Links",
                              "Abstellgleis Rechts"};
    for (int v = 0; v < 4; ++v) {
        auto* k = new QToolButton(f);
        k->setObjectName(QStringLiteral("LokAnzeigeVariante%1").arg(v));
        k->setText(QStringLiteral("Haltestelle"));
        k->setToolTip(QString::fromUtf8(hinweise[v]));
        const QPixmap bild = lokAnzeigeBild(v);
        k->setIcon(bild);
        k->setIconSize(bild.size() * 0.6);
        k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        k->setFixedHeight(27);
        layout->addWidget(k);
        // Each button passes its own variant 0..3, matching the picture and tool tip of the same
        // index.
        connect(k, &QToolButton::clicked, this, [this, v] { editor_.LokAnzeigeEinfuegen(v); });
    }
    return f;
}

QFrame* EditorPanels::sprungmarkeInfo()
{
    QFrame* f = NeuerRahmen(QStringLiteral("SprungmarkeInfoPanel"), diagramm_);
    auto* layout = new QVBoxLayout(f);
    auto* bild = new QLabel(f);
    bild->setPixmap(sprungmarkeBild(bild_));
    layout->addWidget(bild);
    QPushButton* ok = NeueTaste(QStringLiteral("OK"), QStringLiteral("SprungmarkeInfoOkBtn"), f);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { editor_.SprungmarkeInfoOk(); });
    f->adjustSize();
    return f;
}

QFrame* EditorPanels::drehscheibeLoeschen()
{
    QFrame* f = NeuerRahmen(QStringLiteral("DrehscheibeloschenPanel"), diagramm_);
    auto* layout = new QGridLayout(f);
    layout->addWidget(new QLabel(QStringLiteral("Drehscheibe löschen ?"), f), 0, 0, 1, 2);
    QPushButton* ok = NeueTaste(QStringLiteral("OK"), QStringLiteral("DrehscheibeLoeschenOkBtn"), f);
    QPushButton* abbrechen = NeueTaste(QStringLiteral("Abbrechen"), QStringLiteral("DrehscheibeLoeschenAbbrechenBtn"), f);
    layout->addWidget(ok, 1, 0);
    layout->addWidget(abbrechen, 1, 1);
    connect(ok, &QPushButton::clicked, this, [this] { editor_.DrehscheibeLoeschen(true); });
    connect(abbrechen, &QPushButton::clicked, this, [this] { editor_.DrehscheibeLoeschen(false); });
    f->adjustSize();
    return f;
}

void EditorPanels::aktualisieren()
{
    const bool offen = editor_.Offen();
    // Needs an open editor, the open flag and a cell; the text refreshes on every change, but the
    // panel is placed only when it becomes visible, just under the cell, so it stays put while
    // open.
    if (offen && editor_.LokAnzeigeAuswahlOffen && editor_.LokAnzeigeZelle()) {
        lokAuswahlText_->setText(editor_.LokAnzeigeAuswahlText());
        if (!lokAuswahl_->isVisible()) {
            const QPoint zelle = *editor_.LokAnzeigeZelle();
            ImSichtbarenZeigen(lokAuswahl_, ZellenPixel(zelle.x(), zelle.y()) + QPoint(0, ElementGroesse + 5));
        }
    } else {
        lokAuswahl_->hide();
    }
    if (offen && editor_.SprungmarkeInfoPos) {
        if (!sprungInfo_->isVisible()) {
            // Placed once, at the position the editor gives.
            ImSichtbarenZeigen(sprungInfo_, *editor_.SprungmarkeInfoPos);
        }
    } else {
        sprungInfo_->hide();
    }
    if (offen && editor_.DrehscheibeLoeschenFrage) {
        const TDrehscheibeElement& d = bild_.Drehscheibe();
        // Placed again on every change, 80 pixels right of and below the turntable's top left
        // corner.
        ImSichtbarenZeigen(drehscheibe_, QPoint(d.Left + 80, d.Top + 80));
    } else {
        drehscheibe_->hide();
    }
}
