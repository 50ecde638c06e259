/*
 * Exercises the compilation editor frmCDRoot, and what it shares with the album editor, through
 * the EditorTest fixture. The tests cover loading a title into disc tabs, the moving window of
 * tabs for titles with more discs than DiscTabBar::MaxTabs, gaps in disc numbers, saving with its
 * checks, rollback and purge, the question asked on close, and keys and focus. Each test seeds the
 * database, opens the editor, acts on it directly or with QTest events, and checks rows through
 * titleRow(), placements() and count(), the recorded messages and the catalogue double's counters.
 * OtherProcess writes through a separate process, so that those changes are made outside the
 * editor.
 */
#include "tests/discentry_editors/editorfixture.h"

#include "disccontrols/genres.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"
#include "shell/cataloguefile.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using dialogs::Answer;

// A new compilation starts with one disc holding one record and no id. Toolbar button 3 is off,
// because, as HeaderKeys shows, it is on only while the track list has focus.
TEST_F(EditorTest, NewCompilationShowsOneEmptyDisc)
{
    CdTitleEditor& e = open(false, "I");
    EXPECT_EQ(forms::FindWindow("frmCDRoot"), &e);
    EXPECT_EQ(tabs(), QStringList{"Disc &1"});
    EXPECT_EQ(disk().rsDisk().RecordCount(), 1);
    EXPECT_EQ(forms::GetMember(&e, "CdId").toInt(), 0);
    EXPECT_EQ(e.windowTitle(), "Compilation");
    EXPECT_EQ(e.lblYear->text(), "Hityear:");
    EXPECT_EQ(e.ToolbarButtons[0]->toolTip(), "Add CD");
    EXPECT_FALSE(e.ToolbarButtons[3]->isEnabled());
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// For each language the genre combo holds exactly the 27 built-in genres of that language, in
// their order.
TEST_F(EditorTest, GenreListFollowsTheLanguage)
{
    for (int language : {LanguageEnglish, LanguageDutch}) {
        SetLanguageCode(language);
        CdTitleEditor& e = open(false, "I");
        QStringList items;
        for (int i = 0; i < e.Genre->count(); ++i)
            items << e.Genre->itemText(i);
        EXPECT_EQ(items, rondel::BuiltInGenres(language));
        EXPECT_EQ(items.size(), 27);
        // Deleted so that the next language is loaded into a new editor.
        delete editor.data();
    }
}

TEST_F(EditorTest, TypedHeaderGenreIsTheTextAsTyped)
{
    // "Blue" is the start of the built-in "Blues": nothing may complete it.
    for (bool album : {false, true}) {
        SCOPED_TRACE(album);
        CdTitleEditor& e = open(album, "I");
        e.Genre->setFocus();
        // Types into the combo's line edit. The current text must stay "Blue", which shows that no
        // completion ran.
        QTest::keyClicks(e.Genre->lineEdit(), "Blue");
        EXPECT_EQ(e.Genre->currentText(), "Blue");
        delete editor.data();
    }
}

// A stored title opens on its first disc, with title, genre and year from its row.
TEST_F(EditorTest, StoredTitleShowsATabPerDiscAndDiscOne)
{
    addTitle(5, "V", "Hits", 3, 2);
    CdTitleEditor& e = open(false, "U", 5);
    EXPECT_EQ(tabs(), (QStringList{"Disc &1", "Disc &2", "Disc &3"}));
    EXPECT_EQ(e.DiscsTab->currentIndex(), 0);
    EXPECT_EQ(e.txtTitel->text(), "Hits");
    EXPECT_EQ(e.Genre->currentText(), "Rock");
    EXPECT_EQ(e.txtYear->text(), "1999");
    EXPECT_EQ(row(2).Title(), "Song 1.2");
}

// A title with more discs than the strip holds tabs: a window of tabs around the shown disc,
// moved by selecting a tab at its edge; every disc can be reached and shown, and added to.
TEST_F(EditorTest, TitleWithManyDiscsShowsAWindowOfTabsThatReachesEveryDisc)
{
    addTitle(5, "V", "Box", 450, 1);
    CdTitleEditor& e = open(false, "U", 5);
    const auto window = [&] { return tabs().first() + " .. " + tabs().last(); };
    // With 450 discs only MaxTabs tabs exist, starting at disc 1.
    ASSERT_EQ(tabs().size(), DiscTabBar::MaxTabs);
    EXPECT_EQ(window(), "Disc &1 .. Disc &200");
    EXPECT_EQ(e.DiscsTab->CurrentDisc(), 0);
    EXPECT_EQ(row(1).Title(), "Song 1.1");

    struct Step {
        int tab;             // selected in the window as it stands
        const char* shown;   // the disc's track then shown
        const char* window;  // the window afterwards
        int currentTab;
    };
    // Picking an edge tab shifts the window so that the chosen disc sits at tab 100, limited by
    // the first and last disc. Tab 199 of 1..200 is disc 200, so the window becomes 100..299. The
    // third step picks disc 398, but a window of 298..497 would pass 450, so it ends at 251..450
    // and disc 398 sits at tab 147.
    const Step steps[] = {
        {150, "Song 151.1", "Disc &1 .. Disc &200", 150},   // inside the window: it stays
        {199, "Song 200.1", "Disc &100 .. Disc &299", 100}, // the last tab: the window moves on
        {199, "Song 299.1", "Disc &199 .. Disc &398", 100},
        {199, "Song 398.1", "Disc &251 .. Disc &450", 147}, // up to the last disc
        {199, "Song 450.1", "Disc &251 .. Disc &450", 199},
        {0, "Song 251.1", "Disc &151 .. Disc &350", 100},   // the first tab: back
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        e.DiscsTab->setCurrentIndex(step.tab);
        EXPECT_EQ(row(1).Title(), step.shown);
        EXPECT_EQ(window(), step.window);
        EXPECT_EQ(e.DiscsTab->currentIndex(), step.currentTab);
        EXPECT_EQ(tabs().size(), DiscTabBar::MaxTabs);
    }

    // The added disc is number 451, the last of the discs. The window moves so that it ends there
    // and selects it; CurrentDisc is 0-based, so it is 450.
    e.AddDisc();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(e.DiscsTab->DiscCount(), 451);
    EXPECT_EQ(e.DiscsTab->CurrentDisc(), 450);
    EXPECT_EQ(window(), "Disc &252 .. Disc &451");
    EXPECT_EQ(disk().DiskNo(), 451);
}

// Another program left gaps in a title's disc numbers: every stored disc has a tab, the empty
// numbers between none, so a click reaches the disc after the gap, and back; a disc number no
// disc editor can show (beyond 32 bits) leaves the others their tabs. A disc added goes after the
// last.
TEST_F(EditorTest, DiscsAfterAGapInTheirNumbersAreReachedByTheirTabs)
{
    // The stored disc 2 is renumbered to 300, to 1000000, or to a number beyond 32 bits, which
    // gets no tab.
    const struct {
        qint64 second;
        QStringList tabs;
    } cases[] = {
        {300, {"Disc &1", "Disc &300"}},
        {1000000, {"Disc &1", "Disc &1000000"}},
        {3000000000LL, {"Disc &1"}},
    };
    for (bool album : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(album).arg(c.second).toStdString());
            conn().Execute("delete from CompactDiscs");
            conn().Execute("delete from CDTitels");
            addTitle(5, album ? "E" : "V", "Box", 2, 1);
            // The gap is made by another process, so the editor finds it only when it loads.
            OtherProcess(DatabasePath()).exec(
                QStringLiteral("update CompactDiscs set diskno = %1 where cdtitels_id = 5 and diskno = 2").arg(c.second));
            CdTitleEditor& e = open(album, "U", 5);
            ASSERT_EQ(tabs(), c.tabs);
            EXPECT_EQ(row(1).Title(), "Song 1.1");
            const auto click = [&](int tab) {
                QTest::mouseClick(e.DiscsTab, Qt::LeftButton, {}, e.DiscsTab->tabRect(tab).center());
            };
            // When the second disc has a tab, a click shows it under its stored number, and
            // clicking tab 0 goes back to disc 1.
            if (c.tabs.size() == 2) {
                click(1);
                EXPECT_EQ(e.DiscsTab->currentIndex(), 1);
                EXPECT_EQ(disk().DiskNo(), c.second);
                EXPECT_EQ(row(1).Title(), "Song 2.1");
                click(0);
                EXPECT_EQ(row(1).Title(), "Song 1.1");
                click(1);
            }
            e.AddDisc();
            // A new disc is numbered one after the last disc with a tab: 301 or 1000001, or 2 when
            // only disc 1 has a tab.
            EXPECT_EQ(tabs().last(), QStringLiteral("Disc &%1").arg(c.tabs.size() == 2 ? c.second + 1 : 2));
            EXPECT_EQ(disk().DiskNo(), c.tabs.size() == 2 ? c.second + 1 : 2);
            EXPECT_TRUE(Messages().shown.isEmpty()) << messages().join(" / ").toStdString();
            delete editor.data();
        }
    }
}

