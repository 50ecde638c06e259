// Another process (the stock sqlite3 tool, a second copy of the program) writes the catalogue file
// while the program has it open: lookups, saves and the purge stay right.
#include "platform/catalogue/catalogueform.h"
#include "platform/catalogue/cataloguerules.h"
#include "platform/catalogue/knownsince.h"
#include "platform/db/connection.h"
#include "shell/purgeunreferenced.h"
#include "shell/cataloguefile.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

const QString kRenamedArtist = QStringLiteral("Beatles");

// The first id of the rows found, 0 for none.
qint64 FirstId(const db::Recordset& found) { return found.RecordCount() > 0 ? found.Value(0).toLongLong() : 0; }

// A title with one placed track, and a track no title places, for writes to wait on a lock.
constexpr const char* kWaitingRows =
    "insert into Artiesten (id, naam) values (1, 'A');"
    "insert into CDTitels (id, titel, cd_type) values (1, 'T', 'V');"
    "insert into Tracks (id, artiest_id, titel) values (10, 1, 'x'), (11, 1, 'unplaced');"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 10)";

struct WaitingWrite {
    const char* what;
    std::function<void(db::Connection&)> write;
    const char* written; // a query that counts 1 once the write is done
};

// A save and the purge over kWaitingRows.
std::vector<WaitingWrite> SaveAndPurge()
{
    return {
        {"a save", [](db::Connection& c) {
             c.BeginTrans();
             FindOrAddArtist(c, "New artist");
             c.CommitTrans();
         }, "select count(*) from Artiesten where naam = 'New artist'"},
        {"the purge", [](db::Connection& c) { PurgeUnreferenced(c); }, "select count(*) = 0 from Tracks where id = 11"},
    };
}

} // namespace

TEST_F(CatalogueTest, LookupsByNameFollowWhatAnotherProcessRenamed)
{
    struct Case {
        const char* what;
        const char* otherWrites;                 // by the other process, after the program's first lookups
        std::function<qint64(db::Connection&)> lookup;
        qint64 expected;                         // the id found, or the id added
    };
    const Case cases[] = {
        {"artist by its new name", "update Artiesten set naam = 'The Beatles' where id = 1",
         [](db::Connection& c) { return FindOrAddArtist(c, "the beatles"); }, 1},
        {"artist by its old name", "update Artiesten set naam = 'The Beatles' where id = 1",
         [](db::Connection& c) { return FindOrAddArtist(c, "Beatles"); }, 3},
        {"artist added without a key", "insert into Artiesten (id, naam) values (7, 'Wings')",
         [](db::Connection& c) { return FindOrAddArtist(c, "WINGS"); }, 7},
        {"track by its new title", "update Tracks set titel = 'Yesterday' where id = 1",
         [](db::Connection& c) { return FindOrAddTrack(c, 1, "yesterday", {}, {}).id; }, 1},
        // The typed title is never silently replaced by the title the track has now.
        {"track by its old title", "update Tracks set titel = 'Yesterday' where id = 1",
         [](db::Connection& c) { return FindOrAddTrack(c, 1, "Help", {}, {}).id; }, 3},
        {"CD title by its new title", "update CDTitels set titel = 'Abbey Road' where id = 1",
         [](db::Connection& c) { return FirstId(CdTitlesNamed(c, "ABBEY ROAD", {}, 1)); }, 1},
        {"CD title by its old title", "update CDTitels set titel = 'Abbey Road' where id = 1",
         [](db::Connection& c) { return FirstId(CdTitlesNamed(c, "Help!")); }, 0},
        {"CD title added without a key", "insert into CDTitels (id, titel, cd_type) values (7, 'Rubber Soul', 'V')",
         [](db::Connection& c) { return FirstId(CdTitlesNamed(c, "rubber soul", "V")); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from Artiesten; delete from Tracks; delete from CDTitels");
        PrepareCatalogue(conn());
        conn().BeginTrans();
        ASSERT_EQ(FindOrAddArtist(conn(), kRenamedArtist), 1);
        conn().Execute(InsertCdTitleSql(), {1, "Help!", 1, "E", {}, {}});
        ASSERT_EQ(FirstId(CdTitlesNamed(conn(), "HELP!", "E")), 1);
        ASSERT_EQ(FindOrAddArtist(conn(), "Stones"), 2);
        ASSERT_EQ(FindOrAddTrack(conn(), 1, "Help", {}, {}).id, 1);
        ASSERT_EQ(FindOrAddTrack(conn(), 2, "Angie", {}, {}).id, 2);
        conn().CommitTrans();
        OtherProcess(DatabasePath()).exec(c.otherWrites);
        conn().BeginTrans();
        EXPECT_EQ(c.lookup(conn()), c.expected);
        conn().CommitTrans();
    }
}

// A write lock another process holds for a second: the program's writers wait for it and succeed;
// a wait that runs out fails before anything is written.
TEST_F(CatalogueTest, WritersWaitForAnotherProcessesWriteLock)
{
    exec(kWaitingRows);
    std::vector<WaitingWrite> cases = SaveAndPurge();
    cases.push_back({"the repair at open", [](db::Connection& c) { PrepareCatalogue(c); },
                     "select count(*) from Artiesten where id = 1 and zoeknaam = 'a'"});
    for (const WaitingWrite& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Started before the lock is taken: a busy machine only makes the write end later.
            QElapsedTimer waited;
            waited.start();
            constexpr int held = 1000;
            OtherProcess other(DatabasePath());
            other.holdWriteLock(held);
            c.write(conn());
            EXPECT_GE(waited.elapsed(), held);
        }
        EXPECT_EQ(conn().Scalar(c.written).toLongLong(), 1);
        EXPECT_TRUE(Messages().shown.isEmpty());
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }

    // Held until the begin has failed, however long the machine takes to get there.
    sqlite3_busy_timeout(conn().Handle(), 100);
    OtherProcess other(DatabasePath());
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        conn().BeginTrans();
        ADD_FAILURE() << "the begin did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number() & 0xff, SQLITE_BUSY) << e.description().toStdString();
    }
    EXPECT_EQ(conn().TransactionLevel(), 0);
    other.exec(QStringLiteral("COMMIT"));
}

