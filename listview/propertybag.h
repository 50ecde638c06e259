#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace rowscope {

// The hosting window's store of a placed component's settings: named values read back with a
// default. A value equal to its default is not kept, so reading it yields the same value.
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());

    const QVariantMap& Values() const { return values_; }

private:
    QVariantMap values_;
};

} // namespace rowscope
