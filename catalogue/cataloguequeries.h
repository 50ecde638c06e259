#pragma once

#include "platform/db/recordset.h"

#include <QString>

namespace db {
class Connection;
}

// The queries behind the catalogue window's three lists and its track count. Each list's first
// field is the row id the window reads back from the selected row.

// Compilations: Id, Titel, ordered by title.
QString CompilationListSql();
// Albums with the name of their artist: Id, Artiest, Titel, ordered by title. An album whose
// artist row is missing is left out.
QString AlbumListSql();
// MP3 collections: Id, Map, Album, ordered by name.
QString CollectionListSql();
QString TrackCountSql();

db::Recordset OpenCompilationList(db::Connection& connection);
db::Recordset OpenAlbumList(db::Connection& connection);
db::Recordset OpenCollectionList(db::Connection& connection);
// The number of rows of Tracks; 0 when the count reads NULL.
int CountTracks(db::Connection& connection);
