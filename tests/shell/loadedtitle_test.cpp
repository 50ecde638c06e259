// What a save finds of the title its window loaded, after another process wrote the file: the same
// title as loaded, the same title changed, or another title under its id.
#include "platform/catalogue/cataloguerules.h"
#include "platform/catalogue/loadedtitle.h"
#include "platform/db/connection.h"
#include "shell/cataloguefile.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/other_process.h"

#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace {

enum class Found { AsLoaded, Changed, OtherTitle };

Found check(db::Connection& connection, const LoadedTitle& loaded)
{
    connection.BeginTrans();
    Found found = Found::OtherTitle;
    try {
        found = CheckStoredTitle(connection, loaded) == StoredTitle::AsLoaded ? Found::AsLoaded : Found::Changed;
    } catch (const DeletedElsewhereError&) {
    }
    connection.RollbackTrans();
    return found;
}

// Reads the compilation of id 1 (its disc 1) while `other` commits `state(n)`, n = 1, 2, ..., before
// every statement the read runs, as a writer that never pauses would (in write-ahead-log mode its
// commits need not wait for the reader); with the statements' texts.
std::pair<LoadedTitle, QList<QByteArray>> readWhileCommitting(db::Connection& connection, OtherProcess& other,
                                                              const std::function<QString(int)>& state)
{
    other.exec(QStringLiteral("pragma journal_mode = wal"));
    struct Watch {
        OtherProcess& other;
        const std::function<QString(int)>& state;
        QList<QByteArray> statements;
    } watch{other, state, {}};
    sqlite3_trace_v2(
        connection.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto& watch = *static_cast<Watch*>(context);
            watch.statements << sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            // Bounded, so that a read that starts again whenever another program committed ends too.
            if (watch.statements.size() <= 40)
                watch.other.exec(watch.state(int(watch.statements.size())));
            return 0;
        },
        &watch);
    const LoadedTitle loaded = LoadedTitle::Read(connection, LoadedTitle::Of::Compilation, 1, 1);
    sqlite3_trace_v2(connection.Handle(), 0, nullptr, nullptr);
    return {loaded, watch.statements};
}

} // namespace

TEST_F(CatalogueTest, ASaveTellsTheTitleItLoadedFromAChangedOneAndFromAnotherUnderItsId)
{
    struct Case {
        const char* what;
        const char* otherWrites;
        Found found;
        int shownDisc = 1; // 3: a disc added in the window, not stored yet
    };
    const Case cases[] = {
        {"another title changed", "update CDTitels set titel = 'x' where id = 2", Found::AsLoaded},
        // The save replaces the disc it shows, not the others.
        {"another disc of the title changed", "update Tracks set titel = 'x' where id = 3", Found::AsLoaded},
        {"a track of the disc renamed", "update Tracks set titel = 'Song ONE' where id = 1", Found::Changed},
        {"an artist of the disc renamed", "update Artiesten set naam = 'B' where id = 1", Found::Changed},
        {"a track of the disc moved", "update CompactDiscs set trackno = 3 where id = 2", Found::Changed},
        {"the title's genre", "update CDTitels set genre = 'Pop' where id = 1", Found::Changed},
        {"the title renamed", "update CDTitels set titel = 'Other hits' where id = 1", Found::Changed},
        // Its placements on another disc are left: the same title, renamed.
        {"renamed, and its disc emptied", "update CDTitels set titel = 'Other' where id = 1;"
                                          "delete from CompactDiscs where diskno = 1", Found::Changed},
        {"renamed, its shown disc new", "update CDTitels set titel = 'Other' where id = 1", Found::Changed, 3},
        // Another copy deleted disc 1 and numbered the shown disc 2 down: its rows moved.
        {"renamed, and an earlier disc deleted", "update CDTitels set titel = 'Other' where id = 1;"
                                                 "delete from CompactDiscs where cdtitels_id = 1 and diskno = 1;"
                                                 "update CompactDiscs set diskno = 1 where id = 3", Found::Changed, 2},
        {"renamed, and every disc emptied", "update CDTitels set titel = 'Other' where id = 1;"
                                            "delete from CompactDiscs where cdtitels_id = 1", Found::OtherTitle},
        {"made an album", "update CDTitels set cd_type = 'E', artiest_id = 1 where id = 1", Found::OtherTitle},
        {"deleted", "delete from CDTitels where id = 1", Found::OtherTitle},
        {"deleted, and its id given to a new title",
         "delete from CompactDiscs where cdtitels_id = 1; delete from CDTitels where id = 1;"
         "insert into CDTitels (id, titel, cd_type) values (1, 'New', 'V');"
         "insert into CompactDiscs values (9, 1, 1, 1, 3, NULL)", Found::OtherTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from Artiesten; delete from CDTitels; delete from Tracks; delete from CompactDiscs;"
             "insert into Artiesten (id, naam) values (1, 'A');"
             "insert into CDTitels (id, titel, cd_type, genre) values (1, 'Hits', 'V', 'Rock'), (2, 'More', 'V', NULL);"
             "insert into Tracks (id, artiest_id, titel) values (1, 1, 'Song one'), (2, 1, 'Song two'), (3, 1, 'Other');"
             "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL), (2, 1, 1, 2, 2, NULL), (3, 1, 2, 1, 3, NULL),"
             "(4, 2, 1, 1, 3, NULL)");
        const LoadedTitle loaded = LoadedTitle::Read(conn(), LoadedTitle::Of::Compilation, 1, c.shownDisc);
        OtherProcess(DatabasePath()).exec(c.otherWrites);
        EXPECT_EQ(check(conn(), loaded), c.found);
    }
}

