#pragma once

#include <QString>

// The interface language: 19 Dutch, 1 English. Read once at start-up from the settings. Setting it
// also switches Qt's own texts (standard buttons, file dialog, context menus) to that language.
constexpr int LanguageDutch = 19;
constexpr int LanguageEnglish = 1;
int LanguageCode();
void SetLanguageCode(int code);

// The text of a key in the current language; "Onbekend"/"Unknown" for a key not in the table,
// empty text for a language code other than 19 and 1. A line break inside a text is a lone CR.
QString UIText(const char* key);
QString UIText(const QString& key);

// The table itself, for the integrity test.
struct UITextEntry {
    const char* key;
    const char* dutch;
    const char* english;
};
const UITextEntry* UITextTable(int* count);
