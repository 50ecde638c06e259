#include "listview/listorder.h"

#include "platform/db/connection.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace rowscope {
namespace {

// The column as numbers when every cell that is not empty is a whole number.
std::optional<std::vector<std::pair<bool, qint64>>> AsNumbers(const std::vector<QStringView>& texts)
{
    std::vector<std::pair<bool, qint64>> keys; // (has a value, value): empty cells first
    keys.reserve(texts.size());
    for (const QStringView text : texts) {
        const QStringView trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            keys.emplace_back(false, 0);
            continue;
        }
        if (!IsWholeNumberText(trimmed))
            return std::nullopt;
        keys.emplace_back(true, trimmed.toLongLong());
    }
    return keys;
}

} // namespace

bool IsWholeNumberText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == u'+' || c == u'-') && trimmed.size() > 1;
        if (!sign && (c < u'0' || c > u'9'))
            return false;
    }
    bool ok = false;
    static_cast<void>(trimmed.toLongLong(&ok));
    return ok;
}

namespace {

// Each key's rank: its place among the distinct keys in order, equal keys sharing one.
template <typename Key>
std::vector<int> RanksByKey(const std::vector<Key>& keys)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    std::vector<int> ranks(keys.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i - 1])] < keys[size_t(order[i])])
            ++rank;
        ranks[size_t(order[i])] = rank;
    }
    return ranks;
}

// The catalogue's own order (its collation's keys, accented letters beside their base letter),
// for a locale without collation rules of its own. The keys share one buffer; each holds its
// first eight units as two numbers, which decide most comparisons without reaching the buffer.
class CatalogueKeys {
public:
    explicit CatalogueKeys(const std::vector<QStringView>& texts)
    {
        size_t units = 0; // a key takes at most twice its text's units, and one more
        for (const QStringView text : texts)
            units += 2 * size_t(text.size()) + 1;
        units_.reserve(units);
        keys_.reserve(texts.size());
        for (const QStringView text : texts) {
            const quint32 at = quint32(units_.size());
            db::AppendCollationKey(text, units_);
            Key key{0, 0, at, quint32(units_.size()) - at, int(keys_.size())};
            for (quint32 i = 0; i < 8; ++i) {
                quint64& half = i < 4 ? key.head : key.next;
                half = half << 16 | (i < key.size ? units_[at + i] : 0u);
            }
            keys_.push_back(key);
        }
    }

    // Each text's rank, texts equal under the collation sharing one.
    std::vector<int> Ranks()
    {
        std::vector<Key>& sorted = keys_;
        const auto less = [this](const Key& x, const Key& y) { return this->less(x, y); };
        std::sort(sorted.begin(), sorted.end(), less);
        std::vector<int> ranks(sorted.size());
        int rank = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0 && less(sorted[i - 1], sorted[i]))
                ++rank;
            ranks[size_t(sorted[i].text)] = rank;
        }
        return ranks;
    }

private:
    struct Key {
        quint64 head, next; // units 0-3 and 4-7, zeros past the end
        quint32 at, size;   // in units_
        int text;
    };

    // Unit by unit, a key before every longer key it begins.
    bool less(const Key& x, const Key& y) const
    {
        if (x.head != y.head)
            return x.head < y.head;
        if (x.next != y.next)
            return x.next < y.next;
        return std::u16string_view(units_.data() + x.at, x.size) < std::u16string_view(units_.data() + y.at, y.size);
    }

    std::u16string units_;
    std::vector<Key> keys_;
};

struct CollatedKey {
    QCollatorSortKey key;
    bool operator<(const CollatedKey& other) const { return key.compare(other.key) < 0; }
};

// The order of a column's texts, chosen once for both its uses (ranks for a sort, a comparison
// for telling whether texts already stand in order): by value when every text that is not empty
// is a whole number, else without regard to case in the user's locale, or in the catalogue's own
// order under the C or POSIX locale, which has no collation rules of its own.
class TextOrder {
public:
    explicit TextOrder(const std::vector<QStringView>& texts) : texts_(texts), numbers_(AsNumbers(texts))
    {
        if (!numbers_ && QLocale().language() != QLocale::C) {
            collator_.emplace(QLocale());
            collator_->setCaseSensitivity(Qt::CaseInsensitive);
        }
    }

