/*
 * A 120×80 panel for one train (TZug) in the loco bar: a name label, a picture, stop and light
 * keys, and an overlay shown while the train is not bound to the central. setZug subscribes to the
 * train through Beobachten, and each notice calls Neuzeichnen. All display decisions come from
 * TLokLeiste::Ansicht, given the train and the central type from the settings. Clicks are passed
 * to TTrassolin with the current train; with no train, the keys do nothing.
 */
#include "ui/TLokTaste.h"

#include "settings/ProjectSettings.h"
#include "program/TTrassolin.h"
#include "operation/LokLeiste.h"
#include "operation/Zug.h"
#include "operation/ZugPanelBilder.h"
#include "vehicles/FahrzeugBilder.h"
#include "vehicles/TFahrzeug.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {
// Builds a flat, auto-raised tool button with a 16×14 icon, a tooltip and a fixed geometry.
QToolButton* taste(QWidget* parent, const QString& name, const QString& hint, QRect geometry)
{
    auto* key = new QToolButton(parent);
    key->setObjectName(name);
    key->setToolTip(hint);
    key->setGeometry(geometry);
    key->setIconSize(QSize(16, 14));
    key->setAutoRaise(true);
    return key;
}
} // namespace

TLokTaste::TLokTaste(const ProjectSettings& settings, TTrassolin& logic, const FahrzeugBilder& bilder, const QString& name,
                     QWidget* parent)
    : QFrame(parent),
      settings_(settings),
      logic_(logic),
      bilder_(bilder)
{
    setObjectName(name);
    setFixedSize(120, 80);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    label_ = new QLabel(QStringLiteral("Keine Lok"), this);
    label_->setObjectName(QStringLiteral("LokLabel"));
    label_->setAlignment(Qt::AlignHCenter);
    label_->setGeometry(2, 4, 116, 16);
    QFont klein = label_->font();
    // The train name is drawn at 85% of the default font size.
    klein.setPointSizeF(klein.pointSizeF() * 0.85);
    label_->setFont(klein);
    bild_ = new QLabel(this);
    bild_->setObjectName(QStringLiteral("LokBild"));
    bild_->setGeometry(2, 22, 116, 25);
    bild_->setScaledContents(true);
    bild_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter turns left presses on the picture into
    // LokBildKlick.
    bild_->installEventFilter(this);
    stop_ = taste(this, QStringLiteral("LokStopBtn"), QStringLiteral("Stop Lok"), QRect(5, 48, 20, 17));
    stop_->setIcon(QIcon(QPixmap::fromImage(ZugPanelBild(1))));
    licht_ = taste(this, QStringLiteral("SpeedButtonLicht"), QStringLiteral("Licht An - Aus"), QRect(30, 48, 22, 17));
    verfolgung_ = new QLabel(QStringLiteral("<--->"), this);
    verfolgung_->setObjectName(QStringLiteral("ZugverfolgungLabel"));
    verfolgung_->move(55, 48);
    verbunden_ = new QLabel(QStringLiteral("Lok ist nicht mit \nZentrale verbunden"), this);
    verbunden_->setObjectName(QStringLiteral("ZugVerbundenLabel"));
    // Over the picture: the train cannot be driven until it is bound.
    verbunden_->setStyleSheet(QStringLiteral("color: red; background: rgba(255, 255, 255, 200); font-size: 7pt;"));
    // Covers exactly the picture's area.
    verbunden_->setGeometry(2, 22, 116, 25);
    verbunden_->setAlignment(Qt::AlignCenter);
    verbunden_->hide();
    connect(stop_, &QToolButton::clicked, this, [this] {
        if (zug_ != nullptr) {
            logic_.LokStopKlick(*zug_);
        }
    });
    connect(licht_, &QToolButton::clicked, this, [this] {
        if (zug_ != nullptr) {
            logic_.LokLichtKlick(*zug_);
        }
    });
    // Stays hidden until Neuzeichnen finds the view visible.
    hide();
}

TLokTaste::~TLokTaste()
{
    // Ends the subscription, so the train no longer calls Neuzeichnen on a destroyed widget.
    setZug(nullptr);
}

void TLokTaste::setZug(TZug* zug)
{
    // For the same train, only the drawing is refreshed; subscribing again would register a second
    // observer.
    if (zug == zug_) {
        Neuzeichnen();
        return;
    }
    if (zug_ != nullptr) {
        // The old train is released with its own token before zug_ changes; with no train, the
        // token is 0.
        zug_->NichtMehrBeobachten(beobachter_);
    }
    zug_ = zug;
    beobachter_ = zug_ != nullptr ? zug_->Beobachten([this] { Neuzeichnen(); }) : 0;
    Neuzeichnen();
}

void TLokTaste::Neuzeichnen()
{
    const TLokLeiste::TastenAnsicht a = TLokLeiste::Ansicht(zug_, settings_.ZentraleTyp);
    setVisible(a.sichtbar);
    // The name is shortened in the middle to fit the 116-pixel label, and the full text stays in
    // the tooltip.
    label_->setText(label_->fontMetrics().elidedText(a.label, Qt::ElideMiddle, label_->width()));
    label_->setToolTip(a.label);
    verbunden_->setVisible(a.nichtVerbundenLabel);
    for (QWidget* w : {static_cast<QWidget*>(stop_), static_cast<QWidget*>(licht_), static_cast<QWidget*>(bild_)}) {
        // Disabling the picture also blocks its clicks, because eventFilter checks isEnabled.
        w->setEnabled(a.bedienbar);
    }
    // ZugPanelBild 4 is used while the light is on and 5 otherwise.
    licht_->setIcon(QIcon(QPixmap::fromImage(ZugPanelBild(a.licht ? 4 : 5))));
    // With a train, the picture is the small form of its ZugBild20x80; without one, the picture is
    // cleared.
    if (zug_ != nullptr) {
        bild_->setPixmap(QPixmap::fromImage(bilder_.Klein(zug_->ZugBild20x80)));
    } else if (zug_ != nullptr) {
        bild_->setPixmap(QPixmap::fromImage(FahrzeugBilder::Platzhalter(true, QSize(80, 20))));
    } else {
        bild_->clear();
    }
    // The palette is rebuilt from the application palette on every redraw, so a tint from an
    // earlier unbound state does not linger.
    QPalette p = QApplication::palette(this);
    if (a.ungebundenFarbe) {
        p.setColor(QPalette::Window, p.color(QPalette::Highlight).lighter(160));
    }
    setPalette(p);
}

bool TLokTaste::eventFilter(QObject* watched, QEvent* event)
{
    // All conditions must hold: the press must be on the picture, with a train set and the picture
    // enabled, and with the left button.
    if (watched == bild_ && event->type() == QEvent::MouseButtonPress && zug_ != nullptr && bild_->isEnabled()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        logic_.LokBildKlick(*zug_);
        // The press is consumed and goes no further.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