// A disc deleted while the window of tabs stands away from the first disc: the tabs are built
// again for the discs left, each named after the disc it stands for.
TEST_F(EditorTest, DeletingADiscOfATitleWithManyDiscsNamesEveryTabAfterItsDisc)
{
    addTitle(5, "V", "Box", 450, 1);
    CdTitleEditor& e = open(false, "U", 5);
    // Selecting the last tab moves the window to discs 100..299, so tab 51 then stands for disc
    // 151.
    e.DiscsTab->setCurrentIndex(199); // the window moves on to discs 100 to 299
    e.DiscsTab->setCurrentIndex(51);
    ASSERT_EQ(e.DiscsTab->tabText(e.DiscsTab->currentIndex()), "Disc &151");
    Messages().answers = {Answer::Yes};
    // Toolbar button 2 deletes the shown disc after asking, and the queued Yes answers that
    // question.
    e.TheDiskToolbar_ButtonClick(2);
    EXPECT_EQ(e.DiscsTab->DiscCount(), 449);
    EXPECT_EQ(tabs().first() + " .. " + tabs().last(), "Disc &1 .. Disc &200");
    // Tab "Disc &151" now shows "Song 152.1": the discs after the deleted one are numbered one
    // lower, and the window starts at disc 1 again.
    EXPECT_EQ(e.DiscsTab->tabText(e.DiscsTab->currentIndex()), "Disc &151");
    EXPECT_EQ(row(1).Title(), "Song 152.1");
}

