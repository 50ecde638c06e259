/*
 * Tests how a disc component writes its rows back to the catalogue through SaveData, and how
 * DeleteData removes a disc. Each test loads a disc, edits rows, and usually copies them into
 * rsDisk with SynchronizeRsDisk before saving. catalogue() flattens every table a save may touch
 * into one string, so that "nothing was written" becomes a string comparison. Other checks cover
 * the host's transaction: a save must leave the host's level as it found it, both when it succeeds
 * and when it fails or is refused.
 */
#include "tests/disccontrols/dischost.h"
#include "platform/catalogue/cataloguerules.h"
#include "tests/support/other_process.h"
#include "tests/support/message_recorder.h"

#include <optional>
#include <sqlite3.h>

namespace {
// Everything a save may touch, as text, to compare before and after.
QString catalogue(db::Connection& c)
{
    // Artists, tracks and placements are prefixed A, T and P and joined with ";". coalesce writes
    // NULL as "-", so a NULL genre and an empty one give different strings.
    return c.Scalar("select group_concat(x, ';') from ("
                    "select 'A' || id || naam as x from Artiesten union all "
                    "select 'T' || id || ',' || artiest_id || ',' || titel || ',' || coalesce(genre, '-') || ',' || "
                    "coalesce(hitjaar, '-') from Tracks union all "
                    "select 'P' || id || ',' || cdtitels_id || ',' || diskno || ',' || trackno || ',' || track_id "
                    "from CompactDiscs)")
        .toString();
}

QString placements(db::Connection& c, int cdId, int diskNo)
{
    // Gives "title@trackno" for each placement of one disc, in track order, joined with spaces.
    return c.Scalar("select group_concat(x, ' ') from (select trk.titel || '@' || vzd.trackno as x "
                    "from CompactDiscs vzd, Tracks trk where trk.id = vzd.track_id and vzd.cdtitels_id = ? "
                    "and vzd.diskno = ? order by vzd.trackno)",
                    {cdId, diskNo})
        .toString();
}
} // namespace

TEST_F(DiscTest, UnchangedDiscRunsNoStatement)
{
    addDisc(1, 1, 3);
    rondel::DiskBase& disk = open(false, 1, 1);
    // sqlite3_total_changes counts the rows changed on this connection since it was opened. An
    // equal count afterwards means no insert, update or delete ran.
    const int changes = sqlite3_total_changes(conn().Handle());
    disk.SaveData();
    EXPECT_FALSE(disk.ErrorState());
    EXPECT_EQ(sqlite3_total_changes(conn().Handle()), changes);
    // Level 0 shows that the save neither opened a transaction nor left one open.
    EXPECT_EQ(conn().TransactionLevel(), 0);
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(DiscTest, RefusedRowLeavesTheCatalogueAsItWas)
{
    struct Case {
        const char* what;
        bool album;
        const char* artist;
        const char* title;
        const char* year;
        QString message;
    };
    const Case cases[] = {
        {"artist empty", false, "", "Song 3", "1983", "You forgot to fill in the artist/band of the track!"},
        {"title empty", false, "Artist 3", "", "1983", "You forgot to fill in the title of the track!"},
        {"title empty on an album", true, "", "", "1983", "You forgot to fill in the title of the track!"},
        {"year of three digits", false, "Artist 3", "Song 3", "199",
         "Invalid hityear; Numeric value (4 positions) expected!\rChange hityear of track number 3"},
        {"year with a leading zero", true, "", "Song 3", "0999",
         "Invalid hityear; Numeric value (4 positions) expected!\rChange hityear of track number 3"},
        {"year before 1900", false, "Artist 3", "Song 3", "1899",
         "Hityear should be equal to or bigger than 1900 zijn!\rChange hityear of track number 3"},
    };
    for (const Case& c : cases) {
        exec("delete from CompactDiscs; delete from Tracks");
        // Compilations are title 1 with type "V" and albums title 2 with type "E". Each case
        // starts from four fresh tracks.
        addDisc(c.album ? 2 : 1, 1, 4, c.album ? "E" : "V");
        rondel::DiskBase& disk = open(c.album, c.album ? 2 : 1, 1);
        // Rows 1 and 2 change too, so that writes happen before the refused row.
        disk.Row(1)->setTitle("Changed 1");
        disk.Row(2)->setTitle("Changed 2");
        disk.Row(3)->setArtist(c.artist);
        disk.Row(3)->setTitle(c.title);
        disk.Row(3)->setHityear(c.year);
        // Each row is made current and copied into rsDisk so that the save sees the edits of all
        // three rows.
        for (int record = 1; record <= 3; ++record) {
            disk.setFocusAtTrack(record);
            disk.SynchronizeRsDisk();
        }
        const QString before = catalogue(conn());
        Messages().shown.clear();
        conn().BeginTrans(); // the host's transaction
        disk.SaveData();
        EXPECT_TRUE(disk.ErrorState()) << c.what;
        ASSERT_EQ(Messages().shown.size(), 1) << c.what;
        EXPECT_EQ(Messages().shown[0].text, c.message) << c.what;
        EXPECT_EQ(Messages().shown[0].title, "Dr. Quarvel's Songvault") << c.what;
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical) << c.what;
        EXPECT_EQ(conn().TransactionLevel(), 1) << c.what; // the host's level is the host's
        EXPECT_EQ(catalogue(conn()), before) << c.what;
        // The refused record is the one left current, so the user lands on the track to fix.
        EXPECT_EQ(disk.FocusAtTrack(), 3) << c.what;
        conn().RollbackTrans();
    }
}

