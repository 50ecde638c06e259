#include "listview/listorder.h"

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

// Texts folded to one case as Qt's case-insensitive comparison folds them (code point by code
// point), so that a column told to be in order is also the order it would sort into. They share
// one buffer; each key holds its text's first eight units as two numbers, which decide most
// comparisons without reaching the buffer.
class FoldedTexts {
public:
    explicit FoldedTexts(const std::vector<QStringView>& texts)
    {
        // A character and its folded form take as many units, so the buffer is sized once; should
        // a character ever fold beyond the basic plane, the buffer grows.
        qsizetype total = 0;
        for (const QStringView text : texts)
            total += text.size();
        units_.resize(size_t(total));
        keys_.reserve(size_t(texts.size()));
        char16_t* out = units_.data();
        for (const QStringView text : texts) {
            const quint32 at = quint32(out - units_.data());
            const char16_t* in = text.utf16();
            const char16_t* end = in + text.size();
            while (in != end) {
                const char16_t unit = *in++;
                if (unit < 0x80) {
                    *out++ = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
                    continue;
                }
                char32_t point = unit;
                if (QChar::isHighSurrogate(unit) && in != end && QChar::isLowSurrogate(*in))
                    point = QChar::surrogateToUcs4(unit, *in++);
                const char32_t folded = QChar::toCaseFolded(point);
                if (QChar::requiresSurrogates(folded)) {
                    if (!QChar::requiresSurrogates(point)) {
                        const size_t written = size_t(out - units_.data());
                        units_.resize(units_.size() + 1);
                        out = units_.data() + written;
                    }
                    *out++ = QChar::highSurrogate(folded);
                    *out++ = QChar::lowSurrogate(folded);
                } else {
                    *out++ = char16_t(folded);
                }
            }
            Key key{0, 0, at, quint32(out - units_.data()) - at, int(keys_.size())};
            for (quint32 i = 0; i < 8; ++i) {
                quint64& half = i < 4 ? key.head : key.next;
                half = half << 16 | (i < key.size ? units_[at + i] : 0u);
            }
            keys_.push_back(key);
        }
    }

    // Each text's rank, equal folded texts sharing one.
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

    // Unit by unit, a text before every longer text it begins.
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
    std::vector<int> distinctRanks;
    if (auto numbers = AsNumbers(distinct)) {
        distinctRanks = RanksByKey(*numbers);
    } else if (QLocale().language() == QLocale::C) { // no collation rules: letters in code order, case folded
        distinctRanks = FoldedTexts(distinct).Ranks();
    } else {
        // Collation keys once per text: far cheaper than collating every comparison.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<CollatedKey> keys;
        keys.reserve(size_t(distinct.size()));
        for (const QStringView text : distinct)
            keys.push_back({collator.sortKey(text.toString())});
        distinctRanks = RanksByKey(keys);
    }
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
    ColumnOrder order;
    order.ranks_.assign(texts.size(), 0);
    auto walk = [&](auto compare) {
        int steps = 0;
        for (size_t i = 1; i < shown.size(); ++i) {
            const int c = compare(shown[i - 1], shown[i]);
            if (descending ? c < 0 : c > 0)
                return false;
            steps += c != 0;
            order.ranks_[size_t(shown[i])] = steps;
        }
        if (descending) // the first shown text sorts last
            for (int& rank : order.ranks_)
                rank = steps - rank;
        order.rankCount_ = steps + 1;
        return true;
    };
    bool inOrder;
    if (const auto numbers = AsNumbers(texts)) {
        const auto& keys = *numbers;
        inOrder = walk([&](int a, int b) {
            const auto& x = keys[size_t(a)];
            const auto& y = keys[size_t(b)];
            return x < y ? -1 : y < x ? 1 : 0;
        });
    } else if (QLocale().language() == QLocale::C) {
        inOrder = walk([&](int a, int b) { return texts[size_t(a)].compare(texts[size_t(b)], Qt::CaseInsensitive); });
    } else {
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        inOrder = walk([&](int a, int b) { return collator.compare(texts[size_t(a)], texts[size_t(b)]); });
    }
    if (!inOrder)
        return std::nullopt;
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
