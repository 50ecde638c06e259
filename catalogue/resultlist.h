#pragma once

#include "platform/db/recordset.h"

#include <QTreeWidget>

// The list of the quick search's results: a record set's fields as columns and its rows as
// items, sorted by a column on request, with its rows' texts read back in the shown order.
class ResultListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ResultListView(QWidget* parent = nullptr);

    // Fills the list from the record set's rows: one column per field, captioned with its name.
    void SetDataSource(const db::Recordset& rows);
    void SetColumn(int column, const QString& caption, double widthTwips);
    int ColumnCount() const { return columnCount(); }

    bool Sorted() const { return sorted_; }
    int SortKey() const { return sortKey_; }
    int SortOrder() const { return sortOrder_; }
    void SetSorted(bool sorted);
    void SetSortKey(int column);

    // The texts of every row, in the order the list shows them.
    QList<QStringList> RowTexts() const;

signals:
    // After the list's own sort handling of a click on a column header.
    void ColumnClick(int column);

private:
    void headerClicked(int column);
    void applySort();

    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0; // 0 ascending, 1 descending
};
