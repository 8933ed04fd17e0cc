/*
 * Builds and drives the station editor window over THaltestellen. The constructor creates the
 * tree, then the four right-hand pages in a stack whose order matches Seite, then the menus and
 * tool bar, and connects every input to a logic call. Each changed signal from the logic runs
 * anzeigen. anzeigen sets fuellen_, refreshes the tree, picks the page from the running search,
 * the chosen route or the chosen station, and enables or disables keys and actions. Widget signals
 * caught while fuellen_ is set are ignored, so filling the widgets never feeds back into the
 * logic.
 */
#include "ui/THaltestellenForm.h"

#include "ui/FensterSichtbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Stack indices. They hold only because the constructor adds the pages in exactly this order:
// empty page, station, deleted station, route, search.
enum Seite { Leer = 0, Station = 1, Geloescht = 2, Route = 3, Suche = 4 };
// Every tree item keeps its station ID under StationRolle and its route ID under RoutenRolle.
// Station items store -1 as route ID, which knotenGewaehlt turns into no route and knotenGeaendert
// skips.
constexpr int StationRolle = Qt::UserRole;
constexpr int RoutenRolle = Qt::UserRole + 1;

QListWidget* liste(const QString& name, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    return l;
}

// Replaces the rows only when the count or a text differs, so an unchanged list keeps its current
// row and scroll position across refreshes. Example: rows A, B against A, C differ at index 1, so
// the list is cleared and refilled.
void zeilenSetzen(QListWidget* l, const QStringList& zeilen)
{
    if (l->count() == zeilen.size()) {
        bool gleich = true;
        for (int i = 0; i < zeilen.size() && gleich; ++i) {
            gleich = l->item(i)->text() == zeilen[i];
        }
        if (gleich) {
            return;
        }
    }
    l->clear();
    l->addItems(zeilen);
}

// A line edit whose right mouse button empties the sound file.
class SoundFeld : public QLineEdit {
public:
    // Read-only, so the file name changes only through the logic's sound choice or removal.
    SoundFeld(THaltestellen& logic, QWidget* parent) : QLineEdit(parent), logic_(logic) { setReadOnly(true); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // A right click removes the sound through the logic and never reaches QLineEdit, so no
        // text selection starts.
        if (event->button() == Qt::RightButton) {
            logic_.SoundLoeschen();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }
    // Left empty so the right click opens no context menu on top of the removal.
    void contextMenuEvent(QContextMenuEvent*) override {}

private:
    THaltestellen& logic_;
};

} // namespace

