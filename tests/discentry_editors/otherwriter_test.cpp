// Another process (a second copy of the program, the stock sqlite3 tool) writes a title while it is
// open in an editor: the editor's save never lands in another title and never reverts the other
// change unasked.
#include "tests/discentry_editors/editorfixture.h"

#include "disccontrols/trackrow.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_window_double.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"

#include <QComboBox>
#include <QLineEdit>
#include <optional>

using dialogs::Answer;

// The other process deletes the open title and makes a new one, which takes the freed id: the
// user's save is refused as a save onto a deleted title, and the new title keeps its own rows.
TEST_F(EditorTest, ASaveNeverLandsInTheTitleThatTookTheOpenTitlesId)
{
    for (const bool album : {false, true}) {
        SCOPED_TRACE(album ? "album" : "compilation");
        addTitle(5, album ? "E" : "V", "Hits", 1, 2);
        CdTitleEditor& e = open(album, "U", 5);
        OtherProcess(DatabasePath())
            .exec(QStringLiteral("delete from CompactDiscs where cdtitels_id = 5; delete from CDTitels where id = 5;"
                                 "insert into CDTitels (id, titel, artiest_id, cd_type) values (5, 'Theirs', %1, '%2');"
                                 "insert into Tracks (id, artiest_id, titel) values (100, 1, 'Their song');"
                                 "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) "
                                 "values (100, 5, 1, 1, 100)")
                      .arg(album ? "1" : "NULL", album ? "E" : "V"));
        const QString theirs = titleRow(5);
        fillRow(1, "Artist 9", "Changed song");
        const int refreshed = list->refreshed;
        Messages().shown.clear();
        e.SaveAtUserRequest();
        EXPECT_TRUE(e.SaveFailed());
        EXPECT_EQ(messages(), QStringList{UIText("MsgTitleDeletedElsewhere")});
        EXPECT_EQ(titleRow(5), theirs);
        EXPECT_EQ(placements(5, 1), "Their song@1");
        EXPECT_EQ(list->refreshed, refreshed + 1);
        EXPECT_EQ(conn().TransactionLevel(), 0);
        delete editor.data();
        exec("delete from CompactDiscs; delete from CDTitels; delete from Tracks; delete from Artiesten");
    }
}

// The other process changes the open title; the user then changes a row (or the year) and saves:
// nothing is written until the user answers that the other change may be replaced. No keeps the
// window with the user's changes; Yes saves them as they are.
TEST_F(EditorTest, AChangeAnotherProcessMadeToTheOpenTitleIsNotRevertedUnasked)
{
    struct Case {
        const char* what;
        bool album;
        const char* otherWrites;
        std::optional<Answer> answer; // none: no question
        const char* storedAfter;      // the title's row and disc 1 after the save
    };
    const Case cases[] = {
        {"a track renamed, No", false, "update Tracks set titel = 'Renamed' where titel = 'Song 1.2'", Answer::No,
         "Hits|V|-|Rock|1999 Song 1.1@1 Renamed@2"},
        {"a track renamed, Yes", false, "update Tracks set titel = 'Renamed' where titel = 'Song 1.2'", Answer::Yes,
         "Hits|V|-|Rock|1999 Changed song@1 Song 1.2@2"},
        // What a second copy's save of the same disc leaves: the row placed on another track.
        {"a row saved by another copy, No", true,
         "insert into Tracks (id, artiest_id, titel) values (100, 1, 'Their song');"
         "update CompactDiscs set track_id = 100 where cdtitels_id = 5 and trackno = 2",
         Answer::No, "Hits|E|Artist 1|Rock|1999 Song 1.1@1 Their song@2"},
        {"the title renamed, No", true, "update CDTitels set titel = 'Their name' where id = 5", Answer::No,
         "Their name|E|Artist 1|Rock|1999 Song 1.1@1 Song 1.2@2"},
        {"the title renamed, Yes", true, "update CDTitels set titel = 'Their name' where id = 5", Answer::Yes,
         "Their name|E|Artist 1|Rock|1999 Changed song@1 Song 1.2@2"},
        {"another title changed", false, "update CDTitels set titel = 'Other' where id = 6", std::nullopt,
         "Hits|V|-|Rock|1999 Changed song@1 Song 1.2@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addTitle(5, c.album ? "E" : "V", "Hits", 1, 2);
        addTitle(6, "V", "Kept", 1, 1);
        CdTitleEditor& e = open(c.album, "U", 5);
        OtherProcess(DatabasePath()).exec(c.otherWrites);
        fillRow(1, "Artist 1", "Changed song");
        Messages().shown.clear();
        if (c.answer)
            Messages().answers = {*c.answer};
        e.SaveAtUserRequest();
        EXPECT_EQ(messages(), c.answer ? QStringList{UIText("QuestTitleChangedElsewhere")} : QStringList{});
        if (c.answer) {
            EXPECT_EQ(Messages().shown[0].defaultButton, 1) << "No is the default";
        }
        EXPECT_EQ(titleRow(5) + ' ' + placements(5, 1), c.storedAfter);
        EXPECT_EQ(e.SaveFailed(), c.answer == Answer::No);
        // No: the window still holds what the user typed, and a later save still writes it.
        EXPECT_EQ(row(1).Title(), "Changed song");
        EXPECT_EQ(disk().HasRecordSetChanged(), c.answer == Answer::No);
        EXPECT_EQ(conn().TransactionLevel(), 0);
        delete editor.data();
        exec("delete from CompactDiscs; delete from CDTitels; delete from Tracks; delete from Artiesten");
    }
}

// Another process changes the open title's header; a save that writes nothing of it, or a switch
// of discs, then shows the header as stored, and the user's later change of the year keeps the
// other process's name and genre instead of writing the ones first shown over them unasked.
TEST_F(EditorTest, AfterARefreshTheHeaderShowsWhatTheNextSaveComparesAgainst)
{
    struct Way {
        const char* what;
        void (*act)(CdTitleEditor&);
    };
    const Way ways[] = {
        {"an empty save", [](CdTitleEditor& e) { e.SaveAtUserRequest(); }},
        {"a switch of discs", [](CdTitleEditor& e) { e.DiscsTab->SetCurrentDisc(1); }},
    };
    for (const bool album : {false, true}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(album ? "album, " : "compilation, ") + way.what);
            addTitle(5, album ? "E" : "V", "Hits", 2, 2);
            CdTitleEditor& e = open(album, "U", 5);
            OtherProcess(DatabasePath()).exec("update CDTitels set titel = 'Their name', genre = 'Jazz' where id = 5");
            Messages().shown.clear();
            way.act(e);
            EXPECT_EQ(messages(), QStringList{});
            EXPECT_EQ(e.txtTitel->text(), "Their name");
            EXPECT_EQ(e.Genre->currentText(), "Jazz");
            e.txtYear->setText("2001");
            e.SaveAtUserRequest();
            EXPECT_EQ(messages(), QStringList{});
            EXPECT_EQ(titleRow(5), album ? "Their name|E|Artist 1|Jazz|2001" : "Their name|V|-|Jazz|2001");
            delete editor.data();
            exec("delete from CompactDiscs; delete from CDTitels; delete from Tracks; delete from Artiesten");
        }
    }
}

