/*
 * Gives each settings test its own settings store and program folder in temporary directories.
 * SetUp points the settings environment variable and the program folder at them, saves the
 * language code and clears recorded messages, and TearDown undoes each of these. The helpers reach
 * the store through clsRegistry, or read the root file's bytes directly.
 */
#include "tests/settings/settings_fixture.h"

#include "platform/registry/registrystore.h"
#include "shell/programfolder.h"
#include "shell/uitext.h"
#include "tests/support/message_recorder.h"

void SettingsTest::SetUp()
{
    // If either temporary directory is missing, this assertion ends SetUp before any global state
    // is changed.
    ASSERT_TRUE(settingsDir.isValid() && programDir.isValid());
    qputenv("SONGVAULT_SETTINGS_DIR", settingsDir.path().toUtf8());
    SetProgramFolder(programDir.path());
    savedLanguage_ = LanguageCode();
    Messages().shown.clear();
}

void SettingsTest::TearDown()
{
    qunsetenv("SONGVAULT_SETTINGS_DIR");
    SetProgramFolder({});
    SetLanguageCode(savedLanguage_);
}

QVariant SettingsTest::stored(const QString& name)
{
    clsRegistry registry;
    return registry.GetValue(SettingsKey, name);
}

void SettingsTest::store(const QString& name, const QVariant& value)
{
    clsRegistry registry;
    registry.CreateKey(SettingsKey);
    // CreateKey runs first so that a store without the settings key can still take the value.
    registry.SetValue(SettingsKey, name, value);
}

QString SettingsTest::storeFile() const { return registry::RootFile(registry::HKEY_LOCAL_MACHINE); }

QByteArray SettingsTest::storeBytes() const
{
    QFile f(storeFile());
    // An absent or unreadable store file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
