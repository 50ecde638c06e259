#include "platform/report/shapedrecordset.h"

#include "platform/db/connection.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace report {
namespace {

// The group a row belongs to: its grouping values folded as the UNICASE collation folds them,
// with NULL kept apart from empty text.
QString groupKey(const db::Recordset& rows, int row, const std::vector<int>& columns)
{
    QString key;
    for (int column : columns) {
        const QVariant value = rows.ValueAt(row, column);
        key += value.isValid() ? u'1' + db::FoldedKey(value.toString()) : QStringLiteral("0");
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
    // One pass over the inner rows: each row joins the group of the row before it when its
    // grouping values are the same, else the group its folded values name, else a new group.
    db::Recordset inner = connection.OpenRecordset(innerSql);
    const std::vector<int> innerColumns = columnIndexes(inner, groupBy);

    db::Recordset chapter;
    for (int f = 0; f < inner.FieldCount(); ++f)
        chapter.Append(inner.FieldName(f), inner.Type(f));
    std::vector<db::Recordset> chapters;
    std::vector<int> firstRows; // the inner row that gave each group its values
    QHash<QString, int> groupOf;
    auto sameValues = [&](int row, int other) {
        for (int column : innerColumns) {
            const QVariant a = inner.ValueAt(row, column), b = inner.ValueAt(other, column);
            if (a.isValid() != b.isValid() || a != b)
                return false;
        }
        return true;
    };
    int group = -1;
    for (int row = 0; row < inner.RecordCount(); ++row) {
        if (group < 0 || !sameValues(row, row - 1)) {
            const QString key = groupKey(inner, row, innerColumns);
            const auto found = groupOf.constFind(key);
            if (found != groupOf.constEnd()) {
                group = *found;
            } else {
                group = int(chapters.size());
                groupOf.insert(key, group);
                chapters.push_back(chapter);
                firstRows.push_back(row);
            }
        }
        db::Recordset& rows = chapters[size_t(group)];
        rows.AddNew();
        for (int f = 0; f < inner.FieldCount(); ++f)
            rows.SetValue(f, inner.ValueAt(row, f));
    }

    // The groups in the order of their values, as an ordered distinct query would give them.
    std::vector<int> order(chapters.size());
    std::iota(order.begin(), order.end(), 0);
    auto before = [&](int a, int b) {
        for (int column : innerColumns) {
            const int c = db::CompareValues(inner.ValueAt(firstRows[size_t(a)], column),
                                            inner.ValueAt(firstRows[size_t(b)], column));
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);

    ShapedRecordset shaped;
    shaped.chapterAlias = chapterAlias;
    for (int c = 0; c < groupBy.size(); ++c)
        shaped.parent.Append(groupBy[c], inner.Type(innerColumns[size_t(c)]));
    shaped.chapters.reserve(chapters.size());
    for (int g : order) {
        shaped.parent.AddNew();
        for (int c = 0; c < groupBy.size(); ++c)
            shaped.parent.SetValue(c, inner.ValueAt(firstRows[size_t(g)], innerColumns[size_t(c)]));
        shaped.chapters.push_back(std::move(chapters[size_t(g)]));
        shaped.chapters.back().MoveFirst();
    }
    shaped.parent.MoveFirst();
    return shaped;
}

} // namespace report
