/*
 * Implements the copy: the constructor prepares the query on the source and finds each field's
 * column by name. Read steps that query, and Insert prepares the insert on the target once, binds
 * the current row's values into it and runs it. Both statements are finalized together at
 * destruction.
 */
#include "platform/db/rowcopy.h"

#include "platform/db/connection.h"

#include <sqlite3.h>

namespace db {

RowCopy::RowCopy(Connection& from, const QString& select, Connection& to, QString insert, const QStringList& fields)
    : to_(to.Handle()), insertSql_(std::move(insert)), fields_(fields)
{
    CheckOneThread();
    sqlite3* source = from.Handle();
    const QByteArray sql = select.toUtf8();
    const int rc = sqlite3_prepare_v2(source, sql.constData(), int(sql.size()), &select_, nullptr);
    if (rc != SQLITE_OK)
        fail(source, rc);
    for (const QString& field : fields) {
        int column = -1;
        // The loop stops at the first matching column, so with a duplicate name such as "SELECT a,
        // A" the field "a" takes column 0.
        for (int i = 0; i < sqlite3_column_count(select_) && column < 0; ++i)
            if (QString::fromUtf8(sqlite3_column_name(select_, i)).compare(field, Qt::CaseInsensitive) == 0)
                column = i;
        columns_.push_back(column);
    }
}

RowCopy::~RowCopy()
{
    // An insert never prepared is still null here, which sqlite3_finalize accepts as a no-op.
    sqlite3_finalize(select_);
    sqlite3_finalize(insert_);
}

void RowCopy::fail(sqlite3* handle, int code) const
{
    throw DbError(code, QString::fromUtf8(sqlite3_errmsg(handle)));
}

void RowCopy::Read()
{
    for (size_t f = 0; f < columns_.size(); ++f)
        if (columns_[f] < 0)
            throw ItemNotFoundError(fields_[qsizetype(f)]);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE)
        throw NoCurrentRecordError();
    if (rc != SQLITE_ROW)
        fail(sqlite3_db_handle(select_), rc);
}

void RowCopy::Insert()
{
    if (!insert_) {
        const QByteArray sql = insertSql_.toUtf8();
        const int rc = sqlite3_prepare_v2(to_, sql.constData(), int(sql.size()), &insert_, nullptr);
        if (rc != SQLITE_OK)
            fail(to_, rc);
    }
    for (size_t f = 0; f < columns_.size(); ++f)
        sqlite3_bind_value(insert_, int(f) + 1, sqlite3_column_value(select_, columns_[f]));
    const int rc = sqlite3_step(insert_);
    // Reset comes before the result check, so the statement can be rebound at the next Insert even
    // after a failed step.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE)
        fail(to_, rc);
}

} // namespace db
