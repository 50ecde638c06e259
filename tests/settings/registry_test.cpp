/*
 * Exercises clsRegistry, which keeps each root key's values in one JSON file in the settings
 * folder, and the startup read built on it. Names of keys and values match whatever their letter
 * case, and ints and strings keep their types. Failures come only as regFout and vbFout signals,
 * which EventLog collects in order; no failure writes anything. A damaged, unreadable, pipe,
 * device or oversized store makes ReadStartupSettings run on defaults, show one message and leave
 * the file as it is. A change made by another program is seen at the next read, and SettingsFolder
 * picks the folder from two environment variables.
 */
#include "platform/registry/registrystore.h"
#include "platform/registry/settingsfolder.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/message_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <functional>
#include <sys/stat.h>

namespace {

// One received signal. vbFout carries only a number and a source, so its action, key and valName
// stay empty.
struct Reported {
    QString kind; // "regFout" or "vbFout"
    int number;
    QString source, action, key, valName;
};

// Records what a clsRegistry instance reports.
struct EventLog {
    // The lambdas capture this, so the EventLog must stay where it is for as long as the registry
    // can emit.
    explicit EventLog(clsRegistry& registry)
    {
        QObject::connect(&registry, &clsRegistry::regFout,
                         [this](const RegistryError& e, const QString& bron, const QString& action, const QString& key,
                                const QString& valName) {
                             events.push_back({"regFout", e.Number, bron, action, key, valName});
                         });
        QObject::connect(&registry, &clsRegistry::vbFout, [this](const RegistryError& e, const QString& bron) {
            events.push_back({"vbFout", e.Number, bron, {}, {}, {}});
        });
    }
    std::vector<Reported> events;
};

// The full key path. The store also lists every parent key on it, as the first test checks.
const QString kKey = QStringLiteral("Software\\Quarvel Software\\SongVault");

} // namespace

using Registry = SettingsTest;

