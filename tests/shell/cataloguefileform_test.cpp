// The catalogue file stays plain SQLite: what the program writes, stock SQLite (nothing of the
// program registered) checks and finds; what stock SQLite wrote, the program works on.
#include "platform/catalogue/catalogueform.h"
#include "platform/catalogue/cataloguerules.h"
#include "platform/catalogue/keystamp.h"
#include "platform/catalogue/knownsince.h"
#include "platform/db/connection.h"
#include "shell/cataloguefile.h"
#include "shell/purgeunreferenced.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/readonly_file.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>

namespace {

// A connection of the stock library: no collation or function of the program.
class StockSqlite {
public:
    explicit StockSqlite(const QString& path) { sqlite3_open_v2(path.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr); }
    ~StockSqlite() { sqlite3_close(h_); }
    sqlite3* handle() const { return h_; }
    void exec(const QString& sql)
    {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // The rows' first column joined by newlines.
    QString text(const QString& sql, const QString& bound = {})
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return QStringLiteral("prepare failed: ") + QString::fromUtf8(sqlite3_errmsg(h_));
        const QByteArray value = bound.toUtf8();
        if (sqlite3_bind_parameter_count(stmt) > 0)
            sqlite3_bind_text(stmt, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        QStringList rows;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return rows.join(u'\n');
    }
    QString integrity() { return text(QStringLiteral("pragma integrity_check")); }

private:
    sqlite3* h_ = nullptr;
};

// The schema an earlier build installed: names indexed under NOCASE, which that build replaced
// by its own Unicode collation.
const char* kEarlierSchema = R"(
CREATE TABLE Artiesten (id INTEGER PRIMARY KEY NOT NULL, naam TEXT(255) COLLATE NOCASE);
CREATE INDEX Artiesten_naam ON Artiesten (naam COLLATE NOCASE);
CREATE TABLE CDTitels (id INTEGER PRIMARY KEY NOT NULL, titel TEXT(255) COLLATE NOCASE, artiest_id INTEGER,
  cd_type TEXT(1) COLLATE NOCASE, genre TEXT(50) COLLATE NOCASE, hitjaar INTEGER);
CREATE INDEX CDTitels_artiest ON CDTitels (artiest_id);
CREATE TABLE Tracks (id INTEGER PRIMARY KEY NOT NULL, artiest_id INTEGER, titel TEXT(255) COLLATE NOCASE,
  genre TEXT(50) COLLATE NOCASE, hitjaar INTEGER);
CREATE INDEX Tracks_artiest_titel ON Tracks (artiest_id, titel COLLATE NOCASE);
CREATE TABLE CompactDiscs (id INTEGER PRIMARY KEY NOT NULL, cdtitels_id INTEGER, diskno INTEGER, trackno INTEGER,
  track_id INTEGER, opmerking TEXT(255));
CREATE INDEX CompactDiscs_titel ON CompactDiscs (cdtitels_id, diskno, trackno);
CREATE INDEX CompactDiscs_track ON CompactDiscs (track_id);
CREATE TABLE MP3Collections (id INTEGER PRIMARY KEY NOT NULL, map TEXT(255), album TEXT(255) COLLATE NOCASE);
CREATE TABLE MP3Files (id INTEGER PRIMARY KEY NOT NULL, volgnummer INTEGER, filename TEXT(255), collectionid INTEGER);
CREATE INDEX MP3Files_collection ON MP3Files (collectionid, volgnummer);
)";

int EarlierNocase(void*, int na, const void* a, int nb, const void* b)
{
    return db::CompareNoCase(QString::fromUtf8(static_cast<const char*>(a), na),
                             QString::fromUtf8(static_cast<const char*>(b), nb));
}

// Names an earlier build ordered differently from stock NOCASE (accents, other scripts).
const char* kNames[] = {"Abba", "Édith Piaf", "Zorro", "émile", "坂本九", "Ørjan", "Straße", " Blank", "2Pac"};

// A catalogue as an earlier build left it, with an artist and a placed track per name.
void MakeEarlierCatalogue(const QString& path)
{
    QFile::remove(path);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, EarlierNocase, nullptr);
    ASSERT_EQ(sqlite3_exec(h, kEarlierSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    int id = 0;
    for (const char* name : kNames) {
        ++id;
        const QByteArray sql = QStringLiteral("insert into Artiesten values (%1, '%2');"
                                              "insert into Tracks values (%1, %1, '%2 song', NULL, NULL);"
                                              "insert into CDTitels values (%1, '%2 album', %1, 'E', NULL, NULL);"
                                              "insert into CompactDiscs values (%1, %1, 1, 1, %1, NULL)")
                                   .arg(id)
                                   .arg(QString::fromUtf8(name))
                                   .toUtf8();
        ASSERT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(h);
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(CatalogueTest, NamesWrittenThroughTheRulesAreFoundByStockSqlite)
{
    struct Case { const char* name; const char* sameName; };
    const Case cases[] = {{"Édith Piaf", "ÉDITH PIAF"}, {"Ça va", "ça VA"}, {"Straße", "STRAßE"}, {"坂本九", "坂本九"},
                          {" Leading blank", " LEADING BLANK"}, {"2Pac", "2pac"}, {"Ångström", "ångström"}};
    conn().BeginTrans();
    for (const Case& c : cases) {
        const qint64 artist = FindOrAddArtist(conn(), QString::fromUtf8(c.name));
        FindOrAddTrack(conn(), artist, QString::fromUtf8(c.name), QVariant(), QVariant());
    }
    conn().CommitTrans();
    const qint64 artists = count("Artiesten");
    // Written a second time in another case: found, nothing added. An accent still counts.
    for (const Case& c : cases) {
        const qint64 artist = FindOrAddArtist(conn(), QString::fromUtf8(c.sameName));
        EXPECT_TRUE(FindOrAddTrack(conn(), artist, QString::fromUtf8(c.sameName), QVariant(), QVariant()).reused) << c.name;
    }
    EXPECT_EQ(count("Artiesten"), artists);
    FindOrAddArtist(conn(), "Edith Piaf");
    EXPECT_EQ(count("Artiesten"), artists + 1);

    StockSqlite stock(DatabasePath());
    EXPECT_EQ(stock.integrity(), "ok");
    for (const Case& c : cases) {
        EXPECT_EQ(stock.text("select count(*) from Artiesten where naam = ?", QString::fromUtf8(c.name)), "1") << c.name;
        EXPECT_EQ(stock.text("select count(*) from Tracks where titel = ?", QString::fromUtf8(c.name)), "1") << c.name;
    }
}

TEST_F(CatalogueTest, TheRulesWorkOnAFileWrittenAndRebuiltByStockSqlite)
{
    conn().Close();
    {
        StockSqlite stock(DatabasePath());
        stock.exec("insert into Artiesten (id, naam) values (1, 'Édith Piaf'), (2, '坂本九'), (3, 'Nobody uses me');"
                   "insert into Tracks (id, artiest_id, titel) values (1, 1, 'La Vie en rose'), (2, 2, 'Ue o muite');"
                   "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Best of', NULL, 'V');"
                   "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1), "
                   "(2, 1, 1, 2, 2);"
                   "vacuum; reindex;");
        // A name changed by another tool after the program stored it.
        stock.exec("update Artiesten set zoeknaam = 'stale' where id = 2");
    }
    conn().Open(DatabasePath(), CatalogueTables());
    PrepareCatalogue(conn());
    conn().BeginTrans();
    EXPECT_EQ(FindOrAddArtist(conn(), QString::fromUtf8("ÉDITH PIAF")), 1);
    EXPECT_EQ(FindOrAddArtist(conn(), QString::fromUtf8("坂本九")), 2);
    const TrackLookup track = FindOrAddTrack(conn(), 1, "LA VIE EN ROSE", QVariant(), QVariant());
    EXPECT_TRUE(track.reused);
    EXPECT_EQ(track.id, 1);
    conn().CommitTrans();
    PurgeUnreferenced(conn()); // removes the artist nobody uses, and nothing else
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(count("Artiesten"), 2);
    EXPECT_EQ(count("Tracks"), 2);

    StockSqlite stock(DatabasePath());
    EXPECT_EQ(stock.integrity(), "ok");
    EXPECT_EQ(stock.text("select count(*) from Artiesten where naam = 'Édith Piaf'"), "1");
}

// An opening trusts the keys of a file only as the program itself closed it: another tool's
// change after the close, or while the program had the file open, has the keys checked again.
TEST_F(CatalogueTest, KeysAnotherToolLeftStaleAreRepairedAtTheNextOpening)
{
    exec("insert into Artiesten (id, naam, zoeknaam) values (1, 'Édith Piaf', foldkey('Édith Piaf'));"
         "insert into Tracks (id, artiest_id, titel, zoektitel) values (1, 1, 'La Vie en rose', foldkey('La Vie en rose'));"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Best of', 1, 'E');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1)");
    conn().Close();
    const QString staleKeys = "update Artiesten set zoeknaam = 'stale' where id = 1;"
                              "update Tracks set titel = 'Milord' where id = 1;"
                              "update CDTitels set titel = 'Padam' where id = 1";
    for (const bool whileOpen : {false, true}) {
        SCOPED_TRACE(whileOpen ? "while open" : "after the close");
        ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
        conn().BeginTrans();
        FindOrAddArtist(conn(), "Zorro"); // the program's own writes keep the keys current
        FindOrAddTrack(conn(), 1, "Padam", QVariant(), QVariant());
        conn().CommitTrans();
        if (whileOpen)
            StockSqlite(DatabasePath()).exec(staleKeys);
        CloseCatalogue(nullptr);
        conn().Open(DatabasePath(), CatalogueTables());
        EXPECT_EQ(StateKnownSound(DatabasePath(), ReadFileState(conn()).stamp), !whileOpen);
        conn().Close();
        if (!whileOpen)
            StockSqlite(DatabasePath()).exec(staleKeys);

        ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
        EXPECT_EQ(conn().Scalar("select zoeknaam from Artiesten where id = 1").toString(),
                  db::FoldedKey(QString::fromUtf8("Édith Piaf")));
        EXPECT_EQ(conn().Scalar("select zoektitel from Tracks where id = 1").toString(), db::FoldedKey("Milord"));
        EXPECT_EQ(conn().Scalar("select zoektitel from CDTitels where id = 1").toString(), db::FoldedKey("Padam"));
        conn().Close();
        StockSqlite(DatabasePath()).exec("update Tracks set titel = 'La Vie en rose', zoektitel = 'la vie en rose' "
                                         "where id = 1");
    }
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(CatalogueTest, ACatalogueOfAnEarlierBuildIsBroughtUpToDateWithoutLosingARow)
{
    conn().Close();
    MakeEarlierCatalogue(DatabasePath());
    {
        StockSqlite stock(DatabasePath());
        EXPECT_NE(stock.integrity(), "ok"); // what the stock tool made of such a file
    }
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
    EXPECT_TRUE(Messages().shown.isEmpty());
    const qint64 n = qint64(std::size(kNames));
    for (const char* table : {"Artiesten", "Tracks", "CDTitels", "CompactDiscs"})
        EXPECT_EQ(count(table), n) << table;
    conn().BeginTrans();
    EXPECT_EQ(FindOrAddArtist(conn(), QString::fromUtf8("ÉDITH PIAF")), 2);
    EXPECT_TRUE(FindOrAddTrack(conn(), 5, QString::fromUtf8("坂本九 SONG"), QVariant(), QVariant()).reused);
    conn().CommitTrans();
    PurgeUnreferenced(conn());
    EXPECT_EQ(count("Tracks"), n);
    conn().Close();

    StockSqlite stock(DatabasePath());
    EXPECT_EQ(stock.integrity(), "ok");
    EXPECT_EQ(stock.text("select count(*) from sqlite_master where type = 'index' and sql like '%nocase%'"), "0");
    EXPECT_EQ(stock.text("select count(*) from Artiesten where zoeknaam is null"), "0");
    // Opening once more changes nothing.
    const QByteArray before = Bytes(DatabasePath());
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
    conn().Close();
    EXPECT_EQ(Bytes(DatabasePath()), before);
}

TEST_F(CatalogueTest, ACatalogueThatCannotBeBroughtUpToDateIsRefusedAndLeftUnchanged)
{
    conn().Close();
    MakeEarlierCatalogue(DatabasePath());
    {
        // Another tool's trigger that refuses every change of an artist.
        StockSqlite stock(DatabasePath());
        stock.exec("create trigger keep before update on Artiesten begin select raise(abort, 'kept as it is'); end");
    }
    const QByteArray before = Bytes(DatabasePath());
    SetLanguageCode(LanguageEnglish);
    EXPECT_EQ(OpenCatalogue(), OpenResult::Failed);
    EXPECT_FALSE(conn().IsOpen());
    ASSERT_FALSE(Messages().shown.isEmpty());
    EXPECT_TRUE(Messages().shown.front().text.contains("could not be brought up to date and was left unchanged"))
        << Messages().shown.front().text.toStdString();
    EXPECT_EQ(Bytes(DatabasePath()), before);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath() + "-journal"));
    Messages().shown.clear();
    CloseCatalogue(nullptr); // never opened: no purge, no box
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(CatalogueTest, AReadOnlyCatalogueSaysSoOnceAndIsLeftAlone)
{
    conn().Close();
    SetLanguageCode(LanguageEnglish);
    ReadOnlyFile readOnly(DatabasePath());
    if (!readOnly.done())
        GTEST_SKIP() << "this file system cannot make the file read-only";
    const QByteArray before = Bytes(DatabasePath());
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
    EXPECT_TRUE(conn().IsReadOnly());
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().text, UIText("MsgCatalogueReadOnly"));
    Messages().shown.clear();
    CloseCatalogue(nullptr); // no purge, so no "attempt to write a readonly database"
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(Bytes(DatabasePath()), before);
}

TEST_F(CatalogueTest, AReadOnlyCatalogueOfAnEarlierBuildIsRefused)
{
    conn().Close();
    MakeEarlierCatalogue(DatabasePath());
    ReadOnlyFile readOnly(DatabasePath());
    if (!readOnly.done())
        GTEST_SKIP() << "this file system cannot make the file read-only";
    const QByteArray before = Bytes(DatabasePath());
    EXPECT_EQ(OpenCatalogue(), OpenResult::Failed);
    ASSERT_FALSE(Messages().shown.isEmpty());
    EXPECT_TRUE(Messages().shown.front().text.contains("read-only")) << Messages().shown.front().text.toStdString();
    EXPECT_EQ(Bytes(DatabasePath()), before);
}

// A catalogue from before CD titles had their lookup key: opened writable it gets the key, filled for
// every title; read-only it opens as it stands, since only writers look titles up.
TEST_F(CatalogueTest, ACatalogueWithoutTheTitleKeyGetsItOrOpensReadOnlyAsItStands)
{
    conn().Close();
    StockSqlite(DatabasePath()).exec("drop index CDTitels_zoektitel; alter table CDTitels drop column zoektitel;"
                                     "insert into CDTitels (id, titel, cd_type) values (1, 'Ça va', 'V')");
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        std::optional<ReadOnlyFile> guard;
        if (readOnly) {
            guard.emplace(DatabasePath());
            if (!guard->done())
                continue;
        }
        const QByteArray before = Bytes(DatabasePath());
        ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
        EXPECT_EQ(conn().IsReadOnly(), readOnly);
        if (readOnly) {
            conn().Close();
            EXPECT_EQ(Bytes(DatabasePath()), before);
        } else {
            EXPECT_EQ(CdTitlesNamed(conn(), QString::fromUtf8("ÇA VA"), "V").Value(0).toLongLong(), 1);
            conn().Close();
        }
    }
    StockSqlite stock(DatabasePath());
    EXPECT_EQ(stock.integrity(), "ok");
    EXPECT_EQ(stock.text("select zoektitel from CDTitels"), db::FoldedKey(QString::fromUtf8("Ça va")));
}

// Another tool turns the placements' track index into one that holds the titles' ids instead:
// a lookup through it misses every placed track.
static void DamageTrackIndex(const QString& path)
{
    StockSqlite stock(path);
    stock.exec("drop index CompactDiscs_track; create index decoy on CompactDiscs (cdtitels_id)");
    stock.exec("pragma writable_schema = on;"
               "update sqlite_master set name = 'CompactDiscs_track', "
               "sql = 'CREATE INDEX CompactDiscs_track ON CompactDiscs (track_id)' where name = 'decoy';"
               "pragma writable_schema = off");
}

TEST_F(CatalogueTest, ThePurgeDeletesNothingWhenTheTablesItReadsAreDamaged)
{
    exec("insert into Artiesten (id, naam) values (1, 'A');"
         "insert into CDTitels (id, titel, cd_type) values (1, 'T1', 'V'), (2, 'T2', 'V');"
         "insert into Tracks (id, artiest_id, titel) values (10, 1, 'x'), (11, 1, 'y'), (12, 1, 'unplaced');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 10), (2, 2, 1, 1, 11)");
    conn().Close();
    DamageTrackIndex(DatabasePath());
    conn().Open(DatabasePath(), CatalogueTables());
    PurgeUnreferenced(conn());
    EXPECT_EQ(count("Tracks"), 3);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().text, UIText("MsgPurgeSkipped"));
    PurgeUnreferenced(conn()); // told once
    EXPECT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(count("Tracks"), 3);
}

TEST_F(CatalogueTest, ThePurgeChecksAgainWhenAnotherProcessChangedTheFile)
{
    exec("insert into Artiesten (id, naam) values (1, 'A');"
         "insert into CDTitels (id, titel, cd_type) values (1, 'T1', 'V');"
         "insert into Tracks (id, artiest_id, titel) values (10, 1, 'x'), (12, 1, 'unplaced');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 10)");
    PurgeUnreferenced(conn()); // sound: the unplaced track goes
    EXPECT_EQ(count("Tracks"), 1);
    exec("insert into Tracks (id, artiest_id, titel) values (13, 1, 'unplaced again')");
    DamageTrackIndex(DatabasePath()); // by another process, while the catalogue stays open
    PurgeUnreferenced(conn());
    EXPECT_EQ(count("Tracks"), 2) << "nothing deleted through the damaged index";
}

// An index a user added with another tool stays, also on a column the schema declares NOCASE;
// only the indexes an earlier build made (by name and definition) are the repair's to drop.
TEST_F(CatalogueTest, IndexesAUserAddedAreKept)
{
    conn().Close();
    StockSqlite(DatabasePath()).exec("create index my_titles on CDTitels (titel);"
                                     "create index my_names on Artiesten (naam collate nocase);"
                                     "create index Artiesten_naam on Artiesten (naam, id)");
    const QString userIndexes = "my_titles,my_names,Artiesten_naam";
    const auto indexes = [this] {
        return conn().Scalar("select group_concat(name) from (select name from sqlite_master where type = 'index' "
                             "and name in ('my_titles', 'my_names', 'Artiesten_naam') order by name desc)")
            .toString();
    };
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        std::optional<ReadOnlyFile> guard;
        if (readOnly) {
            guard.emplace(DatabasePath());
            if (!guard->done())
                GTEST_SKIP() << "this file system cannot make the file read-only";
        }
        Messages().shown.clear();
        ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
        EXPECT_EQ(conn().IsReadOnly(), readOnly);
        EXPECT_EQ(indexes(), userIndexes);
        EXPECT_EQ(Messages().shown.size(), readOnly ? 1 : 0);
        CloseCatalogue(nullptr);
    }
}

// A catalogue kept in write-ahead-log mode, in a folder that cannot be written, opens read-only
// with the read-only notice.
TEST_F(CatalogueTest, ALogModeCatalogueInAReadOnlyFolderOpensReadOnly)
{
    conn().Close();
    StockSqlite(DatabasePath()).exec("pragma journal_mode = wal; insert into Artiesten (id, naam) values (1, 'A')");
    SetLanguageCode(LanguageEnglish);
    ReadOnlyFile readOnly(folder());
    if (!readOnly.done())
        GTEST_SKIP() << "this file system cannot make the folder read-only";
    const QByteArray before = Bytes(DatabasePath());
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
    EXPECT_TRUE(conn().IsReadOnly());
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().text, UIText("MsgCatalogueReadOnly"));
    EXPECT_EQ(conn().Scalar("select naam from Artiesten where id = 1").toString(), "A");
    Messages().shown.clear();
    CloseCatalogue(nullptr);
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(Bytes(DatabasePath()), before);
}

