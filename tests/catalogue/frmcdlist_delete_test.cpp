/*
 * Tests how the catalogue window deletes a compilation, album or MP3 collection. They cover the
 * question asked first, the purge of tracks and artists left without placements, and the recount
 * of lists and status text. They also cover a failed delete, an editor still open, rows another
 * process changed meanwhile, and a wait on another program's lock. Several tests end by checking
 * that no window stays frozen and no transaction stays open.
 */
#include "catalogue/editoropening.h"
#include "catalogue/frmcdlist.h"
#include "platform/db/connection.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/window_helpers.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"
#include "tests/support/paints_in_the_wait.h"

#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <optional>
#include <QToolButton>


TEST_F(CatalogueWindowTest, DeleteCompilationPurgesBeforeTheListsAreCounted)
{
    frmCDList* w = OpenCatalogueWindow();
    SelectRow(w->ColList, 2); // Hits 1990: the only title placing California by 2Pac
    // The recorder answers the question with Yes.
    Messages().answers = {dialogs::Answer::Yes};
    w->cmdDelete_Click();

    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, "Are you sure to delete this CD?");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Question);
    EXPECT_EQ(Messages().shown[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(Messages().shown[0].title, "Delete");

    // Track 1 survives because titles 2 and 3 place it too. California (track 3) was placed only
    // on title 1, so it is purged and 2Pac with it, and Zappa, who had no track, goes as well.
    EXPECT_EQ(conn().Scalar("select count(*) from CDTitels where id = 1").toInt(), 0);
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs where cdtitels_id = 1").toInt(), 0);
    EXPECT_EQ(conn().Scalar("select count(*) from Tracks where id = 1").toInt(), 1); // placed elsewhere too
    EXPECT_EQ(conn().Scalar("select count(*) from Artiesten where id in (3, 5)").toInt(), 0); // purged
    // NumTracks 4 is the fixture's 5 less California, so the counts are taken after the purge.
    EXPECT_EQ(w->NumCompilations, 1);
    EXPECT_EQ(w->NumTracks, 4); // California went with the purge, and the count knows it
    EXPECT_EQ(ListColumn(w->ColList, 2), QStringList({"Best Of Decade"}));
    EXPECT_EQ(w->StatusText(), "Number of compilations in your collection: 1");
    // Once the delete returns, the window is unfrozen and the mouse pointer is back to normal.
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(forms::MousePointer(w), forms::vbDefault);
}

TEST_F(CatalogueWindowTest, DeleteAnsweredNoDeletesNothingYetPurges)
{
    frmCDList* w = OpenCatalogueWindow();
    // Index 1 is the albums tab.
    w->CDTab->setCurrentIndex(1);
    SelectRow(w->SngList, 1);
    Messages().answers = {dialogs::Answer::No};
    w->DeleteCD();
    // Answered No, both counts stay as in the fixture, yet the purge of Zappa, who has no track,
    // still runs.
    EXPECT_EQ(count("CDTitels"), 5);
    EXPECT_EQ(count("CompactDiscs"), 8);
    EXPECT_EQ(conn().Scalar("select count(*) from Artiesten where id = 5").toInt(), 0);
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
}

TEST_F(CatalogueWindowTest, DeleteFailureRollsBackReportsAndSkipsTheRest)
{
    frmCDList* w = OpenCatalogueWindow();
    // A trigger makes any delete from CDTitels fail with the message "title locked".
    conn().Execute("create trigger no_title_delete before delete on CDTitels "
                   "begin select raise(abort, 'title locked'); end");
    SelectRow(w->ColList, 1);
    Messages().answers = {dialogs::Answer::Yes};
    w->DeleteCD();

    // Three messages: the question, the system error carrying the database message, and the same
    // text again prefixed "ADO-error: ".
    ASSERT_EQ(Messages().shown.size(), 3);
    EXPECT_TRUE(Messages().shown[1].text.endsWith(" - title locked"));
    EXPECT_EQ(Messages().shown[1].icon, dialogs::Icon::Critical);
    EXPECT_EQ(Messages().shown[1].title, "System error");
    EXPECT_EQ(Messages().shown[2].text, "ADO-error: " + Messages().shown[1].text);
    EXPECT_EQ(Messages().shown[2].buttons, dialogs::Buttons::OK);
    EXPECT_TRUE(Messages().shown[2].title.isEmpty());

    // Both placements of Best Of Decade remain and Zappa is not purged: the delete was rolled back
    // and the purge skipped.
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs where cdtitels_id = 2").toInt(), 2);
    EXPECT_EQ(conn().Scalar("select count(*) from Artiesten where id = 5").toInt(), 1); // no purge
    EXPECT_EQ(conn().TransactionLevel(), 0);
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(forms::MousePointer(w), forms::vbDefault);
}

TEST_F(CatalogueWindowTest, DeleteIsRefusedWhileItsEditorIsOpenAndBringsItForward)
{
    frmCDList* w = OpenCatalogueWindow();
    // Row 1 is Best Of Decade, and UpdateCompilation opens its editor.
    SelectRow(w->ColList, 1);
    w->UpdateCompilation();
    QWidget* editor = FindOpenEditor(CompilationEditor, fixture::DecadeTitle);
    ASSERT_NE(editor, nullptr);
    w->DeleteCD();
    // The delete is refused with an exclamation before any question is asked.
    ASSERT_EQ(Messages().shown.size(), 1); // no question first
    EXPECT_EQ(Messages().shown[0].text, UIText("MsgCloseEditorFirst"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(count("CDTitels"), 5);

    // Index 3 is the MP3 collections tab.
    w->CDTab->setCurrentIndex(3);
    SelectRow(w->MP3List, 1);
    w->UpdateMP3Collection();
    w->DeleteMP3Collection();
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[1].text, UIText("MsgCloseMP3EditorFirst"));
    EXPECT_EQ(count("MP3Collections"), 1);

    // Once the editor is closed the delete goes ahead.
    forms::UnloadWindow(FindOpenEditor(CollectionEditor, fixture::MixCollection));
    Messages().answers = {dialogs::Answer::Yes};
    w->DeleteMP3Collection();
    EXPECT_EQ(count("MP3Collections"), 0);
}

TEST_F(CatalogueWindowTest, ActionsOnTheSelectedRowDoNothingWithoutOne)
{
    frmCDList* w = OpenCatalogueWindow();
    const int windows = int(forms::LoadedWindows().size());
    // With no row selected, none of these actions asks anything, shows a message or opens a
    // window.
    ClearSelection(w->ColList);
    w->DeleteCD();
    w->UpdateCompilation();
    w->ColList_DblClick();
    ClearSelection(w->MP3List);
    w->DeleteMP3Collection();
    w->UpdateMP3Collection();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(forms::LoadedWindows().size(), windows);
    EXPECT_EQ(count("CDTitels"), 5);
}

TEST_F(CatalogueWindowTest, DeletingTheLastRowDisablesTheListButLeavesItShown)
{
    frmCDList* w = OpenCatalogueWindow();
    // Deleting row 1 twice removes both compilations.
    for (int i = 0; i < 2; ++i) {
        SelectRow(w->ColList, 1);
        Messages().answers = {dialogs::Answer::Yes};
        w->DeleteCD();
    }
    EXPECT_EQ(w->NumCompilations, 0);
    // Enabled() is the list's own flag: the list is disabled yet still visible, and the buttons
    // that act on a row are off.
    EXPECT_FALSE(w->ColList->Enabled());
    EXPECT_TRUE(w->ColList->isVisible());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdUpdate->isEnabled());
    EXPECT_FALSE(w->cmdStartReport->isEnabled());
    EXPECT_EQ(w->StatusText(), "Number of compilations in your collection: 0");

    // The last MP3 collection: its files go, the CD tables and the purge stay out of it.
    w->CDTab->setCurrentIndex(3);
    // Artists are counted first, to show that the MP3 delete leaves the purge out.
    const qint64 artists = count("Artiesten");
    SelectRow(w->MP3List, 1);
    Messages().answers = {dialogs::Answer::Yes};
    w->DeleteMP3Collection();
    EXPECT_EQ(Messages().shown.back().text, "Are your sure to delete this MP3 collection?");
    EXPECT_EQ(count("MP3Files"), 0);
    EXPECT_EQ(count("Artiesten"), artists);
    EXPECT_EQ(w->NumMP3Collections, 0);
    EXPECT_EQ(w->StatusText(), "Number of MP3 collections in your collection: 0");
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
}

// Another process changes a row the list shows before the user deletes it: deleted with its id
// and given the id to a new row, or renamed. The delete leaves the row that the id names now,
// says so and shows the lists as stored; a row another write left as listed is deleted.
TEST_F(CatalogueWindowTest, ADeleteDeletesOnlyTheRowAsListed)
{
    // One case per change another process makes between the listing and the delete. The message is
    // the key of the refusal text, or null when the row is deleted.
    struct Case {
        const char* what;
        CatalogueTab tab;
        const char* listed; // the name of the row the user selects
        const char* otherWrites;
        const char* message; // none: deleted
        const char* storedAfter;
    };
    const Case cases[] = {
        {"a compilation deleted and its id given to a new one", TabCompilations, "Hits 1990",
         "delete from CompactDiscs where cdtitels_id = 1; delete from CDTitels where id = 1;"
         "insert into CDTitels (id, titel, cd_type) values (1, 'Theirs', 'V');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (9, 1, 1, 1, 5)",
         "MsgTitleNotDeleted", "select titel from CDTitels where id = 1"},
        {"an album renamed", TabAlbums, "Arrival", "update CDTitels set titel = 'Arrival (live)' where id = 3",
         "MsgTitleNotDeleted", "select titel from CDTitels where id = 3"},
        {"a collection deleted and its id given to a new one", TabMP3Collections, "Mix",
         "delete from MP3Files; delete from MP3Collections;"
         "insert into MP3Collections (id, map, album) values (1, '/theirs', 'Theirs')",
         "MsgCollectionNotDeleted", "select album from MP3Collections where id = 1"},
        {"another title renamed", TabCompilations, "Hits 1990", "update CDTitels set titel = 'Decade' where id = 2",
         nullptr, "select count(*) from CDTitels where id = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCDList* w = OpenCatalogueWindow();
        w->CDTab->setCurrentIndex(c.tab);
        RowscopeCTL* list = c.tab == TabCompilations ? w->ColList : c.tab == TabAlbums ? w->SngList : w->MP3List;
        // The name is in column 2 of the compilation list and in column 3 of the album and
        // collection lists.
        const int nameColumn = c.tab == TabCompilations ? 2 : 3;
        // SelectRow counts from 1, indexOf from 0.
        SelectRow(list, int(ListColumn(list, nameColumn).indexOf(c.listed)) + 1);
        // Written through a separate connection after the window has loaded its lists.
        OtherProcess(DatabasePath()).exec(c.otherWrites);
        // The stored value after the other writes; a refused delete must leave it as it is.
        const QString before = conn().Scalar(c.storedAfter).toString();
        Messages().shown.clear();
        Messages().answers = {dialogs::Answer::Yes};
        c.tab == TabMP3Collections ? w->DeleteMP3Collection() : w->DeleteCD();
        // Only the question appears when the row is deleted; otherwise the question and the
        // refusal.
        ASSERT_EQ(Messages().shown.size(), c.message ? 2 : 1);
        if (c.message) {
            EXPECT_EQ(Messages().shown[1].text, UIText(c.message));
            EXPECT_EQ(conn().Scalar(c.storedAfter).toString(), before);
            // The lists show the row as stored now.
            EXPECT_TRUE(ListColumn(list, nameColumn).contains(before));
        } else {
            // A rename of another title does not stop the delete of Hits 1990.
            EXPECT_EQ(conn().Scalar(c.storedAfter).toInt(), 0);
        }
        EXPECT_EQ(conn().TransactionLevel(), 0);
        EXPECT_EQ(forms::FrozenWindow(), nullptr);
        // The next case starts from the fixture again.
        TearDown();
        SetUp();
    }
}

// The delete waits while the stock sqlite3 tool holds the catalogue: the window repaints meanwhile,
// and its close stops the wait at once. Nothing is deleted, the delete says why, and the close then
// goes on: the window goes.
TEST_F(CatalogueWindowTest, TheWindowsCloseStopsADeletesWaitOnAnotherProgramsLock)
{
    QPointer<frmCDList> w = OpenCatalogueWindow();
    SelectRow(w->ColList, 1);
    Messages().answers = {dialogs::Answer::Yes};
    // The sqlite3 tool holds a write lock on the catalogue from BEGIN IMMEDIATE while lock holds a
    // value.
    std::optional<StockToolLock> lock(std::in_place, DatabasePath(), "BEGIN IMMEDIATE");
    // During the wait, the callback closes the window and then drops the lock.
    const PaintsInTheWait painted(w->cmdDelete, 300, [&] {
        w->close();
        lock.reset();
    });
    // A real click, so the wait runs inside the button's handler while events are processed.
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    // The lock is gone, so the callback ran while the click was in progress.
    EXPECT_FALSE(lock);
    EXPECT_GT(painted.Paints(), 0);
    ASSERT_EQ(Messages().shown.size(), 2);
    // The refusal names a wait stopped by the window's close, in the current language.
    EXPECT_EQ(Messages().shown[1].text, dialogs::LockWaitEndedText(db::kWaitStopped, LanguageCode()));
    EXPECT_EQ(count("CDTitels"), 5);
    EXPECT_EQ(count("CompactDiscs"), 8);
    EXPECT_EQ(conn().TransactionLevel(), 0);
    // The window is deleted only after the click has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
}
