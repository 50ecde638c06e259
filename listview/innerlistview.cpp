/*
 * Turns a tree view into a flat list over a ListModel. Fill resets the model, the scrolling and
 * the column headers, then sorts again. Column widths live in twips on the ColumnHeaders and are
 * pushed to the header sections, while the user's resizing flows back. Each ListItem carries its
 * own selected mark, which selectionChanged keeps in step and SelectedItem and ChangeSelection
 * read. The delegate adds drop-target, selection and hot-tracking looks and lets the host veto
 * edits; paintEvent and drawRow add a background picture and grid lines.
 */
#include "listview/innerlistview.h"

#include "listview/controlerror.h"
#include "listview/listmodel.h"
#include "listview/olecolor.h"
#include "platform/forms/screen.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace rowscope {
namespace {

// Paints the list's own looks (drop target, selection of the first column only, hot tracking,
// opaque text over a picture) and lets only the first column be edited in place, asking the
// host first and after.
class ListDelegate : public QStyledItemDelegate {
public:
    explicit ListDelegate(InnerListView* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // With an opaque text background over a picture, the cell is first filled with the base
        // colour, so the text is not drawn on the picture.
        if (list_->TextBackground() == lvwOpaque && !list_->Picture().isNull())
            painter->fillRect(option.rect, option.palette.base());
        QStyledItemDelegate::paint(painter, option, index);
    }

    // A row is as high as its font's full line (descenders and underscores included), with a
    // pixel above and below; a grid line is drawn on the last pixel, so it adds one of its own.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QFont font = option.font;
        if (const QVariant own = index.data(Qt::FontRole); own.canConvert<QFont>())
            font = own.value<QFont>();
        // A font with a line spacing of 16 gives rows of 18 pixels, or 19 with grid lines. A
        // taller default hint is kept.
        const int line = QFontMetrics(font).lineSpacing() + 2 + (list_->GridLines() ? 1 : 0);
        size.setHeight(std::max(size.height(), line));
        return size;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only column 0 gets an editor; returning null stops an edit in any other column.
        if (index.column() != 0)
            return nullptr;
        int cancel = 0;
        // cancel is passed by reference, so a handler can veto the edit by setting it to a
        // non-zero value during the emit.
        emit list_->BeforeLabelEdit(cancel);
        return cancel ? nullptr : QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Only a QLineEdit's text is forwarded; any other editor writes nothing.
        if (!line)
            return;
        int cancel = 0;
        QString newString = line->text();
        // The host may rewrite newString or set cancel. The model receives the possibly changed
        // text only when the edit was not cancelled.
        emit list_->AfterLabelEdit(cancel, newString);
        if (!cancel)
            model->setData(index, newString, Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The drop target is drawn as an active selection in all of its cells, whatever the real
        // selection is.
        if (list_->IsDropHighlight(index))
            option->state |= QStyle::State_Selected | QStyle::State_Active;
        // Without FullRowSelect the selection shows in the first column only, although the view
        // still selects whole rows.
        if (!list_->FullRowSelect() && index.column() != 0)
            option->state &= ~QStyle::State_Selected;
        if (list_->HotTracking() && (option->state & QStyle::State_MouseOver))
            option->font.setUnderline(true);
    }

private:
    InnerListView* list_;
};


} // namespace

InnerListView::InnerListView(QWidget* parent)
    : QTreeView(parent), model_(new ListModel(this)), backColor_(kSystemWindow), foreColor_(kSystemWindowText)
{
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setItemDelegate(new ListDelegate(this));
    setMouseTracking(true);
    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(0); // or a hidden id column would still show 26 pixels
    head->setSectionsClickable(true);
    head->setSectionsMovable(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(head, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // The user's resizing writes pixels back as twips. applyingWidths_ blocks that echo while
        // applyColumnWidth resizes, so a pixel-rounded value does not replace the stored twips.
        if (!applyingWidths_ && logical < columns_.Count())
            columns_.columns_[size_t(logical)]->width_ = float(forms::PixelsToTwips(size));
    });
    connect(head, &QHeaderView::sectionClicked, this, [this](int logical) {
        // Header sections are 0-based and ColumnHeaders items are 1-based, hence the + 1.
        if (logical < columns_.Count())
            emit ColumnClick(columns_.Item(logical + 1));
    });
    model_->SetListFont(font());
    applyFrame();
    applyPalette();
}

InnerListView::~InnerListView() = default;

// ---- filling ----

