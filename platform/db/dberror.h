#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace db {

// One entry of a connection's error collection.
struct Error {
    int number = 0;
    QString description;
};

// Thrown by every failing database call; carries the first error of the collection.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description);
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// A record set without a current record; a caller that finds no row where one must be reports
// the same fault, so every message of it reads alike.
constexpr int kNoCurrentRecord = 3021;
inline DbError NoCurrentRecordError()
{
    return DbError(kNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                    "deleted. Requested operation requires a current record."));
}

// A field looked up by a name that no column has; every lookup by name reports it alike.
constexpr int kItemNotFound = 3265;
inline DbError ItemNotFoundError(const QString& name)
{
    return DbError(kItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                 "requested name or ordinal (%1).")
                                      .arg(name));
}

// A wait on another program's lock that the user stopped (see SetLockWait): the statement did
// nothing. The engine's own number for an interrupted call.
constexpr int kWaitStopped = 9;

// A wait on another program's lock that ran out (see SetLockWait): the statement did nothing. The
// engine's number for a lock that timed out, whose primary number is that of a busy file.
constexpr int kWaitRanOut = 5 | (3 << 8);

// Whether `error` is the end of a wait on another program's lock, stopped or run out.
inline bool IsWaitEnded(const DbError& error)
{
    return error.number() == kWaitStopped || error.number() == kWaitRanOut;
}

} // namespace db
