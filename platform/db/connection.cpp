#include "platform/db/connection.h"

#include "platform/files/regularfile.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <utility>

namespace db {
namespace {

// The numbers a closed connection and a missing transaction report, as the program's callers
// have always seen them.
constexpr int kClosedError = 3704;
constexpr int kNoTransactionError = 3034;

// How often a statement that waits for another program's lock tries again.
constexpr int kLockRetryMilliseconds = 10;

bool (*lockWait)() = nullptr;

void bind(sqlite3_stmt* stmt, const Params& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int slot = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt, slot);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(stmt, slot, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, slot, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            sqlite3_bind_blob(stmt, slot, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt, slot, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

QVariant column(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default: return QVariant();
    }
}

// The first `size` bytes of the file, read through the engine's own descriptor of it (see the
// rule beside Connection). Empty when the file is shorter or cannot be read.
QByteArray readHeader(sqlite3* handle, int size)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return {};
    QByteArray header(size, '\0');
    if (file->pMethods->xRead(file, header.data(), size, 0) != SQLITE_OK)
        return {};
    return header;
}

// The header's read and write versions are 2 for a file kept in write-ahead-log mode. Read by a
// handle of the engine's, which keeps its descriptor open while another connection of this
// process holds locks on the file.
bool InWriteAheadLogMode(const QString& path)
{
    sqlite3* probe = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const QByteArray header = rc == SQLITE_OK ? readHeader(probe, 20) : QByteArray();
    sqlite3_close(probe);
    return header.startsWith("SQLite format 3") && (header[18] == 2 || header[19] == 2);
}

FieldType declaredType(const char* decl)
{
    if (!decl)
        return FieldType::Text;
    const QString d = QString::fromLatin1(decl).toUpper();
    if (d.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return FieldType::Real;
    if (d.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    return FieldType::Text;
}

} // namespace

void SetLockWait(bool (*wait)()) { lockWait = wait; }

int Connection::busy(void* self, int tries)
{
    auto* connection = static_cast<Connection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        connection->waitBegan_ = now;
    if (now - connection->waitBegan_ >= kLockWaitTimeout) {
        connection->waitRanOut_ = true;
        return 0;
    }
    sqlite3_sleep(kLockRetryMilliseconds);
    if (lockWait) {
        connection->waiting_ = true;
        const bool go = lockWait();
        connection->waiting_ = false;
        if (!go) {
            connection->waitStopped_ = true;
            return 0;
        }
    }
    return 1;
}

DbError::DbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

Connection::~Connection() { Close(); }

void Connection::Open(const QString& path, const QStringList& requiredTables, Access access)
{
    Close();
    errors_.clear();
    if (!IsRegularFile(path))
        failWith(SQLITE_CANTOPEN, QStringLiteral("Could not find file '%1'.").arg(path));
    // The engine would open it as a database by a descriptor of its own. (A second connection to
    // the held file itself shares the first one's descriptor.)
    if (HeldFileAt(path) == HeldFile::Companion)
        failWith(SQLITE_CANTOPEN, QStringLiteral("The file '%1' belongs to the catalogue that is open, so it is not "
                                                 "opened as a database.").arg(path));
    sqlite3* handle = nullptr;
    // A file the engine could open for writing still cannot be written when its folder refuses the
    // journal; opened read-only, the connection says so before any write is tried.
    const bool folderWritable = QFileInfo(QFileInfo(path).absolutePath()).isWritable();
    QByteArray name = path.toUtf8();
    int flags = access == Access::ReadWrite && folderWritable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    // A reader asked for where the folder can be written keeps the engine's locks and the log's
    // index like any connection: another program may write and checkpoint into the file meanwhile.
    if (!folderWritable && InWriteAheadLogMode(path)) {
        // Even a reader of such a file keeps an index of the log beside it, which a folder that
        // cannot be written refuses. Without a log to read the file alone holds every change, and
        // no writer can start one there: it is read as a file that cannot change.
        const QFileInfo log(path + QStringLiteral("-wal"));
        if (log.exists() && log.size() > 0) {
            if (!QFileInfo::exists(path + QStringLiteral("-shm")))
                failWith(SQLITE_CANTOPEN,
                         QStringLiteral("The catalogue '%1' keeps changes in its log '%2', and its folder cannot be "
                                        "written, so the changes cannot be read. Open it once where its folder can "
                                        "be written.")
                             .arg(path, log.fileName()));
        } else {
            name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
            flags |= SQLITE_OPEN_URI;
        }
    }
    // A connection stays on the UI thread (recordset.h), so SQLite need not lock it on every call
    // (every value of every row read is one).
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close(handle);
        failWith(rc, message);
    }
    static quint64 openings = 0;
    handle_ = handle;
    path_ = path;
    HoldFile(this, path);
    opening_ = ++openings;
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_handler(handle_, &Connection::busy, this);
    RegisterFunctions(handle_);
    // SQLite opens any file lazily; reading the schema is what tells a catalogue from other bytes.
    try {
        Recordset tables = OpenRecordset(QStringLiteral("select name from sqlite_master where type = 'table'"));
        QStringList present;
        for (tables.MoveFirst(); !tables.IsEOF(); tables.MoveNext())
            present << tables.Text(QStringLiteral("name"));
        for (const QString& table : requiredTables)
            if (!present.contains(table, Qt::CaseInsensitive))
                failWith(SQLITE_NOTADB,
                         QStringLiteral("The file '%1' is not a catalogue: table %2 is missing.").arg(path, table));
    } catch (const DbError&) {
        const QList<Error> errors = errors_;
        Close();
        errors_ = errors;
        throw;
    }
}

bool Connection::IsReadOnly() const { return handle_ && sqlite3_db_readonly(handle_, "main") == 1; }

void Connection::Close()
{
    if (!handle_)
        return;
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    described_.clear();
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    ReleaseFile(this);
    setLevel(0);
}

void Connection::failWith(int number, const QString& description)
{
    errors_ = {Error{number, description}};
    throw DbError(number, description);
}

void Connection::fail(int code)
{
    if (std::exchange(waitStopped_, false))
        failWith(kWaitStopped, QStringLiteral("The wait for another program to let go of '%1' was stopped.").arg(path_));
    if (std::exchange(waitRanOut_, false))
        failWith(kWaitRanOut,
                 QStringLiteral("Another program kept '%1' locked for longer than the wait for it lasts.").arg(path_));
    failWith(code, QString::fromUtf8(handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code)));
}

void Connection::requireOpen()
{
    if (!handle_)
        failWith(kClosedError, QStringLiteral("Operation is not allowed when the object is closed."));
}

sqlite3_stmt* Connection::prepare(const QString& sql, const Params& params)
{
    CheckOneThread();
    requireOpen();
    // The engine is not to be entered again from its own wait.
    if (waiting_)
        failWith(SQLITE_BUSY, QStringLiteral("The connection to '%1' is waiting for another program.").arg(path_));
    waitStopped_ = false;
    waitRanOut_ = false;
    sqlite3_stmt* stmt = nullptr;
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        stmt = found->second;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(handle_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(rc);
        }
        // A small cache keeps the repeated lookups of the writers from re-parsing their SQL.
        if (statements_.size() >= 64) {
            for (auto& [text, old] : statements_)
                sqlite3_finalize(old);
            statements_.clear();
            described_.clear();
        }
        statements_.emplace(sql, stmt);
    }
    if (sqlite3_bind_parameter_count(stmt) != params.size()) {
        failWith(SQLITE_RANGE, QStringLiteral("The statement expects %1 values, %2 were given.")
                                   .arg(sqlite3_bind_parameter_count(stmt))
                                   .arg(params.size()));
    }
    bind(stmt, params);
    return stmt;
}

