#pragma once

#include <QStringList>

class QTreeView;
class QWidget;

// Whether a window of its own shows less than its whole title, as a window manager draws its
// title bar.
bool TitleCut(const QWidget& window);

// What a user would see cut on a shown window: its title ("title: text") and every caption,
// label or button text wider than its control, as "object name: text".
QStringList CutTexts(QWidget* window);

// What a user would see cut in a list: every shown column's caption narrower than its column or
// column running past the list's right edge, and every text in the given columns (from 0) wider
// than its column, as "caption: text".
QStringList CutListTexts(const QTreeView* view, const QList<int>& valueColumns);
