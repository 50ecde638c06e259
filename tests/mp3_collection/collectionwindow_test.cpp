/*
 * Exercises the MP3 collection editor window, frmCDRootMP3, by calling its handlers directly, with
 * recorded message boxes and queued file-dialog answers standing in for the user. Each test writes
 * small tagged MP3 files through the CollectionTest fixture, usually stores a collection and opens
 * the editor on it. It then checks the list, which commands are enabled, the messages shown and
 * the rows in MP3Collections and MP3Files. The cases cover scanning and saving new collections,
 * saving only what changed, saves that fail or meet a change made by another connection, odd files
 * met by a scan, missing files, changing the folder, adding and renaming files, the tag editor
 * hand-over and resizing.
 */
#include "listview/rowscopectl.h"
#include "mp3/frmcdrootmp3.h"
#include "mp3/mp3state.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/clsregistry.h"
#include "shell/settings.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"
#include "tests/mp3_collection/collectionfixture.h"
#include "tests/support/catalogue_window_double.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using dialogs::Answer;

namespace {

// Renders one collection's file rows as id:number:name in list order, joined by spaces, so a
// failure shows both the order and whether ids were taken anew; for example "1:1:a.mp3 2:2:b.mp3".
QString storedFiles(db::Connection& c, int id)
{
    const db::Recordset rs = c.OpenRecordset(
        QStringLiteral("select id || ':' || volgnummer || ':' || filename from MP3Files where collectionid = ? "
                       "order by volgnummer"),
        {id});
    QStringList out;
    for (int r = 0; r < rs.RecordCount(); ++r)
        out << rs.ValueAt(r, 0).toString();
    return out.join(QLatin1Char(' '));
}

// Stands in for the tag editor: records what it was handed and writes a tag on showing.
class TagEditorDouble : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString filename MEMBER filename)
public:
    // Set by name through its Q_PROPERTY before exec. lastFile and calls are static so they can be
    // read after the dialog has closed.
    QString filename;
    static inline QString lastFile;
    static inline QStringList calls;
    // Each invokable method only records its name, so the test sees which of them ran and in what
    // order.
    Q_INVOKABLE void LoadTagInfo() { calls << "LoadTagInfo"; }
    Q_INVOKABLE void ShowTagItems() { calls << "ShowTagItems"; }
    Q_INVOKABLE void EnableTagItems() { calls << "EnableTagItems"; }
    int exec() override
    {
        lastFile = filename;
        // Raises TagsSaved, the flag that the test then expects the collection to have cleared
        // after rereading the file.
        TagsSaved() = true;
        close();
        return 0;
    }
};

} // namespace

class CollectionWindowTest : public CollectionTest {};

TEST_F(CollectionWindowTest, ANewCollectionIsScannedAndSavedWithConsecutiveIds)
{
    mp3(QStringLiteral("a.mp3"), {"Band", "Song"});
    mp3(QStringLiteral("sub/b.mp3"), {"Band", "Other"});
    // A collection with id 4 is already stored, so the new one must come out as 5, the next id
    // after it.
    exec("insert into MP3Collections(id, map, album) values (4, '/x', 'old')");
    CatalogueWindowDouble catalogue;

    frmCDRootMP3* w = open();
    EXPECT_EQ(forms::WindowName(w), "frmCDRootMP3");
    // -999 marks a collection that has not been saved yet.
    EXPECT_EQ(forms::GetMember(w, "CollectionId").toInt(), -999) << "read by name by the catalogue window";
    EXPECT_EQ(forms::GetMember(w, "Mode").toString(), "I");
    EXPECT_FALSE(w->TheMP3Collection->Enabled());
    EXPECT_FALSE(w->cmdScan->isEnabled());
    w->txtFolder->setText(music());
    // Scan stays off until there is both a folder and a name.
    EXPECT_FALSE(w->cmdScan->isEnabled()) << "no name yet";
    w->txtTitel->setText(QStringLiteral("It's mine"));
    EXPECT_TRUE(w->cmdScan->isEnabled());
    EXPECT_TRUE(w->cmdBrowse->isEnabled());
    EXPECT_TRUE(w->cmdCancel->isEnabled());

    w->cmdScan_Click();
    // The scan goes into subfolders and lists each file by its path below the folder.
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "sub/b.mp3"}));
    EXPECT_EQ(selected(w), listed(w)) << "the rows just appended are selected";
    EXPECT_EQ(w->TheMP3Collection->ListItems().Item(1)->SubItems(3), "Band");
    EXPECT_TRUE(w->cmdOK->isEnabled());
    w->cmdScan_Click();
    // A second scan appends every file again rather than replacing the list, and only the two rows
    // it appended are selected.
    EXPECT_EQ(listed(w).size(), 4) << "a second scan lists every file again";
    EXPECT_EQ(selected(w), (QStringList{"a.mp3", "sub/b.mp3"}));
    EXPECT_TRUE(w->cmdTagWizard->isEnabled());
    // With two rows selected the tag wizard is on and the single-file tag editor is off.
    EXPECT_FALSE(w->cmdUpdateID3->isEnabled());

    w->cmdOK_Click();
    EXPECT_EQ(w->CollectionId(), 5);
    EXPECT_EQ(conn().Scalar("select map || '|' || album from MP3Collections where id = 5").toString(),
              music() + "|It's mine");
    // The four rows are stored with ids 1 to 4 and numbers 1 to 4, duplicates included, and the
    // name keeps its apostrophe.
    EXPECT_EQ(storedFiles(conn(), 5), "1:1:a.mp3 2:2:sub/b.mp3 3:3:a.mp3 4:4:sub/b.mp3");
    EXPECT_EQ(catalogue.refreshed, 1);
    forms::UnloadWindow(&catalogue);
}

