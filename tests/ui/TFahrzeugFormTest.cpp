// The vehicle window over the default database: tree rows, check boxes, the article fields, the
// keys and menu entries, the homepage page, and a picture of the window under the build folder for looking
// at the layout.
#include "DefaultData.h"
#include "UiFixture.h"
#include "ui/FahrzeugModel.h"
#include "ui/TFahrzeugForm.h"
#include "vehicles/LokVerbindenPanel.h"
#include "vehicles/TFahrzeug.h"
#include "vehicles/ZentralenLokListe.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeView>
#include <functional>

// Before each test the fixture writes the sample data into the program's data folder, sets the
// station type and broadcasts the load message so the vehicle logic holds the sample database. It
// clears the collected information messages so each test sees only its own.
class TFahrzeugFormTest : public UiFixture {
protected:
    TFahrzeugFormTest()
    {
        const QString data = programFolder() + QStringLiteral("data");
        QDir().mkpath(data);
        // Writing the sample data counts as successful only when the result is empty.
        EXPECT_TRUE(BeispielDatenSchreiben(data).isEmpty());
        // Type 8 is a station type for which the link key is shown in the link test; setting type
        // 2 there hides it.
        programm.settings.ZentraleTyp = 8;
        bus.broadcast(Msg::WM_LADE_LOKDATENBANK, 0, 8);
        dialogs.informations.clear();
    }
    TFahrzeug& logic() { return fenster.fahrzeuge(); }
    // Walks every node, folders included, and returns the last one whose name matches exactly, or
    // null when none does. The folder test looks up "Dampflok" this way.
    FahrzeugKnoten* knoten(const QString& name)
    {
        FahrzeugKnoten* found = nullptr;
        logic().datenbank().fuerAlle([&](FahrzeugKnoten& k) {
            if (k.daten.Name == name) {
                found = &k;
            }
        });
        return found;
    }
    // A button that does not exist is ignored silently, so tests that rely on the click must check
    // its effect.
    static void klick(const QWidget& form, const char* name)
    {
        if (auto* b = child<QPushButton>(form, name)) {
            b->click();
        }
    }
    // A text that is not in the list fails the test. ASSERT returns only from this helper, so the
    // caller keeps running.
    static void waehle(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << qPrintable(text);
        box->setCurrentIndex(i);
    }
};

TEST_F(TFahrzeugFormTest, ShowsTheTreeWithChecksAndPictures)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    FahrzeugModel* model = form.model();
    // The sample data give one root, four folders below it, and two articles in the first folder.
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex top = model->index(0, 0);
    EXPECT_EQ(model->data(top, Qt::DisplayRole).toString(), "Fahrzeuge");
    ASSERT_EQ(model->rowCount(top), 4);
    const QModelIndex dampf = model->index(0, 0, top);
    ASSERT_EQ(model->rowCount(dampf), 2);
    const QModelIndex br01 = model->index(0, 0, dampf);
    EXPECT_EQ(model->data(br01, Qt::DisplayRole).toString(), "BR 01 Schnellzuglok");
    EXPECT_EQ(model->data(br01, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model->data(br01, Qt::DecorationRole).isNull());
    // Unchecking through the model reaches the node and marks the logic as changed.
    ASSERT_TRUE(model->setData(br01, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model->knoten(br01)->checked());
    EXPECT_TRUE(logic().Geaendert);

    form.auswaehlen(model->knoten(br01));
    // The address list keeps the article's own address 3 but leaves out 5, which another article
    // uses.
    EXPECT_EQ(form.findChild<QComboBox*>("AdresseBox")->currentText(), "3");
    EXPECT_EQ(form.findChild<QComboBox*>("AdresseBox")->findText("5"), -1) << "taken by BR 89";
    EXPECT_FALSE(form.findChild<QLabel*>("LokBild")->pixmap().isNull());

}

TEST_F(TFahrzeugFormTest, DragMovesAnArticleToAnotherFolder)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    FahrzeugModel* model = form.model();
    const QModelIndex top = model->index(0, 0);
    // BR 89 is the second row of the first folder.
    const QModelIndex br89 = model->index(1, 0, model->index(0, 0, top));
    std::unique_ptr<QMimeData> mime(model->mimeData({br89}));
    ASSERT_TRUE(mime);
    const QModelIndex diesel = model->index(1, 0, top);
    // A drop on the root row itself is refused; articles can only be placed inside folders.
    EXPECT_FALSE(model->canDropMimeData(mime.get(), Qt::MoveAction, 0, 0, top)) << "not among the folders";
    model->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, diesel);
    // Indexes are fetched again after the drop because the model's rows have changed.
    const QModelIndex dieselNachher = model->index(1, 0, model->index(0, 0));
    ASSERT_EQ(model->rowCount(dieselNachher), 2);
    EXPECT_EQ(model->data(model->index(0, 0, dieselNachher), Qt::DisplayRole).toString(), "BR 89 Rangierlok");
}

