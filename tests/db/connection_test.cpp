#include "platform/db/connection.h"
#include "platform/files/regularfile.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/process_locks.h"
#include "tests/support/readonly_file.h"
#include "tests/support/stock_tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using db::Connection;
using db::DbError;

TEST_F(CatalogueTest, NestedTransactionsActOnTheInnermostLevel)
{
    conn().BeginTrans();
    conn().Execute("insert into Artiesten (id, naam) values (1, 'Outer')");
    conn().BeginTrans();
    conn().Execute("insert into Artiesten (id, naam) values (2, 'Inner')");
    conn().RollbackTrans();
    EXPECT_EQ(count("Artiesten"), 1);
    conn().BeginTrans();
    conn().Execute("insert into Artiesten (id, naam) values (3, 'Inner kept')");
    conn().CommitTrans();
    conn().CommitTrans();
    EXPECT_EQ(count("Artiesten"), 2);
    EXPECT_EQ(conn().TransactionLevel(), 0);

    conn().BeginTrans();
    conn().Execute("insert into Artiesten (id, naam) values (4, 'Outer 2')");
    conn().BeginTrans();
    conn().Execute("insert into Artiesten (id, naam) values (5, 'Inner 2')");
    conn().CommitTrans();
    conn().RollbackTrans(); // the outer rollback drops the committed inner level too
    EXPECT_EQ(count("Artiesten"), 2);
}

TEST_F(CatalogueTest, FailuresFillTheErrorCollection)
{
    EXPECT_THROW(conn().Execute("select * from NoSuchTable"), DbError);
    ASSERT_EQ(conn().Errors().size(), 1);
    EXPECT_TRUE(conn().Errors().front().description.contains("NoSuchTable"));
    EXPECT_THROW(conn().CommitTrans(), DbError);
    EXPECT_THROW(conn().Execute("insert into Artiesten (id, naam) values (?, ?)", {1}), DbError);
}

TEST_F(CatalogueTest, BoundValuesKeepNullApartFromEmpty)
{
    conn().Execute("insert into CDTitels (id, titel, artiest_id, cd_type, genre, hitjaar) values (?, ?, ?, ?, ?, ?)",
                   {1, QString("It's \"quoted\"; drop table x"), QVariant(), "V", QString(""), QVariant()});
    db::Recordset rs = conn().OpenRecordset("select * from CDTitels");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("TITEL"), "It's \"quoted\"; drop table x");
    EXPECT_TRUE(rs.IsNull("Artiest_Id"));
    EXPECT_FALSE(rs.IsNull("genre"));
    EXPECT_EQ(rs.Text("genre"), "");
    EXPECT_THROW(rs.Value("nosuchfield"), DbError);
}

TEST(ConnectionOpen, MissingFileIsNeverCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Dovovor4.qvl");
    Connection c;
    EXPECT_THROW(c.Open(path), DbError);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(c.IsOpen());
    EXPECT_THROW(c.Execute("select 1"), DbError);
    EXPECT_EQ(c.Errors().front().number, 3704);
}

TEST(ConnectionOpen, AFileThatIsNotACatalogueFailsAtOpen)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.qvl");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    EXPECT_THROW(c.Open(junk, {"Artiesten"}), DbError);
    EXPECT_FALSE(c.IsOpen());
    ASSERT_FALSE(c.Errors().isEmpty());

    // A database without the catalogue's tables is not a catalogue either.
    const QString empty = dir.filePath("empty.qvl");
    ASSERT_TRUE(CopyEmptyCatalogue(empty));
    Connection ok;
    EXPECT_NO_THROW(ok.Open(empty, {"Artiesten", "CDTitels"}));
    ok.Close();
    Connection wrong;
    EXPECT_THROW(wrong.Open(empty, {"Artiesten", "Bestaatniet"}), DbError);
    EXPECT_TRUE(wrong.Errors().front().description.contains("Bestaatniet"));
}

TEST(ConnectionOpen, ReadOnlyRefusesEveryChangeAndStillKnowsACatalogue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.qvl");
    ASSERT_TRUE(CopyEmptyCatalogue(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    Connection c;
    c.Open(path, {"Artiesten"}, Connection::Access::ReadOnly);
    EXPECT_EQ(c.Scalar("select count(*) from Artiesten").toInt(), 0);
    EXPECT_THROW(c.Execute("insert into Artiesten (id, naam) values (1, 'ABBA')"), DbError);
    EXPECT_EQ(c.Errors().front().number & 0xff, SQLITE_READONLY);
    EXPECT_THROW(c.Execute("create table x (a)"), DbError);
    c.Close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();

    const QString junk = dir.filePath("junk.qvl");
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write(QByteArray(4096, 'x'));
    j.close();
    EXPECT_THROW(c.Open(junk, {"Artiesten"}, Connection::Access::ReadOnly), DbError);
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.Errors().isEmpty());
}

// A read-only opening reads like any other connection, with the engine's locks, so that another
// program's checkpoint never changes the file under it and its log stays while it reads. Only in a
// folder that cannot be written, where the engine can keep no index of the log and no writer can
// start one, is the file read as one that cannot change, without locks.
TEST(ConnectionOpen, AReadOnlyOpeningGoesWithoutLocksOnlyWhereItsFolderCannotBeWritten)
{
    for (const bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "writable folder");
        QTemporaryDir dir;
        const QString path = dir.filePath("old.qvl");
        ASSERT_TRUE(CopyEmptyCatalogue(path));
        StockTool(path, "pragma journal_mode = wal; insert into Artiesten (id, naam) values (1, 'A')");
        std::optional<ReadOnlyFile> readOnly;
        if (folderReadOnly) {
            readOnly.emplace(dir.path());
            if (!readOnly->done())
                GTEST_SKIP() << "this file system cannot make the folder read-only";
        }
        Connection old;
        old.Open(path, {"Artiesten"}, Connection::Access::ReadOnly);
        EXPECT_TRUE(old.IsReadOnly());
        old.BeginTrans();
        EXPECT_EQ(old.Scalar("select count(*) from Artiesten").toInt(), 1);
        EXPECT_EQ(LocksHeldOn({path, path + "-shm"}) > 0, !folderReadOnly);
        old.CommitTrans();
        if (!folderReadOnly) {
            StockTool(path, "insert into Artiesten (id, naam) values (2, 'B')");
            EXPECT_TRUE(QFile::exists(path + "-wal")) << "the tool took the file for unused";
            EXPECT_EQ(old.Scalar("select count(*) from Artiesten").toInt(), 2);
        }
        old.Close();
        readOnly.reset();
        EXPECT_EQ(StockTool(path, "pragma integrity_check"), "ok");
    }
}