THaltestellenForm::THaltestellenForm(THaltestellen& logic, QWidget* parent) : QWidget(parent, Qt::Window), logic_(logic)
{
    setObjectName(QStringLiteral("HaltestellenForm"));
    setWindowTitle(QStringLiteral("Haltestellen"));
    resize(980, 640);
    auto* layout = new QVBoxLayout(this);

    baum_ = new QTreeWidget(this);
    baum_->setObjectName(QStringLiteral("HaltestellenVST"));
    baum_->setHeaderHidden(true);
    baum_->setContextMenuPolicy(Qt::ActionsContextMenu);
    baum_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    neuName_ = new QLineEdit(THaltestellen::NeuerNameVorgabe(), this);
    neuName_->setObjectName(QStringLiteral("NeueHaltestelleEdit"));
    einfuegen_ = new QPushButton(QStringLiteral("Einfügen"), this);
    einfuegen_->setObjectName(QStringLiteral("EinfuegenButton"));
    auto* links = new QWidget(this);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->addWidget(baum_, 1);
    auto* neuZeile = new QHBoxLayout;
    neuZeile->addWidget(neuName_, 1);
    neuZeile->addWidget(einfuegen_);
    linksLayout->addLayout(neuZeile);

    seiten_ = new QStackedWidget(this);
    seiten_->setObjectName(QStringLiteral("HaltestellenSeiten"));
    seiten_->addWidget(new QWidget(seiten_));
    seiten_->addWidget(stationsSeite());
    seiten_->addWidget(geloeschtSeite());
    seiten_->addWidget(routenSeite());
    seiten_->addWidget(suchSeite());

    auto* teiler = new QSplitter(this);
    teiler->addWidget(links);
    teiler->addWidget(seiten_);
    teiler->setStretchFactor(1, 1);
    teiler->setSizes({320, 660});
    menues(layout);
    layout->addWidget(teiler, 1);
    schliessen_ = new QPushButton(QStringLiteral("Haltestelleneditor schließen"), this);
    schliessen_->setObjectName(QStringLiteral("SchliessenButton"));
    layout->addWidget(schliessen_, 0, Qt::AlignRight);

    // The default name comes back only when the station was inserted. On failure the typed name
    // stays in the field for correcting.
    connect(einfuegen_, &QPushButton::clicked, this, [this] {
        if (logic_.HaltestelleEinfuegen(neuName_->text())) {
            neuName_->setText(THaltestellen::NeuerNameVorgabe());
        }
    });
    // Selecting a tree item chooses a station or route in the logic. The setCurrentItem calls made
    // by baumAnzeigen are skipped through fuellen_.
    connect(baum_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!fuellen_) {
            knotenGewaehlt(item);
        }
    });
    // itemChanged fires both for a check box toggle and for a finished rename.
    connect(baum_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!fuellen_) {
            knotenGeaendert(item);
        }
    });
    // Closing goes through closeEvent, so the logic can still refuse.
    connect(schliessen_, &QPushButton::clicked, this, &QWidget::close);
    connect(&logic_, &THaltestellen::changed, this, &THaltestellenForm::anzeigen);
    // Fills the widgets once from the logic's present state.
    anzeigen();
}

void THaltestellenForm::menues(QVBoxLayout* layout)
{
    auto* leiste = new QMenuBar(this);
    auto* werkzeuge = new QToolBar(this);
    werkzeuge->setObjectName(QStringLiteral("HaltestellenToolBar"));
    // Each action is parented to the form and runs the given lambda when triggered. menues adds
    // the same action object to a menu, the tool bar and the tree, so one setEnabled call affects
    // all three places.
    const auto aktion = [this](const QString& text, auto wirkung) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, wirkung);
        return a;
    };
    QMenu* haltestelle = leiste->addMenu(QStringLiteral("&Haltestelle"));
    stationsAktionen_ = {
        aktion(QStringLiteral("Neue Haltestelle erstellen"),
               [this] {
                   neuName_->setFocus();
                   neuName_->selectAll();
               }),
        aktion(QStringLiteral("Haltestelle Löschen"), [this] { logic_.HaltestelleLoeschen(); }),
    };
    QMenu* fahrstrasse = leiste->addMenu(QStringLiteral("&Fahrstraße"));
    QAction* suchen = aktion(QStringLiteral("&Neue Fahrstraßen Erstellen"), [this] { logic_.NeueFahrstrassenErstellen(); });
    QAction* umbenennen = aktion(QStringLiteral("&Fahrstraßen Namen ändern"), [this] {
        // Only route items have a parent and are made editable; station items are top level. The
        // edit ends in itemChanged and so in knotenGeaendert.
        if (QTreeWidgetItem* item = baum_->currentItem(); item != nullptr && item->parent() != nullptr) {
            baum_->editItem(item);
        }
    });
    QAction* loeschen = aktion(QStringLiteral("Fahrstraße &Lösschen"), [this] { logic_.FahrstrasseLoeschen(); });
    // Its text comes from the logic and is set again in anzeigen after each toggle.
    anzeigeAktion_ = aktion(logic_.AnzeigeMenueText(), [this] { logic_.AnzeigeUmschalten(); });
    QAction* manuell = aktion(QStringLiteral("Fahrstrasse manuel erstellen"), [this] { logic_.ManuellErstellen(); });
    routenAktionen_ = {suchen, umbenennen, loeschen, anzeigeAktion_, manuell};
    QMenu* datei = leiste->addMenu(QStringLiteral("&Datei"));
    QAction* speichern = aktion(QStringLiteral("Alles speichern"), [this] { logic_.AllesSpeichern(); });
    schliessenAktion_ = aktion(QStringLiteral("Haltestelleneditor schließen"), [this] { close(); });
    for (QAction* a : stationsAktionen_) {
        haltestelle->addAction(a);
        werkzeuge->addAction(a);
        // The tree uses Qt::ActionsContextMenu, so its right-click menu lists the actions added
        // here.
        baum_->addAction(a);
    }
    for (QAction* a : routenAktionen_) {
        fahrstrasse->addAction(a);
        werkzeuge->addAction(a);
        baum_->addAction(a);
    }
    datei->addAction(speichern);
    datei->addAction(schliessenAktion_);
    werkzeuge->addAction(speichern);
    // setMenuBar puts the bar above every layout item. The tool bar is added before the splitter,
    // so it sits between the menu bar and the splitter.
    layout->setMenuBar(leiste);
    layout->addWidget(werkzeuge);
}