TEST_F(DiscTest, AStoredLongerYearIsShownWholeAndNeverRewrittenUnasked)
{
    addDisc(1, 1, 2);
    // A stored year longer than four digits is seeded to test that loading never trims or rewrites
    // it.
    conn().Execute("update Tracks set hitjaar = 20030501 where titel = 'Song 1'");
    rondel::DiskBase& disk = open(false, 1, 1);
    EXPECT_EQ(disk.Row(1)->Hityear(), "20030501");
    for (int record = 1; record <= 2; ++record) {
        disk.setFocusAtTrack(record);
        disk.SynchronizeRsDisk();
    }
    EXPECT_FALSE(disk.HasRecordSetChanged()) << "nothing was typed";

    // Saving a change elsewhere checks that year as any other: the user is told, nothing is written.
    disk.setFocusAtTrack(2);
    disk.LiveRow()->setTitle("Other song");
    ASSERT_TRUE(disk.HasRecordSetChanged());
    disk.SaveData();
    EXPECT_TRUE(disk.ErrorState());
    ASSERT_EQ(Messages().shown.size(), 1);
    // The message ends with the number of the track whose year was refused, here 1, even though
    // row 2 was the one edited.
    EXPECT_TRUE(Messages().shown[0].text.endsWith("1")) << Messages().shown[0].text.toStdString();
    EXPECT_EQ(conn().Scalar("select hitjaar from Tracks where titel = 'Song 1'").toLongLong(), 20030501);
}

