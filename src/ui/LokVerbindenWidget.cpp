/*
 * Builds the locomotive-linking panel and keeps it in step with a LokVerbindenPanel. The sort keys
 * re-sort the logic's list and redraw. A change of row selects that locomotive in the logic and
 * shows its data lines. The two check boxes write straight into the logic's take-over flags, and
 * the two lower keys only re-emit as the verbinden and schliessen signals. neuAnzeigen reads
 * everything back from the logic, and zeilenFuellen rebuilds the table without feeding its own row
 * changes back into the logic.
 */
#include "ui/LokVerbindenWidget.h"

#include "ui/Eingaben.h"

#include "vehicles/LokVerbindenPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

LokVerbindenWidget::LokVerbindenWidget(LokVerbindenPanel& logic, QWidget* parent) : QWidget(parent), logic_(logic)
{
    setObjectName(QStringLiteral("LokVerbindenPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* hinweis = new QLabel(QString::fromUtf8(LokVerbindenPanel::Hinweis), this);
    hinweis->setObjectName(QStringLiteral("LokVerbindenHinweis"));
    layout->addWidget(hinweis);

    auto* sortieren = new QHBoxLayout;
    // Label and sort order of each key; the object name uses the trimmed label, so "Adresse "
    // gives "SortierenAdresse".
    const std::pair<const char*, LokVerbindenPanel::Sortierung> schluessel[] = {
        {"ID", LokVerbindenPanel::Sortierung::Id},
        {"Name", LokVerbindenPanel::Sortierung::Name},
        {"Adresse ", LokVerbindenPanel::Sortierung::Adresse},
    };
    for (const auto& [text, sortierung] : schluessel) {
        QPushButton* b = NeueTaste(QString::fromLatin1(text), QStringLiteral("Sortieren") + QString::fromLatin1(text).trimmed(), this);
        // The sort order is captured by value, so each key keeps its own; rows move after sorting,
        // so the whole view is rebuilt.
        connect(b, &QPushButton::clicked, this, [this, s = sortierung] {
            logic_.Sortieren(s);
            neuAnzeigen();
        });
        sortieren->addWidget(b);
    }
    sortieren->addStretch(1);
    layout->addLayout(sortieren);

    auto* mitte = new QHBoxLayout;
    // Starts with no rows; zeilenFuellen sets the row count from the logic's list.
    liste_ = new QTableWidget(0, 3, this);
    liste_->setObjectName(QStringLiteral("ZentralenLoks"));
    liste_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Adresse")});
    liste_->verticalHeader()->hide();
    liste_->horizontalHeader()->setStretchLastSection(true);
    liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste_->setSelectionMode(QAbstractItemView::SingleSelection);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // List and data share the width 3:2.
    mitte->addWidget(liste_, 3);
    daten_ = new QPlainTextEdit(this);
    daten_->setObjectName(QStringLiteral("ZentralenLokDaten"));
    daten_->setReadOnly(true);
    mitte->addWidget(daten_, 2);
    layout->addLayout(mitte, 1);

    auto* unten = new QHBoxLayout;
    name_ = new QCheckBox(QStringLiteral("Lokname übernemen"), this);
    name_->setObjectName(QStringLiteral("LoknameUbernehmen"));
    funktionen_ = new QCheckBox(QStringLiteral("Funktionen übernemen"), this);
    funktionen_->setObjectName(QStringLiteral("FunktionenUbernehmen"));
    QPushButton* verbinden = NeueTaste(QStringLiteral("Lok verbinden "), QStringLiteral("LokVerbindenOk"), this);
    QPushButton* abbrechen = NeueTaste(QStringLiteral("Abbrechen"), QStringLiteral("LokVerbindenAbbrechen"), this);
    unten->addWidget(name_);
    unten->addWidget(funktionen_);
    unten->addStretch(1);
    unten->addWidget(verbinden);
    unten->addWidget(abbrechen);
    layout->addLayout(unten);

    // Only the new current row is taken from currentCellChanged; it is handed to the logic as it
    // stands, and the data text is read back after the choice.
    connect(liste_, &QTableWidget::currentCellChanged, this, [this](int zeile) {
        logic_.Auswaehlen(zeile);
        daten_->setPlainText(logic_.AuswahlText().join(u'\n'));
    });
    // The flags are written without a redraw; neuAnzeigen later sets the boxes from these same
    // flags.
    connect(name_, &QCheckBox::toggled, this, [this](bool an) { logic_.NameUebernehmen = an; });
    connect(funktionen_, &QCheckBox::toggled, this, [this](bool an) { logic_.FunktionenUebernehmen = an; });
    // Signal-to-signal connections: the keys only forward to whoever listens on the panel's
    // signals.
    connect(verbinden, &QPushButton::clicked, this, &LokVerbindenWidget::verbinden);
    connect(abbrechen, &QPushButton::clicked, this, &LokVerbindenWidget::schliessen);
}

void LokVerbindenWidget::neuAnzeigen()
{
    zeilenFuellen();
    // setChecked emits toggled, which writes the same value back into the logic.
    name_->setChecked(logic_.NameUebernehmen);
    funktionen_->setChecked(logic_.FunktionenUebernehmen);
    daten_->setPlainText(logic_.AuswahlText().join(u'\n'));
}

void LokVerbindenWidget::zeilenFuellen()
{
    // Without the blocker, setRowCount and setCurrentCell would emit currentCellChanged and call
    // Auswaehlen with passing rows, changing the logic's choice while the table is refilled.
    const QSignalBlocker stumm(liste_);
    const auto& loks = logic_.Loks();
    liste_->setRowCount(static_cast<int>(loks.size()));
    for (int i = 0; i < static_cast<int>(loks.size()); ++i) {
        const ZentralenLok& lok = loks[static_cast<size_t>(i)];
        const QString zellen[] = {lok.Id, lok.Name, QString::number(lok.Adresse)};
        for (int s = 0; s < 3; ++s) {
            // The table takes ownership of each new item and deletes the one it replaces.
            liste_->setItem(i, s, new QTableWidgetItem(zellen[s]));
        }
    }
    liste_->setCurrentCell(logic_.Auswahl(), 0);
    // With no choice (Auswahl below 0) the current cell is cleared and no row may stay highlighted
    // either.
    if (logic_.Auswahl() < 0) {
        liste_->clearSelection();
    }
}