QWidget* THaltestellenForm::stationsSeite()
{
    auto* seite = new QWidget(seiten_);
    seite->setObjectName(QStringLiteral("StationPanel"));
    art_ = new QComboBox(seite);
    art_->setObjectName(QStringLiteral("ArtComboBox"));
    art_->addItems(THaltestellen::ArtListe());
    warte_ = new QComboBox(seite);
    warte_->setObjectName(QStringLiteral("WarteZeitComboBox"));
    warte_->addItems(THaltestellen::WarteListe());
    lautsprecher_ = new QComboBox(seite);
    lautsprecher_->setObjectName(QStringLiteral("LautsprecherComboBox"));
    sound_ = new SoundFeld(logic_, seite);
    sound_->setObjectName(QStringLiteral("SoundDateiEdit"));
    sound_->setToolTip(QStringLiteral("Rechtsklick: Sound Datei entfernen"));
    auto* soundWaehlen = new QPushButton(QStringLiteral("..."), seite);
    soundWaehlen->setObjectName(QStringLiteral("SoundDateiButton"));
    auto* soundTesten = new QPushButton(QStringLiteral("Test"), seite);
    soundTesten->setObjectName(QStringLiteral("SoundTestButton"));
    soundLange_ = new QLabel(seite);
    soundLange_->setObjectName(QStringLiteral("SoundLangeLabel"));
    erlaubt_ = liste(QStringLiteral("ErlaubteZugeListBox"), seite);

    auto* g = new QGridLayout(seite);
    g->addWidget(new QLabel(QStringLiteral("Art"), seite), 0, 0);
    g->addWidget(art_, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Wartezeit (ms)"), seite), 1, 0);
    g->addWidget(warte_, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Lautsprecher"), seite), 2, 0);
    g->addWidget(lautsprecher_, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Sound Datei"), seite), 3, 0);
    g->addWidget(sound_, 3, 1);
    g->addWidget(soundWaehlen, 3, 2);
    g->addWidget(soundTesten, 3, 3);
    g->addWidget(soundLange_, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Loks die hierhin fahren durfen"), seite), 5, 0, 1, 4);
    g->addWidget(erlaubt_, 6, 0, 1, 4);
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);

    // Wraps a field setter. It ignores index -1, which the box reports when cleared or when
    // nothing matches, and it ignores changes made while fuellen_ is set. Otherwise it sets the
    // field and tells the logic through FelderGeaendert.
    const auto geaendert = [this](auto setzen) {
        return [this, setzen](int index) {
            if (!fuellen_ && index >= 0) {
                setzen(index);
                logic_.FelderGeaendert();
            }
        };
    };
    connect(art_, &QComboBox::currentIndexChanged, this,
            geaendert([this](int i) { logic_.Felder.Art = THaltestellen::ArtListe().value(i); }));
    connect(warte_, &QComboBox::currentIndexChanged, this,
            geaendert([this](int i) { logic_.Felder.WarteZeit = (i + 1) * 1000; }));
    connect(lautsprecher_, &QComboBox::currentIndexChanged, this,
            geaendert([this](int i) { logic_.Felder.Lautsprecher = lautsprecher_->itemData(i).toInt(); }));
    connect(soundWaehlen, &QPushButton::clicked, this, [this] { logic_.SoundWaehlen(); });
    connect(soundTesten, &QPushButton::clicked, this, [this] { logic_.SoundTesten(); });
    return seite;
}

QWidget* THaltestellenForm::geloeschtSeite()
{
    auto* seite = new QWidget(seiten_);
    seite->setObjectName(QStringLiteral("GeloeschtPanel"));
    geloescht_ = new QLabel(seite);
    geloescht_->setObjectName(QStringLiteral("GeloeschtLabel"));
    geloescht_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto* wiederherstellen = new QPushButton(QStringLiteral("Wiederherstellen"), seite);
    wiederherstellen->setObjectName(QStringLiteral("WiederherstellenButton"));
    auto* l = new QVBoxLayout(seite);
    l->addWidget(geloescht_);
    l->addWidget(wiederherstellen, 0, Qt::AlignLeft);
    l->addStretch(1);
    connect(wiederherstellen, &QPushButton::clicked, this, [this] { logic_.Wiederherstellen(); });
    return seite;
}

QWidget* THaltestellenForm::routenSeite()
{
    auto* seite = new QWidget(seiten_);
    seite->setObjectName(QStringLiteral("RoutenPanel"));
    richtung_ = new QPushButton(seite);
    richtung_->setObjectName(QStringLiteral("RichtungButton"));
    richtung_->setFlat(true);
    richtungZiel_ = new QPushButton(seite);
    richtungZiel_->setObjectName(QStringLiteral("RichtungZielButton"));
    richtungZiel_->setFlat(true);
    routenZeile_ = new QLabel(seite);
    routenZeile_->setObjectName(QStringLiteral("FahrstrasseLabel"));
    QFont fett = routenZeile_->font();
    fett.setBold(true);
    routenZeile_->setFont(fett);
    elemente_ = liste(QStringLiteral("ElementeListBox"), seite);
    weichen_ = liste(QStringLiteral("WeichenListBox"), seite);
    furAlle_ = liste(QStringLiteral("FurAlleZugeListBox"), seite);
    zuge_ = liste(QStringLiteral("ZugeListBox"), seite);

    auto* g = new QGridLayout(seite);
    auto* richtungen = new QHBoxLayout;
    richtungen->addWidget(richtung_);
    richtungen->addWidget(richtungZiel_);
    richtungen->addStretch(1);
    g->addLayout(richtungen, 0, 0, 1, 2);
    g->addWidget(routenZeile_, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Elemente"), seite), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Weichen und Signale"), seite), 2, 1);
    g->addWidget(elemente_, 3, 0);
    g->addWidget(weichen_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Magnetartikel stellen für alle Zuge"), seite), 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Zuge die diese Fahrstrasse fahren"), seite), 4, 1);
    g->addWidget(furAlle_, 5, 0);
    g->addWidget(zuge_, 5, 1);

    // RichtungUmschalten is called with false from richtung_ and with true from richtungZiel_.
    connect(richtung_, &QPushButton::clicked, this, [this] { logic_.RichtungUmschalten(false); });
    connect(richtungZiel_, &QPushButton::clicked, this, [this] { logic_.RichtungUmschalten(true); });
    connect(zuge_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { logic_.ZugDoppelklick(zuge_->row(item)); });
    return seite;
}

