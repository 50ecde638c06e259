#pragma once

#include <QTreeWidgetItem>

namespace rowscope {

class InnerListView;

// One row of the list: its own text is the first column, its sub-items 1..n-1 the others.
class ListItem : public QTreeWidgetItem {
public:
    ListItem();

    QString Text() const { return text(0); }
    QString SubItems(int index) const { return text(index); }
    void SetSubItems(int index, const QString& value) { setText(index, value); }
    int Index() const; // 1-based position in the list, as it is sorted now

    bool Selected() const { return isSelected(); }
    void SetSelected(bool selected);
    // The check mark; rows carry one only while the list shows check boxes.
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void SetChecked(bool checked);
    // The look of the whole row.
    bool Bold() const { return font(0).bold(); }
    void SetBold(bool bold);
    void SetForeColor(quint32 colorNumber);
    void EnsureVisible();

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    InnerListView* list() const;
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
