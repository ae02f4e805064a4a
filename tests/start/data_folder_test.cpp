#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

#include "app/start_place.h"
#include "tests/support/test_world.h"

namespace {

class DataFolderTest : public TempDirTest {
protected:
    static QString Demo() { return QString::fromLocal8Bit(std::getenv("TOMOKA_DEMO_DATA")); }
    QString Here(const QString& name) const { return QString::fromStdString(directory) + "/" + name; }
};

}  // namespace

TEST_F(DataFolderTest, FollowsXdgDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/me/data");
    EXPECT_EQ(DataFolderPath(), "/srv/me/data/tomoka");
    // A relative or empty value is not a place to keep data: the default is taken.
    for (const char* ignored : {"relative/data", ""}) {
        qputenv("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DataFolderPath(), QDir::homePath() + "/.local/share/tomoka") << ignored;
    }
    qputenv("XDG_DATA_HOME", saved);
}

TEST_F(DataFolderTest, ANewFolderIsSeededWithTheDemoCharacterOnce)
{
    const QString folder = Here("share/tomoka");
    const DataFolderResult first = PrepareDataFolder(folder, Demo());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_TRUE(first.seeded);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QDir(Demo()).entryList(QDir::Files));
    EXPECT_TRUE(QFileInfo(folder + "/TOMOKA.CFG").isWritable());

    // The user's changes stay; the second start seeds nothing.
    QFile::remove(folder + "/WORDS.TXT");
    const DataFolderResult second = PrepareDataFolder(folder, Demo());
    EXPECT_TRUE(second.ok);
    EXPECT_FALSE(second.seeded);
    EXPECT_FALSE(QFileInfo::exists(folder + "/WORDS.TXT"));
}

TEST_F(DataFolderTest, AFolderThatHoldsACharacterIsNeverSeeded)
{
    for (const char* configuration : {"MINE.CFG", "mine.cfg"}) {
        const QString folder = Here(configuration + QString(".d"));
        QDir().mkpath(folder);
        TempDirTest::WriteBytes((folder + "/" + configuration).toStdString(), "x");
        const DataFolderResult result = PrepareDataFolder(folder, Demo());
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.seeded) << configuration;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << configuration;
    }
}

TEST_F(DataFolderTest, SeedingNeverReplacesAFileAlreadyThere)
{
    const QString folder = Here("data");
    QDir().mkpath(folder);
    TempDirTest::WriteBytes((folder + "/JYUSHO.DAT").toStdString(), "mine");
    TempDirTest::WriteBytes((folder + "/TOMOKA.USR").toStdString(), "mine");
    ASSERT_TRUE(PrepareDataFolder(folder, Demo()).seeded);
    EXPECT_EQ(TempDirTest::ReadBytes((folder + "/TOMOKA.USR").toStdString()), "mine");
    EXPECT_EQ(TempDirTest::ReadBytes((folder + "/JYUSHO.DAT").toStdString()), "mine");
    EXPECT_TRUE(QFileInfo::exists(folder + "/TOMOKA.CFG"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsAnError)
{
    TempDirTest::WriteBytes("plain", "a file, not a folder");
    const DataFolderResult result = PrepareDataFolder(Here("plain/tomoka"), Demo());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(DataFolderTest, StartPlaceEntersTheFolderAndTellsOfTheSeedingOnce)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Here("xdg").toLocal8Bit());
    StartOptions options;
    options.place = StartOptions::Place::DataFolder;
    // Entering makes the folder; the character is copied in only by the seeding that follows
    // the lock.
    const StartPlace entered = EnterStartPlace(options);
    ASSERT_TRUE(entered.ok) << entered.error.toStdString();
    EXPECT_EQ(QDir::currentPath(), Here("xdg/tomoka"));
    EXPECT_TRUE(QDir().entryList(QDir::Files | QDir::Hidden).isEmpty());
    const StartPlace first = SeedStartPlace(entered, Demo());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_TRUE(first.seededNote.contains(Here("xdg/tomoka")));
    EXPECT_TRUE(QFileInfo::exists("TOMOKA.CFG"));
    const StartPlace second = SeedStartPlace(EnterStartPlace(options), Demo());
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.seededNote.isEmpty());
    qputenv("XDG_DATA_HOME", saved);

    options.place = StartOptions::Place::Directory;
    options.directory = Here("missing");
    EXPECT_FALSE(EnterStartPlace(options).ok);
    QDir().mkpath(Here("chara"));
    options.directory = Here("chara");
    EXPECT_TRUE(EnterStartPlace(options).ok);
    EXPECT_EQ(QDir::currentPath(), Here("chara"));

    // Only the data folder is ever seeded.
    EXPECT_TRUE(SeedStartPlace(EnterStartPlace(options), Demo()).seededNote.isEmpty());
    EXPECT_FALSE(QFileInfo::exists("TOMOKA.CFG"));
    options.place = StartOptions::Place::CurrentDirectory;
    EXPECT_TRUE(EnterStartPlace(options).ok);
    EXPECT_EQ(QDir::currentPath(), Here("chara"));
}
