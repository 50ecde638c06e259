/*
 * Tests OpenCatalogue's outcomes for the catalogue file in a temporary program folder. The cases
 * are a missing file, a folder or pipe under its name, a file that is no database, and an
 * installed empty catalogue. Each checks the OpenResult, DatabaseMissing, whether the connection
 * is open, and the messages recorded in English or Dutch. CloseCatalogue is checked for what it
 * reports and for purging on the way out.
 */
#include "shell/cataloguefile.h"
#include "platform/db/connection.h"
#include "shell/programfolder.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

// Points the program folder at a fresh temporary directory and clears the database path, so
// DatabasePath derives from that folder. TearDown closes the shared connection so no test leaves
// it open.
class OpenStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(dir.path());
        SetDatabasePath({});
        Messages().shown.clear();
    }
    void TearDown() override { DbConnection().Close(); }
    QTemporaryDir dir;
};

TEST_F(OpenStep, MissingCatalogueIsReportedAndNotCreated)
{
    SetLanguageCode(LanguageEnglish);
    EXPECT_EQ(OpenCatalogue(), OpenResult::Missing);
    EXPECT_TRUE(DatabaseMissing());
    ASSERT_EQ(Messages().shown.size(), 1);
    const dialogs::Message& m = Messages().shown.front();
    // The message parts are joined by carriage returns, and the path named is the program folder
    // plus the catalogue file name.
    EXPECT_EQ(m.text, "Unable to connect with database!\rFile " + dir.path() + "/Dovovor4.qvl not found!\rProgram cannot start without it!");
    EXPECT_EQ(m.title, "File not found");
    EXPECT_EQ(m.icon, dialogs::Icon::Critical);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath()));

    // The same outcome in Dutch; only the title and the message's ending are checked.
    SetLanguageCode(LanguageDutch);
    Messages().shown.clear();
    OpenCatalogue();
    EXPECT_EQ(Messages().shown.front().title, "Bestand niet gevonden");
    EXPECT_TRUE(Messages().shown.front().text.endsWith(" is niet aangetroffen!\r Het programma kan derhalve niet starten!"));
}

// Something other than a file under the catalogue's name is named for what it is, not reported
// missing; the program cannot start on it either way.
TEST_F(OpenStep, AFolderOrPipeNamedLikeTheCatalogueIsNamedForWhatItIs)
{
    const struct {
        const char* english;
        const char* dutch;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a folder", "een map", [](const QString& path) { return QDir().mkdir(path); }},
        {"a pipe (FIFO)", "een pipe (FIFO)",
         [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // make creates the entry at the catalogue's own path; the removal at the end of each case
        // frees that path for the next case.
        ASSERT_TRUE(c.make(DatabasePath()));
        for (const int language : {LanguageEnglish, LanguageDutch}) {
            SetLanguageCode(language);
            Messages().shown.clear();
            EXPECT_EQ(OpenCatalogue(), OpenResult::Missing);
            EXPECT_TRUE(DatabaseMissing());
            ASSERT_EQ(Messages().shown.size(), 1);
            const dialogs::Message& m = Messages().shown.front();
            EXPECT_EQ(m.text, language == LanguageEnglish
                                  ? "Unable to connect with database!\r" + DatabasePath() + " is " + c.english +
                                      ", not a catalogue file!\rProgram cannot start without it!"
                                  : "Er kan geen verbinding met de database worden gemaakt!\r" + DatabasePath() + " is " +
                                      c.dutch + ", geen catalogusbestand!\r Het programma kan derhalve niet starten!");
            EXPECT_EQ(m.icon, dialogs::Icon::Critical);
        }
        EXPECT_FALSE(DbConnection().IsOpen());
        // A folder is removed by rmdir, and a pipe, failing that, by QFile::remove.
        ASSERT_TRUE(QDir().rmdir(DatabasePath()) || QFile::remove(DatabasePath()));
    }
}

TEST_F(OpenStep, AFileThatIsNotACatalogueShowsConnectErrors)
{
    SetLanguageCode(LanguageEnglish);
    QFile f(DatabasePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A text file that is not SQLite exists, so the expected result is Failed rather than Missing.
    f.write("Title;Artist\r\nNot a database\r\n");
    f.close();
    EXPECT_EQ(OpenCatalogue(), OpenResult::Failed);
    EXPECT_FALSE(DatabaseMissing());
    EXPECT_FALSE(DbConnection().IsOpen());
    ASSERT_EQ(Messages().shown.size(), 2); // the error, then the connection's collection
    for (const dialogs::Message& m : Messages().shown) {
        EXPECT_TRUE(m.text.startsWith("ADO Connect Error: 26 ")) << m.text.toStdString();
        EXPECT_EQ(m.title, "System error");
    }
    // The failure was reported once: at exit nothing is purged and nothing more is said.
    Messages().shown.clear();
    CloseCatalogue(nullptr);
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(OpenStep, InstalledCatalogueOpens)
{
    // Installs a copy of the empty catalogue at the path OpenCatalogue uses.
    ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath()));
    EXPECT_EQ(OpenCatalogue(), OpenResult::Opened);
    EXPECT_TRUE(Messages().shown.isEmpty());
    // A track placed on no disc, which the purge on close is expected to remove.
    DbConnection().Execute("insert into Tracks (id, artiest_id, titel) values (1, 1, 'Unplaced')");
    CloseCatalogue(nullptr); // purges on the way out
    // A separate connection opened after the close reads what the file holds, so the count shows
    // whether the purge reached the file.
    db::Connection check;
    check.Open(DatabasePath(), CatalogueTables());
    EXPECT_EQ(check.Scalar("select count(*) from Tracks").toInt(), 0);
}
