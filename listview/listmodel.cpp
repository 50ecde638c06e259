/*
 * Table model over a recordset taken at Reset. Reset builds one ListItem per record in items_ and
 * one pointer per shown row in rows_. Cell texts are made from the records on demand through
 * CellTexts, unless an edit keyed by record and column overrides them. Sort reorders only rows_,
 * using ranks cached in a ColumnOrder for orderColumn_. A ListItem's record_ never changes, while
 * its row_ follows the shown order; an edit to the sorted column drops the cached ranks.
 */
#include "listview/listmodel.h"

#include "listview/listorder.h"

namespace rowscope {

namespace {

// A differing record count, or a column beyond either set's fields, counts as different, so the
// keys are not kept.
bool SameColumn(const db::Recordset& a, const db::Recordset& b, int column)
{
    if (a.RecordCount() != b.RecordCount() || column >= a.FieldCount() || column >= b.FieldCount())
        return false;
    for (int row = 0; row < a.RecordCount(); ++row)
        if (!a.SameValue(row, b, row, column))
            return false;
    return true;
}

} // namespace

void ListModel::Reset(InnerListView* list, QStringList captions, db::Recordset records)
{
    // Refreshed with the same values in the column it was sorted on (another list of the window
    // was edited, say), the list keeps that column's keys: sorting again would make the same.
    const bool keysStand = order_ && edits_.isEmpty() && SameColumn(records_, records, orderColumn_);
    beginResetModel();
    rows_.clear();
    items_.clear();
    edits_.clear();
    if (!keysStand)
        order_.reset();
    captions_ = std::move(captions);
    records_ = std::move(records);
    texts_ = CellTexts();
    const int count = records_.RecordCount();
    // rows_ holds pointers into items_, so items_ must not reallocate after this; the reserve
    // covers every push below.
    items_.reserve(size_t(count));
    rows_.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        items_.push_back(ListItem(list, row));
        // rows_ starts in record order, so each row's position equals its record.
        items_.back().row_ = row;
        rows_.push_back(&items_.back());
    }
    endResetModel();
}

const QString* ListModel::edited(int record, int column) const
{
    if (edits_.isEmpty())
        return nullptr;
    // The key is record × caption count + column; with 3 captions, record 2 column 1 gives 7. It
    // stays unique while column is below the caption count.
    const auto edit = edits_.constFind(qint64(record) * captions_.size() + column);
    return edit != edits_.constEnd() ? &*edit : nullptr;
}

QString ListModel::Cell(const ListItem& item, int column) const
{
    if (const QString* edit = edited(item.record_, column))
        return *edit;
    // If there are more captions than fields, the extra columns show empty unless edited.
    return column < records_.FieldCount() ? texts_.Text(records_, item.record_, column) : QString();
}

void ListModel::SetCell(const ListItem& item, int column, const QString& text)
{
    // No signal is emitted here; SetSubItems and setData each emit their own change.
    edits_.insert(qint64(item.record_) * captions_.size() + column, text);
    // The cached keys no longer match this column's texts, so the next Sort remakes them.
    if (column == orderColumn_)
        order_.reset();
}

void ListModel::SetCaption(int column, const QString& caption)
{
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListModel::SetCheckboxes(bool on)
{
    checkboxes_ = on;
    // Only column 0 carries a check box, so only it is repainted. With no rows, index(0, 0) would
    // not exist, hence the guard.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::CheckStateRole});
}

void ListModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::vector<QStringView> ListModel::columnTexts(int column, QString& units) const
{
    // All texts are appended to units first and viewed only afterwards, because appending may
    // reallocate units under any earlier view. For example, texts "ab", "" and "c" give ends 2, 2,
    // 3 and the views [0,2), [2,2), [2,3). The vector is indexed by record, not by shown row.
    std::vector<qsizetype> ends(items_.size());
    for (size_t record = 0; record < items_.size(); ++record) {
        if (const QString* edit = edited(int(record), column))
            units += *edit;
        else if (column < records_.FieldCount())
            texts_.AppendText(records_, int(record), column, units);
        ends[record] = units.size();
    }
    std::vector<QStringView> texts(items_.size());
    for (size_t record = 0; record < items_.size(); ++record) {
        const qsizetype start = record == 0 ? 0 : ends[record - 1];
        texts[record] = QStringView(units).mid(start, ends[record] - start);
    }
    return texts;
}

void ListModel::Sort(int column, bool descending)
{
    std::vector<int> shown; // records as shown now, so that equal texts keep their places
    shown.reserve(rows_.size());
    for (const ListItem* row : rows_)
        shown.push_back(row->record_);
    // Keys are made only when there are none or another column is asked for. Sorting the same
    // column again, either way round, reuses them.
    if (!order_ || orderColumn_ != column) {
        QString units;
        const std::vector<QStringView> texts = columnTexts(column, units);
        // One comparison per adjacent shown pair; if the rows already stand in order, the keys
        // come without any sorting.
        order_ = ColumnOrder::IfInOrder(texts, shown, descending);
        orderColumn_ = column;
        if (order_)
            return; // the rows stand in that order already, and its keys came with telling so
        order_ = ColumnOrder(texts);
    }
    // A copy is sorted so it can be compared with the current order. An unchanged order emits no
    // layout signals.
    std::vector<int> records = shown;
    order_->Sort(records, descending);
    if (records == shown)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the selection and the current row, are taken before the rows
    // move.
    const QModelIndexList before = persistentIndexList();
    std::vector<ListItem*> sorted;
    sorted.reserve(rows_.size());
    for (int record : records)
        sorted.push_back(&items_[size_t(record)]);
    rows_ = std::move(sorted);
    std::vector<int> newRow(rows_.size());
    for (size_t row = 0; row < rows_.size(); ++row) {
        // row_ still holds the old position when read, so newRow maps old row to new. A record
        // that moves from row 0 to row 2 gives newRow[0] = 2.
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

ListItem* ListModel::rowOf(const QModelIndex& index) const
{
    // Qt's views ask for their current index also when there is none (the Copy key in 6.4).
    const bool ours = index.isValid() && index.model() == this && index.row() < Count() &&
                      index.column() < columnCount();
    return ours ? rows_[size_t(index.row())] : nullptr;
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    const ListItem* row = rowOf(index);
    if (!row)
        return {};
    const ListItem& item = *row;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Cell(item, index.column());
    case Qt::CheckStateRole:
        // The check state appears only in column 0, and only while check boxes are on.
        return checkboxes_ && index.column() == 0 ? QVariant(item.checked_ ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::FontRole: return item.bold_ ? QVariant(boldFont_) : QVariant();
    case Qt::ForegroundRole: return item.foreColor_.isValid() ? QVariant(item.foreColor_) : QVariant();
    default: return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ListItem* row = rowOf(index);
    if (!row)
        return false;
    ListItem& item = *row;
    // Only label edits of column 0 and check toggles are accepted. The label edit goes through
    // SetCell, so it can drop the sort keys.
    if (role == Qt::EditRole && index.column() == 0)
        SetCell(item, 0, value.toString());
    else if (role == Qt::CheckStateRole && index.column() == 0 && checkboxes_)
        item.checked_ = value.toInt() == Qt::Checked;
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!rowOf(index))
        return Qt::NoItemFlags;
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
