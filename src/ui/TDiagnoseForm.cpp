/*
 * Shows a TDiagnose in a top-level window that stays above other windows. Two pages share the
 * window: the tree page, whose nodes come from the logic's flat node list and whose selection
 * drives the element, station and program boxes, and the log page of automatic operation. Each key
 * calls one TDiagnose method and then refreshes the part it affects through boxenAuffrischen,
 * auswahlFarbe or automaticAuffrischen. All texts, checks and visibility are read back from the
 * logic. Each tree item carries its node's index under IndexRolle, so a selection maps back to the
 * logic's list.
 */
#include "ui/TDiagnoseForm.h"

#include "core/TextFields.h"
#include "diagram/Kacheln.h"
#include "operation/Diagnose.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace {

// Item data role holding the node's index in diagnose_.Baum().
constexpr int IndexRolle = Qt::UserRole + 1;

// The picture of a node, 22 x 22: the element kind's tile, or a drawn sign for displays,
// stations, programs, tasks and groups.
QIcon knotenBildMalen(int bild)
{
    // Pictures 1..99 are tiles drawn at 20 x 20 and scaled into the 22 x 22 icon; any other number
    // gets a coloured rounded sign.
    QImage img(22, 22, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (bild >= 1 && bild <= 99) {
        QImage kachel(20, 20, QImage::Format_RGB32);
        QPainter k(&kachel);
        KachelMalen(k, bild, 0);
        // The tile's painter is ended before the tile is used as a source image.
        k.end();
        p.drawImage(QRect(0, 0, 22, 22), kachel);
        return QIcon(QPixmap::fromImage(img));
    }
    static const std::pair<QColor, const char*> zeichen[] = {
        {QColor(200, 170, 60), ""}, {QColor(60, 120, 200), "L"}, {QColor(40, 150, 70), "H"}, {QColor(150, 80, 170), "P"}, {QColor(120, 120, 120), "A"},
    };
    // 0 picks the first sign; otherwise bild - 99 is clamped to 1..4, so 101 gives entry 2, 150
    // gives entry 4, and any number below 100 (e.g. -5) gives entry 1.
    const auto& [farbe, text] = zeichen[bild == 0 ? 0 : std::clamp(bild - 99, 1, 4)];
    p.setBrush(farbe);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(2, 3, 18, 16), 3, 3);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 3, 18, 16), Qt::AlignCenter, QString::fromLatin1(text));
    return QIcon(QPixmap::fromImage(img));
}

// Each picture is drawn once: a full plan has thousands of nodes but about a hundred pictures.
QIcon knotenBild(int bild)
{
    // The cache is static and never emptied; it is keyed by picture number, and returning a QIcon
    // copy shares the pixmap data.
    static std::map<int, QIcon> bilder;
    auto it = bilder.find(bild);
    if (it == bilder.end()) {
        it = bilder.emplace(bild, knotenBildMalen(bild)).first;
    }
    return it->second;
}

QColor textFarbe(DiagnoseFarbe f)
{
    // Gruen, and any value outside the listed cases, ends in the dark green at the bottom.
    switch (f) {
    case DiagnoseFarbe::Rot: return Qt::red;
    case DiagnoseFarbe::Blau: return Qt::blue;
    case DiagnoseFarbe::Gruen: break;
    }
    return QColor(0, 128, 0);
}

void zeileZeigen(QLabel* label, const TDiagnose::InfoZeile& zeile)
{
    label->setVisible(zeile.Sichtbar);
    // A carriage return in the logic's text is shown as a line break.
    label->setText(QString(zeile.Text).replace(u'\r', u'\n'));
    // An empty style sheet resets a label that was red before.
    label->setStyleSheet(zeile.Rot ? QStringLiteral("color: red") : QString());
}

} // namespace

