/*
 * Shows a Recordset as a flat, sortable QTreeWidget list, with 1-based column and item numbers
 * laid over Qt's 0-based ones. SetDataSource only stores the records. Refresh rebuilds the
 * headers, rows and widths from them, then reapplies the sort set by SetSorted, SetSortKey or a
 * header click. Key events on the tree are passed on as KeyDown and KeyUp signals.
 */
#include "catalogue/standinlist.h"

#include "platform/forms/keys.h"
#include "platform/forms/screen.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

RowscopeStandIn::RowscopeStandIn(QWidget* parent) : QWidget(parent), ListView(new QTreeWidget(this))
{
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setAllColumnsShowFocus(true);
    ListView->header()->setMinimumSectionSize(0);
    ListView->header()->setStretchLastSection(false);
    ListView->installEventFilter(this);
    setFocusProxy(ListView);
    connect(ListView, &QTreeWidget::itemClicked, this, [this] { emit Click(); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    // A click reorders only while sorting is on: clicking the sort column again flips the order,
    // and clicking another column makes it the key, ascending. ColumnClick is sent either way,
    // 1-based, so section 2 gives 3.
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (sorted_) {
            if (section == sortKey_)
                sortOrder_ = sortOrder_ == 0 ? 1 : 0;
            else {
                sortKey_ = section;
                sortOrder_ = 0;
            }
            sort();
        }
        emit ColumnClick(section + 1);
    });
}

// Every width goes back to 1200 twips, so widths set earlier are lost. For 3 fields, widths_
// becomes {1200, 1200, 1200}.
void RowscopeStandIn::Refresh()
{
    ListView->clear();
    widths_.clear();
    QStringList captions;
    for (int i = 0; i < source_.FieldCount(); ++i)
        captions << source_.FieldName(i);
    ListView->setColumnCount(int(captions.size()));
    ListView->setHeaderLabels(captions);
    QList<QTreeWidgetItem*> items;
    for (int r = 0; r < source_.RecordCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < source_.FieldCount(); ++i)
            cells << source_.ValueAt(r, i).toString();
        items << new QTreeWidgetItem(cells);
    }
    ListView->addTopLevelItems(items);
    for (int i = 0; i < captions.size(); ++i)
        widths_ << 1200.0;
    for (int i = 0; i < captions.size(); ++i)
        SetColumnWidth(i + 1, widths_[i]);
    sort();
}

int RowscopeStandIn::ColumnCount() const { return int(widths_.size()); }
// A column out of range gives 0.0, from QList::value.
double RowscopeStandIn::ColumnWidth(int column) const { return widths_.value(column - 1); }

void RowscopeStandIn::SetColumnWidth(int column, double twips)
{
    if (column < 1 || column > widths_.size())
        return;
    widths_[column - 1] = twips;
    ListView->header()->resizeSection(column - 1, forms::TwipsToPixels(twips));
}

QString RowscopeStandIn::ColumnText(int column) const { return ListView->headerItem()->text(column - 1); }
void RowscopeStandIn::SetColumnText(int column, const QString& text) { ListView->headerItem()->setText(column - 1, text); }

void RowscopeStandIn::SetSorted(bool sorted)
{
    sorted_ = sorted;
    sort();
}

void RowscopeStandIn::SetSortKey(int key)
{
    sortKey_ = key;
    sort();
}

void RowscopeStandIn::sort()
{
    // sortKey_ is a 0-based column. A key past the last column leaves the order untouched.
    if (sorted_ && sortKey_ < ListView->columnCount())
        ListView->sortItems(sortKey_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int RowscopeStandIn::ItemCount() const { return ListView->topLevelItemCount(); }

QString RowscopeStandIn::ItemText(int index, int column) const
{
    QTreeWidgetItem* item = ListView->topLevelItem(index - 1);
    return item ? item->text(column - 1) : QString();
}

int RowscopeStandIn::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    return selected.isEmpty() ? 0 : ListView->indexOfTopLevelItem(selected.front()) + 1;
}

void RowscopeStandIn::SelectItem(int index)
{
    if (QTreeWidgetItem* item = ListView->topLevelItem(index - 1)) {
        ListView->setCurrentItem(item);
        ListView->scrollToItem(item);
    }
}

bool RowscopeStandIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int original = forms::KeyCodeFromQt(key->key());
        int code = original;
        int shift = forms::ShiftState(key->modifiers());
        if (event->type() == QEvent::KeyPress)
            emit KeyDown(code, shift);
        else
            emit KeyUp(code, shift);
        // The signals pass code by reference, so a directly connected handler can set it to 0. The
        // event is then eaten, but only if the key mapped to a nonzero code.
        return original != 0 && code == 0;
    }
    return QWidget::eventFilter(watched, event);
}

// The tree has no layout and is stretched over the whole widget here.
void RowscopeStandIn::resizeEvent(QResizeEvent*) { ListView->setGeometry(rect()); }
