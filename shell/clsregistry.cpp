/*
 * Implements clsRegistry over the registry store. Every store result goes through CheckResult,
 * which turns a failure into a regFout signal and a false return, so members end normally. Reads
 * give a text value as a QString and a number value as an int, and writes take only those two
 * QVariant types. RegistryFailureWatch turns either signal into a flag for as long as it lives.
 */
#include "shell/clsregistry.h"

#include "platform/registry/registrystore.h"

namespace {
const QString kSource = QStringLiteral("clsRegistry");
}

clsRegistry::clsRegistry(QObject* parent) : QObject(parent), mainKey_(registry::HKEY_LOCAL_MACHINE) {}

bool clsRegistry::CheckResult(long result, const QString& action, const QString& key, const QString& valName,
                              bool silent)
{
    if (result == registry::ERROR_SUCCESS)
        return true;
    if (!silent) {
        // The number is vbObjectError plus the store code; a result of 2 gives 0x80040002 as a
        // signed int.
        const RegistryError error{vbObjectError + int(result), registry::ResultDescription(result), kSource};
        emit regFout(error, kSource, action, key, valName);
    }
    return false;
}

QVariant clsRegistry::GetValue(const QString& strKey, const QString& strValName)
{
    registry::Value value;
    if (!CheckResult(registry::QueryValue(mainKey_, strKey, strValName, &value), QStringLiteral("GetValue"), strKey,
                     strValName, ysnFailSoftRead_))
        return {};
    switch (value.type) {
    case registry::ValueType::Text: return value.text;
    case registry::ValueType::Number: return int(value.number);
    case registry::ValueType::Other: break;
    }
    return {};
}

void clsRegistry::SetValue(const QString& strKey, const QString& strValName, const QVariant& varValue)
{
    long result;
    // Dispatch is on the exact held type, so a double or qint64 QVariant goes to the default
    // branch even when its value would fit.
    switch (varValue.typeId()) {
    case QMetaType::QString: result = registry::SetValue(mainKey_, strKey, strValName, varValue.toString()); break;
    case QMetaType::Int: result = registry::SetValue(mainKey_, strKey, strValName, qint32(varValue.toInt())); break;
    default: {
        // Only texts and 32-bit numbers are settings.
        const RegistryError error{13, QStringLiteral("Type mismatch"), kSource};
        emit vbFout(error, kSource);
        return;
    }
    }
    CheckResult(result, QStringLiteral("SetValue"), strKey, strValName);
}

void clsRegistry::CreateKey(const QString& strKey)
{
    CheckResult(registry::CreateKey(mainKey_, strKey), QStringLiteral("CreateKey"), strKey, {});
}

void clsRegistry::DeleteKey(const QString& strKey, const QString& strSubKey)
{
    CheckResult(registry::DeleteKey(mainKey_, strKey, strSubKey), QStringLiteral("DeleteKey"), strKey, strSubKey);
}

void clsRegistry::DeleteValue(const QString& strKey, const QString& strValName)
{
    CheckResult(registry::DeleteValue(mainKey_, strKey, strValName), QStringLiteral("DeleteValue"), strKey,
                strValName);
}

// An int gives its decimal text (25 gives "25"), and the invalid QVariant of a failed read gives
// the empty text.
QString SettingText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Int)
        return QString::number(value.toInt());
    return value.toString();
}

// Any emission of either signal sets the flag; the lambdas capture this, so the destructor
// disconnects them before the watch goes while the registry may live on.
RegistryFailureWatch::RegistryFailureWatch(clsRegistry& registry)
    : regFout_(QObject::connect(&registry, &clsRegistry::regFout, [this] { failed_ = true; })),
      vbFout_(QObject::connect(&registry, &clsRegistry::vbFout, [this] { failed_ = true; }))
{
}

RegistryFailureWatch::~RegistryFailureWatch()
{
    QObject::disconnect(regFout_);
    QObject::disconnect(vbFout_);
}