// An unknown mode, or update mode without a title id, gives a "System error" message when the
// editor is shown, and the window then deletes itself.
TEST_F(EditorTest, BadModeOrMissingIdClosesTheWindow)
{
    struct Case {
        const char* mode;
        int cdId;
        const char* message;
    };
    for (const Case& c : {Case{"X", 1, "Invalid system mode!"}, Case{"U", 0, "Initialisation failed!"}}) {
        Messages().shown.clear();
        editor = new frmCDRoot;
        editor->setMode(c.mode);
        editor->setCdId(c.cdId);
        editor->show();
        ASSERT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(Messages().shown[0].title, "System error");
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); })) << c.mode;
    }
}

// A title row with no CompactDiscs rows fails to load with a message numbered 3021, yet the window
// stays open.
TEST_F(EditorTest, TitleWithoutPlacementsReportsTheFailedLoad)
{
    conn().Execute("insert into CDTitels (id, titel, cd_type) values (8, 'Empty', 'V')");
    open(false, "U", 8);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith("3021 "));
    EXPECT_EQ(Messages().shown[0].title, "System error");
    forms::DoEvents();
    EXPECT_FALSE(editor.isNull());
}

// A trigger makes the CDTitels insert fail during the save. The save is rolled back: the
// transaction level is 0, the editor keeps insert mode and id 0, and the purge that would remove
// the artist without tracks (id 50) does not run.
TEST_F(EditorTest, DatabaseFailureRollsBackAndSkipsThePurge)
{
    addTitle(5, "V", "Hits", 1, 1);
    conn().Execute("insert into Artiesten (id, naam) values (50, 'Nobody')"); // what a purge would remove
    conn().Execute("create trigger refuse before insert on CDTitels begin select raise(abort, 'refused'); end");
    CdTitleEditor& e = open(false, "I");
    e.txtTitel->setText("New");
    fillRow(1, "A", "Song");
    e.SaveAtUserRequest();
    EXPECT_TRUE(e.SaveFailed());
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.endsWith(" - refused")) << Messages().shown[0].text.toStdString();
    EXPECT_EQ(Messages().shown[0].title, "System error");
    EXPECT_EQ(conn().TransactionLevel(), 0);
    EXPECT_EQ(e.Mode(), "I");
    EXPECT_EQ(e.CdId(), 0);
    EXPECT_EQ(count("Artiesten where id = 50"), 1);
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
}

