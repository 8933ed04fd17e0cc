/*
 * Edits a vehicle database held by TFahrzeug: a tree of folders and articles on the left, fed by
 * FahrzeugModel, and tabbed pages on the right for the selected article. anzeigen copies a node's
 * FahrzeugDaten into the widgets while fuellt_ is set. bearbeiteteDaten reads the widgets back
 * into a copy of the stored data, and it keeps stored values that a widget cannot represent. That
 * copy goes to the logic's ArtikelVerlassen, ArtikelSpeichern or Verbinden. The logic's changed
 * signal runs refresh, which rebuilds the model and selects the shown node again if it still
 * exists. angezeigt_ is the node on the pages. fuellt_ keeps the form's own selection and combo
 * box changes from being taken as user actions.
 */
#include "ui/TFahrzeugForm.h"

#include "settings/Programm.h"
#include "ui/FahrzeugModel.h"
#include "ui/LokVerbindenWidget.h"
#include "vehicles/LokVerbindenPanel.h"
#include "vehicles/TFahrzeug.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Each entry shows the number as text and carries the same number as item data. waehleWert and
// gewaehlterWert match on that data.
QComboBox* zahlenBox(const QList<int>& werte, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const int v : werte) {
        box->addItem(QString::number(v), v);
    }
    return box;
}

// A value that is not in the list makes findData return −1, which clears the selection.
void waehleWert(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

// With no selection the caller's value comes back unchanged. Example: a stored speed missing from
// the list is shown as no selection and read back as the stored number.
int gewaehlterWert(const QComboBox* box, int alt)
{
    return box->currentIndex() < 0 ? alt : box->currentData().toInt();
}

QString gewaehlterText(const QComboBox* box, const QString& alt)
{
    return box->currentIndex() < 0 ? alt : box->currentText();
}

QPushButton* taste(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QString name(const char* text)
{
    return QString::fromLatin1(text);
}

// The two texts of the sold-vehicles key. refresh picks the one naming the action a click would
// do.
const QString kVerkaufteAus = QStringLiteral("Verkaufte Fahrzeuge nicht anzeigen");
const QString kVerkaufteAn = QStringLiteral("Alle Fahrzeuge anzeigen");
// Written in the same "description|patterns" form as the other filters passed to
// dialogs_.openFile.
const QString kAlleDateien = QStringLiteral("Alle Dateien (*)|*");
} // namespace

TFahrzeugForm::TFahrzeugForm(Dialogs& dialogs, const OffenesProjekt& projekt, TFahrzeug& logic, LokVerbindenPanel& verbinden,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs),
      projekt_(projekt),
      logic_(logic),
      verbinden_(verbinden)
{
    setObjectName(QStringLiteral("FahrzeugForm"));
    // The widgets and the field lists have to exist before the changed connection and the first
    // refresh use them.
    aufbauen();
    connect(&logic_, &TFahrzeug::changed, this, &TFahrzeugForm::refresh);
    refresh();
    resize(1040, 700);
}

// ---- building ---------------------------------------------------------------------------------

QLineEdit* TFahrzeugForm::textFeld(QFormLayout* form, const QString& label, const char* objectName, QString FahrzeugDaten::*feld)
{
    // The form layout is installed on its widget, so the edit is parented to that widget.
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(name(objectName));
    form->addRow(label, edit);
    // The edit is registered with its member pointer. anzeigen fills it and bearbeiteteDaten reads
    // it back, so a field added here needs no further code in either direction.
    textFelder_.push_back({edit, feld});
    return edit;
}

QSpinBox* TFahrzeugForm::zahlFeld(QFormLayout* form, const QString& label, const char* objectName, qint32 FahrzeugDaten::*feld,
                                  int min, int max)
{
    auto* box = new QSpinBox(form->parentWidget());
    box->setObjectName(name(objectName));
    // setValue clamps values outside this range. bearbeiteteDaten compares against the clamped
    // value so that such stored values are kept.
    box->setRange(min, max);
    form->addRow(label, box);
    zahlFelder_.push_back({box, feld});
    return box;
}

QCheckBox* TFahrzeugForm::flagFeld(QWidget* parent, const QString& text, const char* objectName, quint8 FahrzeugDaten::*feld)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name(objectName));
    // The byte field is shown as a check box: any nonzero value counts as checked.
    flagFelder_.push_back({box, feld});
    return box;
}

