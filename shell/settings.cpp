#include "shell/settings.h"

#include "platform/dialogs/messageservice.h"
#include "platform/registry/registrystore.h"
#include "platform/text/numbertext.h"
#include "shell/clsregistry.h"
#include "shell/fileservices.h"
#include "shell/programfolder.h"
#include "shell/proxysettings.h"
#include "shell/uitext.h"

#include <QDir>
#include <cmath>
#include <limits>

const QString SettingsKey = QStringLiteral("Software\\Quarvel Software\\SongVault");

namespace {

constexpr int CurrentDbVersion = 4;

// A setting counts as a number when its text is numeric; its value is rounded half to even like
// the platform's conversion to a whole number. A value that does not fit 32 bits counts as not
// numeric, so that it is repaired instead of failing every start.
bool settingNumber(const QVariant& value, int* number)
{
    const QString text = SettingText(value);
    if (!text::IsNumericText(text))
        return false;
    const double rounded = std::nearbyint(text.trimmed().toDouble());
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return false;
    *number = int(rounded);
    return true;
}

bool oldCatalogueInProgramFolder()
{
    return FileExists(ProgramFolder() + QStringLiteral("/Zodarer.qvl")) ||
           FileExists(ProgramFolder() + QStringLiteral("/Roridur3.qvl"));
}

} // namespace

StartupSettings ReadStartupSettings()
{
    StartupSettings result;
    clsRegistry settings;
    const QString readKey = SettingsKey + u'\\';
    int number = 0;

    // The session count goes up by one at every start; the largest number cannot.
    if (settingNumber(settings.GetValue(readKey, QStringLiteral("Session")), &number) &&
        number < std::numeric_limits<int>::max()) {
        result.SessionCount = number + 1;
        settings.SetValue(SettingsKey, QStringLiteral("Session"), result.SessionCount);
    } else {
        result.SessionCount = 1;
        settings.CreateKey(SettingsKey);
        settings.SetValue(SettingsKey, QStringLiteral("Session"), 1);
    }

    if (settingNumber(settings.GetValue(readKey, QStringLiteral("Language")), &number)) {
        result.LanguageCode = number;
        if (number != LanguageEnglish && number != LanguageDutch) {
            result.LanguageCode = LanguageEnglish;
            settings.SetValue(SettingsKey, QStringLiteral("Language"), LanguageEnglish);
        }
    } else {
        result.LanguageCode = LanguageEnglish;
        settings.CreateKey(SettingsKey);
        settings.SetValue(SettingsKey, QStringLiteral("Language"), LanguageEnglish);
    }
    SetLanguageCode(result.LanguageCode);

    result.ConversionPending = false;
    if (settingNumber(settings.GetValue(readKey, QStringLiteral("DBVersion")), &number)) {
        if (number < CurrentDbVersion) {
            settings.SetValue(SettingsKey, QStringLiteral("DBVersion"), CurrentDbVersion);
            result.ConversionPending = true;
        }
    } else {
        settings.CreateKey(SettingsKey);
        settings.SetValue(SettingsKey, QStringLiteral("DBVersion"), CurrentDbVersion);
        result.ConversionPending = oldCatalogueInProgramFolder();
    }

    LoadProxySettings();

    // The start went on with first-run values; without a word the user would only see them.
    for (const QString& file : registry::TakeUnusableFiles())
        dialogs::MsgBox(UIText("MsgSettingsFilePart1") + QDir::toNativeSeparators(file) + UIText("MsgSettingsFilePart2"),
                        dialogs::Icon::Exclamation);
    return result;
}

void SetLanguage(int code)
{
    clsRegistry settings;
    const RegistryFailureWatch watch(settings);
    settings.SetValue(SettingsKey, QStringLiteral("Language"), code);
    if (watch.failed()) {
        dialogs::MsgBox(UIText("MsgLanguageNotStored"), dialogs::Icon::Exclamation);
        return;
    }
    // Told in the chosen language, which the user may not read in the current one.
    if (code == LanguageDutch)
        dialogs::MsgBox(QStringLiteral("De taalinstellingen worden van toepassing indien u dit programma afsluit en "
                                       "daarna opnieuw start."),
                        dialogs::Icon::Information, dialogs::Buttons::OK, QStringLiteral("Instellingen"));
    else if (code == LanguageEnglish)
        dialogs::MsgBox(QStringLiteral("If you close and restart this program, the preferred language will be English."),
                        dialogs::Icon::Information, dialogs::Buttons::OK, QStringLiteral("Preferences"));
}
