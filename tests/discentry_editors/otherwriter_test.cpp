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
