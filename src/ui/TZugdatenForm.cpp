/*
 * Builds the train-data editor window: six tab pages of number fields, checkboxes, combo boxes and
 * lists, a contact-list column, and keys in the header row. The widget keeps no data of its own.
 * Every user input becomes a TZugdatenEditor call, and each changed signal runs anzeigen, which
 * refills all widgets from the editor. fuellen_ is set during that refill, so the toggled and
 * currentChanged signals the refill raises are not sent back. Number fields are kept in felder_ by
 * their Feld, which lets anzeigen and eventFilter walk all of them.
 */
#include "ui/TZugdatenForm.h"

#include "operation/Zug.h"
#include "ui/Eingaben.h"
#include "ui/FensterSichtbar.h"
#include "vehicles/FahrzeugBilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
using Feld = TZugdatenEditor::Feld;
using Seite = TZugdatenEditor::Seite;

// Steps through consecutive Feld values; for example, Bremskontakt1 plus 2 is the third brake
// contact. The numbered members of the enum must therefore stay in order.
Feld plus(Feld f, int n) { return static_cast<Feld>(static_cast<int>(f) + n); }
// These are the start speed and the three brake speeds, the only fields that get TempoVerlassen
// when they are left.
bool istTempo(Feld f) { return f == Feld::Starttempo || (f >= Feld::Bremstempo1 && f <= Feld::Bremstempo3); }

} // namespace

TZugdatenForm::TZugdatenForm(TZugdatenEditor& editor, const FahrzeugBilder& bilder, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor), bilder_(bilder)
{
    setObjectName(QStringLiteral("ZugdatenForm"));
    resize(960, 480);
    zugName_ = new QLabel(this);
    zugName_->setObjectName(QStringLiteral("ZugNameLabel"));
    QFont fett = zugName_->font();
    fett.setBold(true);
    zugName_->setFont(fett);
    zugBild_ = new QLabel(this);
    zugBild_->setFixedSize(160, 40);
    seiten_ = new QTabWidget(this);
    seiten_->setObjectName(QStringLiteral("FahrstrassenPageControl"));
    seiten_->setUsesScrollButtons(false); // all six page names stay readable
    // Tabs are added in the order of the Seite values. currentChanged casts the index to Seite and
    // anzeigen casts it back, so both depend on this order.
    seiten_->addTab(seiteStartBremsZiel(), QStringLiteral("Start/Brems/Ziel"));
    seiten_->addTab(seiteFolgeschaltungen(), QStringLiteral("Folgeschaltungen"));
    seiten_->addTab(seiteSounds(), QStringLiteral("Sounds"));
    seiten_->addTab(seiteBefehle(), QStringLiteral("ZugDaten Befehle"));
    seiten_->addTab(seiteFunktionen(), QStringLiteral("Lok Funktionen"));
    seiten_->addTab(seiteAlleZuge(), QStringLiteral("*****Für alle Zuge in diese Fahrstrasse *****"));
    kontaktSpalte_ = new QWidget(this);
    kontakte_ = new QListWidget(kontaktSpalte_);
    kontakte_->setObjectName(QStringLiteral("KontaktListBox"));
    kontakte_->setFixedWidth(90);
    auto* kontaktBox = new QVBoxLayout(kontaktSpalte_);
    kontaktBox->setContentsMargins(0, 0, 0, 0);
    kontaktBox->addWidget(new QLabel(QStringLiteral("Kontakt Nr"), kontaktSpalte_));
    kontaktBox->addWidget(kontakte_);
    auto* beenden = NeueTaste(QStringLiteral("Beenden"), QStringLiteral("SpeedBZugdatenBeenden"), this);
    auto* zugInfo = NeueTaste(QStringLiteral("Zug Info"), QStringLiteral("ZugInfoButton"), this);
    connect(zugInfo, &QPushButton::clicked, this, [this] { editor_.ZugFensterZeigen(); });

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(zugBild_);
    kopf->addWidget(zugName_, 1);
    kopf->addWidget(zugInfo);
    kopf->addWidget(beenden);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(seiten_, 1);
    mitte->addWidget(kontaktSpalte_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(mitte, 1);

    // The refill's setCurrentIndex also emits currentChanged, and fuellen_ keeps that from
    // reaching SeiteWechseln.
    connect(seiten_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!fuellen_) {
            editor_.SeiteWechseln(static_cast<Seite>(index));
        }
    });
    // Only the clicked row's index goes to the logic.
    connect(kontakte_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { editor_.KontaktListeKlick(kontakte_->row(item)); });
    // The window's position is passed along so the logic can keep it; closing the window does the
    // same.
    connect(beenden, &QPushButton::clicked, this, [this] { editor_.Schliessen(pos()); });
    connect(&editor_, &TZugdatenEditor::changed, this, &TZugdatenForm::anzeigen);
    connect(&editor_, &TZugdatenEditor::sichtbarGeaendert, this, [this](bool sichtbar) {
        if (sichtbar) {
            // The stored position is applied before the window is shown, so it appears in that
            // place.
            move(editor_.FensterPosition());
        }
        FensterSichtbar(*this, sichtbar);
    });
    // Fills every widget once, before any changed signal has arrived.
    anzeigen();
}