TEST_F(TFahrzeugFormTest, EveryArticleFieldIsEditedThroughTheLogicAndSaved)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    FahrzeugKnoten* br01 = knoten("BR 01 Schnellzuglok");
    ASSERT_TRUE(br01);
    form.auswaehlen(br01);
    // Each helper returns a closure that sets one widget. The closures hold the form by reference,
    // so they must run while it lives.
    const auto text = [&form](const char* name, const QString& value) {
        return [&form, name, value] { child<QLineEdit>(form, name)->setText(value); };
    };
    const auto liste = [&form](const char* name, const QString& value) {
        return [&form, name, value] { waehle(child<QComboBox>(form, name), value); };
    };
    const auto zahl = [&form](const char* name, int value) {
        return [&form, name, value] { child<QSpinBox>(form, name)->setValue(value); };
    };
    const auto haken = [&form](const char* name, bool on) {
        return [&form, name, on] { child<QCheckBox>(form, name)->setChecked(on); };
    };
    // Each case has a label, a setter, and a check that runs both on the article in memory and on
    // the file read back. Function symbols take three digits per function, so F5 starts at offset
    // (5-1)*3 = 12 and entry 12 reads "012". Names are split by '/', so F11 is item 2 of the F9 to
    // F16 list.
    const struct {
        const char* fall;
        std::function<void()> setzen;
        std::function<bool(const FahrzeugDaten&)> pruefen;
    } faelle[] = {
        {"name", text("NameEdit", "BR 01 neu"), [](const FahrzeugDaten& d) { return d.Name == "BR 01 neu"; }},
        {"display name", text("AnzeigeNameEdit", "01 118"), [](const FahrzeugDaten& d) { return d.DisplayName == "01 118"; }},
        {"manufacturer", text("HerstellerEdit", "Werk Ost"), [](const FahrzeugDaten& d) { return d.Manufacturer == "Werk Ost"; }},
        {"pictures name", text("BilderNameEdit", "Serie 1"), [](const FahrzeugDaten& d) { return d.PicturesName == "Serie 1"; }},
        {"large picture", text("GrossBildEdit", "gross.jpg"), [](const FahrzeugDaten& d) { return d.LargePictureFile == "gross.jpg"; }},
        {"address", liste("AdresseBox", "7"), [](const FahrzeugDaten& d) { return d.Address == 7; }},
        {"format", liste("DatenFormatBox", "MOTOROLA"), [](const FahrzeugDaten& d) { return d.DataFormat == 1; }},
        {"follow-up 1", liste("Folgeadresse1Box", "210"), [](const FahrzeugDaten& d) { return d.FollowAddress1 == 210; }},
        {"follow-up 3", liste("Folgeadresse3Box", "201"), [](const FahrzeugDaten& d) { return d.FollowAddress3 == 201; }},
        {"speed steps", liste("FahrstufenBox", "128"), [](const FahrzeugDaten& d) { return d.SpeedSteps == 128; }},
        {"max speed", liste("MaxSpeedBox", "128"), [](const FahrzeugDaten& d) { return d.MaxSpeed == 128 || d.MaxSpeed == 127; }},
        {"train kind", liste("ZugArtBox", "GuterZug"), [](const FahrzeugDaten& d) { return d.TrainKind == "GuterZug"; }},
        {"epoch", zahl("EpocheEdit", 5), [](const FahrzeugDaten& d) { return d.Epoch == 5; }},
        {"sale price", zahl("VerkaufpreisEdit", 99), [](const FahrzeugDaten& d) { return d.SalePrice == 99; }},
        {"in cabinet", haken("SchrankBox", false), [](const FahrzeugDaten& d) { return d.InCabinet == 0; }},
        {"box", haken("OvpBox", false), [](const FahrzeugDaten& d) { return d.BoxIncluded == 0; }},
        {"F3 on", haken("Funktion3Box", true), [](const FahrzeugDaten& d) { return d.FunctionFlags1to8.mid(2, 1) == "1"; }},
        {"F5 symbol", liste("FunktionSymbol5Box", "12 Horn"), [](const FahrzeugDaten& d) { return d.FunctionIcons1to8.mid(12, 3) == "012"; }},
        {"F11 name", text("FunktionName11Edit", "Glocke"), [](const FahrzeugDaten& d) { return d.FunctionNames9to16.split('/').value(2) == "Glocke"; }},
        {"F9-F16", haken("Funktionen9bis16Box", true), [](const FahrzeugDaten& d) { return d.Functions9to16Active == 1; }},
        {"departure", text("AbfahrtName2Edit", "Pfiff"), [](const FahrzeugDaten& d) { return d.Abfahrt[1].Name == "Pfiff"; }},
        {"arrival number", zahl("ZielNummer3Edit", 4), [](const FahrzeugDaten& d) { return d.Ziel[2].Nummer == 4; }},
        {"decoder", text("DekoderNameEdit", "LokPilot"), [](const FahrzeugDaten& d) { return d.DecoderName == "LokPilot"; }},
        {"info file", text("FahrzeugInfoDateiEdit", "/doc/br01.pdf"), [](const FahrzeugDaten& d) { return d.VehicleInfoFile == "/doc/br01.pdf"; }},
        {"sound", text("SoundZielEdit", "ankunft.wav"), [](const FahrzeugDaten& d) { return d.DestinationSound == "ankunft.wav"; }},
        {"link", text("LinkSpurNEdit", "https://example.org/br01"), [](const FahrzeugDaten& d) { return d.LinkSpurN == "https://example.org/br01"; }},
        {"homepage page", liste("HomepageSeiteBox", "Special"), [](const FahrzeugDaten& d) { return d.HomepagePage == "Special"; }},
        {"priority", zahl("HtmlPrioritaetBox", 7), [](const FahrzeugDaten& d) { return d.HtmlPriority == 7; }},
        {"image size", zahl("BildBreiteEdit", 300), [](const FahrzeugDaten& d) { return d.ImageWidth == 300; }},
        {"html info", text("HtmlInfoEdit", "Schöne Lok"), [](const FahrzeugDaten& d) { return d.HtmlInfo == "Schöne Lok"; }},
    };
    // All fields are set before a single save, so that one write has to carry every edit.
    for (const auto& f : faelle) {
        f.setzen();
    }
    child<QPlainTextEdit>(form, "LokInfo")->setPlainText("Zeile 1\nZeile 2");

    // "Lokdatenbank Speichern" asks about the edits, stores them in the article and writes the file.
    dialogs.yesNoAnswers = {true};
    // The save key asks exactly one question; the single prepared yes answers it.
    klick(form, "SpeichernBtn");
    EXPECT_EQ(dialogs.questions, QStringList{"Daten wurden geändert. Speichern ?"});
    EXPECT_FALSE(logic().Geaendert);
    // A fresh database read from the logic's path shows what reached the file, separately from the
    // node held in memory.
    FahrzeugDatenbank gelesen;
    ASSERT_TRUE(gelesen.lesenDatei(logic().DatenbankPfad()).ok());
    // The article is looked up under its edited name.
    const FahrzeugKnoten* neu = gelesen.findeName("BR 01 neu");
    ASSERT_TRUE(neu);
    for (const auto& f : faelle) {
        EXPECT_TRUE(f.pruefen(br01->daten)) << f.fall << " in the article";
        EXPECT_TRUE(f.pruefen(neu->daten)) << f.fall << " in the file";
    }
    // Line breaks typed into the info view as \n are stored as \r\n.
    EXPECT_EQ(neu->daten.Info, "Zeile 1\r\nZeile 2");
    EXPECT_EQ(neu->daten.FunctionNames1to8, "Stirnbeleuchtung/Pfeife kurz/Func3/Func4/Func5/Func6/Func7/Func8") << "untouched names stay";
    // F1 and F2 are already on in the sample data, so setting F3 gives 11100000.
    EXPECT_EQ(neu->daten.FunctionFlags1to8, "11100000");
    EXPECT_EQ(neu->daten.MaxSpeed, 127) << "128 is stored as 127";

    // Showing the stored article again and leaving it asks nothing.
    dialogs.questions.clear();
    // Switching away and back after saving must raise no unsaved-changes question, so loading an
    // article into the fields must not mark it changed.
    form.auswaehlen(knoten("BR 89 Rangierlok"));
    form.auswaehlen(br01);
    form.auswaehlen(knoten("BR 89 Rangierlok"));
    EXPECT_TRUE(dialogs.questions.isEmpty()) << qPrintable(dialogs.questions.join('|'));
}