QWidget* THaltestellenForm::suchSeite()
{
    auto* seite = new QWidget(seiten_);
    seite->setObjectName(QStringLiteral("SuchPanel"));
    suchText_ = new QLabel(seite);
    suchText_->setObjectName(QStringLiteral("SuchLabel"));
    neu_ = liste(QStringLiteral("FahrstrasseNeuVST"), seite);
    weiter_ = liste(QStringLiteral("FahrstrasseWeiterVST"), seite);
    uebernehmen_ = new QPushButton(QStringLiteral("&Übernehmen "), seite);
    uebernehmen_->setObjectName(QStringLiteral("UebernehmenButton"));
    erweitern_ = new QPushButton(QStringLiteral("&Fahrstrasse erweitern"), seite);
    erweitern_->setObjectName(QStringLiteral("ErweiternButton"));
    zufuegen_ = new QPushButton(QStringLiteral("Fahrstrasse zufügen"), seite);
    zufuegen_->setObjectName(QStringLiteral("ZufuegenButton"));
    abbrechen_ = new QPushButton(QStringLiteral("&Abbrechen"), seite);
    abbrechen_->setObjectName(QStringLiteral("AbbrechenButton"));

    auto* g = new QGridLayout(seite);
    g->addWidget(suchText_, 0, 0, 1, 2);
    g->addWidget(neu_, 1, 0);
    g->addWidget(weiter_, 1, 1);
    auto* keys = new QHBoxLayout;
    for (QPushButton* k : {uebernehmen_, erweitern_, zufuegen_, abbrechen_}) {
        keys->addWidget(k);
    }
    keys->addStretch(1);
    g->addLayout(keys, 2, 0, 1, 2);

    // A row picked in either search list is passed to the logic. Rows set by suchListenAnzeigen
    // are skipped through fuellen_.
    connect(neu_, &QListWidget::currentRowChanged, this, [this](int zeile) {
        if (!fuellen_) {
            logic_.NeueWaehlen(zeile);
        }
    });
    connect(weiter_, &QListWidget::currentRowChanged, this, [this](int zeile) {
        if (!fuellen_) {
            logic_.WeiterWaehlen(zeile);
        }
    });
    connect(uebernehmen_, &QPushButton::clicked, this, [this] { logic_.Uebernehmen(); });
    connect(erweitern_, &QPushButton::clicked, this, [this] { logic_.Erweitern(); });
    connect(zufuegen_, &QPushButton::clicked, this, [this] { logic_.Zufuegen(); });
    connect(abbrechen_, &QPushButton::clicked, this, [this] { logic_.Abbrechen(); });
    return seite;
}

