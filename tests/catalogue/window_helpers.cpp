/*
 * Lets the catalogue tests open the window and read or drive its RowscopeCTL lists and its
 * Platenbak tree. Positions are 1-based, as the lists number them, and are translated to the
 * 0-based Qt header calls underneath. Tree nodes are found by NodeKey.
 */
#include "tests/catalogue/window_helpers.h"

#include "platform/forms/handlers.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

// Sets the window to delete itself on close, then processes pending events so loading has finished
// before the test reads it.
frmCDList* OpenCatalogueWindow()
{
    auto* window = new frmCDList;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    forms::DoEvents();
    return window;
}

QStringList ListColumn(RowscopeCTL* list, int column)
{
    QStringList texts;
    for (int row = 1; row <= list->ListItems().Count(); ++row) {
        const rowscope::ListItem* item = list->ListItems().Item(row);
        // Column 1 is the item's own text. Later columns are its sub-items, numbered one lower.
        texts << (column == 1 ? item->Text() : item->SubItems(column - 1));
    }
    return texts;
}

QString HeaderText(RowscopeCTL* list, int column) { return list->ColumnHeaders().Item(column)->Text(); }
float ColumnWidth(RowscopeCTL* list, int column) { return list->ColumnHeaders().Item(column)->Width(); }
void SetColumnWidth(RowscopeCTL* list, int column, float twips) { list->ColumnHeaders().Item(column)->SetWidth(twips); }

int SelectedRow(RowscopeCTL* list)
{
    const rowscope::ListItem* item = list->SelectedItem();
    // 0 stands for no selection.
    return item ? item->Index() : 0;
}

void SelectRow(RowscopeCTL* list, int position) { list->SetSelectedItem(list->ListItems().Item(position)); }
void ClearSelection(RowscopeCTL* list) { list->SetSelectedItem(nullptr); }

// Clicks at the centre of the header section, converting the 1-based column to Qt's 0-based
// section.
void ClickHeader(RowscopeCTL* list, int column)
{
    QHeaderView* header = list->ListView()->header();
    const QPoint centre(header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

QWidget* ListFocusWidget(RowscopeCTL* list) { return list->ListView(); }

// Breadth-first search over the nodes present, matching NodeKey. Children of a node that was never
// expanded are not there to be found.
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
    // A null node gives an empty list.
    for (int i = 0; node && i < node->childCount(); ++i)
        keys << frmCDList::NodeKey(node->child(i));
    return keys;
}
