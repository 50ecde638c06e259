#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace rondel {

// The hosting window's store of a placed component's settings: named values, kept in the order
// they were written. A value equal to its default is not stored, so reading it gives the default.
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);
    QStringList Names() const;

private:
    QList<QPair<QString, QVariant>> values_;
};

} // namespace rondel