TDiagnoseForm::TDiagnoseForm(TDiagnose& diagnose, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), diagnose_(diagnose)
{
    setObjectName(QStringLiteral("DiagnoseForm"));
    setWindowTitle(QStringLiteral("Gleisplan-Fahrstrassen Diagnose"));
    resize(1000, 560);
    auto* layout = new QVBoxLayout(this);
    // The menu sits in the layout's menu bar slot above both pages.
    layout->setMenuBar(menue());

    baumSeite_ = new QWidget(this);
    auto* baumZeile = new QHBoxLayout(baumSeite_);
    baum_ = new QTreeWidget(baumSeite_);
    baum_->setObjectName(QStringLiteral("DiagnoseTree"));
    baum_->header()->hide();
    baum_->setIconSize(QSize(22, 22));
    // The tree keeps 400 pixels; the boxes get the rest.
    baum_->setFixedWidth(400);
    baumZeile->addWidget(baum_);
    auto* boxen = new QVBoxLayout;
    boxen->addWidget(elementBox());
    boxen->addWidget(haltestelleBox());
    programmBox_ = new QGroupBox(baumSeite_);
    programmBox_->setObjectName(QStringLiteral("ProgrammBox"));
    boxen->addWidget(programmBox_);
    boxen->addStretch(1);
    baumZeile->addLayout(boxen, 1);
    layout->addWidget(baumSeite_);
    // The log page is built hidden below the tree page; the two pages take turns via hide and
    // show.
    layout->addWidget(automaticBox());
    connect(baum_, &QTreeWidget::itemSelectionChanged, this, &TDiagnoseForm::auswahl);
    connect(&diagnose_, &TDiagnose::logGeaendert, this, &TDiagnoseForm::logAuffrischen);
    // The boxes follow the logic even before any node is chosen.
    boxenAuffrischen();
}

QMenuBar* TDiagnoseForm::menue()
{
    auto* leiste = new QMenuBar(this);
    QMenu* anzeige = leiste->addMenu(QStringLiteral("&Anzeige"));
    // "Alles" and "Gleisbild-Elemente" rebuild the tree with alles set to true or false.
    anzeige->addAction(QStringLiteral("Alles"), this, [this] { baumFuellen(true); });
    anzeige->addAction(QStringLiteral("Gleisbild-Elemente"), this, [this] { baumFuellen(false); });
    anzeige->addAction(QStringLiteral("In Automatic"), this, &TDiagnoseForm::inAutomaticZeigen);
    // Kept so automaticAuffrischen can rename and enable or disable it.
    simulation_ = anzeige->addAction(diagnose_.SimulationMenuText());
    simulation_->setObjectName(QStringLiteral("SimulationAction"));
    connect(simulation_, &QAction::triggered, this, [this] {
        // The action flips the simulation according to its present state.
        diagnose_.SimulationAn() ? diagnose_.SimulationAusschalten() : diagnose_.SimulationEinschalten();
        automaticAuffrischen();
    });
    return leiste;
}

QWidget* TDiagnoseForm::elementBox()
{
    elementBox_ = new QGroupBox(this);
    elementBox_->setObjectName(QStringLiteral("GleisbildelementBox"));
    auto* layout = new QVBoxLayout(elementBox_);
    // Four text rows; rows 1 and 2 (i 0 and 1) are each followed by a check box and an "Einfugen"
    // key, which match the logic's methods numbered 1 and 2.
    for (int i = 0; i < 4; ++i) {
        elementZeilen_[i] = new QLabel(elementBox_);
        elementZeilen_[i]->setObjectName(QStringLiteral("ElementZeile%1").arg(i + 1));
        elementZeilen_[i]->setWordWrap(true);
        layout->addWidget(elementZeilen_[i]);
        if (i < 2) {
            auto* zeile = new QHBoxLayout;
            nichtRelevant_[i] = new QCheckBox(QStringLiteral("Als nicht Relevant markieren"), elementBox_);
            nichtRelevant_[i]->setObjectName(QStringLiteral("NichtRelevant%1").arg(i + 1));
            einfugen_[i] = new QPushButton(QStringLiteral("Einfugen"), elementBox_);
            einfugen_[i]->setObjectName(QStringLiteral("Einfugen%1").arg(i + 1));
            zeile->addWidget(nichtRelevant_[i]);
            zeile->addWidget(einfugen_[i]);
            zeile->addStretch(1);
            layout->addLayout(zeile);
        }
    }
    // clicked, not toggled: boxenAuffrischen sets these boxes with setChecked, and that must not
    // call back into the logic.
    connect(nichtRelevant_[0], &QCheckBox::clicked, this, [this](bool an) {
        diagnose_.NichtRelevant1Setzen(an);
        auswahlFarbe();
    });
    connect(nichtRelevant_[1], &QCheckBox::clicked, this, [this](bool an) {
        diagnose_.NichtRelevant2Setzen(an);
        auswahlFarbe();
    });
    connect(einfugen_[0], &QPushButton::clicked, this, [this] {
        diagnose_.Einfugen1Klick();
        boxenAuffrischen();
    });
    connect(einfugen_[1], &QPushButton::clicked, this, [this] {
        diagnose_.Einfugen2Klick();
        boxenAuffrischen();
    });
    // nummerBox places its group inside elementBox_, so it must run after elementBox_ is created
    // above.
    layout->addWidget(nummerBox(QStringLiteral("GleiskontaktNr"), true));
    layout->addWidget(nummerBox(QStringLiteral("MagnetArtNr"), false));
    return elementBox_;
}

