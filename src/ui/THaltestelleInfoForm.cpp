/*
 * Shows one station's information window and passes the user's choices back to THaltestelleInfo.
 * The constructor builds the fixed widgets and wires them. List selections and the close key call
 * into the info object. Its changed signal runs anzeigen, and its sichtbarGeaendert signal shows
 * or hides the window. anzeigen copies the name, the wait text and both list rows from the info
 * object, then rebuilds the train rows with one small vehicle picture and one label each.
 */
#include "ui/THaltestelleInfoForm.h"

#include "ui/FensterSichtbar.h"
#include "operation/HaltestelleInfo.h"
#include "vehicles/FahrzeugBilder.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

THaltestelleInfoForm::THaltestelleInfoForm(THaltestelleInfo& info, const FahrzeugBilder& bilder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), info_(info), bilder_(bilder)
{
    setObjectName(QStringLiteral("HaltestelleInfoForm"));
    setWindowTitle(QStringLiteral("Haltestelle Info"));
    resize(560, 360);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("NameLabel"));
    QFont gross = name_->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.3);
    name_->setFont(gross);
    warte_ = new QLabel(this);
    warte_->setObjectName(QStringLiteral("WarteLabel"));
    warteListe_ = new QListWidget(this);
    warteListe_->setObjectName(QStringLiteral("WarteListBox"));
    warteListe_->addItems(THaltestelleInfo::WarteListe());
    warteListe_->setFixedWidth(110);
    artListe_ = new QListWidget(this);
    artListe_->setObjectName(QStringLiteral("ArtListBox"));
    artListe_->addItems(THaltestelleInfo::ArtListe());
    artListe_->setFixedWidth(140);
    zuge_ = new QWidget;
    zuge_->setObjectName(QStringLiteral("ZugeBox"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(zuge_);
    scroll->setWidgetResizable(false);
    scroll->setMinimumWidth(310);
    auto* schliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    schliessen->setObjectName(QStringLiteral("SchliessenButton"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(name_, 0, 0, 1, 3);
    layout->addWidget(warte_, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Art"), this), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Züge die hier Farhren"), this), 1, 2);
    layout->addWidget(warteListe_, 2, 0);
    layout->addWidget(artListe_, 2, 1);
    layout->addWidget(scroll, 2, 2);
    layout->addWidget(schliessen, 3, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);

    // currentRowChanged also fires when anzeigen sets the row, so the fuellen_ flag keeps that
    // programmatic change from being passed back as a choice.
    connect(warteListe_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!fuellen_) {
            info_.WarteZeitWaehlen(row);
        }
    });
    connect(artListe_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!fuellen_) {
            info_.ArtWaehlen(row);
        }
    });
    connect(schliessen, &QPushButton::clicked, this, [this] { info_.Schliessen(); });
    // Every change in the info object refills the whole window, including the train rows.
    connect(&info_, &THaltestelleInfo::changed, this, &THaltestelleInfoForm::anzeigen);
    connect(&info_, &THaltestelleInfo::sichtbarGeaendert, this, [this](bool sichtbar) { FensterSichtbar(*this, sichtbar); });
}

void THaltestelleInfoForm::anzeigen()
{
    name_->setText(info_.NameText);
    warte_->setText(info_.WarteText);
    fuellen_ = true;
    warteListe_->setCurrentRow(info_.WarteIndex);
    artListe_->setCurrentRow(info_.ArtIndex);
    fuellen_ = false;
    // Only the direct child labels of the train area are deleted, so each call starts from an
    // empty area before the rows are built again.
    qDeleteAll(zuge_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
    int y = 10;
    for (const THaltestelleInfo::ZugZeile& zeile : info_.Zuge) {
        auto* bild = new QLabel(zuge_);
        bild->setPixmap(QPixmap::fromImage(bilder_.Klein(zeile.Bild)));
        bild->setGeometry(5, y, 80, 20);
        auto* text = new QLabel(zeile.Text, zuge_);
        text->setGeometry(110, y, 180, 20);
        // Labels added to a widget that is already shown stay hidden until shown explicitly.
        bild->show();
        text->show();
        y += ZeilenAbstand;
    }
    // The scroll area does not resize its widget, so the height is set from the rows. Three trains
    // put the rows at y 10, 35 and 60, leave y at 85 and make the area 95 high.
    zuge_->resize(300, y + 10);
}

void THaltestelleInfoForm::closeEvent(QCloseEvent* event)
{
    // The window is not closed here. Schliessen decides, and the window is then hidden or kept
    // through sichtbarGeaendert.
    event->ignore();
    info_.Schliessen();
}
