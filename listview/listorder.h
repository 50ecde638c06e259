#pragma once

#include <QStringList>
#include <vector>

namespace rowscope {

// A whole number: an optional sign and digits, blanks around allowed, within 64 bits.
bool IsWholeNumberText(const QString& text);

// The order of a list column: text without regard to case in the user's locale order, or, for
// a column whose cells are all whole numbers (empty cells allowed, they come first), by value.

// Whether texts (as shown) are already in that order, told with one comparison per row and no
// keys: a list filled from a query that ordered its rows the same way needs no sorting.
bool InColumnOrder(const QStringList& texts, bool descending);

// That order's keys, made once from the column's texts, so that a column sorted again (the other
// way round, say) costs no new keys.
class ColumnOrder {
public:
    explicit ColumnOrder(const QStringList& texts);
    // Positions into the texts in their new order; equal texts keep their order, ascending and
    // descending alike.
    void Sort(std::vector<int>& positions, bool descending) const;

private:
    std::vector<int> ranks_; // by position: equal texts share a rank, a later rank sorts after
    int rankCount_ = 0;
};

} // namespace rowscope
