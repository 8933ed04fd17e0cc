/*
 * A movable settings frame for one plan element that shows the state of TElementEinstellungen and
 * passes edits on to it. The constructor creates every possible field at a fixed position; some
 * share a place, such as the accessory, program and jump-mark labels at y 29. aktualisieren shows
 * only the fields the state marks as visible. A second frame for choosing a program is built on
 * the parent widget and opened when the user clicks the read-only program field, which eventFilter
 * catches. The accessory table is filled from quelle_ when the panel opens with a list.
 */
#include "ui/TSettingsPanel.h"

#include "diagram/ElementEinstellungen.h"
#include "diagram/Kacheln.h"
#include "drivers/DriverContract.h"
#include "ui/Eingaben.h"
#include "ui/EditorWahlen.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPixmap>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Creates a label with an object name and a fixed geometry on parent.
QLabel* beschriftung(const QString& name, const QString& text, QRect wo, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(wo);
    return l;
}
} // namespace

TSettingsPanel::TSettingsPanel(TElementEinstellungen& logik, QWidget* parent) : VerschiebbarerRahmen(parent), logik_(logik)
{
    setObjectName(QStringLiteral("TSettingsPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    hide();
    kontaktLabel_ = beschriftung(QStringLiteral("KontaktNr_Label"), QStringLiteral("GleiskontaktNr"), {5, 6, 104, 18}, this);
    kontakt_ = ZiffernFeld(QStringLiteral("KontaktNrEdit"), 3, this);
    kontakt_->move(110, 4);
    magnetLabel_ =
        beschriftung(QStringLiteral("MagnetArtikelNr_Label"), QStringLiteral("MagnetArtikelNr"), {5, 29, 100, 18}, this);
    magnet_ = ZiffernFeld(QStringLiteral("MagnetArtikelNrEdit"), 3, this);
    magnet_->move(110, 27);
    richtung_ = new QCheckBox(this);
    richtung_->setObjectName(QStringLiteral("CheckboxRichtungtauschen"));
    richtung_->setGeometry(5, 49, 160, 18);
    loeschenTaste_ = new QToolButton(this);
    loeschenTaste_->setObjectName(QStringLiteral("LoesschenSpeedBtn"));
    loeschenTaste_->setIcon(QPixmap::fromImage(TastenBild(4)));
    loeschenTaste_->setGeometry(5, 67, 20, 20);
    loeschen_ = NeueTaste(QStringLiteral("&Elemet Lösschen"), QStringLiteral("LoesschenBtn"), this);
    loeschen_->setGeometry(28, 67, 120, 20);
    programmLabel_ =
        beschriftung(QStringLiteral("Ablaufsteuerung_Label"), QStringLiteral("Ablaufsteuerung"), {5, 29, 100, 18}, this);
    programm_ = new QLineEdit(this);
    programm_->setObjectName(QStringLiteral("AblaufsteuerungEdit"));
    programm_->setGeometry(5, 46, 110, 20);
    programm_->setReadOnly(true); // a click opens the choice of programs
    // The filter turns a mouse press on the read-only field into ProgrammWahlOeffnen.
    programm_->installEventFilter(this);
    programmOk_ = NeueTaste(QStringLiteral("&OK"), QStringLiteral("AblaufsteuerungOKBtn"), this);
    programmOk_->setGeometry(118, 46, 45, 20);
    sprungmarke_ = beschriftung(QStringLiteral("SprungmarkeNr_Label"), QString(), {5, 29, 160, 18}, this);
    listeLabel_ = beschriftung(QStringLiteral("MagnetArtVSTListeLabel"),
                               QStringLiteral("Magnetartikel_Nr auswählen oder aus Liste wählen"), {180, 8, 313, 18}, this);
    liste_ = MagnetArtikelTabelle(QStringLiteral("MagnetArtVST"), this);
    liste_->setGeometry(180, 30, 313, 430);
    listeOk_ = NeueTaste(QStringLiteral("&OK"), QStringLiteral("MagnetArtVSTOKBtn"), this);
    listeOk_->setGeometry(180, 468, 60, 24);

    // textEdited reports only typing, and editingFinished calls FeldVerlassen on Enter or when
    // focus leaves the field.
    connect(kontakt_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_.KontaktNrGeaendert(t); });
    connect(magnet_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_.MagnetArtNrGeaendert(t); });
    connect(kontakt_, &QLineEdit::editingFinished, this, [this] { logik_.FeldVerlassen(); });
    connect(magnet_, &QLineEdit::editingFinished, this, [this] { logik_.FeldVerlassen(); });
    connect(richtung_, &QCheckBox::clicked, this, [this](bool an) { logik_.RichtungGeaendert(an); });
    connect(loeschenTaste_, &QToolButton::clicked, this, [this] { logik_.Loeschen(); });
    connect(loeschen_, &QPushButton::clicked, this, [this] { logik_.Loeschen(); });
    connect(programmOk_, &QPushButton::clicked, this, [this] { logik_.ProgrammOk(programm_->text()); });
    connect(listeOk_, &QPushButton::clicked, this, [this] { logik_.ListeOk(); });
    // A click in the table first ends the field being edited, then takes column 0's text as the
    // accessory number; this assumes column 0 of the clicked row has an item.
    connect(liste_, &QTableWidget::cellClicked, this, [this](int zeile, int) {
        logik_.FeldVerlassen();
        logik_.MagnetArtNrGeaendert(liste_->item(zeile, 0)->text());
    });
    connect(&logik_, &TElementEinstellungen::changed, this, &TSettingsPanel::aktualisieren);
    programmWahlBauen();
}