// "GleiskontaktNr" / "MagnetArtNr": the number (digits only), up and down, and "Ok".
QWidget* TDiagnoseForm::nummerBox(const QString& name, bool kontakt)
{
    // Slot 0 is the contact number, slot 1 the magnet kind, in nummerBoxen_ and nummerFelder_.
    const int i = kontakt ? 0 : 1;
    auto* box = new QGroupBox(name, elementBox_);
    box->setObjectName(name + QStringLiteral("Box"));
    auto* zeile = new QHBoxLayout(box);
    auto* feld = new QLineEdit(box);
    feld->setObjectName(name + QStringLiteral("Edit"));
    // Accepts digits only, including empty text; Ok hands the text to the logic as it is.
    feld->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), feld));
    feld->setFixedWidth(70);
    auto* hoch = new QPushButton(QStringLiteral("+"), box);
    auto* runter = new QPushButton(QStringLiteral("-"), box);
    auto* ok = new QPushButton(QStringLiteral("Ok"), box);
    hoch->setObjectName(name + QStringLiteral("Hoch"));
    runter->setObjectName(name + QStringLiteral("Runter"));
    ok->setObjectName(name + QStringLiteral("Ok"));
    for (QWidget* w : std::initializer_list<QWidget*>{feld, hoch, runter, ok}) {
        zeile->addWidget(w);
    }
    zeile->addStretch(1);
    connect(hoch, &QPushButton::clicked, this, [this, kontakt] {
        kontakt ? diagnose_.KontaktHoch() : diagnose_.MagnetArtHoch();
        boxenAuffrischen();
    });
    connect(runter, &QPushButton::clicked, this, [this, kontakt] {
        kontakt ? diagnose_.KontaktRunter() : diagnose_.MagnetArtRunter();
        boxenAuffrischen();
    });
    connect(ok, &QPushButton::clicked, this, [this, kontakt, feld] {
        kontakt ? diagnose_.KontaktOk(feld->text()) : diagnose_.MagnetArtOk(feld->text());
        // Ok can change the node's colour as well as the boxes; the up and down keys refresh only
        // the boxes.
        auswahlFarbe();
        boxenAuffrischen();
    });
    nummerBoxen_[i] = box;
    nummerFelder_[i] = feld;
    return box;
}

QWidget* TDiagnoseForm::haltestelleBox()
{
    haltestelleBox_ = new QGroupBox(this);
    haltestelleBox_->setObjectName(QStringLiteral("HaltestelleBox"));
    auto* layout = new QVBoxLayout(haltestelleBox_);
    for (int i = 0; i < 4; ++i) {
        haltestelleZeilen_[i] = new QLabel(haltestelleBox_);
        haltestelleZeilen_[i]->setObjectName(QStringLiteral("HaltestelleZeile%1").arg(i + 1));
        layout->addWidget(haltestelleZeilen_[i]);
    }
    return haltestelleBox_;
}