TEST_F(CollectionWindowTest, SavingWritesOnlyWhatChanged)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    mp3(QStringLiteral("b.mp3"), {"B", "2"});
    const int id = storeCollection(music(), "Name", {"a.mp3", "b.mp3"});
    CatalogueWindowDouble catalogue;

    // Nothing changed: nothing written.
    open(id)->cmdOK_Click();
    // OK on an unchanged collection leaves the file rows and their ids as stored and does not
    // refresh the catalogue window.
    EXPECT_EQ(storedFiles(conn(), id), "1:1:a.mp3 2:2:b.mp3");
    EXPECT_EQ(catalogue.refreshed, 0);

    // The name alone: the header is updated, the files stay, the catalogue window refreshes.
    frmCDRootMP3* w = open(id);
    w->txtTitel->setText(QStringLiteral("Other"));
    w->cmdOK_Click();
    // A name change alone rewrites the header and refreshes the catalogue window, while the file
    // rows keep their ids.
    EXPECT_EQ(conn().Scalar("select album from MP3Collections where id = ?", {id}).toString(), "Other");
    EXPECT_EQ(storedFiles(conn(), id), "1:1:a.mp3 2:2:b.mp3");
    EXPECT_EQ(catalogue.refreshed, 1);

    // The order alone: the file rows are written anew with new ids; no refresh.
    w = open(id);
    select(w, {1});
    w->TheMP3Collection_Click();
    w->cmdDelete_Click();
    EXPECT_EQ(listed(w), (QStringList{"b.mp3"}));
    // The queued answer stands for the file dialog's choice.
    FileDialogAnswers().answers = {music() + "/a.mp3"};
    w->cmdAdd_Click();
    EXPECT_EQ(listed(w), (QStringList{"b.mp3", "a.mp3"}));
    // Deleting a.mp3 and adding it again counts as a change, even though the same files remain.
    EXPECT_TRUE(w->HasRecordSetChanged()) << "removed and added again is a change";
    w->cmdOK_Click();
    // b.mp3 had id 2 and now has id 1, so the file rows were deleted and written again in the new
    // order; the refresh count stays at 1.
    EXPECT_EQ(storedFiles(conn(), id), "1:1:b.mp3 2:2:a.mp3") << "ids taken anew after the delete";
    EXPECT_EQ(catalogue.refreshed, 1);
    forms::UnloadWindow(&catalogue);
}

TEST_F(CollectionWindowTest, ACollectionWithAnIdBeyond32BitsLoadsAndSavesUnderThatId)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    mp3(QStringLiteral("b.mp3"), {"B", "2"});
    // 3000000000 is larger than 2147483647, the largest signed 32-bit value, so this id needs 64
    // bits.
    constexpr qint64 wideId = 3000000000;
    conn().Execute("insert into MP3Collections(id, map, album) values (?, ?, 'Name')", {wideId, music()});
    conn().Execute("insert into MP3Files(id, volgnummer, filename, collectionid) values "
                   "(1, 1, 'a.mp3', ?), (2, 2, 'b.mp3', ?)",
                   {wideId, wideId});
    CatalogueWindowDouble catalogue;
    frmCDRootMP3* w = open(wideId);
    EXPECT_EQ(w->txtTitel->text(), "Name");
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "b.mp3"}));
    w->txtTitel->setText(QStringLiteral("Other"));
    select(w, {1});
    w->TheMP3Collection_Click();
    w->cmdDelete_Click();
    // The window is renamed and a file is dropped, so both the header and the file rows are
    // written under the wide id.
    w->cmdOK_Click();
    EXPECT_EQ(forms::GetMember(w, "CollectionId").toLongLong(), wideId);
    EXPECT_EQ(conn().Scalar("select group_concat(id || ':' || album) from MP3Collections").toString(), "3000000000:Other");
    EXPECT_EQ(conn().Scalar("select group_concat(collectionid || ':' || filename) from MP3Files").toString(),
              "3000000000:b.mp3");
    forms::UnloadWindow(&catalogue);
}

