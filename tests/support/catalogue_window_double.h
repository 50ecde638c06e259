#pragma once

#include <QWidget>

// Stands in for the catalogue window: loaded as "frmCDList" from the start, it counts the
// refreshes the other windows ask of it.
class CatalogueWindowDouble : public QWidget {
    Q_OBJECT
public:
    CatalogueWindowDouble();
    Q_INVOKABLE void RefreshLists() { ++refreshed; }
    int refreshed = 0;
};
