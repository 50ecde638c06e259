#pragma once

#include <QStringList>
#include <vector>

namespace rowscope {

// A whole number: an optional sign and digits, blanks around allowed, within 64 bits.
bool IsWholeNumberText(const QString& text);

// The order of a list column: text without regard to case in the user's locale order, or, for
// a column whose cells are all whole numbers (empty cells allowed, they come first), by value.
// Gives the positions of `texts` in their new order; equal texts keep their order, ascending
// and descending alike.
std::vector<int> SortedPositions(const QStringList& texts, bool descending);

} // namespace rowscope
