#pragma once

#include "catalogue/frmcdlist.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// A catalogue window, loaded and shown.
frmCDList* OpenCatalogueWindow();

using rowscope::RowscopeCTL;

// The texts of a list column (1-based) in the list's current order.
QStringList ListColumn(RowscopeCTL* list, int column);
QString HeaderText(RowscopeCTL* list, int column);
float ColumnWidth(RowscopeCTL* list, int column); // twips
void SetColumnWidth(RowscopeCTL* list, int column, float twips);
int SelectedRow(RowscopeCTL* list); // 1-based, 0 for none
void SelectRow(RowscopeCTL* list, int position);
void ClearSelection(RowscopeCTL* list);
void ClickHeader(RowscopeCTL* list, int column);
QWidget* ListFocusWidget(RowscopeCTL* list);

// A node of the tree by its key, anywhere in the tree; nullptr when absent.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& key);
QStringList ChildKeys(QTreeWidgetItem* node);
