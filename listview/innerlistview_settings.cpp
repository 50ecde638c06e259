/*
 * Keeps each setting of the list and turns it into the tree view's state: frame, palette, cursor,
 * header movability, edit triggers, drag mode and repaints. Setters that take one of the list's
 * numbers check it with RequireValid before storing it. Frame, palette and cursor each depend on
 * several settings, so applyFrame, applyPalette and applyCursor rebuild them from the stored
 * fields. Each setter that feeds one of them calls it after storing its value.
 */
#include "listview/innerlistview.h"

#include "listview/controlerror.h"
#include "listview/listmodel.h"
#include "listview/olecolor.h"

#include <QApplication>
#include <QHeaderView>
#include <array>

namespace rowscope {

void InnerListView::applyFrame()
{
    // A border style of ccNone wins over appearance; with a border, ccFlat gives a plain box and
    // cc3D a sunken panel.
    if (borderStyle_ == ccNone)
        setFrameStyle(QFrame::NoFrame);
    else if (appearance_ == ccFlat)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void InnerListView::applyPalette()
{
    // Starts from the application palette on each call, so earlier colour changes do not pile up,
    // and the stored numbers are resolved against it.
    const QPalette system = QApplication::palette(this);
    const QColor back = ColorFromNumber(backColor_, system), fore = ColorFromNumber(foreColor_, system);
    QPalette palette = system;
    // The disabled group keeps the system colours.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Text, fore);
    }
    if (hideSelection_) { // the selection shows only while the list has the focus
        // Inactive highlight is painted in the row colours, so selected rows look like the others
        // once the focus is gone.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, back);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, fore);
    }
    setPalette(palette);
}

void InnerListView::applyCursor()
{
    // Indexed by the pointer number, which SetMousePointer limits to 0..15 or ccCustom.
    static constexpr std::array<Qt::CursorShape, 16> kShapes{
        Qt::ArrowCursor,   Qt::ArrowCursor,     Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,   Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // ccCustom without an icon falls back to the default cursor.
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
    // Without this the first column would stay fixed even with reordering on.
    header()->setFirstSectionMovable(value);
}

void InnerListView::SetAppearance(int value)
{
    RequireValid(value == ccFlat || value == cc3D);
    appearance_ = value;
    applyFrame();
}

void InnerListView::SetArrange(int value)
{
    RequireValid(value >= lvwNone && value <= lvwAutoTop);
    arrange_ = value; // icon views only; a report keeps its column order
}

void InnerListView::SetBackColor(quint32 value)
{
    // The number must resolve to a colour against the current palette before it is stored.
    RequireValid(ColorFromNumber(value, palette()).isValid());
    backColor_ = value;
    applyPalette();
}

void InnerListView::SetBorderStyle(int value)
{
    RequireValid(value == ccNone || value == ccFixedSingle);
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
    RequireValid(ColorFromNumber(value, palette()).isValid());
    foreColor_ = value;
    applyPalette();
}

void InnerListView::SetGridLines(bool value)
{
    gridLines_ = value;
    scheduleDelayedItemsLayout(); // the row height has room for the grid line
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
    // Hover events stay on while either hot tracking or hover selection needs them, so turning one
    // off keeps them for the other.
    viewport()->setAttribute(Qt::WA_Hover, value || hoverSelection_);
}

void InnerListView::SetHoverSelection(bool value)
{
    hoverSelection_ = value;
    viewport()->setAttribute(Qt::WA_Hover, value || hotTracking_);
}

void InnerListView::SetLabelEdit(int value)
{
    RequireValid(value == lvwAutomatic || value == lvwManual);
    labelEdit_ = value;
    // Automatic editing starts on a click on an already selected row or on the platform's edit
    // key.
    setEditTriggers(value == lvwAutomatic ? EditTriggers(SelectedClicked | EditKeyPressed) : NoEditTriggers);
}

void InnerListView::SetMouseIcon(const QPixmap& value)
{
    mouseIcon_ = value;
    applyCursor();
}

void InnerListView::SetMousePointer(int value)
{
    RequireValid((value >= 0 && value <= 15) || value == ccCustom);
    mousePointer_ = value;
    applyCursor();
}

void InnerListView::SetMultiSelect(bool value)
{
    // MultiSelect has no field of its own and is read back from the selection mode.
    setSelectionMode(value ? ExtendedSelection : SingleSelection);
}

void InnerListView::SetOLEDragMode(int value)
{
    RequireValid(value == ccOLEDragManual || value == ccOLEDragAutomatic);
    oleDragMode_ = value;
    // Automatic mode lets the view start drags itself, and only as a source; manual mode turns the
    // view's dragging off.
    setDragEnabled(value == ccOLEDragAutomatic);
    setDragDropMode(value == ccOLEDragAutomatic ? DragOnly : NoDragDrop);
}

void InnerListView::SetOLEDropMode(int value)
{
    // Drops are the host window's to handle; the list itself never takes rows from a drop.
    RequireValid(value == ccOLEDropNone || value == ccOLEDropManual);
    oleDropMode_ = value;
}

void InnerListView::SetPicture(const QPixmap& value)
{
    picture_ = value;
    viewport()->update();
}

void InnerListView::SetPictureAlignment(int value)
{
    RequireValid(value >= lvwTopLeft && value <= lvwTile);
    pictureAlignment_ = value;
    viewport()->update();
}

void InnerListView::SetTextBackground(int value)
{
    RequireValid(value == lvwTransparent || value == lvwOpaque);
    textBackground_ = value;
    viewport()->update();
}

void InnerListView::SetFullRowSelect(bool value)
{
    fullRowSelect_ = value;
    // With full row select, the focus frame spans all columns rather than one cell.
    setAllColumnsShowFocus(value);
    viewport()->update();
}

} // namespace rowscope