void THaltestellenForm::zeigen()
{
    // The tree is requested first, so the window opens with current content.
    logic_.HaltestellenBaumFullen();
    FensterSichtbar(*this, true);
    activateWindow();
}

void THaltestellenForm::closeEvent(QCloseEvent* event)
{
    // A hidden window closes without asking. A visible one stays open when Schliessen returns
    // false.
    if (isVisible() && !logic_.Schliessen()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- showing the logic -----------------------------------------------------------------------------

void THaltestellenForm::anzeigen()
{
    // Stays set until the end, so every widget signal raised by the refresh below is ignored,
    // including the tree's selection change.
    fuellen_ = true;
    baumAnzeigen();
    const THaltestellen::Bearbeitung b = logic_.bearbeitung();
    const bool frei = b == THaltestellen::Bearbeitung::Keine;
    // Pages are chosen in this order: running search, chosen route, chosen station, otherwise the
    // empty page. stationAnzeigen picks between the station page and the deleted page itself.
    if (b == THaltestellen::Bearbeitung::Suche) {
        suchListenAnzeigen();
        seiten_->setCurrentIndex(Suche);
    } else if (logic_.GewaehlteFahrstrasse()) {
        routeAnzeigen();
        seiten_->setCurrentIndex(Route);
    } else if (logic_.GewaehlteHaltestelle()) {
        stationAnzeigen();
    } else {
        seiten_->setCurrentIndex(Leer);
    }
    // While any edit runs (b is not Keine), the tree, the new-station input, the close key, the
    // close action and the station actions are locked.
    baum_->setEnabled(frei);
    neuName_->setEnabled(frei);
    einfuegen_->setEnabled(frei);
    schliessen_->setEnabled(frei);
    schliessenAktion_->setEnabled(frei);
    for (QAction* a : stationsAktionen_) {
        a->setEnabled(frei);
    }
    for (QAction* a : routenAktionen_) {
        // Route actions also need a chosen station.
        a->setEnabled(frei && logic_.GewaehlteHaltestelle().has_value());
    }
    // Runs after the loop above and overrides it for this action, because the display toggle needs
    // no chosen station.
    anzeigeAktion_->setEnabled(frei);
    anzeigeAktion_->setText(logic_.AnzeigeMenueText());
    fuellen_ = false;
}

namespace {

// The same stations and routes in the same order: the tree is updated in place.
bool gleicheForm(const std::vector<THaltestellen::StationsKnoten>& a, const std::vector<THaltestellen::StationsKnoten>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Only IDs and counts are compared. Names and the deleted and hidden flags may differ;
        // they are then rewritten in place.
        if (a[i].HaltestelleID != b[i].HaltestelleID || a[i].Routen.size() != b[i].Routen.size()) {
            return false;
        }
        for (size_t j = 0; j < a[i].Routen.size(); ++j) {
            if (a[i].Routen[j].FahrstrasseID != b[i].Routen[j].FahrstrasseID) {
                return false;
            }
        }
    }
    return true;
}

void stationSetzen(QTreeWidgetItem* item, const THaltestellen::StationsKnoten& s)
{
    item->setText(0, s.Name);
    item->setData(0, StationRolle, s.HaltestelleID);
    item->setData(0, RoutenRolle, -1);
    // Deleted stations are shown red. An empty brush returns the item to the default colour.
    item->setForeground(0, s.Geloescht ? QBrush(Qt::red) : QBrush());
}

void routeSetzen(QTreeWidgetItem* item, int stationId, const THaltestellen::RoutenKnoten& r)
{
    item->setText(0, r.AnzeigeName);
    item->setData(0, StationRolle, stationId);
    item->setData(0, RoutenRolle, r.FahrstrasseID);
    // Only route items get a check box and can be renamed.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    // Checked means shown, so a hidden route is unchecked.
    item->setCheckState(0, r.Ausblenden ? Qt::Unchecked : Qt::Checked);
    // The item shows the display name, and its tooltip shows the full name.
    item->setToolTip(0, r.Name);
}

} // namespace

void THaltestellenForm::baumAnzeigen()
{
    const auto& baum = logic_.Baum();
    // Compares against the copy last shown, so an unchanged tree costs no item work.
    if (baum != gezeigt_) {
        const bool neuBauen = !gleicheForm(baum, gezeigt_);
        // Only a change in shape clears the tree. With the same shape, existing items are
        // rewritten by position, so expansion and selection survive. Example: renaming a route
        // keeps every ID and reuses the items, while adding a route to a station changes its route
        // count and rebuilds everything.
        if (neuBauen) {
            baum_->clear();
        }
        for (size_t i = 0; i < baum.size(); ++i) {
            const THaltestellen::StationsKnoten& s = baum[i];
            QTreeWidgetItem* station = neuBauen ? new QTreeWidgetItem(baum_) : baum_->topLevelItem(static_cast<int>(i));
            stationSetzen(station, s);
            for (size_t j = 0; j < s.Routen.size(); ++j) {
                routeSetzen(neuBauen ? new QTreeWidgetItem(station) : station->child(static_cast<int>(j)), s.HaltestelleID,
                            s.Routen[j]);
            }
        }
        // Kept as a copy to compare the next refresh against.
        gezeigt_ = baum;
    }
    // Hidden routes go out of the tree with "&Nur aktive Fahrstraßen anzeigen"; the selection
    // follows the logic's.
    for (int i = 0; i < baum_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* station = baum_->topLevelItem(i);
        const int stationId = station->data(0, StationRolle).toInt();
        // A station item becomes current only when no route is chosen; otherwise the matching
        // route item below becomes current.
        if (logic_.GewaehlteHaltestelle() == stationId && !logic_.GewaehlteFahrstrasse()) {
            baum_->setCurrentItem(station);
        }
        for (int j = 0; j < station->childCount(); ++j) {
            QTreeWidgetItem* route = station->child(j);
            // Reads the check state from the item, which routeSetzen set from Ausblenden or the
            // user has toggled.
            route->setHidden(logic_.NurAktiveAnzeigen && route->checkState(0) == Qt::Unchecked);
            if (logic_.GewaehlteHaltestelle() == stationId
                && logic_.GewaehlteFahrstrasse() == route->data(0, RoutenRolle).toInt()) {
                baum_->setCurrentItem(route);
            }
        }
    }
}

void THaltestellenForm::stationAnzeigen()
{
    const QString geloescht = logic_.GeloeschtText();
    if (!geloescht.isEmpty()) {
        geloescht_->setText(geloescht);
        seiten_->setCurrentIndex(Geloescht);
        return;
    }
    const THaltestellen::StationsFelder& f = logic_.Felder;
    // An Art not in the list gives -1 from indexOf, so the first entry is selected.
    art_->setCurrentIndex(std::max(0, static_cast<int>(THaltestellen::ArtListe().indexOf(f.Art))));
    // Reverses the seconds mapping and clamps the result. 3000 ms gives index 2; 0 ms gives -1 and
    // then 0; 90000 ms gives 89 and then 49.
    warte_->setCurrentIndex(std::clamp(f.WarteZeit / 1000 - 1, 0, 49));
    // Rebuilt each time from the logic. The index -1 that clearing reports is ignored by the index
    // check in the connection.
    lautsprecher_->clear();
    for (const auto& [nummer, name] : logic_.LautsprecherListe()) {
        lautsprecher_->addItem(name, nummer);
    }
    // A speaker number not in the list leaves the box without a current entry.
    lautsprecher_->setCurrentIndex(lautsprecher_->findData(f.Lautsprecher));
    sound_->setText(f.SoundDatei);
    soundLange_->setText(logic_.SoundLangeText());
    zeilenSetzen(erlaubt_, logic_.ErlaubteZuge());
    seiten_->setCurrentIndex(Station);
}

void THaltestellenForm::routeAnzeigen()
{
    richtung_->setText(logic_.RichtungText());
    richtungZiel_->setText(logic_.RichtungZielText());
    routenZeile_->setText(logic_.RoutenZeile());
    zeilenSetzen(elemente_, logic_.Elemente());
    zeilenSetzen(weichen_, logic_.WeichenUndSignale());
    zeilenSetzen(furAlle_, logic_.MagnetartikelFurAlle());
    zeilenSetzen(zuge_, logic_.ZugeDerFahrstrasse());
}

void THaltestellenForm::suchListenAnzeigen()
{
    suchText_->setText(logic_.SuchText());
    zeilenSetzen(neu_, logic_.NeueListe());
    zeilenSetzen(weiter_, logic_.WeiterListe());
    // When no entry is chosen, the row becomes -1, which clears the current row.
    neu_->setCurrentRow(logic_.GewaehlteNeue().value_or(-1));
    const bool gewaehlt = logic_.GewaehlteNeue().has_value();
    uebernehmen_->setEnabled(gewaehlt);
    erweitern_->setEnabled(gewaehlt);
    // Adding needs a chosen new entry and a current row in the continuation list.
    zufuegen_->setEnabled(gewaehlt && weiter_->currentRow() >= 0);
}

// ---- input --------------------------------------------------------------------------------------------

void THaltestellenForm::knotenGewaehlt(QTreeWidgetItem* item)
{
    // currentItemChanged can report nullptr when the tree has no current item.
    if (item == nullptr) {
        return;
    }
    const int station = item->data(0, StationRolle).toInt();
    const int route = item->data(0, RoutenRolle).toInt();
    // Route ID -1 marks a station item and becomes no route.
    logic_.Waehlen(station, route >= 0 ? std::optional<int>(route) : std::nullopt);
}

void THaltestellenForm::knotenGeaendert(QTreeWidgetItem* item)
{
    const int route = item->data(0, RoutenRolle).toInt();
    // Station items carry no check box and cannot be edited, so their changes are not passed on.
    if (route < 0) {
        return;
    }
    const int station = item->data(0, StationRolle).toInt();
    // Both the hidden flag and the name are sent, because itemChanged does not say which one
    // changed.
    logic_.AusblendenSetzen(station, route, item->checkState(0) == Qt::Unchecked);
    logic_.AnzeigeNameSetzen(station, route, item->text(0));
}