void InnerListView::RemoveAll()
{
    // Emptying is a Fill with no captions, widths or rows, so it also clears the drop highlight,
    // the scrolling and the headers.
    Fill({}, {}, db::Recordset());
}

void InnerListView::Fill(const QStringList& captions, const std::vector<float>& widths, db::Recordset records)
{
    // The pressed and drop-highlight indexes refer to the old rows, so they are dropped before the
    // model reset.
    pressed_ = QPersistentModelIndex();
    dropHighlight_ = QPersistentModelIndex();
    model_->Reset(this, captions, std::move(records));
    // A refilled list shows its first rows and columns, as an emptied one would.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // The headers are rebuilt after the reset, so every width is applied to a section of the new
    // columns.
    columns_.Rebuild(widths);
    for (int column = 0; column < columns_.Count(); ++column)
        applyColumnWidth(column);
    // The new rows are sorted last, and only when sorting is on.
    sortNow();
}

void InnerListView::applyColumnWidth(int column)
{
    // A width that comes to 0 pixels hides the section instead of sizing it to 0.
    const int pixels = forms::TwipsToPixels(columns_.columns_[size_t(column)]->width_);
    // The rollback restores applyingWidths_ when the function returns, so only this call's resizes
    // are kept out of the twips.
    QScopedValueRollback<bool> applying(applyingWidths_, true);
    header()->setSectionHidden(column, pixels <= 0);
    if (pixels > 0)
        header()->resizeSection(column, pixels);
}

// ---- rows ----

int InnerListView::Count() const { return model_->Count(); }

ListItem* InnerListView::Item(int row) const { return model_->Row(row); }

QModelIndex InnerListView::IndexOf(const ListItem* item, int column) const
{
    return model_->index(item->row_, column);
}

void InnerListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Each row keeps its own mark, so asking a row whether it is selected costs nothing.
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= std::min(range.bottom(), Count() - 1); ++row)
            Item(row)->selected_ = false;
    // Ranges are clipped to the rows that exist before their marks are set.
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= std::min(range.bottom(), Count() - 1); ++row)
            Item(row)->selected_ = true;
    QTreeView::selectionChanged(selected, deselected);
    // A refilled list has no current row, and one that kept the focus gets no focus-in to give
    // it one: a row selected then (a host restoring its selection) becomes the current row, which
    // Copy and the moving keys start from.
    if (!currentIndex().isValid() && !selected.isEmpty()) {
        // top starts at Count() to mean none found; the smallest range top is then the first
        // selected row.
        int top = Count();
        for (const QItemSelectionRange& range : selected)
            top = std::min(top, range.top());
        if (top < Count()) {
            const bool scrolls = hasAutoScroll();
            setAutoScroll(false); // the host decides what it scrolls into view
            // NoUpdate moves the current index without touching the selection, so no new selection
            // change starts from here.
            selectionModel()->setCurrentIndex(currentCell(top), QItemSelectionModel::NoUpdate);
            setAutoScroll(scrolls);
        }
    }
}

ListItem* InnerListView::SelectedItem() const
{
    const QModelIndex current = currentIndex();
    // The current row is tried first. When it is selected, the scan over every row is skipped.
    if (current.isValid() && Item(current.row())->selected_)
        return Item(current.row());
    // The rows' own marks: the selection model would test each row against every range.
    for (int row = 0; row < Count(); ++row)
        if (Item(row)->selected_)
            return Item(row);
    return nullptr;
}

