/*
 * Tests the start window's project management against a program folder on disk: listing projects,
 * creating, deleting, switching, backing up, and refusing when the parameter file is damaged. The
 * Projects fixture lets the program write its default project, then adds two more projects and a
 * parameter file that names Anlage as the last project, and restarts so that Anlage is the open
 * one. Each test drives TInfo through calls such as SelectProjectRow, CreateProject or
 * SwitchProject, and then checks the dialogs it asked, the files it left behind and the log lines.
 * Delayed steps run only when the fixture's scheduler is advanced, so the tests can pin exact
 * delays in milliseconds.
 */
#include "common/ProgramFixture.h"
#include "core/LineFile.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Two projects besides "Default": "Anlage" (open) and a folder "Keller" whose file names the
// project "Kellerbahn".
struct Projects : ProgramFixture {
    Projects()
    {
        // The first start writes Projekte/Default/Default.pro, which the renamed copies below are
        // built from, so this call must come before the read.
        info().ShowStartWindow();
        const QByteArray pro = read("Projekte/Default/Default.pro");
        auto renamed = [&pro](const QByteArray& name) {
            QByteArray copy = pro;
            copy.replace("Projekt Default ", "Projekt " + name + " ");
            copy.replace("2.ProjektName\r\nDefault\r\n", "2.ProjektName\r\n" + name + "\r\n");
            return copy;
        };
        write("Projekte/Anlage/Anlage.pro", renamed("Anlage"));
        write("Projekte/Anlage/Fahrzeuge20.lda", "database");
        write("Projekte/Anlage/Anlage.war", "maintenance");
        write("Projekte/Anlage/Anlage.da2", "plan");
        write("Projekte/Anlage/EC2Loks.lda", "locos");
        // The folder and the stored name differ on purpose, so the tests can show which of the two
        // an action uses.
        write("Projekte/Keller/Keller.pro", renamed("Kellerbahn"));
        // The second line makes Anlage the project opened at the next start. The last line carries
        // the "**" marker followed by measuring numbers.
        write("data/Trassolin20Parameter.dat", "41\r\nAnlage\r\nLetzteMalVerbundenMitZentrale 01.12.2026\r\n**00001000020000300150\r\n");
        // Restarts the program so that it reads the parameter file written above and opens Anlage.
        start();
        info().ShowStartWindow();
        info().ListProjects();
    }
    // Returns the index of the first listed row whose stored project name matches exactly, or -1
    // if no row matches. It searches by name, not by folder, so for the Keller folder it must be
    // given "Kellerbahn".
    int row(const QString& name)
    {
        const auto& rows = info().Projekte();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};
} // namespace

TEST(ProjectManagement, ListShowsEveryProjectWithItsFolderAndMarks)
{
    Projects f;
    const auto& rows = f.info().Projekte();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "Anlage");
    EXPECT_EQ(rows[0].Aktiv, "Aktiv");
    // The open project and the Default project both show the stars mark in the delete column; only
    // Kellerbahn shows the delete word.
    EXPECT_EQ(rows[0].Loeschen, "********");
    EXPECT_EQ(rows[0].Erstelldatum, "11.12.2026");
    EXPECT_EQ(rows[0].Zentrale, "Uhlenbrock Intellybox 1");
    EXPECT_EQ(rows[1].Name, "Default");
    EXPECT_EQ(rows[1].Loeschen, "********");
    EXPECT_EQ(rows[2].Name, "Kellerbahn");
    EXPECT_EQ(rows[2].Ordner, "Keller");
    EXPECT_EQ(rows[2].Loeschen, "Lösschen");
    // The open project is selected first, and switching to the project that is already open is
    // disabled.
    EXPECT_EQ(f.info().selectedRow, 0);
    EXPECT_FALSE(f.info().switchEnabled);

    f.info().SelectProjectRow(f.row("Kellerbahn"));
    EXPECT_EQ(f.info().deleteLabel, "Kellerbahn lösschen");
    EXPECT_EQ(f.info().switchLabel, "Kellerbahn öffnen");
    EXPECT_TRUE(f.info().switchEnabled);
    f.info().SelectProjectRow(f.row("Default"));
    EXPECT_EQ(f.info().deleteLabel, "");
    EXPECT_FALSE(f.info().newProjectEnabled) << "shown in place of the delete label, disabled";
}

