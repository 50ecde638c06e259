#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace report {

// A grouped record set: one parent row per distinct value of the grouping columns, each with its
// chapter, the rows of the inner query that belong to that group.
struct ShapedRecordset {
    QString chapterAlias;       // the name the report's detail controls bind to
    db::Recordset parent;       // the grouping columns, one row per group
    std::vector<db::Recordset> chapters; // chapters[i] belongs to parent row i
};

// Runs `innerSql` and groups its rows by `groupBy` (columns of the inner query): the groups come
// in the order of their values, and each inner row joins the group whose values equal its own
// without regard to case, as the catalogue's collation compares them. The chapters share the
// inner query's rows.
ShapedRecordset OpenShaped(db::Connection& connection, const QString& innerSql, const QString& chapterAlias,
                           const QStringList& groupBy);

} // namespace report
