#include "listview/listorder.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>

namespace rowscope {
namespace {

// The column as numbers when every cell that is not empty is a whole number.
std::optional<std::vector<std::pair<bool, qint64>>> AsNumbers(const QStringList& texts)
{
    std::vector<std::pair<bool, qint64>> keys; // (has a value, value): empty cells first
    keys.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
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

bool IsWholeNumberText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == u'+' || c == u'-') && trimmed.size() > 1;
        if (!sign && (c < u'0' || c > u'9'))
            return false;
    }
    bool ok = false;
    trimmed.toLongLong(&ok);
    return ok;
}

bool InColumnOrder(const QStringList& texts, bool descending)
{
    // Adjacent texts a, b are in order unless b sorts strictly before a (after it, descending).
    auto inOrder = [&](auto compare) {
        for (qsizetype i = 1; i < texts.size(); ++i) {
            const int c = compare(texts[i - 1], texts[i]);
            if (descending ? c < 0 : c > 0)
                return false;
        }
        return true;
    };
    if (const auto numbers = AsNumbers(texts)) {
        const auto& keys = *numbers;
        for (size_t i = 1; i < keys.size(); ++i)
            if (descending ? keys[i - 1] < keys[i] : keys[i] < keys[i - 1])
                return false;
        return true;
    }
    if (QLocale().language() == QLocale::C)
        return inOrder([](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); });
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return inOrder([&](const QString& a, const QString& b) { return collator.compare(a, b); });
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

struct CollatedKey {
    QCollatorSortKey key;
    bool operator<(const CollatedKey& other) const { return key.compare(other.key) < 0; }
};

} // namespace

ColumnOrder::ColumnOrder(const QStringList& texts)
{
    // A column repeats its texts (an artist per album, a genre per track): each distinct text
    // gets its key once, and equal texts share a rank.
    QHash<QString, int> distinctOf;
    QStringList distinct;
    std::vector<int> textDistinct(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto found = distinctOf.constFind(texts[i]);
        if (found != distinctOf.constEnd()) {
            textDistinct[size_t(i)] = *found;
        } else {
            textDistinct[size_t(i)] = int(distinct.size());
            distinctOf.insert(texts[i], int(distinct.size()));
            distinct << texts[i];
        }
    }
    std::vector<int> distinctRanks;
    if (auto numbers = AsNumbers(distinct)) {
        distinctRanks = RanksByKey(*numbers);
    } else if (QLocale().language() == QLocale::C) { // no collation rules: letters in code order, case folded
        std::vector<QString> keys;
        keys.reserve(size_t(distinct.size()));
        for (const QString& text : distinct)
            keys.push_back(text.toCaseFolded());
        distinctRanks = RanksByKey(keys);
    } else {
        // Collation keys once per text: far cheaper than collating every comparison.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<CollatedKey> keys;
        keys.reserve(size_t(distinct.size()));
        for (const QString& text : distinct)
            keys.push_back({collator.sortKey(text)});
        distinctRanks = RanksByKey(keys);
    }
    ranks_.resize(textDistinct.size());
    for (size_t i = 0; i < textDistinct.size(); ++i) {
        ranks_[i] = distinctRanks[size_t(textDistinct[i])];
        rankCount_ = std::max(rankCount_, ranks_[i] + 1);
    }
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
