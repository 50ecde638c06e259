#pragma once

#include <QString>

// The program's settings key under the machine-wide root. Readers may name it with a trailing
// backslash; both forms reach the same key.
extern const QString SettingsKey;

// What the start-up reading found, for the main window.
struct StartupSettings {
    int SessionCount = 1;           // this start's number; 1 is the first run
    int LanguageCode = 1;           // 1 English, 19 Dutch; also set as the program's LanguageCode
    bool ConversionPending = false; // offer the conversion of an older catalogue at first activation
};

// The start-up reading of Session, Language and DBVersion, repairing what is absent or unusable
// and writing this start's session, then LoadProxySettings. Sets the program's LanguageCode.
// A value counts as a number when its text is numeric and its value fits 32 bits. Never fails:
// a settings store that cannot be read gives the first-run values, and the user is told once
// which settings file is damaged or unreadable.
StartupSettings ReadStartupSettings();

// Stores the interface language for the next start (1 English, 19 Dutch) and tells the user, in
// that language, when it applies; when it cannot be stored, says so instead.
void SetLanguage(int code);