QWidget* TDiagnoseForm::automaticBox()
{
    logSeite_ = new QWidget(this);
    logSeite_->setObjectName(QStringLiteral("AutomaticSeite"));
    auto* zeile = new QHBoxLayout(logSeite_);
    log_ = new QPlainTextEdit(logSeite_);
    log_->setObjectName(QStringLiteral("AutomaticLog"));
    log_->setReadOnly(true);
    // The log keeps 700 pixels; the Automatic box takes the rest.
    log_->setFixedWidth(700);
    zeile->addWidget(log_);
    auto* box = new QGroupBox(QStringLiteral("Automatic "), logSeite_);
    auto* spalte = new QVBoxLayout(box);
    auto* loeschen = new QPushButton(QStringLiteral("Lösschen"), box);
    loeschen->setObjectName(QStringLiteral("LoeschenButton"));
    intervall_ = new QLabel(box);
    intervall_->setObjectName(QStringLiteral("IntervallLabel"));
    auto* hoch = new QPushButton(QStringLiteral("+"), box);
    hoch->setObjectName(QStringLiteral("IntervallHoch"));
    hoch->setToolTip(QStringLiteral("+ 50 MSec"));
    auto* runter = new QPushButton(QStringLiteral("-"), box);
    runter->setObjectName(QStringLiteral("IntervallRunter"));
    runter->setToolTip(QStringLiteral("- 50 MSec"));
    pause_ = new QPushButton(box);
    pause_->setObjectName(QStringLiteral("PauseButton"));
    simulationPanel_ = new QWidget(box);
    simulationPanel_->setObjectName(QStringLiteral("SimulationPanel"));
    simulationPanel_->setAutoFillBackground(true);
    simulationPanel_->setFixedHeight(30);
    auto* intervallZeile = new QHBoxLayout;
    intervallZeile->addWidget(intervall_);
    intervallZeile->addWidget(hoch);
    intervallZeile->addWidget(runter);
    for (QWidget* w : std::initializer_list<QWidget*>{loeschen, pause_, simulationPanel_}) {
        spalte->addWidget(w);
    }
    // Inserted at 1, so the order is: delete key, interval row, pause key, simulation panel.
    spalte->insertLayout(1, intervallZeile);
    spalte->addStretch(1);
    zeile->addWidget(box, 1);
    // No redraw here; the log view changes only when logAuffrischen runs, for instance on
    // logGeaendert.
    connect(loeschen, &QPushButton::clicked, this, [this] { diagnose_.LogLoeschen(); });
    connect(hoch, &QPushButton::clicked, this, [this] {
        diagnose_.IntervallHoch();
        automaticAuffrischen();
    });
    connect(runter, &QPushButton::clicked, this, [this] {
        diagnose_.IntervallRunter();
        automaticAuffrischen();
    });
    connect(pause_, &QPushButton::clicked, this, [this] {
        diagnose_.PauseKlick();
        automaticAuffrischen();
    });
    // The window opens on the tree page.
    logSeite_->hide();
    return logSeite_;
}

void TDiagnoseForm::zeigen()
{
    diagnose_.Zeigen(); // builds the tree
    baumZeigen();
    show();
    // raise brings an already open window to the front.
    raise();
}

void TDiagnoseForm::baumFuellen(bool alles)
{
    diagnose_.BaumBauen(alles);
    baumZeigen();
}

void TDiagnoseForm::baumZeigen()
{
    // Any rebuild of the tree switches back from the log page.
    logSeite_->hide();
    baumSeite_->show();
    baum_->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(diagnose_.Baum().size());
    for (size_t i = 0; i < diagnose_.Baum().size(); ++i) {
        const DiagnoseKnoten& k = diagnose_.Baum()[i];
        // Each node's parent must come before it in Baum(), since items[k.Eltern] must already
        // exist; a negative Eltern makes a top-level item.
        auto* item = k.Eltern < 0 ? new QTreeWidgetItem(baum_) : new QTreeWidgetItem(items[static_cast<size_t>(k.Eltern)]);
        item->setText(0, k.Text);
        item->setIcon(0, knotenBild(k.Bild));
        item->setForeground(0, textFarbe(DiagnoseKnotenFarbe(k)));
        item->setData(0, IndexRolle, static_cast<int>(i));
        items.push_back(item);
    }
    // Only the top level is expanded.
    baum_->expandToDepth(0);
    boxenAuffrischen();
}

void TDiagnoseForm::auswahl()
{
    const QList<QTreeWidgetItem*> gewaehlt = baum_->selectedItems();
    // Only the first selected item counts; with none, -1 is passed as the node.
    diagnose_.KnotenWaehlen(gewaehlt.isEmpty() ? -1 : gewaehlt.front()->data(0, IndexRolle).toInt());
    boxenAuffrischen();
}

// The chosen node's colour after its numbers or marks changed.
void TDiagnoseForm::auswahlFarbe()
{
    // Recomputes the colour of the selected item only, from its node in the logic.
    for (QTreeWidgetItem* item : baum_->selectedItems()) {
        const int i = item->data(0, IndexRolle).toInt();
        item->setForeground(0, textFarbe(DiagnoseKnotenFarbe(diagnose_.Baum().at(static_cast<size_t>(i)))));
    }
}

