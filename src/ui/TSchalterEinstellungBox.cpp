/*
 * A movable box that shows the state of TSchalterEinstellung and passes each user action on to it.
 * The constructor places every widget at a fixed pixel position inside a 145 x 209 frame and
 * connects each control to one logic call; the logic's changed signal drives aktualisieren, which
 * redraws the box from zustand(). The picture choice is a separate child frame built once and
 * shown or hidden by the state. warOffen_ records whether the box was open at the last refresh, so
 * the list is refilled and the box placed only when it opens.
 */
#include "ui/TSchalterEinstellungBox.h"

#include "diagram/Kacheln.h"
#include "diagram/SchalterEinstellung.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

TSchalterEinstellungBox::TSchalterEinstellungBox(TSchalterEinstellung& logik, QWidget* parent)
    : VerschiebbarerRahmen(parent),
      logik_(logik)
{
    setObjectName(QStringLiteral("SchalterEinstellungPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(145, 209);
    hide();
    // The box is as small as the design has it: its keys and labels take a smaller font.
    QFont klein = font();
    // Scales the inherited size, so a 10 point font becomes 8 points for all children created
    // afterwards.
    klein.setPointSizeF(klein.pointSizeF() * 0.8);
    setFont(klein);
    auto* listeLabel = new QLabel(QStringLiteral("Magnetartikel Nr"), this);
    listeLabel->setGeometry(5, 2, 135, 16);
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("SchalterMagnetArtListBox"));
    liste_->setGeometry(5, 18, 45, 120);
    taster_ = new QRadioButton(QStringLiteral("Taster"), this);
    taster_->setObjectName(QStringLiteral("TasterRadio"));
    taster_->setGeometry(55, 18, 85, 18);
    anAus_ = new QRadioButton(QStringLiteral("AN/AUS"), this);
    anAus_->setObjectName(QStringLiteral("AnAusRadio"));
    anAus_->setGeometry(55, 36, 85, 18);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("SchalterEdit"));
    text_->setGeometry(55, 56, 85, 20);
    auto* schrift = NeueTaste(QStringLiteral("Schrift"), QStringLiteral("SchriftBtn"), this);
    schrift->setGeometry(55, 80, 85, 20);
    auto* farbe = NeueTaste(QStringLiteral("Farbe"), QStringLiteral("FarbeBtn"), this);
    farbe->setGeometry(55, 102, 85, 20);
    auto* bild = new QToolButton(this);
    bild->setObjectName(QStringLiteral("BildBtn"));
    bild->setText(QStringLiteral("Bild"));
    bild->setGeometry(55, 124, 85, 20);
    vorschau_ = new QFrame(this);
    vorschau_->setObjectName(QStringLiteral("SchalterVorschau"));
    vorschau_->setAutoFillBackground(true);
    vorschau_->setFrameShape(QFrame::Box);
    vorschau_->setGeometry(5, 146, 62, 22);
    vorschauBild_ = new QLabel(vorschau_);
    vorschauBild_->setGeometry(2, 1, 20, 20);
    vorschauTaste_ = new QPushButton(vorschau_);
    vorschauAus_ = new QPushButton(vorschau_);
    auto* ok = NeueTaste(QStringLiteral("Ok"), QStringLiteral("OkBtn"), this);
    ok->setGeometry(5, 180, 40, 24);
    auto* abbrechen = NeueTaste(QStringLiteral("Abbrechen"), QStringLiteral("AbbrechenBtn"), this);
    abbrechen->setGeometry(47, 180, 50, 24);
    auto* loeschen = NeueTaste(QStringLiteral("Löschen"), QStringLiteral("LoeschenBtn"), this);
    loeschen->setGeometry(99, 180, 42, 24);
    // aktualisieren blocks the list's signals while it fills and selects, so only a row the user
    // picks reaches MagnetWaehlen.
    connect(liste_, &QListWidget::currentRowChanged, this, [this](int zeile) { logik_.MagnetWaehlen(zeile); });
    connect(taster_, &QRadioButton::clicked, this, [this] { logik_.TypWaehlen(TSchalterElement::Taster); });
    connect(anAus_, &QRadioButton::clicked, this, [this] { logik_.TypWaehlen(TSchalterElement::AnAus); });
    // textEdited fires only on typing, so the setText in aktualisieren is not reported back to the
    // logic.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_.TextGeaendert(t); });
    connect(schrift, &QPushButton::clicked, this, [this] { logik_.SchriftWaehlen(); });
    connect(farbe, &QPushButton::clicked, this, [this] { logik_.FarbeWaehlen(); });
    connect(bild, &QToolButton::clicked, this, [this] { logik_.BilderWahlOeffnen(); });
    connect(ok, &QPushButton::clicked, this, [this] { logik_.Ok(); });
    connect(abbrechen, &QPushButton::clicked, this, [this] { logik_.Schliessen(); });
    connect(loeschen, &QPushButton::clicked, this, [this] { logik_.Loeschen(); });
    connect(&logik_, &TSchalterEinstellung::changed, this, &TSchalterEinstellungBox::aktualisieren);
    bilderBauen(bild);
}

