#pragma once

#include <QStringView>
#include <optional>
#include <vector>

namespace rowscope {

// A whole number: an optional sign and digits, blanks around allowed, within 64 bits.
bool IsWholeNumberText(QStringView text);

// The order of a list column: text without regard to case in the user's locale order (under the
// C or POSIX locale, which has no collation rules, the catalogue's own order, as the reports and
// the records tree show it), or, for a column whose cells are all whole numbers (empty cells
// allowed, they come first), by value.

// That order's keys, made once from the column's texts, so that a column sorted again (the other
// way round, say) costs no new keys.
class ColumnOrder {
public:
    explicit ColumnOrder(const std::vector<QStringView>& texts);
    // The keys of texts that are already in that order as shown (`shown` holds positions into the
    // texts in the order shown), told with one comparison per row and no keys made; none when they
    // are not. A list filled from a query that ordered its rows the same way needs no sorting.
    static std::optional<ColumnOrder> IfInOrder(const std::vector<QStringView>& texts, const std::vector<int>& shown,
                                                bool descending);
    // Positions into the texts in their new order; equal texts keep their order, ascending and
    // descending alike.
    void Sort(std::vector<int>& positions, bool descending) const;

private:
    ColumnOrder() = default;

    std::vector<int> ranks_; // by position: equal texts share a rank, a later rank sorts after
    int rankCount_ = 0;
};

} // namespace rowscope
