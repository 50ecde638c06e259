/*
 * Tests the catalogue rules on a fixture database: handing out new ids, finding or adding artists
 * and tracks, the decision whether to update a shared track, and purging rows nothing refers to.
 * Each test loads rows with exec, calls the rule on conn(), then checks the tables through Scalar,
 * count or a recordset. The purge tests share one fixture string. Messages() records the dialogs
 * shown, so a test can check that a run showed none, or exactly one.
 */
#include "platform/catalogue/cataloguerules.h"
#include "shell/purgeunreferenced.h"
#include "shell/uitext.h"
#include "platform/db/connection.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

#include <limits>
#include <sqlite3.h>

TEST_F(CatalogueTest, NextFreeIdCountsUpInsideOneTransaction)
{
    // NextFreeId must see rows added earlier in the same open transaction: after A and B take 1
    // and 2, it answers 3 before anything is committed.
    conn().BeginTrans();
    EXPECT_EQ(NextFreeId(conn(), "Artiesten"), 1);
    EXPECT_EQ(FindOrAddArtist(conn(), "A"), 1);
    EXPECT_EQ(FindOrAddArtist(conn(), "B"), 2);
    EXPECT_EQ(NextFreeId(conn(), "Artiesten"), 3);
    conn().CommitTrans();
    // A name that is more than a table must end in db::DbError rather than being run.
    EXPECT_THROW(NextFreeId(conn(), "Artiesten; drop table Tracks"), db::DbError);
}

// A file another program wrote may hold the largest id there is: a new id then never overflows
// but takes the lowest id that no row holds or names.
TEST_F(CatalogueTest, NextFreeIdPastTheTopOfTheRangeTakesTheLowestFreeId)
{
    // top is 9223372036854775807, the largest id, which several cases store.
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    struct Case {
        const char* rows;
        const char* table;
        QList<qint64> ids; // handed out one after another, as the text import fixes them
    };
    // Worked cases: with 1, 2, 4 and top taken, the gaps give 3, then 5 and 6. With top-1 taken,
    // top is still free and comes first, then 1 and 2. A negative id blocks nothing at the bottom.
    const Case cases[] = {
        {"", "Artiesten", {1, 2}},
        {"insert into Artiesten (id) values (9223372036854775806)", "Artiesten", {top, 1, 2}},
        {"insert into Artiesten (id) values (9223372036854775807)", "Artiesten", {1, 2}},
        {"insert into Artiesten (id) values (-5), (9223372036854775807)", "Artiesten", {1, 2}},
        {"insert into Artiesten (id) values (1), (2), (4), (9223372036854775807)", "Artiesten", {3, 5, 6}},
        // Ids that rows of another table still name are not free either.
        {"insert into CDTitels (id) values (1), (9223372036854775807);"
         "insert into CompactDiscs (id, cdtitels_id) values (1, 2), (2, 3), (3, 5)",
         "CDTitels", {4, 6}},
        {"insert into Tracks (id, artiest_id) values (1, 9223372036854775807)", "Artiesten", {1, 2}},
        {"insert into MP3Collections (id) values (9223372036854775807);"
         "insert into MP3Files (id, collectionid) values (1, 1)",
         "MP3Collections", {2, 3}},
    };
    // Each case starts from empty tables, because all six tables are emptied at the end of the
    // loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        exec(c.rows);
        // NextFreeId must agree with the first id FreeIds hands out.
        EXPECT_EQ(NextFreeId(conn(), c.table), c.ids.first());
        // No row is inserted between calls to Next, so FreeIds itself must skip the ids it has
        // already handed out.
        FreeIds ids(conn(), c.table);
        QList<qint64> handedOut;
        for (qsizetype i = 0; i < c.ids.size(); ++i)
            handedOut << ids.Next();
        EXPECT_EQ(handedOut, c.ids);
        for (const char* table : {"Artiesten", "CDTitels", "Tracks", "CompactDiscs", "MP3Collections", "MP3Files"})
            exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    // Every add goes on working.
    exec("insert into Artiesten (id, naam) values (9223372036854775807, 'Top')");
    // With top taken, adds go on from the bottom: the artists get 1 and 2, and the first track
    // gets 1 because Tracks is empty.
    conn().BeginTrans();
    EXPECT_EQ(FindOrAddArtist(conn(), "A"), 1);
    EXPECT_EQ(FindOrAddArtist(conn(), "B"), 2);
    EXPECT_EQ(FindOrAddTrack(conn(), 1, "a", {}, {}).id, 1);
    conn().CommitTrans();
}

