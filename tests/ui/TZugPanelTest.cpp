/*
 * Tests TZugPanel, the floating control panel of one train, placed in a host widget that owns it.
 * The fixture sets up one train and builds the panel on demand. Tests then press the panel's
 * widgets or send it mouse events, and check the train's fields, the panel's layout and the bus
 * messages the recorder collected. The last test checks that the main form keeps one panel per
 * train and follows changes to the train list.
 */
#include "ui/TZugPanel.h"

#include "UiFixture.h"
#include "core/TextFields.h"
#include "program/TTrassolin.h"
#include "operation/BetriebsDaten.h"
#include "operation/ZugPanelBilder.h"
#include "ui/TTrassolinForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QAbstractButton>
#include <initializer_list>

namespace {

// All tests share one train, a host widget and the recorded bus messages. The panel is created
// only when a test calls panelAnlegen, after the test has prepared the train.
class TZugPanelTest : public UiFixture {
protected:
    TZugPanelTest()
    {
        programm.settings.ZentraleTyp = 2; // locomotive key: ZugNr
        zug.ZugNr = 4;
        zug.Addr = 218;
        zug.ZugName = QStringLiteral("Baureihe 218 Dieselhydraulik");
        zug.MaxSpeed = 120;
        zug.ZugSichtbar = true;
        zug.PanelLeft = 100;
        zug.PanelTop = 100;
        host.resize(800, 600);
    }

