/*
 * Tests three things on the SettingsTest fixture: how ReadStartupSettings repairs stored start-up
 * values, how the proxy settings depend on UseProxy, and how SetLanguage stores a language and
 * reports it. Each case writes values with store and runs the code under test. It then checks the
 * returned StartupSettings, the global language code, the values read back through clsRegistry and
 * the recorded messages.
 */
#include "shell/proxysettings.h"
#include "shell/uitext.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/message_recorder.h"

#include <utility>

namespace {
using Values = std::vector<std::pair<QString, QVariant>>;
}

using StartupReading = SettingsTest;

TEST_F(StartupReading, RepairsWhatIsAbsentOrUnusable)
{
    // One start-up scenario: the values stored beforehand, an optional old catalogue file to
    // create, the expected session count, language code and conversion flag, and the stored values
    // expected afterwards. Only the values listed in after are checked.
    struct Case {
        const char* name;
        Values before;
        const char* oldCatalogue; // a file in the program folder
        int session;
        int language;
        bool pending;
        Values after;
    };
    // The settings of a program already up to date; the helpers below derive each case's before
    // from it by changing, adding or dropping one value.
    const Values current = {{"Session", 3}, {"Language", 1}, {"DBVersion", 4}};
    // Replaces the named value in a copy of current, or appends the pair if the name is absent.
    // For example, with("Language", 7) gives Session 3, Language 7, DBVersion 4.
    auto with = [&current](const QString& name, const QVariant& value) {
        Values v = current;
        for (auto& [n, x] : v)
            if (n == name)
                x = value;
        if (std::none_of(v.begin(), v.end(), [&name](const auto& p) { return p.first == name; }))
            v.emplace_back(name, value);
        return v;
    };
    // A copy of current with every entry of that name removed.
    auto without = [&current](const QString& name) {
        Values v = current;
        std::erase_if(v, [&name](const auto& p) { return p.first == name; });
        return v;
    };
    // A usable session count is expected to rise by one: 3 gives 4, and the text "41" gives 42. An
    // unusable one gives 1: absent, non-numeric, beyond 32 bits, or 2147483647, where one more
    // would overflow. Language 19 is kept as number or text, while 7, empty text or an oversized
    // value fall back to 1.
    const Case cases[] = {
        {"no settings at all", {}, nullptr, 1, 1, false, {{"Session", 1}, {"Language", 1}, {"DBVersion", 4}}},
        {"a later start", current, nullptr, 4, 1, false, {{"Session", 4}, {"Language", 1}, {"DBVersion", 4}}},
        {"Session as text", with("Session", "41"), nullptr, 42, 1, false, {{"Session", 42}}},
        {"Session too large for 32 bits", with("Session", "99999999999"), nullptr, 1, 1, false, {{"Session", 1}}},
        {"Session at the largest number", with("Session", 2147483647), nullptr, 1, 1, false, {{"Session", 1}}},
        {"Session not numeric", with("Session", "abc"), nullptr, 1, 1, false, {{"Session", 1}}},
        {"Language 7", with("Language", 7), nullptr, 4, 1, false, {{"Language", 1}}},
        {"Language 19", with("Language", 19), nullptr, 4, 19, false, {{"Language", 19}}},
        {"Language stored as the text 19", with("Language", "19"), nullptr, 4, 19, false, {{"Language", "19"}}},
        {"Language too large for 32 bits", with("Language", "4294967315"), nullptr, 4, 1, false, {{"Language", 1}}},
        {"Language empty text", with("Language", ""), nullptr, 4, 1, false, {{"Language", 1}}},
        {"DBVersion 3", with("DBVersion", 3), nullptr, 4, 1, true, {{"DBVersion", 4}}},
        {"DBVersion 5", with("DBVersion", 5), nullptr, 4, 1, false, {{"DBVersion", 5}}},
        {"DBVersion absent, Roridur3.qvl", without("DBVersion"), "Roridur3.qvl", 4, 1, true, {{"DBVersion", 4}}},
        {"DBVersion absent, Zodarer.qvl", without("DBVersion"), "Zodarer.qvl", 4, 1, true, {{"DBVersion", 4}}},
        {"DBVersion absent, no old file", without("DBVersion"), nullptr, 4, 1, false, {{"DBVersion", 4}}},
        {"DBVersion 4 with an old file", current, "Roridur3.qvl", 4, 1, false, {{"DBVersion", 4}}},
    };
    for (const Case& c : cases) {
        // Each case starts with no store file and no old catalogue, so nothing an earlier case
        // wrote or created carries over.
        QFile::remove(storeFile());
        for (const char* old : {"Roridur3.qvl", "Zodarer.qvl"})
            QFile::remove(programDir.path() + '/' + old);
        for (const auto& [name, value] : c.before)
            store(name, value);
        if (c.oldCatalogue) {
            QFile f(programDir.path() + '/' + c.oldCatalogue);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Resetting the global language to 0 shows that ReadStartupSettings itself sets it, rather
        // than a leftover from the previous case.
        SetLanguageCode(0);

        const StartupSettings s = ReadStartupSettings();
        EXPECT_EQ(s.SessionCount, c.session) << c.name;
        EXPECT_EQ(s.LanguageCode, c.language) << c.name;
        EXPECT_EQ(LanguageCode(), c.language) << c.name;
        EXPECT_EQ(s.ConversionPending, c.pending) << c.name;
        for (const auto& [name, value] : c.after) {
            const QVariant v = stored(name);
            // Type ids are checked separately, so a value must also keep its stored type, such as
            // the text "19" staying text.
            EXPECT_EQ(v.typeId(), value.typeId()) << c.name << ": " << qPrintable(name);
            EXPECT_EQ(v, value) << c.name << ": " << qPrintable(name);
        }
    }
    // No repair in any case may show a message.
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(StartupReading, AnOldGenerationIsOfferedOnceOnly)
{
    // The cases above expect DBVersion 3 to become 4 after a reading, so the second reading finds
    // nothing left to convert.
    store("DBVersion", 3);
    EXPECT_TRUE(ReadStartupSettings().ConversionPending);
    EXPECT_FALSE(ReadStartupSettings().ConversionPending);
}

TEST_F(StartupReading, ProxySettingsAreEmptyUnlessTheProxyIsOn)
{
    store("ProxyServer", QString("proxy.example.org"));
    store("ProxyServerPort", QString("3128"));
    store("ProxyUserName", QString("anne"));
    store("ProxyPassword", QString("old clear password"));

    // With UseProxy 0 the stored proxy values are not loaded: the test expects empty strings and
    // the port "0".
    store("UseProxy", 0);
    ReadStartupSettings();
    EXPECT_EQ(ProxySettings().ProxyServer, "");
    EXPECT_EQ(ProxySettings().ProxyPassword, "");
    EXPECT_EQ(ProxySettings().ProxyUserName, "");
    EXPECT_EQ(ProxySettings().ProxyServerPort, "0");

    // Both the number 1 and the text "1" count as on. LoadProxySettings rereads them without a
    // full start-up reading.
    for (const QVariant& on : {QVariant(1), QVariant(QString("1"))}) {
        store("UseProxy", on);
        LoadProxySettings();
        EXPECT_EQ(ProxySettings().ProxyServer, "proxy.example.org");
        EXPECT_EQ(ProxySettings().ProxyPassword, "old clear password");
        EXPECT_EQ(ProxySettings().ProxyUserName, "anne");
        EXPECT_EQ(ProxySettings().ProxyServerPort, "3128");
    }

    // Text with a leading blank does not count as on, which the port falling back to "0" shows.
    store("UseProxy", QString(" 1"));
    LoadProxySettings();
    EXPECT_EQ(ProxySettings().ProxyServerPort, "0");
}

TEST_F(StartupReading, SetLanguageTellsInTheChosenLanguageOrThatItCouldNotStore)
{
    SetLanguageCode(LanguageEnglish);
    // Before the start-up reading there is no settings key to write to.
    SetLanguage(LanguageDutch);
    // Before the start-up reading, SetLanguage cannot store. It reports this in exactly one
    // exclamation message, and Language stays absent.
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, "The language setting could not be stored.");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Exclamation);
    EXPECT_FALSE(stored("Language").isValid());

    // After this reading the settings key exists, so SetLanguage can store each code.
    ReadStartupSettings();
    struct Case {
        int code;
        QString text;
        QString title;
    };
    // Each message is expected in the language just chosen: code 19 gives the Dutch text and
    // title, code 1 the English ones.
    const Case cases[] = {
        {19, "De taalinstellingen worden van toepassing indien u dit programma afsluit en daarna opnieuw start.",
         "Instellingen"},
        {1, "If you close and restart this program, the preferred language will be English.", "Preferences"},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        SetLanguage(c.code);
        EXPECT_EQ(stored("Language"), QVariant(c.code));
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, c.text);
        EXPECT_EQ(Messages().shown[0].title, c.title);
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Information);
        EXPECT_EQ(LanguageCode(), LanguageEnglish); // takes effect at the next start
    }
}