TEST_F(TFahrzeugFormTest, CaptionsAndFollowUpAddressesFollowTypeAndFormat)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    auto* folge = child<QComboBox>(form, "Folgeadresse1Box");
    auto* format = child<QComboBox>(form, "DatenFormatBox");
    auto* schrank = child<QCheckBox>(form, "SchrankBox");
    ASSERT_TRUE(folge && format && schrank);
    form.auswaehlen(knoten("BR 01 Schnellzuglok"));
    EXPECT_TRUE(folge->isHidden()) << "DCC has no follow-up addresses";
    EXPECT_EQ(schrank->text(), "Lok ist im Schrank");
    // Choosing format index 2 shows the follow-up boxes and raises the information about MFX once.
    format->setCurrentIndex(2);
    EXPECT_FALSE(folge->isHidden());
    EXPECT_EQ(dialogs.informations, QStringList{"Wenn MFX gewählt als Protokol,\rmuss die Lok mit der CS2 verbunden werden"});
    // Changing the type offers the addresses of that type: a wagon may take a locomotive's address.
    auto* adresse = child<QComboBox>(form, "AdresseBox");
    EXPECT_EQ(adresse->findText("5"), -1);
    waehle(child<QComboBox>(form, "ArtikelTypBox"), "Wagen");
    EXPECT_NE(adresse->findText("5"), -1);
    // The article's address 3 stays chosen after the list is rebuilt for the wagon type.
    EXPECT_EQ(adresse->currentText(), "3");
    EXPECT_EQ(schrank->text(), "Wagen ist im Schrank");

    dialogs.yesNoAnswers = {false}; // leaving without storing
    // Answering No discards the type change, so BR 01 stays "Lok". The wagon's own data then set
    // the caption and hide the follow-up boxes.
    form.auswaehlen(knoten("Kesselwagen Öl"));
    EXPECT_EQ(schrank->text(), "Wagen ist im Schrank");
    EXPECT_TRUE(folge->isHidden());
    EXPECT_EQ(knoten("BR 01 Schnellzuglok")->daten.ArticleType, "Lok");
}