void InnerListView::ChangeSelection(SelectionChange change, const std::function<bool(const ListItem&)>& chosen)
{
    const int count = Count();
    // Each row gets a wanted flag from the chosen test and the kind of change: SelectOnly keeps
    // just the chosen rows, Select adds them, and Deselect removes them.
    std::vector<bool> wanted(static_cast<size_t>(count));
    int lastChosen = -1, selected = 0;
    bool differs = false;
    for (int row = 0; row < count; ++row) {
        const ListItem& item = *Item(row);
        const bool named = chosen(item);
        // lastChosen ends at the highest chosen row.
        lastChosen = named ? row : lastChosen;
        selected += item.selected_ ? 1 : 0;
        wanted[size_t(row)] = change == SelectionChange::SelectOnly ? named
                              : change == SelectionChange::Select ? item.selected_ || named
                                                                  : item.selected_ && !named;
        differs = differs || wanted[size_t(row)] != item.selected_;
    }
    // Without MultiSelect, any select keeps only the last chosen row. For example, with rows 2 and
    // 5 chosen and only row 2 selected, wanted becomes row 5 alone, and differs is true because
    // row 5 was not selected.
    if (!MultiSelect() && change != SelectionChange::Deselect && lastChosen >= 0) {
        differs = selected != 1 || !Item(lastChosen)->selected_;
        std::fill(wanted.begin(), wanted.end(), false);
        wanted[size_t(lastChosen)] = true;
    }
    const int lastColumn = model_->columnCount() - 1;
    // Nothing is done when the selection would not change, or when there are no columns to build
    // ranges from.
    if (!differs || lastColumn < 0)
        return;
    // Each run of wanted rows is one range.
    QItemSelection selection;
    // Wanted rows 1, 2, 3 and 7 give two ranges, 1 to 3 and 7 to 7, each spanning every column.
    for (int top = 0; top < count; ++top) {
        if (!wanted[size_t(top)])
            continue;
        int bottom = top;
        while (bottom + 1 < count && wanted[size_t(bottom + 1)])
            ++bottom;
        selection.append(QItemSelectionRange(model_->index(top, 0), model_->index(bottom, lastColumn)));
        // top jumps to the end of the run, and the loop's increment then moves past it.
        top = bottom;
    }
    // Cleared first: the selection model compares the old selection with the new one range by
    // range, which costs the product of their sizes unless one of them is empty.
    selectionModel()->clearSelection();
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

void InnerListView::SetSelectedItem(ListItem* item)
{
    // A null item clears both the selection and the current index.
    if (!item) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // With MultiSelect the row is added to the selection; otherwise it replaces it. Rows extends
    // the command to the whole row.
    const auto command = (MultiSelect() ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                         QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(currentCell(item->row_), command);
}

// When no column is shown, firstShownColumn gives -1, and max turns that into column 0.
QModelIndex InnerListView::currentCell(int row) const
{
    // Copy copies the current cell: on a hidden id column it would copy what the user never sees.
    return model_->index(row, std::max(0, firstShownColumn()));
}

void InnerListView::SetDropHighlight(ListItem* item)
{
    dropHighlight_ = item ? QPersistentModelIndex(IndexOf(item)) : QPersistentModelIndex();
    // The whole viewport is repainted, since both the old and the new highlighted rows may need
    // redrawing.
    viewport()->update();
}

bool InnerListView::IsDropHighlight(const QModelIndex& index) const
{
    // Only the row is compared, so every cell of the highlighted row is painted as the drop
    // target.
    return dropHighlight_.isValid() && index.row() == dropHighlight_.row();
}

int InnerListView::firstShownColumn() const
{
    const QHeaderView* head = header();
    // Walked in visual order, skipping hidden and zero-width sections; the result is -1 when no
    // column is shown.
    for (int visual = 0; visual < head->count(); ++visual) {
        const int logical = head->logicalIndex(visual);
        if (!head->isSectionHidden(logical) && head->sectionSize(logical) > 0)
            return logical;
    }
    return -1;
}

int InnerListView::rowAt(int viewportY) const
{
    // The row under a height whatever the column: the first column may be hidden.
    const int column = firstShownColumn();
    if (column < 0)
        return -1;
    // x is the left edge of the shown column in viewport coordinates, so indexAt lands on a cell
    // of the row at that height.
    const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(column), viewportY));
    return index.isValid() ? index.row() : -1;
}

ListItem* InnerListView::HitTest(float x, float y) const
{
    // x and y are twips in the list's own coordinates. They are converted to pixels and mapped
    // into the viewport, and a point over the header or outside the viewport gives null.
    const QPoint point = viewport()->mapFrom(this, QPoint(forms::TwipsToPixels(x), forms::TwipsToPixels(y)));
    if (!viewport()->rect().contains(point))
        return nullptr;
    const int row = rowAt(point.y());
    return row >= 0 ? Item(row) : nullptr;
}

ListItem* InnerListView::GetFirstVisible() const
{
    // The row under the viewport's top edge, which may be only partly visible.
    const int row = rowAt(0);
    return row >= 0 ? Item(row) : nullptr;
}

