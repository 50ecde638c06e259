#pragma once

#include <QString>

class clsRegistry;

// The proxy the CDDB client uses: all empty with the port "0" while no proxy is used.
struct ProxySettingsValues {
    QString ProxyServer;
    QString ProxyPassword;
    QString ProxyUserName;
    QString ProxyServerPort = QStringLiteral("0");
};

// The program-wide proxy settings, as loaded last.
ProxySettingsValues& ProxySettings();

// Fills ProxySettings from the settings store.
void LoadProxySettings();

// The stored ProxyPassword in clear text: a value stored in clear before protection existed is
// taken as it stands; a protected value this machine cannot open gives the empty text.
QString ReadProxyPassword(clsRegistry& registry);

// Stores the password in its protected form only. False, with nothing written, when it cannot
// be protected or the write fails.
bool WriteProxyPassword(clsRegistry& registry, const QString& password);