// Changes still waiting in the log cannot be read where the engine cannot keep the log's index
// beside the file: the opening fails saying why, and the program runs without the catalogue.
TEST_F(CatalogueTest, ALogModeCatalogueWithChangesInItsLogInAReadOnlyFolderSaysWhyItCannotOpen)
{
    conn().Close();
    const QString copy = folder() + "/copy";
    ASSERT_TRUE(QDir().mkpath(copy));
    {
        StockSqlite writer(DatabasePath());
        writer.exec("pragma journal_mode = wal; pragma wal_autocheckpoint = 0;"
                    "insert into Artiesten (id, naam) values (1, 'A')");
        // What a crash would leave: the file and its log, without the log's index.
        ASSERT_TRUE(QFile::copy(DatabasePath(), copy + "/" + CatalogueFileName()));
        ASSERT_TRUE(QFile::copy(DatabasePath() + "-wal", copy + "/" + CatalogueFileName() + "-wal"));
    }
    SetDatabasePath(copy + "/" + CatalogueFileName());
    ReadOnlyFile readOnly(copy);
    if (!readOnly.done())
        GTEST_SKIP() << "this file system cannot make the folder read-only";
    EXPECT_EQ(OpenCatalogue(), OpenResult::Failed);
    ASSERT_FALSE(Messages().shown.isEmpty());
    EXPECT_TRUE(Messages().shown.front().text.contains("keeps changes in its log"))
        << Messages().shown.front().text.toStdString();
    SetDatabasePath({});
}

