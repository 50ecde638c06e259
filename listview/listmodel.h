#pragma once

#include "listview/listitem.h"

#include <QAbstractTableModel>
#include <QFont>
#include <memory>
#include <vector>

namespace rowscope {

// The rows and column captions the list shows, as a table model for its view.
class ListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Everything replaced in one step.
    void Reset(QStringList captions, std::vector<std::unique_ptr<ListItem>> rows);

    int Count() const { return int(rows_.size()); }
    ListItem* Row(int row) const { return rows_[size_t(row)].get(); }
    QString Caption(int column) const { return captions_.value(column); }
    void SetCaption(int column, const QString& caption);
    void SetCheckboxes(bool on);
    void SetListFont(QFont font)
    {
        font.setBold(true);
        boldFont_ = font; // how bold rows show
    }
    void RowChanged(int row);
    // Stable sort by one column's texts; the selection and current row follow their rows.
    void Sort(int column, bool descending);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList captions_;
    std::vector<std::unique_ptr<ListItem>> rows_;
    QFont boldFont_;
    bool checkboxes_ = false;
};

} // namespace rowscope