TEST_F(DiscTest, SaveReplacesThePlacementsOfTheDiscOnly)
{
    addDisc(1, 1, 3);
    addDisc(1, 2, 2); // another disc of the same title
    rondel::DiskBase& disk = open(false, 1, 1);
    // Only the letter case differs, so no new artist is added and the stored name keeps its case.
    disk.Row(1)->setArtist("ARTIST 1");      // another letter case: the stored artist is reused
    disk.Row(2)->setTitle("New song");       // a new track of a known artist
    disk.Row(2)->setMstyle("");              // stored as NULL
    disk.Row(2)->setHityear("1900");         // 1900 itself is accepted
    disk.Row(3)->setArtist("O'Neil ");       // texts as typed: apostrophe and blank kept
    for (int record = 1; record <= 3; ++record) {
        disk.setFocusAtTrack(record);
        disk.SynchronizeRsDisk();
    }
    // The disc's old placements are deleted and three new ones are inserted in track order, so
    // their ids follow the old maximum.
    const qint64 lastPlacement = conn().Scalar("select max(id) from CompactDiscs").toLongLong();
    conn().BeginTrans();
    disk.SaveData();
    conn().CommitTrans();
    EXPECT_FALSE(disk.ErrorState());
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(placements(conn(), 1, 1), "Song 1@1 New song@2 Song 3@3");
    // Disc 2 of the same title keeps its placements untouched.
    EXPECT_EQ(placements(conn(), 1, 2), "Song 1@1 Song 2@2");
    EXPECT_EQ(conn().Scalar("select group_concat(id) from (select id from CompactDiscs where diskno = 1 order by trackno)")
                  .toString(),
              QString("%1,%2,%3").arg(lastPlacement + 1).arg(lastPlacement + 2).arg(lastPlacement + 3));
    EXPECT_EQ(conn().Scalar("select naam from Artiesten where id = 1").toString(), "Artist 1");
    EXPECT_EQ(conn().Scalar("select count(*) from Artiesten where naam = 'O''Neil '").toInt(), 1);
    const db::Recordset added = conn().OpenRecordset("select artiest_id, genre, hitjaar from Tracks where titel = 'New song'");
    ASSERT_EQ(added.RecordCount(), 1);
    EXPECT_EQ(added.Value(0).toInt(), 2);
    EXPECT_TRUE(added.IsNull("genre"));
    EXPECT_EQ(added.Value(2).toInt(), 1900);
    // The save walks every record and stays on the last one, track 3.
    EXPECT_EQ(disk.FocusAtTrack(), 3); // a save ends on the last record
    EXPECT_EQ(disk.Mode(), "U");
}

TEST_F(DiscTest, SecondSaveWithoutALoadWritesThePlacementsOnce)
{
    for (bool album : {false, true}) {
        exec("delete from CompactDiscs; delete from Tracks");
        // A new title: loaded with CdId 0, given its id just before the save.
        rondel::DiskBase& disk = open(album, 0, 1);
        EXPECT_EQ(disk.Mode(), "I");
        disk.LiveRow()->setArtist("Someone");
        disk.LiveRow()->setTitle("Only song");
        // The id is set after the load, so the disc stays in the "I" mode until the next load.
        disk.setCdId(album ? 2 : 1);
        // Both saves see the disc as changed, yet the counts below show that the placements and
        // the track were written only once.
        for (int save = 0; save < 2; ++save) {
            EXPECT_TRUE(disk.HasRecordSetChanged());
            disk.SaveData();
            EXPECT_FALSE(disk.ErrorState());
        }
        EXPECT_EQ(disk.Mode(), "I"); // until the next load
        EXPECT_EQ(count("CompactDiscs"), 1);
        EXPECT_EQ(count("Tracks"), 1);
    }
}

TEST_F(DiscTest, HostRollsBackASuccessfulSave)
{
    addDisc(2, 1, 2, "E");
    rondel::DiskBase& disk = open(true, 2, 1);
    const QString before = catalogue(conn());
    disk.LiveRow()->setTitle("Other");
    conn().BeginTrans();
    EXPECT_TRUE(disk.HasRecordSetChanged());
    disk.SaveData();
    EXPECT_FALSE(disk.ErrorState());
    // A successful save leaves the host's transaction open at level 1 for the host to commit or
    // roll back.
    EXPECT_EQ(conn().TransactionLevel(), 1);
    EXPECT_EQ(placements(conn(), 2, 1), "Other@1 Song 2@2");
    conn().RollbackTrans();
    EXPECT_EQ(catalogue(conn()), before);
}

