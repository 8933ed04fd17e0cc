/*
 * Drives the info window that opens the program: the start log, the connect key, information-only
 * mode, the project list with deletion, the backup box, help topics and the Ctrl+D debug switch.
 * The fixture builds one TInfoForm over the program's TInfo object, and each test starts it with
 * ShowStartWindow, because the form stays hidden and titled "Info" until then. Timed steps only
 * run when the test scheduler is advanced, and questions are answered from the queued yesNoAnswers
 * in order.
 */
#include "ui/TInfoForm.h"
#include "ui/TWebHilfeForm.h"

#include "UiFixture.h"
#include "core/LineFile.h"
#include "program/TInfo.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>

namespace {
// Holds the form under test, built over the fixture's dialogs, settings and TInfo object.
class TInfoFormTest : public UiFixture {
protected:
    TInfoFormTest() : form(std::make_unique<TInfoForm>(programm.dialogs, programm, programm.settings, fenster.info())) {}

    std::unique_ptr<TInfoForm> form;
};

TEST_F(TInfoFormTest, ShowsTheStartLogAndStartsWithTheConnectButton)
{
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Info"));
    fenster.info().ShowStartWindow();

    EXPECT_TRUE(form->isVisible());
    // Showing the start window replaces the initial title and sets the fixed 1031 by 630 size.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Trassolin fur tester"));
    EXPECT_EQ(form->geometry().size(), QSize(1031, 630));
    const QStringList shown = child<QPlainTextEdit>(*form, QStringLiteral("LogMemo"))->toPlainText().split(u'\n');
    // The memo holds exactly the log lines TInfo has collected, one per line.
    EXPECT_EQ(shown, fenster.info().logTexts());
    EXPECT_TRUE(shown.contains(QStringLiteral("* 10:20:30 ProjektDatei geöffnet")));
    EXPECT_EQ(child<QLabel>(*form, QStringLiteral("ZentraleLabel"))->text(), QStringLiteral("Uhlenbrock Intellybox 1"));
    EXPECT_EQ(child<QLabel>(*form, QStringLiteral("ProjektLabel"))->text(), QStringLiteral("Projekt : Default"));

    QPushButton* connectKey = child<QPushButton>(*form, QStringLiteral("ProjektVerbindenSpeedBtn"));
    ASSERT_TRUE(connectKey->isEnabled());
    // Clicking connect disables the key at once, but nothing is sent until the scheduler runs.
    QTest::mouseClick(connectKey, Qt::LeftButton);
    EXPECT_FALSE(connectKey->isEnabled());
    EXPECT_FALSE(recorder.saw(Msg::WM_VERBINDEN));

    // Advancing 10000 runs the delayed connect step. For this project it reports the unsupported
    // central unit and hides the window instead of sending WM_VERBINDEN.
    scheduler.advance(10000);
    // The project's Intellibox has no driver yet: said instead of connecting.
    EXPECT_FALSE(recorder.saw(Msg::WM_VERBINDEN));
    EXPECT_TRUE(dialogs.informations.contains(QStringLiteral("Zentrale Uhlenbrock Intellybox 1 wird noch nicht unterstützt")));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(child<QProgressBar>(*form, QStringLiteral("ProgressBar"))->value(), 15);
    EXPECT_EQ(child<QPushButton>(*form, QStringLiteral("SchliessenBtn"))->toolTip(), QStringLiteral("InfoForm Schliessen"));
}

TEST_F(TInfoFormTest, InformationOnlyModeLeavesOnlyTheCloseButton)
{
    fenster.info().ShowStartWindow();
    // Opening without connecting, and then running the scheduler, hides the window again before it
    // is reopened for information only.
    fenster.info().OpenProject(false);
    scheduler.advance(10000);
    ASSERT_FALSE(form->isVisible());

    fenster.info().ShowInfoWindow();
    EXPECT_TRUE(form->isVisible());
    // In information mode the progress bar is hidden, and every project and backup key is
    // disabled.
    EXPECT_FALSE(child<QProgressBar>(*form, QStringLiteral("ProgressBar"))->isVisible());
    for (const char* name : {"ProjektVerbindenSpeedBtn", "ProjektNichtVerbindenSpeedBtn", "ProjektVerwaltenSpeedBtn",
                             "SicherungSpeedBtn"}) {
        EXPECT_FALSE(child<QPushButton>(*form, QString::fromLatin1(name))->isEnabled()) << name;
    }
    QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("SchliessenBtn")), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // No question is queued or asked, so closing here does not route through the program's exit
    // question.
    EXPECT_TRUE(dialogs.questions.isEmpty()); // closing an information window never ends the program
}

