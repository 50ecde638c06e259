#pragma once

#include "listview/celltexts.h"
#include "listview/listitem.h"
#include "listview/listorder.h"
#include "platform/db/recordset.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <optional>
#include <vector>

namespace rowscope {

// The rows and column captions the list shows, as a table model for its view.
class ListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Everything replaced in one step: a row per record of `records`, a column per caption.
    void Reset(InnerListView* list, QStringList captions, db::Recordset records);

    int Count() const { return int(rows_.size()); }
    ListItem* Row(int row) const { return rows_[size_t(row)]; }
    // A row's text in a column (0..columnCount-1).
    QString Cell(const ListItem& item, int column) const;
    void SetCell(const ListItem& item, int column, const QString& text);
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
    ListItem* rowOf(const QModelIndex& index) const; // null for an index that is not one of the rows
    const QString* edited(int record, int column) const; // the text set since the Reset, if any
    // A column's texts as shown, by record, in the one buffer `units`: no string is made per row.
    std::vector<QStringView> columnTexts(int column, QString& units) const;

    QStringList captions_;
    // The records as they were at the last Reset; a text is made when it is shown or asked for,
    // so a large list costs no allocation per cell or row.
    db::Recordset records_;
    CellTexts texts_; // made at the last Reset, in the locale of then
    QHash<qint64, QString> edits_; // texts set since, by record and column
    std::optional<ColumnOrder> order_; // the sort keys of column orderColumn_, by record
    int orderColumn_ = -1;
    std::vector<ListItem> items_; // one per record; never grows between resets, so rows keep their place
    std::vector<ListItem*> rows_; // in the order shown
    QFont boldFont_;
    bool checkboxes_ = false;
};

} // namespace rowscope