TEST_F(DiscTest, FailureRollsBackOnlyTheSavesOwnLevel)
{
    for (bool album : {false, true}) {
        // Drops the previous iteration's trigger before the fixture rows are written again.
        exec("drop trigger if exists fail; delete from CompactDiscs; delete from Tracks");
        addDisc(album ? 2 : 1, 1, 2, album ? "E" : "V");
        rondel::DiskBase& disk = open(album, album ? 2 : 1, 1);
        disk.LiveRow()->setTitle("Changed");
        disk.SynchronizeRsDisk();
        // The trigger aborts every insert into CompactDiscs with the text "disk full". This makes
        // the save fail in its placement phase, after its earlier writes.
        conn().Execute("create trigger fail before insert on CompactDiscs begin select raise(abort, 'disk full'); end");
        const QString before = catalogue(conn());
        conn().BeginTrans();
        // A write of the host's own in the open transaction. It must survive the save's rollback.
        conn().Execute("update CDTitels set titel = 'Host wrote this' where id = 1");
        Messages().shown.clear();
        disk.SaveData();
        EXPECT_TRUE(disk.ErrorState());
        ASSERT_EQ(Messages().shown.size(), 1);
        // The placement phase: 4 on a compilation, 3 on an album (it has no artist phase).
        EXPECT_EQ(Messages().shown[0].title, album ? "System Error #3" : "System Error #4");
        EXPECT_TRUE(Messages().shown[0].text.endsWith(": disk full")) << Messages().shown[0].text.toStdString();
        EXPECT_EQ(conn().TransactionLevel(), 1);
        // The save's writes are gone while the host's update and transaction level remain.
        EXPECT_EQ(catalogue(conn()), before);
        EXPECT_EQ(conn().Scalar("select titel from CDTitels where id = 1").toString(), "Host wrote this");
        conn().RollbackTrans();
    }
}

TEST_F(DiscTest, AlbumWithoutAnArtistIsNotSaved)
{
    struct Case {
        const char* fixture;
        int cdId;
        QString message;
        QString title;
    };
    // An album title whose artist is NULL is refused with a system error, and the disc is not
    // saved.
    const Case cases[] = {
        {"update CDTitels set artiest_id = NULL where id = 2", 2, "94: Invalid use of Null", "System Error #1"},
    };
    for (const Case& c : cases) {
        exec(c.fixture);
        rondel::DiskBase& disk = open(true, c.cdId, 1);
        disk.LiveRow()->setTitle("Song");
        disk.SynchronizeRsDisk();
        const QString before = catalogue(conn());
        Messages().shown.clear();
        disk.SaveData();
        EXPECT_TRUE(disk.ErrorState());
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, c.message);
        EXPECT_EQ(Messages().shown[0].title, c.title);
        EXPECT_EQ(catalogue(conn()), before);
        // The save runs without a host transaction here and leaves none open.
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }
}

// The title is gone (another program deleted it while the disc was open): found before anything is
// written, and left to the host to report, with the program's message and its refreshed lists.
TEST_F(DiscTest, ASaveOntoATitleThatIsGoneWritesNothingAndGoesToTheHost)
{
    for (const int cdId : {1, 2}) {
        const bool album = cdId == 2;
        SCOPED_TRACE(album ? "album" : "compilation");
        addDisc(cdId, 1, 2, album ? "E" : "V");
        rondel::DiskBase& disk = open(album, cdId, 1);
        disk.LiveRow()->setTitle("Song");
        disk.SynchronizeRsDisk();
        // A second connection deletes the title from outside, while this disc is still loaded.
        OtherProcess(conn().Path()).exec(QStringLiteral("delete from CDTitels where id = %1").arg(cdId));
        const QString before = catalogue(conn());
        Messages().shown.clear();
        conn().BeginTrans(); // the host's
        const int changes = sqlite3_total_changes(conn().Handle());
        // The missing title is found before the first write. The save throws to the host instead
        // of showing a message.
        EXPECT_THROW(disk.SaveData(), DeletedElsewhereError);
        EXPECT_EQ(sqlite3_total_changes(conn().Handle()), changes) << "not even the disc's delete ran";
        EXPECT_TRUE(disk.ErrorState());
        EXPECT_TRUE(Messages().shown.isEmpty());
        EXPECT_EQ(conn().TransactionLevel(), 1);
        conn().RollbackTrans();
        EXPECT_EQ(catalogue(conn()), before);
    }
}

