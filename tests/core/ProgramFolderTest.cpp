/*
 * Tests how the program folder is chosen. argumentValue picks the --program-folder option out of
 * the command line. resolve then takes one of three folders: the executable's own folder when a
 * data folder lies beside it, an explicitly given folder, or a folder under the home folder. Each
 * of these is seeded from the shipped data without overwriting files already there. Every test
 * builds its folder layout inside a temporary directory, so nothing outside it is touched.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Creates the parent folders first because QFile does not create missing directories. A failed
// ASSERT here leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

TEST(ProgramFolder, ArgumentValue)
{
    // No option gives nullopt. The value is taken either from the next argument or from after the
    // '='. The option given last with nothing after it yields an empty string, which is not
    // nullopt.
    EXPECT_EQ(ProgramFolder::argumentValue({"trassolin"}), std::nullopt);
    EXPECT_EQ(ProgramFolder::argumentValue({"trassolin", "--program-folder", "/x"}), QString("/x"));
    EXPECT_EQ(ProgramFolder::argumentValue({"trassolin", "--program-folder=/y"}), QString("/y"));
    EXPECT_EQ(ProgramFolder::argumentValue({"trassolin", "--program-folder"}), QString());
}

TEST(ProgramFolder, ExecutableFolderWithDataIsUsedAsIs)
{
    QTemporaryDir root;
    writeFile(root.filePath("bin/data/a.txt"), "a");
    // A data folder beside the executable makes resolve use that folder as an absolute path ending
    // in a slash. Nothing is created under home.
    const auto result = ProgramFolder::resolve(root.filePath("bin"), std::nullopt, root.filePath("home"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.folder, QDir(root.filePath("bin")).absolutePath() + "/");
    EXPECT_FALSE(QDir(root.filePath("home")).exists());
}

TEST(ProgramFolder, InstalledProgramSeedsHomeFolderWithoutOverwriting)
{
    QTemporaryDir root;
    writeFile(root.filePath("usr/share/trassolin/data/hilfe/index.html"), "new");
    writeFile(root.filePath("usr/share/trassolin/data/param.txt"), "shipped");
    writeFile(root.filePath("home/.local/share/Trassolin/data/param.txt"), "user's own");
    // usr/bin has no data of its own, so the shipped data under usr/share/trassolin is used to
    // fill .local/share/Trassolin under home. index.html is copied in, while the user's param.txt
    // keeps its content.
    const auto result = ProgramFolder::resolve(root.filePath("usr/bin"), std::nullopt, root.filePath("home"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.folder, root.filePath("home/.local/share/Trassolin/"));
    QFile seeded(result.folder + "data/hilfe/index.html");
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    EXPECT_EQ(seeded.readAll(), "new");
    QFile kept(result.folder + "data/param.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "user's own");
}

TEST(ProgramFolder, ExplicitFolderWinsAndIsCreated)
{
    QTemporaryDir root;
    writeFile(root.filePath("bin/data/a.txt"), "a");
    // An explicit folder is used even though bin has data. It is created and the data is copied
    // into it. An explicit but empty folder is an error with a message.
    const auto result = ProgramFolder::resolve(root.filePath("bin"), root.filePath("demo"), root.filePath("home"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.folder, root.filePath("demo/"));
    EXPECT_TRUE(QFile::exists(root.filePath("demo/data/a.txt")));

    const auto empty = ProgramFolder::resolve(root.filePath("bin"), QString(), root.filePath("home"));
    EXPECT_FALSE(empty.ok());
    EXPECT_FALSE(empty.error.isEmpty());
}

// The default picture folders beside data start with the shipped pictures; the user's own stay.
TEST(ProgramFolder, PictureFoldersAreSeededFromTheShippedData)
{
    QTemporaryDir root;
    writeFile(root.filePath("usr/share/trassolin/data/Loks/BR01.jpg"), "lok");
    writeFile(root.filePath("usr/share/trassolin/data/Wagen/Kessel.jpg"), "wagen");
    writeFile(root.filePath("home/.local/share/Trassolin/Wagen/Eigener.jpg"), "eigener");
    const auto result = ProgramFolder::resolve(root.filePath("usr/bin"), std::nullopt, root.filePath("home"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_TRUE(QFile::exists(result.folder + "Loks/BR01.jpg"));
    // A picture folder that already exists is left as it is: Wagen, holding the user's picture,
    // does not get Kessel.jpg. The missing Loks folder is created with BR01.jpg.
    EXPECT_FALSE(QFile::exists(result.folder + "Wagen/Kessel.jpg"));
    EXPECT_TRUE(QFile::exists(result.folder + "Wagen/Eigener.jpg"));

    // Picture folders are seeded the same way when the executable's folder is used: bin/data/Loks
    // gives bin/Loks.
    writeFile(root.filePath("bin/data/Loks/V100.jpg"), "lok");
    ASSERT_TRUE(ProgramFolder::resolve(root.filePath("bin"), std::nullopt, root.filePath("home")).ok());
    EXPECT_TRUE(QFile::exists(root.filePath("bin/Loks/V100.jpg")));
}
