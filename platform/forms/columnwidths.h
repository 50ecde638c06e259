#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QTreeView;

namespace forms {

// The widths in twips of a list's columns laid out as shares of its width: column c gets
// width * shares[c] / whole, except that a column narrower than the least width it needs to show
// its header and values gets that least width, taken from the columns of the largest share,
// which themselves never go below their own least width (a list too narrow for all of them
// scrolls sideways rather than cutting texts).
std::vector<double> ShareColumnWidths(double width, const std::vector<int>& shares, double whole,
                                      const std::vector<double>& least);

// The width in twips that the columns of `view`, placed `width` pixels wide, can fill without a
// horizontal scroll bar: inside its frame, with room kept for a vertical scroll bar. (A view not
// shown yet learns its new width only when it is.)
double ListInnerWidth(const QTreeView* view, int width);

// The least width in twips a column of `view` needs to show `header` in its header and each of
// `values` in its cells whole.
double LeastColumnWidth(const QTreeView* view, const QString& header, const QStringList& values = {});

// The text of the column (from 0) that is widest on the screen among the rows the view holds;
// the empty text for a view without rows.
QString WidestShownText(const QTreeView* view, int column);

} // namespace forms