// ---- building the pages ---------------------------------------------------------------------------

// A number field: digits only, as wide as the logic allows; a click arms it, leaving a speed
// field holds it to the train's top speed.
QLineEdit* TZugdatenForm::neuesFeld(Feld feld, QWidget* parent)
{
    // The object name is "Feld" plus the Feld number, for example "Feld3", and the width comes
    // from the logic. The event filter installed next reports presses through FeldKlick.
    QLineEdit* e = ZiffernFeld(QStringLiteral("Feld%1").arg(static_cast<int>(feld)), TZugdatenEditor::Breite(feld), parent);
    e->installEventFilter(this);
    // textEdited fires only for typing, not for setText in anzeigen, so the refill does not send
    // the text back.
    connect(e, &QLineEdit::textEdited, this, [this, feld](const QString& text) { editor_.SetzeText(feld, text); });
    if (istTempo(feld)) {
        // editingFinished comes on Enter or when focus leaves, so the logic checks a speed only
        // after the typing is done.
        connect(e, &QLineEdit::editingFinished, this, [this, feld] { editor_.TempoVerlassen(feld); });
    }
    // Each Feld is meant to be made once; a second field for the same Feld would replace the first
    // in felder_.
    felder_[feld] = e;
    return e;
}

void TZugdatenForm::feldZeile(QGridLayout* layout, int zeile, const QString& text, Feld feld, QWidget* parent)
{
    layout->addWidget(new QLabel(text, parent), zeile, 0);
    layout->addWidget(delayFeld(feld, parent), zeile, 1);
}

// A field with the two delay keys beside it when it holds a delay.
QWidget* TZugdatenForm::delayFeld(Feld feld, QWidget* parent)
{
    QLineEdit* e = neuesFeld(feld, parent);
    // A width of 5 marks a delay field. Any other field is returned as it is, without keys.
    if (TZugdatenEditor::Breite(feld) != 5) {
        return e;
    }
    auto* box = new QWidget(parent);
    auto* zeile = new QHBoxLayout(box);
    zeile->setContentsMargins(0, 0, 0, 0);
    // The field is moved into the row box so that the box, once placed in the page's layout,
    // carries it.
    e->setParent(box);
    zeile->addWidget(e);
    auto* hoch = NeueTaste(QStringLiteral("+"), e->objectName() + QStringLiteral("Plus"), box);
    auto* runter = NeueTaste(QStringLiteral("-"), e->objectName() + QStringLiteral("Minus"), box);
    hoch->setFixedWidth(24);
    runter->setFixedWidth(24);
    // The step size is set by the logic; the tooltips only state it.
    hoch->setToolTip(QStringLiteral("+ 500 MSec"));
    runter->setToolTip(QStringLiteral("- 500 MSec"));
    zeile->addWidget(hoch);
    zeile->addWidget(runter);
    zeile->addStretch();
    connect(hoch, &QPushButton::clicked, this, [this, feld] { editor_.DelayPlus(feld); });
    connect(runter, &QPushButton::clicked, this, [this, feld] { editor_.DelayMinus(feld); });
    return box;
}