TEST(ProjectManagement, CreateRefusesTakenAndUnsafeNamesAndEndsAfterCreating)
{
    Projects f;
    struct Refused {
        const char* name;
        const char* message;
    };
    // The first two entries match the existing name and the existing folder, with a different
    // case. The remaining entries have a path separator, a leading space or a character that is
    // not allowed. For those, only the number of dialogs is checked, not the text.
    const Refused refused[] = {
        {"kellerbahn", "Das Projekt existiert bereits !!, Bitte anderen Namen wählen"},
        {"KELLER", "Das Projekt existiert bereits !!, Bitte anderen Namen wählen"},
        {"../x", nullptr},
        {" Anlage2", nullptr},
        {"a/b", nullptr},
        {"Gleis Ω", nullptr},
    };
    for (const Refused& r : refused) {
        f.dialogs.asked.clear();
        f.info().CreateProject(QString::fromUtf8(r.name));
        // Exactly one dialog per refused name, so a refusal must not also ask a second question.
        ASSERT_EQ(f.dialogs.asked.size(), 1) << r.name;
        if (r.message) {
            EXPECT_EQ(f.dialogs.asked[0], QString::fromUtf8(r.message));
        }
    }
    f.dialogs.asked.clear();
    f.info().CreateProject("Neues Projekt");
    // Neither call asks anything, and the folder listing below shows that neither of them created
    // a folder.
    f.info().CreateProject("");
    EXPECT_TRUE(f.dialogs.asked.isEmpty());
    // A folder with no project file still blocks the name, and it is left in place.
    QDir().mkpath(f.path("Projekte/Leer"));
    f.info().CreateProject("Leer");
    EXPECT_EQ(f.dialogs.asked, QStringList({"Verzeichnis Projekte/Leer existiert bereits!"}));
    EXPECT_EQ(QDir(f.path("Projekte")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Anlage", "Default", "Keller", "Leer"}));

    f.dialogs.asked.clear();
    QSignalSpy ended(&f.info(), &TInfo::programEndRequested);
    // Creating a project copies the vehicle database, renames the project's own files, and points
    // the parameter file at the new project. After that the program ends, because the open
    // project's data would change.
    f.info().CreateProject("Garten");
    EXPECT_EQ(f.read("Projekte/Garten/Fahrzeuge20.lda"), "database");
    EXPECT_EQ(f.read("Projekte/Garten/Garten.war"), "maintenance");
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat").split('\n')[1], "Garten\r");
    EXPECT_TRUE(f.info().NeuesProjektAngelegt);
    EXPECT_TRUE(f.info().logTexts().contains("*** Projekt Garten erstellt 10:20:30 ************"));
    // Advancing 1999 ms and then 1 ms pins the end message to exactly 2000 ms after creation.
    f.scheduler.advance(1999);
    EXPECT_TRUE(f.dialogs.asked.isEmpty());
    f.scheduler.advance(1);
    EXPECT_EQ(f.dialogs.asked, QStringList({"Relevante Daten würden geändert \rTrassolin wird beendet !!\r Bitte neu starten"}));
    // One second after the message, power-off and disconnect are each sent once and the end is
    // requested once.
    f.scheduler.advance(1000);
    EXPECT_EQ(f.recorder.count(Msg::WM_POWEROFF_SENDEN), 1);
    EXPECT_EQ(f.recorder.count(Msg::WM_TRENNEN), 1);
    EXPECT_EQ(ended.count(), 1);
}

TEST(ProjectManagement, DeleteAsksTwiceAndSwitchActsOnTheRowsFolder)
{
    Projects f;
    f.info().SelectProjectRow(f.row("Kellerbahn"));
    // DeleteProject asks two yes/no questions, and only two Yes answers delete the folder.
    f.dialogs.yesNoAnswers = {true, false};
    f.info().DeleteProject();
    EXPECT_TRUE(QDir(f.path("Projekte/Keller")).exists()) << "second question answered No";

    QSignalSpy ended(&f.info(), &TInfo::programEndRequested);
    f.info().SelectProjectRow(f.row("Kellerbahn"));
    // No changes nothing.
    const QByteArray parameter = f.read("data/Trassolin20Parameter.dat");
    // With a No to the switch question, the parameter file must stay byte for byte and nothing may
    // end.
    f.dialogs.yesNoAnswers = {false};
    f.info().SwitchProject();
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat"), parameter);
    f.scheduler.advance(5000);
    EXPECT_EQ(ended.count(), 0);

    const QByteArray keller = f.read("Projekte/Keller/Keller.pro");
    f.dialogs.yesNoAnswers = {true};
    f.info().SwitchProject();
    EXPECT_EQ(f.dialogs.asked.back(), "Anderes Projekt würde ausgewählt \rTrassolin wird beendet !!");
    EXPECT_EQ(f.programm->ProjektName, "Anlage") << "the open project stays itself until the end";
    // The parameter file gets the folder name Keller, not the stored name Kellerbahn, because the
    // next start looks the project up by its folder.
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat").split('\n')[1], "Keller\r");
    f.scheduler.advance(1999);
    EXPECT_EQ(ended.count(), 0);
    f.scheduler.advance(1);
    EXPECT_EQ(ended.count(), 1);
    // The windows close on the way out: nothing asks again and the other project's files stay
    // as they were.
    const int gefragt = static_cast<int>(f.dialogs.asked.size());
    f.dialogs.yesNoAnswers = {true};
    // These calls run after the end request, and they must neither ask again nor save the open
    // project's settings into Keller.pro.
    f.info().EndProgram(false);
    f.info().CloseWindow();
    f.scheduler.advance(5000);
    EXPECT_EQ(f.dialogs.asked.size(), gefragt);
    EXPECT_EQ(f.read("Projekte/Keller/Keller.pro"), keller);
    EXPECT_EQ(ended.count(), 1);

    // Deleting acts on the row's folder (the row shows the name stored in the project file).
    f.info().ListProjects();
    f.info().SelectProjectRow(f.row("Kellerbahn"));
    f.dialogs.yesNoAnswers = {true, true};
    f.info().DeleteProject();
    EXPECT_FALSE(QDir(f.path("Projekte/Keller")).exists());
    // The log names the row's stored name, while the folder removed is Keller. The entry is marked
    // red.
    EXPECT_EQ(f.info().LogMemo().back().text, "!!10:20:30 Projekt : Kellerbahn wurde Gelösscht !!");
    EXPECT_TRUE(f.info().LogMemo().back().rot);
}

TEST(ProjectManagement, BackupIsACompleteProjectUnderTheNewName)
{
    Projects f;
    // The proposal is the open project's name followed by the date of the fixture's clock.
    EXPECT_EQ(f.info().BackupProposal(), "Anlage 11.12.2026");
    // The comparison ignores case and checks against existing folders, so "keller" is taken.
    EXPECT_FALSE(f.info().BackupNameFree("keller"));
    f.info().BackupProject("Anlage 11.12.2026");
    const QString b = "Projekte/Anlage 11.12.2026/";
    const QStringList lines = LineReader::SplitLines(f.read(b + "Anlage 11.12.2026.pro"));
    const QStringList original = LineReader::SplitLines(f.read("Projekte/Anlage/Anlage.pro"));
    ASSERT_EQ(lines.size(), original.size());
    // Only the first four lines are rewritten, so that the header reads "erstellt" with the new
    // name.
    EXPECT_EQ(lines.mid(0, 4), QStringList({"1.Projekt ", "Projekt Anlage 11.12.2026 erstellt 11.12.2026", "2.ProjektName",
                                            "Anlage 11.12.2026"}));
    EXPECT_EQ(lines.mid(4), original.mid(4));
    // Files named after the project are renamed, the .lda databases keep their names, and no .Zug
    // file is made.
    EXPECT_EQ(f.read(b + "Anlage 11.12.2026.da2"), "plan");
    EXPECT_EQ(f.read(b + "Anlage 11.12.2026.war"), "maintenance");
    EXPECT_EQ(f.read(b + "Fahrzeuge20.lda"), "database");
    EXPECT_EQ(f.read(b + "EC2Loks.lda"), "locos");
    EXPECT_FALSE(QFile::exists(f.path(b + "Anlage 11.12.2026.Zug")));
    EXPECT_TRUE(f.info().buttonsEnabled);

    f.info().ListProjects();
    EXPECT_NE(f.row("Anlage 11.12.2026"), -1);
    f.dialogs.asked.clear();
    // Case-insensitive again: the backup just listed blocks its lowercase spelling.
    f.info().BackupProject("anlage 11.12.2026");
    EXPECT_EQ(f.dialogs.asked, QStringList({"Das Projekt existiert bereits !!, Bitte anderen Namen wählen"}));
}

// A damaged parameter file is reported at the start and never written: the open project is the
// default one, and switching or creating a project says why it cannot take effect.
TEST(ProjectManagement, DamagedParameterFileIsNeverWritten)
{
    Projects f;
    const QByteArray kaputt = "41\r\nKeller\r\nLetzteMal\x01\r\n";
    f.write("data/Trassolin20Parameter.dat", kaputt);
    f.dialogs.asked.clear();
    f.start();
    f.info().ShowStartWindow();
    ASSERT_FALSE(f.dialogs.asked.isEmpty());
    EXPECT_TRUE(f.dialogs.asked.front().contains("Zeile 3: keine Textzeile")) << f.dialogs.asked.front().toStdString();
    EXPECT_EQ(f.programm->ProjektName, "Default");

    QSignalSpy ended(&f.info(), &TInfo::programEndRequested);
    f.dialogs.asked.clear();
    f.info().ListProjects();
    f.info().SelectProjectRow(f.row("Anlage"));
    f.dialogs.yesNoAnswers = {true};
    f.info().SwitchProject();
    f.scheduler.advance(5000);
    EXPECT_EQ(ended.count(), 0) << "the next start would not open the chosen project";
    // The switch question and the refusal that follows it.
    ASSERT_EQ(f.dialogs.asked.size(), 2);
    EXPECT_TRUE(f.dialogs.asked[1].contains("wird nicht überschrieben")) << f.dialogs.asked[1].toStdString();

    f.info().CreateProject("Garten");
    f.scheduler.advance(5000);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(f.read("data/Trassolin20Parameter.dat"), kaputt);
}

// From the main window the start window shows information only: a backup made there leaves its
// start buttons disabled, and the information window is there after opening without a command
// station too.
TEST(ProjectManagement, BackupFromTheMainWindowLeavesTheStartButtonsDisabled)
{
    Projects f;
    // Opens the project without a command station. The 10000 ms advance lets every delayed start
    // step run.
    f.info().OpenProject(false);
    f.scheduler.advance(10000);
    EXPECT_TRUE(f.haupt().InfoPictureEnabled);
    f.info().ShowInfoWindow();
    ASSERT_FALSE(f.info().buttonsEnabled);
    f.info().BackupProject("Anlage Sicherung");
    EXPECT_TRUE(QFileInfo::exists(f.path("Projekte/Anlage Sicherung/Anlage Sicherung.pro")));
    EXPECT_FALSE(f.info().buttonsEnabled);
}
