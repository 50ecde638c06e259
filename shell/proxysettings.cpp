/*
 * Keeps the program-wide proxy values in a function-static struct, which LoadProxySettings
 * replaces as a whole from the settings store. It also moves the proxy password between its stored
 * protected form and clear text.
 */
#include "shell/proxysettings.h"

#include "platform/protect/protect.h"
#include "shell/clsregistry.h"
#include "shell/settings.h"

ProxySettingsValues& ProxySettings()
{
    static ProxySettingsValues values;
    return values;
}

void LoadProxySettings()
{
    clsRegistry settings;
    const QString key = SettingsKey + u'\\';
    // Built fresh each time, so with UseProxy off every field keeps its default: empty texts, port
    // 0 and PasswordLost false.
    ProxySettingsValues values;
    if (SettingText(settings.GetValue(key, QStringLiteral("UseProxy"))) == u"1") {
        values.ProxyServer = SettingText(settings.GetValue(key, QStringLiteral("ProxyServer")));
        values.ProxyPassword = ReadProxyPassword(settings, &values.PasswordLost);
        values.ProxyUserName = SettingText(settings.GetValue(key, QStringLiteral("ProxyUserName")));
        values.ProxyServerPort = SettingText(settings.GetValue(key, QStringLiteral("ProxyServerPort")));
    }
    ProxySettings() = values;
}

QString ReadProxyPassword(clsRegistry& registry, bool* lost)
{
    QString clear;
    const bool opened =
        protect::Unprotect(SettingText(registry.GetValue(SettingsKey + u'\\', QStringLiteral("ProxyPassword"))), &clear);
    if (lost)
        *lost = !opened;
    return clear;
}

bool WriteProxyPassword(clsRegistry& registry, const QString& password)
{
    QString stored;
    // Nothing is written when protection fails, so the stored value is never the clear text.
    if (!protect::Protect(password, &stored))
        return false;
    const RegistryFailureWatch watch(registry);
    registry.SetValue(SettingsKey, QStringLiteral("ProxyPassword"), stored);
    return !watch.failed();
}