TEST_F(Registry, ValuesKeepTheirTypeAndNamesIgnoreCase)
{
    clsRegistry registry;
    // A new clsRegistry starts on HKEY_LOCAL_MACHINE with fail-soft reads off.
    EXPECT_EQ(registry.MainKey(), registry::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(registry.ysnFailSoftRead());
    EventLog log(registry);
    registry.CreateKey(kKey);
    registry.SetValue(kKey, "Session", 12);
    registry.SetValue(kKey, "ProxyServer", QString("proxy.example.org"));
    registry.SetValue(kKey, "ProxyServerPort", QString("8080"));
    // Names ignore case, so this overwrites ProxyServer; the stored value keeps the name
    // "ProxyServer".
    registry.SetValue(kKey, "PROXYSERVER", QString("other.example.org")); // the same value

    // A different letter case and a trailing backslash still name the same key.
    const QString reader = "SOFTWARE\\quarvel software\\SongVault\\";
    const QVariant session = registry.GetValue(reader, "session");
    EXPECT_EQ(session.typeId(), QMetaType::Int);
    EXPECT_EQ(session.toInt(), 12);
    const QVariant server = registry.GetValue(reader, "ProxyServer");
    EXPECT_EQ(server.typeId(), QMetaType::QString);
    EXPECT_EQ(server.toString(), "other.example.org");
    // "8080" stays a string and is not turned into a number.
    EXPECT_EQ(registry.GetValue(kKey, "ProxyServerPort").typeId(), QMetaType::QString);
    EXPECT_TRUE(log.events.empty());

    // One readable file per root key: every key on the path, the values typed, nothing else left.
    const QJsonObject keys = QJsonDocument::fromJson(storeBytes()).object();
    // CreateKey made both parent keys as well, and QJsonObject lists its keys sorted.
    EXPECT_EQ(keys.keys(), QStringList({"Software", "Software\\Quarvel Software", kKey}));
    const QJsonObject values = keys.value(kKey).toObject();
    EXPECT_EQ(values.keys(), QStringList({"ProxyServer", "ProxyServerPort", "Session"}));
    // JSON has only one number type, yet Session comes back as an Int.
    EXPECT_TRUE(values.value("Session").isDouble());
    EXPECT_TRUE(values.value("ProxyServerPort").isString());
    EXPECT_EQ(QDir(settingsDir.path()).entryList(QDir::Files), QStringList({"HKEY_LOCAL_MACHINE.json"}));
    // Group and others get no read access to the file.
    EXPECT_EQ(QFile::permissions(storeFile()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Another root is another file.
    registry.setMainKey(registry::HKEY_CURRENT_USER);
    // HKEY_CURRENT_USER's file does not exist, so the read gives an invalid QVariant.
    EXPECT_FALSE(registry.GetValue(kKey, "Session").isValid());
}

TEST_F(Registry, FailuresAreReportedOnlyThroughEventsAndWriteNothing)
{
    clsRegistry registry;
    EventLog log(registry);
    const int base = clsRegistry::vbObjectError;

    // No key yet: reads give empty, writes write nothing, not even the key.
    EXPECT_FALSE(registry.GetValue(kKey, "Session").isValid());
    // Writing under a missing key fails with base + 2 and creates no file at all.
    registry.SetValue(kKey, "Session", 1);
    EXPECT_FALSE(QFile::exists(storeFile()));
    registry.setYsnFailSoftRead(true);
    // With fail-soft on, a failed read emits nothing, which is why the expected list has no
    // Language entry.
    EXPECT_FALSE(registry.GetValue(kKey, "Language").isValid()); // silent
    registry.setYsnFailSoftRead(false);

    registry.CreateKey(kKey);
    // A double and a value beyond 32 bits each give vbFout 13 and are not stored, so the later
    // Ratio read fails with base + 2.
    registry.SetValue(kKey, "Ratio", 1.5);               // neither text nor 32-bit number
    registry.SetValue(kKey, "Big", qint64(1) << 40);
    EXPECT_FALSE(registry.GetValue(kKey, "Ratio").isValid());
    registry.CreateKey(kKey + "\\Sub\\Deeper");
    // A key that still has a subkey cannot be deleted: base + 5.
    registry.DeleteKey(kKey, "Sub");                      // still has a subkey
    registry.DeleteValue(kKey, "Missing");
    registry.DeleteKey(kKey + "\\Sub", "Deeper");
    // Deeper is gone by now, so this deletes Sub; "sub" in lower case finds it and nothing is
    // reported.
    registry.DeleteKey(kKey, "sub");
    // Main key 0 makes CreateKey fail with base + 6 and an empty valName.
    registry.setMainKey(0);
    registry.CreateKey(kKey);

    const std::vector<Reported> expected = {
        {"regFout", base + 2, "clsRegistry", "GetValue", kKey, "Session"},
        {"regFout", base + 2, "clsRegistry", "SetValue", kKey, "Session"},
        {"vbFout", 13, "clsRegistry", {}, {}, {}},
        {"vbFout", 13, "clsRegistry", {}, {}, {}},
        {"regFout", base + 2, "clsRegistry", "GetValue", kKey, "Ratio"},
        {"regFout", base + 5, "clsRegistry", "DeleteKey", kKey, "Sub"},
        {"regFout", base + 2, "clsRegistry", "DeleteValue", kKey, "Missing"},
        {"regFout", base + 6, "clsRegistry", "CreateKey", kKey, ""},
    };
    // Checking the size first makes the indexing below stay in range.
    ASSERT_EQ(log.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Reported& e = expected[i];
        const Reported& r = log.events[i];
        EXPECT_EQ(r.kind, e.kind) << i;
        EXPECT_EQ(r.number, e.number) << i;
        EXPECT_EQ(r.source, e.source) << i;
        EXPECT_EQ(r.action, e.action) << i;
        EXPECT_EQ(r.key, e.key) << i;
        EXPECT_EQ(r.valName, e.valName) << i;
    }
    const QJsonObject keys = QJsonDocument::fromJson(storeBytes()).object();
    // After all the failures, kKey holds no values and Sub is gone.
    EXPECT_EQ(keys.value(kKey).toObject().keys(), QStringList());
    EXPECT_FALSE(keys.contains(kKey + "\\Sub"));
}

TEST_F(Registry, ADamagedStoreIsNeitherReadNorOverwritten)
{
    // The JSON is cut off before its closing braces.
    const QByteArray damaged = "{ \"Software\\\\Quarvel Software\\\\SongVault\": { \"Session\": 4 ";
    {
        QFile f(storeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    clsRegistry registry;
    EventLog log(registry);
    EXPECT_FALSE(registry.GetValue(kKey, "Session").isValid());
    registry.CreateKey(kKey);
    registry.SetValue(kKey, "Session", 5);
    // GetValue, CreateKey and SetValue each fail on the damaged store, and the first failure has
    // number base + 1009.
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].number, clsRegistry::vbObjectError + 1009);

    // The start runs on first-run values, leaves the file for the user to mend and says so once.
    Messages().shown.clear();
    // Both defaults are 1 when the store cannot be used.
    const StartupSettings s = ReadStartupSettings();
    EXPECT_EQ(s.SessionCount, 1);
    EXPECT_EQ(s.LanguageCode, 1);
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(storeBytes(), damaged);
    ASSERT_EQ(Messages().shown.size(), 1);
    // The message breaks its lines with \r.
    EXPECT_EQ(Messages().shown[0].text, "The settings file " + storeFile() +
                                            " is damaged or cannot be read.\rThe program starts with the default "
                                            "settings and leaves the file as it is; nothing is stored in it until it "
                                            "is repaired or removed.");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Exclamation);
    // A second start in the same run shows no further message.
    ReadStartupSettings();
    EXPECT_EQ(Messages().shown.size(), 1) << "told once";
}

TEST_F(Registry, AnUnreadableStoreIsToldAtTheStartAndKept)
{
    // A folder with the store file's name cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(storeFile())); // a folder where the file should be
    const StartupSettings s = ReadStartupSettings();
    EXPECT_EQ(s.SessionCount, 1);
    EXPECT_EQ(s.LanguageCode, 1);
    EXPECT_TRUE(QFileInfo(storeFile()).isDir());
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith("The settings file " + storeFile() + " is damaged or cannot be read."));
}

// A pipe where the file should be blocked the start until another program wrote to it; a link to
// a device would be read without end. Each is told and kept like a damaged file.
TEST_F(Registry, APipeOrADeviceAsTheStoreIsToldAtTheStartAndKept)
{
    const std::pair<const char*, std::function<bool(const QString&)>> cases[] = {
        {"pipe", [](const QString& file) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }},
        {"device", [](const QString& file) { return QFile::link("/dev/zero", file); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // A settings folder of its own: each file is told once a run.
        const QString folder = settingsDir.path() + '/' + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("SONGVAULT_SETTINGS_DIR", folder.toUtf8());
        ASSERT_TRUE(make(storeFile()));
        Messages().shown.clear();
        const StartupSettings s = ReadStartupSettings();
        EXPECT_EQ(s.SessionCount, 1);
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_TRUE(Messages().shown[0].text.startsWith("The settings file " + storeFile() + " is damaged or cannot be read."));
        // QFileInfo follows the link to /dev/zero, which is not a regular file, and a pipe is none
        // either.
        EXPECT_FALSE(QFileInfo(storeFile()).isFile()) << "kept as it is";
    }
}

// The file is read once per change: whatever another program does to it, in place or by putting
// a new file in its place, the next read sees it.
TEST_F(Registry, AFileChangedByAnotherProgramIsReadAgain)
{
    struct Case {
        const char* name;
        std::function<void(const QByteArray&)> change;
    };
    const Case cases[] = {
        {"a new file in its place",
         [this](const QByteArray& bytes) {
             // QSaveFile writes to a temporary file and renames it over the store, so a new file
             // takes the old one's place.
             QSaveFile f(storeFile());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytes);
             ASSERT_TRUE(f.commit());
         }},
        {"written over in place",
         [this](const QByteArray& bytes) {
             QFile f(storeFile());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Written in place, two bytes longer, so the size changes.
             f.write(bytes + "\n\n");
         }},
        {"written over in place, same size, another time",
         [this](const QByteArray& bytes) {
             // The size stays the same and the modification time is set 60 seconds earlier.
             // Neither a bigger size nor a later time shows the change, yet the next read must see
             // it.
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(storeFile()).constData(), &before), 0);
             QFile f(storeFile());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_EQ(f.size(), bytes.size());
             f.write(bytes);
             f.flush();
             const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec - 60, before.st_mtim.tv_nsec}};
             ASSERT_EQ(::futimens(f.handle(), times), 0);
         }},
    };
    // Starting at 10 keeps each number at two digits (10 to 11, 11 to 12, 12 to 13), which the
    // same-size case needs.
    int session = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storing and reading back makes the program read the file before it is changed.
        store("Session", session);
        ASSERT_EQ(stored("Session").toInt(), session);
        const QByteArray read = storeBytes();
        ASSERT_TRUE(read.contains(" " + QByteArray::number(session)));
        // The leading space makes the replacement hit the value, e.g. " 10" becomes " 11", not
        // digits elsewhere in the file.
        c.change(QByteArray(read).replace(" " + QByteArray::number(session), " " + QByteArray::number(session + 1)));
        ++session;
        // A second read must give the same value as the first after the change.
        EXPECT_EQ(stored("Session").toInt(), session);
        EXPECT_EQ(stored("Session").toInt(), session);
    }
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// A settings file far beyond any the program writes is not read into memory at each start: it is
// told and kept like a damaged one, and the program runs on its defaults.
TEST_F(Registry, AnOversizedStoreIsToldAtTheStartAndKept)
{
    // 2 << 20 is 2,097,152 'x' characters, so the file is over 2 MiB.
    const QByteArray huge = QJsonDocument(QJsonObject{{kKey, QJsonObject{{"Session", 7}, {"Filler", QString(2 << 20, u'x')}}}})
                                .toJson(QJsonDocument::Compact);
    {
        QFile f(storeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(huge);
    }
    const StartupSettings s = ReadStartupSettings();
    EXPECT_EQ(s.SessionCount, 1);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown[0].text.startsWith("The settings file " + storeFile() + " is damaged or cannot be read."));
    EXPECT_EQ(storeBytes(), huge) << "kept as it is";
}