TEST_F(CollectionWindowTest, AFailedSaveKeepsTheWindowAndWritesNothing)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    const int id = storeCollection(music(), "Name", {"a.mp3"});
    frmCDRootMP3* w = open(id);
    w->txtTitel->setText(QStringLiteral("Changed"));
    // The trigger makes every update of MP3Collections fail with the text 'refused'.
    conn().Execute("create trigger refuse before update on MP3Collections begin select raise(abort, 'refused'); end");
    w->cmdOK_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    // The single message carries the database's error text after a colon.
    EXPECT_TRUE(Messages().shown[0].text.contains(": ")) << Messages().shown[0].text.toStdString();
    EXPECT_TRUE(Messages().shown[0].text.contains("refused"));
    EXPECT_EQ(conn().Scalar("select album from MP3Collections").toString(), "Name");
    // The failed save leaves no transaction open and the album as stored, and the window keeps the
    // edited name.
    EXPECT_EQ(conn().TransactionLevel(), 0);
    EXPECT_EQ(w->txtTitel->text(), "Changed");
}

// Another process deleted the collection (as the catalogue window's delete does) while it was
// open: the save writes no file for it and says why.
TEST_F(CollectionWindowTest, ASaveOfACollectionAnotherProcessDeletedWritesNothing)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    const int id = storeCollection(music(), "Name", {"a.mp3"});
    frmCDRootMP3* w = open(id);
    w->txtTitel->setText(QStringLiteral("Changed"));
    // Runs the deletes through a separate connection to the same database file while the window
    // still holds the collection.
    OtherProcess(DatabasePath()).exec(QStringLiteral("delete from MP3Files where collectionid = %1;"
                                                     "delete from MP3Collections where id = %1").arg(id));
    w->cmdOK_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    // The save is refused with one message and restores neither the header nor the file row.
    EXPECT_EQ(Messages().shown[0].text, UIText("MsgCollectionDeletedElsewhere"));
    EXPECT_EQ(conn().Scalar("select count(*) from MP3Files").toInt(), 0);
    EXPECT_EQ(conn().Scalar("select count(*) from MP3Collections").toInt(), 0);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

// Another process deletes the open collection and makes a new one, which takes its id, or it
// changes the open collection: the save never lands in the other collection, and replaces the
// other change only when the user says so. No keeps the window with the user's change, which a
// later OK still saves.
TEST_F(CollectionWindowTest, ASaveNeverLandsInAnotherCollectionNorRevertsAnotherChangeUnasked)
{
    // Each case gives what the other connection writes, the answer to any question, the expected
    // message and what is stored afterwards. In otherWrites %1 is the collection's id; in
    // storedAfter it is the music folder.
    struct Case {
        const char* what;
        const char* otherWrites; // %1: the collection's id
        std::optional<Answer> answer;
        const char* message;
        QString storedAfter; // folder|name|files, %1: the music folder
    };
    // Renaming the single file row stands for a change made to the open collection through another
    // connection.
    const char* renameFile = "update MP3Files set filename = 'b.mp3' where collectionid = %1";
    const Case cases[] = {
        {"another collection took the id",
         "delete from MP3Files where collectionid = %1; delete from MP3Collections where id = %1;"
         "insert into MP3Collections (id, map, album) values (%1, '/elsewhere', 'Theirs');"
         "insert into MP3Files (id, volgnummer, filename, collectionid) values (50, 1, 'their.mp3', %1)",
         std::nullopt, "MsgCollectionDeletedElsewhere", "/elsewhere|Theirs|1:their.mp3"},
        {"a file renamed, No", renameFile, Answer::No, "QuestCollectionChangedElsewhere", "%1|Name|1:b.mp3"},
        {"a file renamed, Yes", renameFile, Answer::Yes, "QuestCollectionChangedElsewhere", "%1|Changed|1:b.mp3"},
    };
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from MP3Files; delete from MP3Collections");
        const int id = storeCollection(music(), "Name", {"a.mp3"});
        frmCDRootMP3* w = open(id);
        w->txtTitel->setText(QStringLiteral("Changed"));
        OtherProcess(DatabasePath()).exec(QString::fromLatin1(c.otherWrites).arg(id));
        Messages().shown.clear();
        if (c.answer)
            Messages().answers = {*c.answer};
        w->cmdOK_Click();
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, UIText(c.message));
        // Reads one collection as map|album|files; ?1 binds the same id in both the outer and the
        // inner query.
        const auto stored = [&] {
            return conn()
                .Scalar("select map || '|' || album || '|' || (select group_concat(volgnummer || ':' || filename) "
                        "from MP3Files where collectionid = ?1) from MP3Collections where id = ?1",
                        {id})
                .toString();
        };
        // After the take-over, the other collection's header and file are untouched. After a
        // rename, No keeps Name with b.mp3, and Yes writes Changed while the file list stays
        // b.mp3.
        EXPECT_EQ(stored(), c.storedAfter.arg(music()));
        EXPECT_EQ(conn().TransactionLevel(), 0);
        // After No the window still holds Changed, and a later OK answered with Yes saves it.
        if (c.answer == Answer::No) {
            EXPECT_EQ(w->txtTitel->text(), "Changed");
            Messages().answers = {Answer::Yes};
            w->cmdOK_Click();
            EXPECT_EQ(stored(), QStringLiteral("%1|Changed|1:b.mp3").arg(music()));
        }
    }
}

