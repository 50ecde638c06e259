/*
 * Holds the interface language and looks up texts in it. SetLanguageCode stores the code and swaps
 * Qt's own translator. UIText reads the stored code and finds the entry through an index built
 * from UITextTable on first use.
 */
#include "shell/uitext.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
int gLanguageCode = LanguageEnglish;

const QHash<QString, const UITextEntry*>& index()
{
    static const QHash<QString, const UITextEntry*> table = [] {
        QHash<QString, const UITextEntry*> h;
        int count = 0;
        const UITextEntry* entries = UITextTable(&count);
        // The first entry of a key wins.
        for (int i = 0; i < count; ++i) {
            const QString key = QString::fromUtf8(entries[i].key);
            if (!h.contains(key))
                h.insert(key, &entries[i]);
        }
        return h;
    }();
    return table;
}

// Qt's own texts (standard buttons of message boxes, the file dialog, context menus) follow the
// interface language; English is Qt's own language and needs no translation.
void switchQtTranslation(int code)
{
    static QTranslator* installed = nullptr;
    // Returns when there is no application yet, or when a translator is installed exactly when the
    // code is Dutch, so a repeated call with the same language changes nothing.
    if (!QCoreApplication::instance() || (installed != nullptr) == (code == LanguageDutch))
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (code != LanguageDutch)
        return;
    auto translator = std::make_unique<QTranslator>();
    // When the Qt translation cannot be loaded, nothing is installed and a later switch to Dutch
    // tries again.
    if (translator->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed = translator.release();
        QCoreApplication::installTranslator(installed);
    }
}
} // namespace

int LanguageCode() { return gLanguageCode; }
void SetLanguageCode(int code)
{
    gLanguageCode = code;
    switchQtTranslation(code);
}

QString UIText(const QString& key)
{
    const int code = gLanguageCode;
    // An unknown language code gives empty text without looking up the key.
    if (code != LanguageDutch && code != LanguageEnglish)
        return {};
    const UITextEntry* entry = index().value(key);
    if (!entry)
        return code == LanguageDutch ? QStringLiteral("Onbekend") : QStringLiteral("Unknown");
    return QString::fromUtf8(code == LanguageDutch ? entry->dutch : entry->english);
}

QString UIText(const char* key) { return UIText(QString::fromUtf8(key)); }
