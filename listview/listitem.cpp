#include "listview/listitem.h"

#include "listview/controlerror.h"
#include "listview/innerlistview.h"
#include "listview/listorder.h"
#include "listview/olecolor.h"

#include <QItemSelectionModel>

namespace rowscope {

ListItem::ListItem() : QTreeWidgetItem(UserType)
{
    setFlags(flags() | Qt::ItemIsEditable); // the list's label-edit setting decides whether it happens
}

InnerListView* ListItem::list() const { return static_cast<InnerListView*>(treeWidget()); }

int ListItem::Index() const
{
    const InnerListView* view = list();
    return view ? view->RowOf(this) + 1 : 0;
}

void ListItem::SetSelected(bool selected)
{
    InnerListView* view = list();
    if (!view)
        return;
    if (selected && !view->MultiSelect()) { // one selected row at most
        const QModelIndex index = view->model()->index(view->RowOf(this), 0);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    setSelected(selected);
}

void ListItem::SetChecked(bool checked)
{
    if (list() && list()->Checkboxes())
        setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ListItem::SetBold(bool bold)
{
    InnerListView* view = list();
    if (!view)
        return;
    QFont font = view->font();
    font.setBold(true);
    for (int column = 0; column < view->columnCount(); ++column)
        setData(column, Qt::FontRole, bold ? QVariant(font) : QVariant());
}

void ListItem::SetForeColor(quint32 colorNumber)
{
    InnerListView* view = list();
    if (!view)
        return;
    const QColor color = ColorFromNumber(colorNumber, view->palette());
    if (!color.isValid())
        ThrowInvalidValue();
    for (int column = 0; column < view->columnCount(); ++column)
        setForeground(column, color);
}

void ListItem::EnsureVisible()
{
    if (InnerListView* view = list())
        view->scrollToItem(this);
}

bool ListItem::operator<(const QTreeWidgetItem& other) const
{
    const InnerListView* view = list();
    const int column = view->SortKey();
    return view->Order().Less(text(column), other.text(column));
}

int ListItems::Count() const { return list_->topLevelItemCount(); }

ListItem* ListItems::Item(int index) const
{
    if (index < 1 || index > Count())
        throw ControlError(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return list_->Item(index - 1);
}

} // namespace rowscope