TEST_F(TFahrzeugFormTest, FoldersShowTheirPictureAndCount)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    auto* bild = child<QLabel>(form, "LokBild");
    auto* hinweis = child<QLabel>(form, "BildHinweis");
    ASSERT_TRUE(bild && hinweis);
    // Selecting a folder shows its article count and picture and disables the article data page.
    form.auswaehlen(knoten("Dampflok"));
    EXPECT_EQ(hinweis->text(), "Anzahl Dampflok : 2");
    ASSERT_FALSE(bild->pixmap().isNull());
    // The file's image is converted to the pixmap's pixel format before comparing, since the label
    // may hold a different format.
    EXPECT_EQ(bild->pixmap().toImage(), QImage(logic().OrdnerBildPfad(*knoten("Dampflok"))).convertToFormat(bild->pixmap().toImage().format()));
    EXPECT_FALSE(child<QWidget>(form, "LokdatenSeite")->isEnabled());
    form.auswaehlen(knoten("Wagen"));
    EXPECT_EQ(hinweis->text(), "Anzahl Wagen : 2");

    // A folder without its picture shows none.
    dialogs.textAnswers = {QString("Leer")};
    // The new-folder key takes its name from the prepared text answer; the new folder has no
    // articles and no picture file.
    klick(form, "VerzeichnisBtn");
    EXPECT_EQ(hinweis->text(), "Anzahl Leer : 0");
    EXPECT_TRUE(bild->pixmap().isNull());
}