// A title of more discs than it is known by in full (40 discs of 20 tracks) is still known by the
// placements at its ends: renamed elsewhere while a new disc is shown, or with its first disc
// deleted and the others numbered down, it is the same title; under its id a new title is not.
TEST_F(CatalogueTest, ALargeTitleIsKnownByThePlacementsAtItsEnds)
{
    struct Case {
        const char* what;
        const char* otherWrites;
        Found found;
    };
    const Case cases[] = {
        {"renamed", "update CDTitels set titel = 'Other' where id = 1", Found::Changed},
        {"renamed, its first disc deleted", "update CDTitels set titel = 'Other' where id = 1;"
                                            "delete from CompactDiscs where diskno = 1;"
                                            "update CompactDiscs set diskno = diskno - 1", Found::Changed},
        {"renamed, its last disc deleted", "update CDTitels set titel = 'Other' where id = 1;"
                                           "delete from CompactDiscs where diskno = 40", Found::Changed},
        {"deleted, and its id given to a new title with its tracks one disc on",
         "delete from CDTitels where id = 1; insert into CDTitels (id, titel, cd_type) values (1, 'New', 'V');"
         "delete from CompactDiscs where diskno = 40; update CompactDiscs set diskno = diskno + 1, id = id + 1000",
         Found::OtherTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from Artiesten; delete from CDTitels; delete from Tracks; delete from CompactDiscs;"
             "insert into Artiesten (id, naam) values (1, 'A');"
             "insert into CDTitels (id, titel, cd_type) values (1, 'Box', 'V');"
             "with recursive n(i) as (select 0 union all select i + 1 from n where i < 799) "
             "insert into Tracks (id, artiest_id, titel) select i + 1, 1, 'Song ' || i from n;"
             "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) "
             "select id, 1, (id - 1) / 20 + 1, (id - 1) % 20 + 1, id from Tracks");
        const LoadedTitle loaded = LoadedTitle::Read(conn(), LoadedTitle::Of::Compilation, 1, 41);
        OtherProcess(DatabasePath()).exec(c.otherWrites);
        EXPECT_EQ(check(conn(), loaded), c.found);
    }
}

// A collection is known by its folder, its name or one of its files as loaded (number and name).
TEST_F(CatalogueTest, ASaveTellsTheCollectionItLoadedFromAnotherUnderItsId)
{
    struct Case {
        const char* what;
        const char* otherWrites;
        Found found;
    };
    const Case cases[] = {
        {"moved and renamed, a file kept", "update MP3Collections set map = '/other', album = 'Other';"
                                           "delete from MP3Files where id = 1", Found::Changed},
        {"moved and renamed, its files renumbered", "update MP3Collections set map = '/other', album = 'Other';"
                                                    "update MP3Files set volgnummer = volgnummer + 2", Found::OtherTitle},
        {"moved and renamed, its files replaced", "update MP3Collections set map = '/other', album = 'Other';"
                                                  "update MP3Files set filename = 'x' || filename", Found::OtherTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from MP3Files; delete from MP3Collections;"
             "insert into MP3Collections (id, map, album) values (1, '/music', 'Hits');"
             "insert into MP3Files values (1, 1, 'a.mp3', 1), (2, 2, 'b.mp3', 1)");
        const LoadedTitle loaded = LoadedTitle::Read(conn(), LoadedTitle::Of::Collection, 1);
        OtherProcess(DatabasePath()).exec(c.otherWrites);
        EXPECT_EQ(check(conn(), loaded), c.found);
    }
}

