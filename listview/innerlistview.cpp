#include "listview/innerlistview.h"

#include "listview/controlerror.h"
#include "listview/listmodel.h"
#include "listview/olecolor.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>
#include <array>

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
        if (list_->TextBackground() == lvwOpaque && !list_->Picture().isNull())
            painter->fillRect(option.rect, option.palette.base());
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 0)
            return nullptr;
        int cancel = 0;
        emit list_->BeforeLabelEdit(cancel);
        return cancel ? nullptr : QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        int cancel = 0;
        QString newString = line->text();
        emit list_->AfterLabelEdit(cancel, newString);
        if (!cancel)
            model->setData(index, newString, Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (list_->IsDropHighlight(index))
            option->state |= QStyle::State_Selected | QStyle::State_Active;
        if (!list_->FullRowSelect() && index.column() != 0)
            option->state &= ~QStyle::State_Selected;
        if (list_->HotTracking() && (option->state & QStyle::State_MouseOver))
            option->font.setUnderline(true);
    }

private:
    InnerListView* list_;
};

int ButtonNumber(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Whether moving the focus to `widget` validates the control that loses it: the nearest
// control on the way up that has the setting decides.
bool CausesValidationAt(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant setting = widget->property("CausesValidation");
        if (setting.isValid())
            return setting.toBool();
    }
    return true;
}

void Require(bool valid)
{
    if (!valid)
        ThrowInvalidValue();
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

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
        if (!applyingWidths_ && logical < columns_.Count())
            columns_.columns_[size_t(logical)]->width_ = float(forms::PixelsToTwips(size));
    });
    connect(head, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical < columns_.Count())
            emit ColumnClick(columns_.Item(logical + 1));
    });
    model_->SetBoldFont(boldFont(font()));
    applyFrame();
    applyPalette();
}

InnerListView::~InnerListView() = default;

// ---- filling ----

void InnerListView::RemoveAll()
{
    Fill({}, {}, {});
}

void InnerListView::Fill(const QStringList& captions, const std::vector<float>& widths, std::vector<QStringList> rows)
{
    pressed_ = QPersistentModelIndex();
    dropHighlight_ = QPersistentModelIndex();
    std::vector<std::unique_ptr<ListItem>> items;
    items.reserve(rows.size());
    for (QStringList& cells : rows)
        items.push_back(std::unique_ptr<ListItem>(new ListItem(this, std::move(cells))));
    model_->Reset(captions, std::move(items));
    columns_.Rebuild(widths);
    for (int column = 0; column < columns_.Count(); ++column)
        applyColumnWidth(column);
    sortNow();
}

void InnerListView::applyColumnWidth(int column)
{
    const int pixels = forms::TwipsToPixels(columns_.columns_[size_t(column)]->width_);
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
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= std::min(range.bottom(), Count() - 1); ++row)
            Item(row)->selected_ = true;
    QTreeView::selectionChanged(selected, deselected);
}

ListItem* InnerListView::SelectedItem() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && Item(current.row())->selected_)
        return Item(current.row());
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : Item(rows.first().row());
}