TEST(SettingsFolder, MovedByTheEnvironment)
{
    // The variables are saved to be restored at the end; isNull tells an unset variable from one
    // set to empty.
    const QByteArray savedDir = qgetenv("SONGVAULT_SETTINGS_DIR");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* settingsDir;
        const char* configHome;
        QString expected;
    };
    // SONGVAULT_SETTINGS_DIR wins and loses its trailing slash. Otherwise "/songvault" is added to
    // XDG_CONFIG_HOME, and an empty or relative XDG_CONFIG_HOME falls back to ~/.config/songvault.
    const Case cases[] = {
        {"/srv/portable/settings/", "/home/anne/.cfg", "/srv/portable/settings"},
        {"", "/home/anne/.cfg", "/home/anne/.cfg/songvault"},
        {"", "", QDir::homePath() + "/.config/songvault"},
        {"", "relative/cfg", QDir::homePath() + "/.config/songvault"},
    };
    for (const Case& c : cases) {
        qputenv("SONGVAULT_SETTINGS_DIR", c.settingsDir);
        qputenv("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(registry::SettingsFolder(), c.expected) << c.settingsDir << " " << c.configHome;
    }
    // Restores each variable, unsetting the ones that were not set before the test.
    for (const auto& [name, saved] : {std::pair{"SONGVAULT_SETTINGS_DIR", savedDir}, std::pair{"XDG_CONFIG_HOME", savedConfig}}) {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
}
