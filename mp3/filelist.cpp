/*
 * Builds and edits the collection window's in-memory file list, a record set with the
 * FileListFields columns whose Volgnummer numbers the rows 1 to n in record order. AppendFile,
 * DeleteRows and MoveRow keep that numbering; the last two go through keepInOrder, which keeps a
 * chosen row order and renumbers the rows. RelativeName and FullPath convert between the stored
 * relative names and paths below the collection folder. ReadTags fills each row's tag columns from
 * the file at its full path, and HasRecordSetChanged compares only numbers and names with a
 * snapshot.
 */
#include "mp3/filelist.h"

#include "mp3/tagfields.h"
#include "platform/cddb/cddberror.h"
#include "platform/tags/id3tagobject.h"
#include "shell/fileservices.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace mp3 {

namespace {

// Keeps the rows in this order (0-based, as they stand now), numbered 1 to n.
void keepInOrder(db::Recordset& list, std::vector<int> rows)
{
    // KeepRows takes 0-based rows in the wanted order; field 0 (Volgnummer) is then rewritten so
    // that it matches record order again.
    list.KeepRows(std::move(rows));
    for (int row = 0; row < list.RecordCount(); ++row) {
        list.SetAbsolutePosition(row + 1);
        list.SetValue(0, row + 1);
    }
    // The current record is left on the first row whenever there is one.
    if (list.RecordCount() > 0)
        list.MoveFirst();
}

// A trailing slash is added unless one is there, so "/music" and "/music/" give the same prefix.
QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

const QStringList& FileListFields()
{
    // Built once: Volgnummer, FileName, the tag field names before TagFieldId, then DoesFileExist
    // and ID, so ID comes after DoesFileExist.
    static const QStringList fields = QStringList{QStringLiteral("Volgnummer"), QStringLiteral("FileName")}
                                      + TagFieldNames().mid(0, TagFieldId)
                                      + QStringList{QStringLiteral("DoesFileExist"), QStringLiteral("ID")};
    return fields;
}

int FileListColumn(const QString& field)
{
    // A field outside the list trips the assert in debug builds; otherwise -1 is returned.
    const int column = int(FileListFields().indexOf(field));
    Q_ASSERT(column >= 0);
    return column;
}

db::Recordset NewFileList()
{
    db::Recordset list;
    // Volgnummer is the only integer column; every other column holds text.
    for (const QString& name : FileListFields())
        list.Append(name, name == QLatin1String("Volgnummer") ? db::FieldType::Integer : db::FieldType::Text);
    return list;
}

void AppendFile(db::Recordset& list, const QString& relativeName)
{
    // The new number is the count before the row plus one, so a list numbered 1 to n stays so.
    const int number = list.RecordCount() + 1;
    list.AddNew();
    list.SetValue(QStringLiteral("Volgnummer"), number);
    list.SetValue(QStringLiteral("FileName"), relativeName);
}

QString RelativeName(const QString& folder, const QString& fullPath)
{
    const QString prefix = withSeparator(folder);
    // The empty text comes back for an empty folder, a path outside the folder, or the folder
    // itself. For example, "/music" with "/music/a/b.mp3" gives "a/b.mp3", while "/music/" alone
    // gives the empty text.
    if (folder.isEmpty() || !fullPath.startsWith(prefix) || fullPath.size() == prefix.size())
        return {};
    return fullPath.mid(prefix.size());
}

QString FullPath(const QString& folder, const QString& relativeName)
{
    // Empty and absolute names and any ".." part are refused, so a returned path always lies below
    // the folder.
    if (relativeName.isEmpty() || relativeName.startsWith(QLatin1Char('/')))
        return {};
    for (const QString& part : relativeName.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    return withSeparator(folder) + relativeName;
}

void DeleteRows(db::Recordset& list, const std::vector<int>& numbers)
{
    const int count = list.RecordCount();
    std::vector<bool> deleted(static_cast<size_t>(count));
    // Numbers outside 1 to count are ignored, and a repeated number just marks the same row again.
    for (const int number : numbers)
        if (number >= 1 && number <= count)
            deleted[size_t(number - 1)] = true;
    std::vector<int> kept;
    kept.reserve(size_t(count));
    for (int row = 0; row < count; ++row)
        if (!deleted[size_t(row)])
            kept.push_back(row);
    // Example: five rows with numbers {2, 4} keep rows 0, 2 and 4, which are then numbered 1, 2
    // and 3.
    keepInOrder(list, std::move(kept));
}

void MoveRow(db::Recordset& list, int source, int target)
{
    const int count = list.RecordCount();
    std::vector<int> rows(static_cast<size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    // A source or target out of range leaves the order as it is, but the rows are still
    // renumbered.
    if (source >= 1 && source <= count && target >= 1 && target <= count) {
        // Example with five rows: source 2 and target 4 rotate rows 1 to 3 into 0,2,3,1,4, while
        // source 4 and target 2 give 0,3,1,2,4.
        if (source < target)
            std::rotate(rows.begin() + (source - 1), rows.begin() + source, rows.begin() + target);
        else
            std::rotate(rows.begin() + (target - 1), rows.begin() + (source - 1), rows.begin() + source);
    }
    keepInOrder(list, std::move(rows));
}

bool HasRecordSetChanged(const db::Recordset& list, const db::Recordset& snapshot)
{
    // Rows are compared at the same position, numbers as integers and names as text; the tag
    // columns are not looked at.
    if (list.RecordCount() != snapshot.RecordCount())
        return true;
    const int number = list.FieldIndex(QStringLiteral("Volgnummer"));
    const int name = list.FieldIndex(QStringLiteral("FileName"));
    for (int row = 0; row < list.RecordCount(); ++row) {
        if (list.ValueAt(row, number).toLongLong() != snapshot.ValueAt(row, number).toLongLong()
            || list.ValueAt(row, name).toString() != snapshot.ValueAt(row, name).toString())
            return true;
    }
    return false;
}

bool ReadTags(db::Recordset& list, const QString& folder)
{
    bool allFound = true;
    if (list.RecordCount() > 0)
        list.MoveFirst();
    // Both the counter and IsEOF bound the walk, which visits the rows in record order.
    for (int i = 0; i < list.RecordCount() && !list.IsEOF(); ++i, list.MoveNext()) {
        const QString path = FullPath(folder, list.Text(QStringLiteral("FileName")));
        // A name that FullPath refuses is treated like a missing file.
        if (path.isEmpty() || !FileExists(path)) {
            list.SetValue(QStringLiteral("DoesFileExist"), QStringLiteral("n"));
            // Every field of TagFieldNames gets "?", and the result becomes false.
            for (const QString& field : TagFieldNames())
                list.SetValue(field, QStringLiteral("?"));
            allFound = false;
            continue;
        }
        list.SetValue(QStringLiteral("DoesFileExist"), QStringLiteral("y"));
        cddb::Id3TagObject tag;
        try {
            tag.LoadFromFile(path, 1);
        } catch (const cddb::CddbError&) {
            tag = cddb::Id3TagObject(); // a tag that cannot be read shows as an empty tag
        }
        const QStringList values = TagFieldValues(tag);
        // The values come in TagFieldNames order, one per field up to TagFieldCount.
        for (int f = 0; f < TagFieldCount; ++f)
            list.SetValue(TagFieldNames().at(f), values.at(f));
    }
    // The list is put back on its first row for the caller.
    if (list.RecordCount() > 0)
        list.MoveFirst();
    return allFound;
}

} // namespace mp3
