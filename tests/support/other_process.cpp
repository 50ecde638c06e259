#include "tests/support/other_process.h"

#include "platform/db/connection.h"

#include <QStandardPaths>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>

OtherProcess::OtherProcess(const QString& path)
{
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                              nullptr),
              SQLITE_OK);
}

OtherProcess::~OtherProcess()
{
    if (holder_.joinable())
        holder_.join();
    sqlite3_close(handle_);
}

void OtherProcess::exec(const QString& statements)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle_, statements.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
}

void OtherProcess::holdWriteLock(int milliseconds)
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    holder_ = std::thread([this, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // The program's waiting writer takes a read lock for a moment at each retry; a commit that
        // met one would fail at once and keep the lock until the writer's wait ran out.
        sqlite3_busy_timeout(handle_, 10000);
        EXPECT_EQ(sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    });
}

StockToolLock::StockToolLock(const QString& path, const char* begin)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(tool.isEmpty()) << "the sqlite3 tool is missing (scripts/setup.sh installs it)";
    tool_.start(tool, {path});
    EXPECT_TRUE(tool_.waitForStarted());
    // The begin takes the lock at once; the tool answers the select once it holds it.
    tool_.write(QByteArray(begin) + ";\nselect 'held';\n");
    QByteArray out;
    while (!out.contains("held") && tool_.waitForReadyRead(10000))
        out += tool_.readAllStandardOutput();
    EXPECT_TRUE(out.contains("held")) << tool_.readAllStandardError().toStdString();
}

StockToolLock::~StockToolLock()
{
    tool_.write("COMMIT;\n.quit\n");
    tool_.closeWriteChannel();
    EXPECT_TRUE(tool_.waitForFinished(10000));
}

bool WaitMayHaveRunOut(const QElapsedTimer& sinceBefore)
{
    return std::chrono::milliseconds(sinceBefore.elapsed()) >= db::kLockWaitTimeout;
}
