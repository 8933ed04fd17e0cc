/*
 * Drives the main window TTrassolinForm with Qt test events and checks it against the window logic
 * held by the fixture's objects. Each fixture test builds the form over the fixture's settings,
 * main-window logic, info, system, diagram, operating data and picture store. It then usually
 * opens a project through TInfo and advances the fixture's scheduler before it finds widgets by
 * object name and checks them. Messages the form sends are read back from the fixture's recorder,
 * messages to it go out on the fixture's bus, and yes/no answers are queued in the dialog stub
 * before the step that asks. The tests cover the status bar, menus, power keys, closing, the
 * locomotive bar, the tracking key and the diagram editor's panels, plus the text and filter
 * conversion of QtDialogs.
 */
#include "ui/TTrassolinForm.h"
#include "ui/TZugVerfolgungForm.h"
#include "operation/ZugVerfolgung.h"
#include "settings/TSystem.h"

#include "UiFixture.h"
#include "program/TInfo.h"
#include "diagram/ElementArten.h"
#include "drivers/DriverContract.h"
#include "diagram/GleisBild.h"
#include "program/TTrassolin.h"
#include "ui/QtDialogs.h"
#include "ui/TGleisbildWidget.h"
#include "ui/TZugPanel.h"
#include "ui/LokLeisteWidget.h"
#include "operation/BetriebsDaten.h"
#include "diagram/GleisbildEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace {
// Fixture that adds one main window built over the base fixture's objects; two tests below build
// their own form, which shadows this member.
class TTrassolinFormTest : public UiFixture {
protected:
    // The base UiFixture is constructed before this member, so programm and fenster already exist
    // when the form is handed references to their parts.
    TTrassolinFormTest()
        : form(std::make_unique<TTrassolinForm>(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(),
                                                fenster.gleisbild(), fenster.betriebsdaten(), fenster.fahrzeuge().bilder))
    {
    }

    // Finds the QMenu child by object name and reads the enabled state of its menu action, which
    // is where a menu-bar menu's usability is kept.
    bool menuEnabled(const char* name) const { return child<QMenu>(*form, QString::fromLatin1(name))->menuAction()->isEnabled(); }

    // Owned by the fixture, so the form is destroyed with it; tests that call close() still hold
    // the form afterwards.
    std::unique_ptr<TTrassolinForm> form;
};

// Pins the fixed widths of panels 0, 1 and 3 and the clock text; those three take 300 + 250 + 50 =
// 600 pixels.
TEST_F(TTrassolinFormTest, StatusBarHasFourPanels)
{
    // Shown and events processed first, so the layout has given the panels real widths.
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->statusPanel(0)->width(), 300);
    EXPECT_EQ(form->statusPanel(1)->width(), 250);
    EXPECT_EQ(form->statusPanel(3)->width(), 50);
    EXPECT_EQ(form->statusPanel(3)->text(), QStringLiteral("Uhr"));
    // Panel 2 takes the rest: the window width - 630, less the status bar's own spacing.
    EXPECT_LE(form->statusPanel(2)->width(), form->width() - 630);
    EXPECT_GE(form->statusPanel(2)->width(), form->width() - 630 - 40);
    // Index 4 is past the last panel and yields nullptr rather than a widget.
    EXPECT_EQ(form->statusPanel(4), nullptr);
}

// From start-up through opening and connecting: menus, power keys and panels follow the logic.
TEST_F(TTrassolinFormTest, FollowsTheMainWindowLogic)
{
    // Before any project is open, the five work menus stay disabled while the exit key works and
    // the power keys are hidden.
    fenster.info().ShowStartWindow();
    for (const char* menu : {"BearbeitenMenu", "AnzeigeMenu", "AutomaticMenu", "AblaufsteuerungMenu", "ZentraleMenu"}) {
        EXPECT_FALSE(menuEnabled(menu)) << menu;
    }
    EXPECT_TRUE(child<QPushButton>(*form, QStringLiteral("BeendenBtn"))->isEnabled());
    EXPECT_EQ(child<QPushButton>(*form, QStringLiteral("BeendenBtn"))->toolTip(), QStringLiteral("Trassolin Beenden"));
    EXPECT_TRUE(child<QWidget>(*form, QStringLiteral("PowerGroup"))->isHidden());
    // Panel 0 names the command station taken from the fixture's settings.
    EXPECT_EQ(form->statusPanel(0)->text(), QStringLiteral("Uhlenbrock Intellybox 1"));

    // OpenProject(true) takes the path with a command station; advancing the scheduler by 10000
    // lets the steps queued by opening run before the menus are checked.
    fenster.info().OpenProject(true);
    scheduler.advance(10000);
    for (const char* menu : {"BearbeitenMenu", "AnzeigeMenu", "AutomaticMenu", "AblaufsteuerungMenu", "ZentraleMenu"}) {
        EXPECT_TRUE(menuEnabled(menu)) << menu;
    }
    EXPECT_FALSE(child<QWidget>(*form, QStringLiteral("PowerGroup"))->isHidden());
    auto* verbinden = child<QAction>(*form, QStringLiteral("VerbindenAction"));
    EXPECT_EQ(verbinden->text(), QStringLiteral("Verbinden mit Zentrale"));

    // A connect message with first parameter 2 sets the mode text to operation and flips the
    // connect action to its disconnect wording; until power is reported, Stop is red and Go is not
    // green.
    bus.broadcast(Msg::WM_VERBUNDEN, 2, 0);
    EXPECT_EQ(form->statusPanel(1)->text(), QStringLiteral("Modus : Betrieb"));
    EXPECT_EQ(verbinden->text(), QStringLiteral("Zentrale Trennen"));
    auto* go = child<QPushButton>(*form, QStringLiteral("GoBtn"));
    auto* stop = child<QPushButton>(*form, QStringLiteral("StopBtn"));
    EXPECT_EQ(stop->palette().color(QPalette::Button), QColor(255, 0, 0));
    EXPECT_NE(go->palette().color(QPalette::Button), QColor(0, 128, 0));

    // Power-on adds the suffix to panel 0 and swaps the colours: Go turns green and Stop is no
    // longer red.
    bus.broadcast(Msg::WM_POWERON, 0, 0);
    EXPECT_EQ(form->statusPanel(0)->text(), QStringLiteral("Uhlenbrock Intellybox 1 (Power ON)"));
    EXPECT_EQ(go->palette().color(QPalette::Button), QColor(0, 128, 0));
    EXPECT_NE(stop->palette().color(QPalette::Button), QColor(255, 0, 0));

    // Stop sends WM_POWEROFF_SENDEN; its first parameter is 2, the same value the connect message
    // carried.
    QTest::mouseClick(stop, Qt::LeftButton);
    const CoreMessage* off = recorder.last(Msg::WM_POWEROFF_SENDEN);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->w.toNumber(), 2);
    // Triggering the action in its disconnect state sends WM_TRENNEN.
    verbinden->trigger();
    EXPECT_TRUE(recorder.saw(Msg::WM_TRENNEN));
}

