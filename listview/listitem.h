#pragma once

#include <QColor>
#include <QString>

namespace rowscope {

class InnerListView;

// One row of the list: its own text is the first column, its sub-items 1..n-1 the others.
// Rows belong to the list and live until the next Refresh.
class ListItem {
public:
    QString Text() const;
    QString SubItems(int index) const;               // 1..columns-1, else ControlError
    void SetSubItems(int index, const QString& text); // 1..columns-1, else ControlError
    int Index() const { return row_ + 1; }           // 1-based position, as the list is sorted now

    bool Selected() const { return selected_; }
    void SetSelected(bool selected);
    // The check mark; rows carry one only while the list shows check boxes.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // The look of the whole row.
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    void SetForeColor(quint32 colorNumber);
    void EnsureVisible();

private:
    friend class ListModel;
    friend class InnerListView;
    ListItem(InnerListView* list, int record) : list_(list), record_(record) {}
    void changed();

    InnerListView* list_;
    int record_; // this row's record in the list's rows
    QColor foreColor_; // invalid: the list's own
    int row_ = 0;
    bool selected_ = false;
    bool checked_ = false;
    bool bold_ = false;
};

// The list's rows, item 1 first.
class ListItems {
public:
    explicit ListItems(InnerListView* list) : list_(list) {}
    int Count() const;
    ListItem* Item(int index) const; // 1-based; throws ControlError outside 1..Count

private:
    InnerListView* list_;
};

} // namespace rowscope
