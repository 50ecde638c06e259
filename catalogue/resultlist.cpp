/*
 * Shows a record set as a flat, read-only list that sorts by its own state, not the tree widget's.
 * The setters and header clicks change sorted_, sortKey_ and sortOrder_, and applySort reapplies
 * them after each change of data or state, comparing rows through ResultItem.
 */
#include "catalogue/resultlist.h"

#include "platform/db/connection.h"
#include "platform/forms/screen.h"

#include <QHeaderView>

namespace {

// Text without regard to case; whole numbers as numbers.
class ResultItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(column), b = other.text(column);
        bool na = false, nb = false;
        // Numbers compare as numbers only when both texts parse as whole numbers: "9" comes before
        // "10", though as text it would not; "10" against "abc" compares as text without case.
        const qlonglong x = a.toLongLong(&na), y = b.toLongLong(&nb);
        if (na && nb)
            return x < y;
        return db::CompareNoCase(a, b) < 0;
    }
};

} // namespace

ResultListView::ResultListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    // A minimum of zero lets SetColumn give a column no width at all.
    header()->setMinimumSectionSize(0);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ResultListView::headerClicked);
}

void ResultListView::SetDataSource(const db::Recordset& rows)
{
    clear();
    QStringList captions;
    for (int f = 0; f < rows.FieldCount(); ++f)
        captions << rows.FieldName(f);
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.RecordCount());
    for (int r = 0; r < rows.RecordCount(); ++r) {
        QStringList texts;
        for (int f = 0; f < rows.FieldCount(); ++f)
            texts << rows.ValueAt(r, f).toString();
        items << new ResultItem(texts);
    }
    addTopLevelItems(items);
    // Refilling keeps the chosen sort: the new rows are sorted at once by the current key and
    // order.
    applySort();
}

void ResultListView::SetColumn(int column, const QString& caption, double widthTwips)
{
    headerItem()->setText(column, caption);
    setColumnWidth(column, forms::TwipsToPixels(widthTwips));
}

void ResultListView::SetSorted(bool sorted)
{
    sorted_ = sorted;
    applySort();
}

void ResultListView::SetSortKey(int column)
{
    sortKey_ = column;
    applySort();
}

void ResultListView::applySort()
{
    // A key beyond the current columns, such as one set before any data, is kept and applied once
    // the list has that column.
    if (sorted_ && sortKey_ < columnCount())
        sortItems(sortKey_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ResultListView::headerClicked(int column)
{
    if (sorted_) {
        // Clicking the same column again reverses the order, and a new column starts ascending;
        // the signal goes out even when the list is unsorted.
        if (column == sortKey_) {
            sortOrder_ = sortOrder_ == 0 ? 1 : 0;
        } else {
            sortKey_ = column;
            sortOrder_ = 0;
        }
        applySort();
    }
    emit ColumnClick(column);
}

QList<QStringList> ResultListView::RowTexts() const
{
    QList<QStringList> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < columnCount(); ++c)
            texts << topLevelItem(i)->text(c);
        rows << texts;
    }
    return rows;
}