void Connection::Execute(const QString& sql, const Params& params)
{
    sqlite3_stmt* stmt = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        fail(rc);
    rowsAffected_ = sqlite3_changes(handle_);
}

int Connection::RowsAffected() const { return rowsAffected_; }

Recordset Connection::OpenRecordset(const QString& sql, const Params& params)
{
    sqlite3_stmt* stmt = prepare(sql, params);
    // The columns are described once per statement, again only when the engine prepared it anew
    // (the schema changed): a writer's lookup repeated for every row would otherwise spend much of
    // its time here.
    const int prepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    Columns& columns = described_[stmt];
    if (columns.prepared != prepared || columns.names.size() != sqlite3_column_count(stmt)) {
        columns = {prepared, {}, {}, {}};
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            columns.names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            columns.types.push_back(declaredType(sqlite3_column_decltype(stmt, i)));
            // Expressions have no declared type: the first value that is not NULL tells.
            if (!sqlite3_column_decltype(stmt, i))
                columns.untyped.push_back(i);
        }
    }
    const int count = int(columns.names.size());
    Recordset rs;
    rs.setColumns(columns.names, columns.types);
    std::vector<int> untyped = columns.untyped;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredCell* cells = rs.appendRow();
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                cells[i].kind = StoredCell::Kind::Integer;
                cells[i].integer = sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_FLOAT:
                cells[i].kind = StoredCell::Kind::Real;
                cells[i].real = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_TEXT:
                rs.setText(cells, i, reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                           size_t(sqlite3_column_bytes(stmt, i)));
                break;
            case SQLITE_NULL: break;
            default: rs.setVariant(cells, i, column(stmt, i));
            }
        }
        for (auto it = untyped.begin(); it != untyped.end();) {
            const int t = sqlite3_column_type(stmt, *it);
            if (t == SQLITE_NULL) {
                ++it;
                continue;
            }
            rs.setType(*it, t == SQLITE_INTEGER ? FieldType::Integer : t == SQLITE_FLOAT ? FieldType::Real : FieldType::Text);
            it = untyped.erase(it);
        }
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        fail(rc);
    rs.MoveFirst();
    return rs;
}

