#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace report {

// A grouped record set: the inner query's rows in groups, one group per distinct value of the
// grouping columns. The rows are held once, group after group, and a group is where its rows end:
// a report of many small groups costs no set of its own per group.
struct ShapedRecordset {
    QString chapterAlias;  // the name the report's detail controls bind to
    QStringList groupBy;   // the grouping columns
    db::Recordset rows;    // every group's rows (its chapter), group after group
    std::vector<int> groupEnds; // for each group, the row after its last one

    int GroupCount() const { return int(groupEnds.size()); }
};

// Runs `innerSql` and groups its rows by `groupBy` (columns of the inner query): the groups come
// in the order of their values, and each inner row joins the group whose values equal its own
// without regard to case, as the catalogue's collation compares them; within a group the rows keep
// the command's order.
ShapedRecordset OpenShaped(db::Connection& connection, const QString& innerSql, const QString& chapterAlias,
                           const QStringList& groupBy);

} // namespace report
