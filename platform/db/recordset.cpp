#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <algorithm>

namespace db {
namespace {
// The number the program's callers have always seen for this fault.
constexpr int kItemNotFound = 3265;
} // namespace

void Recordset::setColumns(QStringList names, std::vector<FieldType> types)
{
    names_ = std::move(names);
    types_ = std::move(types);
    rows_.clear();
    pos_ = 0;
}

void Recordset::Append(const QString& name, FieldType type)
{
    names_ << name;
    types_.push_back(type);
    for (auto& row : rows_)
        row.emplace_back();
}

void Recordset::AddNew()
{
    rows_.emplace_back(names_.size());
    pos_ = int(rows_.size()) - 1;
}

void Recordset::Delete()
{
    checkCurrent();
    rows_.erase(rows_.begin() + pos_);
}

int Recordset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::checkedIndex(const QString& name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw DbError(kItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                    "requested name or ordinal (%1).").arg(name));
    return index;
}

void Recordset::checkCurrent() const
{
    if (pos_ < 0 || pos_ >= int(rows_.size()))
        throw NoCurrentRecordError();
}

QVariant Recordset::Value(const QString& name) const { return Value(checkedIndex(name)); }

QVariant Recordset::Value(int index) const
{
    checkCurrent();
    return rows_[pos_].at(index);
}

void Recordset::SetValue(const QString& name, const QVariant& value) { SetValue(checkedIndex(name), value); }

void Recordset::SetValue(int index, const QVariant& value)
{
    checkCurrent();
    rows_[pos_].at(index) = value;
}

int Recordset::AbsolutePosition() const
{
    return pos_ >= 0 && pos_ < int(rows_.size()) ? pos_ + 1 : 0;
}

void Recordset::SetAbsolutePosition(int position)
{
    if (position < 1 || position > int(rows_.size()))
        throw DbError(kNoCurrentRecord, QStringLiteral("Position %1 is outside the record set.").arg(position));
    pos_ = position - 1;
}

int CompareValues(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    const int ta = a.typeId(), tb = b.typeId();
    const bool numbers = (ta == QMetaType::LongLong || ta == QMetaType::Double || ta == QMetaType::Int) &&
                         (tb == QMetaType::LongLong || tb == QMetaType::Double || tb == QMetaType::Int);
    if (numbers) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return CompareNoCase(a.toString(), b.toString());
}

void Recordset::Sort(const QString& order)
{
    struct Key { int index; bool descending; };
    std::vector<Key> keys;
    for (const QString& part : order.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ');
        if (words.isEmpty() || words.front().isEmpty())
            continue;
        keys.push_back({checkedIndex(words.front()),
                        words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& r1, const auto& r2) {
        for (const Key& k : keys) {
            const int c = CompareValues(r1[k.index], r2[k.index]);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    pos_ = 0;
}

} // namespace db