    // Marks each listed function as present, with name "Name<n>" and picture number 2n-1. For n =
    // 3 that is picture 5, which the key test expects before the key is pressed.
    void funktionen(std::initializer_list<int> vorhanden)
    {
        for (int n : vorhanden) {
            zug.FunktionVorhanden[n] = true;
            zug.FunktionName[n] = QStringLiteral("Name%1").arg(n);
            zug.FunktionBild[n] = 2 * n - 1;
        }
    }
    // The panel is parented to host, which deletes it. The pointer is also kept in panel so that
    // taste() can search it.
    TZugPanel* panelAnlegen()
    {
        panel = new TZugPanel(programm.settings, fenster.hauptfenster(), fenster.fahrzeuge().bilder, zug, &host);
        return panel;
    }
    // Finds a function key by its object name, "SpeedButtonFunc" followed by ZeroPad2(n). panel
    // must point to a live panel.
    QAbstractButton* taste(int n) const { return child<QAbstractButton>(*panel, QStringLiteral("SpeedButtonFunc") + ZeroPad2(n)); }
    // Sends a mouse event with the local position and its global counterpart straight to the
    // widget, so its handlers have run when this returns. buttons is the set held during the
    // event.
    static void maus(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Returns the recorded messages with this id, in the order they were sent.
    std::vector<CoreMessage> gesendet(Msg id) const
    {
        std::vector<CoreMessage> result;
        for (const CoreMessage& m : recorder.messages) {
            if (m.id == id) {
                result.push_back(m);
            }
        }
        return result;
    }

    TZug zug{&programm.bus, &programm.settings};
    QWidget host; // the main window's place; owns the panel
    TZugPanel* panel = nullptr;
};

// The function keys take the places in turn; more than 12 shown keys make the panel taller and
// move the bottom row and the speed bar down.
TEST_F(TZugPanelTest, FunctionKeysArePlacedInTurnAndTheLastRowsFollow)
{
    struct Case {
        const char* name;
        std::vector<int> vorhanden;
        int gezeigt; // FunctionKeyCount
        int hoehe;
        int untenTop;
        std::vector<std::pair<int, QPoint>> plaetze;
        std::vector<int> versteckt;
    };
    // In the first case, six keys fill a row at x 25, 46 … 130, 21 px apart, and the second row is
    // at y 99. Key 13 opens a third row at y 123, which makes the panel 14 px taller (180 to 194)
    // and moves the bottom row from 133 to 147. In the last case only 8 keys are shown, so two
    // rows suffice and the height stays 180.
    const std::vector<Case> cases = {
        {"thirteen functions", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 16, 194, 147,
         {{1, {25, 77}}, {6, {130, 77}}, {7, {25, 99}}, {12, {130, 99}}, {13, {25, 123}}}, {14, 15, 16}},
        {"gaps close up", {2, 5, 9}, 16, 180, 133, {{2, {25, 77}}, {5, {46, 77}}, {9, {67, 77}}}, {1, 3, 4, 6, 7, 8}},
        {"keys above the shown count are hidden", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 8, 180, 133,
         {{7, {25, 99}}, {8, {46, 99}}}, {9, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the train, so the present flags are reset before each one.
        zug.FunktionVorhanden.fill(false);
        for (int n : c.vorhanden) {
            zug.FunktionVorhanden[n] = true;
        }
        zug.FunktionName[13] = QStringLiteral("Pfeife");
        programm.settings.FunctionKeyCount = c.gezeigt;
        // Each case builds its own panel on the stack. panel points at it only while it lives and
        // is reset before it is destroyed.
        TZugPanel p(programm.settings, fenster.hauptfenster(), fenster.fahrzeuge().bilder, zug, &host);
        panel = &p;
        EXPECT_EQ(p.size(), QSize(180, c.hoehe));
        for (const auto& [n, platz] : c.plaetze) {
            EXPECT_FALSE(taste(n)->isHidden()) << n;
            EXPECT_EQ(taste(n)->geometry(), QRect(platz, QSize(20, 20))) << n;
        }
        for (int n : c.versteckt) {
            EXPECT_TRUE(taste(n)->isHidden()) << n;
        }
        for (const char* name : {"ZugInfoButton", "AutomaticButton", "RichtungButton", "ZugStopButton", "SpeedLabel"}) {
            EXPECT_EQ(child<QWidget>(*panel, QString::fromLatin1(name))->y(), c.untenTop) << name;
        }
        EXPECT_EQ(child<QSlider>(*panel, QStringLiteral("SpeedBar"))->y(), c.untenTop + 22);
        // Key 13 carries its number in both the tooltip and the tag property, even in the last
        // case where it is hidden.
        EXPECT_EQ(taste(13)->toolTip(), QStringLiteral("F13 Pfeife"));
        EXPECT_EQ(taste(13)->property("tag").toInt(), 13);
        panel = nullptr;
    }
}

TEST_F(TZugPanelTest, NameLabelShowsAddressOrAutomaticAndTheProtocolAsHint)
{
    struct Case {
        const char* name;
        bool aktiv;
        int protokoll;
        std::array<int, 3> folge;
        QString text;
        bool magenta;
        QString hinweis;
    };
    // The label shows the first 17 characters of the name, "Baureihe 218 Dies", then the address
    // in brackets, or "(Auto)" in magenta while the train runs a route. For Motorola, the hint
    // adds one line per non-zero following address with its function range: F5-F8, F9-F12,
    // F13-F16.
    const std::vector<Case> cases = {
        {"DCC", false, 0, {0, 0, 0}, QStringLiteral("Baureihe 218 Dies (218)"), false, QStringLiteral("DCC 218")},
        {"running a route", true, 0, {0, 0, 0}, QStringLiteral("Baureihe 218 Dies (Auto)"), true, QStringLiteral("DCC 218")},
        {"Motorola", false, 1, {219, 0, 0}, QStringLiteral("Baureihe 218 Dies (218)"), false,
         QStringLiteral("MOTOROLA \nFolgeadresse1 F5-F8 219")},
        {"Motorola, three addresses", false, 1, {219, 220, 221}, QStringLiteral("Baureihe 218 Dies (218)"), false,
         QStringLiteral("MOTOROLA \nFolgeadresse1 F5-F8 219\nFolgeadresse2 F9-F12 220\nFolgeadresse3 F13-F16 221")},
    };
    // One panel serves all cases. The fields are written directly, and the checks rely on the
    // label being current after AutomaticAktivSetzen is called.
    panelAnlegen();
    auto* label = child<QLabel>(*panel, QStringLiteral("ZugNameLabel"));
    const QColor normal = label->palette().color(QPalette::WindowText);
    ASSERT_NE(normal, QColor(Qt::magenta));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zug.Protokoll = c.protokoll;
        zug.Folgeadresse = c.folge;
        zug.AutomaticAktivSetzen(c.aktiv);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.magenta ? QColor(Qt::magenta) : normal);
        EXPECT_EQ(label->toolTip(), c.hinweis);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "the name is cut off";
    }
    EXPECT_TRUE(child<QLabel>(*panel, QStringLiteral("ECOSIDLabel"))->isHidden());
    EXPECT_EQ(child<QWidget>(*panel, QStringLiteral("ZugCloseButton"))->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(child<QWidget>(*panel, QStringLiteral("ZugStopButton"))->toolTip(), QStringLiteral("Stop"));
    EXPECT_EQ(child<QWidget>(*panel, QStringLiteral("ZugInfoButton"))->toolTip(), QStringLiteral("Zug Info"));
    EXPECT_EQ(child<QWidget>(*panel, QStringLiteral("AutomaticButton"))->toolTip(), QStringLiteral("Automatic"));
    EXPECT_EQ(child<QWidget>(*panel, QStringLiteral("LichtButton"))->toolTip(), QStringLiteral("Licht An - Aus"));
}

// The bar sends when the user moves it, never when the train's own speed change moves it.
TEST_F(TZugPanelTest, SpeedBarSendsOnlyTheUsersMoves)
{
    panelAnlegen();
    auto* bar = child<QSlider>(*panel, QStringLiteral("SpeedBar"));
    auto* label = child<QLabel>(*panel, QStringLiteral("SpeedLabel"));
    // The bar's range comes from MaxSpeed (120), and it moves in steps of 10.
    EXPECT_EQ(bar->maximum(), 120);
    EXPECT_EQ(bar->singleStep(), 10);

    // Set_Speed sends exactly one WM_LOKSPEED, with key 4 (ZugNr) and speed 50. The bar following
    // it adds no second message.
    zug.Set_Speed(50);
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(label->text(), QStringLiteral("50 ---- 120"));
    EXPECT_EQ(gesendet(Msg::WM_LOKSPEED), (std::vector<CoreMessage>{{Msg::WM_LOKSPEED, 4, 50}}));

    // A user step takes the bar from 50 to 60, which sets the train's speed and sends the second
    // message.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(zug.ZugSpeed, 60);
    EXPECT_EQ(label->text(), QStringLiteral("60 ---- 120"));
    EXPECT_EQ(gesendet(Msg::WM_LOKSPEED), (std::vector<CoreMessage>{{Msg::WM_LOKSPEED, 4, 50}, {Msg::WM_LOKSPEED, 4, 60}}));

    // Stop brings the bar back to 0 and sends one more message with speed 0, three in all.
    child<QAbstractButton>(*panel, QStringLiteral("ZugStopButton"))->click();
    EXPECT_EQ(bar->value(), 0);
    ASSERT_EQ(gesendet(Msg::WM_LOKSPEED).size(), 3U);
    EXPECT_EQ(gesendet(Msg::WM_LOKSPEED).back(), (CoreMessage{Msg::WM_LOKSPEED, 4, 0}));
}

TEST_F(TZugPanelTest, KeysReachTheTrainsOperations)
{
    funktionen({3});
    panelAnlegen();
    // Key pictures are indexes into this list. F3 shows picture 5 from funktionen({3}) while off
    // and picture 6 after it is pressed.
    const std::vector<QImage>& icons = FunktionBilderListe(programm.settings.FunktionBilderAuswahl);
    const auto bild = [](QAbstractButton* t) { return t->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(bild(taste(3)), icons[5].convertToFormat(QImage::Format_ARGB32));

    taste(3)->click();
    EXPECT_TRUE(zug.Funktion[3]);
    EXPECT_EQ(gesendet(Msg::WM_LOKFUNK), (std::vector<CoreMessage>{{Msg::WM_LOKFUNK, 4, 999}}));
    EXPECT_EQ(bild(taste(3)), icons[6].convertToFormat(QImage::Format_ARGB32));
    taste(3)->click();
    EXPECT_FALSE(zug.Funktion[3]);

    child<QAbstractButton>(*panel, QStringLiteral("LichtButton"))->click();
    EXPECT_TRUE(zug.Funktion[0]);
    // Two F3 presses and one light press give three WM_LOKFUNK messages.
    EXPECT_EQ(gesendet(Msg::WM_LOKFUNK).size(), 3U);

    // With the train moving at 30, the direction key both flips the direction to 1 and stops the
    // train.
    zug.Set_Speed(30);
    child<QAbstractButton>(*panel, QStringLiteral("RichtungButton"))->click();
    EXPECT_EQ(zug.ZugRichtung, 1);
    EXPECT_EQ(zug.ZugSpeed, 0);

    // Automatic joins only while automatic operation is on; the panel takes the automatic colour.
    auto* automatic = child<QAbstractButton>(*panel, QStringLiteral("AutomaticButton"));
    automatic->click();
    EXPECT_FALSE(zug.ZugInAutomatic);
    fenster.hauptfenster().AutomaticAn = true;
    automatic->click();
    EXPECT_TRUE(zug.ZugInAutomatic);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xFC, 0x94, 0x9B));

    // infoRequested carries a pointer to this panel's own train.
    QSignalSpy info(panel, &TZugPanel::infoRequested);
    child<QAbstractButton>(*panel, QStringLiteral("ZugInfoButton"))->click();
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0][0].value<TZug*>(), &zug);

