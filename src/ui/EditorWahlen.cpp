/*
 * Builds three floating choosers on the editor window (a contact-number chooser, an
 * accessory-number chooser with an optional accessory table, and a track-colour panel) and keeps
 * them in step with the editor. Each control writes its choice into the editor and then reads back
 * the number or colour in effect. The editor's `changed` signal drives `aktualisieren`, which
 * shows each chooser only in its mode, fills the accessory table just before that chooser appears,
 * and syncs the fields and colour keys. The table's rows come from the function set through
 * `setMagnetArtikelQuelle`.
 */
#include "ui/EditorWahlen.h"

#include "diagram/GleisbildEditor.h"
#include "drivers/DriverContract.h"
#include "diagram/Kacheln.h"
#include "ui/Eingaben.h"

#include <QFont>
#include <QHeaderView>
#include <QTableWidget>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

QTableWidget* MagnetArtikelTabelle(const QString& name, QWidget* parent)
{
    // Three columns with no row header. Selection takes whole rows and editing is off, so a click
    // only chooses.
    auto* t = new QTableWidget(0, 3, parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels({QStringLiteral("Adresse"), QStringLiteral("Name"), QStringLiteral("Protokoll")});
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void MagnetArtikelTabelleFuellen(QTableWidget* tabelle, const std::vector<MagRecord>& liste)
{
    // The row count is set first so every `setItem` below has a row to land in. An empty list
    // leaves zero rows.
    tabelle->setRowCount(static_cast<int>(liste.size()));
    for (int r = 0; r < tabelle->rowCount(); ++r) {
        const MagRecord& m = liste[static_cast<size_t>(r)];
        tabelle->setItem(r, 0, new QTableWidgetItem(QString::number(m.Addr)));
        tabelle->setItem(r, 1, new QTableWidgetItem(m.Name));
        tabelle->setItem(r, 2, new QTableWidgetItem(m.Protokoll));
    }
}

EditorWahlen::EditorWahlen(TGleisbildEditor& editor, QWidget* fenster) : QObject(fenster), editor_(editor), fenster_(fenster)
{
    // One builder serves both number choosers; the flag picks which editor calls the arrows and
    // the field make.
    kontakt_ = nummernWahl(QStringLiteral("TKontaktNrAuswahlGroupBox"), kontaktFeld_, true);
    magnet_ = nummernWahl(QStringLiteral("TMagnetArtNrAuswahlGroupBox"), magnetFeld_, false);
    magnetText_ = new QLabel(QStringLiteral("Magnetartikel_Nr auswählen oder aus Liste wählen"), magnet_);
    magnetListe_ = MagnetArtikelTabelle(QStringLiteral("MagnetArtListe"), magnet_);
    // This cast relies on `nummernWahl` installing a `QGridLayout`. The field and arrows fill rows
    // 0 and 1, so the hint and the table go to rows 2 and 3 across both columns.
    auto* g = static_cast<QGridLayout*>(magnet_->layout());
    g->addWidget(magnetText_, 2, 0, 1, 2);
    g->addWidget(magnetListe_, 3, 0, 1, 2);
    // Column 0 holds the address as `QString::number` wrote it, so `toInt` gets it back. It goes
    // to the editor with the name from column 1.
    connect(magnetListe_, &QTableWidget::cellClicked, this, [this](int zeile, int) {
        editor_.MagnetArtikelAusListe(magnetListe_->item(zeile, 0)->text().toInt(), magnetListe_->item(zeile, 1)->text());
    });
    farbe_ = farbPanel();
    connect(&editor_, &TGleisbildEditor::changed, this, &EditorWahlen::aktualisieren);
}

QFrame* EditorWahlen::nummernWahl(const QString& name, QLineEdit*& feld, bool kontakt)
{
    QFrame* f = NeuerRahmen(name, fenster_);
    // Fixed at 93×70 and placed at 100,100 until dragged. `magnetListeFuellen` later resizes the
    // accessory chooser.
    f->setFixedSize(93, 70);
    f->move(100, 100);
    feld = ZiffernFeld(QStringLiteral("NrAuswahlEdit"), 3, f);
    auto* hoch = new QToolButton(f);
    hoch->setObjectName(QStringLiteral("HochBtn"));
    hoch->setArrowType(Qt::UpArrow);
    auto* runter = new QToolButton(f);
    runter->setObjectName(QStringLiteral("RunterBtn"));
    runter->setArrowType(Qt::DownArrow);
    auto* g = new QGridLayout(f);
    g->addWidget(feld, 0, 0, 2, 1);
    g->addWidget(hoch, 0, 1);
    g->addWidget(runter, 1, 1);
    connect(hoch, &QToolButton::clicked, this,
            [this, kontakt] { kontakt ? editor_.KontaktNrHoch() : editor_.MagnetArtNrHoch(); });
    connect(runter, &QToolButton::clicked, this,
            [this, kontakt] { kontakt ? editor_.KontaktNrRunter() : editor_.MagnetArtNrRunter(); });
    QLineEdit* e = feld;
    // An empty field gives 0 from `toInt`. After the editor takes or refuses the number, the field
    // is rewritten with the editor's current number, so a refused entry is replaced at once.
    connect(e, &QLineEdit::editingFinished, this, [this, e, kontakt] {
        const int nr = e->text().toInt();
        kontakt ? editor_.KontaktNrEingeben(nr) : editor_.MagnetArtNrEingeben(nr);
        e->setText(QString::number(kontakt ? editor_.GewaehlteKontaktNr : editor_.GewaehlteMagnetArtNr));
    });
    return f;
}

QFrame* EditorWahlen::farbPanel()
{
    QFrame* f = NeuerRahmen(QStringLiteral("TGleisFarbePanel"), fenster_);
    f->setFixedSize(100, 90);
    f->move(100, 100);
    auto* titel = new QLabel(QStringLiteral("Gleisfarbe ändern"), f);
    QFont klein = titel->font();
    klein.setPointSizeF(klein.pointSizeF() * 0.8); // the panel is 100 pixels wide
    titel->setFont(klein);
    titel->setGeometry(4, 3, 94, 18);
    // Seven keys with colour values i*9, that is 0 to 54. Keys 0–3 sit in the row at top 25 and
    // keys 4–6 at top 50, at left 5 + column*23. For example, i = 5 is column 1, so it sits at
    // 28,50 with value 45.
    for (int i = 0; i < 7; ++i) {
        const int farbe = i * 9;
        auto* k = new QToolButton(f);
        k->setObjectName(QStringLiteral("FarbeBtn%1").arg(farbe));
        k->setGeometry(i < 4 ? 5 + i * 23 : 5 + (i - 4) * 23, i < 4 ? 25 : 50, 20, 20);
        k->setIcon(QPixmap::fromImage(TastenBild(10 + i)));
        k->setCheckable(true);
        // The key refreshes right away so that only the chosen key stays checked.
        connect(k, &QToolButton::clicked, this, [this, farbe] {
            editor_.GewaehlteGleisFarbe = farbe;
            aktualisieren();
        });
    }
    return f;
}

// The list is read from the driver each time the chooser opens; without one the chooser is small.
void EditorWahlen::magnetListeFuellen()
{
    // No source set and a source returning nullptr are treated alike: the hint and table are
    // hidden.
    const std::vector<MagRecord>* liste = quelle_ ? quelle_() : nullptr;
    magnetText_->setVisible(liste != nullptr);
    magnetListe_->setVisible(liste != nullptr);
    // 330×300 with the list, 100×93 without it.
    magnet_->setFixedSize(liste != nullptr ? QSize(330, 300) : QSize(100, 93));
    if (liste == nullptr) {
        return;
    }
    MagnetArtikelTabelleFuellen(magnetListe_, *liste);
}

void EditorWahlen::aktualisieren()
{
    // A closed editor counts as run mode, which hides all three choosers.
    const BildModus modus = editor_.Offen() ? editor_.Modus() : BildModus::Betrieb;
    const auto zeigen = [](QFrame* f, bool an) {
        // The panel is raised only when its visibility changes, so repeated refreshes leave the
        // stacking alone.
        if (an != f->isVisible()) {
            f->setVisible(an);
            f->raise();
        }
    };
    zeigen(kontakt_, modus == BildModus::KontaktNummern);
    // The table is filled only as the chooser goes from hidden to shown, and before `zeigen`, so
    // it opens at its final size. While it stays open, refreshes leave the rows as they are.
    if (modus == BildModus::MagnetArtNummern && !magnet_->isVisible()) {
        magnetListeFuellen();
    }
    zeigen(magnet_, modus == BildModus::MagnetArtNummern);
    zeigen(farbe_, modus == BildModus::GleisFarbe && editor_.FarbPanelOffen);
    // The fields show the number in effect, also after a refused typed one.
    if (!kontaktFeld_->hasFocus()) {
        kontaktFeld_->setText(QString::number(editor_.GewaehlteKontaktNr));
    }
    if (!magnetFeld_->hasFocus()) {
        magnetFeld_->setText(QString::number(editor_.GewaehlteMagnetArtNr));
    }
    // The checked key is the one whose name matches the chosen colour. A colour outside 0, 9, … 54
    // leaves none checked.
    for (auto* k : farbe_->findChildren<QToolButton*>()) {
        k->setChecked(k->objectName() == QStringLiteral("FarbeBtn%1").arg(editor_.GewaehlteGleisFarbe));
    }
}
