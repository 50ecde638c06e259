#pragma once

#include "platform/catalogue/knownsince.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

enum class StoredTitle { AsLoaded, ChangedElsewhere };

// What a window loaded of a stored CD title or MP3 collection: the rows its save replaces, as
// they were read, and where the file stood then against other connections' writes. The window
// takes it when it loads what it shows (before its own reads, so that a write between the two
// shows as a change rather than passing unseen) and its save hands it to CheckStoredTitle.
class LoadedTitle {
public:
    enum class Of { Compilation, Album, Collection };

    // Nothing stored was loaded (a title not saved yet).
    LoadedTitle() = default;

    // One read of the row `id` with what a save of it replaces: for a CD title its type, name,
    // artist, genre and hit year, and the placements of disc `disc` with the tracks and artists
    // they name; for a collection its folder and name with its files.
    static LoadedTitle Read(db::Connection& connection, Of of, qint64 id, int disc = 0);

    // A CD title as a list showed it, by name only: a save that adds to it replaces nothing of
    // it, so only that the id still names that title matters. `listedAt` is the write mark taken
    // before the list was read.
    static LoadedTitle Listed(Of of, qint64 id, const QString& name, const db::Connection::WriteMark& listedAt);

    qint64 Id() const { return id_; }

private:
    friend StoredTitle CheckStoredTitle(db::Connection& connection, const LoadedTitle& loaded);

    const QString& table() const;
    // Another row under the same id: nothing of the loaded title is left in it.
    bool IsOtherTitle(const LoadedTitle& stored) const;

    Of of_ = Of::Compilation;
    qint64 id_ = 0;
    int disc_ = 0;
    bool found_ = false;     // the row existed when read
    bool namesOnly_ = false; // made by Listed: the header holds the name alone
    KnownSince since_{KnownSince::Rollbacks::Keep};
    QVariantList header_; // CD title: type, name, artist, genre, hit year; collection: folder, name
    QList<QVariantList> rows_; // placements: number, artist, title, genre, hit year; files: number, name
};

// The rule every save of a stored CD title or collection runs inside its transaction, before it
// writes anything. Throws DeletedElsewhereError when the row is gone or another title now holds
// its id (deleted elsewhere and its id taken by a new one): nothing of it would be the user's.
// Tells ChangedElsewhere when another program changed the title since the window loaded it: the
// save would revert that change, so the window asks before it writes. While no other connection
// has written the file since the load, this costs RequireStoredRow's one lookup; otherwise one
// read of the title's rows.
StoredTitle CheckStoredTitle(db::Connection& connection, const LoadedTitle& loaded);
