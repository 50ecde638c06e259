#include "platform/catalogue/catalogueform.h"

#include "platform/catalogue/knownsince.h"
#include "platform/db/connection.h"

namespace {

struct KeyColumn {
    QString table, column, source, index, indexColumns;
    // Whether a file that lacks the key cannot even be read: a read-only file without it is
    // refused. The title key serves only writers, which a read-only file refuses anyway.
    bool neededToRead = true;
};

const QList<KeyColumn>& KeyColumns()
{
    static const QList<KeyColumn> keys{
        {QStringLiteral("Artiesten"), QStringLiteral("zoeknaam"), QStringLiteral("naam"),
         QStringLiteral("Artiesten_zoeknaam"), QStringLiteral("zoeknaam")},
        {QStringLiteral("Tracks"), QStringLiteral("zoektitel"), QStringLiteral("titel"),
         QStringLiteral("Tracks_artiest_zoektitel"), QStringLiteral("artiest_id, zoektitel")},
        {QStringLiteral("CDTitels"), QStringLiteral("zoektitel"), QStringLiteral("titel"),
         QStringLiteral("CDTitels_zoektitel"), QStringLiteral("zoektitel, artiest_id"), false},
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

// The indexes an earlier build made, by name and definition: that build gave NOCASE its own
// Unicode collation, so what they hold is in an order no other tool agrees with. An index of
// the same name defined otherwise, like every other index, is someone else's and stays.
QStringList EarlierBuildIndexes(db::Connection& connection)
{
    static const QStringList earlier = {
        QStringLiteral("create index artiesten_naam on artiesten (naam collate nocase)"),
        QStringLiteral("create index tracks_artiest_titel on tracks (artiest_id, titel collate nocase)"),
    };
    db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("select name, sql from sqlite_master where type = 'index' and sql is not null"));
    QStringList names;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString definition = rs.Text(QStringLiteral("sql")).simplified().toLower();
        if (earlier.contains(definition))
            names << rs.Text(QStringLiteral("name"));
    }
    return names;
}

// Fills every key that is missing or does not match its name (another tool wrote the name, or
// an earlier build folded it by another rule).
void RefreshStoredKeys(db::Connection& connection)
{
    for (const KeyColumn& key : KeyColumns())
        connection.Execute(QStringLiteral("update %1 set %2 = foldkey(%3) where %2 is not foldkey(%3)")
                               .arg(key.table, key.column, key.source));
}

QString Quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace

void PrepareCatalogue(db::Connection& connection, StoredKeys keys)
{
    const QStringList stale = EarlierBuildIndexes(connection);
    bool formChanges = !stale.isEmpty(), readingChanges = formChanges;
    for (const KeyColumn& key : KeyColumns()) {
        const bool missing = !HasColumn(connection, key.table, key.column) || !HasIndex(connection, key.index);
        formChanges = formChanges || missing;
        readingChanges = readingChanges || (missing && key.neededToRead);
    }
    if (connection.IsReadOnly()) {
        // Nothing can be written: the file is usable as it stands only when readers find the form
        // they need.
        if (readingChanges)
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
            connection.Execute(
                QStringLiteral("create index if not exists %1 on %2 (%3)").arg(key.index, key.table, key.indexColumns));
        }
        RefreshStoredKeys(connection);
        KeysKnownCurrent().Learn(connection);
        connection.CommitTrans();
    } catch (const db::DbError& e) {
        KeysKnownCurrent().Forget();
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

void KeepStoredKeysCurrent(db::Connection& connection)
{
    // A read-only file cannot have its keys repaired, nor can any lookup through it add a row.
    if (KeysKnownCurrent().Holds(connection) || connection.IsReadOnly())
        return;
    connection.BeginTrans();
    try {
        RefreshStoredKeys(connection);
        KeysKnownCurrent().Learn(connection);
        connection.CommitTrans();
    } catch (const db::DbError&) {
        KeysKnownCurrent().Forget();
        try {
            connection.RollbackTrans();
        } catch (const db::DbError&) {
            // The engine already undid the transaction with the failure rethrown below.
        }
        throw;
    }
}