QWidget* TZugdatenForm::seiteStartBremsZiel()
{
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    feldZeile(g, 0, QStringLiteral("Start Kontakt"), Feld::Startkontakt, seite);
    feldZeile(g, 1, QStringLiteral("Start Delay"), Feld::Startdelay, seite);
    feldZeile(g, 2, QStringLiteral("Start Speed"), Feld::Starttempo, seite);
    // Rows 3 to 5 pair each brake contact with its speed in columns 2 and 3. Bremsdelay3 follows
    // below them in row 6.
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(QStringLiteral("Brems Kontakt %1").arg(i + 1), seite), 3 + i, 0);
        g->addWidget(neuesFeld(plus(Feld::Bremskontakt1, i), seite), 3 + i, 1);
        g->addWidget(new QLabel(QStringLiteral("Speed"), seite), 3 + i, 2);
        g->addWidget(neuesFeld(plus(Feld::Bremstempo1, i), seite), 3 + i, 3);
    }
    g->addWidget(new QLabel(QStringLiteral("Brems Delay 3"), seite), 6, 2);
    g->addWidget(delayFeld(Feld::Bremsdelay3, seite), 6, 3);
    feldZeile(g, 7, QStringLiteral("Ziel Kontakt"), Feld::Zielkontakt, seite);
    feldZeile(g, 8, QStringLiteral("Ziel Delay"), Feld::Zieldelay, seite);
    feldZeile(g, 9, QStringLiteral("Wieder Frei geben an Kontakt"), Feld::FreigabeKontakt, seite);
    besetzt_ = new QCheckBox(QStringLiteral("BESETZT"), seite);
    besetzt_->setObjectName(QStringLiteral("FreigabeBesetztCheckBox"));
    g->addWidget(besetzt_, 9, 2, 1, 2);
    auto* ziel = new QGroupBox(QStringLiteral("Funktionen Am Ziel"), seite);
    ziel->setObjectName(QStringLiteral("FunktionenAmZiel"));
    nichts_ = new QRadioButton(QStringLiteral("Nichts"), ziel);
    wenden_ = new QRadioButton(QStringLiteral("Wenden in Zielhaltestelle"), ziel);
    wenden_->setObjectName(QStringLiteral("WendenRadioButton"));
    auto* zielBox = new QVBoxLayout(ziel);
    zielBox->addWidget(nichts_);
    zielBox->addWidget(wenden_);
    // The target-function group spans rows 0 to 2 in columns 2 to 4, beside the start fields.
    g->addWidget(ziel, 0, 2, 3, 3);
    nachste_ = new QCheckBox(QStringLiteral("Gleich nächste Fahrstrasse setzen wenn möglich"), seite);
    nachste_->setObjectName(QStringLiteral("NachsteCheckBox"));
    gebrauchen_ = new QCheckBox(QStringLiteral("ZugDaten fur diese Fahrstrasse aus der ZugDatenbank Gebrauchen"), seite);
    gebrauchen_->setObjectName(QStringLiteral("GebrauchenCheckBox"));
    g->addWidget(nachste_, 10, 0, 1, 5);
    g->addWidget(gebrauchen_, 11, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(12, 1);
    connect(besetzt_, &QCheckBox::toggled, this, [this](bool an) {
        if (!fuellen_) {
            editor_.SetzeFreigabeBesetzt(an);
        }
    });
    // Only wenden_ is connected. The two radio buttons are exclusive, so checking Nichts unchecks
    // wenden_, which sends 0.
    connect(wenden_, &QRadioButton::toggled, this, [this](bool an) {
        if (!fuellen_) {
            editor_.SetzeWenden(an ? 1 : 0);
        }
    });
    connect(nachste_, &QCheckBox::toggled, this, [this](bool an) {
        if (!fuellen_) {
            editor_.SetzeNachste(an);
        }
    });
    connect(gebrauchen_, &QCheckBox::toggled, this, [this](bool an) {
        if (!fuellen_) {
            editor_.SetzeGebrauchen(an);
        }
    });
    return seite;
}