// Closing the window and pressing the exit key ask the same question; the end itself is announced
// by TInfo's programEndRequested signal.
TEST_F(TTrassolinFormTest, ClosingAsksOnceThroughTheOrderlyEnd)
{
    fenster.info().ShowStartWindow();
    form->show();
    // The spy watches TInfo, not the form, because the signal is emitted there.
    QSignalSpy ended(&fenster.info(), &TInfo::programEndRequested);

    // One queued No: close() returns false, the question is recorded once and the window stays
    // visible.
    dialogs.yesNoAnswers = {false};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Trassolin Beenden ?")});
    EXPECT_TRUE(form->isVisible());

    // Yes on the exit key asks a second time and, once the scheduler has run 1000,
    // programEndRequested has fired exactly once.
    dialogs.yesNoAnswers = {true};
    QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("BeendenBtn")), Qt::LeftButton);
    scheduler.advance(1000);
    ASSERT_EQ(ended.count(), 1);
    // The test ends the program itself; this hides the window and asks nothing further, so two
    // questions are recorded in all.
    form->endProgram();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.questions.size(), 2);
}

// Stored texts use carriage returns and stored filters use pipe-separated description and pattern
// pairs; both are converted for Qt.
TEST(QtDialogs, ConvertsTextsAndFilters)
{
    // Each row pairs a stored text with the shown one: a lone carriage return and a CR-LF pair
    // both become a line feed, and markup passes through unchanged.
    const struct {
        const char* stored;
        const char* shown;
    } texts[] = {
        {"Relevante Daten würden geändert \rTrassolin wird beendet !!", "Relevante Daten würden geändert \nTrassolin wird beendet !!"},
        {"a\r\nb\rc", "a\nb\nc"},
        {"<b>kein</b> Markup", "<b>kein</b> Markup"},
    };
    for (const auto& row : texts) {
        EXPECT_EQ(QtDialogs::displayText(QString::fromUtf8(row.stored)), QString::fromUtf8(row.shown));
    }
    // The rows expect patterns split on semicolons to be joined with spaces and added in
    // parentheses where the description lacks them, and pairs joined with ';;'; for example Bilder
    // with *.jpg;*.bmp becomes Bilder (*.jpg *.bmp).
    const struct {
        const char* stored;
        const char* qt;
    } filters[] = {
        {"Trassolin LokDatenbank (*.lda)|*.lda", "Trassolin LokDatenbank (*.lda)"},
        {"Bilder|*.jpg;*.bmp|Alle (*.*)|*.*", "Bilder (*.jpg *.bmp);;Alle (*.*)"},
    };
    for (const auto& row : filters) {
        EXPECT_EQ(QtDialogs::qtFilter(QString::fromUtf8(row.stored)), QString::fromUtf8(row.qt));
    }
}
} // namespace

// Builds its own form to check that the button panel starts in the default panel colour and
// follows a colour change applied through the system object.
TEST_F(TTrassolinFormTest, ButtonPanelTakesThePanelColour)
{
    TTrassolinForm form(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                        fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    fenster.info().ShowStartWindow();
    auto* panel = form.findChild<QWidget*>("ButtonPanel");
    ASSERT_NE(panel, nullptr);
    // The failure note gives the same colour as a stored value, with its three colour bytes in
    // reverse order.
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xAB, 0xF8, 0xDB)) << "$00DBF8AB";
    // The named colour is put into the settings first and takes effect through ApplyPanelColor.
    programm.settings.PanelColor = QStringLiteral("clRed");
    fenster.system().ApplyPanelColor();
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::red));
}

