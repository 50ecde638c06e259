#pragma once

#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/files/heldfiles.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = QList<QVariant>; // bound in order to the statement's ? placeholders; invalid = NULL

// One connection to a catalogue file. Every call that fails throws DbError; the error collection
// then holds that failure until the next one replaces it.
//
// While any connection of this process has a file open, nothing else in the process opens that
// file or the files the engine keeps beside it (platform/files/heldfiles.h). What the program
// needs of the file it reads through a connection (FileHeader, OthersWriteMark), or by path
// without opening it (stat, extended attributes).
class Connection {
public:
    Connection() = default; // closed: every call fails like a call on a closed connection
    // `onOutermostTransaction` is told, with true, when the outermost transaction begins and, with
    // false, when it ends (committed, rolled back, or the connection closed): the owner's say in
    // what else may happen meanwhile.
    explicit Connection(void (*onOutermostTransaction)(bool open)) : onOutermostTransaction_(onOutermostTransaction) {}
    ~Connection();

    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing file; never creates one. Read-only, every statement that would change
    // the file fails. A file that is not a SQLite database or lacks one of `requiredTables`
    // fails here, and the connection stays closed. A file that cannot be written (nor its folder,
    // where the engine keeps its journal) opens read-only whatever `access` asks; so does a file
    // kept in write-ahead-log mode in such a folder, unless its log still holds changes the engine
    // cannot read without writing beside it, which fails saying so. Only there, where no writer
    // can log a change either, is the file read as one that cannot change (without locks); every
    // other opening, read-only ones included, takes the engine's locks. A file the engine keeps
    // beside one a connection has open (IsOpenByAConnection) fails before anything opens it.
    void Open(const QString& path, const QStringList& requiredTables = {}, Access access = Access::ReadWrite);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Execute(const QString& sql, const Params& params = {});
    // Number of rows the last Execute changed.
    int RowsAffected() const;
    Recordset OpenRecordset(const QString& sql, const Params& params = {});
    // First column of the first row, or NULL when there is no row.
    QVariant Scalar(const QString& sql, const Params& params = {});

    // Nested transactions: the outermost level is a real transaction, inner levels are
    // savepoints. Commit and rollback act on the innermost open level. The outermost level takes
    // the write lock at once (BEGIN IMMEDIATE), so that a transaction that reads before it writes
    // waits the busy timeout for another process's writer instead of failing at its first write;
    // a wait that runs out fails the begin, before anything was read or written.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const { return level_; }

    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    bool IsReadOnly() const;
    QString Path() const { return path_; }
    // The file's first 100 bytes (its header) as they are on disk, read through the connection's
    // own descriptor; empty when they cannot be read. Changes still waiting in a write-ahead log
    // are not in them.
    QByteArray FileHeader();
    // Where the open file stands against other connections' writes: a fact learnt about the file
    // holds for as long as the mark stays equal to the one taken then. It names this opening,
    // told apart from every other opening of any connection in this run, SQLite's data version,
    // which moves when any other connection commits, and the number of this connection's
    // rollbacks that undid rows it wrote (a fact that rests on its own writes holds only while
    // that number stays).
    struct WriteMark {
        quint64 opening = 0;
        qint64 version = -1;
        quint64 rollbacks = 0;
        bool operator==(const WriteMark&) const = default;
    };
    // Reading the mark costs one statement, once per write transaction.
    WriteMark OthersWriteMark();

    // Whether the connection is waiting on another program's lock: nothing may use it meanwhile.
    bool IsWaiting() const { return waiting_; }

    // The error collection of the last failure.
    const QList<Error>& Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

    // For tests that need to make the next statement fail, for benchmarks running bare SQL, and for
    // RowCopy, which hands values from one connection to another as the engine holds them.
    sqlite3* Handle() const { return handle_; }

private:
    static int busy(void* self, int tries);
    void setLevel(int level);
    sqlite3_stmt* prepare(const QString& sql, const Params& params);
    [[noreturn]] void fail(int code);
    [[noreturn]] void failWith(int number, const QString& description);
    void requireOpen();

    sqlite3* handle_ = nullptr;
    QString path_;
    int level_ = 0;
    void (*onOutermostTransaction_)(bool open) = nullptr;
    quint64 opening_ = 0;
    quint64 rollbacks_ = 0;
    std::vector<qint64> changesAtLevel_; // the rows written in this opening when each level began
    qint64 transactionVersion_ = -1; // the data version read first in the open write transaction
    int rowsAffected_ = 0;
    std::unordered_map<QString, sqlite3_stmt*> statements_;
    struct Columns {
        int prepared = -1; // the statement's count of new preparations when it was described
        QStringList names;
        std::vector<FieldType> types;
        std::vector<int> untyped;
    };
    std::unordered_map<sqlite3_stmt*, Columns> described_;
    QList<Error> errors_;
    std::chrono::steady_clock::time_point waitBegan_; // the first try of the present wait on a lock
    bool waiting_ = false;     // inside the lock wait's step (SetLockWait)
    bool waitStopped_ = false; // the user stopped the last wait
    bool waitRanOut_ = false;  // the last wait ran out
};

// For its lifetime, every read of the connection sees the file as it stood at the first of them,
// whatever other programs commit meanwhile: a read transaction (in write-ahead-log mode one snapshot
// of the file; with the rollback journal a shared lock, which keeps their commits waiting until it
// ends), or, inside an open transaction, that transaction. Nothing may be written or begun on the
// connection meanwhile. The write mark read first in it stands for all of its reads.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Connection* began_ = nullptr; // the connection whose read transaction this began
};

// How long a statement waits for a lock another program holds (see SetLockWait).
constexpr std::chrono::seconds kLockWaitTimeout{30};

// A statement that needs a lock another program holds waits for it, up to kLockWaitTimeout, trying
// again every few milliseconds. Between the tries the connection calls `wait`, which lets the program
// go on (its windows paint) and returns false when the user asked to stop waiting: the statement
// then fails at once with kWaitStopped; one whose wait runs out fails with kWaitRanOut. Nothing may
// use the waiting connection from inside `wait`: a statement there fails, as one on a busy
// connection. Without one, the connection only sleeps.
void SetLockWait(bool (*wait)());

// The question every door asks before it opens a file by path, here where its callers look for it.
using ::IsOpenByAConnection;

// Registers on a raw handle, for use inside queries only (nothing in a catalogue file may depend on
// them): the collation UNICASE (names and titles without regard to case across Unicode, accented
// letters beside their base letter), a like() that matches the same way, foldkey() (the stored
// lookup key, see FoldedKey), left() and isnumeric(). Open() does this for every connection.
void RegisterFunctions(sqlite3* handle);

// The collation's comparison, usable outside SQL (list sorting).
int CompareNoCase(QStringView a, QStringView b);
// The collation's sort key, appended to `key`: texts compare as their keys compare unit by unit,
// so a list that sorts many texts makes each key once.
void AppendCollationKey(QStringView text, std::u16string& key);

// The text with every character case-folded: two texts are equal under UNICASE exactly when their
// keys are equal byte for byte, so a plain index on a stored key finds them.
QString FoldedKey(const QString& text);

// The order Recordset::Sort gives two values: NULL first, numbers by value, text by the
// collation's comparison.
int CompareValues(const QVariant& a, const QVariant& b);

} // namespace db
