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
    // they name; for a collection its folder and name with its files. Of a CD title's other discs
    // only the few placements it is also known by come with it (see CheckStoredTitle): what the
    // read costs is the shown disc, however many discs the title has.
    static LoadedTitle Read(db::Connection& connection, Of of, qint64 id, int disc = 0);

    // A CD title or collection as a list showed it, by name only: a save that adds to it replaces
    // nothing of it, so only that the id still names that title matters. `listedAt` is the write
    // mark taken before the list was read.
    static LoadedTitle Listed(Of of, qint64 id, const QString& name, const db::Connection::WriteMark& listedAt);

    qint64 Id() const { return id_; }
    // Whether the row existed when read, and a CD title's own fields as read (invalid when NULL):
    // what its window shows, from the read its save compares against.
    bool Found() const { return found_; }
    enum class Field { Type, Name, Artist, Genre, HitYear };
    QVariant Stored(Field field) const { return header_.value(int(field)); }

private:
    friend StoredTitle CheckStoredTitle(db::Connection& connection, const LoadedTitle& loaded);
    friend void CheckShownBeforeDelete(db::Connection& connection, const LoadedTitle& shown);

    // Read, with the placements of the other discs the title is known by or without them (a title
    // as stored now, which only the loaded one's are looked up against).
    static LoadedTitle read(db::Connection& connection, Of of, qint64 id, int disc, bool withKnownBy);
    const QString& table() const;
    // Another row under the same id: nothing of the loaded title is left in it. `stored` is the
    // row as it is now, read as this one was; the placements are looked up in the catalogue.
    bool IsOtherTitle(db::Connection& connection, const LoadedTitle& stored) const;

    Of of_ = Of::Compilation;
    qint64 id_ = 0;
    int disc_ = 0;
    bool found_ = false;     // the row existed when read
    bool namesOnly_ = false; // made by Listed: the header holds the name alone
    KnownSince since_{KnownSince::Rollbacks::Keep};
    QVariantList header_; // CD title: type, name, artist, genre, hit year; collection: folder, name
    QList<QVariantList> rows_; // placements of the disc: number, artist, title, genre, hit year; files: number, name
    // A CD title's placements it is known by: the shown disc's and the first and last few of its
    // other discs, each as own id, disc, number, artist, title.
    QList<QVariantList> knownBy_;
};

// The rule every save of a stored CD title or collection runs inside its transaction, before it
// writes anything. Throws DeletedElsewhereError when the row is gone or another title now holds
// its id (deleted elsewhere and its id taken by a new one): nothing of it would be the user's.
// Tells ChangedElsewhere when another program changed the title since the window loaded it: the
// save would revert that change, so the window asks before it writes. While no other connection
// has written the file since the load, this costs RequireStoredRow's one lookup; otherwise one
// read of the title's rows.
//
// A title is known by what a new row under a reused id cannot copy: its type, then its name or
// one of its placements (the same track number, artist and title, on the same disc or in the same
// stored row) or one of its files. The placements are those of the shown disc and, so that a title
// renamed elsewhere stays the same title changed when the shown disc is new or was emptied
// elsewhere, the first and last few of its other discs: every placement of a title of a few discs,
// a bounded number of a larger one, so that neither the load nor the check grows with the discs
// the window does not show. A title of the other type, or one with another name that places none
// of those as the loaded one did, is another title.
StoredTitle CheckStoredTitle(db::Connection& connection, const LoadedTitle& loaded);

// The rule every delete of a stored CD title, collection or disc runs inside its transaction,
// before it deletes anything: the row is still the one its window showed, or nothing is deleted.
// A title or collection from a list (Listed) still has the listed name (and a CD title its type);
// a disc (Read with that disc) still belongs to the same title and holds every placement as
// loaded. Throws DeletedElsewhereError otherwise: the id or the disc number now names what the
// window never showed (another program deleted the row and a new one took its id, or renamed it,
// or deleted a disc and numbered the later ones down). Always one read of the row, whatever the
// write mark says: a delete cannot be asked about afterwards.
void CheckShownBeforeDelete(db::Connection& connection, const LoadedTitle& shown);