// A second project whose name is markup: the list, the delete label and the log show it as text.
TEST_F(TInfoFormTest, ProjectListDeletesAProjectAndLogsItInRed)
{
    fenster.info().ShowStartWindow();
    // Makes a second project folder named Alt, holding a copy of the default project file.
    const QString projects = programFolder() + QStringLiteral("Projekte/");
    ASSERT_TRUE(QDir().mkpath(projects + QStringLiteral("Alt")));
    auto pro = LineReader::open(projects + QStringLiteral("Default/Default.pro"), nullptr);
    ASSERT_TRUE(pro.has_value());
    LineWriter writer;
    // Copies the default project file line by line, replacing only its fourth line (index 3). The
    // table then shows that markup text as the project name, so that line carries the name the
    // list reads.
    for (int i = 0; !pro->atEnd(); ++i) {
        const QString line = pro->next();
        writer << (i == 3 ? QStringLiteral("<b>Alt</b>") : line);
    }
    ASSERT_TRUE(writer.save(projects + QStringLiteral("Alt/Alt.pro"), nullptr));

    QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("ProjektVerwaltenSpeedBtn")), Qt::LeftButton);
    auto* table = child<QTableWidget>(*form, QStringLiteral("ProjektListe"));
    ASSERT_TRUE(table->isVisible());
    const QStringList headings = {QStringLiteral("Projektname"), QStringLiteral("Zentrale"), QStringLiteral("Erstelldatum"),
                                  QStringLiteral("Aktiv"), QStringLiteral("Lösschen")};
    const int widths[] = {180, 140, 80, 55, 55};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), headings[c]);
        EXPECT_EQ(table->columnWidth(c), widths[c]);
    }
    // Row 0 is the copied Alt project and row 1 the active default one. The active project starts
    // as the current row, and its delete column shows stars.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("<b>Alt</b>"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("Aktiv"));
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("********"));
    EXPECT_EQ(table->currentRow(), 1);

    auto* deleteKey = child<QPushButton>(*form, QStringLiteral("deleteLabel"));
    // The delete and switch keys stay hidden until a row is clicked.
    EXPECT_FALSE(deleteKey->isVisible());
    const QRect cell = table->visualItemRect(table->item(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(deleteKey->isVisible());
    // The key labels put the project name in as text, so the markup shows literally.
    EXPECT_EQ(deleteKey->text(), QStringLiteral("<b>Alt</b> lösschen"));
    EXPECT_EQ(child<QPushButton>(*form, QStringLiteral("switchLabel"))->text(), QStringLiteral("<b>Alt</b> öffnen"));
    EXPECT_TRUE(child<QPushButton>(*form, QStringLiteral("switchLabel"))->isEnabled());

    // Two Yes answers are queued, one for each confirmation the delete asks.
    dialogs.yesNoAnswers = {true, true};
    QTest::mouseClick(deleteKey, Qt::LeftButton);
    EXPECT_FALSE(QDir(projects + QStringLiteral("Alt")).exists());
    EXPECT_FALSE(table->isVisible());

    auto* log = child<QPlainTextEdit>(*form, QStringLiteral("LogMemo"));
    const QTextBlock last = log->document()->lastBlock();
    // The deletion is logged as the last memo line with "!!" marks. Only that line is red, and the
    // line before keeps another colour.
    EXPECT_EQ(last.text(), QStringLiteral("!!10:20:30 Projekt : <b>Alt</b> wurde Gelösscht !!"));
    ASSERT_NE(last.begin(), last.end());
    EXPECT_EQ(last.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_NE(last.previous().begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
}

TEST_F(TInfoFormTest, BackupBoxOffersAFreeNameAndCreatesTheBackup)
{
    fenster.info().ShowStartWindow();
    QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("SicherungSpeedBtn")), Qt::LeftButton);
    // The caption names the project being backed up, in brackets.
    EXPECT_EQ(child<QLabel>(*form, QStringLiteral("SicherungCaption"))->text(), QStringLiteral("Sicherung erstellen von (Default)"));
    auto* name = child<QLineEdit>(*form, QStringLiteral("SicherungEdit"));
    auto* save = child<QPushButton>(*form, QStringLiteral("SicherungSpeichernBtn"));
    // The proposed name is the project name plus a suffix, and since no such folder exists, saving
    // starts enabled.
    EXPECT_EQ(name->text(), QStringLiteral("Default 14.03.2026"));
    EXPECT_TRUE(save->isEnabled());

    name->clear();
    QTest::keyClicks(name, QStringLiteral("default"));
    // Typing the existing project's name in another letter case still counts as taken, which
    // disables saving.
    EXPECT_FALSE(save->isEnabled()); // the folder exists (letter case ignored)
    QTest::keyClicks(name, QStringLiteral(" Kopie"));
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);

    // The new folder and its .pro file use the name exactly as typed, including lower case.
    EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("Projekte/default Kopie/default Kopie.pro")));
    EXPECT_FALSE(child<QWidget>(*form, QStringLiteral("SicherungBox"))->isVisible());
    // Closing the backup box gives the connect key back.
    EXPECT_TRUE(child<QPushButton>(*form, QStringLiteral("ProjektVerbindenSpeedBtn"))->isEnabled());
}
} // namespace

