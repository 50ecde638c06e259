/*
 * Stores settings as an ordered list of name and value pairs, searched linearly by exact,
 * case-sensitive name.
 */
#include "platform/forms/propertybag.h"

namespace forms {
namespace {
// With no default given, an invalid value, a null value or a pointer value holding nullptr all
// count as the default; otherwise QVariant equality decides.
bool isDefault(const QVariant& value, const QVariant& defaultValue)
{
    // An object reference defaults to none: a null pointer is the default whatever its type.
    if (!defaultValue.isValid())
        return !value.isValid() || value.isNull() || (value.metaType().flags() & QMetaType::IsPointer &&
                                                      *static_cast<void* const*>(value.constData()) == nullptr);
    return value == defaultValue;
}
} // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    for (const auto& [key, value] : values_)
        if (key == name)
            return value;
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // The old entry goes first, so a rewritten name moves to the end of the order and a write of
    // its default leaves no entry.
    for (int i = 0; i < values_.size(); ++i)
        if (values_[i].first == name) {
            values_.removeAt(i);
            break;
        }
    if (!isDefault(value, defaultValue))
        values_.append({name, value});
}

QStringList PropertyBag::Names() const
{
    QStringList names;
    for (const auto& entry : values_)
        names << entry.first;
    return names;
}

} // namespace forms
