#pragma once

#include "platform/catalogue/loadedtitle.h"
#include "platform/db/recordset.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// Reading and writing one MP3 collection of the catalogue: its folder and name in
// MP3Collections, its ordered files in MP3Files.
namespace mp3 {

// The id of a collection that is not yet in the catalogue.
constexpr qint64 NewCollectionId = -999;

struct CollectionHeader {
    bool found = false;
    QString folder;
    QString title;
};

CollectionHeader LoadCollectionHeader(db::Connection& connection, qint64 collectionId);
// The collection's files by number, then name, as a detached file list (tag fields filled with
// the file name until the tags are read).
db::Recordset LoadFileList(db::Connection& connection, qint64 collectionId);

struct CollectionSave {
    bool inserting = false;     // a new collection
    qint64 collectionId = 0;    // the id of an existing collection
    bool headerChanged = false; // folder or name differ from what was loaded
    bool filesChanged = false;  // the file list differs from what was loaded
    QString folder;
    QString title;
    LoadedTitle loaded; // the stored collection as the window loaded it
};

// Writes what changed in one transaction and returns the collection's id (new for an insert).
// A stored collection another program changed since it was loaded is written only when the
// user says so; nothing when the user keeps the window as it is. Throws db::DbError after
// rolling the transaction back (DeletedElsewhereError when the collection is gone or another
// one took its id).
std::optional<qint64> SaveCollection(db::Connection& connection, const CollectionSave& save, db::Recordset& files);

} // namespace mp3
