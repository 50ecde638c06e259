#pragma once

#include "platform/db/dberror.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class Connection;
class Recordset;
}

// The rules every writer of the catalogue follows, for the program and for the component
// libraries alike. They run inside the writer's transaction and throw db::DbError on failure.

// The row a save was about to write into is gone: another process deleted it (a CD title from
// CDTitels, a collection from MP3Collections) while it was open here, and maybe gave its id to a
// new row. A delete throws it too when the row is no longer the one its window showed
// (CheckShownBeforeDelete, loadedtitle.h).
class DeletedElsewhereError : public db::DbError {
public:
    DeletedElsewhereError(const QString& table, qint64 id);
    const QString& table() const { return table_; }

private:
    QString table_;
};
constexpr int kRecordDeleted = 3167;

// Inside a save's transaction, before it writes anything that belongs to the row: throws
// DeletedElsewhereError when the row with `id` no longer exists, so that the save rolls back
// instead of storing rows that belong to nothing. A save of what a window loaded runs the whole
// check, CheckStoredTitle (loadedtitle.h), which also finds another row under the same id.
void RequireStoredRow(db::Connection& connection, const QString& table, qint64 id);

// The table's largest id plus 1, or 1 for an empty table; never an id that rows of another table
// still name (a title's placements, a track's placements, an artist's tracks and titles, a
// collection's files), so that a new row inherits nothing of a row another program deleted alone.
// Past the top of the id range (another program may have stored the largest id there is) it is
// the lowest id above 0 that no row holds or names.
qint64 NextFreeId(db::Connection& connection, const QString& table);

// The ids NextFreeId would give one after another were each stored before the next is asked
// for, for a writer that fixes several new ids before it writes any of them (the text import).
class FreeIds {
public:
    FreeIds(db::Connection& connection, const QString& table);
    qint64 Next();

private:
    db::Connection& connection_;
    QString table_;
    bool started_ = false;
    qint64 largestUsed_ = 0; // when the first id was asked for
    qint64 last_ = 0;        // the id handed out last
};

// The statements through which every writer adds an artist (id, name) or a track (id, artist id,
// title, genre, hit year): they store the row's lookup key with it (see catalogueform.h).
const QString& InsertArtistSql();
const QString& InsertTrackSql();
// The same for a CD title (id, title, artist id, type, genre, hit year), and for a change of a
// stored title's title, genre and hit year (id, title, genre, hit year; with TitleArtist::Set also
// its artist id, the fifth value).
const QString& InsertCdTitleSql();
enum class TitleArtist { Kept, Set };
const QString& UpdateCdTitleSql(TitleArtist artist);

// The lookups by name below first bring the stored keys up to date when another connection has
// written the file (see KeepStoredKeysCurrent).

// The ids (column ID) of the artists whose name equals `name` without regard to case.
db::Recordset ArtistsNamed(db::Connection& connection, const QString& name);

// The ids (column ID) of the CD titles whose title equals `title` without regard to case, in the
// order of their ids: only those of the type `cdType` when it is given, only those of the artist
// `artistId` when it is valid.
db::Recordset CdTitlesNamed(db::Connection& connection, const QString& title, const QString& cdType = {},
                            const QVariant& artistId = {});

// An artist by name (without regard to case); reused only when exactly one row has the name.
qint64 FindOrAddArtist(db::Connection& connection, const QString& name);

struct TrackLookup {
    qint64 id = 0;
    bool reused = false;
    QVariant storedGenre;  // of the reused row; NULL when none
    QVariant storedHitYear;
};
// A track by artist and title (title without regard to case); reused only when exactly one row
// matches. Genre and hit year are written as given to a new row: NULL when invalid or empty.
TrackLookup FindOrAddTrack(db::Connection& connection, qint64 artistId, const QString& title,
                           const QVariant& genre, const QVariant& hitYear);

// A reused track whose genre or hit year differs from the entered ones is updated at once when
// no other CD title places it, else only when `askUser` (the writer's yes/no question) says yes.
// Returns true when the track was updated.
bool UpdateSharedTrack(db::Connection& connection, qint64 trackId, qint64 cdTitleId, const QVariant& genre,
                       const QVariant& hitYear, const QVariant& storedGenre, const QVariant& storedHitYear,
                       const std::function<bool()>& askUser);

// An empty text stored as NULL.
QVariant NullIfEmpty(const QVariant& value);