TEST_F(TInfoFormTest, HelpTopicFollowsTheControlUnderTheMouse)
{
    // Builds its own form instead of the fixture's, and shows it directly.
    TInfoForm form(programm.dialogs, programm, programm.settings, fenster.info());
    fenster.info().ShowStartWindow();
    form.show();
    auto* connect = form.findChild<QPushButton*>("ProjektVerbindenSpeedBtn");
    ASSERT_NE(connect, nullptr);
    // The topic comes from the control under the given point, mapped into form coordinates.
    EXPECT_EQ(form.helpTopicAt(connect->mapTo(&form, connect->rect().center())), 5005) << "Intellibox 1";
    auto* log = form.findChild<QWidget*>("LogMemo");
    EXPECT_EQ(form.helpTopicAt(log->mapTo(&form, log->rect().center())), 1007);

    TWebHilfeForm help(TRASSOLIN_SOURCE_DIR "/");
    help.showTopic(5005);
    // A known topic resolves to its own page under data/hilfe, and 4711 ends on the index page.
    EXPECT_TRUE(help.currentPage().endsWith("data/hilfe/5005.html"));
    help.showTopic(4711);
    EXPECT_TRUE(help.currentPage().endsWith("data/hilfe/index.html"));
}

TEST_F(TInfoFormTest, CtrlDSwitchesTheDebugViewOfEveryWindow)
{
    TInfoForm form(programm.dialogs, programm, programm.settings, fenster.info());
    fenster.info().ShowStartWindow();
    // Clears earlier messages so that last() only sees what the key presses send.
    recorder.messages.clear();
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(recorder.last(Msg::WM_DEBUG), nullptr);
    // Each Ctrl+D flips the debug state and sends it as WM_DEBUG, first 1 and then 0.
    EXPECT_EQ(recorder.last(Msg::WM_DEBUG)->w.toInt(), 1);
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(recorder.last(Msg::WM_DEBUG)->w.toInt(), 0);
}
