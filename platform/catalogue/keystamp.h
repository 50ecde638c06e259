#pragma once

#include "platform/db/connection.h"

#include <QString>

// Checking the stored folded keys reads every name and title, and checking the tables the exit
// purge reads reads every row; on a large catalogue either costs more than the rest of the start-up
// or the exit. The program therefore leaves a stamp on the file naming the state in which it last
// closed it with every key current and its tables found sound. A write by any other tool moves
// the header's change counter and the file's modification time, so the stamp stops matching and
// the next opening checks again. So does a build that folds keys by another rule.
//
// This relies on Linux: the state is read with stat() (st_mtim, st_ino) and the stamp is kept in
// an extended attribute (user.*). Where those are missing no stamp is kept, and every opening
// checks.

// The open file's state and the connection's mark against other writers, read together: the
// mark is read before and after the state, and a state another connection may have changed in
// between is not vouched for. The stamp is empty when the file cannot vouch for its state: a file
// written ahead into a log keeps other writers' changes outside the file, and a file that cannot
// be read or examined.
struct FileState {
    QString stamp;
    db::Connection::WriteMark mark;
};
FileState ReadFileState(db::Connection& connection);

// Whether the program left the file at `path` in the state `stamp`, keys current and tables sound.
bool StateKnownSound(const QString& path, const QString& stamp);
// Notes that the file at `path` is in the state `stamp` with every key current and its tables
// sound; an empty stamp withdraws the note. A file system without extended attributes keeps no
// note: every opening then checks.
void MarkStateKnownSound(const QString& path, const QString& stamp);
