#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace forms {

// The hosting window's store of a placed component's settings: named values, kept in the order
// they were written. A value equal to its default is not stored, so reading it gives the default.
// A default left out is "none" (an invalid value or a null object reference).
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());
    QStringList Names() const;

private:
    QList<QPair<QString, QVariant>> values_;
};

} // namespace forms