// Only the event panel, index 2, emits logbookRequested; a click on panel 1 leaves the count at 0.
TEST_F(TTrassolinFormTest, ClickOnTheEventPanelAsksForTheLogbook)
{
    TTrassolinForm form(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                        fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    QSignalSpy requested(&form, &TTrassolinForm::logbookRequested);
    QTest::mouseClick(form.statusPanel(1), Qt::LeftButton);
    EXPECT_EQ(requested.count(), 0);
    QTest::mouseClick(form.statusPanel(2), Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);
}

// Opens a project without a command station over a copied plan, then checks that the diagram is in
// operating mode and reacts to clicks.
TEST_F(TTrassolinFormTest, OpenedWithoutCommandStationThePlanIsShownAndClicksOperateIt)
{
    fenster.info().ShowStartWindow();
    QFile plan(TRASSOLIN_TEST_DATA "/plan/Alles.da2");
    // QFile::copy does not overwrite an existing file, so this succeeds only if the project folder
    // has no plan yet.
    ASSERT_TRUE(plan.copy(programFolder() + "Projekte/Default/Default.da2"));
    // OpenProject(false) takes the path without a command station.
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    auto* scroll = child<QWidget>(*form, "GleisbildScrollArea");
    EXPECT_TRUE(scroll->isVisibleTo(form.get()));
    EXPECT_EQ(fenster.hauptfenster().GleisbildModus, BildModus::Betrieb);

    // The turnout 62 of the fixture: a left click switches it, a right click offers the swap.
    const TGleisBildElement* weiche = nullptr;
    // Searches the loaded elements by diagram number; if two had number 62 the last one would be
    // used.
    for (const auto& e : fenster.gleisbild().Elemente()) {
        if (e->GleisBildNr == 62) {
            weiche = e.get();
        }
    }
    ASSERT_NE(weiche, nullptr);
    // Cleared so that last() can only find the WM_MAG sent by this click.
    recorder.messages.clear();
    QWidget* diagramm = form->gleisbildWidget();
    // A left click at the element's centre sends WM_MAG carrying its magnet article number and
    // sets its position to 1.
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, weiche->rect.center());
    ASSERT_NE(recorder.last(Msg::WM_MAG), nullptr);
    EXPECT_EQ(recorder.last(Msg::WM_MAG)->w.toInt(), weiche->MagnetArtNr);
    EXPECT_EQ(weiche->Stellung, 1);
    // A right click shows the swap panel inside the diagram, placed 21 pixels right of the
    // element's rectangle.
    QTest::mouseClick(diagramm, Qt::RightButton, {}, weiche->rect.center());
    auto* swap = child<QWidget>(*form, "TUmkehrPanel");
    EXPECT_TRUE(swap->isVisibleTo(diagramm));
    EXPECT_EQ(swap->geometry().left(), weiche->rect.right() + 21);
}

// The locomotive bar shows the trains of its window on named keys and pages with its keys; a
// click on a key's picture shows the train's panel.
TEST_F(TTrassolinFormTest, LocomotiveBarShowsItsWindowAndPages)
{
    // Makes two more trains than there are keys, so paging forward leaves exactly two trains for
    // the second page.
    auto& zuege = fenster.betriebsdaten().ZugListe;
    form->show(); // the key count follows the shown window's width
    // At least two keys are required for the page checks below.
    const int tasten = fenster.hauptfenster().lokLeiste().tastenAnzahl();
    ASSERT_GE(tasten, 2);
    // Train i gets number i, name Lok i+1 and address i+1, so a key's label tells which train it
    // shows.
    for (int i = 0; i < tasten + 2; ++i) {
        auto zug = std::make_unique<TZug>(&programm.bus, &programm.settings);
        zug->ZugNr = i;
        zug->ZugName = QStringLiteral("Lok %1").arg(i + 1);
        zug->Addr = i + 1;
        zuege.push_back(std::move(zug));
    }
    // In the locked state, assigning trains leaves the bar hidden; switching to operation shows it
    // with Lok 1 on the first key.
    fenster.hauptfenster().setSteuerzustand(TTrassolin::Steuerzustand::Gesperrt);
    fenster.hauptfenster().ZugeZuweisen();
    EXPECT_FALSE(form->lokLeiste()->isVisible()) << "no project open yet";
    fenster.hauptfenster().setSteuerzustand(TTrassolin::Steuerzustand::Betrieb);
    auto* erste = child<QFrame>(*form, QStringLiteral("LokTaste1"));
    EXPECT_TRUE(erste->isVisibleTo(form.get()));
    EXPECT_EQ(child<QLabel>(*form, QStringLiteral("LokLabel"))->text(), QStringLiteral("Lok 1"));
    auto* plus = child<QWidget>(*form, QStringLiteral("LokLeistePlus"));
    auto* minus = child<QWidget>(*form, QStringLiteral("LokLeisteMinus"));
    // On the first page only the forward key is enabled.
    EXPECT_TRUE(plus->isEnabled());
    EXPECT_FALSE(minus->isEnabled());
    // One page forward: with 5 keys and 7 trains, the first key now shows Lok 6, the third key is
    // hidden and the back key is enabled.
    QTest::mouseClick(static_cast<QAbstractButton*>(plus), Qt::LeftButton);
    EXPECT_EQ(erste->findChild<QLabel*>(QStringLiteral("LokLabel"))->text(), QStringLiteral("Lok %1").arg(tasten + 1));
    EXPECT_FALSE(child<QFrame>(*form, QStringLiteral("LokTaste3"))->isVisibleTo(form.get())) << "only two trains are left";
    EXPECT_TRUE(minus->isEnabled());

    // A click on the picture shows the train's panel.
    TZug& zug = *zuege[static_cast<std::size_t>(tasten)];
    // The train at index tasten is the one shown on the first key after paging; a click on its
    // picture sets its visibility flag and shows the panel at the same index in zugPanels.
    QTest::mouseClick(erste->findChild<QLabel*>(QStringLiteral("LokBild")), Qt::LeftButton);
    EXPECT_TRUE(zug.ZugSichtbar);
    EXPECT_TRUE(form->zugPanels()[static_cast<std::size_t>(tasten)]->isVisibleTo(form.get()));

    // Sorted by kind: three pages with their own keys.
    programm.settings.LoksEinteilen = true;
    // With sorting on, the train given kind E-Lok appears as Lok 1 on the first key of the sorted
    // view's matching page.
    zuege[0]->ZugArt = QStringLiteral("E-Lok");
    fenster.hauptfenster().ZugeZuweisen();
    EXPECT_TRUE(child<QWidget>(*form, QStringLiteral("LokLeisteSortiert"))->isVisibleTo(form.get()));
    EXPECT_EQ(child<QFrame>(*form, QStringLiteral("LokTasteElok1"))->findChild<QLabel*>(QStringLiteral("LokLabel"))->text(),
              QStringLiteral("Lok 1"));
}