QWidget* TZugdatenForm::seiteFolgeschaltungen()
{
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    g->addWidget(new QLabel(QStringLiteral("Kontakt"), seite), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("MagnetArt"), seite), 0, 2);
    // Five rows, K1 to K5, each with a contact, a magnet kind and the name of its picture.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QStringLiteral("K%1").arg(i + 1), seite), i + 1, 0);
        g->addWidget(neuesFeld(plus(Feld::Folgekontakt1, i), seite), i + 1, 1);
        g->addWidget(neuesFeld(plus(Feld::FolgeMagnetArt1, i), seite), i + 1, 2);
        folgeBilder_[i] = new QLabel(seite);
        folgeBilder_[i]->setObjectName(QStringLiteral("FolgeBild%1").arg(i + 1));
        g->addWidget(folgeBilder_[i], i + 1, 3);
    }
    folgeText_ = new QLabel(seite);
    folgeText_->setObjectName(QStringLiteral("FolgeLabel"));
    folgeTasten_ = new QWidget(seite);
    auto* tasten = new QHBoxLayout(folgeTasten_);
    tasten->setContentsMargins(0, 0, 0, 0);
    // One checkable key per picture code, from KeineFunktion to SchrankeZu. The code is part of
    // the object name so that folgeAnzeigen can find each key.
    for (int bild = TZugdatenEditor::KeineFunktion; bild <= TZugdatenEditor::SchrankeZu; ++bild) {
        auto* t = NeueTaste(TZugdatenEditor::FolgeBildHinweis(bild), QStringLiteral("FolgeBildButton%1").arg(bild), folgeTasten_);
        t->setToolTip(TZugdatenEditor::FolgeBildHinweis(bild));
        // folgeAnzeigen sets the checked state again from the logic, so a click only passes the
        // code to the logic.
        t->setCheckable(true);
        tasten->addWidget(t);
        connect(t, &QPushButton::clicked, this, [this, bild] { editor_.FolgeBildSetzen(bild); });
    }
    tasten->addStretch();
    g->addWidget(folgeText_, 6, 0, 1, 4);
    g->addWidget(folgeTasten_, 7, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);
    return seite;
}