    // Below, at or above 0 as text `a` sorts before, with or after text `b`.
    int Compare(int a, int b) const
    {
        if (numbers_) {
            const auto& x = (*numbers_)[size_t(a)];
            const auto& y = (*numbers_)[size_t(b)];
            return x < y ? -1 : y < x ? 1 : 0;
        }
        if (collator_)
            return collator_->compare(texts_[size_t(a)], texts_[size_t(b)]);
        return db::CompareNoCase(texts_[size_t(a)], texts_[size_t(b)]);
    }

    // Each text's rank: its place among the distinct texts in order, equal texts sharing one.
    std::vector<int> Ranks() const
    {
        if (numbers_)
            return RanksByKey(*numbers_);
        if (!collator_)
            return CatalogueKeys(texts_).Ranks();
        // Collation keys once per text: far cheaper than collating every comparison.
        std::vector<CollatedKey> keys;
        keys.reserve(texts_.size());
        for (const QStringView text : texts_)
            keys.push_back({collator_->sortKey(text.toString())});
        return RanksByKey(keys);
    }

private:
    const std::vector<QStringView>& texts_;
    std::optional<std::vector<std::pair<bool, qint64>>> numbers_; // (has a value, value): empty first
    std::optional<QCollator> collator_;                            // none: the catalogue's order
};

} // namespace

ColumnOrder::ColumnOrder(const std::vector<QStringView>& texts)
{
    // A column repeats its texts (an artist per album, a genre per track): each distinct text
    // gets its key once, and equal texts share a rank.
    QHash<QStringView, int> distinctOf; // 1 + the text's place in distinct
    distinctOf.reserve(qsizetype(texts.size()));
    std::vector<QStringView> distinct;
    distinct.reserve(texts.size());
    std::vector<int> textDistinct(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        int& place = distinctOf[texts[i]];
        if (place == 0) {
            distinct.push_back(texts[i]);
            place = int(distinct.size());
        }
        textDistinct[i] = place - 1;
    }
    const std::vector<int> distinctRanks = TextOrder(distinct).Ranks();
    ranks_.resize(textDistinct.size());
    for (size_t i = 0; i < textDistinct.size(); ++i) {
        ranks_[i] = distinctRanks[size_t(textDistinct[i])];
        rankCount_ = std::max(rankCount_, ranks_[i] + 1);
    }
}

std::optional<ColumnOrder> ColumnOrder::IfInOrder(const std::vector<QStringView>& texts, const std::vector<int>& shown,
                                                  bool descending)
{
    // Adjacent texts a, b are in order unless b sorts strictly before a (after it, descending);
    // each step to an unequal text is a new rank.
    const TextOrder textOrder(texts);
    ColumnOrder order;
    order.ranks_.assign(texts.size(), 0);
    int steps = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        const int c = textOrder.Compare(shown[i - 1], shown[i]);
        if (descending ? c < 0 : c > 0)
            return std::nullopt;
        steps += c != 0;
        order.ranks_[size_t(shown[i])] = steps;
    }
    if (descending) // the first shown text sorts last
        for (int& rank : order.ranks_)
            rank = steps - rank;
    order.rankCount_ = steps + 1;
    return order;
}

void ColumnOrder::Sort(std::vector<int>& positions, bool descending) const
{
    // A counting sort by rank: stable, and linear however often the column is sorted again.
    std::vector<int> starts(size_t(rankCount_) + 1);
    auto bucket = [&](int position) {
        const int rank = ranks_[size_t(position)];
        return size_t(descending ? rankCount_ - 1 - rank : rank);
    };
    for (int position : positions)
        ++starts[bucket(position) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> sorted(positions.size());
    for (int position : positions)
        sorted[size_t(starts[bucket(position)]++)] = position;
    positions = std::move(sorted);
}

} // namespace rowscope