void TFahrzeugForm::aufbauen()
{
    auto* haupt = new QHBoxLayout(this);

    // Left: tree, filter key, totals.
    auto* linksWidget = new QWidget(this);
    auto* links = new QVBoxLayout(linksWidget);
    links->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeView(linksWidget);
    tree_->setObjectName(QStringLiteral("FahrzeugVST"));
    model_ = new FahrzeugModel(logic_, this);
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    // Icons in the tree are drawn 80 × 20.
    tree_->setIconSize(QSize(80, 20));
    // Nodes can be dragged only within the tree, and a drop moves them. The move is carried out by
    // the model.
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->setDefaultDropAction(Qt::MoveAction);
    tree_->setMinimumWidth(330);
    links->addWidget(tree_, 1);
    verkaufteTaste_ = taste(kVerkaufteAus, "VerkaufteNichtAnzeigen", linksWidget);
    links->addWidget(verkaufteTaste_);
    preise_ = new QLabel(linksWidget);
    preise_->setObjectName(QStringLiteral("PreisSumme"));
    preise_->setTextFormat(Qt::PlainText);
    links->addWidget(preise_);
    datei_ = new QLabel(linksWidget);
    datei_->setObjectName(QStringLiteral("DatenbankDatei"));
    datei_->setTextFormat(Qt::PlainText);
    datei_->setWordWrap(true);
    links->addWidget(datei_);
    // The stretch factors 2 and 3 split the width between the tree side and the page side.
    haupt->addWidget(linksWidget, 2);
    // menueAufbauen calls layout()->setMenuBar, so it must run after the layout above has been set
    // on this widget.
    menueAufbauen();

    // Right: picture and the pages of the selected node.
    auto* rechts = new QVBoxLayout;
    auto* bildZeile = new QHBoxLayout;
    bild_ = new QLabel(this);
    bild_->setObjectName(QStringLiteral("LokBild"));
    bild_->setFixedSize(164, 44);
    bild_->setFrameShape(QFrame::Box);
    bild_->setAlignment(Qt::AlignCenter);
    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("BildHinweis"));
    hinweis_->setTextFormat(Qt::PlainText);
    hinweis_->setWordWrap(true);
    bildZeile->addWidget(bild_);
    bildZeile->addWidget(hinweis_, 1);
    rechts->addLayout(bildZeile);

    seiten_ = new QTabWidget(this);
    seiten_->setObjectName(QStringLiteral("ArtikelSeiten"));
    seiten_->setUsesScrollButtons(false);
    seiten_->addTab(lokdatenSeite(), QStringLiteral("Lokdaten"));
    seiten_->addTab(funktionenSeite(), QStringLiteral("Funktionen"));
    seiten_->addTab(dateienSeite(), QStringLiteral("Dekoder, Dateien"));
    // The tab index is kept so that setHomepageSichtbar can show and hide the tab later. The tab
    // starts hidden.
    homepageIndex_ = seiten_->addTab(homepageSeite(), QStringLiteral("Fur Homepage"));
    seiten_->setTabVisible(homepageIndex_, false);
    rechts->addWidget(seiten_, 1);
    // The connect panel shares the right column with the pages. lokVerbindenOeffnen and
    // lokVerbindenSchliessen swap which one is visible.
    verbindenPanel_ = new LokVerbindenWidget(verbinden_, this);
    verbindenPanel_->hide();
    rechts->addWidget(verbindenPanel_, 1);

    auto* tasten = new QGridLayout;
    QPushButton* speichern = taste(QStringLiteral("Lokdatenbank Speichern"), "SpeichernBtn", this);
    QPushButton* uebernehmen = taste(QStringLiteral("Daten übernehmen"), "DatenUbernehmenBtn", this);
    QPushButton* neu = taste(QStringLiteral("Neue Lok oder Wagen hinzufügen"), "NeuBtn", this);
    QPushButton* verzeichnis = taste(QStringLiteral("Neues Verzeichnis"), "VerzeichnisBtn", this);
    QPushButton* loeschen = taste(QStringLiteral("Löschen"), "LoeschenBtn", this);
    QPushButton* alleLoeschen = taste(QStringLiteral("Alle Fahrzeuge lösschen"), "AlleLoeschenBtn", this);
    QPushButton* exportieren = taste(QStringLiteral("Lokkarte Exportieren"), "ExportBtn", this);
    QPushButton* importieren = taste(QStringLiteral("Lokkarte Importieren"), "ImportBtn", this);
    QPushButton* listen = taste(QStringLiteral("Verkaufslisten schreiben"), "ListenBtn", this);
    verbindenTaste_ = taste(QStringLiteral("Lok Verbinden"), "LokVerbindenBtn", this);
    const QList<QPushButton*> alle = {speichern,    uebernehmen, neu,         verzeichnis, loeschen,
                                      alleLoeschen, exportieren, importieren, listen,      verbindenTaste_};
    // Three keys per row: key i goes to row i / 3, column i % 3. Example: the eighth key (i = 7)
    // lands in row 2, column 1. The tenth key sits alone in row 3.
    for (int i = 0; i < alle.size(); ++i) {
        tasten->addWidget(alle[i], i / 3, i % 3);
    }
    rechts->addLayout(tasten);
    haupt->addLayout(rechts, 3);

    // The lambda drops the indexes passed by the signal. auswahlGeaendert reads the current index
    // itself.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { auswahlGeaendert(); });
    connect(verbindenTaste_, &QPushButton::clicked, this, &TFahrzeugForm::lokVerbindenOeffnen);
    connect(verbindenPanel_, &LokVerbindenWidget::verbinden, this, &TFahrzeugForm::lokVerbinden);
    connect(verbindenPanel_, &LokVerbindenWidget::schliessen, this, &TFahrzeugForm::lokVerbindenSchliessen);
    // Only the flag is toggled here. refresh sets the key's text from that flag.
    connect(verkaufteTaste_, &QPushButton::clicked, this, [this] { logic_.setVerkaufteNichtAnzeigen(!logic_.VerkaufteNichtAnzeigen); });
    connect(speichern, &QPushButton::clicked, this, [this] {
        // Edits still on the pages are handed over first, so the database is saved with them.
        if (angezeigt_ && angezeigt_->istArtikel()) {
            logic_.ArtikelVerlassen(angezeigt_, bearbeiteteDaten());
        }
        logic_.SaveVehicleDatabase();
    });
    connect(uebernehmen, &QPushButton::clicked, this, [this] {
        if (angezeigt_ && angezeigt_->istArtikel()) {
            logic_.ArtikelSpeichern(angezeigt_, bearbeiteteDaten());
            // Shown again at once, so the pages show the data as the logic stored it.
            anzeigen(angezeigt_);
        }
    });
    connect(neu, &QPushButton::clicked, this, [this] {
        const QString typ = QInputDialog::getItem(this, QStringLiteral("Neuer Artikel"), QStringLiteral("Artikel"),
                                                  FahrzeugListen::ArtikelTypen(), 0, false);
        // A new article goes into the shown folder, or next to the shown article. A returned node
        // is selected, which runs auswahlGeaendert.
        if (FahrzeugKnoten* k = logic_.NeuerArtikel(zielOrdner(), typ)) {
            auswaehlen(k);
        }
    });
    connect(verzeichnis, &QPushButton::clicked, this, [this] {
        const auto text = dialogs_.textInput(QStringLiteral("Neues Verzeichnis"), QStringLiteral("Name"), QString());
        // The folder is created only when a text came back from the dialog.
        if (text) {
            // Unlike a new article, the new folder receives the shown node itself, not
            // zielOrdner().
            if (FahrzeugKnoten* k = logic_.NeuesVerzeichnis(angezeigt_, *text)) {
                auswaehlen(k);
            }
        }
    });
    connect(loeschen, &QPushButton::clicked, this, [this] {
        FahrzeugKnoten* k = angezeigt_;
        // angezeigt_ is cleared during the deletion. Any selection change or refresh that happens
        // meanwhile then cannot hand the edits of the node being deleted to ArtikelVerlassen. If
        // nothing was deleted, the node is put back.
        angezeigt_ = nullptr;
        if (!logic_.Loeschen(k)) {
            angezeigt_ = k;
        }
    });
    connect(alleLoeschen, &QPushButton::clicked, this, [this] {
        // The shown article goes with the rest: its edits are not asked about.
        FahrzeugKnoten* k = angezeigt_;
        angezeigt_ = nullptr;
        if (!logic_.AlleLoeschen()) {
            angezeigt_ = k;
        }
    });
    connect(exportieren, &QPushButton::clicked, this, [this] {
        if (angezeigt_ && angezeigt_->istArtikel()) {
            // Starts in the program folder. An empty result means the dialog was cancelled.
            const QString ordner =
                QFileDialog::getExistingDirectory(this, QStringLiteral("Lokkarte Exportieren"), projekt_.programFolder);
            if (!ordner.isEmpty()) {
                logic_.LokkarteExportieren(*angezeigt_, ordner);
            }
        }
    });
    connect(importieren, &QPushButton::clicked, this, [this] {
        const auto pfad = dialogs_.openFile(QStringLiteral("Lokkarte Importieren"), projekt_.programFolder,
                                            QStringLiteral("Trassolin Lokkarte (*.TLK)|*.TLK"));
        if (pfad) {
            // The imported card is placed like a new article, via zielOrdner().
            if (FahrzeugKnoten* k = logic_.LokkarteImportieren(*pfad, zielOrdner())) {
                auswaehlen(k);
            }
        }
    });
    connect(listen, &QPushButton::clicked, this, [this] { logic_.VerkaufslistenSchreiben(); });
}