void InnerListView::SetSelectedItem(ListItem* item)
{
    if (!item) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const auto command = (MultiSelect() ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                         QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(IndexOf(item), command);
}

void InnerListView::SetDropHighlight(ListItem* item)
{
    dropHighlight_ = item ? QPersistentModelIndex(IndexOf(item)) : QPersistentModelIndex();
    viewport()->update();
}

bool InnerListView::IsDropHighlight(const QModelIndex& index) const
{
    return dropHighlight_.isValid() && index.row() == dropHighlight_.row();
}

int InnerListView::rowAt(int viewportY) const
{
    // The row under a height whatever the column: the first column may be hidden.
    const QHeaderView* head = header();
    for (int visual = 0; visual < head->count(); ++visual) {
        const int logical = head->logicalIndex(visual);
        if (head->isSectionHidden(logical) || head->sectionSize(logical) <= 0)
            continue;
        const QModelIndex index = indexAt(QPoint(head->sectionViewportPosition(logical), viewportY));
        return index.isValid() ? index.row() : -1;
    }
    return -1;
}

ListItem* InnerListView::HitTest(float x, float y) const
{
    const QPoint point = viewport()->mapFrom(this, QPoint(forms::TwipsToPixels(x), forms::TwipsToPixels(y)));
    if (!viewport()->rect().contains(point))
        return nullptr;
    const int row = rowAt(point.y());
    return row >= 0 ? Item(row) : nullptr;
}

ListItem* InnerListView::GetFirstVisible() const
{
    const int row = rowAt(0);
    return row >= 0 ? Item(row) : nullptr;
}

ListItem* InnerListView::FindItem(const QString& sz, const QVariant& where, const QVariant& index,
                                  const QVariant& partial) const
{
    const int in = where.isValid() ? where.toInt() : lvwText;
    const int match = partial.isValid() ? partial.toInt() : lvwWholeWord;
    const int start = index.isValid() ? index.toInt() : 1;
    Require(in >= lvwText && in <= lvwTag && (match == lvwWholeWord || match == lvwPartial));
    Require(start >= 1 && (start <= Count() || Count() == 0));
    auto matches = [&](const QString& text) {
        return match == lvwPartial ? text.startsWith(sz, Qt::CaseInsensitive)
                                   : text.compare(sz, Qt::CaseInsensitive) == 0;
    };
    if (in == lvwTag)
        return nullptr; // rows carry no tags
    for (int row = start - 1; row < Count(); ++row) {
        const QStringList& cells = Item(row)->cells_;
        if (in == lvwText && matches(cells.value(0)))
            return Item(row);
        for (qsizetype column = 1; in == lvwSubItem && column < cells.size(); ++column)
            if (matches(cells[column]))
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
    if (sorted_ && sortKey_ < model_->columnCount() && Count() > 1)
        model_->Sort(sortKey_, sortOrder_ == lvwDescending);
}

void InnerListView::SetSorted(bool value)
{
    sorted_ = value;
    sortNow();
}

void InnerListView::SetSortKey(qint16 value)
{
    SetSortState(value, sortOrder_);
}

void InnerListView::SetSortOrder(int value)
{
    SetSortState(sortKey_, value);
}

void InnerListView::SetSortState(qint16 key, int order)
{
    Require(key >= 0 && (order == lvwAscending || order == lvwDescending));
    sortKey_ = key;
    sortOrder_ = order;
    sortNow();
}

// ---- settings ----

void InnerListView::applyFrame()
{
    if (borderStyle_ == ccNone)
        setFrameStyle(QFrame::NoFrame);
    else if (appearance_ == ccFlat)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void InnerListView::applyPalette()
{
    const QPalette system = QApplication::palette(this);
    const QColor back = ColorFromNumber(backColor_, system), fore = ColorFromNumber(foreColor_, system);
    QPalette palette = system;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Text, fore);
    }
    if (hideSelection_) { // the selection shows only while the list has the focus
        palette.setColor(QPalette::Inactive, QPalette::Highlight, back);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, fore);
    }
    setPalette(palette);
}

