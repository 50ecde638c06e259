/*
 * Store of named settings that keeps only values differing from the default given; reads fall back
 * to the caller's default.
 */
#include "listview/propertybag.h"

namespace rowscope {

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    const auto it = values_.constFind(name);
    return it == values_.constEnd() ? defaultValue : it.value();
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // Two invalid variants count as equal. An invalid value against a valid default is kept.
    if (value.isValid() == defaultValue.isValid() && (!value.isValid() || value == defaultValue))
        values_.remove(name);
    else
        values_.insert(name, value);
}

} // namespace rowscope
