#include "listview/listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>

namespace rowscope {
namespace {

template <typename Key>
std::vector<int> SortByKeys(const std::vector<Key>& keys, bool descending)
{
    std::vector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
    });
    return positions;
}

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

std::vector<int> SortedPositions(const QStringList& texts, bool descending)
{
    if (const auto numbers = AsNumbers(texts))
        return SortByKeys(*numbers, descending);
    if (QLocale().language() == QLocale::C) { // no collation rules: letters in code order, case folded
        std::vector<QString> keys;
        keys.reserve(size_t(texts.size()));
        for (const QString& text : texts)
            keys.push_back(text.toCaseFolded());
        return SortByKeys(keys, descending);
    }
    // Collation keys once per row: far cheaper than collating every comparison.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Key {
        QCollatorSortKey key;
        bool operator<(const Key& other) const { return key.compare(other.key) < 0; }
    };
    std::vector<Key> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        keys.push_back({collator.sortKey(text)});
    return SortByKeys(keys, descending);
}

} // namespace rowscope
