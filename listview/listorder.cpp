#include "listview/listorder.h"

#include <QCollator>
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

ColumnOrder::ColumnOrder(const QStringList& texts)
{
    if (auto numbers = AsNumbers(texts)) {
        keys_ = std::move(*numbers);
        return;
    }
    if (QLocale().language() == QLocale::C) { // no collation rules: letters in code order, case folded
        std::vector<QString> keys;
        keys.reserve(size_t(texts.size()));
        for (const QString& text : texts)
            keys.push_back(text.toCaseFolded());
        keys_ = std::move(keys);
        return;
    }
    // Collation keys once per row: far cheaper than collating every comparison.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<CollatedKey> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        keys.push_back({collator.sortKey(text)});
    keys_ = std::move(keys);
}

void ColumnOrder::Sort(std::vector<int>& positions, bool descending) const
{
    std::visit(
        [&](const auto& keys) {
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
                return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
            });
        },
        keys_);
}

} // namespace rowscope
