#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <vector>

// The editor's in-memory list of one collection's files: one record per file, numbered 1 to n
// in record order, with the tag texts the last tag pass read.
namespace mp3 {

// The longest folder or relative file name the catalogue keeps (its map and filename columns).
constexpr int MaxNameLength = 255;

// The fields in list column order: Volgnummer, FileName, the ten tag fields Album to Comments
// (tagfields.h), DoesFileExist, ID.
const QStringList& FileListFields();
// The list column (and the list item's sub-item) of a field.
int FileListColumn(const QString& field);

// An empty file list with the fields above.
db::Recordset NewFileList();

// Appends a file at the end, numbered after the rows before it.
void AppendFile(db::Recordset& list, const QString& relativeName);

// The path of `fullPath` relative to `folder`, or the empty text when the file does not lie
// below that folder.
QString RelativeName(const QString& folder, const QString& fullPath);
// The full path of a relative name below the folder; the empty text when the name would lead
// out of the folder (an absolute name or a ".." part), so that such a name is never reached.
QString FullPath(const QString& folder, const QString& relativeName);

// Removes the rows of the given numbers in one pass; the rows left are numbered 1 to n again in
// their order.
void DeleteRows(db::Recordset& list, const std::vector<int>& numbers);
// Moves row `source` to position `target`: it takes the target's number and the rows that stood
// from there on follow it in their order.
void MoveRow(db::Recordset& list, int source, int target);

// True when the numbers or relative names differ from the list as loaded; tags do not count.
bool HasRecordSetChanged(const db::Recordset& list, const db::Recordset& snapshot);

// Reads the tag of every listed file into its row; a missing file gets "n" and "?" in every tag
// field, a file whose tag cannot be read counts as an empty tag. Returns true when every file
// was found.
bool ReadTags(db::Recordset& list, const QString& folder);

} // namespace mp3
