#pragma once

#include <QEvent>
#include <QObject>

// Counts the paints a widget gets, installed as its event filter: whether it drew while its
// program waited.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
