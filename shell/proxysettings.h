#pragma once

#include <QString>

class clsRegistry;

// The proxy the CDDB client uses: all empty with the port "0" while no proxy is used.
struct ProxySettingsValues {
    QString ProxyServer;
    QString ProxyPassword;
    QString ProxyUserName;
    QString ProxyServerPort = QStringLiteral("0");
    // The proxy is used and its stored password cannot be opened on this machine, so
    // ProxyPassword is empty.
    bool PasswordLost = false;
};

// The program-wide proxy settings, as loaded last.
ProxySettingsValues& ProxySettings();

// Fills ProxySettings from the settings store.
void LoadProxySettings();

// The stored ProxyPassword in clear text: a value stored in clear before protection existed is
// taken as it stands; a protected value this machine cannot open gives the empty text, and
// `lost` (when given) tells it.
QString ReadProxyPassword(clsRegistry& registry, bool* lost = nullptr);

// Stores the password in its protected form only. False, with nothing written, when it cannot
// be protected or the write fails.
bool WriteProxyPassword(clsRegistry& registry, const QString& password);