void TFahrzeugForm::menueAufbauen()
{
    auto* menue = new QMenuBar(this);
    menue->setObjectName(QStringLiteral("FahrzeugMenu"));
    QMenu* datei = menue->addMenu(QStringLiteral("&Datei"));
    QAction* speichern = datei->addAction(QStringLiteral("Lokdatenbank Speichern"));
    QAction* exportieren = datei->addAction(QStringLiteral("Artikel in Datei schreiben"));
    QAction* importieren = datei->addAction(QStringLiteral("Artikel aus Datei einfügen"));
    QAction* listen = datei->addAction(QStringLiteral("Verkaufslisten schreiben"));
    QMenu* ansicht = menue->addMenu(QStringLiteral("&Ansicht"));
    verkaufteMenue_ = ansicht->addAction(QStringLiteral("&Verkaufte nicht anzeigen"));
    verkaufteMenue_->setObjectName(QStringLiteral("VerkaufteMenu"));
    zuVerkaufenMenue_ = ansicht->addAction(QStringLiteral("&Zu Verkaufen"));
    zuVerkaufenMenue_->setObjectName(QStringLiteral("ZuVerkaufenMenu"));
    ansicht->addSeparator();
    homepageMenue_ = ansicht->addAction(QStringLiteral("Fur Homepage"));
    homepageMenue_->setObjectName(QStringLiteral("FurHomepageMenu"));
    homepageMenue_->setCheckable(true);
    // Requires the layout built at the start of aufbauen.
    layout()->setMenuBar(menue);

    // The menu entries do what the keys of the same name do.
    const auto klick = [this](const char* objekt) {
        return [this, objekt] {
            if (auto* b = findChild<QPushButton*>(QString::fromLatin1(objekt))) {
                b->click();
            }
        };
    };
    connect(speichern, &QAction::triggered, this, klick("SpeichernBtn"));
    connect(exportieren, &QAction::triggered, this, klick("ExportBtn"));
    connect(importieren, &QAction::triggered, this, klick("ImportBtn"));
    connect(listen, &QAction::triggered, this, klick("ListenBtn"));
    connect(verkaufteMenue_, &QAction::triggered, this, [this] { logic_.setVerkaufteNichtAnzeigen(!logic_.VerkaufteNichtAnzeigen); });
    connect(zuVerkaufenMenue_, &QAction::triggered, this, [this] { logic_.setNurZuVerkaufen(!logic_.NurZuVerkaufen); });
    // Toggling the entry runs setHomepageSichtbar, which also switches to the tab when it is
    // shown.
    connect(homepageMenue_, &QAction::toggled, this, &TFahrzeugForm::setHomepageSichtbar);
}