TEST_F(TFahrzeugFormTest, PictureChooserCopiesTheJpegAndShowsIt)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    FahrzeugKnoten* br01 = knoten("BR 01 Schnellzuglok");
    form.auswaehlen(br01);
    // The plain green JPEG is lossy, so the later pixel checks use ranges (green above 200, red
    // below 60) rather than exact values.
    QImage gruen(160, 40, QImage::Format_RGB32);
    gruen.fill(Qt::green);
    const QString quelle = dir.path() + "/auswahl/gruen.jpg";
    QDir().mkpath(dir.path() + "/auswahl");
    ASSERT_TRUE(gruen.save(quelle, "JPG"));

    dialogs.fileAnswers = {std::nullopt};
    klick(form, "BildWaehlenBtn");
    // A cancelled file dialog keeps the previous picture name.
    EXPECT_EQ(child<QLineEdit>(form, "BildDateiEdit")->text(), "BR01.jpg") << "cancelled";
    dialogs.fileAnswers = {quelle};
    klick(form, "BildWaehlenBtn");
    EXPECT_EQ(dialogs.fileRequests.last(), "Lokbild auswählen|JPEG Bild (*.jpg *.jpeg)|*.jpg;*.jpeg");
    EXPECT_EQ(child<QLineEdit>(form, "BildDateiEdit")->text(), "gruen.jpg");
    // The chosen file is copied into the locomotive picture folder under its own name.
    EXPECT_TRUE(QFileInfo::exists(logic().BildOrdner().loks + "/gruen.jpg"));
    const QImage gezeigt = child<QLabel>(form, "LokBild")->pixmap().toImage();
    ASSERT_EQ(gezeigt.size(), QSize(160, 40));
    EXPECT_GT(qGreen(gezeigt.pixel(80, 20)), 200);
    EXPECT_LT(qRed(gezeigt.pixel(80, 20)), 60);

    // Taking the data over stores the picture name in the article and rebuilds the picture lists.
    // This is checked through the large list at the article's picture index.
    klick(form, "DatenUbernehmenBtn");
    EXPECT_EQ(br01->daten.PictureFile, "gruen.jpg");
    EXPECT_GT(qGreen(logic().bilder.gross[br01->bildIndex].pixel(80, 20)), 200) << "the picture lists were rebuilt";
}

