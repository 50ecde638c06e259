#pragma once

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
