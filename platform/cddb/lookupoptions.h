#pragma once

#include <QString>

namespace cddb {

// The options of a CDDB component, read with GetOptions, changed and handed back with
// SetOptions.
struct LookupOptions {
    // The proxy from the program's proxy settings; an empty server means no proxy.
    QString ProxyServer;
    int ProxyServerPort = 0;
    QString ProxyUserName;
    QString ProxyPassword;
    // True: the component's dialogs and genre names use its default language (English) and
    // LanguageCode is not read. False: they use LanguageCode.
    bool UseDefaultLanguage = true;
    // "19" Dutch, "1" English.
    QString LanguageCode;
    // How long a request may wait for the server.
    int ServerTimeoutMs = 20000;
    // Submissions go out in the server's test mode: checked, answered, never stored.
    bool SubmitTestMode = false;
};

} // namespace cddb
