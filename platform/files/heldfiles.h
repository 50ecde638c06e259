#pragma once

#include <QString>

// While a database connection of this process has a file open, nothing else in the process opens
// that file or the files the engine keeps beside it (its write-ahead log "-wal", the log's index
// "-shm", its journal "-journal") by a descriptor of its own, not even to read a byte: closing any
// descriptor of a file drops every POSIX lock the process holds on it, the engine's included.
// Another process would then take the file for unused, checkpoint and delete the write-ahead log
// under the connection, or write in the middle of its transaction; a write onto the log or its
// index destroys changes outright.
//
// OpenRegularFile, the door of every read by path, refuses such a file before it opens it; doors
// that open by path elsewhere (libcdio, SQLite, Qt) ask IsOpenByAConnection first. The engine's
// own second connection to the held file itself is safe: it shares the first one's descriptor.

// The connection `holder` has the file at `path` open, or no longer has any file open.
void HoldFile(const void* holder, const QString& path);
void ReleaseFile(const void* holder);

enum class HeldFile {
    None,
    Database,  // a file a connection has open, under any name
    Companion, // a file the engine keeps beside one, made yet or not
};
HeldFile HeldFileAt(const QString& path);

// Whether `path` names a file a connection holds or one beside it: such a file is not to be opened.
inline bool IsOpenByAConnection(const QString& path) { return HeldFileAt(path) != HeldFile::None; }