// The files the engine keeps beside an open catalogue are the catalogue too, under any name and
// before the engine has made them: a text or a report written onto the log would destroy it. The
// door of every read by path refuses them before it opens them, and no connection opens one of
// them as a database (a second one to the catalogue itself shares the first one's descriptor).
TEST(ConnectionFiles, TheFilesBesideAnOpenCatalogueCountAsIt)
{
    QTemporaryDir dir, elsewhere;
    const QString path = dir.filePath("Dovovor4.qvl");
    ASSERT_TRUE(CopyEmptyCatalogue(path));
    ASSERT_EQ(StockTool(path, "pragma journal_mode = wal"), "wal");
    ASSERT_TRUE(QFile::link(path + "-wal", dir.filePath("log.txt")));
    ASSERT_TRUE(QFile::link(path + "-journal", dir.filePath("journal.pdf"))); // leads nowhere yet
    ASSERT_TRUE(QFile::link(path, dir.filePath("song.mp3")));
    ASSERT_TRUE(QFile::link(dir.path(), elsewhere.filePath("folder"))); // another name of the folder
    Connection c;
    c.Open(path, {"Artiesten"});
    ASSERT_TRUE(QFile::exists(path + "-wal") && QFile::exists(path + "-shm"));
    ASSERT_FALSE(QFile::exists(path + "-journal"));
    const std::pair<QString, bool> cases[] = {
        {path, true},
        {path + "-wal", true},
        {path + "-shm", true},
        {path + "-journal", true},
        {dir.filePath("log.txt"), true},
        {dir.filePath("journal.pdf"), true},
        {dir.filePath("song.mp3"), true},
        {elsewhere.filePath("folder/Dovovor4.qvl-journal"), true},
        {path + "-walx", false},
        {dir.filePath("Dovovor4.qvl.txt"), false},
        {elsewhere.filePath("Dovovor4.qvl-wal"), false},
    };
    const QStringList locked = FilesLocked({path, path + "-shm"});
    for (const auto& [name, held] : cases) {
        EXPECT_EQ(db::IsOpenByAConnection(name), held) << qPrintable(name);
        const int fd = OpenRegularFile(name, O_RDONLY);
        if (held) {
            EXPECT_EQ(fd, -1) << qPrintable(name);
            EXPECT_EQ(errno, EBUSY) << qPrintable(name);
        }
        if (fd >= 0)
            ::close(fd);
        Connection other;
        if (HeldFileAt(name) == HeldFile::Companion && QFileInfo::exists(name))
            EXPECT_THROW(other.Open(name), DbError) << qPrintable(name);
    }
    Connection second;
    second.Open(dir.filePath("song.mp3"), {"Artiesten"}, Connection::Access::ReadOnly);
    second.Close();
    EXPECT_EQ(FilesLocked({path, path + "-shm"}), locked) << "a lock was dropped";
    c.Close();
    for (const auto& [name, held] : cases)
        EXPECT_FALSE(db::IsOpenByAConnection(name)) << qPrintable(name);
}

// The owner hears of the outermost transaction only: its begin, and its end by commit, by
// rollback, or by the connection closing under it.
TEST(ConnectionTransactionHook, ToldOfTheOutermostBeginAndEndOnly)
{
    static QList<bool> told;
    told.clear();
    QTemporaryDir dir;
    const QString path = dir.filePath("hook.qvl");
    ASSERT_TRUE(CopyEmptyCatalogue(path));
    Connection connection([](bool open) { told << open; });
    connection.Open(path);
    connection.BeginTrans();
    connection.BeginTrans();
    connection.CommitTrans();
    EXPECT_EQ(told, QList<bool>{true});
    connection.CommitTrans();
    connection.BeginTrans();
    connection.BeginTrans();
    connection.RollbackTrans();
    connection.RollbackTrans();
    connection.BeginTrans();
    connection.Close();
    EXPECT_EQ(told, (QList<bool>{true, false, true, false, true, false}));
}
