/*
 * Builds a train's panel from child widgets at fixed positions, then keeps it in step with the
 * train. Every click calls one of the train's operations. The train's observer callback runs
 * Neuzeichnen, which lays out and fills every widget from the ZugPanelAnsicht that ZugPanelAnsehen
 * computes from the train and the settings. Icons are cached by picture index, so only changed
 * pictures are reloaded. A left-button drag moves the panel and reports its place to the train.
 * The zeichnet_ and ziehen_ flags keep the panel's own updates from being sent back as if the user
 * had made them.
 */
#include "ui/TZugPanel.h"

#include "core/ColorText.h"
#include "settings/ProjectSettings.h"
#include "core/TextFields.h"
#include "program/TTrassolin.h"
#include "operation/Zug.h"
#include "operation/ZugPanelBilder.h"
#include "vehicles/TFahrzeug.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QTextDocument>
#include <QAbstractButton>

namespace {
// The train's picture: the right button takes the train up, the left one drags the panel.
class TZugImage : public QLabel {
public:
    explicit TZugImage(TZugPanel* panel) : QLabel(panel), panel_(panel) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Right clicks are handled here. Any other button is ignored, so Qt passes it on to the
        // parent panel; that is what lets a left drag on the picture move the whole panel.
        if (event->button() == Qt::RightButton) {
            panel_->ZugAufnehmen();
            event->accept();
            return;
        }
        event->ignore(); // on to the panel
    }

private:
    TZugPanel* panel_;
};

// A key that shows its picture at the key's full size, shifted while held down.
class BildTaste : public QAbstractButton {
public:
    explicit BildTaste(QWidget* parent) : QAbstractButton(parent) {}
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Only the icon is painted, with no frame. The 1 px shift down and to the right while the
        // key is held is its only pressed look.
        p.drawPixmap(isDown() ? QPoint(1, 1) : QPoint(0, 0), icon().pixmap(size()));
    }
};

// Hints are plain text; "\n\r" in a given text is one line break.
QString hinweisText(QString text)
{
    // The pair is replaced before the rich-text check, so it gives one line break and not two.
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    // Text that Qt would guess to be rich text is escaped and wrapped in a paragraph that keeps
    // whitespace, so tags show as typed and line breaks become <br>. Other text goes to the
    // tooltip as plain text.
    if (Qt::mightBeRichText(text)) {
        return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))
               + QStringLiteral("</p>");
    }
    return text;
}

// Left margin in pixels. The speed bar is Breite minus twice this, one margin on each side.
constexpr int kRand = 4;
} // namespace