TEST_F(TFahrzeugFormTest, KeysAndMenuEntriesForFiltersAndDeletingAll)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    FahrzeugModel* model = form.model();
    auto* taste = child<QPushButton>(form, "VerkaufteNichtAnzeigen");
    auto* verkaufte = child<QAction>(form, "VerkaufteMenu");
    auto* zuVerkaufen = child<QAction>(form, "ZuVerkaufenMenu");
    ASSERT_TRUE(taste && verkaufte && zuVerkaufen);
    // Counts the rows of the given folder below the root.
    const auto ordnerZeilen = [model](int ordner) { return model->rowCount(model->index(ordner, 0, model->index(0, 0))); };
    EXPECT_EQ(verkaufte->text(), "&Verkaufte nicht anzeigen");
    EXPECT_EQ(zuVerkaufen->text(), "&Zu Verkaufen");

    // Sold articles hidden by the key: the E-Lok folder becomes empty; the menu entry follows.
    taste->click();
    // Folder index 2 is the E-Lok folder, whose only article is sold.
    EXPECT_EQ(ordnerZeilen(2), 0);
    EXPECT_EQ(taste->text(), "Alle Fahrzeuge anzeigen");
    EXPECT_EQ(verkaufte->text(), "&Verkaufte anzeigen");
    // The price sums are shown on two lines, locomotives first and wagons second.
    EXPECT_EQ(child<QLabel>(form, "PreisSumme")->text(), "Loks  : 397\nWagen : 55");
    // The menu entry and the key switch one shared filter, so triggering the menu entry restores
    // the row and resets the key text.
    verkaufte->trigger();
    EXPECT_EQ(ordnerZeilen(2), 1);
    EXPECT_EQ(taste->text(), "Verkaufte Fahrzeuge nicht anzeigen");

    // Only articles for sale: BR 89 among the steam locomotives.
    zuVerkaufen->trigger();
    // The for-sale filter has its own menu entry, and its text switches to offer showing all.
    EXPECT_EQ(zuVerkaufen->text(), "&Alle anzeigen");
    ASSERT_EQ(ordnerZeilen(0), 1);
    EXPECT_EQ(model->data(model->index(0, 0, model->index(0, 0, model->index(0, 0))), Qt::DisplayRole).toString(), "BR 89 Rangierlok");
    // Triggering again lifts the filter, and the first folder has both rows again.
    zuVerkaufen->trigger();
    EXPECT_EQ(ordnerZeilen(0), 2);
    EXPECT_EQ(zuVerkaufen->text(), "&Zu Verkaufen");

    // "Alle Fahrzeuge lösschen": No keeps everything, Yes clears the database.
    form.auswaehlen(knoten("BR 01 Schnellzuglok"));
    // With No the tree keeps its single root row.
    dialogs.yesNoAnswers = {false};
    klick(form, "AlleLoeschenBtn");
    EXPECT_EQ(dialogs.questions.last(), "Alle Fahrzeuge lösschen\rDies kann nich rückgängich gemacht werden !!!");
    EXPECT_EQ(model->rowCount(), 1);
    dialogs.yesNoAnswers = {true};
    klick(form, "AlleLoeschenBtn");
    // With Yes even the root row disappears.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(logic().datenbank().artikel().empty());
    // Each of the two clicks asks exactly once.
    EXPECT_EQ(dialogs.questions.size(), 2) << qPrintable(dialogs.questions.join('|'));
}

TEST_F(TFahrzeugFormTest, HiddenHomepagePageWritesTheChosenPage)
{
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    QTabWidget* seiten = form.seiten();
    auto* homepage = child<QWidget>(form, "FurHomepage");
    auto* menue = child<QAction>(form, "FurHomepageMenu");
    auto* liste = child<QListWidget>(form, "HomepageSeitenListe");
    ASSERT_TRUE(homepage && menue && liste);
    const int index = seiten->indexOf(homepage);
    ASSERT_GE(index, 0);
    EXPECT_EQ(seiten->tabText(index), "Fur Homepage");
    // The homepage page is part of the page bar but starts hidden. Its menu entry toggles the
    // page's visibility and switches to it.
    EXPECT_FALSE(seiten->isTabVisible(index));
    EXPECT_TRUE(homepage->isAncestorOf(child<QPushButton>(form, "HtmlBtn")));
    EXPECT_TRUE(homepage->isAncestorOf(child<QPushButton>(form, "HtmlAnsehenBtn")));
    EXPECT_TRUE(homepage->isAncestorOf(child<QComboBox>(form, "HomepageSeiteBox")));
    menue->trigger();
    EXPECT_TRUE(seiten->isTabVisible(index));
    EXPECT_EQ(seiten->currentIndex(), index);
    ASSERT_EQ(liste->count(), 13);

    // Without a chosen page nothing is written.
    klick(form, "HtmlBtn");
    // Without a selected page the write key only confirms a message.
    EXPECT_EQ(dialogs.confirmations, QStringList{"Keine Hompage Seite ausgewählt !!"});
    // Not even the homepage folder is created.
    EXPECT_FALSE(QFileInfo::exists(logic().HomepageOrdner()));

    // Row 0 writes the steam locomotive page into the homepage folder.
    liste->setCurrentRow(0);
    klick(form, "HtmlBtn");
    const QString datei = logic().HomepageOrdner() + "modellbahnmodelledampfloks.html";
    ASSERT_TRUE(QFileInfo::exists(datei));
    // The view key does not open the page itself; it emits seiteAnsehen with the file path, which
    // the spy catches.
    QSignalSpy ansehen(&form, &TFahrzeugForm::seiteAnsehen);
    klick(form, "HtmlAnsehenBtn");
    ASSERT_EQ(ansehen.size(), 1);
    EXPECT_EQ(ansehen.front().front().toString(), datei);

    menue->trigger();
    // The same menu entry hides the page again.
    EXPECT_FALSE(seiten->isTabVisible(index));
}

