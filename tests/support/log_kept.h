#pragma once

#include "platform/db/connection.h"

// The open catalogue in write-ahead-log mode, holding a change of the connection's own in its log
// (as the program holds one between checkpoints), for a test of what the program does beside it.
// Once it has run, ExpectLogKept checks it as another process meets the file: the connection's
// locks (/proc/locks) are all still there, a read by the stock sqlite3 tool leaves the log in
// place, and a change the tool commits then survives the connection's close, the program's exit.
class LogKeptCheck {
public:
    explicit LogKeptCheck(db::Connection& connection);
    // Closes the connection.
    void ExpectLogKept();

private:
    db::Connection& connection_;
    QString path_;
    QStringList locked_; // of the catalogue and its log's index, those the connection locks
};