ListItem* InnerListView::FindItem(const QString& sz, const QVariant& where, const QVariant& index,
                                  const QVariant& partial) const
{
    // Missing arguments default to a text search, a whole-word match and start row 1.
    const int in = where.isValid() ? where.toInt() : lvwText;
    const int match = partial.isValid() ? partial.toInt() : lvwWholeWord;
    const int start = index.isValid() ? index.toInt() : 1;
    RequireValid(in >= lvwText && in <= lvwTag && (match == lvwWholeWord || match == lvwPartial));
    // start is 1-based. On an empty list any start from 1 up passes, and the loop then finds
    // nothing.
    RequireValid(start >= 1 && (start <= Count() || Count() == 0));
    // Matching ignores case, and partial means a prefix: "ab" matches "Abba" partially, but as a
    // whole word only a text like "AB".
    auto matches = [&](const QString& text) {
        return match == lvwPartial ? text.startsWith(sz, Qt::CaseInsensitive)
                                   : text.compare(sz, Qt::CaseInsensitive) == 0;
    };
    // A tag search is validated like the others, then always gives null.
    if (in == lvwTag)
        return nullptr; // rows carry no tags
    const int columns = model_->columnCount();
    for (int row = start - 1; row < Count(); ++row) {
        const ListItem& item = *Item(row);
        // lvwText looks only at column 0 and lvwSubItem only at columns 1 onward; the first match
        // from start wins.
        if (in == lvwText && columns > 0 && matches(model_->Cell(item, 0)))
            return Item(row);
        for (int column = 1; in == lvwSubItem && column < columns; ++column)
            if (matches(model_->Cell(item, column)))
                return Item(row);
    }
    return nullptr;
}

void InnerListView::OLEDrag()
{
    startDrag(Qt::CopyAction);
}

// ---- sorting ----

void InnerListView::sortNow()
{
    // Sorts only when sorting is on, the key names an existing column and there are at least two
    // rows. Otherwise the order is left as it is.
    if (sorted_ && sortKey_ < model_->columnCount() && Count() > 1)
        model_->Sort(sortKey_, sortOrder_ == lvwDescending);
}

void InnerListView::SetSorted(bool value)
{
    sorted_ = value;
    // Turning sorting on sorts at once; turning it off leaves the current order.
    sortNow();
}

void InnerListView::SetSortKey(qint16 value)
{
    // Goes through SetSortState, so key and order are validated together and the list sorts once.
    SetSortState(value, sortOrder_);
}

void InnerListView::SetSortOrder(int value)
{
    SetSortState(sortKey_, value);
}

void InnerListView::SetSortState(qint16 key, int order)
{
    // Both values are checked before either is stored, so an invalid order leaves the key
    // unchanged as well.
    RequireValid(key >= 0 && (order == lvwAscending || order == lvwDescending));
    sortKey_ = key;
    sortOrder_ = order;
    sortNow();
}

// ---- painting ----

void InnerListView::paintEvent(QPaintEvent* event)
{
    // The picture is painted on the viewport before the base paint, so the rows and their text
    // draw over it.
    if (!picture_.isNull()) {
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        const QSize size = picture_.deviceIndependentSize().toSize();
        // right and bottom put the picture's far edge on the viewport's last pixel. A 100-pixel
        // viewport and a 30-pixel picture give 70.
        const int right = area.right() - size.width() + 1, bottom = area.bottom() - size.height() + 1;
        switch (pictureAlignment_) {
        case lvwTopLeft: painter.drawPixmap(area.topLeft(), picture_); break;
        case lvwTopRight: painter.drawPixmap(right, area.top(), picture_); break;
        case lvwBottomLeft: painter.drawPixmap(area.left(), bottom, picture_); break;
        case lvwBottomRight: painter.drawPixmap(right, bottom, picture_); break;
        // Centred using integer halves. A picture larger than the viewport gets a negative offset
        // and is clipped.
        case lvwCenter: painter.drawPixmap((area.width() - size.width()) / 2, (area.height() - size.height()) / 2, picture_); break;
        // Any other alignment value tiles the picture over the whole viewport.
        default: painter.drawTiledPixmap(area, picture_); break;
        }
    }
    QTreeView::paintEvent(event);
}

void InnerListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Grid lines are drawn after the row, on top of its cells.
    QTreeView::drawRow(painter, option, index);
    if (!gridLines_)
        return;
    painter->save();
    // save and restore keep this pen from affecting later painting.
    painter->setPen(palette().color(QPalette::Midlight).darker(115));
    const QRect row = option.rect;
    // The bottom line falls on the row's last pixel, the extra pixel that sizeHint adds when grid
    // lines are on.
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    const QHeaderView* head = header();
    // Each shown column gets one vertical line at its right edge; hidden and zero-width columns
    // get none.
    for (int logical = 0; logical < head->count(); ++logical) {
        if (head->isSectionHidden(logical) || head->sectionSize(logical) <= 0)
            continue;
        const int x = head->sectionViewportPosition(logical) + head->sectionSize(logical) - 1;
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}

} // namespace rowscope