QWidget* TFahrzeugForm::lokdatenSeite()
{
    // Created without a parent. addTab later makes the tab widget its parent.
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("LokdatenSeite"));
    // The pages in artikelTeile_ are enabled only while an article is shown.
    artikelTeile_.push_back(seite);
    auto* layout = new QVBoxLayout(seite);
    auto* spalten = new QHBoxLayout;

    auto* allgemein = new QWidget(seite);
    auto* form = new QFormLayout(allgemein);
    form->setContentsMargins(0, 0, 0, 0);
    name_ = textFeld(form, QStringLiteral("Name"), "NameEdit", &FahrzeugDaten::Name);
    textFeld(form, QStringLiteral("Anzeigename"), "AnzeigeNameEdit", &FahrzeugDaten::DisplayName);
    // The type box is not registered as a text field. bearbeiteteDaten reads it through
    // gewaehlterText, and a change to it runs the type handler below.
    typ_ = new QComboBox(allgemein);
    typ_->setObjectName(QStringLiteral("ArtikelTypBox"));
    typ_->addItems(FahrzeugListen::ArtikelTypen());
    form->addRow(QStringLiteral("Artikel"), typ_);
    textFeld(form, QStringLiteral("Hersteller"), "HerstellerEdit", &FahrzeugDaten::Manufacturer);
    sorte_ = new QComboBox(allgemein);
    sorte_->setObjectName(QStringLiteral("ZugSorteBox"));
    sorte_->addItems(FahrzeugListen::ZugSorten());
    form->addRow(QStringLiteral("Zugsorte"), sorte_);
    art_ = new QComboBox(allgemein);
    art_->setObjectName(QStringLiteral("ZugArtBox"));
    art_->addItems(FahrzeugListen::ZugArten());
    form->addRow(QStringLiteral("Zugart"), art_);
    zahlFeld(form, QStringLiteral("Epoche"), "EpocheEdit", &FahrzeugDaten::Epoch, 0, 6);
    zahlFeld(form, QStringLiteral("Preis"), "PreisEdit", &FahrzeugDaten::Price, 0, 9999999);
    zahlFeld(form, QStringLiteral("Verkaufpreis"), "VerkaufpreisEdit", &FahrzeugDaten::SalePrice, 0, 9999999);
    auto* bildZeile = new QHBoxLayout;
    bildDatei_ = new QLineEdit(allgemein);
    bildDatei_->setObjectName(QStringLiteral("BildDateiEdit"));
    // The picture file edit is kept as a member, so it is registered here instead of through
    // textFeld.
    textFelder_.push_back({bildDatei_, &FahrzeugDaten::PictureFile});
    QPushButton* bildWaehlen = taste(QStringLiteral("..."), "BildWaehlenBtn", allgemein);
    bildWaehlen->setToolTip(QStringLiteral("Lokbild auswählen"));
    bildWaehlen->setFixedWidth(32);
    bildZeile->addWidget(bildDatei_, 1);
    bildZeile->addWidget(bildWaehlen);
    form->addRow(QStringLiteral("Bild"), bildZeile);
    auto* grossZeile = new QHBoxLayout;
    auto* grossBild = new QLineEdit(allgemein);
    grossBild->setObjectName(QStringLiteral("GrossBildEdit"));
    textFelder_.push_back({grossBild, &FahrzeugDaten::LargePictureFile});
    QPushButton* grossWaehlen = taste(QStringLiteral("..."), "GrossBildWaehlenBtn", allgemein);
    grossWaehlen->setFixedWidth(32);
    grossZeile->addWidget(grossBild, 1);
    grossZeile->addWidget(grossWaehlen);
    form->addRow(QStringLiteral("Großes Bild"), grossZeile);
    textFeld(form, QStringLiteral("Bilder anzeigen"), "BilderNameEdit", &FahrzeugDaten::PicturesName);
    spalten->addWidget(allgemein, 1);

    auto* technik = new QWidget(seite);
    technik_ = new QFormLayout(technik);
    technik_->setContentsMargins(0, 0, 0, 0);
    // Filled for each article and type by adressenFuellen, never from a fixed list.
    adresse_ = new QComboBox(technik);
    adresse_->setObjectName(QStringLiteral("AdresseBox"));
    technik_->addRow(QStringLiteral("Adresse"), adresse_);
    format_ = new QComboBox(technik);
    format_->setObjectName(QStringLiteral("DatenFormatBox"));
    format_->addItems(FahrzeugListen::DatenFormate());
    technik_->addRow(QStringLiteral("Protokoll"), format_);
    const QStringList folgeTexte = {QStringLiteral("Folgeadresse F5-F8"), QStringLiteral("Folgeadresse F9-F12"),
                                    QStringLiteral("Folgeadresse F13-F16")};
    // The three follow-address rows get the object names Folgeadresse1Box to Folgeadresse3Box.
    // formatAnzeigen shows or hides all three together.
    for (int i = 0; i < 3; ++i) {
        folgeadresse_[i] = zahlenBox(FahrzeugListen::FolgeadressenWerte(), technik);
        folgeadresse_[i]->setObjectName(QStringLiteral("Folgeadresse%1Box").arg(i + 1));
        technik_->addRow(folgeTexte[i], folgeadresse_[i]);
    }
    fahrstufen_ = zahlenBox(FahrzeugListen::FahrstufenWerte(), technik);
    fahrstufen_->setObjectName(QStringLiteral("FahrstufenBox"));
    technik_->addRow(QStringLiteral("Fahrstufen"), fahrstufen_);
    maxSpeed_ = zahlenBox(FahrzeugListen::MaxSpeedWerte(), technik);
    maxSpeed_->setObjectName(QStringLiteral("MaxSpeedBox"));
    technik_->addRow(QStringLiteral("Max km/h"), maxSpeed_);
    // Only displayed. bearbeiteteDaten never writes it back, so the stored CommandStationId stays
    // as it is.
    zentralenId_ = new QLabel(technik);
    zentralenId_->setObjectName(QStringLiteral("ZentralenIdLabel"));
    zentralenId_->setTextFormat(Qt::PlainText);
    technik_->addRow(QStringLiteral("Zentralen Id"), zentralenId_);
    auto* flags = new QGridLayout;
    flags->addWidget(flagFeld(technik, QStringLiteral("Verkauft"), "VerkauftBox", &FahrzeugDaten::Sold), 0, 0);
    flags->addWidget(flagFeld(technik, QStringLiteral("Zu Verkaufen"), "ZuVerkaufenBox", &FahrzeugDaten::ForSale), 0, 1);
    // Kept as a member so that typAnzeigen can relabel it for the chosen type.
    schrank_ = flagFeld(technik, QStringLiteral("Lok ist im Schrank"), "SchrankBox", &FahrzeugDaten::InCabinet);
    flags->addWidget(schrank_, 1, 0);
    flags->addWidget(flagFeld(technik, QStringLiteral("Original verpackung"), "OvpBox", &FahrzeugDaten::BoxIncluded), 1, 1);
    technik_->addRow(flags);
    spalten->addWidget(technik, 1);
    layout->addLayout(spalten);

    layout->addWidget(new QLabel(QStringLiteral("LokInfo"), seite));
    info_ = new QPlainTextEdit(seite);
    info_->setObjectName(QStringLiteral("LokInfo"));
    layout->addWidget(info_, 1);

    // Acts only on user changes while an article is shown. It refills the address list for the new
    // type and keeps the chosen address if the new list has it, then relabels and redraws the
    // preview.
    connect(typ_, &QComboBox::currentIndexChanged, this, [this] {
        if (!fuellt_ && angezeigt_ && angezeigt_->istArtikel()) {
            const QString typ = typ_->currentText();
            adressenFuellen(angezeigt_, typ, gewaehlterWert(adresse_, angezeigt_->daten.Address));
            typAnzeigen(typ);
            vorschauAnzeigen();
        }
    });
    connect(format_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index −1 (a cleared box) is not passed to the logic.
        if (!fuellt_ && i >= 0) {
            logic_.DatenFormatGewaehlt(i);
            formatAnzeigen(i);
        }
    });
    connect(bildWaehlen, &QPushButton::clicked, this, [this] {
        if (!angezeigt_ || !angezeigt_->istArtikel()) {
            return;
        }
        // Uses the type chosen on the page, not yet stored, and the stored type when the box has
        // no selection.
        const QString typ = gewaehlterText(typ_, angezeigt_->daten.ArticleType);
        const FahrzeugBilder::Ordner ordner = logic_.BildOrdner();
        const auto pfad =
            dialogs_.openFile(QStringLiteral("Lokbild auswählen"), typ == QLatin1String("Lok") ? ordner.loks : ordner.wagen,
                              QStringLiteral("JPEG Bild (*.jpg *.jpeg)|*.jpg;*.jpeg"));
        if (pfad) {
            const QString datei = logic_.BildUebernehmen(*pfad, typ);
            // An empty name from BildUebernehmen means no picture was taken, so the edit stays as
            // it is.
            if (!datei.isEmpty()) {
                bildDatei_->setText(datei);
                vorschauAnzeigen();
            }
        }
    });
    // The preview follows the file name once editing is finished, not on every keystroke.
    connect(bildDatei_, &QLineEdit::editingFinished, this, [this] { vorschauAnzeigen(); });
    connect(grossWaehlen, &QPushButton::clicked, this,
            [this, grossBild] { dateiWaehlen(grossBild, QStringLiteral("Großes Bild auswählen"), QStringLiteral("JPEG Bild (*.jpg *.jpeg)|*.jpg;*.jpeg")); });
    return seite;
}