// The key count follows the window's width, on showing and on every resize, and the bar is laid
// out again when the sorting option changes in the settings.
TEST_F(TTrassolinFormTest, LocomotiveKeysFollowTheWindowWidth)
{
    // Twenty diesel trains, more than either width below gives keys for, so every key has a train.
    auto& zuege = fenster.betriebsdaten().ZugListe;
    for (int i = 0; i < 20; ++i) {
        auto zug = std::make_unique<TZug>(&programm.bus, &programm.settings);
        zug->ZugNr = i;
        zug->ZugName = QStringLiteral("Lok %1").arg(i + 1);
        zug->ZugArt = QStringLiteral("Diesellok");
        zug->Addr = i + 1;
        zuege.push_back(std::move(zug));
    }
    fenster.hauptfenster().setSteuerzustand(TTrassolin::Steuerzustand::Betrieb);
    // Resized before showing, because the key count is taken on show and again on each resize.
    form->resize(1900, 900);
    form->show();
    const TLokLeiste& leiste = fenster.hauptfenster().lokLeiste();
    // One key per 122 pixels after 70 are kept back; if the window keeps 1900 pixels, (1900 - 70)
    // / 122 gives 15 keys.
    EXPECT_EQ(leiste.tastenAnzahl(), (form->width() - 70) / 122);
    EXPECT_GT(leiste.tastenAnzahl(), 9);
    // The last key is named after the count and shows the train with the same number, so keys are
    // numbered from 1.
    const QString letzte = QStringLiteral("LokTaste%1").arg(leiste.tastenAnzahl());
    EXPECT_TRUE(child<QFrame>(*form, letzte)->isVisibleTo(form.get()));
    EXPECT_EQ(child<QFrame>(*form, letzte)->findChild<QLabel*>(QStringLiteral("LokLabel"))->text(),
              QStringLiteral("Lok %1").arg(leiste.tastenAnzahl()));

    // At 700 pixels, (700 - 70) / 122 gives 5 keys, and the key that was last at the wider size is
    // no longer a child of the form.
    form->resize(700, 900);
    EXPECT_EQ(leiste.tastenAnzahl(), (form->width() - 70) / 122);
    EXPECT_EQ(form->findChild<QFrame*>(letzte), nullptr);

    // Changing the option through the system object lays the bar out again in its sorted form, and
    // the diesel trains land on the diesel page.
    fenster.system().setOption(programm.settings.LoksEinteilen, true);
    EXPECT_TRUE(leiste.sortiert());
    EXPECT_TRUE(child<QWidget>(*form, QStringLiteral("LokLeisteSortiert"))->isVisibleTo(form.get()));
    EXPECT_EQ(child<QFrame>(*form, QStringLiteral("LokTasteDiesel1"))->findChild<QLabel*>(QStringLiteral("LokLabel"))->text(),
              QStringLiteral("Lok 1"));
}