// The program's own writes move no mark: with no other writer since the load, the check reads
// nothing of the title and finds it only gone or there.
TEST_F(CatalogueTest, WithNoOtherWriterTheCheckOnlyLooksForTheRow)
{
    exec("insert into MP3Collections (id, map, album) values (1, '/music', 'Hits');"
         "insert into MP3Files values (1, 1, 'a.mp3', 1)");
    const LoadedTitle loaded = LoadedTitle::Read(conn(), LoadedTitle::Of::Collection, 1);
    exec("update MP3Files set filename = 'b.mp3'");
    EXPECT_EQ(check(conn(), loaded), Found::AsLoaded);
    exec("delete from MP3Collections");
    EXPECT_EQ(check(conn(), loaded), Found::OtherTitle);
}

// Another program commits a change of the title before every statement the read runs, as a writer
// that never pauses would (in write-ahead-log mode its commits need not wait for the reader): the
// title is read once, and its header and rows are one state of it, the same title when the file
// holds that state again.
TEST_F(CatalogueTest, ATitleIsReadOnceFromOneStateWhileAnotherProgramCommits)
{
    exec("delete from Artiesten; delete from CDTitels; delete from Tracks; delete from CompactDiscs;"
         "insert into Artiesten (id, naam) values (1, 'A');"
         "insert into CDTitels (id, titel, cd_type) values (1, 'Hits 0', 'V');"
         "insert into Tracks (id, artiest_id, titel) values (1, 1, 'Song 0'), (2, 1, 'Other');"
         "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL), (2, 1, 2, 1, 2, NULL)");
    OtherProcess other(DatabasePath());
    const auto state = [](int n) {
        return QStringLiteral("begin; update CDTitels set titel = 'Hits %1' where id = 1;"
                              "update Tracks set titel = 'Song %1' where id = 1; commit")
            .arg(n);
    };
    const auto [loaded, statements] = readWhileCommitting(conn(), other, state);
    EXPECT_EQ(std::count_if(statements.begin(), statements.end(),
                            [](const QByteArray& sql) { return sql.startsWith("select cdt."); }),
              1);
    const QString name = loaded.Stored(LoadedTitle::Field::Name).toString();
    ASSERT_TRUE(name.startsWith(QLatin1String("Hits ")));
    other.exec(state(name.mid(5).toInt()));
    EXPECT_EQ(check(conn(), loaded), Found::AsLoaded);
}

// Another program gives the title's id to a new title before every statement the read runs: what
// the title is known by (its shown disc, the placements on its other discs) is one state of it, so
// the title the next commit put under its id is another title, not this one renamed.
TEST_F(CatalogueTest, ATitleIsKnownByOneStateWhileAnotherProgramReplacesIt)
{
    exec("delete from Artiesten; delete from CDTitels; delete from Tracks; delete from CompactDiscs;"
         "insert into Artiesten (id, naam) values (1, 'A')");
    OtherProcess other(DatabasePath());
    // Title `n`, new under id 1, with a track of its own on each of two discs.
    const auto title = [](int n) {
        return QStringLiteral("begin; delete from CompactDiscs; delete from CDTitels;"
                              "insert into CDTitels (id, titel, cd_type) values (1, 'Title %1', 'V');"
                              "insert or replace into Tracks (id, artiest_id, titel) values (2 * %1, 1, 'Song %1'),"
                              "(2 * %1 + 1, 1, 'Other %1');"
                              "insert into CompactDiscs values (2 * %1, 1, 1, 1, 2 * %1, NULL),"
                              "(2 * %1 + 1, 1, 2, 1, 2 * %1 + 1, NULL); commit")
            .arg(n);
    };
    other.exec(title(0));
    const LoadedTitle loaded = readWhileCommitting(conn(), other, title).first;
    const QString name = loaded.Stored(LoadedTitle::Field::Name).toString();
    ASSERT_TRUE(name.startsWith(QLatin1String("Title ")));
    // The title committed after the one read, which a read of two states took placements of.
    other.exec(title(name.mid(6).toInt() + 1));
    EXPECT_EQ(check(conn(), loaded), Found::OtherTitle);
}