TEST_F(CatalogueTest, FindOrAddArtistReusesOnlyASingleMatch)
{
    exec("insert into Artiesten (id, naam) values (7, 'Émile');"
         "insert into Artiesten (id, naam) values (8, 'Twins');"
         "insert into Artiesten (id, naam) values (9, 'TWINS')");
    // The name match ignores case, accented letters included, so this reuses row 7.
    EXPECT_EQ(FindOrAddArtist(conn(), QString::fromUtf8("ÉMILE")), 7);
    // Two rows match 'twins' regardless of case, and an ambiguous match counts as none.
    EXPECT_EQ(FindOrAddArtist(conn(), "twins"), 10); // two rows have the name: a third is added
    EXPECT_EQ(count("Artiesten"), 4);
    EXPECT_EQ(FindOrAddArtist(conn(), "twins"), 11); // and every further write adds another
}

TEST_F(CatalogueTest, FindOrAddTrackByArtistAndTitle)
{
    exec("insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 5, 'Song', 'Pop', 1990);"
         "insert into Tracks (id, artiest_id, titel) values (2, 5, 'Twice');"
         "insert into Tracks (id, artiest_id, titel) values (3, 5, 'twice')");
    // Same artist and a title that differs only in case: the row is reused. The result carries the
    // stored Pop and 1990, not the entered Rock.
    TrackLookup t = FindOrAddTrack(conn(), 5, "SONG", "Rock", QVariant());
    EXPECT_TRUE(t.reused);
    EXPECT_EQ(t.id, 1);
    EXPECT_EQ(t.storedGenre.toString(), "Pop");
    EXPECT_EQ(t.storedHitYear.toInt(), 1990);

    // Artist 6 has no 'Song', so a row is added with id 4, the next after 1 to 3.
    t = FindOrAddTrack(conn(), 6, "Song", "", QVariant()); // another artist
    EXPECT_FALSE(t.reused);
    EXPECT_EQ(t.id, 4);
    EXPECT_TRUE(conn().Scalar("select genre from Tracks where id = 4").isNull()); // empty stored as NULL

    // 'Twice' matches rows 2 and 3, so a new row 5 is added rather than one being picked.
    t = FindOrAddTrack(conn(), 5, "Twice", QVariant(), QVariant());
    EXPECT_FALSE(t.reused);
    EXPECT_EQ(t.id, 5);
}

TEST_F(CatalogueTest, UpdateSharedTrackDecisionTable)
{
    // Track 1 placed on title 10 only; track 2 on titles 10 and 11.
    exec("insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 1, 'Own', 'Pop', 1990);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (2, 1, 'Shared', NULL, NULL);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 10, 1, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (2, 10, 2, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (3, 10, 1, 2, 2);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (4, 11, 1, 1, 2)");
    struct Case {
        const char* what;
        qint64 track;
        QVariant genre, year;
        int answer; // -1 no question expected, 0 No, 1 Yes
        bool updated;
    };
    const Case cases[] = {
        {"same values, no question", 1, "Pop", 1990, -1, false},
        {"case differs: update without question (placed on this title only)", 1, "POP", 1990, -1, true},
        {"stored NULL, entered empty: equal", 2, "", QVariant(), -1, false},
        {"shared track, user says No", 2, "Rock", 1980, 0, false},
        {"shared track, user says Yes", 2, "Rock", 1980, 1, true},
        {"emptied entry clears the stored value", 1, QVariant(), QVariant(), -1, true},
    };
    // The cases run in order on the same rows, so each sees the changes of the one before. Track 1
    // becomes POP and is later cleared. Track 2 stays NULL after No and becomes Rock 1980 after
    // Yes.
    for (const Case& c : cases) {
        const db::Recordset before = conn().OpenRecordset("select genre, hitjaar from Tracks where id = ?", {c.track});
        int asked = 0;
        // Title 10 and the stored values read just before are passed in. The callback counts how
        // often it is asked and says Yes only for answer 1. Track 2 also sits on title 11, so it
        // is asked. Track 1 sits only on title 10, though on two discs, so it is not.
        const bool updated = UpdateSharedTrack(conn(), c.track, 10, c.genre, c.year, before.Value(0), before.Value(1),
                                               [&] { ++asked; return c.answer == 1; });
        EXPECT_EQ(asked, c.answer < 0 ? 0 : 1) << c.what;
        EXPECT_EQ(updated, c.updated) << c.what;
        const db::Recordset after = conn().OpenRecordset("select genre, hitjaar from Tracks where id = ?", {c.track});
        if (c.updated) {
            EXPECT_EQ(after.Value(0), NullIfEmpty(c.genre)) << c.what;
            // The year is compared as text, so a stored 1990 equals the entered one, and a NULL
            // equals an empty entry.
            EXPECT_EQ(after.Value(1).toString(), c.year.toString()) << c.what;
        } else {
            EXPECT_EQ(after.Value(0), before.Value(0)) << c.what;
        }
    }
}