// A loco display's menu opens as a real menu with the logic's entries and pictures.
TEST_F(TTrassolinFormTest, DisplayMenuOpensWithTheEntriesOfTheLogic)
{
    // Builds a two-entry menu: the first has a sub-entry whose callback sets the flag, the second
    // is disabled; the form turns menueOeffnen into a QMenu returned by offenesMenue.
    form->show();
    Menue menue;
    bool geklickt = false;
    menue.push_back({QStringLiteral("Zug"), 33, true, false, {}, {{QStringLiteral("Zug wenden"), 34, true, false, [&geklickt] { geklickt = true; }, {}}}});
    menue.push_back({QStringLiteral("Zug Info"), 35, false, false, {}, {}});
    Q_EMIT fenster.hauptfenster().menueOeffnen(menue, QPoint(40, 40));
    QMenu* offen = form->offenesMenue();
    ASSERT_NE(offen, nullptr);
    // Entries map one to one onto actions; the entry with sub-entries gets a submenu and a
    // picture, and the disabled entry gives a disabled action.
    ASSERT_EQ(offen->actions().size(), 2);
    EXPECT_EQ(offen->actions()[0]->text(), QStringLiteral("Zug"));
    ASSERT_NE(offen->actions()[0]->menu(), nullptr);
    EXPECT_FALSE(offen->actions()[0]->icon().isNull());
    EXPECT_FALSE(offen->actions()[1]->isEnabled());
    // Triggering the sub-action runs the entry's callback.
    offen->actions()[0]->menu()->actions()[0]->trigger();
    EXPECT_TRUE(geklickt);
    offen->close();
}

// The key "Verfolgung" and the menu entry "Zugverfolgung" show and hide train tracking; the
// key's hint says what a press does, also when the window's own key hid it.
TEST_F(TTrassolinFormTest, TheTrackingKeyTogglesTheWindowAndItsHintFollows)
{
    // MitHauptfensterVerbinden ties the tracking window to the main window's key and menu action.
    TZugVerfolgung& verfolgung = fenster.zugVerfolgung();
    TZugVerfolgungForm tracking(verfolgung, fenster.fahrzeuge().bilder);
    TZugVerfolgungForm::MitHauptfensterVerbinden(*form, verfolgung);
    auto* taste = child<QPushButton>(*form, "ZugverfolgungBtn");
    EXPECT_TRUE(taste->isEnabled());
    // The hint names what a press will do, so it says Einschalten while tracking is hidden.
    EXPECT_EQ(taste->toolTip(), "Zugverfolgung Einschalten");
    taste->click();
    EXPECT_TRUE(tracking.isVisible());
    EXPECT_EQ(taste->toolTip(), "Zugverfolgung Ausschalten");
    // Hiding the window with its own key also turns the main window's hint back.
    child<QPushButton>(tracking, "SpeedBnZugverfolgungAus")->click();
    EXPECT_FALSE(tracking.isVisible());
    EXPECT_EQ(taste->toolTip(), "Zugverfolgung Einschalten");
    // The menu action shows the window as the key does.
    child<QAction>(*form, "ZugverfolgungAction")->trigger();
    EXPECT_TRUE(tracking.isVisible());
}