void TSettingsPanel::programmWahlBauen()
{
    // Built on the parent widget, not in this panel, so it is shown and hidden on its own, also
    // while the panel itself is hidden.
    programmWahl_ = NeuerRahmen(QStringLiteral("TAblaufsteuerungPanel"), parentWidget());
    programmWahl_->setFixedSize(200, 180);
    auto* layout = new QVBoxLayout(programmWahl_);
    programmListe_ = new QListWidget(programmWahl_);
    programmListe_->setObjectName(QStringLiteral("AblaufsteuerungListBox"));
    layout->addWidget(programmListe_);
    QPushButton* ok = NeueTaste(QStringLiteral("Ok"), QStringLiteral("AblaufsteuerungOkButton"), programmWahl_);
    layout->addWidget(ok);
    // With no item selected, an empty name is passed to ProgrammGewaehlt.
    connect(ok, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = programmListe_->currentItem();
        logik_.ProgrammGewaehlt(item != nullptr ? item->text() : QString());
    });
}

bool TSettingsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the press, so the field does not handle it itself.
    if (watched == programm_ && event->type() == QEvent::MouseButtonPress) {
        logik_.ProgrammWahlOeffnen();
        return true;
    }
    return VerschiebbarerRahmen::eventFilter(watched, event);
}

// A field the logic corrected shows the corrected value; one being typed in keeps its cursor.
void TSettingsPanel::text(QLineEdit* feld, const QString& text)
{
    if (feld->text() != text) {
        feld->setText(text);
    }
}

void TSettingsPanel::listeFuellen()
{
    // Without quelle_, or when it returns null, the table is filled from an empty vector.
    const std::vector<MagRecord>* liste = quelle_ ? quelle_() : nullptr;
    MagnetArtikelTabelleFuellen(liste_, liste != nullptr ? *liste : std::vector<MagRecord>{});
}

void TSettingsPanel::aktualisieren()
{
    const TElementEinstellungen::Zustand& z = logik_.zustand();
    // The program choice is handled before the offen check, so it can show or hide while the panel
    // is closed; it is filled only when it becomes visible, so a row the user picked survives
    // later passes.
    if (!z.programmWahl) {
        programmWahl_->hide();
    } else if (!programmWahl_->isVisible()) {
        programmListe_->clear();
        programmListe_->addItems(z.programmNamen);
        const auto treffer = programmListe_->findItems(z.programm, Qt::MatchExactly);
        programmListe_->setCurrentItem(treffer.isEmpty() ? nullptr : treffer.first());
        QPalette farbe = programmWahl_->palette();
        // The colour comes from the state's string; if StringToColor yields no value, clBtnFace is
        // used.
        farbe.setColor(QPalette::Window, ToQColor(StringToColor(z.programmWahlFarbe).value_or(clBtnFace)));
        programmWahl_->setPalette(farbe);
        // Opens 20 pixels to the right of and 10 below the panel's own position.
        ImSichtbarenZeigen(programmWahl_, pos() + QPoint(20, 10));
    }
    if (!z.offen) {
        warOffen_ = false;
        hide();
        return;
    }
    if (!warOffen_) {
        // Opened (again, maybe for another element): fields, place and the list afresh.
        warOffen_ = true;
        // Size and place are set only when the panel opens, since they come from the state and can
        // differ for each element.
        setFixedSize(z.groesse);
        if (z.liste) {
            listeFuellen();
        }
        ImSichtbarenZeigen(this, z.pos);
    }
    kontaktLabel_->setVisible(z.kontaktSichtbar);
    kontakt_->setVisible(z.kontaktSichtbar);
    text(kontakt_, z.kontakt);
    magnetLabel_->setVisible(z.magnetSichtbar);
    magnetLabel_->setText(z.magnetLabel);
    magnet_->setVisible(z.magnetSichtbar);
    text(magnet_, z.magnet);
    richtung_->setVisible(z.richtungSichtbar);
    richtung_->setText(z.richtungText);
    richtung_->setChecked(z.richtung);
    loeschenTaste_->setVisible(z.loeschenSichtbar);
    loeschen_->setVisible(z.loeschenSichtbar);
    programmLabel_->setVisible(z.programmSichtbar);
    programm_->setVisible(z.programmSichtbar);
    programmOk_->setVisible(z.programmSichtbar);
    text(programm_, z.programm);
    sprungmarke_->setVisible(!z.sprungmarke.isEmpty());
    sprungmarke_->setText(z.sprungmarke);
    // The label, the table and its OK key are shown or hidden together, following z.liste.
    for (QWidget* w : std::initializer_list<QWidget*>{listeLabel_, liste_, listeOk_}) {
        w->setVisible(z.liste);
    }
}
