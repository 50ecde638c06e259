#include "listview/listmodel.h"

#include "listview/listorder.h"

namespace rowscope {

void ListModel::Reset(QStringList captions, std::vector<std::unique_ptr<ListItem>> rows)
{
    beginResetModel();
    captions_ = std::move(captions);
    rows_ = std::move(rows);
    for (size_t row = 0; row < rows_.size(); ++row)
        rows_[row]->row_ = int(row);
    endResetModel();
}

void ListModel::SetCaption(int column, const QString& caption)
{
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListModel::SetCheckboxes(bool on)
{
    checkboxes_ = on;
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::CheckStateRole});
}

void ListModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListModel::Sort(int column, bool descending)
{
    QStringList texts;
    texts.reserve(Count());
    for (const auto& row : rows_)
        texts << row->cells_.value(column);
    const std::vector<int> order = SortedPositions(texts, descending);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::unique_ptr<ListItem>> sorted;
    sorted.reserve(rows_.size());
    for (int position : order)
        sorted.push_back(std::move(rows_[size_t(position)]));
    rows_ = std::move(sorted);
    std::vector<int> newRow(rows_.size());
    for (size_t row = 0; row < rows_.size(); ++row) {
        newRow[size_t(rows_[row]->row_)] = int(row);
        rows_[row]->row_ = int(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newRow[size_t(old.row())], old.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(captions_.size()); }

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    const ListItem& item = *rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return item.cells_.value(index.column());
    case Qt::CheckStateRole:
        return checkboxes_ && index.column() == 0 ? QVariant(item.checked_ ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::FontRole: return item.bold_ ? QVariant(boldFont_) : QVariant();
    case Qt::ForegroundRole: return item.foreColor_.isValid() ? QVariant(item.foreColor_) : QVariant();
    default: return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ListItem& item = *rows_[size_t(index.row())];
    if (role == Qt::EditRole && index.column() == 0)
        item.cells_[0] = value.toString();
    else if (role == Qt::CheckStateRole && index.column() == 0 && checkboxes_)
        item.checked_ = value.toInt() == Qt::Checked;
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (index.column() == 0) // whether editing happens is the list's label-edit setting
        flags |= Qt::ItemIsEditable | (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    return flags;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions_.value(section);
    return {};
}

} // namespace rowscope
