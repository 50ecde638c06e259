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
            throw db::DbError(db::kItemNotFound, QStringLiteral("Column %1 is not a column of the grouped command.").arg(name));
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

    std::vector<std::vector<int>> members; // the inner rows of each group
    QHash<QString, int> groupOf;
    auto sameValues = [&](int row, int other) {
        for (int column : innerColumns)
            if (!inner.SameValue(row, other, column))
                return false;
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
                group = int(members.size());
                groupOf.insert(key, group);
                members.emplace_back();
            }
        }
        members[size_t(group)].push_back(row);
    }

    // The groups in the order of their values, as an ordered distinct query would give them;
    // each group's values are those of its first row, made once.
    const size_t width = innerColumns.size();
    std::vector<QVariant> values(members.size() * width);
    for (size_t g = 0; g < members.size(); ++g)
        for (size_t c = 0; c < width; ++c)
            values[g * width + c] = inner.ValueAt(members[g].front(), innerColumns[c]);
    std::vector<int> order(members.size());
    std::iota(order.begin(), order.end(), 0);
    auto before = [&](int a, int b) {
        for (size_t c = 0; c < width; ++c) {
            const int compared = db::CompareValues(values[size_t(a) * width + c], values[size_t(b) * width + c]);
            if (compared != 0)
                return compared < 0;
        }
        return false;
    };
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);

    ShapedRecordset shaped;
    shaped.chapterAlias = chapterAlias;
    shaped.groupBy = groupBy;
    std::vector<int> grouped;
    grouped.reserve(size_t(inner.RecordCount()));
    shaped.groupEnds.reserve(members.size());
    for (int g : order) {
        grouped.insert(grouped.end(), members[size_t(g)].begin(), members[size_t(g)].end());
        shaped.groupEnds.push_back(int(grouped.size()));
    }
    shaped.rows = inner.Rows(std::move(grouped));
    return shaped;
}

} // namespace report