TEST_F(CollectionWindowTest, AFailedFirstSaveLeavesTheWindowAnUnsavedCollection)
{
    // The id the failed insert took belongs to no collection: the catalogue window, looking for
    // an editor of the collection that later gets that id, must not find this one.
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    frmCDRootMP3* w = open();
    w->txtFolder->setText(music());
    w->txtTitel->setText(QStringLiteral("New"));
    w->cmdScan_Click();
    // The trigger makes the save fail when it writes the file rows.
    conn().Execute("create trigger refuse before insert on MP3Files begin select raise(abort, 'refused'); end");
    w->cmdOK_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    // No header row is left behind and the window still reports -999, so it remains an unsaved
    // collection.
    EXPECT_EQ(conn().Scalar("select count(*) from MP3Collections").toInt(), 0);
    EXPECT_EQ(forms::GetMember(w, "CollectionId").toInt(), -999);

    conn().Execute("drop trigger refuse");
    w->cmdOK_Click();
    // With the trigger gone, the same window saves under id 1.
    EXPECT_EQ(w->CollectionId(), 1);
    EXPECT_EQ(storedFiles(conn(), 1), "1:1:a.mp3");
}

// A pipe or a link to a device named like an MP3 file would block or spin the tag reading; files
// whose names are not valid UTF-8 cannot be listed, and are named once after the scan.
TEST_F(CollectionWindowTest, AScanPassesOverPipesAndDevicesAndNamesTheFilesItCannotList)
{
    mp3(QStringLiteral("a.mp3"), {"Band", "Song"});
    const QByteArray folder = QFile::encodeName(music());
    // A named pipe and a symbolic link to a device, both ending in .mp3.
    ASSERT_EQ(::mkfifo(folder + "/pipe.mp3", 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", music() + "/zero.mp3"));
    // Each file is created through the raw bytes of its name with open(2) and closed at once,
    // leaving two empty files.
    for (const char* name : {"/b\xe9.mp3", "/c\xff.mp3"})
        ::close(::open(folder + name, O_CREAT | O_WRONLY | O_CLOEXEC, 0600));

    frmCDRootMP3* w = open();
    w->txtFolder->setText(music());
    w->txtTitel->setText(QStringLiteral("Mixed"));
    Messages().shown.clear();
    w->cmdScan_Click();
    // Only a.mp3 is listed: the pipe and the device link are passed over, and the two names that
    // are not text are left out.
    EXPECT_EQ(listed(w), QStringList{"a.mp3"});
    ASSERT_EQ(Messages().shown.size(), 1);
    // One message gives the count, 2, and the two names, with each byte that is not text shown as
    // U+FFFD and the names joined by \r.
    EXPECT_EQ(Messages().shown[0].text, UIText("MsgNamesNotText")
                                            .arg(2)
                                            .arg(music() + "/b\uFFFD.mp3\r" + music() + "/c\uFFFD.mp3"));
}

TEST_F(CollectionWindowTest, AMissingFileIsMarkedAndLocksTheCommandsThatNeedIt)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    // gone.mp3 does not exist, and ../outside.mp3 is created only in the parent folder, outside
    // the music folder.
    const int id = storeCollection(music(), "Name", {"a.mp3", "gone.mp3", "../outside.mp3"});
    QFile(folder() + "/outside.mp3").open(QIODevice::WriteOnly);
    frmCDRootMP3* w = open(id);
    // Both count as missing, so one message with the exclamation icon appears when the collection
    // opens.
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith("One or more files from this collection are not found on disc!"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Exclamation);
    auto& items = w->TheMP3Collection->ListItems();
    // A missing row is bold and has "n" in column 12 and "?" in the artist column and in column
    // 13.
    EXPECT_FALSE(items.Item(1)->Bold());
    for (int row : {2, 3}) {
        EXPECT_TRUE(items.Item(row)->Bold());
        EXPECT_EQ(items.Item(row)->SubItems(12), "n");
        EXPECT_EQ(items.Item(row)->SubItems(3), "?");
        EXPECT_EQ(items.Item(row)->SubItems(13), "?");
    }
    // The six commands listed first are off while a file is missing; the other five stay on.
    for (QPushButton* off : {w->cmdAdd, w->cmdScan, w->cmdUpdateID3, w->cmdTagWizard, w->cmdImportAsCD, w->cmdOK})
        EXPECT_FALSE(off->isEnabled()) << off->text().toStdString();
    for (QPushButton* on : {w->cmdRename, w->cmdDelete, w->cmdRefreshList, w->cmdBrowse, w->cmdCancel})
        EXPECT_TRUE(on->isEnabled()) << on->text().toStdString();
    // Column 12 is hidden by a width of 0.
    EXPECT_EQ(w->ColumnWidths[12], 0);

    // Emptying the name: the message at once and every list command off; a name brings them back.
    Messages().shown.clear();
    // The message comes as soon as the name is emptied, not at OK.
    w->txtTitel->clear();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, "Name/title is not optional!");
    EXPECT_FALSE(w->cmdOK->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    w->txtTitel->setText(QStringLiteral("N"));
    EXPECT_TRUE(w->cmdOK->isEnabled());
    // A name turns OK back on, but the tag wizard stays off because files are still missing.
    EXPECT_FALSE(w->cmdTagWizard->isEnabled());
}

TEST_F(CollectionWindowTest, AFolderThatStopsExistingAsksToClearTheList)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    const int id = storeCollection(music(), "Name", {"a.mp3"});
    frmCDRootMP3* w = open(id);
    Messages().answers = {Answer::No};
    // The new folder does not exist, so the window asks whether to clear the list; No puts the old
    // folder back and keeps the one row.
    w->txtFolder->setText(music() + "x");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith("If you change the folder"));
    EXPECT_EQ(w->txtFolder->text(), music());
    EXPECT_EQ(listed(w).size(), 1);

    Messages().answers = {Answer::Yes};
    // Yes takes the new folder and empties the list.
    w->txtFolder->setText(music() + "x");
    EXPECT_EQ(w->txtFolder->text(), music() + "x");
    EXPECT_TRUE(listed(w).isEmpty());

    // Ctrl+Z puts back the last accepted folder; in the name box the name as loaded.
    w->txtFolder_KeyDown('Z', forms::CtrlMask);
    EXPECT_EQ(w->txtFolder->text(), music());
    w->txtTitel->setText("abc");
    // Ctrl+Shift+Z does not count as undo, so the text stays abc.
    w->txtTitel_KeyDown('Z', forms::CtrlMask | forms::ShiftMask);
    EXPECT_EQ(w->txtTitel->text(), "abc");
    w->txtTitel_KeyDown('Z', forms::CtrlMask);
    EXPECT_EQ(w->txtTitel->text(), "Name");
}

