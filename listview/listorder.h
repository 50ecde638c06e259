#pragma once

#include <QCollator>
#include <QString>

namespace rowscope {

// A whole number: an optional sign and digits, blanks around allowed, within 64 bits.
bool IsWholeNumberText(const QString& text);

// The order of a list column: text without regard to case in the user's locale order, or, for
// a column whose cells are all whole numbers (empty cells allowed, they come first), by value.
class ListOrder {
public:
    explicit ListOrder(bool numeric);
    bool Less(const QString& a, const QString& b) const;

private:
    bool numeric_;
    QCollator collator_;
};

} // namespace rowscope