// The editor on the diagram: a click inserts the chosen kind, a drag moves it, Ctrl+Z takes the
// move back, and the undo key's hint names the command.
TEST_F(TTrassolinFormTest, EditorInsertsMovesAndUndoesOnTheDiagram)
{
    // Opens a project with no plan file, draws one from the new-project box, then inserts, moves
    // and undoes an element on the diagram.
    fenster.info().ShowStartWindow();
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    form->show();
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    // The project has no plan file yet: it is new, the box offers to draw one.
    auto* neu = child<QWidget>(*form, "NeuesProjektPanel");
    ASSERT_TRUE(neu->isVisible());
    // Creating the plan opens the editor and hides the box once the scheduler has run 2000; the
    // editor starts in insert mode with the palette shown.
    QTest::mouseClick(child<QPushButton>(*neu, "GleisplanErstellenBtn"), Qt::LeftButton);
    scheduler.advance(2000);
    ASSERT_TRUE(editor.Offen());
    EXPECT_FALSE(neu->isVisible());
    ASSERT_EQ(editor.Modus(), BildModus::Einfuegen) << "a new project's editor opens with the palette";
    auto* palette = child<QWidget>(*form, "TElementpanel");
    ASSERT_TRUE(palette->isVisible());
    // Each palette click lands ten pixels inside a sample and puts its kind into ElementAuswahl;
    // the last click decides the kind inserted next.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(6 + 10, 189 + 10));
    EXPECT_EQ(editor.ElementAuswahl, 62) << "a sample chooses its kind";
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(6 + 10, 6 + 10));
    ASSERT_EQ(editor.ElementAuswahl, 21);
    QWidget* diagramm = form->gleisbildWidget();
    // A click inside cell 5/5 inserts the chosen kind there.
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(5, 5) + QPoint(10, 10));
    ASSERT_NE(fenster.gleisbild().Zelle(5, 5), nullptr);

    // In move mode, pressing on 5/5, moving and releasing on 8/6 moves the element and puts a move
    // command on the undo stack, named in the undo key's hint.
    QTest::mouseClick(child<QPushButton>(*form, "SpeedBVerschieben"), Qt::LeftButton);
    QTest::mousePress(diagramm, Qt::LeftButton, {}, ZellenPixel(5, 5) + QPoint(10, 10));
    QTest::mouseMove(diagramm, ZellenPixel(8, 6) + QPoint(10, 10));
    QTest::mouseRelease(diagramm, Qt::LeftButton, {}, ZellenPixel(8, 6) + QPoint(10, 10));
    EXPECT_EQ(fenster.gleisbild().Zelle(5, 5), nullptr);
    ASSERT_NE(fenster.gleisbild().Zelle(8, 6), nullptr);
    auto* rueck = child<QPushButton>(*form, "RueckgaengigBtn");
    EXPECT_TRUE(rueck->isEnabled());
    EXPECT_EQ(rueck->toolTip(), "Rückgängig: Element verschieben");

    QApplication::setActiveWindow(form.get()); // shortcuts act in the active window
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    // After undo both hints step back: undo names the insert, redo names the move.
    EXPECT_NE(fenster.gleisbild().Zelle(5, 5), nullptr) << "Ctrl+Z takes the move back";
    EXPECT_EQ(fenster.gleisbild().Zelle(8, 6), nullptr);
    EXPECT_EQ(rueck->toolTip(), "Rückgängig: Element einfügen");
    EXPECT_EQ(child<QPushButton>(*form, "WiederholenBtn")->toolTip(), "Wiederholen: Element verschieben");

    // The contact chooser: a typed number at or above the count goes back, the up key counts.
    QTest::mouseClick(child<QPushButton>(*form, "SpeedBGleisKontaktAendern"), Qt::LeftButton);
    auto* wahl = child<QWidget>(*form, "TKontaktNrAuswahlGroupBox");
    ASSERT_TRUE(wahl->isVisible());
    auto* feld = child<QLineEdit>(*wahl, "NrAuswahlEdit");
    // Typing the count itself, which is one past the highest allowed number, resets the field to 0
    // when editing finishes; the up key then gives 1, and a click on 5/5 gives that element
    // contact 1.
    feld->setText(QString::number(programm.settings.GleiskontaktAnzahl));
    Q_EMIT feld->editingFinished();
    EXPECT_EQ(feld->text(), "0") << "typed numbers must stay below the count";
    QTest::mouseClick(child<QAbstractButton>(*wahl, "HochBtn"), Qt::LeftButton);
    EXPECT_EQ(feld->text(), "1");
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(5, 5) + QPoint(10, 10));
    EXPECT_EQ(fenster.gleisbild().Zelle(5, 5)->GleisKontaktNr, 1);
    // Switching to track colour mode hides the contact chooser and shows the colour panel in its
    // place.
    QTest::mouseClick(child<QPushButton>(*form, "SpeedBGleisfarberAendern"), Qt::LeftButton);
    EXPECT_FALSE(wahl->isVisible());
    EXPECT_TRUE(child<QWidget>(*form, "TGleisFarbePanel")->isVisible());
}

// The editor's panels on the diagram: the loco display's context menu and variant choice, the
// jump-mark information; closing the window while editing with No to saving leaves the plan
// file as it was and ends without a second question.
TEST_F(TTrassolinFormTest, EditorPanelsAndClosingWhileEditing)
{
    fenster.info().ShowStartWindow();
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    form->show();
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    // The new-project box opens the editor; SpeedBElementeAnzeigen then switches from the palette
    // to editor mode.
    QTest::mouseClick(child<QPushButton>(*form, "GleisplanErstellenBtn"), Qt::LeftButton);
    scheduler.advance(2000);
    QTest::mouseClick(child<QPushButton>(*form, "SpeedBElementeAnzeigen"), Qt::LeftButton);
    ASSERT_EQ(editor.Modus(), BildModus::Editor);
    QWidget* diagramm = form->gleisbildWidget();
    // A click on an empty cell in editor mode offers one menu entry to insert a loco display, with
    // the cell given as column/row.
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(12, 7) + QPoint(10, 10));
    auto* menue = child<QMenu>(*diagramm, "LokAnzeigeMenue");
    ASSERT_EQ(menue->actions().size(), 1);
    EXPECT_EQ(menue->actions().front()->text(), "Lokanzeiger einfugen Pos :12/7");
    // Triggering the entry opens the variant panel for the same cell.
    menue->actions().front()->trigger();
    menue->hide();
    auto* auswahl = child<QWidget>(*diagramm, "LokAnzeigeAuswahlPanel");
    ASSERT_TRUE(auswahl->isVisible());
    EXPECT_EQ(auswahl->findChild<QLabel*>()->text(), "LoK Anzeiger an Pos : 12/7");
    // Variant 1 closes the panel and fills both 12/7 and 17/7; the first cell's file number is
    // LokAnzeigeArt + 1.
    QTest::mouseClick(child<QAbstractButton>(*auswahl, "LokAnzeigeVariante1"), Qt::LeftButton);
    EXPECT_FALSE(auswahl->isVisible());
    ASSERT_NE(fenster.gleisbild().Zelle(17, 7), nullptr);
    EXPECT_EQ(fenster.gleisbild().Zelle(12, 7)->DateiGleisBildNr(), LokAnzeigeArt + 1);

    // Back to the palette, the jump-mark kind is placed at 3/3, and its info panel appears at the
    // next cell to the right, ElementGroesse + 25 pixels further on.
    QTest::mouseClick(child<QPushButton>(*form, "SpeedBElementeAnzeigen"), Qt::LeftButton);
    editor.PaletteWaehlen(SprungmarkeArt);
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(3, 3) + QPoint(10, 10));
    auto* info = child<QWidget>(*diagramm, "SprungmarkeInfoPanel");
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(info->pos(), ZellenPixel(4, 3) + QPoint(ElementGroesse + 25, 0));
    QTest::mouseClick(child<QPushButton>(*info, "SprungmarkeInfoOkBtn"), Qt::LeftButton);
    EXPECT_FALSE(info->isVisible());

    // The plan file's bytes are kept so the end of the test can show that No to saving left them
    // untouched.
    QFile plan(programm.projectFile(".da2"));
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    const QByteArray vorher = plan.readAll();
    plan.close();
    dialogs.questions.clear();
    // First close: No to ending the edit refuses the close and keeps the editor open.
    dialogs.yesNoAnswers = {false};
    EXPECT_FALSE(form->close()) << "No keeps the window and the editor";
    EXPECT_TRUE(editor.Offen());
    // Second close: Yes ends the edit and No declines saving the plan; the exit then asks nothing
    // more, so three questions are recorded in all.
    dialogs.yesNoAnswers = {true, false};
    form->close();
    scheduler.advance(5000);
    EXPECT_EQ(dialogs.questions,
              QStringList({"Bearbeitung Beenden ?", "Bearbeitung Beenden ?", "Gleisplan würde geändert. Speichern ?"}))
        << "no second question on the way out";
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    EXPECT_EQ(plan.readAll(), vorher) << "No to saving is not overruled by the save-all";
    EXPECT_TRUE(QFile::exists(programm.projectFile(".pro"))) << "the rest was saved";
}

