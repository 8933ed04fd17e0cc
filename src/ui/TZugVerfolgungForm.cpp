/*
 * Builds the tracking window, which stays on top: a heading row over a read-only table whose model
 * follows the tracking logic's row signals. Visibility, window colour and geometry belong to the
 * logic. The window applies them when the logic signals, and it reports its own moves and resizes
 * back. The geometrieAktiv_ flag holds that reporting back until the stored geometry has been
 * applied at the end of the constructor.
 */
#include "ui/TZugVerfolgungForm.h"

#include "ui/FensterSichtbar.h"
#include "core/ColorText.h"
#include "operation/ZugVerfolgung.h"
#include "ui/TTrassolinForm.h"
#include "ui/ZugVerfolgungModell.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TZugVerfolgungForm::TZugVerfolgungForm(TZugVerfolgung& verfolgung, const FahrzeugBilder& bilder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), verfolgung_(verfolgung)
{
    setObjectName(QStringLiteral("ZugVerfolgungForm"));
    setWindowTitle(QStringLiteral("Zug Verfolgung"));
    setAutoFillBackground(true);

    modell_ = new ZugVerfolgungModell(verfolgung_, bilder, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("ZugStringGrid"));
    grid_->setModel(modell_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // Fixed 20 px rows and 80 x 20 icons make each row fit one train picture.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(ZeilenHoehe);
    grid_->setIconSize(QSize(80, 20));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Columns start at the widths in SpaltenBreiten, so they line up with the headings built in
    // kopfzeile.
    for (int i = 0; i < ZugVerfolgungModell::Spalten; ++i) {
        grid_->setColumnWidth(i, SpaltenBreiten[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(kopfzeile());
    layout->addWidget(grid_, 1);

    connect(&verfolgung_, &TZugVerfolgung::zeilenGeaendert, modell_, &ZugVerfolgungModell::neuLaden);
    connect(&verfolgung_, &TZugVerfolgung::zeileGeaendert, modell_, &ZugVerfolgungModell::zeileGeaendert);
    connect(&verfolgung_, &TZugVerfolgung::sichtbarGeaendert, this, [this](bool sichtbar) { FensterSichtbar(*this, sichtbar); });
    connect(&verfolgung_, &TZugVerfolgung::fensterGeometrieGeladen, this, [this](const QRect& rect) { setGeometry(rect); });
    // This is applied before geometrieAktiv_ is set, so the stored geometry is not reported back
    // as a change.
    setGeometry(verfolgung_.FensterGeometrie());
    geometrieAktiv_ = true;
}

void TZugVerfolgungForm::MitHauptfensterVerbinden(TTrassolinForm& hauptfenster, TZugVerfolgung& verfolgung)
{
    const QString name = QStringLiteral("Zugverfolgung");
    // The opener toggles the window. The hint is refreshed on every change of visibility.
    hauptfenster.setFensterOeffner(name, [&verfolgung] { verfolgung.Umschalten(); });
    const auto hinweis = [&hauptfenster, &verfolgung, name] { hauptfenster.setFensterHinweis(name, verfolgung.TastenHinweis()); };
    QObject::connect(&verfolgung, &TZugVerfolgung::sichtbarGeaendert, &hauptfenster, hinweis);
    // Called once now, so the hint is right even before the window has ever been shown or hidden.
    hinweis();
}

// The headings stand over their columns ("Zug" over the picture and the name); the keys at
// the right end.
QWidget* TZugVerfolgungForm::kopfzeile()
{
    auto* kopf = new QWidget(this);
    // A little smaller than the grid's text, so each heading fits over its column.
    QFont schrift = kopf->font();
    schrift.setPointSizeF(schrift.pointSizeF() * 0.9);
    kopf->setFont(schrift);
    auto* zeile = new QHBoxLayout(kopf);
    zeile->setContentsMargins(2, 0, 0, 0);
    zeile->setSpacing(0);
    // The widths repeat the column widths, and "Zug" spans both the picture and the name columns
    // (90 + 300 = 390). The last heading has width 0, so it gets stretch factor 1 and fills the
    // room left before the keys.
    const std::pair<const char*, int> ueberschriften[] = {
        {"Zug", SpaltenBreiten[0] + SpaltenBreiten[1]}, {"Adresse", SpaltenBreiten[2]}, {"Speed", SpaltenBreiten[3]},
        {"An Kontakt", SpaltenBreiten[4]},              {"Haltestelle", SpaltenBreiten[5]}, {"Nächste Halt", 0},
    };
    for (const auto& [text, breite] : ueberschriften) {
        auto* label = new QLabel(QString::fromUtf8(text), kopf);
        if (breite > 0) {
            label->setFixedWidth(breite);
        }
        zeile->addWidget(label, breite > 0 ? 0 : 1);
    }
    auto* hilfe = new QPushButton(QStringLiteral("Hilfe"), kopf);
    hilfe->setObjectName(QStringLiteral("HilfeButton"));
    connect(hilfe, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(HilfeThema); });
    auto* aus = new QPushButton(QStringLiteral("Aus"), kopf);
    aus->setObjectName(QStringLiteral("SpeedBnZugverfolgungAus"));
    aus->setToolTip(QStringLiteral("Zugverfolgung Ausschalten"));
    connect(aus, &QPushButton::clicked, this, [this] { verfolgung_.Verbergen(); });
    zeile->addWidget(hilfe);
    zeile->addWidget(aus);
    return kopf;
}

void TZugVerfolgungForm::closeEvent(QCloseEvent* event)
{
    // The window never closes itself. The logic hides it, and the change comes back through
    // sichtbarGeaendert.
    event->ignore();
    verfolgung_.Verbergen();
}

void TZugVerfolgungForm::showEvent(QShowEvent* event)
{
    QPalette p = palette();
    // The colour is read again each time the window is shown, so a changed setting appears the
    // next time it opens.
    p.setColor(QPalette::Window, ToQColor(verfolgung_.FensterFarbe()));
    setPalette(p);
    QWidget::showEvent(event);
}

void TZugVerfolgungForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    geometrieMelden();
}

void TZugVerfolgungForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (geometrieAktiv_) {
        // Once construction is done, every resize sets the last column to 750.
        grid_->setColumnWidth(ZugVerfolgungModell::Spalten - 1, 750);
    }
    geometrieMelden();
}

void TZugVerfolgungForm::geometrieMelden()
{
    if (geometrieAktiv_) {
        verfolgung_.FensterGeaendert(geometry());
    }
}
