#include "platform/catalogue/catalogueform.h"

#include "platform/db/connection.h"

namespace {

struct KeyColumn {
    QString table, column, source, index, indexColumns;
};

const QList<KeyColumn>& KeyColumns()
{
    static const QList<KeyColumn> keys{
        {QStringLiteral("Artiesten"), QStringLiteral("zoeknaam"), QStringLiteral("naam"),
         QStringLiteral("Artiesten_zoeknaam"), QStringLiteral("zoeknaam")},
        {QStringLiteral("Tracks"), QStringLiteral("zoektitel"), QStringLiteral("titel"),
         QStringLiteral("Tracks_artiest_zoektitel"), QStringLiteral("artiest_id, zoektitel")},
    };
    return keys;
}

bool HasColumn(db::Connection& connection, const QString& table, const QString& column)
{
    db::Recordset columns = connection.OpenRecordset(QStringLiteral("select name from pragma_table_info(?)"), {table});
    for (; !columns.IsEOF(); columns.MoveNext())
        if (columns.Text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasIndex(db::Connection& connection, const QString& index)
{
    return connection.Scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ? "
                                            "collate nocase"),
                             {index})
               .toLongLong() > 0;
}

// Indexes ordered by NOCASE: an earlier build gave that name its own Unicode collation, so what
// such an index holds is in an order no other tool agrees with.
QStringList NoCaseIndexes(db::Connection& connection)
{
    db::Recordset rs = connection.OpenRecordset(QStringLiteral(
        "select distinct idx.name as name from sqlite_master as idx, pragma_index_xinfo(idx.name) as col "
        "where idx.type = 'index' and col.key = 1 and col.coll = 'NOCASE' collate nocase"));
    QStringList names;
    for (; !rs.IsEOF(); rs.MoveNext())
        names << rs.Text(QStringLiteral("name"));
    return names;
}

QString Quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace

void PrepareCatalogue(db::Connection& connection, StoredKeys keys)
{
    const QStringList stale = NoCaseIndexes(connection);
    bool formChanges = !stale.isEmpty();
    for (const KeyColumn& key : KeyColumns())
        formChanges = formChanges || !HasColumn(connection, key.table, key.column) || !HasIndex(connection, key.index);
    if (connection.IsReadOnly()) {
        // Nothing can be written: the file is usable as it stands only when its form is current.
        if (formChanges)
            throw db::DbError(8 /* the engine's "read-only" */,
                              QStringLiteral("The catalogue '%1' was made by an earlier version and must be brought "
                                             "up to date, but it is read-only. It was left unchanged.")
                                  .arg(connection.Path()));
        return;
    }
    if (!formChanges && keys == StoredKeys::KnownCurrent)
        return;
    try {
        connection.BeginTrans();
        for (const QString& index : stale)
            connection.Execute(QStringLiteral("drop index %1").arg(Quoted(index)));
        for (const KeyColumn& key : KeyColumns()) {
            if (!HasColumn(connection, key.table, key.column))
                connection.Execute(QStringLiteral("alter table %1 add column %2 text").arg(key.table, key.column));
            connection.Execute(QStringLiteral("update %1 set %2 = foldkey(%3) where %2 is not foldkey(%3)")
                                   .arg(key.table, key.column, key.source));
            connection.Execute(
                QStringLiteral("create index if not exists %1 on %2 (%3)").arg(key.index, key.table, key.indexColumns));
        }
        connection.CommitTrans();
    } catch (const db::DbError& e) {
        try {
            if (connection.TransactionLevel() > 0)
                connection.RollbackTrans();
        } catch (const db::DbError&) {
            // The engine already undid the transaction with the failure.
        }
        throw db::DbError(e.number(), QStringLiteral("The catalogue '%1' could not be brought up to date and was left "
                                                     "unchanged: %2")
                                          .arg(connection.Path(), e.description()));
    }
}
