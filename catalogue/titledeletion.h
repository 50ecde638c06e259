#pragma once

#include <QtGlobal>

class LoadedTitle;
class QWidget;
struct EditorKind;
namespace db {
class Connection;
} // namespace db

// Deleting a CD title or an MP3 collection from the catalogue window.

// The title's placements, then the title row, in one transaction, once CheckShownBeforeDelete
// found the row still the one `listed` (DeletedElsewhereError otherwise, nothing deleted). On
// failure the transaction is rolled back and the error thrown on. The title's tracks and artists
// are left to the purge.
void DeleteTitleRows(db::Connection& connection, const LoadedTitle& listed);
// The collection's files, then the collection row, in one transaction, checked alike; the files
// on disk stay.
void DeleteCollectionRows(db::Connection& connection, const LoadedTitle& listed);

// An open editor of the record would later write rows for a record that no longer exists: when
// there is one, says so (the text of `messageKey`), brings that editor to the front and returns
// true.
bool RefuseWhileEditorOpen(const EditorKind& kind, qint64 id, const char* messageKey);