// Another process renames the open title while the window shows a disc with nothing stored on it
// (one just added, or one the other process emptied): the title is the same one, renamed, so the
// save asks about the other change instead of refusing as if the title were deleted.
TEST_F(EditorTest, ARenameElsewhereOfATitleWhoseShownDiscHasNoRowsIsAChangeNotADeletion)
{
    struct Case {
        const char* what;
        bool addDisc;            // the window adds a disc and types its tracks there
        const char* otherWrites; // besides the rename
        const char* savedDisc;   // the shown disc after the save
    };
    const Case cases[] = {
        {"a disc added here", true, "", "Typed song@1"},
        {"the shown disc emptied there", false, "delete from CompactDiscs where cdtitels_id = 5 and diskno = 1",
         "Typed song@1 Song 1.2@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addTitle(5, "V", "Hits", c.addDisc ? 1 : 2, 2);
        CdTitleEditor& e = open(false, "U", 5);
        if (c.addDisc)
            e.AddDisc();
        OtherProcess(DatabasePath()).exec(QStringLiteral("update CDTitels set titel = 'Their name' where id = 5;") +
                                          c.otherWrites);
        const int shownDisc = c.addDisc ? 2 : 1;
        fillRow(1, "Artist 1", "Typed song");
        Messages().shown.clear();
        Messages().answers = {Answer::Yes};
        e.SaveAtUserRequest();
        EXPECT_EQ(messages(), QStringList{UIText("QuestTitleChangedElsewhere")});
        EXPECT_FALSE(e.SaveFailed());
        EXPECT_EQ(placements(5, shownDisc), c.savedDisc);
        // The header was not changed here: the save writes none of it.
        EXPECT_EQ(titleRow(5), "Their name|V|-|Rock|1999");
        delete editor.data();
        exec("delete from CompactDiscs; delete from CDTitels; delete from Tracks; delete from Artiesten");
    }
}

// Another copy deletes an earlier disc of the open title and numbers the later ones down: the
// disc number the window shows now names another disc, which the window's disc delete leaves
// alone, saying so and showing the title as stored. The shown disc as loaded is deleted.
TEST_F(EditorTest, ADiscDeleteDeletesOnlyTheDiscAsLoaded)
{
    addTitle(5, "V", "Hits", 3, 1);
    CdTitleEditor& e = open(false, "U", 5);
    e.DiscsTab->SetCurrentDisc(1);
    ASSERT_EQ(row(1).Title(), "Song 2.1");
    OtherProcess(DatabasePath())
        .exec("delete from CompactDiscs where cdtitels_id = 5 and diskno = 1;"
              "update CompactDiscs set diskno = diskno - 1 where cdtitels_id = 5");
    const int refreshed = list->refreshed;
    Messages().shown.clear();
    Messages().answers = {Answer::Yes};
    e.DeleteDiscCommand();
    EXPECT_EQ(messages(), QStringList({"Are you sure to delete this disc?", UIText("MsgDiscNotDeleted")}));
    EXPECT_EQ(placements(5, 1) + ' ' + placements(5, 2), "Song 2.1@1 Song 3.1@1");
    EXPECT_GT(list->refreshed, refreshed);
    EXPECT_EQ(tabs().size(), 2);
    EXPECT_EQ(conn().TransactionLevel(), 0);

    // Shown again as stored, the disc is the one loaded, and goes.
    e.DiscsTab->SetCurrentDisc(1);
    ASSERT_EQ(row(1).Title(), "Song 3.1");
    Messages().shown.clear();
    Messages().answers = {Answer::Yes};
    e.DeleteDiscCommand();
    EXPECT_EQ(messages(), QStringList{"Are you sure to delete this disc?"});
    EXPECT_EQ(placements(5, 1) + '|' + placements(5, 2), "Song 2.1@1|");
}
