/*
 * The constructor switches the connection to write-ahead-log mode, writes one row of its own and
 * notes which files it locks. ExpectLogKept then checks, with the stock tool as the other process,
 * that those locks, the row and the log all remain, and that the tool's later change outlives the
 * close.
 */
#include "tests/support/log_kept.h"

#include "tests/support/process_locks.h"
#include "tests/support/stock_tool.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The one id that the insert, the reads and the tool's update all share, so each of them reaches
// the program's row.
constexpr int kRow = 900;

} // namespace

LogKeptCheck::LogKeptCheck(db::Connection& connection) : connection_(connection), path_(connection.Path())
{
    // The switch comes before the insert, so the row is committed into the -wal log and not into
    // the main file.
    connection_.Execute(QStringLiteral("pragma journal_mode = wal"));
    connection_.Execute(QStringLiteral("insert into Artiesten (id, naam) values (?, 'Saved by the program')"), {kRow});
    // Noted after the insert, while the change sits in the log; two files are expected, the
    // catalogue and its -shm index.
    locked_ = FilesLocked({path_, path_ + QStringLiteral("-shm")});
    EXPECT_EQ(locked_.size(), 2);
}

void LogKeptCheck::ExpectLogKept()
{
    EXPECT_EQ(FilesLocked({path_, path_ + QStringLiteral("-shm")}), locked_) << "a lock was dropped";
    EXPECT_EQ(StockTool(path_, QStringLiteral("select naam from Artiesten where id = %1").arg(kRow)),
              "Saved by the program");
    EXPECT_TRUE(QFile::exists(path_ + QStringLiteral("-wal"))) << "another process took the log for unused";
    // The tool commits this update before the connection closes; the read after the close shows
    // whether the close kept it.
    StockTool(path_, QStringLiteral("update Artiesten set naam = 'Changed elsewhere' where id = %1").arg(kRow));
    connection_.Close();
    EXPECT_EQ(StockTool(path_, QStringLiteral("select naam from Artiesten where id = %1").arg(kRow)),
              "Changed elsewhere")
        << "the other process's committed change was lost at the close";
    EXPECT_EQ(StockTool(path_, QStringLiteral("pragma integrity_check")), "ok");
}