// The first save inserts the title as id 1 and switches to update mode. The compilation has no
// artist ("-"), the genre is stored as typed, and apostrophes in the title and artist are kept.
TEST_F(EditorTest, FirstSaveInsertsTheCompilation)
{
    CdTitleEditor& e = open(false, "I");
    e.txtTitel->setText("Rock 'n' Roll");
    e.Genre->setEditText("Skiffle");
    e.txtYear->setText("2010");
    fillRow(1, "O'Neil", "Song");
    e.SaveAtUserRequest();
    EXPECT_TRUE(Messages().shown.isEmpty()) << messages().join('/').toStdString();
    EXPECT_EQ(e.CdId(), 1);
    EXPECT_EQ(e.Mode(), "U");
    EXPECT_EQ(titleRow(1), "Rock 'n' Roll|V|-|Skiffle|2010");
    // placements gives the title@trackno of each placement on a disc, separated by spaces.
    EXPECT_EQ(placements(1, 1), "Song@1");
    EXPECT_EQ(list->refreshed, 1);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

// The year is checked before anything is written. The bad years leave insert mode with one
// message, and an empty year is stored as "-". Only the two good cases add a title, hence 2.
TEST_F(EditorTest, YearIsCheckedBeforeAnythingIsWritten)
{
    struct Case {
        const char* year;
        bool saved;
        const char* stored;
    };
    const Case cases[] = {{"1900", false, ""}, {"19a5", false, ""}, {"199", false, ""},
                          {"1901", true, "1901"}, {"", true, "-"}};
    for (const Case& c : cases) {
        Messages().shown.clear();
        CdTitleEditor& e = open(false, "I");
        e.txtTitel->setText("Title");
        e.txtYear->setText(c.year);
        fillRow(1, "A", "S");
        e.SaveAtUserRequest();
        EXPECT_EQ(!e.SaveFailed(), c.saved) << c.year;
        if (c.saved) {
            // Section 4 of titleRow is the year.
            EXPECT_EQ(titleRow(e.CdId()).section('|', 4), c.stored);
        } else {
            EXPECT_EQ(messages(), QStringList{"Invalid year!"});
            EXPECT_EQ(e.Mode(), "I");
        }
        delete editor.data();
    }
    EXPECT_EQ(count("CDTitels"), 2);
}

// An empty track title stops the save and rolls back the title row inserted before it.
TEST_F(EditorTest, RefusedDiscRollsBackTheNewTitle)
{
    CdTitleEditor& e = open(false, "I");
    e.txtTitel->setText("Title");
    fillRow(1, "Artist", "");
    e.SaveAtUserRequest();
    EXPECT_TRUE(e.SaveFailed());
    EXPECT_EQ(messages(), QStringList{"You forgot to fill in the title of the track!"});
    EXPECT_EQ(count("CDTitels"), 0);
    EXPECT_EQ(e.Mode(), "I");
    // The id taken for the rolled-back row must not point at whichever title gets it next.
    EXPECT_EQ(e.CdId(), 0);
    fillRow(1, "Artist", "Song");
    e.SaveAtUserRequest();
    // Once the track has a title, the next save inserts anew and gets id 1 again.
    EXPECT_EQ(e.CdId(), 1);
    EXPECT_EQ(placements(1, 1), "Song@1");
}

// Saving with nothing changed, or with only the genre changed, leaves the catalogue list alone. A
// new title or a changed track refreshes it once each.
TEST_F(EditorTest, CatalogueWindowRefreshesForTitleOrDiscChanges)
{
    addTitle(5, "V", "Hits", 1, 2);
    CdTitleEditor& e = open(false, "U", 5);
    e.SaveAtUserRequest(); // nothing changed
    EXPECT_EQ(titleRow(5), "Hits|V|-|Rock|1999");
    EXPECT_EQ(list->refreshed, 0);
    // The emptied genre is stored as "-" without a refresh.
    e.Genre->setEditText("");
    e.SaveAtUserRequest();
    EXPECT_EQ(titleRow(5), "Hits|V|-|-|1999");
    EXPECT_EQ(list->refreshed, 0);
    e.txtTitel->setText("More hits");
    e.SaveAtUserRequest();
    EXPECT_EQ(titleRow(5), "More hits|V|-|-|1999");
    EXPECT_EQ(list->refreshed, 1);
    fillRow(2, "Artist 9", "Other song");
    e.SaveAtUserRequest();
    EXPECT_EQ(placements(5, 1), "Song 1.1@1 Other song@2");
    EXPECT_EQ(list->refreshed, 2);
    // Only the two tracks now placed remain; the replaced "Song 1.2" was purged.
    EXPECT_EQ(count("Tracks"), 2); // the replaced track was purged
    EXPECT_EQ(list->tracksCounted.last(), 2) << "purged before the lists were rebuilt";
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(EditorTest, TitleWithAnIdBeyond32BitsLoadsAndSavesUnderThatId)
{
    // Converted catalogues keep their row ids, which SQLite stores in 64 bits.
    constexpr qint64 wideId = 3000000000;
    for (const bool album : {false, true}) {
        SCOPED_TRACE(album ? "album" : "compilation");
        addTitle(wideId, album ? "E" : "V", "Hits", 1, 2);
        CdTitleEditor& e = open(album, "U", wideId); // set by name, as the catalogue window does
        EXPECT_EQ(forms::GetMember(&e, "CdId").toLongLong(), wideId);
        EXPECT_EQ(e.txtTitel->text(), "Hits");
        EXPECT_EQ(row(2).Title(), "Song 1.2");
        fillRow(2, "Artist 9", "Other song");
        e.SaveAtUserRequest();
        EXPECT_EQ(placements(wideId, 1), "Song 1.1@1 Other song@2");
        // One title row exists and its id is the wide one, so the save updated it and inserted no
        // second row.
        EXPECT_EQ(conn().Scalar("select group_concat(id) from CDTitels").toString(), "3000000000");
        EXPECT_EQ(conn().Scalar("select group_concat(distinct cdtitels_id) from CompactDiscs").toString(), "3000000000");
        EXPECT_TRUE(Messages().shown.isEmpty());
        delete editor.data();
        // The tables are emptied so that the album pass can seed the same id again.
        conn().Execute("delete from CompactDiscs");
        conn().Execute("delete from CDTitels");
        conn().Execute("delete from Tracks");
    }
}

// Clearing the title while a track is being edited makes the switch to disc 2 fail with two
// messages. Disc 1 stays shown with the edit, the focused track and item kept, and nothing is
// written. With the title back, the switch goes through without a message.
TEST_F(EditorTest, RefusedDiscSwitchKeepsTheDiscShown)
{
    addTitle(5, "V", "Hits", 2, 2);
    CdTitleEditor& e = open(false, "U", 5);
    disk().setFocus();
    forms::DoEvents();
    disk().setFocusAtTrack(2);
    disk().setFocusAtItem(2);
    row(2).setTitle("Edited");
    e.txtTitel->clear();
    e.DiscsTab->setCurrentIndex(1);
    EXPECT_EQ(messages(), (QStringList{"Please fill in the title of this compilation!",
                                       "Unable to navigate to other disc until all fields are properly filled!"}));
    EXPECT_EQ(Messages().shown[1].icon, dialogs::Icon::Information);
    EXPECT_EQ(e.DiscsTab->currentIndex(), 0);
    EXPECT_EQ(disk().DiskNo(), 1);
    EXPECT_EQ(row(2).Title(), "Edited");
    EXPECT_EQ(disk().FocusAtTrack(), 2);
    EXPECT_EQ(disk().FocusAtItem(), 2);
    EXPECT_EQ(placements(5, 1), "Song 1.1@1 Song 1.2@2");
    e.txtTitel->setText("Hits");
    Messages().shown.clear();
    e.DiscsTab->setCurrentIndex(1);
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(disk().DiskNo(), 2);
    EXPECT_EQ(row(1).Title(), "Song 2.1");
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
}

// Closing an unchanged title asks nothing. After a change the editor asks, and No discards while
// Yes saves, so only "Saved" reaches the row.
TEST_F(EditorTest, ClosingAsksOnlyAboutChanges)
{
    addTitle(5, "V", "Hits", 1, 1);
    open(false, "U", 5);
    editor->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    EXPECT_TRUE(Messages().shown.isEmpty());

    // No discards, Yes saves.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        Messages().shown.clear();
        CdTitleEditor& e = open(false, "U", 5);
        e.txtTitel->setText(answer == Answer::Yes ? "Saved" : "Discarded");
        Messages().answers = {answer};
        e.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
        EXPECT_EQ(messages(), QStringList{"Do yo want to save changes?"});
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Question);
    }
    EXPECT_EQ(titleRow(5), "Saved|V|-|Rock|1999");
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
}