TEST_F(CollectionWindowTest, TheFolderPickerRemembersItsLastChoice)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    const int id = storeCollection(music(), "Name", {"a.mp3"});
    frmCDRootMP3* w = open(id);
    // clsRegistry reads and writes the settings store that the fixture gives this test.
    clsRegistry registry;
    registry.SetValue(SettingsKey, "LastDir", QStringLiteral("/somewhere"));
    w->cmdBrowse_Click(); // cancelled
    // After a cancelled pick, LastDir reads empty rather than the /somewhere just written, and the
    // folder is unchanged.
    EXPECT_EQ(SettingText(registry.GetValue(SettingsKey, "LastDir")), "");
    EXPECT_EQ(w->txtFolder->text(), music());

    QDir().mkpath(folder() + "/other");
    FileDialogAnswers().answers = {folder() + "/other"};
    Messages().answers = {Answer::No};
    w->cmdBrowse_Click();
    EXPECT_EQ(w->txtFolder->text(), music());
    EXPECT_EQ(listed(w).size(), 1);
    // A No to clearing the list keeps the folder, the list and LastDir as they were.
    EXPECT_EQ(SettingText(registry.GetValue(SettingsKey, "LastDir")), "");

    FileDialogAnswers().answers = {folder() + "/other"};
    Messages().answers = {Answer::Yes};
    w->cmdBrowse_Click();
    EXPECT_EQ(w->txtFolder->text(), folder() + "/other");
    EXPECT_TRUE(listed(w).isEmpty());
    // Only a folder accepted with Yes is written to LastDir.
    EXPECT_EQ(SettingText(registry.GetValue(SettingsKey, "LastDir")), folder() + "/other");
}