QByteArray Connection::FileHeader()
{
    requireOpen();
    return readHeader(handle_, 100);
}

Connection::WriteMark Connection::OthersWriteMark()
{
    // Inside this connection's write transaction no other connection can commit, so the version
    // read first in it holds until it ends (or the engine ends it with a failure).
    const bool writing = level_ > 0 && !IsReadOnly() && handle_ && !sqlite3_get_autocommit(handle_);
    if (!writing || transactionVersion_ < 0)
        transactionVersion_ = Scalar(QStringLiteral("pragma data_version")).toLongLong();
    const qint64 version = transactionVersion_;
    if (!writing)
        transactionVersion_ = -1;
    return {opening_, version, rollbacks_};
}

QVariant Connection::Scalar(const QString& sql, const Params& params)
{
    sqlite3_stmt* stmt = prepare(sql, params);
    QVariant value;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        value = column(stmt, 0);
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc);
    return value;
}

void Connection::setLevel(int level)
{
    const bool was = level_ > 0;
    level_ = level;
    if (level == 0)
        transactionVersion_ = -1;
    if (was != (level > 0) && onOutermostTransaction_)
        onOutermostTransaction_(level > 0);
}

void Connection::BeginTrans()
{
    // A read-only file cannot take the write lock; its transactions only ever read.
    Execute(level_ > 0       ? QStringLiteral("SAVEPOINT sv%1").arg(level_ + 1)
            : IsReadOnly() ? QStringLiteral("BEGIN")
                           : QStringLiteral("BEGIN IMMEDIATE"));
    changesAtLevel_.resize(size_t(level_) + 1);
    changesAtLevel_[size_t(level_)] = sqlite3_total_changes64(handle_);
    setLevel(level_ + 1);
}

void Connection::CommitTrans()
{
    requireOpen();
    if (level_ == 0)
        failWith(kNoTransactionError, QStringLiteral("No transaction is active."));
    Execute(level_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sv%1").arg(level_));
    setLevel(level_ - 1);
}

void Connection::RollbackTrans()
{
    requireOpen();
    if (level_ == 0)
        failWith(kNoTransactionError, QStringLiteral("No transaction is active."));
    // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back
    // itself; there is then nothing left to undo at any level. A rollback that undoes no row
    // written leaves every fact that rests on this connection's writes as it was.
    const bool whole = sqlite3_get_autocommit(handle_) != 0;
    if (sqlite3_total_changes64(handle_) != changesAtLevel_[whole ? 0 : size_t(level_) - 1])
        ++rollbacks_;
    if (whole) {
        setLevel(0);
        return;
    }
    if (level_ == 1) {
        Execute(QStringLiteral("ROLLBACK"));
    } else {
        Execute(QStringLiteral("ROLLBACK TO sv%1").arg(level_));
        Execute(QStringLiteral("RELEASE sv%1").arg(level_));
    }
    setLevel(level_ - 1);
}

ReadSnapshot::ReadSnapshot(Connection& connection)
{
    if (connection.TransactionLevel() > 0)
        return;
    // Deferred: the read transaction, and with it the state read, begins at the first read.
    connection.Execute(QStringLiteral("BEGIN"));
    began_ = &connection;
}

ReadSnapshot::~ReadSnapshot()
{
    if (!began_ || !began_->IsOpen() || sqlite3_get_autocommit(began_->Handle()))
        return;
    try {
        // Nothing was written: ending the read lets go of what it held.
        began_->Execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // A read transaction that cannot end ends with the connection; the reads' own failure,
        // if any, is what their caller reports.
    }
}

} // namespace db