// A Yes whose save fails (bad year) keeps the window open with the year as typed. Esc then closes
// at once, without a question and without saving.
TEST_F(EditorTest, FailedSaveKeepsTheWindowOpen)
{
    addTitle(5, "V", "Hits", 1, 1);
    CdTitleEditor& e = open(false, "U", 5);
    e.txtYear->setText("12");
    Messages().answers = {Answer::Yes};
    e.close();
    forms::DoEvents();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(messages(), (QStringList{"Do yo want to save changes?", "Invalid year!", "Window cannot be closed!"}));
    EXPECT_EQ(e.txtYear->text(), "12");
    EXPECT_EQ(forms::FindWindow("frmCDRoot"), &e);
    // Esc closes at once, without a question.
    Messages().shown.clear();
    QTest::keyClick(e.txtTitel, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(titleRow(5), "Hits|V|-|Rock|1999");
}

// Adding a disc saves first: with no title the add is refused. With valid data, toolbar button 1
// saves the compilation, switches to update mode, and opens disc 2 with one empty record.
TEST_F(EditorTest, AddDiscSavesFirst)
{
    CdTitleEditor& e = open(false, "I");
    e.AddDisc();
    EXPECT_EQ(messages(), (QStringList{"Please fill in the title of this compilation!",
                                       "Unable to add disc until all fields are properly filled!"}));
    EXPECT_EQ(tabs().size(), 1);
    Messages().shown.clear();
    e.txtTitel->setText("Two discs");
    fillRow(1, "A", "Song");
    e.TheDiskToolbar_ButtonClick(1);
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(tabs(), (QStringList{"Disc &1", "Disc &2"}));
    EXPECT_EQ(e.DiscsTab->currentIndex(), 1);
    EXPECT_EQ(disk().DiskNo(), 2);
    EXPECT_EQ(disk().rsDisk().RecordCount(), 1);
    EXPECT_EQ(e.Mode(), "U");
    EXPECT_EQ(placements(e.CdId(), 1), "Song@1");
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
}

TEST_F(EditorTest, DeletingADiscRebuildsTheWindow)
{
    struct Case {
        int shownTab;
        Answer answer;
        QStringList tabs;
        int selected;
        const char* firstTitle;
    };
    // Deleting disc 2 of 3 leaves tab 1 showing what was disc 3, now disc 2. Deleting disc 3
    // selects disc 2. Answering No keeps all three discs.
    const Case cases[] = {
        {1, Answer::Yes, {"Disc &1", "Disc &2"}, 1, "Song 3.1"},
        {2, Answer::Yes, {"Disc &1", "Disc &2"}, 1, "Song 2.1"},
        {1, Answer::No, {"Disc &1", "Disc &2", "Disc &3"}, 1, "Song 2.1"},
    };
    for (const Case& c : cases) {
        conn().Execute("delete from CompactDiscs");
        conn().Execute("delete from CDTitels");
        addTitle(5, "V", "Hits", 3, 1);
        Messages().shown.clear();
        CdTitleEditor& e = open(false, "U", 5);
        e.DiscsTab->setCurrentIndex(c.shownTab);
        e.txtTitel->setText("Unsaved");
        // Reset so that each case counts only what the delete does.
        list->refreshed = 0;
        Messages().answers = {c.answer};
        e.TheDiskToolbar_ButtonClick(2);
        EXPECT_EQ(messages(), QStringList{"Are you sure to delete this disc?"});
        EXPECT_EQ(tabs(), c.tabs);
        EXPECT_EQ(e.DiscsTab->currentIndex(), c.selected);
        EXPECT_EQ(row(1).Title(), c.firstTitle);
        // The unsaved title edit is gone and the list is refreshed once in every case, No
        // included: the window is built again from the stored rows.
        EXPECT_EQ(e.txtTitel->text(), "Hits");
        EXPECT_EQ(list->refreshed, 1);
        EXPECT_EQ(forms::FrozenWindow(), nullptr);
        delete editor.data();
    }
}

// A disc added but never saved loses its tab, and the stored disc 1 is untouched.
TEST_F(EditorTest, DeletingADiscNeverSavedDropsItsTab)
{
    addTitle(5, "V", "Hits", 1, 1);
    CdTitleEditor& e = open(false, "U", 5);
    e.AddDisc();
    ASSERT_EQ(tabs().size(), 2);
    Messages().answers = {Answer::Yes};
    e.DeleteDiscCommand();
    EXPECT_EQ(messages(), QStringList{"Are you sure to delete this disc?"});
    EXPECT_EQ(tabs(), QStringList{"Disc &1"});
    EXPECT_EQ(placements(5, 1), "Song 1.1@1");
}

// The delete is refused when only one disc is left.
TEST_F(EditorTest, TheOnlyDiscCannotBeDeleted)
{
    addTitle(5, "V", "Hits", 1, 1);
    CdTitleEditor& e = open(false, "U", 5);
    e.DeleteDiscCommand();
    EXPECT_EQ(messages(), QStringList{"Unable to delete disc! Minimum number of one disc is required!"});
    EXPECT_EQ(placements(5, 1), "Song 1.1@1");
}

// PageDown from the year enters the list at its last track, and toolbar button 3 turns on. Tab
// past item 4 of the last track goes back to the title and turns the button off. Insert alone
// leaves the title's text as it is, and Shift+Insert adds a disc.
TEST_F(EditorTest, HeaderKeys)
{
    addTitle(5, "V", "Hits", 1, 3);
    CdTitleEditor& e = open(false, "U", 5);
    // PageDown moves into the track list, to its last track.
    e.txtYear->setFocus();
    QTest::keyClick(e.txtYear, Qt::Key_PageDown);
    forms::DoEvents();
    EXPECT_TRUE(e.ListHasFocus());
    EXPECT_EQ(disk().FocusAtTrack(), 3);
    EXPECT_TRUE(e.ToolbarButtons[3]->isEnabled());
    // Tab past the last field of the last track returns to the title.
    disk().setFocusAtItem(4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    forms::DoEvents();
    EXPECT_EQ(QApplication::focusWidget(), e.txtTitel);
    EXPECT_FALSE(e.ToolbarButtons[3]->isEnabled());
    // Shift+Insert adds a disc instead of pasting; Insert alone is the field's own.
    QTest::keyClick(e.txtTitel, Qt::Key_Insert);
    QTest::keyClick(e.txtTitel, Qt::Key_Insert, Qt::ShiftModifier);
    forms::DoEvents();
    EXPECT_EQ(tabs().size(), 2);
    EXPECT_EQ(e.txtTitel->text(), "Hits");
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// Toolbar button 10 first enters the list at track 1, and a second press moves to track 2.
TEST_F(EditorTest, ToolbarNextTrackEntersTheListThenMovesDown)
{
    addTitle(5, "V", "Hits", 1, 3);
    CdTitleEditor& e = open(false, "U", 5);
    e.txtTitel->setFocus();
    e.TheDiskToolbar_ButtonClick(10);
    forms::DoEvents();
    EXPECT_TRUE(e.ListHasFocus());
    EXPECT_EQ(disk().FocusAtTrack(), 1);
    e.TheDiskToolbar_ButtonClick(10);
    forms::DoEvents();
    EXPECT_EQ(disk().FocusAtTrack(), 2);
}

// Leaving the year with "12" shows the message, empties the field and keeps focus there. Leaving
// the now empty field asks nothing.
TEST_F(EditorTest, LeavingAnInvalidYearEmptiesIt)
{
    CdTitleEditor& e = open(false, "I");
    e.txtYear->setFocus();
    QTest::keyClicks(e.txtYear, "12");
    e.txtTitel->setFocus();
    forms::DoEvents();
    EXPECT_EQ(messages(), QStringList{"Invalid year!"});
    EXPECT_EQ(e.txtYear->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), e.txtYear);
    Messages().shown.clear();
    e.txtTitel->setFocus();
    forms::DoEvents();
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// Inside an MDI frame a refused save also refuses the frame's close. cmdCancel_Click then closes
// both the editor and its frame.
TEST_F(EditorTest, InsideTheMainWindowAreaClosingWorksTheSame)
{
    addTitle(5, "V", "Hits", 1, 1);
    QMdiArea area;
    area.resize(1100, 700);
    editor = new frmCDRoot;
    editor->setMode("U");
    editor->setCdId(5);
    QPointer<QMdiSubWindow> sub = area.addSubWindow(editor);
    // With delete-on-close a frame that closed would be gone, so the frame still being there after
    // the refused close shows that it stayed.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    sub->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    forms::DoEvents();
    EXPECT_EQ(editor->txtTitel->text(), "Hits");
    editor->txtYear->setText("12");
    Messages().answers = {Answer::Yes};
    sub->close();
    forms::DoEvents();
    ASSERT_FALSE(sub.isNull());
    EXPECT_EQ(messages(), (QStringList{"Do yo want to save changes?", "Invalid year!", "Window cannot be closed!"}));
    editor->cmdCancel_Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sub.isNull(); }));
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(forms::FindWindow("frmCDRoot"), nullptr);
}