TEST_F(CollectionWindowTest, TheFileDialogTakesFilesBelowTheFolderOnly)
{
    mp3(QStringLiteral("x.mp3"), {"A", "1"});
    mp3(QStringLiteral("y.mp3"), {"A", "2"});
    mp3(QStringLiteral("sub/z.mp3"), {"A", "3"});
    const int id = storeCollection(music(), "Name", {"x.mp3"});
    frmCDRootMP3* w = open(id);

    // Three files in one answer, one per line, stand for a multiple choice.
    FileDialogAnswers().answers = {music() + "/x.mp3\n" + music() + "/y.mp3\n" + music() + "/sub/z.mp3"};
    w->cmdAdd_Click();
    // The three files are appended, with x.mp3, named first, put after the other two; the appended
    // rows are selected.
    EXPECT_EQ(listed(w), (QStringList{"x.mp3", "y.mp3", "sub/z.mp3", "x.mp3"})) << "the first-named comes last";
    EXPECT_EQ(selected(w), (QStringList{"y.mp3", "sub/z.mp3", "x.mp3"}));

    // A file outside the collection's folder is refused.
    FileDialogAnswers().answers = {folder() + "/elsewhere/q.mp3"};
    w->cmdAdd_Click();
    EXPECT_EQ(Messages().shown.back().text, "Invalid directory chosen");

    // A non-MP3 file among several: those before it stay, the dialog opens again.
    FileDialogAnswers().answers = {music() + "/x.mp3\n" + music() + "/y.mp3\n" + music() + "/notes.txt", ""};
    // The empty second answer closes the reopened dialog without a choice.
    w->cmdAdd_Click();
    EXPECT_EQ(Messages().shown.back().text, "Only mp3 files can be chosen!");
    EXPECT_EQ(listed(w).size(), 5);
    // Four dialogs are opened in all: one each for the first two adds and two for this one.
    EXPECT_EQ(FileDialogAnswers().asked, 4);

    // 256 characters with the subfolder are refused, 255 are taken.
    const QString tooLong = "d/" + QString(250, 'n') + ".mp3";
    // Counting the d/ subfolder, 2 + 250 + 4 = 256 characters and 2 + 249 + 4 = 255.
    const QString longest = "d/" + QString(249, 'n') + ".mp3";
    mp3(tooLong, {"A", "4"});
    mp3(longest, {"A", "5"});
    FileDialogAnswers().answers = {music() + "/" + tooLong, music() + "/" + longest};
    w->cmdAdd_Click();
    EXPECT_EQ(Messages().shown.back().text, "The number of characters exceeded the maximum number allowed!");
    // The second queued answer, the 255-character name, goes in at the end.
    w->cmdAdd_Click();
    EXPECT_EQ(listed(w).last(), longest);
    EXPECT_EQ(listed(w).size(), 6);
}

TEST_F(CollectionWindowTest, TheFileNameNotItsFolderMakesAnMP3File)
{
    // The folder's own name contains .mp3, so only a check on the file name refuses notes.txt.
    const QString folder = music() + "/my.mp3s";
    mp3(QStringLiteral("my.mp3s/x.mp3"), {"A", "1"});
    mp3(QStringLiteral("my.mp3s/y.mp3"), {"A", "2"});
    QFile notes(folder + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const int id = storeCollection(folder, "Name", {"x.mp3"});
    frmCDRootMP3* w = open(id);

    // Whether chosen alone or after a valid y.mp3, notes.txt gets the same single message and
    // never reaches the list.
    for (const QString& chosen : {folder + "/notes.txt", folder + "/y.mp3\n" + folder + "/notes.txt"}) {
        SCOPED_TRACE(chosen.toStdString());
        Messages().shown.clear();
        FileDialogAnswers().answers = {chosen, ""};
        w->cmdAdd_Click();
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, "Only mp3 files can be chosen!");
        EXPECT_FALSE(listed(w).contains("notes.txt"));
    }
}

