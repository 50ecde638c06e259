#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <thread>

struct sqlite3;

// Another process on the catalogue file, as the stock sqlite3 tool or a second copy of the program
// would be: a connection of the stock library, with nothing of the program's registered.
class OtherProcess {
public:
    explicit OtherProcess(const QString& path);
    ~OtherProcess();
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Runs statements separated by ';'; a failure fails the test.
    void exec(const QString& statements);
    // Takes the write lock now (BEGIN IMMEDIATE) and, from a thread of its own, keeps it for
    // `milliseconds` before committing. The destructor waits for the thread.
    void holdWriteLock(int milliseconds);

private:
    sqlite3* handle_ = nullptr;
    std::thread holder_;
};

// The stock sqlite3 tool, a process of its own, holding a lock on the file from its construction
// to its destruction: `begin` is the statement that takes it ("BEGIN EXCLUSIVE" keeps readers
// out of a file in the rollback journal mode, "BEGIN IMMEDIATE" keeps writers out).
class StockToolLock {
public:
    StockToolLock(const QString& path, const char* begin);
    ~StockToolLock();
    StockToolLock(const StockToolLock&) = delete;
    StockToolLock& operator=(const StockToolLock&) = delete;

private:
    QProcess tool_;
};

// Whether a wait of the program's on a lock that nothing lets go (StockToolLock's), begun after
// `sinceBefore` started, may have run out by now (db::kLockWaitTimeout): a wait that ended sooner
// was stopped. A slow or busy machine only makes a stopped wait end later, nowhere near that bound.
bool WaitMayHaveRunOut(const QElapsedTimer& sinceBefore);