    EXPECT_FALSE(panel->isHidden());
    // Closing hides the panel, clears ZugSichtbar, takes the train out of automatic and returns
    // the background to the other colour.
    child<QAbstractButton>(*panel, QStringLiteral("ZugCloseButton"))->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(zug.ZugSichtbar);
    EXPECT_FALSE(zug.ZugInAutomatic);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xAB, 0xF8, 0xDB));
}

// Held left button: the panel follows the mouse, also when the drag starts on the picture.
TEST_F(TZugPanelTest, DraggingMovesThePanelAndTheTrainsPosition)
{
    panelAnlegen();
    ASSERT_EQ(panel->pos(), QPoint(100, 100));
    // The press at (160, 100) and the move to (170, 60) differ by (10, -40). That moves the panel
    // from (100, 100) to (110, 60) and writes the same values into PanelLeft and PanelTop.
    maus(panel, QEvent::MouseButtonPress, {160, 100}, Qt::LeftButton, Qt::LeftButton);
    maus(panel, QEvent::MouseMove, {170, 60}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panel->pos(), QPoint(110, 60));
    EXPECT_EQ(QPoint(zug.PanelLeft, zug.PanelTop), QPoint(110, 60));
    maus(panel, QEvent::MouseButtonRelease, {170, 60}, Qt::LeftButton, Qt::NoButton);
    // After the release, a move with no button held leaves the panel where it is.
    maus(panel, QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panel->pos(), QPoint(110, 60));

    QWidget* bild = child<QWidget>(*panel, QStringLiteral("ZugImage"));
    // The press at the picture's own (5, 5) counts as panel point (15, 29). Moving by (10, -80)
    // from there takes the panel from (110, 60) to (120, -20), and the negative top is kept.
    maus(bild, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    maus(panel, QEvent::MouseMove, {15 + 10, 29 - 80}, Qt::NoButton, Qt::LeftButton);
    maus(panel, QEvent::MouseButtonRelease, {15 + 10, 29 - 80}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(QPoint(zug.PanelLeft, zug.PanelTop), QPoint(120, -20));
    EXPECT_EQ(panel->pos(), QPoint(120, -20));
}

TEST_F(TZugPanelTest, RightButtonOnThePictureTakesTheTrainUpForPlacing)
{
    panelAnlegen();
    ASSERT_FALSE(fenster.hauptfenster().betrieb().ZugPlatzierenAktiv());
    // A right press on the picture starts placing mode in the operation logic. It sets an 80 × 20
    // bitmap cursor with hot spot (15, 15) on the host, not on the panel.
    maus(child<QWidget>(*panel, QStringLiteral("ZugImage")), QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(fenster.hauptfenster().betrieb().ZugPlatzierenAktiv());
    EXPECT_EQ(host.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(host.cursor().hotSpot(), QPoint(15, 15));
    EXPECT_EQ(host.cursor().pixmap().size(), QSize(80, 20));
    EXPECT_EQ(panel->pos(), QPoint(100, 100)); // the right button does not drag
}

// The main window makes a panel for every train and shows those the train file marks visible.
TEST_F(TZugPanelTest, MainWindowHasAPanelPerTrainAndShowsTheVisibleOnes)
{
    auto& zuege = fenster.betriebsdaten().ZugListe;
    for (int i = 0; i < 2; ++i) {
        zuege.push_back(std::make_unique<TZug>(&programm.bus, &programm.settings));
        zuege.back()->ZugNr = i;
        zuege.back()->ZugName = QStringLiteral("Lok %1").arg(i);
    }
    zuege[1]->ZugSichtbar = true;
    zuege[1]->PanelLeft = 300;
    zuege[1]->PanelTop = 200;
    // The form creates its panels from ZugListe, in list order, while it is constructed.
    TTrassolinForm form(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                        fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    ASSERT_EQ(form.zugPanels().size(), 2U);
    EXPECT_EQ(&form.zugPanels()[0]->zug(), zuege[0].get());
    EXPECT_TRUE(form.zugPanels()[0]->isHidden());
    // The first train's panel position was not set here, and its panel stands at (100, 100).
    EXPECT_EQ(form.zugPanels()[0]->pos(), QPoint(100, 100));
    EXPECT_FALSE(form.zugPanels()[1]->isHidden());
    EXPECT_EQ(form.zugPanels()[1]->pos(), QPoint(300, 200));

    zuege.push_back(std::make_unique<TZug>(&programm.bus, &programm.settings));
    zuege.back()->ZugNr = 2;
    // Emitting zugListeGeaendert makes the form add a panel for the train appended to ZugListe, at
    // the end of its panel list.
    Q_EMIT fenster.hauptfenster().zugListeGeaendert();
    ASSERT_EQ(form.zugPanels().size(), 3U);
    EXPECT_EQ(&form.zugPanels()[2]->zug(), zuege[2].get());

    // Set_Richtung as the train file applies it shows a panel marked visible.
    zuege[0]->ZugSichtbar = true;
    zuege[0]->Set_Richtung(1);
    EXPECT_FALSE(form.zugPanels()[0]->isHidden());
}

} // namespace