TZugPanel::TZugPanel(const ProjectSettings& settings, TTrassolin& haupt, const FahrzeugBilder& bilder, TZug& zug,
                     QWidget* parent)
    : QFrame(parent),
      settings_(settings),
      haupt_(haupt),
      bilder_(bilder),
      zug_(zug)
{
    setObjectName(QStringLiteral("ZugPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // -1 matches no picture index, so the first Neuzeichnen sets the icon of every function key.
    funktionBild_.fill(-1);

    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("ZugNameLabel"));
    name_->setTextFormat(Qt::PlainText);
    name_->setGeometry(kRand, 3, 154, 16);
    QFont schrift = name_->font();
    schrift.setPixelSize(11);
    name_->setFont(schrift);

    stop_ = bildTaste(QStringLiteral("ZugStopButton"), QStringLiteral("Stop"), QRect(26, 133, 20, 20));
    stop_->setIcon(QPixmap::fromImage(ZugPanelBild(ZugPanelAnsicht::BildStop)));
    schliessen_ = bildTaste(QStringLiteral("ZugCloseButton"), QStringLiteral("Close"), QRect(160, 2, 17, 17));
    schliessen_->setIcon(QPixmap::fromImage(ZugPanelBild(ZugPanelAnsicht::BildSchliessen)));

    ecosId_ = new QLabel(this);
    ecosId_->setObjectName(QStringLiteral("ECOSIDLabel"));
    ecosId_->setTextFormat(Qt::PlainText);
    ecosId_->setGeometry(kRand, 60, 40, 14);
    ecosId_->hide();

    bild_ = new TZugImage(this);
    bild_->setObjectName(QStringLiteral("ZugImage"));
    bild_->setGeometry(10, 24, 160, 40);

    licht_ = bildTaste(QStringLiteral("LichtButton"), QStringLiteral("Licht An - Aus"), QRect(kRand, 77, 20, 20));
    richtung_ = bildTaste(QStringLiteral("RichtungButton"), QString(), QRect(kRand, 133, 20, 20));
    speed_ = new QLabel(this);
    speed_->setObjectName(QStringLiteral("SpeedLabel"));
    speed_->setTextFormat(Qt::PlainText);
    speed_->setAlignment(Qt::AlignCenter);
    speed_->setGeometry(48, 133, 82, 20);
    automatic_ = bildTaste(QStringLiteral("AutomaticButton"), QStringLiteral("Automatic"), QRect(132, 133, 20, 20));
    info_ = bildTaste(QStringLiteral("ZugInfoButton"), QStringLiteral("Zug Info"), QRect(156, 133, 20, 20));
    info_->setIcon(QPixmap::fromImage(ZugPanelBild(ZugPanelAnsicht::BildInfo)));

    speedBar_ = new QSlider(Qt::Horizontal, this);
    speedBar_->setObjectName(QStringLiteral("SpeedBar"));
    speedBar_->setSingleStep(10);
    speedBar_->setGeometry(kRand, 155, ZugPanelAnsicht::Breite - 2 * kRand, 20);

    // Only keys 1 to 16 are made. Slot 0 stays empty because function 0 is the light, which has
    // its own key.
    for (int n = 1; n <= 16; ++n) {
        funktion_[n] = bildTaste(QStringLiteral("SpeedButtonFunc") + ZeroPad2(n), QString(), QRect(0, 0, 20, 20));
        funktion_[n]->setProperty("tag", n);
        // Each key toggles its own function: the new state is the opposite of the train's current
        // one.
        connect(funktion_[n], &QAbstractButton::clicked, this, [this, n] { zug_.Set_Funk(n, !zug_.Funktion[n]); });
    }

    connect(schliessen_, &QAbstractButton::clicked, this, [this] { zug_.PanelSchliessen(); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { zug_.Set_Speed(0); });
    connect(richtung_, &QAbstractButton::clicked, this, [this] { zug_.Wenden(); });
    connect(licht_, &QAbstractButton::clicked, this, [this] { zug_.Set_Licht(!zug_.Funktion[0]); });
    connect(automatic_, &QAbstractButton::clicked, this, [this] {
        zug_.AutomaticUmschalten(haupt_.AutomaticAn);
    });
    connect(info_, &QAbstractButton::clicked, this, [this] { Q_EMIT infoRequested(&zug_); });
    // setRange and setValue in Neuzeichnen also emit valueChanged. zeichnet_ drops those, so only
    // moves made by the user reach Set_Speed.
    connect(speedBar_, &QSlider::valueChanged, this, [this](int value) {
        if (!zeichnet_) {
            zug_.Set_Speed(value);
        }
    });

    // The returned id is kept for the destructor. The callback captures this, so it has to be
    // removed before the panel is destroyed.
    beobachter_ = zug_.Beobachten([this] { Neuzeichnen(); });
    // The picture is loaded here and in later BildZuweisen calls, not on each redraw.
    BildZuweisen();
    Neuzeichnen();
}

TZugPanel::~TZugPanel()
{
    zug_.NichtMehrBeobachten(beobachter_);
}

QAbstractButton* TZugPanel::bildTaste(const QString& name, const QString& hint, QRect geometry)
{
    auto* taste = new BildTaste(this);
    taste->setObjectName(name);
    taste->setToolTip(hint);
    taste->setGeometry(geometry);
    taste->setFocusPolicy(Qt::NoFocus);
    return taste;
}

QImage TZugPanel::grossesBild() const
{
    return bilder_.Gross(zug_.ZugBild40x160);
}

void TZugPanel::BildZuweisen()
{
    bild_->setPixmap(QPixmap::fromImage(grossesBild().scaled(160, 40)));
}

void TZugPanel::ZugAufnehmen()
{
    haupt_.betrieb().ZugPlatzierenStarten(&zug_);
    // A half-size, smoothly scaled copy of the picture becomes the window's cursor while the train
    // waits to be placed, with its hotspot at (15, 15) inside the 80 x 20 image.
    const QPixmap cursor = QPixmap::fromImage(grossesBild().scaled(80, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    window()->setCursor(QCursor(cursor, 15, 15));
}

void TZugPanel::Neuzeichnen()
{
    const ZugPanelAnsicht a = ZugPanelAnsehen(zug_, settings_);

    QPalette palette = this->palette();
    // A colour text that does not parse falls back to the button-face colour.
    palette.setColor(QPalette::Window, ToQColor(StringToColor(a.farbe).value_or(clBtnFace)));
    setPalette(palette);
    resize(ZugPanelAnsicht::Breite, a.hoehe);

    name_->setText(a.name);
    name_->setToolTip(hinweisText(a.nameHinweis));
    QPalette namePalette = name_->palette();
    // A name that is not magenta takes the panel's own text colour, so it follows the palette just
    // set.
    namePalette.setColor(QPalette::WindowText, a.nameMagenta ? QColor(Qt::magenta) : palette.color(QPalette::WindowText));
    name_->setPalette(namePalette);
    ecosId_->setText(a.ecosId);

    // Icons are rebuilt only when the picture index changes. The cached index starts at -1, so the
    // first call always sets them.
    if (richtungBild_ != a.richtungBild) {
        richtungBild_ = a.richtungBild;
        richtung_->setIcon(QPixmap::fromImage(ZugPanelBild(a.richtungBild)));
    }
    if (lichtBild_ != a.lichtBild) {
        lichtBild_ = a.lichtBild;
        licht_->setIcon(QPixmap::fromImage(ZugPanelBild(a.lichtBild)));
    }
    if (automaticBild_ != a.automaticBild) {
        automaticBild_ = a.automaticBild;
        automatic_->setIcon(QPixmap::fromImage(ZugPanelBild(a.automaticBild)));
    }

    // The bottom row and the speed bar move up or down with the panel's height; their x positions
    // stay as the constructor set them.
    richtung_->move(richtung_->x(), a.untenTop);
    stop_->move(stop_->x(), a.untenTop);
    speed_->move(speed_->x(), a.untenTop);
    automatic_->move(automatic_->x(), a.untenTop);
    info_->move(info_->x(), a.untenTop);
    speedBar_->move(speedBar_->x(), a.speedBarTop);
    speed_->setText(a.speedText);
    {
        zeichnet_ = true;
        speedBar_->setRange(0, a.speedMax);
        speedBar_->setValue(a.speedWert);
        zeichnet_ = false;
    }

    // A change of icon set resets every cached index, so all 16 keys reload from the new list even
    // where the index is the same.
    const int set = settings_.FunktionBilderAuswahl;
    if (set != iconSet_) {
        iconSet_ = set;
        funktionBild_.fill(-1);
    }
    const std::vector<QImage>& icons = FunktionBilderListe(set);
    for (int n = 1; n <= 16; ++n) {
        const ZugPanelAnsicht::Taste& t = a.tasten[static_cast<size_t>(n)];
        QAbstractButton* taste = funktion_[static_cast<size_t>(n)];
        taste->setToolTip(hinweisText(t.hinweis));
        if (funktionBild_[static_cast<size_t>(n)] != t.bild) {
            funktionBild_[static_cast<size_t>(n)] = t.bild;
            taste->setIcon(QPixmap::fromImage(icons[static_cast<size_t>(t.bild)]));
        }
        // A hidden key is not moved and keeps its last place.
        if (t.sichtbar) {
            taste->move(t.pos);
        }
        taste->setVisible(t.sichtbar);
    }

    // During a drag the panel follows the mouse, so redraws that come in meanwhile must not pull
    // it back to the position in the view.
    if (!ziehen_) {
        move(a.pos);
    }
    // The track-plan editor hides every panel; each train keeps whether its panel is shown.
    if (a.sichtbar && !haupt_.ZugPanelsVerborgen) {
        show();
        raise();
    } else {
        hide();
    }
}

void TZugPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ziehen_ = true;
        // The grab point is stored in panel coordinates so that the same spot stays under the
        // cursor.
        greifpunkt_ = event->position().toPoint();
        raise();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TZugPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (ziehen_ && (event->buttons() & Qt::LeftButton)) {
        // Example: grabbed at (10, 5) with the cursor at (300, 200) in the parent, the panel goes
        // to (290, 195). That position is also stored in the train.
        const QPoint neu = mapToParent(event->position().toPoint()) - greifpunkt_;
        move(neu);
        zug_.PanelVerschieben(neu.x(), neu.y());
        event->accept();
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void TZugPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release that ends a drag is taken here; any other release goes on to QFrame.
    if (event->button() == Qt::LeftButton && ziehen_) {
        ziehen_ = false;
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