QWidget* TFahrzeugForm::funktionenSeite()
{
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("FunktionenSeite"));
    artikelTeile_.push_back(seite);
    auto* layout = new QVBoxLayout(seite);
    f9bis16_ = flagFeld(seite, QStringLiteral("Funktionen 9 bis 16"), "Funktionen9bis16Box", &FahrzeugDaten::Functions9to16Active);
    layout->addWidget(f9bis16_);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // F1 to F8 fill rows 0 to 7 in columns 0 to 2, and F9 to F16 fill the same rows in columns 4
    // to 6. Column 3 is a gap. Example: i = 9 (F10) gives row 1, column 4.
    for (int i = 0; i < 16; ++i) {
        const int zeile = i % 8;
        const int spalte = (i / 8) * 4;
        funktionAn_[i] = new QCheckBox(QStringLiteral("F%1").arg(i + 1), seite);
        funktionAn_[i]->setObjectName(QStringLiteral("Funktion%1Box").arg(i + 1));
        funktionName_[i] = new QLineEdit(seite);
        funktionName_[i]->setObjectName(QStringLiteral("FunktionName%1Edit").arg(i + 1));
        funktionSymbol_[i] = new QComboBox(seite);
        funktionSymbol_[i]->setObjectName(QStringLiteral("FunktionSymbol%1Box").arg(i + 1));
        // The loop runs to size() inclusive, so there is one more entry than FunktionsNamen has.
        // Each entry's data is its number s.
        for (int s = 0; s <= FahrzeugListen::FunktionsNamen().size(); ++s) {
            funktionSymbol_[i]->addItem(TFahrzeug::SymbolText(s), s);
        }
        funktionSymbol_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        funktionSymbol_[i]->setMinimumContentsLength(9);
        funktionName_[i]->setMinimumWidth(100);
        grid->addWidget(funktionAn_[i], zeile, spalte);
        grid->addWidget(funktionName_[i], zeile, spalte + 1);
        grid->addWidget(funktionSymbol_[i], zeile, spalte + 2);
    }
    // Column 3 holds no widgets. It only keeps the two halves of the grid apart.
    grid->setColumnMinimumWidth(3, 12);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(5, 3);
    grid->setColumnStretch(6, 2);
    layout->addLayout(grid);

    auto* schalten = new QGroupBox(QStringLiteral("Funktionen bei Abfahrt und am Ziel"), seite);
    auto* sgrid = new QGridLayout(schalten);
    sgrid->setVerticalSpacing(2);
    sgrid->addWidget(new QLabel(QStringLiteral("Name"), schalten), 0, 1);
    sgrid->addWidget(new QLabel(QStringLiteral("Funktion"), schalten), 0, 2);
    sgrid->addWidget(new QLabel(QStringLiteral("Zustand"), schalten), 0, 3);
    // Entries 0 to 2 are departure 1 to 3 and entries 3 to 5 are destination 1 to 3. Example: i =
    // 4 is "Ziel 2" in grid row 5.
    for (int i = 0; i < 6; ++i) {
        const bool abfahrt = i < 3;
        const int n = i % 3 + 1;
        const QString art = abfahrt ? QStringLiteral("Abfahrt") : QStringLiteral("Ziel");
        sgrid->addWidget(new QLabel(art + QStringLiteral(" %1").arg(n), schalten), i + 1, 0);
        schaltName_[i] = new QLineEdit(schalten);
        schaltName_[i]->setObjectName(art + QStringLiteral("Name%1Edit").arg(n));
        schaltNummer_[i] = new QSpinBox(schalten);
        schaltNummer_[i]->setObjectName(art + QStringLiteral("Nummer%1Edit").arg(n));
        // The range 0 to 16 covers function numbers F1 to F16, plus 0.
        schaltNummer_[i]->setRange(0, 16);
        schaltZustand_[i] = new QLineEdit(schalten);
        schaltZustand_[i]->setObjectName(art + QStringLiteral("Zustand%1Edit").arg(n));
        sgrid->addWidget(schaltName_[i], i + 1, 1);
        sgrid->addWidget(schaltNummer_[i], i + 1, 2);
        sgrid->addWidget(schaltZustand_[i], i + 1, 3);
    }
    sgrid->setColumnStretch(1, 2);
    sgrid->setColumnStretch(3, 1);
    layout->addWidget(schalten);
    layout->addStretch(1);

    // Turning the flag on or off enables or disables the rows for F9 to F16.
    connect(f9bis16_, &QCheckBox::toggled, this, &TFahrzeugForm::funktionen9bis16Anzeigen);
    return seite;
}

QWidget* TFahrzeugForm::dateienSeite()
{
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("DateienSeite"));
    artikelTeile_.push_back(seite);
    auto* layout = new QVBoxLayout(seite);
    auto* dekoder = new QGroupBox(QStringLiteral("Dekoder"), seite);
    auto* dform = new QFormLayout(dekoder);
    textFeld(dform, QStringLiteral("Dekoder Name"), "DekoderNameEdit", &FahrzeugDaten::DecoderName);
    textFeld(dform, QStringLiteral("Dekoder Info"), "DekoderInfoEdit", &FahrzeugDaten::DecoderInfo);
    layout->addWidget(dekoder);

    auto* dateien = new QGroupBox(QStringLiteral("Dateien"), seite);
    auto* fform = new QFormLayout(dateien);
    // One row per file field: label, object names of edit and key, the member it edits, and a
    // filter. A null filter stands for kAlleDateien.
    const struct {
        const char* label;
        const char* name;
        const char* taste;
        QString FahrzeugDaten::*feld;
        const char* filter;
    } felder[] = {
        {"Dekoder Info Datei 1", "DekoderDatei1Edit", "DekoderDatei1Btn", &FahrzeugDaten::DecoderInfoFile1, nullptr},
        {"Dekoder Info Datei 2", "DekoderDatei2Edit", "DekoderDatei2Btn", &FahrzeugDaten::DecoderInfoFile2, nullptr},
        {"Fahrzeug Info Datei", "FahrzeugInfoDateiEdit", "FahrzeugInfoDateiBtn", &FahrzeugDaten::VehicleInfoFile,
         "PDF, JPG oder BMP (*.pdf *.jpg *.bmp)|*.pdf;*.jpg;*.bmp"},
        {"Sound Abfahrt", "SoundStartEdit", "SoundStartBtn", &FahrzeugDaten::StartSound, "Sound (*.wav *.mp3)|*.wav;*.mp3"},
        {"Sound Ziel", "SoundZielEdit", "SoundZielBtn", &FahrzeugDaten::DestinationSound, "Sound (*.wav *.mp3)|*.wav;*.mp3"},
    };
    for (const auto& f : felder) {
        auto* zeile = new QHBoxLayout;
        auto* edit = new QLineEdit(dateien);
        edit->setObjectName(name(f.name));
        textFelder_.push_back({edit, f.feld});
        QPushButton* waehlen = taste(QStringLiteral("..."), f.taste, dateien);
        waehlen->setFixedWidth(32);
        zeile->addWidget(edit, 1);
        zeile->addWidget(waehlen);
        fform->addRow(QString::fromUtf8(f.label), zeile);
        const QString titel = QString::fromUtf8(f.label) + QStringLiteral(" auswählen");
        const QString filter = f.filter ? QString::fromUtf8(f.filter) : kAlleDateien;
        // edit, titel and filter are captured by value, so each key keeps its own row's settings
        // after the loop moves on.
        connect(waehlen, &QPushButton::clicked, this, [this, edit, titel, filter] { dateiWaehlen(edit, titel, filter); });
    }
    layout->addWidget(dateien);

    auto* linkBox = new QGroupBox(QStringLiteral("Links"), seite);
    auto* lform = new QFormLayout(linkBox);
    textFeld(lform, QStringLiteral("Mobadaten"), "LinkMobadatenEdit", &FahrzeugDaten::LinkMobadaten);
    textFeld(lform, QStringLiteral("Spur N"), "LinkSpurNEdit", &FahrzeugDaten::LinkSpurN);
    textFeld(lform, QStringLiteral("1zu160"), "Link1zu160Edit", &FahrzeugDaten::Link1zu160);
    layout->addWidget(linkBox);
    layout->addStretch(1);
    return seite;
}