QWidget* TZugdatenForm::seiteSounds()
{
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    sound_ = new QLineEdit(seite);
    sound_->setObjectName(QStringLiteral("SoundEdit"));
    // Read-only and without a context menu, so a right-button press reaches the event filter,
    // which clears the sound.
    sound_->setReadOnly(true);
    sound_->setToolTip(QStringLiteral("Mit Mause Rechts löschen"));
    sound_->setContextMenuPolicy(Qt::NoContextMenu);
    sound_->installEventFilter(this);
    auto* oeffnen = NeueTaste(QStringLiteral("Sound Datei Öffnen"), QStringLiteral("SoundOeffnenButton"), seite);
    auto* spielen = NeueTaste(QStringLiteral("Sound Abspielen"), QStringLiteral("SoundAbspielenButton"), seite);
    lautsprecher_ = new QLabel(seite);
    lautsprecher_->setObjectName(QStringLiteral("LautsprecherLabel"));
    soundDelay_ = new QLabel(seite);
    soundDelay_->setObjectName(QStringLiteral("SoundDelayLabel"));
    g->addWidget(new QLabel(QStringLiteral("Sound"), seite), 0, 0);
    g->addWidget(sound_, 0, 1, 1, 2);
    g->addWidget(oeffnen, 1, 1);
    g->addWidget(spielen, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Lautsprecher"), seite), 2, 0);
    g->addWidget(lautsprecher_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Delay"), seite), 3, 0);
    g->addWidget(soundDelay_, 3, 1);
    g->setRowStretch(4, 1);
    g->setColumnStretch(3, 1);
    connect(oeffnen, &QPushButton::clicked, this, [this] { editor_.SoundWaehlen(); });
    connect(spielen, &QPushButton::clicked, this, [this] { editor_.Abspielen(); });
    return seite;
}

QWidget* TZugdatenForm::seiteBefehle()
{
    // The list is the whole page. Its font is fixed-width so the command lines keep their columns.
    befehle_ = new QListWidget;
    befehle_->setObjectName(QStringLiteral("BefehlListBox"));
    QFont fest(QStringLiteral("Monospace"));
    fest.setStyleHint(QFont::TypeWriter);
    befehle_->setFont(fest);
    return befehle_;
}

QWidget* TZugdatenForm::seiteFunktionen()
{
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    g->addWidget(new QLabel(QStringLiteral("An Kontakt Nr"), seite), 0, 0);
    g->addWidget(neuesFeld(Feld::FunktionKontakt, seite), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Delay"), seite), 1, 0);
    g->addWidget(delayFeld(Feld::FunktionDelay, seite), 1, 1);
    funktion_ = new QComboBox(seite);
    funktion_->setObjectName(QStringLiteral("FunktionComboBox"));
    funktionAnAus_ = new QComboBox(seite);
    funktionAnAus_->setObjectName(QStringLiteral("FunktionAnAusComboBox"));
    // The item order gives the index 0, 1 or 2 that SetzeFunktionAnAus receives.
    funktionAnAus_->addItems({QStringLiteral(".OFF.."), QStringLiteral("..ON.."), QStringLiteral("ON/OFF")});
    funktionVorschau_ = new QLabel(seite);
    funktionVorschau_->setObjectName(QStringLiteral("FunktionVorschau"));
    funktionHinzufuegen_ = NeueTaste(QStringLiteral("Hinzufügen"), QStringLiteral("FunktionHinzufuegenButton"), seite);
    funktionen_ = new QListWidget(seite);
    funktionen_->setObjectName(QStringLiteral("FunktionListBox"));
    funktionen_->setToolTip(QStringLiteral("Nach Auswahl - Bearbeiten und wiederhinzufügen"));
    g->addWidget(funktion_, 2, 0);
    g->addWidget(funktionAnAus_, 2, 1);
    g->addWidget(funktionVorschau_, 3, 0, 1, 2);
    g->addWidget(funktionHinzufuegen_, 4, 0);
    g->addWidget(funktionen_, 0, 2, 6, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
    // textActivated and activated fire only when the user chooses, not on the refill's
    // setCurrentText or setCurrentIndex, so these handlers need no fuellen_ check.
    connect(funktion_, &QComboBox::textActivated, this, [this](const QString& text) { editor_.FunktionWaehlen(text); });
    connect(funktionAnAus_, &QComboBox::activated, this, [this](int index) { editor_.SetzeFunktionAnAus(index); });
    connect(funktionHinzufuegen_, &QPushButton::clicked, this, [this] { editor_.FunktionHinzufuegen(); });
    connect(funktionen_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.FunktionZeileKlick(funktionen_->row(item)); });
    return seite;
}

QWidget* TZugdatenForm::seiteAlleZuge()
{
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    alleAnKontakt_ = new QCheckBox(QStringLiteral("An Kontakt Nr"), seite);
    alleAnKontakt_->setObjectName(QStringLiteral("AlleAnKontaktCheckBox"));
    g->addWidget(alleAnKontakt_, 0, 0);
    g->addWidget(neuesFeld(Feld::AlleKontakt, seite), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Delay"), seite), 1, 0);
    g->addWidget(delayFeld(Feld::AlleDelay, seite), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("MagnetArt"), seite), 2, 0);
    g->addWidget(neuesFeld(Feld::AlleAdresse, seite), 2, 1);
    alleAnAus_ = new QComboBox(seite);
    alleAnAus_->setObjectName(QStringLiteral("AlleAnAusComboBox"));
    // Only two choices here; the index goes to SetzeAlleAnAus.
    alleAnAus_->addItems({QStringLiteral(".OFF.."), QStringLiteral("..ON..")});
    alleVorschau_ = new QLabel(seite);
    alleVorschau_->setObjectName(QStringLiteral("AlleVorschau"));
    alleHinzufuegen_ = NeueTaste(QStringLiteral("Hinzufügen"), QStringLiteral("AlleHinzufuegenButton"), seite);
    alleZeilen_ = new QListWidget(seite);
    alleZeilen_->setObjectName(QStringLiteral("AlleListBox"));
    g->addWidget(alleAnAus_, 3, 1);
    g->addWidget(alleVorschau_, 4, 0, 1, 2);
    g->addWidget(alleHinzufuegen_, 5, 0);
    g->addWidget(alleZeilen_, 0, 2, 7, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(6, 1);
    connect(alleAnKontakt_, &QCheckBox::toggled, this, [this](bool an) {
        if (!fuellen_) {
            editor_.SetzeAlleAnKontakt(an);
        }
    });
    connect(alleAnAus_, &QComboBox::activated, this, [this](int index) { editor_.SetzeAlleAnAus(index); });
    connect(alleHinzufuegen_, &QPushButton::clicked, this, [this] { editor_.AlleHinzufuegen(); });
    connect(alleZeilen_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { editor_.AlleZeileKlick(alleZeilen_->row(item)); });
    return seite;
}

// ---- showing the logic ------------------------------------------------------------------------------

void TZugdatenForm::liste(QListWidget* liste, const QStringList& zeilen)
{
    // The shown lines are compared with the new ones, and the list is rebuilt only when they
    // differ. An unchanged list therefore keeps its scroll position and selection.
    QStringList jetzt;
    for (int i = 0; i < liste->count(); ++i) {
        jetzt << liste->item(i)->text();
    }
    if (jetzt != zeilen) {
        liste->clear();
        liste->addItems(zeilen);
    }
}

void TZugdatenForm::anzeigen()
{
    fuellen_ = true;
    setWindowTitle(editor_.Caption());
    const TZug* zug = editor_.Zug();
    zugName_->setText(editor_.ZugName());
    zugBild_->setPixmap(zug != nullptr ? QPixmap::fromImage(bilder_.Gross(zug->ZugBild40x160)) : QPixmap());
    seiten_->setCurrentIndex(static_cast<int>(editor_.AktuelleSeite()));
    for (const auto& [feld, e] : felder_) {
        // Text is written only when it differs, because setText moves the cursor to the end and
        // would disturb a field that is being typed in.
        if (e->text() != editor_.Text(feld)) {
            e->setText(editor_.Text(feld));
        }
        const bool scharf = editor_.Scharf() == feld;
        // The armed field (Scharf) gets a yellow background; every other field has its style
        // cleared.
        e->setStyleSheet(scharf ? QStringLiteral("background: #ffff99;") : QString());
    }
    // at() expects the field to be in felder_, which building the pages in the constructor
    // ensures.
    felder_.at(Feld::Starttempo)->setEnabled(!editor_.StarttempoGesperrt());
    kontaktSpalte_->setVisible(editor_.KontaktListeSichtbar());
    liste(kontakte_, editor_.KontaktListe());
    besetzt_->setChecked(editor_.FreigabeBesetzt());
    (editor_.Wenden() == 1 ? wenden_ : nichts_)->setChecked(true);
    nachste_->setChecked(editor_.Nachste());
    gebrauchen_->setChecked(editor_.Gebrauchen());
    folgeAnzeigen();
    sound_->setText(editor_.Sound());
    lautsprecher_->setText(editor_.Lautsprecher());
    soundDelay_->setText(editor_.SoundDelayText());
    // The command list is refilled only while its page is the current one.
    if (editor_.AktuelleSeite() == Seite::Befehle) {
        liste(befehle_, editor_.BefehlZeilen());
    }
    const QStringList auswahl = editor_.FunktionAuswahl();
    // The box is refilled when the count differs or the last entry has changed. For example, ten
    // items with the same last entry are kept as they are.
    if (funktion_->count() != auswahl.size() || (funktion_->count() > 0 && funktion_->itemText(funktion_->count() - 1) != auswahl.last())) {
        funktion_->clear();
        funktion_->addItems(auswahl);
    }
    funktion_->setCurrentText(editor_.Funktion());
    funktionAnAus_->setCurrentIndex(editor_.FunktionAnAus());
    funktionVorschau_->setText(editor_.FunktionVorschau());
    funktionHinzufuegen_->setVisible(editor_.FunktionHinzufuegenSichtbar());
    liste(funktionen_, editor_.Funktionen());
    alleAnKontakt_->setChecked(editor_.AlleAnKontakt());
    alleAnAus_->setCurrentIndex(editor_.AlleAnAus());
    alleVorschau_->setText(editor_.AlleVorschau());
    alleHinzufuegen_->setVisible(editor_.AlleHinzufuegenSichtbar());
    // The address text turns red while the add key is hidden.
    felder_.at(Feld::AlleAdresse)->setStyleSheet(editor_.AlleHinzufuegenSichtbar() ? QString() : QStringLiteral("color: red;"));
    liste(alleZeilen_, editor_.AlleZeilen());
    fuellen_ = false;
}

// Each row shows its picture's name; the selected row's address decides the keys offered.
void TZugdatenForm::folgeAnzeigen()
{
    for (int i = 0; i < 5; ++i) {
        folgeBilder_[i]->setText(TZugdatenEditor::FolgeBildHinweis(editor_.FolgeBildVon(i)));
        QFont f = folgeBilder_[i]->font();
        // The selected row's picture name is shown in bold.
        f.setBold(i == editor_.FolgeZeile());
        folgeBilder_[i]->setFont(f);
    }
    const TZugdatenEditor::FolgeAngebot angebot = editor_.Angebot();
    // For example, with row 0 selected the label reads "K1: " followed by the offer's text.
    folgeText_->setText(QStringLiteral("K%1: ").arg(editor_.FolgeZeile() + 1) + angebot.Text);
    // One key per picture code, shown while the row's address offers it.
    for (int bild = TZugdatenEditor::KeineFunktion; bild <= TZugdatenEditor::SchrankeZu; ++bild) {
        auto* t = folgeTasten_->findChild<QPushButton*>(QStringLiteral("FolgeBildButton%1").arg(bild));
        // A key is shown only when its code is in the offer's list. It is checked when its code is
        // the selected row's picture.
        t->setVisible(std::find(angebot.Bilder.begin(), angebot.Bilder.end(), bild) != angebot.Bilder.end());
        t->setChecked(editor_.FolgeBildVon(editor_.FolgeZeile()) == bild);
    }
}

bool TZugdatenForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* maus = static_cast<QMouseEvent*>(event);
        // A right-button press on the sound field clears the sound and is consumed here.
        if (watched == sound_ && maus->button() == Qt::RightButton) {
            editor_.SoundLoeschen();
            return true;
        }
        for (const auto& [feld, e] : felder_) {
            if (watched == e) {
                // A press on a number field arms that field in the logic. The event still goes on
                // afterwards, so the field gets focus and its cursor as usual.
                editor_.FeldKlick(feld);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TZugdatenForm::closeEvent(QCloseEvent* event)
{
    // Closing is left to the logic, which also gets the position, as with Beenden.
    event->ignore();
    editor_.Schliessen(pos());
}