void InnerListView::applyCursor()
{
    static constexpr std::array<Qt::CursorShape, 16> kShapes{
        Qt::ArrowCursor,   Qt::ArrowCursor,     Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,   Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
    if (mousePointer_ == ccDefault || (mousePointer_ == ccCustom && mouseIcon_.isNull()))
        unsetCursor();
    else if (mousePointer_ == ccCustom)
        setCursor(QCursor(mouseIcon_));
    else
        setCursor(kShapes[size_t(mousePointer_)]);
}

void InnerListView::SetAllowColumnReorder(bool value)
{
    allowColumnReorder_ = value;
    header()->setSectionsMovable(value);
    header()->setFirstSectionMovable(value);
}

void InnerListView::SetAppearance(int value)
{
    Require(value == ccFlat || value == cc3D);
    appearance_ = value;
    applyFrame();
}

void InnerListView::SetArrange(int value)
{
    Require(value >= lvwNone && value <= lvwAutoTop);
    arrange_ = value; // icon views only; a report keeps its column order
}

void InnerListView::SetBackColor(quint32 value)
{
    Require(ColorFromNumber(value, palette()).isValid());
    backColor_ = value;
    applyPalette();
}

void InnerListView::SetBorderStyle(int value)
{
    Require(value == ccNone || value == ccFixedSingle);
    borderStyle_ = value;
    applyFrame();
}

void InnerListView::SetCheckboxes(bool value)
{
    checkboxes_ = value;
    model_->SetCheckboxes(value);
}

void InnerListView::SetForeColor(quint32 value)
{
    Require(ColorFromNumber(value, palette()).isValid());
    foreColor_ = value;
    applyPalette();
}

void InnerListView::SetGridLines(bool value)
{
    gridLines_ = value;
    viewport()->update();
}

void InnerListView::SetHideSelection(bool value)
{
    hideSelection_ = value;
    applyPalette();
}

void InnerListView::SetHotTracking(bool value)
{
    hotTracking_ = value;
    viewport()->setAttribute(Qt::WA_Hover, value || hoverSelection_);
}

void InnerListView::SetHoverSelection(bool value)
{
    hoverSelection_ = value;
    viewport()->setAttribute(Qt::WA_Hover, value || hotTracking_);
}

void InnerListView::SetLabelEdit(int value)
{
    Require(value == lvwAutomatic || value == lvwManual);
    labelEdit_ = value;
    setEditTriggers(value == lvwAutomatic ? EditTriggers(SelectedClicked | EditKeyPressed) : NoEditTriggers);
}

void InnerListView::SetMouseIcon(const QPixmap& value)
{
    mouseIcon_ = value;
    applyCursor();
}

void InnerListView::SetMousePointer(int value)
{
    Require((value >= 0 && value <= 15) || value == ccCustom);
    mousePointer_ = value;
    applyCursor();
}

void InnerListView::SetMultiSelect(bool value)
{
    setSelectionMode(value ? ExtendedSelection : SingleSelection);
}

void InnerListView::SetOLEDragMode(int value)
{
    Require(value == ccOLEDragManual || value == ccOLEDragAutomatic);
    oleDragMode_ = value;
    setDragEnabled(value == ccOLEDragAutomatic);
    setDragDropMode(value == ccOLEDragAutomatic ? DragOnly : NoDragDrop);
}

void InnerListView::SetOLEDropMode(int value)
{
    // Drops are the host window's to handle; the list itself never takes rows from a drop.
    Require(value == ccOLEDropNone || value == ccOLEDropManual);
    oleDropMode_ = value;
}

void InnerListView::SetPicture(const QPixmap& value)
{
    picture_ = value;
    viewport()->update();
}

void InnerListView::SetPictureAlignment(int value)
{
    Require(value >= lvwTopLeft && value <= lvwTile);
    pictureAlignment_ = value;
    viewport()->update();
}

void InnerListView::SetTextBackground(int value)
{
    Require(value == lvwTransparent || value == lvwOpaque);
    textBackground_ = value;
    viewport()->update();
}

void InnerListView::SetFullRowSelect(bool value)
{
    fullRowSelect_ = value;
    setAllColumnsShowFocus(value);
    viewport()->update();
}

// ---- events ----

void InnerListView::keyPressEvent(QKeyEvent* event)
{
    QPointer<InnerListView> alive(this);
    int keyCode = forms::KeyCodeFromQt(event->key());
    int shift = forms::ShiftState(event->modifiers());
    QString text = event->text();
    int key = event->key();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    if (keyCode != 0) {
        const int sentCode = keyCode, sentShift = shift;
        emit KeyDown(keyCode, shift);
        if (!alive)
            return;
        if (keyCode == 0) {
            event->accept();
            return;
        }
        if (keyCode != sentCode || shift != sentShift) { // the receiver made it another key
            key = forms::QtKeyFromKeyCode(keyCode);
            modifiers = forms::ModifiersFromShift(shift);
            text.clear();
        }
    }
    if (text.size() == 1) {
        int keyAscii = text.at(0).unicode();
        emit KeyPress(keyAscii);
        if (!alive)
            return;
        if (keyAscii == 0) {
            event->accept();
            return;
        }
        text = QString(QChar(char16_t(keyAscii)));
    }
    if (key == event->key() && modifiers == event->modifiers() && text == event->text()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(QEvent::KeyPress, key, modifiers, text, event->isAutoRepeat(), ushort(event->count()));
    QTreeView::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void InnerListView::keyReleaseEvent(QKeyEvent* event)
{
    int keyCode = forms::KeyCodeFromQt(event->key());
    int shift = forms::ShiftState(event->modifiers());
    if (keyCode != 0) {
        QPointer<InnerListView> alive(this);
        emit KeyUp(keyCode, shift);
        if (!alive)
            return;
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    QTreeView::keyReleaseEvent(event);
}

void InnerListView::mouseEvent(QMouseEvent* event, int button, void (InnerListView::*signal)(int&, int&, float&, float&))
{
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    int shift = forms::ShiftState(event->modifiers());
    float x = float(forms::PixelsToTwips(point.x())), y = float(forms::PixelsToTwips(point.y()));
    (this->*signal)(button, shift, x, y);
}

void InnerListView::mousePressEvent(QMouseEvent* event)
{
    pressed_ = indexAt(event->position().toPoint());
    QPointer<InnerListView> alive(this);
    QTreeView::mousePressEvent(event);
    if (alive)
        mouseEvent(event, ButtonNumber(event->button()), &InnerListView::MouseDown);
}

void InnerListView::mouseMoveEvent(QMouseEvent* event)
{
    QPointer<InnerListView> alive(this);
    QTreeView::mouseMoveEvent(event);
    if (!alive)
        return;
    if (hoverSelection_ && event->buttons() == Qt::NoButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !Item(index.row())->selected_)
            setCurrentIndex(index);
    }
    mouseEvent(event, ButtonNumber(event->buttons()), &InnerListView::MouseMove);
}

void InnerListView::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressedRow = pressed_.isValid() ? pressed_.row() : -1;
    pressed_ = QPersistentModelIndex();
    QPointer<InnerListView> alive(this);
    QTreeView::mouseReleaseEvent(event);
    if (!alive)
        return;
    mouseEvent(event, ButtonNumber(event->button()), &InnerListView::MouseUp);
    if (!alive || event->button() != Qt::LeftButton)
        return;
    const QModelIndex released = indexAt(event->position().toPoint());
    if (released.isValid() && released.row() == pressedRow) {
        emit ItemClick(Item(released.row()));
        if (!alive)
            return;
    }
    emit Click();
}

void InnerListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPointer<InnerListView> alive(this);
    QTreeView::mouseDoubleClickEvent(event);
    if (alive && event->button() == Qt::LeftButton)
        emit DblClick();
}

void InnerListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        model_->SetBoldFont(boldFont(font()));
    QTreeView::changeEvent(event);
}