// While a writer waits for another process's lock (the stock tool's), the windows paint, and no
// click reaches a handler, since the waiting write is inside a call that must not be entered
// again; the write goes on once the lock is let go.
TEST_F(CatalogueTest, AWaitOnAnotherProcessesLockPaintsAndHoldsInput)
{
    exec(kWaitingRows);
    const std::vector<WaitingWrite> cases = SaveAndPurge();
    struct Window : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    auto* button = new QPushButton(QStringLiteral("Other work"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const WaitingWrite& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<StockToolLock> lock(std::in_place, DatabasePath(), "BEGIN IMMEDIATE");
        int paintsInTheWait = -1;
        QTimer::singleShot(300, [&] {
            window.paints = 0;
            window.update();
            QTimer::singleShot(100, [&] {
                paintsInTheWait = window.paints;
                QTest::mouseClick(button, Qt::LeftButton);
                lock.reset();
            });
        });
        c.write(conn());
        EXPECT_GT(paintsInTheWait, 0);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(lock);
        EXPECT_EQ(conn().Scalar(c.written).toLongLong(), 1);
        EXPECT_TRUE(Messages().shown.isEmpty());
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }
}

// A title another process deleted (the catalogue window's own statements, or only its row) leaves
// nothing behind at the purge, so the next title that takes its id starts empty.
TEST_F(CatalogueTest, ThePurgeRemovesPlacementsWhoseTitleIsGone)
{
    exec("insert into Artiesten (id, naam) values (1, 'A');"
         "insert into CDTitels (id, titel, cd_type) values (1, 'Kept', 'V'), (2, 'Gone', 'V');"
         "insert into Tracks (id, artiest_id, titel) values (10, 1, 'kept'), (11, 1, 'gone');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 10), (2, 2, 2, 1, 11)");
    OtherProcess(DatabasePath()).exec("delete from CDTitels where id = 2");
    PurgeUnreferenced(conn());
    EXPECT_EQ(conn().Scalar("select group_concat(id) from CompactDiscs").toString(), "1");
    EXPECT_EQ(conn().Scalar("select group_concat(id) from Tracks").toString(), "10");
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// Another process deletes only a row (the stock sqlite3 tool, without the catalogue window's other
// statements) and leaves what names it: a row added before the next purge does not take its id, so
// it inherits nothing (a new title does not show the deleted title's second disc).
TEST_F(CatalogueTest, ANewRowDoesNotTakeTheIdOfARowAnotherProcessDeletedAlone)
{
    exec("insert into Artiesten (id, naam) values (1, 'A'), (2, 'B');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Kept', 1, 'E'), (2, 'Gone', 2, 'E');"
         "insert into Tracks (id, artiest_id, titel) values (9, 2, 'b'), (10, 1, 'kept'), (11, 2, 'gone');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 10), (2, 2, 2, 1, 11),"
         " (3, 1, 1, 2, 9);"
         "insert into MP3Collections (id, map, album) values (1, '/kept', 'K'), (2, '/gone', 'G');"
         "insert into MP3Files (id, volgnummer, filename, collectionid) values (1, 1, 'k.mp3', 1), (2, 1, 'g.mp3', 2)");
    struct Case {
        const char* table;
        const char* otherDeletes;
        qint64 next;
    };
    const Case cases[] = {
        {"CDTitels", "delete from CDTitels where id = 2", 3},
        {"Tracks", "delete from Tracks where id = 11", 12},
        {"Artiesten", "delete from Artiesten where id = 2", 3},
        {"MP3Collections", "delete from MP3Collections where id = 2", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        OtherProcess(DatabasePath()).exec(c.otherDeletes);
        conn().BeginTrans();
        EXPECT_EQ(NextFreeId(conn(), c.table), c.next);
        conn().CommitTrans();
    }
    conn().BeginTrans();
    EXPECT_EQ(FindOrAddArtist(conn(), "New"), 3);
    EXPECT_EQ(FindOrAddTrack(conn(), 3, "new", {}, {}).id, 12);
    conn().CommitTrans();
}

TEST_F(CatalogueTest, ASaveOfATitleOrCollectionAnotherProcessDeletedIsRefused)
{
    exec("insert into CDTitels (id, titel, cd_type) values (1, 'T', 'V');"
         "insert into MP3Collections (id, map, album) values (1, '/music', 'C')");
    for (const char* table : {"CDTitels", "MP3Collections"}) {
        SCOPED_TRACE(table);
        RequireStoredRow(conn(), table, 1);
        OtherProcess(DatabasePath()).exec(QStringLiteral("delete from %1 where id = 1").arg(table));
        conn().BeginTrans();
        try {
            RequireStoredRow(conn(), table, 1);
            ADD_FAILURE() << "a deleted row passed";
        } catch (const DeletedElsewhereError& e) {
            EXPECT_EQ(e.table(), table);
        }
        conn().RollbackTrans();
    }
}

// Keys made current inside a save that then rolls back are stale again: the next lookup makes them
// current once more.
TEST_F(CatalogueTest, KeysMadeCurrentInASaveThatRolledBackAreMadeCurrentAgain)
{
    PrepareCatalogue(conn());
    conn().BeginTrans();
    ASSERT_EQ(FindOrAddArtist(conn(), "Beatles"), 1);
    conn().CommitTrans();
    OtherProcess(DatabasePath()).exec("update Artiesten set naam = 'The Beatles' where id = 1");
    conn().BeginTrans();
    EXPECT_EQ(FindOrAddArtist(conn(), "The Beatles"), 1);
    conn().RollbackTrans();
    conn().BeginTrans();
    EXPECT_EQ(FindOrAddArtist(conn(), "The Beatles"), 1);
    EXPECT_EQ(FindOrAddArtist(conn(), "Beatles"), 2);
    conn().CommitTrans();
}

// A rollback that undid no row written leaves the keys known current, so the next lookup reads
// no key again; one that undid a write does not.
TEST_F(CatalogueTest, ARollbackThatWroteNothingKeepsTheKeysKnownCurrent)
{
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> rolledBack; // inside the transaction that rolls back
        bool stillKnown;
    };
    const Case cases[] = {
        {"lookups only", [](db::Connection& c) { FindOrAddArtist(c, "Known"); }, true},
        {"an inner level that wrote nothing, in a transaction that wrote",
         [](db::Connection& c) {
             c.CommitTrans(); // the test's outer level, written in below
             c.BeginTrans();
             FindOrAddArtist(c, "Written");
             c.BeginTrans();
             FindOrAddArtist(c, "Known");
         },
         true},
        {"a row written", [](db::Connection& c) { FindOrAddArtist(c, "Written"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from Artiesten; insert into Artiesten (id, naam, zoeknaam) values (1, 'Known', 'known')");
        PrepareCatalogue(conn());
        ASSERT_TRUE(KeysKnownCurrent().Holds(conn()));
        conn().BeginTrans();
        c.rolledBack(conn());
        conn().RollbackTrans();
        EXPECT_EQ(KeysKnownCurrent().Holds(conn()), c.stillKnown);
        while (conn().TransactionLevel() > 0)
            conn().CommitTrans();
    }
}
