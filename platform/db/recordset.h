#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

// The value type of a field; NULL is an invalid QVariant whatever the type.
enum class FieldType { Integer, Text, Real, Blob };

// A snapshot of rows held in memory. Opened from a query it is detached from the connection at
// once, so its RecordCount is exact and it can be edited freely (editor windows keep such copies);
// built empty, fields are appended first and rows added with AddNew.
class Recordset {
public:
    Recordset() = default;

    // Building in memory.
    void Append(const QString& name, FieldType type);
    void AddNew();           // appends a row of NULLs and makes it current
    void Delete();           // removes the current row; the cursor stays on the next row (or EOF)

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
    QVariant ValueAt(int row, int index) const { return rows_.at(row).at(index); }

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

    // Internal: used by the connection when it fills a snapshot.
    void setColumns(QStringList names, std::vector<FieldType> types);
    void appendRow(std::vector<QVariant> row) { rows_.push_back(std::move(row)); }
    void setType(int index, FieldType type) { types_.at(index) = type; }
    const std::vector<QVariant>& lastRow() const { return rows_.back(); }

private:
    int checkedIndex(const QString& name) const;
    void checkCurrent() const;

    QStringList names_;
    std::vector<FieldType> types_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
};

} // namespace db