void InnerListView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* next = QApplication::focusWidget();
    if (!next || !CausesValidationAt(next))
        return;
    QPointer<InnerListView> alive(this);
    bool cancel = false;
    emit Validate(cancel);
    if (alive && cancel) // the focus stays: take it back once the move has finished
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

// ---- painting ----

void InnerListView::paintEvent(QPaintEvent* event)
{
    if (!picture_.isNull()) {
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        const QSize size = picture_.deviceIndependentSize().toSize();
        const int right = area.right() - size.width() + 1, bottom = area.bottom() - size.height() + 1;
        switch (pictureAlignment_) {
        case lvwTopLeft: painter.drawPixmap(area.topLeft(), picture_); break;
        case lvwTopRight: painter.drawPixmap(right, area.top(), picture_); break;
        case lvwBottomLeft: painter.drawPixmap(area.left(), bottom, picture_); break;
        case lvwBottomRight: painter.drawPixmap(right, bottom, picture_); break;
        case lvwCenter: painter.drawPixmap((area.width() - size.width()) / 2, (area.height() - size.height()) / 2, picture_); break;
        default: painter.drawTiledPixmap(area, picture_); break;
        }
    }
    QTreeView::paintEvent(event);
}

void InnerListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!gridLines_)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight).darker(115));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    const QHeaderView* head = header();
    for (int logical = 0; logical < head->count(); ++logical) {
        if (head->isSectionHidden(logical) || head->sectionSize(logical) <= 0)
            continue;
        const int x = head->sectionViewportPosition(logical) + head->sectionSize(logical) - 1;
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}

} // namespace rowscope