// A name stored decomposed by another tool and typed composed, or the other way round, is one
// artist and one track.
TEST_F(CatalogueTest, DecomposedInputIsFoundAsTheComposedName)
{
    struct Case {
        const char* stored;
        const char* typed;
    };
    const Case cases[] = {{"Émile", "E\u0301mile"}, {"E\u0301DITH", "édith"}, {"Ångström", "A\u030Angstro\u0308m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        conn().Close();
        {
            StockSqlite stock(DatabasePath());
            stock.exec("delete from Artiesten; delete from Tracks");
            stock.exec(QStringLiteral("insert into Artiesten (id, naam) values (1, '%1');"
                                      "insert into Tracks (id, artiest_id, titel) values (1, 1, '%1')")
                           .arg(QString::fromUtf8(c.stored)));
        }
        ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
        conn().BeginTrans();
        EXPECT_EQ(FindOrAddArtist(conn(), QString::fromUtf8(c.typed)), 1);
        EXPECT_TRUE(FindOrAddTrack(conn(), 1, QString::fromUtf8(c.typed), {}, {}).reused);
        conn().CommitTrans();
        conn().Close();
    }
}

// The exit purge skips its check of the tables when this program found them sound and no other
// connection has written since: the stamp says so at the opening, the write mark afterwards.
TEST_F(CatalogueTest, TheFileIsKnownSoundOnlyWhileNoOtherProcessWrote)
{
    conn().Close();
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened); // not stamped yet
    EXPECT_FALSE(TablesKnownSound().Holds(conn()));
    CloseCatalogue(nullptr); // the exit purge checks, and the file is stamped
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
    EXPECT_TRUE(TablesKnownSound().Holds(conn()));
    EXPECT_TRUE(KeysKnownCurrent().Holds(conn()));
    StockSqlite(DatabasePath()).exec("insert into Artiesten (id, naam) values (1, 'A')");
    EXPECT_FALSE(TablesKnownSound().Holds(conn()));
    EXPECT_FALSE(KeysKnownCurrent().Holds(conn()));
    CloseCatalogue(nullptr);
    ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
    EXPECT_FALSE(TablesKnownSound().Holds(conn())) << "another process wrote: the stamp no longer matches";
    EXPECT_TRUE(Messages().shown.isEmpty());
}
