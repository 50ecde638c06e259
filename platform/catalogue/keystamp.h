#pragma once

#include "platform/db/connection.h"

#include <QString>

// Checking the stored folded keys reads every name and title, which on a large catalogue costs
// more than the rest of the start-up. The program therefore leaves a stamp on the file (an
// extended attribute) naming the state in which it last closed it with every key current. A write
// by any other tool moves the header's change counter and the file's modification time, so the
// stamp stops matching and the next opening checks the keys again. So does a build that folds
// keys by another rule.

// The open file's state and the connection's mark against other writers, read together under one
// read lock.
// The stamp is empty when the file cannot vouch for its state: a file written ahead into a log
// keeps other writers' changes outside the file, and a file that cannot be read or examined.
struct FileState {
    QString stamp;
    db::Connection::WriteMark mark;
};
FileState ReadFileState(db::Connection& connection);

// Whether the program left the file at `path` in the state `stamp` with every key current.
bool KeysKnownCurrent(const QString& path, const QString& stamp);
// Notes that the file at `path` is in the state `stamp` with every key current; an empty stamp
// withdraws the note. A file system without extended attributes keeps no note: every opening
// then checks the keys.
void MarkKeysCurrent(const QString& path, const QString& stamp);