TEST_F(DiscTest, SaveIsRefusedWhileNoDiscIsLoaded)
{
    addDisc(1, 1, 2);
    rondel::DiskBase& disk = open(false, 1, 1);
    disk.setConnection(nullptr);
    // With no connection the reload fails, so no disc is loaded.
    disk.Refresh(); // fails
    disk.setConnection(&conn());
    const QString before = catalogue(conn());
    Messages().shown.clear();
    disk.SaveData();
    EXPECT_TRUE(disk.ErrorState());
    ASSERT_EQ(Messages().shown.size(), 1);
    // A save while no disc is loaded is refused with error number 0 and writes nothing.
    EXPECT_EQ(Messages().shown[0].title, "System Error #0");
    EXPECT_EQ(catalogue(conn()), before);
}

TEST_F(DiscTest, SharedTrackIsUpdatedAtOnceOrAfterTheQuestion)
{
    struct Case {
        const char* what;
        bool album;
        // In "title,disc", "this" stands for the title of the disc under test.
        const char* otherPlacement; // where else the track is placed: "" nowhere, else "title,disc" ("this" title)
        const char* genre;          // entered genre ("" none)
        std::optional<dialogs::Answer> answer; // none: no question expected
        const char* storedAfter;    // genre,year of the track after the save
    };
    const Case cases[] = {
        {"same values", false, "3,1", "Pop", std::nullopt, "Pop,1981"},
        {"letter case differs, placed by this title only", false, "", "POP", std::nullopt, "POP,1981"},
        {"also on another disc of this title", true, "this,2", "Rock", std::nullopt, "Rock,1981"},
        {"on another title, Yes", false, "3,1", "Rock", dialogs::Answer::Yes, "Rock,1981"},
        {"on another title, No", true, "3,1", "Rock", dialogs::Answer::No, "Pop,1981"},
        {"emptied genre on another title, Yes", false, "3,1", "", dialogs::Answer::Yes, "-,1981"},
    };
    for (const Case& c : cases) {
        exec("delete from CompactDiscs; delete from Tracks; delete from CDTitels where id = 3;"
             "insert into CDTitels (id, titel, cd_type) values (3, 'Other', 'V')");
        const int cdId = c.album ? 2 : 1;
        addDisc(cdId, 1, 1, c.album ? "E" : "V");
        // A non-empty string adds placement 99 of track 1 on another disc, either of this title or
        // of title 3.
        if (*c.otherPlacement) {
            const QStringList at = QString(c.otherPlacement).split(',');
            // Placement 99 puts track 1 on the other disc as that disc's track 1.
            conn().Execute("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (99, ?, ?, 1, 1)",
                           {at[0] == "this" ? cdId : at[0].toInt(), at[1].toInt()});
        }
        rondel::DiskBase& disk = open(c.album, cdId, 1);
        disk.LiveRow()->setMstyle(c.genre);
        // Only the letter case of the title changes besides: the disc has changed, and the stored
        // track is found all the same.
        disk.LiveRow()->setTitle("SONG 1");
        disk.SynchronizeRsDisk();
        Messages().shown.clear();
        // The queued answer is what the recorder gives to the question the save asks.
        if (c.answer)
            Messages().answers.push_back(*c.answer);
        conn().BeginTrans();
        disk.SaveData();
        conn().CommitTrans();
        // The question is asked only when the track is also placed on another title and the genre
        // or year differs. The same values, or another disc of the same title, update without
        // asking.
        ASSERT_EQ(Messages().shown.size(), c.answer ? 1 : 0) << c.what;
        if (c.answer) {
            const dialogs::Message& q = Messages().shown[0];
            EXPECT_EQ(q.text, c.album ? "Track number 1 entitled ''SONG 1'' is also content of another CD\rbut with "
                                        "other value of genre and/or hityear. Do you want to replace the old "
                                        "genre/hityear?"
                                      : "Track number 1 by ''Artist 1'' is also content of another CD\rbut with other "
                                        "value of genre and/or hityear. Do you want to replace the old genre/hityear?")
                << c.what;
            EXPECT_EQ(q.icon, dialogs::Icon::Question);
            EXPECT_EQ(q.buttons, dialogs::Buttons::YesNo);
            EXPECT_EQ(q.title, "Dr. Quarvel's Songvault");
        }
        // A No keeps the stored "Pop". An emptied genre answered Yes is stored as NULL and shows
        // as "-".
        EXPECT_EQ(conn().Scalar("select coalesce(genre, '-') || ',' || coalesce(hitjaar, '-') from Tracks where id = 1")
                      .toString(),
                  c.storedAfter)
            << c.what;
        EXPECT_EQ(count("Tracks"), 1) << c.what; // the placement refers to the reused track
        // The track keeps its stored title. Only the letter case differed, so the existing track
        // is reused and not renamed.
        EXPECT_EQ(conn().Scalar("select titel from Tracks").toString(), "Song 1") << c.what;
        EXPECT_EQ(placements(conn(), cdId, 1), "Song 1@1") << c.what;
        EXPECT_FALSE(disk.ErrorState()) << c.what;
    }
}

