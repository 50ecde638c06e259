#pragma once

#include <QCollatorSortKey>
#include <QStringList>
#include <utility>
#include <variant>
#include <vector>

namespace rowscope {

// A whole number: an optional sign and digits, blanks around allowed, within 64 bits.
bool IsWholeNumberText(const QString& text);

// The order of a list column: text without regard to case in the user's locale order, or, for
// a column whose cells are all whole numbers (empty cells allowed, they come first), by value.
// The keys are made once from the column's texts, so that a column sorted again (the other way
// round, say) costs no new keys.
// Whether texts (as shown) are already in that order, told with one comparison per row and no
// keys: a list filled from a query that ordered its rows the same way needs no sorting.
bool InColumnOrder(const QStringList& texts, bool descending);

class ColumnOrder {
public:
    explicit ColumnOrder(const QStringList& texts);
    // Positions into the texts in their new order; equal texts keep their order, ascending and
    // descending alike.
    void Sort(std::vector<int>& positions, bool descending) const;

private:
    struct CollatedKey {
        QCollatorSortKey key;
        bool operator<(const CollatedKey& other) const { return key.compare(other.key) < 0; }
    };
    std::variant<std::vector<std::pair<bool, qint64>>, std::vector<QString>, std::vector<CollatedKey>> keys_;
};

} // namespace rowscope
