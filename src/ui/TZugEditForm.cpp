/*
 * A separate window that edits one train through TZugEdit, with pages for the departure and
 * arrival command lists, the info files, keys that open the maintenance and locomotive-measuring
 * windows, and a debug page that is present only sometimes. Each input forwards its edit straight
 * to TZugEdit and changes no widget itself. TZugEdit::changed then runs anzeigen(), which rewrites
 * every widget from the edit's state. Showing, hiding and closing also go through TZugEdit:
 * sichtbarGeaendert drives visibility, and the close button only calls Schliessen.
 */
#include "ui/TZugEditForm.h"

#include "operation/Zug.h"
#include "ui/Eingaben.h"
#include "ui/FensterSichtbar.h"
#include "vehicles/FahrzeugBilder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
using Liste = TZugEdit::Liste;
using InfoDatei = TZugEdit::InfoDatei;

} // namespace

// All pages are built before the final anzeigen() call, because anzeigen() dereferences
// starttempo_, wartung_, einmessen_, dekoder_ and the fields of both pages without checking them.
TZugEditForm::TZugEditForm(TZugEdit& edit, const FahrzeugBilder& bilder, QWidget* parent)
    : QWidget(parent, Qt::Window), edit_(edit), bilder_(bilder)
{
    setObjectName(QStringLiteral("ZugEditForm"));
    resize(700, 420);
    bild_ = new QLabel(this);
    bild_->setFixedSize(160, 40);
    adresse_ = new QLabel(this);
    adresse_->setObjectName(QStringLiteral("AdresseLabel"));
    art_ = new QLabel(this);
    art_->setObjectName(QStringLiteral("ZugArtLabel"));
    id_ = new QLabel(this);
    id_->setObjectName(QStringLiteral("EcosIdLabel"));
    seiten_ = new QTabWidget(this);
    seiten_->setObjectName(QStringLiteral("ZugEditPageControl"));
    seiten_->addTab(befehlSeite(Liste::Abfahrt), QStringLiteral("Abfahrt"));
    seiten_->addTab(befehlSeite(Liste::Ankunft), QStringLiteral("Ankunft"));
    seiten_->addTab(infoSeite(), QStringLiteral("Info"));
    // oeffnerSeite writes the new key into wartung_ (and below into einmessen_) through its
    // reference parameter, so anzeigen() can enable or grey it.
    seiten_->addTab(oeffnerSeite(QStringLiteral("Wartung"), QStringLiteral("WartungButton"), &TZugEdit::Wartung, wartung_),
                    QStringLiteral("Wartung"));
    seiten_->addTab(oeffnerSeite(QStringLiteral("Lok Einmessen "), QStringLiteral("LokEinmessenButton"), &TZugEdit::LokEinmessen,
                                 einmessen_),
                    QStringLiteral("Lok Einlesen"));
    // debug_ is parented to the window but is not added as a tab here. It stays hidden until
    // anzeigen() inserts it as a page while DebugSichtbar() is true.
    debug_ = new QListWidget(this); // a page only while the debug view is on
    debug_->setObjectName(QStringLiteral("DebugListBox"));
    debug_->hide();
    debugSeite_ = debug_;

    auto* kopf = new QHBoxLayout;
    auto* texte = new QVBoxLayout;
    texte->addWidget(adresse_);
    texte->addWidget(art_);
    texte->addWidget(id_);
    kopf->addWidget(bild_);
    kopf->addLayout(texte, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(seiten_, 1);

    connect(&edit_, &TZugEdit::changed, this, &TZugEditForm::anzeigen);
    // When the edit becomes visible, the window first moves to the horizontal position Links,
    // keeping its current y, and only then is shown.
    connect(&edit_, &TZugEdit::sichtbarGeaendert, this, [this](bool sichtbar) {
        if (sichtbar) {
            move(Links, y());
        }
        FensterSichtbar(*this, sichtbar);
    });
    connect(&edit_, &TZugEdit::bildZeigen, this, &TZugEditForm::bildFenster);
    // The PDF is handed to the desktop's default handler for local files.
    connect(&edit_, &TZugEdit::pdfZeigen, this, [](const QString& pfad) { QDesktopServices::openUrl(QUrl::fromLocalFile(pfad)); });
    anzeigen();
}

// Builds the same page for either list, and every lambda captures l so its edits reach the
// matching list. Only the Abfahrt page gets the start-speed field, so starttempo_ exists only
// because that page is always built.
QWidget* TZugEditForm::befehlSeite(Liste l)
{
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    Seite& s = seite_[static_cast<int>(l)];
    const QString name = l == Liste::Abfahrt ? QStringLiteral("Abfahrt") : QStringLiteral("Ankunft");
    int zeile = 0;
    if (l == Liste::Abfahrt) {
        starttempo_ = ZiffernFeld(QStringLiteral("StarttempoEdit"), 3, seite);
        g->addWidget(new QLabel(QStringLiteral("Start Speed"), seite), zeile, 0);
        g->addWidget(starttempo_, zeile++, 1);
        connect(starttempo_, &QLineEdit::textEdited, this, [this](const QString& text) { edit_.SetzeStarttempo(text); });
    }
    s.funktion = new QComboBox(seite);
    s.funktion->setObjectName(name + QStringLiteral("FunktionComboBox"));
    s.anAus = new QComboBox(seite);
    s.anAus->setObjectName(name + QStringLiteral("AnAusComboBox"));
    s.anAus->addItems(TZugEdit::AnAusAuswahl());
    // The delay field takes up to five digits. The + and - keys leave the step to TZugEdit, and
    // their tooltips say it is 50 ms.
    s.delay = ZiffernFeld(name + QStringLiteral("DelayEdit"), 5, seite);
    auto* hoch = NeueTaste(QStringLiteral("+"), name + QStringLiteral("DelayPlus"), seite);
    auto* runter = NeueTaste(QStringLiteral("-"), name + QStringLiteral("DelayMinus"), seite);
    hoch->setToolTip(QStringLiteral("+ 50 MSec"));
    runter->setToolTip(QStringLiteral("- 50 MSec"));
    hoch->setFixedWidth(24);
    runter->setFixedWidth(24);
    s.vorschau = new QLabel(seite);
    s.vorschau->setObjectName(name + QStringLiteral("Vorschau"));
    auto* uebernehmen = NeueTaste(QStringLiteral("Übernemen"), name + QStringLiteral("UebernehmenButton"), seite);
    s.liste = new QListWidget(seite);
    s.liste->setObjectName(name + QStringLiteral("ListBox"));
    auto* delayZeile = new QHBoxLayout;
    delayZeile->addWidget(s.delay);
    delayZeile->addWidget(hoch);
    delayZeile->addWidget(runter);
    delayZeile->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Funktion"), seite), zeile, 0);
    g->addWidget(s.funktion, zeile++, 1);
    g->addWidget(s.anAus, zeile++, 1);
    g->addWidget(new QLabel(QStringLiteral("Delay"), seite), zeile, 0);
    g->addLayout(delayZeile, zeile++, 1);
    g->addWidget(s.vorschau, zeile++, 0, 1, 2);
    g->addWidget(uebernehmen, zeile++, 1);
    // The list fills column 2 from row 0 down through the final stretch row. On Abfahrt zeile ends
    // at 6 (start speed, function, on/off, delay, preview, accept), so the list spans rows 0 to 6.
    // On Ankunft it ends at 5.
    g->addWidget(s.liste, 0, 2, zeile + 1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(zeile, 1);
    connect(s.funktion, &QComboBox::textActivated, this, [this, l](const QString& text) { edit_.FunktionWaehlen(l, text); });
    connect(s.anAus, &QComboBox::activated, this, [this, l](int index) { edit_.SetzeAnAus(l, index); });
    connect(s.delay, &QLineEdit::textEdited, this, [this, l](const QString& text) { edit_.SetzeDelay(l, text); });
    connect(hoch, &QPushButton::clicked, this, [this, l] { edit_.DelayPlus(l); });
    connect(runter, &QPushButton::clicked, this, [this, l] { edit_.DelayMinus(l); });
    connect(uebernehmen, &QPushButton::clicked, this, [this, l] { edit_.Uebernehmen(l); });
    // The page's own list is captured so the clicked item becomes its row index for ZeileKlick.
    connect(s.liste, &QListWidget::itemClicked, this, [this, l, liste = s.liste](QListWidgetItem* item) { edit_.ZeileKlick(l, liste->row(item)); });
    return seite;
}

// Builds one read-only field and one "Ansehen" key for each info file, stored in dateien_ by the
// InfoDatei value so anzeigen() can fill them by the same index.
QWidget* TZugEditForm::infoSeite()
{
    auto* seite = new QWidget;
    auto* form = new QFormLayout(seite);
    const struct {
        InfoDatei datei;
        const char* text;
        const char* name;
    } zeilen[] = {
        {InfoDatei::Fahrzeug, "Fahrzeug Info Datei", "FahrzeugInfo"},
        {InfoDatei::Dekoder1, "Dekoder Info Datei 1", "DekoderInfo1"},
        {InfoDatei::Dekoder2, "Dekoder Info Datei 2", "DekoderInfo2"},
    };
    dekoder_ = new QLabel(seite);
    dekoder_->setObjectName(QStringLiteral("DekoderNameLabel"));
    for (const auto& z : zeilen) {
        auto* zeile = new QHBoxLayout;
        QLineEdit*& feld = dateien_[static_cast<int>(z.datei)];
        feld = new QLineEdit(seite);
        feld->setReadOnly(true);
        feld->setObjectName(QString::fromLatin1(z.name) + QStringLiteral("Edit"));
        auto* ansehen = NeueTaste(QStringLiteral("Ansehen"), QString::fromLatin1(z.name) + QStringLiteral("Button"), seite);
        zeile->addWidget(feld, 1);
        zeile->addWidget(ansehen);
        form->addRow(QString::fromUtf8(z.text), zeile);
        connect(ansehen, &QPushButton::clicked, this, [this, datei = z.datei] { edit_.Ansehen(datei); });
        // The decoder-name row is placed directly after the vehicle-file row, ahead of the two
        // decoder files.
        if (z.datei == InfoDatei::Fahrzeug) {
            form->addRow(QStringLiteral("Dekoder"), dekoder_);
        }
    }
    return seite;
}

QWidget* TZugEditForm::oeffnerSeite(const QString& text, const QString& name, void (TZugEdit::*aktion)(), QPushButton*& t)
{
    auto* seite = new QWidget;
    auto* layout = new QVBoxLayout(seite);
    t = NeueTaste(text, name, seite);
    layout->addWidget(t, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(t, &QPushButton::clicked, this, [this, aktion] { (edit_.*aktion)(); });
    return seite;
}

// fuellen_ is true only while the widgets are being refilled from the edit's state.
void TZugEditForm::anzeigen()
{
    fuellen_ = true;
    setWindowTitle(edit_.Caption());
    const TZug* zug = edit_.Zug();
    bild_->setPixmap(zug != nullptr ? QPixmap::fromImage(bilder_.Gross(zug->ZugBild40x160)) : QPixmap());
    adresse_->setText(edit_.AdresseText());
    art_->setText(edit_.ZugArtText());
    id_->setText(edit_.ZentralenIdText());
    id_->setVisible(!edit_.ZentralenIdText().isEmpty());
    // Line edits are rewritten only when their text differs. This keeps the cursor in place while
    // the user types, since each keystroke comes back here through changed.
    if (starttempo_->text() != edit_.Starttempo()) {
        starttempo_->setText(edit_.Starttempo());
    }
    const QStringList auswahl = edit_.FunktionAuswahl();
    for (const Liste l : {Liste::Abfahrt, Liste::Ankunft}) {
        Seite& s = seite_[static_cast<int>(l)];
        QStringList jetzt;
        for (int i = 0; i < s.funktion->count(); ++i) {
            jetzt << s.funktion->itemText(i);
        }
        // The combo items are replaced only when the offered functions actually changed.
        if (jetzt != auswahl) {
            s.funktion->clear();
            s.funktion->addItems(auswahl);
        }
        // A function missing from the offered list gives index -1, which leaves the combo with no
        // selection.
        s.funktion->setCurrentIndex(auswahl.indexOf(edit_.Funktion(l)));
        s.anAus->setCurrentIndex(edit_.AnAus(l));
        if (s.delay->text() != edit_.Delay(l)) {
            s.delay->setText(edit_.Delay(l));
        }
        s.vorschau->setText(edit_.Vorschau(l));
        // Both command lists are cleared and refilled on every refresh, so any selected row is
        // lost.
        s.liste->clear();
        s.liste->addItems(edit_.Zeilen(l));
    }
    for (const InfoDatei d : {InfoDatei::Fahrzeug, InfoDatei::Dekoder1, InfoDatei::Dekoder2}) {
        dateien_[static_cast<int>(d)]->setText(edit_.Datei(d));
    }
    dekoder_->setText(edit_.DekoderName());
    // The two opener keys are enabled only while TZugEdit holds a callable for them.
    wartung_->setEnabled(static_cast<bool>(edit_.WartungOeffnen));
    einmessen_->setEnabled(static_cast<bool>(edit_.LokEinmessenOeffnen));
    // The debug page is added or removed only when its presence disagrees with DebugSichtbar().
    // Its list is refilled either way.
    const int debugIndex = seiten_->indexOf(debugSeite_);
    if (edit_.DebugSichtbar() && debugIndex < 0) {
        seiten_->addTab(debugSeite_, QStringLiteral("Debug"));
    } else if (!edit_.DebugSichtbar() && debugIndex >= 0) {
        seiten_->removeTab(debugIndex);
    }
    debug_->clear();
    debug_->addItems(edit_.DebugZeilen());
    fuellen_ = false;
}

// Each call opens a new top-level window showing the image, titled with its file name and deleted
// when it is closed.
void TZugEditForm::bildFenster(const QString& pfad)
{
    auto* fenster = new QLabel(this, Qt::Window);
    fenster->setObjectName(QStringLiteral("BildFenster"));
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowTitle(QFileInfo(pfad).fileName());
    fenster->setPixmap(QPixmap(pfad));
    fenster->show();
}

// The close request is always refused here. TZugEdit::Schliessen decides what happens to the
// window.
void TZugEditForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    edit_.Schliessen();
}
