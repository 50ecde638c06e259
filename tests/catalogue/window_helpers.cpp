#include "tests/catalogue/window_helpers.h"

#include "platform/forms/screen.h"

#include <QHeaderView>
#include <QTreeWidget>

frmCDList* OpenCatalogueWindow()
{
    auto* window = new frmCDList;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    forms::DoEvents();
    return window;
}

QStringList ListColumn(CatalogueList* list, int column)
{
    QStringList texts;
    for (int row = 1; row <= list->ItemCount(); ++row)
        texts << list->ItemText(row, column);
    return texts;
}

void SelectRow(CatalogueList* list, int position) { list->SelectItem(position); }
void ClearSelection(CatalogueList* list) { list->ListView->clearSelection(); }
void ClickHeader(CatalogueList* list, int column) { emit list->ListView->header()->sectionClicked(column - 1); }
QWidget* ListFocusWidget(CatalogueList* list) { return list->ListView; }

QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& key)
{
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending << tree->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem* node = pending.takeFirst();
        if (frmCDList::NodeKey(node) == key)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    return nullptr;
}

QStringList ChildKeys(QTreeWidgetItem* node)
{
    QStringList keys;
    for (int i = 0; node && i < node->childCount(); ++i)
        keys << frmCDList::NodeKey(node->child(i));
    return keys;
}
