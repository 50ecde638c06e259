#pragma once

#include "platform/db/storedcell.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <vector>

namespace db {

// One thread: connections and record sets live on the program's UI thread, as its windows do;
// only plain data (texts, numbers) crosses to another thread (the report's page shaping). So
// nothing in this layer takes a lock: connections open without SQLite's own mutex, and the
// layer's counters and the list's caches are plain. The rule is checked where a connection
// prepares a statement and where a set's values are freed: the first thread to do either is
// the only one allowed to.
void CheckOneThread();

// The value type of a field; NULL is an invalid QVariant whatever the type.
enum class FieldType { Integer, Text, Real, Blob };

// A snapshot of rows held in memory. Opened from a query it is detached from the connection at
// once, so its RecordCount is exact and it can be edited freely (editor windows keep such copies);
// built empty, fields are appended first and rows added with AddNew.
//
// Values stay as SQLite gave them (numbers as numbers, text as its UTF-8 bytes) until a caller
// asks for one: a large result then costs no allocation per cell. Copies share the stored values
// until one of them writes, so a copy, a sorted set or a subset of rows is cheap.
class Recordset {
public:
    Recordset() = default;

    // Building in memory.
    void Append(const QString& name, FieldType type);
    void AddNew();           // appends a row of NULLs and makes it current
    void Delete();           // removes the current row; the cursor stays on the next row (or EOF)
    // Keeps only the given rows (0-based, in this set's order), in the order given; the cursor
    // goes to the first row.
    void KeepRows(std::vector<int> rows);

    // Fields (names compared without regard to case).
    int FieldCount() const { return int(names_.size()); }
    QString FieldName(int index) const { return names_.at(index); }
    FieldType Type(int index) const { return types_.at(index); }
    int FieldIndex(const QString& name) const; // -1 when absent
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

    // The current row. Value of NULL is an invalid QVariant; Text gives "" for NULL.
    QVariant Value(const QString& name) const;
    QVariant Value(int index) const;
    QString Text(const QString& name) const { return Value(name).toString(); }
    bool IsNull(const QString& name) const { return !Value(name).isValid(); }
    void SetValue(const QString& name, const QVariant& value);
    void SetValue(int index, const QVariant& value);

    // Any row, by 0-based row number, without moving the cursor.
    QVariant ValueAt(int row, int index) const;
    // Whether two rows hold the same value in a field, exactly (type and every character), told
    // without making either value.
    bool SameValue(int row, int otherRow, int index) const;
    // The same told of a row of another set, in the field of the same number.
    bool SameValue(int row, const Recordset& other, int otherRow, int index) const;
    // For a caller that reads many values without making each (a list of many thousand rows):
    // a text value appended to `units` as Value gives it, decoded straight from the stored bytes;
    // false, and nothing appended, for any other value, which ValueAt then gives without an
    // allocation when it is NULL or a number.
    bool AppendText(int row, int index, QString& units) const;
    // The greater of `atLeast` and a text value's length in characters (UTF-16 units), counted
    // from its bytes only when the text could be longer (a text has no more characters than
    // bytes); -1 for any other value. Exact for well-formed UTF-8; a byte order mark or broken
    // bytes count about as they show.
    qsizetype TextLength(int row, int index, qsizetype atLeast = 0) const;
    // The given rows (0-based, in this set's order) as a set of their own, sharing the values.
    Recordset Rows(std::vector<int> rows) const;

    // Cursor.
    int RecordCount() const { return int(rows_.size()); }
    bool IsEOF() const { return pos_ >= int(rows_.size()); }
    bool IsBOF() const { return pos_ < 0 || rows_.empty(); }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = int(rows_.size()) - 1; }
    void MoveNext() { if (pos_ < int(rows_.size())) ++pos_; }
    void MovePrevious() { if (pos_ >= 0) --pos_; }
    // 1-based position of the current row; 0 when before the first or past the last row.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);

    // Stable sort by "field [ASC|DESC], ..." ; text without regard to case, numbers as numbers.
    // The cursor goes to the first row.
    void Sort(const QString& order);

private:
    // The connection fills a snapshot from SQLite's own values.
    friend class Connection;
    void setColumns(QStringList names, std::vector<FieldType> types);
    void setType(int index, FieldType type) { types_.at(index) = type; }
    StoredCell* appendRow(); // the new last row's cells, all NULL, valid until the next row
    void setText(StoredCell* row, int index, const char* utf8, size_t size); // shares an equal value above
    void setVariant(StoredCell* row, int index, const QVariant& value);

    using Cell = StoredCell;
    struct Store {
        Store() = default;
        Store(const Store&) = default;
        Store& operator=(const Store&) = delete;
        ~Store() { CheckOneThread(); }

        std::vector<Cell> cells; // width() cells a stored row
        QByteArray text;         // the bytes of every text cell
        std::vector<QVariant> variants;

        size_t rowCount(size_t width) const { return cells.size() / width; }
        Cell* row(size_t stored, size_t width) { return cells.data() + stored * width; }
        const Cell* row(size_t stored, size_t width) const { return cells.data() + stored * width; }
    };

    std::vector<int> storedRows(std::vector<int> rows) const; // the stored row of each given row
    // Once most stored rows are no longer held, the held ones move to a store of their own.
    void dropUnheldRows();
    int checkedIndex(const QString& name) const;
    void checkCurrent() const;
    void checkField(int index) const; // std::out_of_range outside 0..FieldCount-1
    const Cell& cell(int row, int index) const;
    QByteArrayView textBytes(const Cell& cell) const { return {store_->text.constData() + cell.at, qsizetype(cell.size)}; }
    Cell& writableCell(int row, int index);
    size_t width() const { return size_t(std::max<qsizetype>(names_.size(), 1)); } // cells per stored row
    Store& writableStore();
    QVariant valueOf(const Cell& cell) const;
    void storeVariant(Cell& cell, const QVariant& value); // the cell's store must be this set's own

    QStringList names_;
    std::vector<FieldType> types_;
    std::shared_ptr<Store> store_;
    std::vector<int> rows_; // the stored row of each row, in the set's order
    int pos_ = 0;
};

} // namespace db
