#pragma once

#include "platform/db/recordset.h"

#include <QWidget>

class QTreeWidget;

// Temporary list for the catalogue window until the list component joins the build: the same
// members the window uses of it, on a plain tree widget.
class RowscopeStandIn : public QWidget {
    Q_OBJECT
public:
    explicit RowscopeStandIn(QWidget* parent = nullptr);

    void SetDataSource(const db::Recordset& records) { source_ = records; }
    void Refresh();

    int ColumnCount() const;
    double ColumnWidth(int column) const; // 1-based, twips
    void SetColumnWidth(int column, double twips);
    QString ColumnText(int column) const;
    void SetColumnText(int column, const QString& text);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    int SortKey() const { return sortKey_; }
    void SetSortKey(int key);
    int SortOrder() const { return sortOrder_; }

    int ItemCount() const;
    QString ItemText(int index, int column = 1) const; // 1-based, in the current order
    int SelectedIndex() const;                        // 0 when none
    void SelectItem(int index);                       // and scrolls it into view

    QTreeWidget* ListView;

signals:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyUp(int& KeyCode, int& Shift);
    void ColumnClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sort();

    db::Recordset source_;
    QList<double> widths_;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
};