// The accessory chooser holds the station's accessory list when the driver keeps one; a click
// on an entry offers its address and name. Without a list the chooser is small.
TEST_F(TTrassolinFormTest, AccessoryChooserOffersTheStationsList)
{
    programm.settings.ZentraleTyp = 8;
    programm.settings.MagnetArtikelAnzahl = 100;
    std::vector<MagRecord> liste(2);
    liste[0].Addr = 12;
    liste[0].Name = "Einfahrt Ost";
    liste[1].Addr = 31;
    liste[1].Name = "Ausfahrt West";
    const std::vector<MagRecord>* quelle = &liste;
    // The source lambda captures the pointer by reference, so setting quelle to nullptr later
    // makes the form see no list.
    form->setMagnetArtikelQuelle([&quelle] { return quelle; });
    fenster.info().ShowStartWindow();
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    form->show();
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    // The editor is started directly here, not from the new-project box.
    editor.EditorStarten();
    scheduler.advance(2000);
    // Switching to magnet article numbers shows the chooser with one table row per record from the
    // source.
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern);
    auto* wahl = child<QWidget>(*form, "TMagnetArtNrAuswahlGroupBox");
    ASSERT_TRUE(wahl->isVisible());
    auto* tabelle = child<QTableWidget>(*wahl, "MagnetArtListe");
    ASSERT_TRUE(tabelle->isVisible());
    ASSERT_EQ(tabelle->rowCount(), 2);
    // A click in row 1 picks address 31 and a name with a prefix before the record's name, and
    // copies the address into the number field.
    Q_EMIT tabelle->cellClicked(1, 1);
    EXPECT_EQ(editor.GewaehlteMagnetArtNr, 31);
    EXPECT_EQ(editor.GewaehlterMagnetArtName, "EC2 : Ausfahrt West");
    EXPECT_EQ(child<QLineEdit>(*wahl, "NrAuswahlEdit")->text(), "31");

    // The sub-mode is switched twice around clearing the source, so the last switch reads an empty
    // source: the table is hidden and the box shrinks to 100 by 93.
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern);
    quelle = nullptr;
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern);
    EXPECT_FALSE(tabelle->isVisible());
    EXPECT_EQ(wahl->size(), QSize(100, 93));
}

