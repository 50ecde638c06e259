/*
 * Loads and saves one MP3 collection. LoadFileList returns rows ordered by number and then by file
 * name. Every file-list field after the first two is filled with the file name, so the recordset
 * already has all the columns the list shows. SaveCollection works in one transaction: it checks
 * whether another program changed the stored title, writes or updates the MP3Collections row, and
 * replaces the collection's MP3Files rows when the list changed. Any exception rolls the
 * transaction back and is rethrown to the caller.
 */
#include "mp3/collectionstore.h"

#include "mp3/filelist.h"
#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "shell/errormessages.h"

namespace mp3 {

CollectionHeader LoadCollectionHeader(db::Connection& connection, qint64 collectionId)
{
    const db::Recordset header = connection.OpenRecordset(
        QStringLiteral("select mpc.map as Folder, mpc.album as Title from mp3collections mpc where mpc.id = ?"),
        {collectionId});
    CollectionHeader result;
    // An unknown id leaves found false and both texts empty.
    if (header.RecordCount() > 0) {
        result.found = true;
        result.folder = header.Text(QStringLiteral("Folder"));
        result.title = header.Text(QStringLiteral("Title"));
    }
    return result;
}

db::Recordset LoadFileList(db::Connection& connection, qint64 collectionId)
{
    QString columns;
    // Example: with fields Volgnummer, FileName, Artist, the query gains ", mfs.filename as
    // Artist".
    for (const QString& field : FileListFields().mid(2))
        columns += QStringLiteral(", mfs.filename as %1").arg(field);
    db::Recordset list = connection.OpenRecordset(
        QStringLiteral("select mfs.volgnummer as Volgnummer, mfs.filename as FileName%1 from mp3files mfs "
                       "where mfs.collectionid = ? order by 1, 2 asc")
            .arg(columns),
        {collectionId});
    // The cursor is placed only when there is a row; an empty list is returned as it is.
    if (list.RecordCount() > 0)
        list.MoveFirst();
    return list;
}

std::optional<qint64> SaveCollection(db::Connection& connection, const CollectionSave& save, db::Recordset& files)
{
    qint64 collectionId = save.collectionId;
    connection.BeginTrans();
    try {
        // Only a stored collection is checked, and the user is asked only when this save has
        // changes. A No rolls back and returns no id, so the caller can keep the window as it is.
        if (!save.inserting && CheckStoredTitle(connection, save.loaded) == StoredTitle::ChangedElsewhere &&
            (save.headerChanged || save.filesChanged) && !AskToReplaceChangeElsewhere(true)) {
            connection.RollbackTrans();
            return std::nullopt;
        }
        // A new collection always needs its row, or its files would point at no collection.
        if (save.headerChanged || save.inserting) {
            if (save.inserting) {
                // The new id replaces save.collectionId and is the one the inserted files point to
                // and the one returned.
                collectionId = NextFreeId(connection, QStringLiteral("MP3Collections"));
                connection.Execute(QStringLiteral("INSERT INTO MP3Collections(ID,MAP,ALBUM) VALUES (?, ?, ?)"),
                                   {collectionId, save.folder, save.title});
            } else {
                connection.Execute(QStringLiteral("Update MP3Collections set MAP = ?, ALBUM = ? WHERE ID = ?"),
                                   {save.folder, save.title, collectionId});
            }
        }
        if (save.filesChanged) {
            // A stored collection's files are replaced, not merged: every old row is deleted and
            // each file gets a fresh id below.
            if (!save.inserting)
                connection.Execute(QStringLiteral("DELETE FROM MP3FILES WHERE COLLECTIONID = ?"), {collectionId});
            // Rows are written in recordset order, each with the number and name taken from the
            // recordset.
            for (int row = 0; row < files.RecordCount(); ++row) {
                const qint64 id = NextFreeId(connection, QStringLiteral("MP3Files"));
                connection.Execute(
                    QStringLiteral("INSERT INTO MP3FILES(ID,VOLGNUMMER,FILENAME,COLLECTIONID) VALUES (?, ?, ?, ?)"),
                    {id, files.ValueAt(row, files.FieldIndex(QStringLiteral("Volgnummer"))),
                     files.ValueAt(row, files.FieldIndex(QStringLiteral("FileName"))), collectionId});
            }
        }
        connection.CommitTrans();
    } catch (...) {
        connection.RollbackTrans();
        throw;
    }
    return collectionId;
}

} // namespace mp3
