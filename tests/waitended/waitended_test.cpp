// Every window's failed catalogue call whose wait on another program (the stock sqlite3 tool
// holding the catalogue) ended says so in the program's own words, in the window's language, and
// not as the engine's "number - description".
#include "catalogue/reports.h"
#include "disccontrols/disk.h"
#include "discentry/frmwhatcd.h"
#include "import/frmimportbusy.h"
#include "import/importreading.h"
#include "import/importstate.h"
#include "import/importwrite.h"
#include "mp3/frmcdrootmp3.h"
#include "platform/db/connection.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/forms/handlers.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"

#include <QFile>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>

// Readable lists in failure messages.
void PrintTo(const QStringList& list, std::ostream* out) { *out << '{' << list.join(", ").toStdString() << '}'; }

namespace {

void writeImportFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Summer Hits\r\n1\r\n1\r\nBand One\r\nFirst Song\r\nPop\r\n1999\r\n");
}

} // namespace

// Each path runs while the tool holds the catalogue against readers and writers alike; its wait is
// stopped at its first try, as the user's stop would (a wait that runs out is told the same way).
TEST_F(CatalogueTest, AWaitThatEndedIsToldInTheProgramsWordsOnEveryPath)
{
    SetLanguageCode(LanguageDutch);
    exec("insert into Artiesten (id, naam) values (1, 'Band');"
         "insert into Tracks (id, artiest_id, titel) values (1, 1, 'Song');"
         "insert into CDTitels (id, titel, cd_type) values (1, 'Hits', 'V');"
         "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL);"
         "insert into MP3Collections (id, map, album) values (1, '/music', 'Collection');");
    const QString importFile = folder() + QStringLiteral("/import.txt");
    writeImportFile(importFile);
    const ImportReading::Result read = ImportReading::Run(conn(), importFile, ReadVerzamelGenest);
    ASSERT_EQ(read.outcome, ImportReading::Outcome::Read);

    std::unique_ptr<rondel::Disk> disc;
    auto discOn = [&](int diskNo) {
        disc = std::make_unique<rondel::Disk>();
        disc->setLngCode(LanguageDutch);
        disc->setConnection(&conn());
        disc->setCdId(1);
        disc->setDiskNo(diskNo);
    };
    std::unique_ptr<frmCDRootMP3> collection;
    std::unique_ptr<frmWhatCD> chooser;
    struct Case {
        const char* what;
        std::function<void()> before; // without the lock
        std::function<void()> run;    // while the tool holds the catalogue
    };
    const Case cases[] = {
        // The read looks up the free ids the rows will get.
        {"the text import's read",
         [&] {
             ImportFileName = importFile;
             ImportVerzamelGenest = true;
         },
         [] { (new frmImportBusy)->StartReading_Timer(); }},
        {"the text import's write", [] {}, [&] { WriteImport(conn(), *read.rows, true, {}); }},
        // A disc not stored yet is saved with its one row: the save waits for the write lock.
        {"the disc save",
         [&] {
             discOn(2);
             disc->Refresh();
         },
         [&] { disc->SaveData(); }},
        {"the disc load", [&] { discOn(1); }, [&] { disc->Refresh(); }},
        {"the title chooser",
         [&] {
             chooser = std::make_unique<frmWhatCD>();
             chooser->SetCDType(QStringLiteral("V"));
             chooser->SetSearchKey(QStringLiteral("Hits"));
         },
         [&] { chooser->Form_Load(); }},
        {"the MP3 collection's load",
         [&] {
             collection = std::make_unique<frmCDRootMP3>();
             collection->setMode(QStringLiteral("U"));
             collection->setCollectionId(1);
         },
         [&] { collection->Form_Load(); }},
        {"the catalogue report", [] {}, [] { ShowCatalogueReport(1, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        Messages().shown.clear();
        Messages().answers.clear();
        {
            const StockToolLock lock(DatabasePath(), "BEGIN EXCLUSIVE");
            db::SetLockWait([] { return false; });
            c.run();
            db::SetLockWait(forms::WaitOnOtherProgram);
        }
        QStringList shown;
        for (const dialogs::Message& message : Messages().shown)
            shown << message.text;
        EXPECT_EQ(shown, QStringList{dialogs::LockWaitEndedText(db::kWaitStopped, LanguageDutch)});
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }
    EXPECT_EQ(count("CDTitels"), 1);
    EXPECT_EQ(count("CompactDiscs"), 1);
    SetLanguageCode(LanguageEnglish);
}