QWidget* TFahrzeugForm::homepageSeite()
{
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("FurHomepage"));
    auto* layout = new QHBoxLayout(seite);

    auto* artikel = new QGroupBox(QStringLiteral("Artikel auf der Homepage"), seite);
    artikel->setObjectName(QStringLiteral("HomepageArtikel"));
    // Only the article group is disabled for folders. The page list and the Html keys stay usable
    // whatever node is shown.
    artikelTeile_.push_back(artikel);
    auto* form = new QFormLayout(artikel);
    seite_ = new QComboBox(artikel);
    seite_->setObjectName(QStringLiteral("HomepageSeiteBox"));
    // The empty first entry means "no page". anzeigen selects it for an empty HomepagePage.
    seite_->addItem(QString());
    seite_->addItems(FahrzeugListen::HomepageSeiten());
    form->addRow(QStringLiteral("Seite"), seite_);
    prioritaet_ = new QSpinBox(artikel);
    prioritaet_->setObjectName(QStringLiteral("HtmlPrioritaetBox"));
    prioritaet_->setRange(0, 10);
    // The minimum 0 is shown as "-".
    prioritaet_->setSpecialValueText(QStringLiteral("-"));
    form->addRow(QStringLiteral("Reihenfolge"), prioritaet_);
    zahlFeld(form, QStringLiteral("Bildbreite"), "BildBreiteEdit", &FahrzeugDaten::ImageWidth, 0, 2000);
    zahlFeld(form, QStringLiteral("Bildhöhe"), "BildHoeheEdit", &FahrzeugDaten::ImageHeight, 0, 2000);
    textFeld(form, QStringLiteral("Html Info"), "HtmlInfoEdit", &FahrzeugDaten::HtmlInfo);
    layout->addWidget(artikel, 3);

    auto* export_ = new QGroupBox(QStringLiteral("Homepage Seiten"), seite);
    auto* elayout = new QVBoxLayout(export_);
    seitenListe_ = new QListWidget(export_);
    seitenListe_->setObjectName(QStringLiteral("HomepageSeitenListe"));
    seitenListe_->addItems(FahrzeugListen::HomepageSeiten());
    elayout->addWidget(seitenListe_, 1);
    QPushButton* html = taste(QStringLiteral("Html Dateien erstellen"), "HtmlBtn", export_);
    QPushButton* ansehen = taste(QStringLiteral("Html Seite Ansehen"), "HtmlAnsehenBtn", export_);
    elayout->addWidget(html);
    elayout->addWidget(ansehen);
    layout->addWidget(export_, 2);

    // Gives an empty text unless the current item is also selected. A current but deselected entry
    // therefore counts as no page.
    const auto gewaehlteSeite = [this] {
        const QListWidgetItem* item = seitenListe_->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    };
    connect(html, &QPushButton::clicked, this,
            [this, gewaehlteSeite] { logic_.HtmlSeiteErstellen(gewaehlteSeite(), logic_.HomepageOrdner()); });
    connect(ansehen, &QPushButton::clicked, this, [this, gewaehlteSeite] {
        // The signal is emitted only when HomepageSeiteNamens finds the page. It carries the
        // homepage folder joined with that page's file.
        if (const auto s = HomepageSeiteNamens(gewaehlteSeite())) {
            Q_EMIT seiteAnsehen(logic_.HomepageOrdner() + s->datei);
        }
    });
    return seite;
}

void TFahrzeugForm::setHomepageSichtbar(bool on)
{
    seiten_->setTabVisible(homepageIndex_, on);
    // setChecked with a new value emits toggled and calls this method again. The guard stops that
    // second round once menu and tab agree.
    if (homepageMenue_->isChecked() != on) {
        homepageMenue_->setChecked(on);
    }
    if (on) {
        seiten_->setCurrentIndex(homepageIndex_);
    }
}

// ---- showing --------------------------------------------------------------------------------

void TFahrzeugForm::refresh()
{
    // Only the address is kept. The node may already be gone, so it is compared but never
    // dereferenced until it is found again.
    const FahrzeugKnoten* vorher = angezeigt_;
    // After the rebuild, every earlier model index is invalid, so the selection has to be set
    // again.
    model_->neuAufbauen();
    tree_->expandAll();
    setWindowTitle(logic_.caption);
    preise_->setText(logic_.PreisText());
    datei_->setText(QStringLiteral("Lokdatenbank : ") + logic_.DatenbankPfad());
    verkaufteTaste_->setText(logic_.VerkaufteNichtAnzeigen ? kVerkaufteAn : kVerkaufteAus);
    // Whether connecting is possible is asked again on every refresh and every show.
    verbindenTaste_->setVisible(verbinden_.Moeglich());
    verkaufteMenue_->setText(logic_.VerkaufteNichtAnzeigen ? QStringLiteral("&Verkaufte anzeigen")
                                                          : QStringLiteral("&Verkaufte nicht anzeigen"));
    zuVerkaufenMenue_->setText(logic_.NurZuVerkaufen ? QStringLiteral("&Alle anzeigen") : QStringLiteral("&Zu Verkaufen"));
    // The shown node may have gone (deleted, database loaded): look it up again.
    bool vorhanden = false;
    // Walks every node of the database and compares addresses to decide whether the old node still
    // exists.
    logic_.datenbank().fuerAlle([&](FahrzeugKnoten& k) { vorhanden = vorhanden || &k == vorher; });
    if (vorhanden) {
        const QModelIndex index = model_->indexVon(vorher);
        // The guard keeps auswahlGeaendert from handing over the edits and refilling the pages.
        // The pages keep what the user typed.
        fuellt_ = true;
        tree_->setCurrentIndex(index);
        fuellt_ = false;
    } else {
        // With the node gone, the pages are cleared and disabled.
        angezeigt_ = nullptr;
        anzeigen(nullptr);
    }
}

// "Lok Verbinden": the station's list takes the place of the article pages.
void TFahrzeugForm::lokVerbindenOeffnen()
{
    // If Oeffnen fails, the pages stay in view.
    if (!verbinden_.Oeffnen()) {
        return;
    }
    verbindenPanel_->neuAnzeigen();
    seiten_->hide();
    verbindenPanel_->show();
}

void TFahrzeugForm::lokVerbindenSchliessen()
{
    verbinden_.Schliessen();
    verbindenPanel_->hide();
    seiten_->show();
}

void TFahrzeugForm::lokVerbinden()
{
    // A folder, or no selection, passes empty FahrzeugDaten. On success the panel closes and the
    // node is shown again with the data the logic now holds.
    if (verbinden_.Verbinden(angezeigt_, angezeigt_ && angezeigt_->istArtikel() ? bearbeiteteDaten() : FahrzeugDaten{})) {
        lokVerbindenSchliessen();
        anzeigen(angezeigt_);
    }
}