// Another process deletes the open title (as the catalogue window's delete does); the user then
// saves a change: nothing is stored for the title that is gone, the user is told in the
// interface's language, and the catalogue window's list is refreshed without it.
TEST_F(EditorTest, ASaveOntoATitleAnotherProcessDeletedStoresNothing)
{
    struct Case {
        bool album;
        int language;
    };
    for (const Case& c : {Case{false, LanguageEnglish}, Case{true, LanguageDutch}}) {
        SCOPED_TRACE(c.album ? "album" : "compilation");
        SetLanguageCode(c.language);
        addTitle(5, c.album ? "E" : "V", "Hits", 2, 2);
        CdTitleEditor& e = open(c.album, "U", 5);
        // Done through another process, as the catalogue window's delete would be, so the editor
        // still holds the title as open.
        OtherProcess(DatabasePath()).exec("delete from CompactDiscs where cdtitels_id = 5; delete from CDTitels where id = 5");
        e.txtTitel->setText("Changed");
        fillRow(1, "Artist 9", "Changed song");
        const int refreshed = list->refreshed;
        Messages().shown.clear();
        e.SaveAtUserRequest();
        EXPECT_TRUE(e.SaveFailed());
        // The message comes from UIText, so it is in whichever language the case set.
        EXPECT_EQ(messages(), QStringList{UIText("MsgTitleDeletedElsewhere")});
        EXPECT_EQ(count("CDTitels"), 0);
        // The rows for the changed track are not written either.
        EXPECT_EQ(count("CompactDiscs"), 0) << "no placement for the title that is gone";
        EXPECT_EQ(count("Tracks where titel = 'Changed song'"), 0);
        // The list is refreshed once, so it drops the deleted title.
        EXPECT_EQ(list->refreshed, refreshed + 1);
        EXPECT_EQ(conn().TransactionLevel(), 0);
        delete editor.data();
        // Clears what the case left behind so that the next case can seed title 5 again.
        exec("delete from Tracks; delete from Artiesten");
    }
}