TEST_F(CollectionWindowTest, RenamingGivesSelectedFilesTheirTagNames)
{
    mp3(QStringLiteral("sub/x.mp3"), {"Band", "Song", "3"});
    mp3(QStringLiteral("y.mp3"), {"Band", "Why?", "4"});
    mp3(QStringLiteral("z.mp3"), {"Band", "Zed", "3/12"});
    mp3(QStringLiteral("w.mp3"), {"", "Zed", "1"});
    mp3(QStringLiteral("v.mp3"), {"Band", "Vee", "12"});
    const int id = storeCollection(music(), "Name", {"sub/x.mp3", "y.mp3", "z.mp3", "w.mp3", "v.mp3"});
    frmCDRootMP3* w = open(id);
    select(w, {1, 2, 3, 4, 5});
    w->cmdRename_Click();
    // New names join a two-digit track, the artist and the title with '-'. Track 3 of Band's Song
    // gives 03-Band-Song.mp3 in the same subfolder, and track 12 gives 12-Band-Vee.mp3. y.mp3
    // keeps its name because of the ? in its title, w.mp3 because its artist is empty, and z.mp3
    // because its track is 3/12.
    EXPECT_EQ(listed(w), (QStringList{"sub/03-Band-Song.mp3", "y.mp3", "z.mp3", "w.mp3", "12-Band-Vee.mp3"}));
    EXPECT_TRUE(QFile::exists(music() + "/sub/03-Band-Song.mp3"));
    // z.mp3 stays where it was on disk.
    EXPECT_TRUE(QFile::exists(music() + "/z.mp3"));
    ASSERT_EQ(Messages().shown.size(), 3);
    EXPECT_EQ(Messages().shown[0].text,
              "04-Band-Why?.mp3: Unable to rename file because \\/:*?<>| are forbidden symbols.");
    EXPECT_EQ(Messages().shown[1].text,
              "Unable to rename file w.mp3 because artist and/or title MP3 tag is not present!");
    // The file kept for its track text is told once, at the end.
    EXPECT_EQ(Messages().shown[2].text, "Files not renamed: 1.\rTheir track number is not a plain number (such as 1/12).");
    // The file recordset takes the new name too, and the collection counts as changed.
    EXPECT_EQ(w->FileListRs().ValueAt(0, 1).toString(), "sub/03-Band-Song.mp3");
    EXPECT_TRUE(w->HasRecordSetChanged());

    // The file already has its tag name: the replace question; No leaves it.
    Messages().shown.clear();
    Messages().answers = {Answer::No};
    // v.mp3 is already named 12-Band-Vee.mp3, so renaming it again meets an existing file of that
    // name and asks whether to replace it.
    select(w, {5});
    w->cmdRename_Click();
    EXPECT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.endsWith("A file with the same name already exists! Would you like to replace this?"));
}

TEST_F(CollectionWindowTest, FilesKeptForTheirTrackTextAreCountedInOneMessage)
{
    const QStringList names = {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"};
    const QStringList tracks = {"1/12", "2", "3/12", "4/12", "5"};
    // Each title is Song plus the first character of the track text, for example "Song 3" for
    // "3/12".
    for (int i = 0; i < names.size(); ++i)
        mp3(names[i], {"Band", "Song " + tracks[i].left(1), tracks[i]});
    frmCDRootMP3* w = open(storeCollection(music(), "Name", names));
    // Dutch applies only while renaming, so the single message comes in Dutch; English is set back
    // before the checks.
    SetLanguageCode(LanguageDutch);
    select(w, {1, 2, 3, 4, 5});
    w->cmdRename_Click();
    SetLanguageCode(LanguageEnglish);
    // Tracks 1/12, 3/12 and 4/12 are not plain numbers, so three files keep their names and only
    // b.mp3 and e.mp3 are renamed.
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "02-Band-Song 2.mp3", "c.mp3", "d.mp3", "05-Band-Song 5.mp3"}));
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text,
              "Niet hernoemde bestanden: 3.\rHun tracknummer is geen gewoon getal (zoals 1/12).");
}

// A move that fails (here: a name longer than the file system takes) keeps the file's name, and
// the files it kept are named once, at the end, with the reason.
TEST_F(CollectionWindowTest, FilesWhoseNewNameCannotBeMadeAreNamedInOneMessage)
{
    // A 260-character title: with "01-Band-" and ".mp3" the new name would be 8 + 260 + 4 = 272
    // characters.
    const QString longTitle(260, u'x');
    const QStringList names = {"a.mp3", "b.mp3", "c.mp3"};
    mp3(names[0], {"Band", longTitle, "1"});
    mp3(names[1], {"Band", "Song", "2"});
    mp3(names[2], {"Band", longTitle, "3"});
    frmCDRootMP3* w = open(storeCollection(music(), "Name", names));
    struct Case {
        int language;
        QList<int> rows;
        QString text;
    };
    // In English, with rows 1 and 2, b.mp3 is renamed and a.mp3 is reported. In Dutch, with rows 1
    // and 3, both long names are reported, one per line after the count.
    const Case cases[] = {
        {LanguageEnglish, {1, 2},
         "Files that kept their names: 1.\ra.mp3: the new name is too long for the file system"},
        {LanguageDutch, {1, 3},
         "Bestanden die hun naam hielden: 2.\ra.mp3: de nieuwe naam is te lang voor het bestandssysteem"
         "\rc.mp3: de nieuwe naam is te lang voor het bestandssysteem"},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        SetLanguageCode(c.language);
        select(w, c.rows);
        w->cmdRename_Click();
        SetLanguageCode(LanguageEnglish);
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, c.text);
    }
    // After both cases only b.mp3 has its new name, and a.mp3 is still on disk under its old one.
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "02-Band-Song.mp3", "c.mp3"}));
    EXPECT_TRUE(QFile::exists(music() + "/a.mp3"));
}