void TFahrzeugForm::auswaehlen(const FahrzeugKnoten* knoten)
{
    // fuellt_ is not set here, so auswahlGeaendert runs and hands over the edits of the article
    // shown before.
    tree_->setCurrentIndex(model_->indexVon(knoten));
}

void TFahrzeugForm::auswahlGeaendert()
{
    // Ignores selection changes the form makes itself.
    if (fuellt_) {
        return;
    }
    FahrzeugKnoten* neu = model_->knoten(tree_->currentIndex());
    // Leaving an article hands its edits to the logic. angezeigt_ is cleared first, so a refresh
    // during ArtikelVerlassen does not select the old article again.
    if (angezeigt_ && angezeigt_ != neu && angezeigt_->istArtikel()) {
        FahrzeugKnoten* alt = angezeigt_;
        angezeigt_ = nullptr;
        logic_.ArtikelVerlassen(alt, bearbeiteteDaten(alt));
    }
    angezeigt_ = neu;
    // Saving the old article rebuilt the tree: select the new node again.
    fuellt_ = true;
    tree_->setCurrentIndex(model_->indexVon(neu));
    fuellt_ = false;
    // The logic is told about the new node before the pages are filled from it.
    logic_.Auswaehlen(neu);
    anzeigen(neu);
}

FahrzeugKnoten* TFahrzeugForm::zielOrdner() const
{
    // An article gives its parent folder. A folder gives itself, and no selection gives null.
    return angezeigt_ && angezeigt_->istArtikel() ? angezeigt_->parent : angezeigt_;
}

void TFahrzeugForm::adressenFuellen(FahrzeugKnoten* artikel, const QString& typ, int adresse)
{
    // The previous value is restored rather than set to false. anzeigen calls this while fuellt_
    // is already set and must keep it set afterwards.
    const bool vorher = fuellt_;
    fuellt_ = true;
    adresse_->clear();
    for (const int a : logic_.AdressListe(artikel, typ)) {
        adresse_->addItem(QString::number(a), a);
    }
    // If the address is not in the new list, the box has no selection, and bearbeiteteDaten keeps
    // the stored address.
    waehleWert(adresse_, adresse);
    fuellt_ = vorher;
}

void TFahrzeugForm::typAnzeigen(const QString& typ)
{
    // addRow with a text created a QLabel for the address row. That label is looked up again and
    // renamed for the type.
    if (auto* label = qobject_cast<QLabel*>(technik_->labelForField(adresse_))) {
        label->setText(TFahrzeug::AdressenText(typ));
    }
    schrank_->setText(TFahrzeug::SchrankText(typ));
}

void TFahrzeugForm::formatAnzeigen(int format)
{
    const bool sichtbar = TFahrzeug::FolgeadressenSichtbar(format);
    for (QComboBox* box : folgeadresse_) {
        // setRowVisible hides the label and the box of each row together.
        technik_->setRowVisible(box, sichtbar);
    }
}

void TFahrzeugForm::funktionen9bis16Anzeigen(bool on)
{
    // Indexes 8 to 15 are F9 to F16. Their contents stay as they are and are only disabled.
    for (int i = 8; i < 16; ++i) {
        funktionAn_[i]->setEnabled(on);
        funktionName_[i]->setEnabled(on);
        funktionSymbol_[i]->setEnabled(on);
    }
}

void TFahrzeugForm::vorschauAnzeigen()
{
    if (angezeigt_ && angezeigt_->istArtikel()) {
        // The preview is built from the edited data, so an unsaved picture file name already
        // shows.
        bild_->setPixmap(QPixmap::fromImage(logic_.BildVorschau(bearbeiteteDaten())));
    }
}

void TFahrzeugForm::dateiWaehlen(QLineEdit* edit, const QString& titel, const QString& filter)
{
    // A text containing "/" starts the dialog in that file's folder. Example: "C:/loks/br01.jpg"
    // starts in "C:/loks", while "br01.jpg" starts in the program folder.
    const QString ordner = edit->text().contains(u'/') ? QFileInfo(edit->text()).absolutePath() : projekt_.programFolder;
    if (const auto pfad = dialogs_.openFile(titel, ordner, filter)) {
        edit->setText(*pfad);
    }
}