void TDiagnoseForm::boxenAuffrischen()
{
    // Element state goes into the widgets slot by slot: index 0 for check 1, Einfugen 1 and the
    // contact box, index 1 for the others.
    const TDiagnose::ElementInfo& e = diagnose_.Element();
    elementBox_->setVisible(e.Sichtbar);
    elementBox_->setTitle(e.Caption);
    for (int i = 0; i < 4; ++i) {
        zeileZeigen(elementZeilen_[i], e.Zeilen[static_cast<size_t>(i)]);
    }
    const bool check[] = {e.Check1, e.Check2};
    const bool checkSichtbar[] = {e.Check1Sichtbar, e.Check2Sichtbar};
    const bool einfugen[] = {e.Einfugen1Sichtbar, e.Einfugen2Sichtbar};
    const bool box[] = {e.KontaktBoxSichtbar, e.MagnetArtBoxSichtbar};
    const int feld[] = {e.KontaktFeld, e.MagnetArtFeld};
    for (int i = 0; i < 2; ++i) {
        nichtRelevant_[i]->setChecked(check[i]);
        nichtRelevant_[i]->setVisible(checkSichtbar[i]);
        einfugen_[i]->setVisible(einfugen[i]);
        nummerBoxen_[i]->setVisible(box[i]);
        // Overwrites whatever was typed with the logic's number.
        nummerFelder_[i]->setText(QString::number(feld[i]));
    }
    const TDiagnose::HaltestellenInfo& h = diagnose_.Haltestelle();
    haltestelleBox_->setVisible(h.Sichtbar);
    haltestelleBox_->setTitle(h.Caption);
    for (int i = 0; i < 4; ++i) {
        zeileZeigen(haltestelleZeilen_[i], h.Zeilen[static_cast<size_t>(i)]);
    }
    // The program box has no content; it shows only its title, and only when that title is not
    // empty.
    programmBox_->setVisible(!diagnose_.ProgrammCaption().isEmpty());
    programmBox_->setTitle(diagnose_.ProgrammCaption());
}

void TDiagnoseForm::inAutomaticZeigen()
{
    diagnose_.InAutomaticZeigen();
    baumSeite_->hide();
    // The log page must be shown before logAuffrischen, which returns early while the page is
    // hidden.
    logSeite_->show();
    logAuffrischen();
    automaticAuffrischen();
}

void TDiagnoseForm::automaticAuffrischen()
{
    intervall_->setText(diagnose_.IntervallText());
    pause_->setText(diagnose_.PauseCaption());
    // The pause key, the simulation action and the panel are available only while OhneZentrale
    // holds.
    pause_->setEnabled(diagnose_.OhneZentrale());
    simulation_->setEnabled(diagnose_.OhneZentrale());
    simulation_->setText(diagnose_.SimulationMenuText());
    simulationPanel_->setVisible(diagnose_.OhneZentrale());
    QPalette p = simulationPanel_->palette();
    // Dark red while the simulation runs, otherwise the window's button colour.
    p.setColor(QPalette::Window, diagnose_.SimulationAn() ? QColor(128, 0, 0) : palette().color(QPalette::Button));
    simulationPanel_->setPalette(p);
}

void TDiagnoseForm::logAuffrischen()
{
    // Log changes arriving while the tree is shown cost nothing; inAutomaticZeigen redraws the
    // whole log when the page is shown.
    if (!logSeite_->isVisible()) {
        return;
    }
    log_->clear();
    // art 0 is red, 1 green, 2 blue; other values are clamped, so 5 gives blue and -1 red.
    static const QColor farben[] = {Qt::red, QColor(0, 128, 0), Qt::blue};
    QTextCursor cursor(log_->document());
    bool erste = true;
    for (const TDiagnose::Zeile& z : diagnose_.Zeilen()) {
        QTextCharFormat format;
        format.setForeground(farben[std::clamp(z.art, 0, 2)]);
        if (!erste) {
            // A block is started before every line but the first, so the document has no empty
            // first paragraph.
            cursor.insertBlock();
        }
        erste = false;
        cursor.insertText(z.text, format); // plain text: markup in a line is shown, never interpreted
    }
    // Scrolls to the end so the newest line is in view.
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void TDiagnoseForm::closeEvent(QCloseEvent* event)
{
    // The logic learns first that the window is hidden; the event is then accepted and the window
    // hidden.
    diagnose_.Verbergen();
    event->accept();
    hide();
}