TEST_F(DiscTest, DeleteDataRemovesTheDiscAndRenumbersTheLaterOnes)
{
    struct Case {
        const char* what;
        int discs;    // discs the title has in the catalogue
        int diskNo;   // the disc shown
        bool yes;
        const char* discsAfter; // diskno of the title's placements, by the first track title's number
        const char* message;
        bool errorState;
    };
    const Case cases[] = {
        {"disc 1 of 3", 3, 1, true, "1,2", nullptr, false},
        {"disc 3 of 3", 3, 3, true, "1,2", nullptr, false},
        {"the only disc", 1, 1, true, "1", "Unable to delete disc because a minimum of one is required!", true},
        {"a disc never saved", 2, 3, true, "1,2", nullptr, false},
        {"answered No", 3, 1, false, "1,2,3", nullptr, true},
    };
    for (const Case& c : cases) {
        exec("delete from CompactDiscs; delete from Tracks");
        for (int d = 1; d <= c.discs; ++d)
            addDisc(1, d, d); // disc d holds d tracks, so the discs can be told apart
        rondel::DiskBase& disk = open(false, 1, c.diskNo);
        disk.setErrorState(true); // a No leaves it as it was
        Messages().shown.clear();
        // The confirmation question consumes this answer.
        Messages().answers.push_back(c.yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        disk.DeleteData();
        ASSERT_GE(Messages().shown.size(), 1) << c.what;
        EXPECT_EQ(Messages().shown[0].text, "Are you sure to delete this disc?") << c.what;
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Information) << c.what;
        ASSERT_EQ(Messages().shown.size(), c.message ? 2 : 1) << c.what;
        if (c.message) {
            EXPECT_EQ(Messages().shown[1].text, c.message) << c.what;
        }
        EXPECT_EQ(disk.ErrorState(), c.errorState) << c.what;
        // The distinct disc numbers still placed, in order, show which discs are left.
        EXPECT_EQ(conn().Scalar("select group_concat(diskno) from (select distinct diskno from CompactDiscs "
                                "order by diskno)").toString(),
                  c.discsAfter)
            << c.what;
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }
    // Disc 1 of 3 went: the old disc 2 (two tracks) is disc 1 now, the old disc 3 disc 2.
    exec("delete from CompactDiscs; delete from Tracks");
    for (int d = 1; d <= 3; ++d)
        addDisc(1, d, d);
    open(false, 1, 1).DeleteData();
    // Disc 1 now has the two tracks of the old disc 2, and disc 2 the three tracks of the old disc
    // 3.
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs where diskno = 1").toInt(), 2);
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs where diskno = 2").toInt(), 3);
}
