/*
 * A panel for the loco-display settings held in TLokAnzeigeSettings, plus a separate
 * station-choice frame. Every input goes straight to logik_ or to its auswahl(). Each changed()
 * signal runs aktualisieren, which redraws both frames from their Zustand snapshots. The flags
 * warOffen_ and auswahlOffen_ mark the step from closed to open, so positioning and list filling
 * happen once per opening rather than on every refresh. The per-train checkboxes are recreated
 * only when the number of trains changes.
 */
#include "ui/TLokAnzeigeSettingsPanel.h"

#include "diagram/Kacheln.h"
#include "diagram/LokAnzeigeSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>

TLokAnzeigeSettingsPanel::TLokAnzeigeSettingsPanel(TLokAnzeigeSettings& logik, QWidget* parent)
    : VerschiebbarerRahmen(parent),
      logik_(logik)
{
    setObjectName(QStringLiteral("TLokAnzeigeSettings"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The panel stays hidden until a refresh finds zustand().offen set.
    hide();
    auto* haltestelleLabel = new QLabel(QStringLiteral("Haltestelle"), this);
    haltestelleLabel->setObjectName(QStringLiteral("Haltestelle_Label"));
    haltestelleLabel->setGeometry(5, 4, 70, 18);
    haltestelle_ = new QLineEdit(this);
    haltestelle_->setObjectName(QStringLiteral("HaltestelleEdit"));
    haltestelle_->setReadOnly(true);
    haltestelle_->setGeometry(75, 2, 90, 20);
    auto* aendern = NeueTaste(QStringLiteral("***"), QStringLiteral("Haltestelle_aendern"), this);
    aendern->setGeometry(168, 2, 27, 20);
    auto* kontaktLabel = new QLabel(QStringLiteral("GleiskontaktNr"), this);
    kontaktLabel->setObjectName(QStringLiteral("LokAnzeigekontaktNr_Label"));
    kontaktLabel->setGeometry(5, 27, 100, 18);
    kontakt_ = ZiffernFeld(QStringLiteral("KontaktNrEdit"), 3, this);
    kontakt_->move(110, 25);
    loksLabel_ = new QLabel(QStringLiteral("Loks die hier fahren durfen"), this);
    loksLabel_->setObjectName(QStringLiteral("Lokslabel"));
    loksLabel_->setGeometry(5, 47, 190, 18);
    loks_ = new QScrollArea(this);
    loks_->setObjectName(QStringLiteral("LoksScrollbox"));
    loks_->setGeometry(5, 65, 190, 160);
    loks_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #C0DCC0; }"));
    // Has no parent here; the scroll area takes it over through setWidget.
    loksInhalt_ = new QWidget;
    loks_->setWidget(loksInhalt_);
    loeschenTaste_ = new QToolButton(this);
    loeschenTaste_->setObjectName(QStringLiteral("LoesschenSpeedBtn"));
    loeschenTaste_->setIcon(QPixmap::fromImage(TastenBild(4)));
    // Neither delete button gets a geometry yet: aktualisieren places both relative to the panel's
    // current height.
    loeschen_ = NeueTaste(QStringLiteral("&Elemet Lösschen"), QStringLiteral("LoesschenBtn"), this);

    connect(aendern, &QPushButton::clicked, this, [this] { logik_.HaltestelleAendern(); });
    // textEdited fires only for user typing, not for setText, so the text that aktualisieren
    // writes back does not return to the logic.
    connect(kontakt_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_.KontaktNrGeaendert(t); });
    connect(kontakt_, &QLineEdit::editingFinished, this, [this] { logik_.FeldVerlassen(); });
    connect(loeschenTaste_, &QToolButton::clicked, this, [this] { logik_.Loeschen(); });
    connect(loeschen_, &QPushButton::clicked, this, [this] { logik_.Loeschen(); });
    connect(&logik_, &TLokAnzeigeSettings::changed, this, &TLokAnzeigeSettingsPanel::aktualisieren);
    auswahlBauen();
}

void TLokAnzeigeSettingsPanel::auswahlBauen()
{
    // The choice frame is a child of the panel's parent, not of the panel, so it lies beside the
    // panel instead of inside the panel's fixed size.
    auswahl_ = NeuerRahmen(QStringLiteral("THaltestelleAuswahl"), parentWidget());
    auswahl_->setFixedSize(340, 235);
    liste_ = new QListWidget(auswahl_);
    liste_->setObjectName(QStringLiteral("HaltestelleListBox"));
    liste_->setGeometry(5, 5, 330, 120);
    nummern_ = new QListWidget(auswahl_);
    nummern_->setObjectName(QStringLiteral("HaltestelleNrListBox"));
    nummern_->hide();
    // Carriage returns in the info text become line breaks for the label.
    info_ = new QLabel(THaltestelleAuswahl::InfoText().replace(u'\r', u'\n'), auswahl_);
    info_->setObjectName(QStringLiteral("InfoLabel"));
    info_->setWordWrap(true);
    info_->setGeometry(5, 128, 330, 70);
    ok_ = NeueTaste(QStringLiteral("Ok"), QStringLiteral("OkButton"), auswahl_);
    ok_->setGeometry(5, 204, 60, 26);
    auto* bearbeiten = NeueTaste(QStringLiteral("Haltestellen Bearbeiten"), QStringLiteral("BearbeitenBtn"), auswahl_);
    bearbeiten->setGeometry(70, 204, 175, 26);
    auto* abbrechen = NeueTaste(QStringLiteral("Abbrechen"), QStringLiteral("AbbrechenBtn"), auswahl_);
    abbrechen->setGeometry(250, 204, 85, 26);
    // The lambdas hold a reference to the object auswahl() returns, so that object must stay the
    // same for as long as the panel exists.
    THaltestelleAuswahl& a = logik_.auswahl();
    // Row changes made by the code are blocked in auswahlAktualisieren, so only the user's picks
    // reach Waehlen.
    connect(liste_, &QListWidget::currentRowChanged, this, [&a](int zeile) { a.Waehlen(zeile); });
    connect(ok_, &QPushButton::clicked, this, [&a] { a.Ok(); });
    connect(abbrechen, &QPushButton::clicked, this, [&a] { a.Schliessen(); });
    connect(bearbeiten, &QPushButton::clicked, this, [&a] { a.Bearbeiten(); });
    connect(&a, &THaltestelleAuswahl::haltestellenBearbeiten, this, &TLokAnzeigeSettingsPanel::haltestellenBearbeiten);
}

void TLokAnzeigeSettingsPanel::zugeFuellen()
{
    const auto& zuge = logik_.zustand().zuge;
    // With a different train count, all boxes are rebuilt; with the same count, only text and
    // check state are updated. For 4 trains the boxes sit at y 2, 17, 32 and 47, and the content
    // is 4 + 60 = 64 pixels high.
    if (zuge_.size() != zuge.size()) {
        for (QCheckBox* c : zuge_) {
            delete c;
        }
        zuge_.clear();
        for (std::size_t i = 0; i < zuge.size(); ++i) {
            auto* c = new QCheckBox(loksInhalt_);
            c->setGeometry(2, 2 + 15 * static_cast<int>(i), 170, 15);
            connect(c, &QCheckBox::clicked, this,
                    [this, i](bool an) { logik_.ZugErlaubtGeaendert(static_cast<int>(i), an); });
            zuge_.push_back(c);
        }
        loksInhalt_->resize(172, 4 + 15 * static_cast<int>(zuge.size()));
    }
    for (std::size_t i = 0; i < zuge.size(); ++i) {
        zuge_[i]->setText(zuge[i].name);
        zuge_[i]->setChecked(zuge[i].erlaubt);
    }
}

void TLokAnzeigeSettingsPanel::auswahlAktualisieren()
{
    const THaltestelleAuswahl::Zustand& z = logik_.auswahl().zustand();
    // When the choice is closed, resetting the flag makes the next opening refill the lists and
    // position the frame again.
    if (!z.offen) {
        auswahlOffen_ = false;
        auswahl_->hide();
        return;
    }
    if (!auswahlOffen_) {
        auswahlOffen_ = true;
        const QSignalBlocker still(liste_);
        liste_->clear();
        liste_->addItems(z.namen);
        nummern_->clear();
        for (int nr : z.nummern) {
            nummern_->addItem(QString::number(nr));
        }
        ImSichtbarenZeigen(auswahl_, z.pos);
    }
    {
        const QSignalBlocker still(liste_);
        liste_->setCurrentRow(z.gewaehlt);
    }
    info_->setVisible(z.infoSichtbar);
    ok_->setEnabled(logik_.auswahl().OkEnabled());
}

void TLokAnzeigeSettingsPanel::aktualisieren()
{
    // The choice frame is updated first and also while the settings panel is closed.
    auswahlAktualisieren();
    const TLokAnzeigeSettings::Zustand& z = logik_.zustand();
    if (!z.offen) {
        warOffen_ = false;
        hide();
        return;
    }
    setFixedSize(z.groesse);
    // Example: a height of 260 puts both delete buttons at y 236, 20 pixels tall, leaving a
    // 4-pixel margin.
    const int unten = z.groesse.height() - 24;
    loeschenTaste_->setGeometry(5, unten, 20, 20);
    loeschen_->setGeometry(28, unten, 120, 20);
    loksLabel_->setVisible(z.mitHaltestelle);
    loks_->setVisible(z.mitHaltestelle);
    haltestelle_->setText(z.haltestelle);
    // Only a differing text is written, because setText moves the cursor to the end and would
    // disturb a user who is typing.
    if (kontakt_->text() != z.kontakt) {
        kontakt_->setText(z.kontakt);
    }
    zugeFuellen();
    // ImSichtbarenZeigen runs once per opening, so later refreshes leave the panel where it is.
    if (!warOffen_) {
        warOffen_ = true;
        ImSichtbarenZeigen(this, z.pos);
    }
}