void TFahrzeugForm::anzeigen(FahrzeugKnoten* k)
{
    const bool artikel = k && k->istArtikel();
    // Folders and an empty selection leave every article page disabled.
    for (QWidget* teil : artikelTeile_) {
        teil->setEnabled(artikel);
    }
    hinweis_->clear();
    bild_->clear();
    if (!k) {
        return;
    }
    if (!artikel) {
        // Only folders on level 1 get a picture and a count. Deeper folders show nothing.
        if (k->ebene() == 1) {
            QImage image(logic_.OrdnerBildPfad(*k));
            if (!image.isNull()) {
                // Scaled to fit 160 × 40 with its aspect ratio kept, inside the 164 × 44 framed
                // label.
                bild_->setPixmap(QPixmap::fromImage(image.scaled(160, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
            hinweis_->setText(TFahrzeug::OrdnerAnzahlText(*k));
        }
        return;
    }
    // Set, so that the type and format boxes changed below do not run their handlers.
    fuellt_ = true;
    const FahrzeugDaten& d = k->daten;
    // bildIndex is checked against the list before use, so a negative or stale index shows no
    // picture.
    if (k->bildIndex >= 0 && k->bildIndex < static_cast<int>(logic_.bilder.gross.size())) {
        bild_->setPixmap(QPixmap::fromImage(logic_.bilder.gross[k->bildIndex]));
    }
    hinweis_->setText(logic_.BildHinweis(*k));
    for (const TextFeld& f : textFelder_) {
        f.edit->setText(d.*f.feld);
        // Starts each line edit at its first character, so long paths show their beginning.
        f.edit->setCursorPosition(0);
    }
    for (const ZahlFeld& f : zahlFelder_) {
        f.box->setValue(d.*f.feld);
    }
    for (const FlagFeld& f : flagFelder_) {
        f.box->setChecked(d.*f.feld != 0);
    }
    // An unknown type gives index −1, which leaves the box without a selection.
    typ_->setCurrentIndex(typ_->findText(d.ArticleType));
    typAnzeigen(d.ArticleType);
    adressenFuellen(k, d.ArticleType, d.Address);
    // A format outside the list leaves the box without a selection, and bearbeiteteDaten then
    // keeps the stored format.
    format_->setCurrentIndex(d.DataFormat >= 0 && d.DataFormat < format_->count() ? d.DataFormat : -1);
    formatAnzeigen(d.DataFormat);
    waehleWert(folgeadresse_[0], d.FollowAddress1);
    waehleWert(folgeadresse_[1], d.FollowAddress2);
    waehleWert(folgeadresse_[2], d.FollowAddress3);
    // Any speed of 127 or more selects the 128 entry. Example: a stored 127 is shown as 128, and
    // bearbeiteteDaten turns it back into 127.
    waehleWert(maxSpeed_, d.MaxSpeed >= 127 ? 128 : d.MaxSpeed);
    waehleWert(fahrstufen_, d.SpeedSteps);
    sorte_->setCurrentIndex(sorte_->findText(d.TrainSort));
    art_->setCurrentIndex(art_->findText(d.TrainKind));
    zentralenId_->setText(d.CommandStationId);
    // Stored text uses CRLF. The editor is given plain LF.
    info_->setPlainText(QString(d.Info).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    const TFahrzeug::FunktionsListe funktionen = TFahrzeug::Funktionen(d);
    for (int i = 0; i < 16; ++i) {
        funktionAn_[i]->setChecked(funktionen[i].aktiv);
        funktionName_[i]->setText(funktionen[i].name);
        waehleWert(funktionSymbol_[i], funktionen[i].symbol);
    }
    funktionen9bis16Anzeigen(d.Functions9to16Active != 0);
    for (int i = 0; i < 6; ++i) {
        const FahrzeugFunktion& f = i < 3 ? d.Abfahrt[i] : d.Ziel[i - 3];
        schaltName_[i]->setText(f.Name);
        // Clamped to the spin box's range 0 to 16. bearbeiteteDaten writes the number back only if
        // the user changed it.
        schaltNummer_[i]->setValue(std::clamp(f.Nummer, 0, 16));
        schaltZustand_[i]->setText(f.Zustand);
    }

    // A page the list does not know stays as it is unless another one is chosen.
    seite_->setCurrentIndex(d.HomepagePage.isEmpty() ? 0 : seite_->findText(d.HomepagePage));
    // Clamped like the function numbers. The stored priority stays unless the box is changed.
    prioritaet_->setValue(std::clamp<int>(d.HtmlPriority, 0, 10));
    fuellt_ = false;
}

FahrzeugDaten TFahrzeugForm::bearbeiteteDaten() const
{
    // Reads the node currently shown.
    return bearbeiteteDaten(angezeigt_);
}

FahrzeugDaten TFahrzeugForm::bearbeiteteDaten(const FahrzeugKnoten* artikel) const
{
    // A folder or no node gives default-constructed data.
    if (!artikel || !artikel->istArtikel()) {
        return {};
    }
    // Starts from the stored copy. Members that have no widget, such as CommandStationId, come
    // back unchanged.
    FahrzeugDaten d = artikel->daten;
    for (const TextFeld& f : textFelder_) {
        d.*f.feld = f.edit->text();
    }
    for (const ZahlFeld& f : zahlFelder_) {
        // A stored value outside the field's range stays as it is unless the field was changed.
        if (f.box->value() != std::clamp(d.*f.feld, f.box->minimum(), f.box->maximum())) {
            d.*f.feld = f.box->value();
        }
    }
    for (const FlagFeld& f : flagFelder_) {
        // A stored nonzero value such as 2 stays 2 while its box remains checked.
        if (f.box->isChecked() != (d.*f.feld != 0)) {
            d.*f.feld = f.box->isChecked() ? 1 : 0;
        }
    }
    d.ArticleType = gewaehlterText(typ_, d.ArticleType);
    d.Address = gewaehlterWert(adresse_, d.Address);
    d.DataFormat = format_->currentIndex() < 0 ? d.DataFormat : format_->currentIndex();
    d.FollowAddress1 = gewaehlterWert(folgeadresse_[0], d.FollowAddress1);
    d.FollowAddress2 = gewaehlterWert(folgeadresse_[1], d.FollowAddress2);
    d.FollowAddress3 = gewaehlterWert(folgeadresse_[2], d.FollowAddress3);
    const int speed = gewaehlterWert(maxSpeed_, d.MaxSpeed);
    // 128 is turned back into 127 only when the stored value was 127. Any other selection is taken
    // as it is.
    d.MaxSpeed = speed == 128 && d.MaxSpeed == 127 ? 127 : speed;
    d.SpeedSteps = gewaehlterWert(fahrstufen_, d.SpeedSteps);
    d.TrainSort = gewaehlterText(sorte_, d.TrainSort);
    d.TrainKind = gewaehlterText(art_, d.TrainKind);
    const QString info = info_->toPlainText();
    // The text is compared with line endings normalized. Only a real change rewrites it with CRLF,
    // so otherwise the stored text is kept byte for byte.
    if (QString(d.Info).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) != info) {
        d.Info = QString(info).replace(u'\n', QStringLiteral("\r\n"));
    }

    TFahrzeug::FunktionsListe funktionen = TFahrzeug::Funktionen(d);
    for (int i = 0; i < 16; ++i) {
        funktionen[i].aktiv = funktionAn_[i]->isChecked();
        funktionen[i].name = funktionName_[i]->text();
        funktionen[i].symbol = gewaehlterWert(funktionSymbol_[i], funktionen[i].symbol);
    }
    // Unchanged functions keep their stored texts exactly.
    if (funktionen != TFahrzeug::Funktionen(d)) {
        TFahrzeug::setFunktionen(d, funktionen);
    }
    for (int i = 0; i < 6; ++i) {
        FahrzeugFunktion& f = i < 3 ? d.Abfahrt[i] : d.Ziel[i - 3];
        f.Name = schaltName_[i]->text();
        // The same rule as for the number fields: an out-of-range stored number stays unless the
        // spin box was changed.
        if (schaltNummer_[i]->value() != std::clamp(f.Nummer, 0, 16)) {
            f.Nummer = schaltNummer_[i]->value();
        }
        f.Zustand = schaltZustand_[i]->text();
    }

    // The empty first entry clears the page. With no selection, the stored page name is kept.
    d.HomepagePage = gewaehlterText(seite_, d.HomepagePage);
    if (prioritaet_->value() != std::clamp<int>(d.HtmlPriority, 0, 10)) {
        // The value lies within 0 to 10, so the cast to quint8 keeps it exact.
        d.HtmlPriority = static_cast<quint8>(prioritaet_->value());
    }
    return d;
}

void TFahrzeugForm::showEvent(QShowEvent* event)
{
    // Whether connecting is possible can change while the window is hidden, so it is asked again
    // on every show.
    verbindenTaste_->setVisible(verbinden_.Moeglich());
    QWidget::showEvent(event);
}

void TFahrzeugForm::closeEvent(QCloseEvent* event)
{
    // Edits still on the pages are handed over before the logic closes.
    if (angezeigt_ && angezeigt_->istArtikel()) {
        logic_.ArtikelVerlassen(angezeigt_, bearbeiteteDaten());
    }
    logic_.Schliessen();
    event->accept();
}
