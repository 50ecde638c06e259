#include "platform/report/shapedrecordset.h"

#include "platform/db/connection.h"

#include <QHash>

namespace report {
namespace {

// The group a row belongs to: its grouping values folded as the UNICASE collation folds them,
// with NULL kept apart from empty text.
QString groupKey(const db::Recordset& rows, const std::vector<int>& columns)
{
    QString key;
    for (int column : columns) {
        const QVariant value = rows.Value(column);
        key += value.isValid() ? u'1' + value.toString().toCaseFolded() : QStringLiteral("0");
        key += QChar(0x1f);
    }
    return key;
}

std::vector<int> columnIndexes(const db::Recordset& rows, const QStringList& names)
{
    std::vector<int> indexes;
    for (const QString& name : names) {
        const int index = rows.FieldIndex(name);
        if (index < 0)
            throw db::DbError(3265, QStringLiteral("Column %1 is not a column of the grouped command.").arg(name));
        indexes.push_back(index);
    }
    return indexes;
}

} // namespace

ShapedRecordset OpenShaped(db::Connection& connection, const QString& innerSql, const QString& chapterAlias,
                           const QStringList& groupBy)
{
    QStringList columns, order;
    for (int i = 0; i < groupBy.size(); ++i) {
        columns << QStringLiteral("%1 collate UNICASE as \"%1\"").arg(groupBy[i]);
        order << QString::number(i + 1);
    }
    ShapedRecordset shaped;
    shaped.chapterAlias = chapterAlias;
    shaped.parent = connection.OpenRecordset(QStringLiteral("select distinct %1 from (%2) order by %3")
                                                 .arg(columns.join(QStringLiteral(", ")), innerSql,
                                                      order.join(QStringLiteral(", "))));
    db::Recordset inner = connection.OpenRecordset(innerSql);

    const std::vector<int> parentColumns = columnIndexes(shaped.parent, groupBy);
    QHash<QString, int> groupOf;
    for (shaped.parent.MoveFirst(); !shaped.parent.IsEOF(); shaped.parent.MoveNext())
        groupOf.insert(groupKey(shaped.parent, parentColumns), shaped.parent.AbsolutePosition() - 1);
    shaped.parent.MoveFirst();

    db::Recordset empty;
    for (int f = 0; f < inner.FieldCount(); ++f)
        empty.Append(inner.FieldName(f), inner.Type(f));
    shaped.chapters.assign(shaped.parent.RecordCount(), empty);

    const std::vector<int> innerColumns = columnIndexes(inner, groupBy);
    for (inner.MoveFirst(); !inner.IsEOF(); inner.MoveNext()) {
        // Every inner row's group is among the parent rows: both come from the same command.
        db::Recordset& chapter = shaped.chapters[groupOf.value(groupKey(inner, innerColumns))];
        chapter.AddNew();
        for (int f = 0; f < inner.FieldCount(); ++f)
            chapter.SetValue(f, inner.Value(f));
    }
    for (db::Recordset& chapter : shaped.chapters)
        chapter.MoveFirst();
    return shaped;
}

} // namespace report
