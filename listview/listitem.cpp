/*
 * Row operations that forward to the owning list and its model. Texts are read and written as
 * model cells by column, and selection goes through the view's selection model. The check, bold
 * and colour setters store the row's own state, then ask the model to repaint the row. ListItems
 * maps the caller's 1-based index to the list's 0-based one.
 */
#include "listview/listitem.h"

#include "listview/controlerror.h"
#include "listview/innerlistview.h"
#include "listview/listmodel.h"
#include "listview/olecolor.h"

#include <QItemSelectionModel>

namespace rowscope {

// row_ is the row's shown position, which the model's Sort keeps current, so the repaint reaches
// the right row after sorting.
void ListItem::changed() { list_->Model().RowChanged(row_); }

QString ListItem::Text() const
{
    return list_->Model().columnCount() > 0 ? list_->Model().Cell(*this, 0) : QString();
}

QString ListItem::SubItems(int index) const
{
    // Column 0 is the row's own Text, so sub-items run from 1 to columnCount-1. In a one-column
    // list no index passes.
    if (index < 1 || index >= list_->Model().columnCount())
        ThrowInvalidValue();
    return list_->Model().Cell(*this, index);
}

void ListItem::SetSubItems(int index, const QString& text)
{
    if (index < 1 || index >= list_->Model().columnCount())
        ThrowInvalidValue();
    list_->Model().SetCell(*this, index, text);
    changed();
}

void ListItem::SetSelected(bool selected)
{
    // A list without multiple selection keeps one selected row at most.
    const auto command = !selected                ? QItemSelectionModel::Deselect
                         : list_->MultiSelect() ? QItemSelectionModel::Select
                                                : QItemSelectionModel::ClearAndSelect;
    list_->selectionModel()->select(list_->IndexOf(this), command | QItemSelectionModel::Rows);
}

void ListItem::SetChecked(bool checked)
{
    // Without check boxes the call is ignored rather than rejected, and checked_ keeps its old
    // value.
    if (!list_->Checkboxes())
        return;
    checked_ = checked;
    changed();
}

void ListItem::SetBold(bool bold)
{
    bold_ = bold;
    changed();
}

void ListItem::SetForeColor(quint32 colorNumber)
{
    const QColor color = ColorFromNumber(colorNumber, list_->palette());
    // An invalid colour comes from a system index past the table or a number above 0x00FFFFFF; the
    // old colour then stays.
    if (!color.isValid())
        ThrowInvalidValue();
    foreColor_ = color;
    changed();
}

void ListItem::EnsureVisible() { list_->scrollTo(list_->IndexOf(this)); }

int ListItems::Count() const { return list_->Count(); }

ListItem* ListItems::Item(int index) const
{
    // Item 1 is the list's row 0, so both 0 and Count()+1 throw.
    if (index < 1 || index > Count())
        throw ControlError(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return list_->Item(index - 1);
}

} // namespace rowscope