TEST_F(CollectionWindowTest, WildcardLettersInANewNameAreLettersAndAnExistingFileIsNeverReplacedUnasked)
{
    struct Case {
        const char* track;
        const char* title;
        const char* present;   // a file already in the folder
        const char* target;    // the name the tags give
        bool asked;
    };
    // Each case gives the tags, a file already present, the name the tags produce and whether a
    // question is expected.
    const Case cases[] = {
        // The very name exists, though as a pattern it would not match itself.
        {"?", "Song [Live]", "?-Band-Song [Live].mp3", "?-Band-Song [Live].mp3", true},
        {"[1]", "Song", "[1]-Band-Song.mp3", "[1]-Band-Song.mp3", true},
        // Only a name that the pattern matches exists: no question, the new name is taken.
        {"*", "Song", "1-Band-Song.mp3", "*-Band-Song.mp3", false},
        {"0?", "Song", "01-Band-Song.mp3", "0?-Band-Song.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each case starts from an empty music folder, so files from earlier cases cannot count as
        // present.
        QDir(music()).removeRecursively();
        QDir().mkpath(music());
        mp3(QStringLiteral("x.mp3"), {"Band", c.title, c.track});
        QFile present(music() + "/" + c.present);
        ASSERT_TRUE(present.open(QIODevice::WriteOnly));
        present.write("kept");
        present.close();
        frmCDRootMP3* w = open(storeCollection(music(), "Name", {"x.mp3"}));
        Messages().shown.clear();
        Messages().answers = {Answer::No};
        select(w, {1});
        w->cmdRename_Click();
        // A question comes only when the exact name exists, and its No keeps x.mp3; without a
        // question, x.mp3 takes the literal name, wildcard letters included.
        EXPECT_EQ(Messages().shown.size(), c.asked ? 1 : 0);
        QFile kept(music() + "/" + c.present);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The present file is never overwritten: its content is still "kept".
        EXPECT_EQ(kept.readAll(), "kept");
        EXPECT_EQ(listed(w), QStringList{c.asked ? QStringLiteral("x.mp3") : QString::fromUtf8(c.target)});
        EXPECT_TRUE(QFile::exists(music() + "/" + (c.asked ? QStringLiteral("x.mp3") : QString::fromUtf8(c.target))));
    }
}

TEST_F(CollectionWindowTest, TheTagEditorIsHandedTheSelectedFileAndItsSaveRereadsTheTags)
{
    // The tag editor command makes its window from the name EditMP3Tags, so it gets the double.
    RegisterWindowMaker(QStringLiteral("EditMP3Tags"), [] { return new TagEditorDouble; });
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    mp3(QStringLiteral("b.mp3"), {"B", "2"});
    const int id = storeCollection(music(), "Name", {"a.mp3", "b.mp3"});
    frmCDRootMP3* w = open(id);
    select(w, {2});
    w->TheMP3Collection_Click();
    ASSERT_TRUE(w->cmdUpdateID3->isEnabled());
    // b.mp3 is retagged on disk before the editor opens, so the reread after it shows the new
    // artist.
    mp3(QStringLiteral("b.mp3"), {"B changed", "2"});
    TagEditorDouble::calls.clear();
    w->cmdUpdateID3_Click();
    // The full path is handed over, and the three methods run in this order before exec.
    EXPECT_EQ(TagEditorDouble::lastFile, music() + "/b.mp3");
    EXPECT_EQ(TagEditorDouble::calls, (QStringList{"LoadTagInfo", "ShowTagItems", "EnableTagItems"}));
    EXPECT_FALSE(TagsSaved()) << "the collection re-read its tags";
    EXPECT_EQ(w->TheMP3Collection->ListItems().Item(2)->SubItems(3), "B changed");
    // The edited row stays selected after the reread.
    EXPECT_EQ(selected(w), (QStringList{"b.mp3"}));
    // Lets the dialog's pending close be processed before teardown.
    forms::DoEvents();
}

TEST_F(CollectionWindowTest, ResizingKeepsTheButtonsBesideTheList)
{
    mp3(QStringLiteral("a.mp3"), {"A", "1"});
    frmCDRootMP3* w = open(storeCollection(music(), "Name", {"a.mp3"}));
    // At 12000 by 9000 twips the list takes the width less 300 and 2200 twips, 9500 twips, leaving
    // room for the buttons to its right.
    w->resize(forms::TwipsToPixels(12000), forms::TwipsToPixels(9000));
    w->Form_Resize();
    EXPECT_EQ(w->TheMP3Collection->width(), forms::TwipsToPixels(12000 - 300 - 2200));
    // OK's bottom edge lines up with the list's.
    EXPECT_EQ(w->cmdOK->geometry().bottom(), w->TheMP3Collection->geometry().bottom());
    EXPECT_GT(w->cmdOK->x(), w->TheMP3Collection->geometry().right());
    w->resize(10, 10);
    w->Form_Resize();
    // At 10 by 10 pixels the files frame shrinks to 0 width.
    EXPECT_EQ(w->frmFiles->width(), 0);
}

#include "collectionwindow_test.moc"
