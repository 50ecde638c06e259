#pragma once

#include "catalogue/frmcdlist.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// A catalogue window, loaded and shown.
frmCDList* OpenCatalogueWindow();

// The texts of a list column (1-based) in the list's current order.
QStringList ListColumn(CatalogueList* list, int column);
void SelectRow(CatalogueList* list, int position);
void ClearSelection(CatalogueList* list);
void ClickHeader(CatalogueList* list, int column);
QWidget* ListFocusWidget(CatalogueList* list);

// A node of the tree by its key, anywhere in the tree; nullptr when absent.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& key);
QStringList ChildKeys(QTreeWidgetItem* node);
