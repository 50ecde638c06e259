#pragma once

#include <QList>
#include <functional>
#include <QWidget>

// Stands in for the catalogue window: loaded as "frmCDList" from the start, it counts the
// refreshes the other windows ask of it and, with a catalogue open, the tracks the catalogue
// holds at each, as the window's Records count would show them.
class CatalogueWindowDouble : public QWidget {
    Q_OBJECT
public:
    CatalogueWindowDouble();
    Q_INVOKABLE void RefreshLists();
    int refreshed = 0;
    QList<qint64> tracksCounted;
    std::function<void()> onRefresh; // run at each refresh, inside the handler that asked for it
};