namespace {
// Expected purge: tracks 3 and 4 have no placement and go, album 2 then has none and goes, and
// artists 2 and 4 then have nothing left and go. Artist 3 stays through track 2 on the
// compilation.
const char* kPurgeFixture =
    // Album 1 by artist 1 with a placed track of artist 1; album 2 by artist 2 without placements.
    "insert into Artiesten (id, naam) values (1, 'Kept album artist');"
    "insert into Artiesten (id, naam) values (2, 'Gone album artist');"
    "insert into Artiesten (id, naam) values (3, 'Compilation performer');"
    "insert into Artiesten (id, naam) values (4, 'Performer of an unplaced track');"
    "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Album', 1, 'E');"
    "insert into CDTitels (id, titel, artiest_id, cd_type) values (2, 'Empty album', 2, 'E');"
    "insert into CDTitels (id, titel, artiest_id, cd_type) values (3, 'Compilation', NULL, 'V');"
    "insert into Tracks (id, artiest_id, titel) values (1, 1, 'Album song');"
    "insert into Tracks (id, artiest_id, titel) values (2, 3, 'Compilation song');"
    "insert into Tracks (id, artiest_id, titel) values (3, 4, 'Unplaced');"
    "insert into Tracks (id, artiest_id, titel) values (4, 2, 'Old song of album 2');"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1);"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (2, 3, 1, 1, 2)";
}

TEST_F(CatalogueTest, PurgeRemovesUnreferencedRowsInOrder)
{
    exec(kPurgeFixture);
    PurgeUnreferenced(conn());
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(conn().Scalar("select group_concat(id) from (select id from Tracks order by id)").toString(), "1,2");
    EXPECT_EQ(conn().Scalar("select group_concat(id) from (select id from CDTitels order by id)").toString(), "1,3");
    EXPECT_EQ(conn().Scalar("select group_concat(id) from (select id from Artiesten order by id)").toString(), "1,3");
    // A second run finds nothing: two tracks, two titles and two artists make 6.
    PurgeUnreferenced(conn()); // nothing left to purge: nothing changes
    EXPECT_EQ(count("Artiesten") + count("Tracks") + count("CDTitels"), 6);
}

TEST_F(CatalogueTest, PurgeFailureRollsBackAndReportsUnderSysteemfout)
{
    exec(kPurgeFixture);
    // The third statement fails: the first two must be undone.
    conn().Execute("create trigger fail_artists before delete on Artiesten begin select raise(abort, 'injected failure'); end");
    SetLanguageCode(LanguageEnglish);
    PurgeUnreferenced(conn());
    ASSERT_EQ(Messages().shown.size(), 1);
    const dialogs::Message& m = Messages().shown.front();
    // The title is expected to stay 'Systeemfout' even with English chosen.
    EXPECT_EQ(m.title, "Systeemfout");
    EXPECT_EQ(m.icon, dialogs::Icon::Critical);
    EXPECT_TRUE(m.text.endsWith(" - injected failure")) << m.text.toStdString();
    // The fixture counts of 4 tracks and 3 titles show the earlier deletes were undone. A
    // transaction level of 0 shows none was left open.
    EXPECT_EQ(count("Tracks"), 4);
    EXPECT_EQ(count("CDTitels"), 3);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}