// "Lok Verbinden": the station's list in place of the pages, a row's data, the link stored
// with the article's edits; the key only for stations with locomotive ids.
TEST_F(TFahrzeugFormTest, LinksTheShownArticleWithALocomotiveOfTheStation)
{
    // The station list stub has two locomotives: id 1003 at address 3 with one function named
    // Licht, and id 1002 at address 5 without functions.
    struct Liste final : ZentralenLokListe {
        std::vector<ZentralenLok> ZentralenLoks() const override
        {
            ZentralenLok a;
            a.Id = "1003";
            a.Name = "Zentrale 01";
            a.Adresse = 3;
            a.Funktionen = {{1, 0, "Licht", true}};
            ZentralenLok b;
            b.Id = "1002";
            b.Name = "Zentrale 89";
            b.Adresse = 5;
            return {a, b};
        }
    } liste;
    // The stub is installed for station type 8 before the form is built.
    fenster.lokVerbinden().QuelleSetzen(8, &liste);
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    // The form is shown because isVisible checks only hold for a shown window.
    form.show();
    FahrzeugKnoten* br01 = knoten("BR 01 Schnellzuglok");
    form.auswaehlen(br01);
    auto* taste = child<QPushButton>(form, "LokVerbindenBtn");
    ASSERT_TRUE(taste);
    EXPECT_TRUE(taste->isVisible());
    taste->click();
    auto* tabelle = child<QTableWidget>(form, "ZentralenLoks");
    ASSERT_TRUE(tabelle);
    ASSERT_TRUE(tabelle->isVisible());
    EXPECT_FALSE(form.seiten()->isVisible());
    ASSERT_EQ(tabelle->rowCount(), 2);
    // Sorting by id puts 1002 before 1003, while sorting by name puts Zentrale 01 first.
    EXPECT_EQ(tabelle->item(0, 0)->text(), "1002") << "sorted by id";
    klick(form, "SortierenName");
    EXPECT_EQ(tabelle->item(0, 1)->text(), "Zentrale 01");
    tabelle->setCurrentCell(0, 0);
    // Selecting a row fills the data view, which ends with the function line "F1 Licht".
    EXPECT_TRUE(child<QPlainTextEdit>(form, "ZentralenLokDaten")->toPlainText().endsWith("F1 Licht"));
    BildSichern(form, "fahrzeuge2-lok-verbinden");

    // A name edit not yet saved is stored together with the link once the question is answered
    // yes.
    child<QLineEdit>(form, "NameEdit")->setText("BR 01 bearbeitet");
    dialogs.yesNoAnswers = {true};
    klick(form, "LokVerbindenOk");
    EXPECT_EQ(dialogs.questions.last(), "Lokdaten ändern ? ");
    // The link stores the id of the selected row, 1003, in the article.
    EXPECT_EQ(br01->daten.CommandStationId, "1003");
    EXPECT_EQ(br01->daten.Name, "BR 01 bearbeitet");
    EXPECT_FALSE(tabelle->isVisible());
    EXPECT_TRUE(form.seiten()->isVisible());

    // The key's visibility is decided when the form is shown, so it is hidden and shown again
    // after the type changes.
    programm.settings.ZentraleTyp = 2;
    form.hide();
    form.show();
    EXPECT_FALSE(taste->isVisible());
}

TEST_F(TFahrzeugFormTest, Screenshot)
{
    // Saves pictures of the first three pages and the homepage page for looking at the layout;
    // nothing is checked.
    TFahrzeugForm form(programm.dialogs, programm, logic(), fenster.lokVerbinden());
    form.show(); // the page bar lays out its pages only while shown
    form.auswaehlen(knoten("BR 01 Schnellzuglok"));
    BildSichern(form, "fahrzeuge2");
    form.seiten()->setCurrentIndex(1);
    BildSichern(form, "fahrzeuge2-funktionen");
    form.seiten()->setCurrentIndex(2);
    BildSichern(form, "fahrzeuge2-dateien");
    form.setHomepageSichtbar(true);
    BildSichern(form, "fahrzeuge2-homepage");
}