// Eight keys in two rows, 10 pixels inside the box at the picture key: the upper row shows the
// pictures 0, 2, 4, 6, the lower one 1, 3, 5, 7.
void TSchalterEinstellungBox::bilderBauen(QToolButton* bildTaste)
{
    bilder_ = new QFrame(this);
    bilder_->setObjectName(QStringLiteral("PicturePanel"));
    bilder_->setFrameShape(QFrame::Panel);
    bilder_->setFrameShadow(QFrame::Raised);
    bilder_->setAutoFillBackground(true);
    auto* raster = new QGridLayout(bilder_);
    raster->setContentsMargins(3, 3, 3, 3);
    raster->setSpacing(2);
    for (int n = 0; n < 8; ++n) {
        auto* k = new QToolButton(bilder_);
        k->setObjectName(QStringLiteral("PictureBtn%1").arg(n));
        k->setIcon(QPixmap::fromImage(SchalterBild(n)));
        k->setFixedSize(24, 24);
        // n % 2 gives the row and n / 2 the column: picture 5 goes to row 1, column 2.
        raster->addWidget(k, n % 2, n / 2);
        connect(k, &QToolButton::clicked, this, [this, n] { logik_.BildGewaehlt(n); });
    }
    bilder_->adjustSize();
    // The panel's bottom edge ends 10 pixels below the top of the picture key; with the key at y
    // 124 and a panel 60 high, the panel's top is at 74.
    bilder_->move(10, bildTaste->y() - bilder_->height() + 10);
    bilder_->hide();
}

void TSchalterEinstellungBox::aktualisieren()
{
    const TSchalterEinstellung::Zustand& z = logik_.zustand();
    // Closing clears warOffen_, so the next opening refills the list and places the box again.
    if (!z.offen) {
        warOffen_ = false;
        hide();
        return;
    }
    if (!warOffen_) {
        const QSignalBlocker still(liste_);
        liste_->clear();
        liste_->addItems(z.magnetListe);
    }
    {
        const QSignalBlocker still(liste_);
        // The selection is set on every pass, with signals blocked so that it does not call
        // MagnetWaehlen back.
        liste_->setCurrentRow(z.gewaehlt);
    }
    const bool taster = z.typ == TSchalterElement::Taster;
    taster_->setChecked(taster);
    anAus_->setChecked(!taster);
    // The caption field is shown only for Taster; AN/AUS keeps its text but hides the field.
    text_->setVisible(taster);
    if (text_->text() != z.text) {
        text_->setText(z.text);
    }
    QPalette p = vorschau_->palette();
    p.setColor(QPalette::Window, ToQColor(z.hintergrund));
    vorschau_->setPalette(p);
    vorschau_->resize(z.vorschauBreite, 22);
    // The preview uses picture bildNr + 1, while the picture keys pass n directly to BildGewaehlt.
    vorschauBild_->setPixmap(QPixmap::fromImage(SchalterBild(z.bildNr + 1)));
    vorschauTaste_->setGeometry(23, 2, z.tasteBreite, 18);
    vorschauTaste_->setFont(z.schrift);
    // AN/AUS shows a key without text plus a second, red key at x 41.
    vorschauTaste_->setText(taster ? z.text : QString());
    vorschauTaste_->setStyleSheet(z.tasteRot ? QStringLiteral("background: red; color: white;")
                                             : QStringLiteral("background: green;"));
    vorschauAus_->setVisible(!taster);
    vorschauAus_->setGeometry(41, 2, 16, 18);
    vorschauAus_->setStyleSheet(QStringLiteral("background: red;"));
    bilder_->setVisible(z.bilderWahl);
    // Raised so the picture panel lies over the widgets beside it.
    bilder_->raise();
    if (!warOffen_) {
        warOffen_ = true;
        // The box is placed only on the first refresh after opening, so a box the user moves stays
        // there while it is open.
        ImSichtbarenZeigen(this, z.pos);
    }
}