// The element settings panel: a click in mode 2 opens it beside the element; the number fields
// take digits only, the logic caps them, and the change is on the undo stack.
TEST_F(TTrassolinFormTest, ElementSettingsPanelTakesDigitsOnly)
{
    fenster.info().ShowStartWindow();
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    form->show();
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    fenster.hauptfenster().GleisplanErstellen();
    scheduler.advance(2000);
    // Places an element of kind 62 at 6/6 through the editor's calls; in editor mode a click on it
    // opens the settings panel 20 pixels right and 10 down from the cell's position.
    editor.PaletteWaehlen(62);
    editor.HintergrundKlick(ZellenPixel(6, 6) + QPoint(10, 10));
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    ASSERT_EQ(editor.Modus(), BildModus::Editor);
    QWidget* diagramm = form->gleisbildWidget();
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(6, 6) + QPoint(10, 10));
    auto* panel = child<QWidget>(*diagramm, "TSettingsPanel");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), ZellenPixel(6, 6) + QPoint(20, 10));
    // For this element the article number field is shown and the sequence-control field is not.
    EXPECT_TRUE(child<QWidget>(*panel, "MagnetArtikelNrEdit")->isVisible());
    EXPECT_FALSE(child<QWidget>(*panel, "AblaufsteuerungEdit")->isVisible());
    auto* kontakt = child<QLineEdit>(*panel, "KontaktNrEdit");
    kontakt->setFocus();
    kontakt->selectAll();
    dialogs.informations.clear();
    // Keys go into the selected field: letters and the minus sign are refused, the resulting 600
    // is capped to 512 with one information message, and the change reaches the element and is
    // named on the undo stack.
    QTest::keyClicks(kontakt, "6a0-0");
    EXPECT_EQ(kontakt->text(), "512") << "letters are not taken; 600 is capped";
    EXPECT_EQ(dialogs.informations, QStringList({"Max Gleiskontakt Nr = 512 !"}));
    EXPECT_EQ(fenster.gleisbild().Zelle(6, 6)->GleisKontaktNr, 512);
    EXPECT_EQ(child<QPushButton>(*form, "RueckgaengigBtn")->toolTip(), "Rückgängig: Gleiskontaktnummer ändern");
    // A click on an empty cell far away closes the panel.
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(30, 20) + QPoint(10, 10));
    EXPECT_FALSE(panel->isVisible()) << "a background click closes it";
}

// A loco display's settings on the plan: its contact field takes digits only, "***" opens the
// station choice, "Ok" gives it the chosen station, and "Haltestellen Bearbeiten" opens the
// station editor.
TEST_F(TTrassolinFormTest, LocoDisplaySettingsAndStationChoice)
{
    fenster.info().ShowStartWindow();
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    form->show();
    int stationsEditor = 0;
    // The opener registered under Haltestellen counts how often the station editor is requested.
    form->setFensterOeffner(QStringLiteral("Haltestellen"), [&stationsEditor] { ++stationsEditor; });
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    fenster.hauptfenster().GleisplanErstellen();
    scheduler.advance(2000);
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    // Inserts a loco display at 6/6 with variant 1 through the editor's calls; the click at 8/6
    // lands on that display and edits the element at 6/6.
    editor.HintergrundKlick(ZellenPixel(6, 6) + QPoint(10, 10));
    editor.LokAnzeigeAuswahlZeigen();
    editor.LokAnzeigeEinfuegen(1);
    // The station is added after the display exists, and the display still starts with no station.
    THaltestelle* nord = fenster.betriebsdaten().HaltestelleNeu(QStringLiteral("Nord"));
    ASSERT_NE(nord, nullptr);
    QWidget* diagramm = form->gleisbildWidget();
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(8, 6) + QPoint(10, 10));
    auto* panel = child<QWidget>(*diagramm, "TLokAnzeigeSettings");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QLineEdit>(*panel, "HaltestelleEdit")->text(), "Keine Haltestelle");
    // Without a station the loco list is hidden.
    EXPECT_FALSE(child<QWidget>(*panel, "LoksScrollbox")->isVisible());
    auto* kontakt = child<QLineEdit>(*panel, "KontaktNrEdit");
    kontakt->setFocus();
    kontakt->selectAll();
    // Only the digits of x17 are taken, and the number goes straight to the display's element.
    QTest::keyClicks(kontakt, "x17");
    EXPECT_EQ(fenster.gleisbild().Zelle(6, 6)->GleisKontaktNr, 17);

    // The station key opens the choice with its info label hidden; the list holds two rows for the
    // one station made, and row 1 is Nord.
    QTest::mouseClick(child<QPushButton>(*panel, "Haltestelle_aendern"), Qt::LeftButton);
    auto* wahl = child<QWidget>(*diagramm, "THaltestelleAuswahl");
    ASSERT_TRUE(wahl->isVisible());
    EXPECT_FALSE(child<QWidget>(*wahl, "InfoLabel")->isVisible());
    auto* liste = child<QListWidget>(*wahl, "HaltestelleListBox");
    ASSERT_EQ(liste->count(), 2);
    liste->setCurrentRow(1);
    // Ok closes both the choice and the settings and stores Nord's id on the element.
    QTest::mouseClick(child<QPushButton>(*wahl, "OkButton"), Qt::LeftButton);
    EXPECT_FALSE(wahl->isVisible());
    EXPECT_FALSE(panel->isVisible()) << "the settings close with the choice";
    EXPECT_EQ(fenster.gleisbild().Zelle(6, 6)->HaltestelleNr, nord->HaltestelleID);

    // Reopening shows the station's name and the loco list; the choice now shows its info label,
    // and its edit key calls the registered opener once.
    QTest::mouseClick(diagramm, Qt::LeftButton, {}, ZellenPixel(8, 6) + QPoint(10, 10));
    EXPECT_EQ(child<QLineEdit>(*panel, "HaltestelleEdit")->text(), "Nord");
    EXPECT_TRUE(child<QWidget>(*panel, "LoksScrollbox")->isVisible());
    QTest::mouseClick(child<QPushButton>(*panel, "Haltestelle_aendern"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>(*wahl, "InfoLabel")->isVisible());
    QTest::mouseClick(child<QPushButton>(*wahl, "BearbeitenBtn"), Qt::LeftButton);
    EXPECT_EQ(stationsEditor, 1);
}
