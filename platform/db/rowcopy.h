#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

// Copies the rows of a query on one connection into an insert on another, each value as the
// engine holds it. Through a record set and QVariants a large copy first keeps every row in
// memory, then decodes and encodes every text once more for the insert; here one row at a time
// goes from the one statement to the other.
class RowCopy {
public:
    // `fields` name columns of the query (without regard to case), bound in this order to the
    // insert's parameters. The query is prepared here, the insert at the first Insert.
    RowCopy(Connection& from, const QString& select, Connection& to, QString insert, const QStringList& fields);
    ~RowCopy();
    RowCopy(const RowCopy&) = delete;
    RowCopy& operator=(const RowCopy&) = delete;

    // Moves to the next row of the query. Throws DbError as a record set's lookup of the values
    // would: for a field the query lacks, and when no row is left.
    void Read();
    // Inserts the row read last.
    void Insert();

private:
    [[noreturn]] void fail(sqlite3* handle, int code) const;

    sqlite3* to_;
    QString insertSql_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::vector<int> columns_; // per field its column of the query, -1 when the query lacks it
    QStringList fields_;
};

} // namespace db
