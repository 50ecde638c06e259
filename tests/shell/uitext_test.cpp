#include "shell/uitext.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class LanguageGuard {
public:
    LanguageGuard() : saved_(LanguageCode()) {}
    ~LanguageGuard() { SetLanguageCode(saved_); }

private:
    int saved_;
};

} // namespace

TEST(UIText, LookupRules)
{
    LanguageGuard guard;
    struct Case {
        const char* key;
        int language;
        QString expected;
    };
    const Case cases[] = {
        {"MsgSysErr", 1, "System error"},
        {"MsgSysErr", 19, "Systeemfout"},
        {"Ja", 1, "Yes"},
        {"Ja", 19, "Ja"},
        {"Nee", 1, "No"},
        {"Nee", 19, "Nee"},
        {"No", 1, "Nr"},
        {"No", 19, "Nr"},
        {"MainScreen.Caption", 19, "Dr. Quarvel's Liedkluis"},
        {"CD-Titel", 1, "CD-title"},
        // keys compare exactly: case, length and blanks count
        {"msgsyserr", 1, "Unknown"},
        {"msgsyserr", 19, "Onbekend"},
        {"mainscreen.caption", 1, "Unknown"},
        {"MsgSysErr ", 19, "Onbekend"},
        {"", 1, "Unknown"},
        // any other language gives nothing, also for a key that is not in the table
        {"MsgSysErr", 0, ""},
        {"MsgSysErr", 2, ""},
        {"NoSuchKey", 0, ""},
        {"NoSuchKey", 7, ""},
        // the pieces keep their blanks, the texts their own line breaks and letters
        {"VanDisc", 19, " van disc "},
        {"MsgCDDBImported", 19, "Deze CD is in de database geïmporteerd!"},
        {"mnuCDDB", 19, "Gracenote C&DDB®"},
    };
    for (const Case& c : cases) {
        SetLanguageCode(c.language);
        EXPECT_EQ(UIText(c.key), c.expected) << c.key << " in " << c.language;
    }

    SetLanguageCode(LanguageEnglish);
    EXPECT_EQ(UIText("FNFpart1") + "/opt/Dovovor4.qvl" + UIText("FNFpart2"),
              "Unable to connect with database!\rFile /opt/Dovovor4.qvl not found!\rProgram cannot start without it!");
    EXPECT_TRUE(UIText("MsgInvalidDiscValues").startsWith("Invalid value(s) of total number of discs"));
    EXPECT_EQ(UIText("InvalidDiscValues"), UIText("MsgInvalidDiscValues"));
}

// Every key the program passes has both texts, and the table is sound: one entry per key, a line
// break is a lone CR.
TEST(UIText, TableIntegrity)
{
    int count = 0;
    const UITextEntry* entries = UITextTable(&count);
    QSet<QString> keys;
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromUtf8(entries[i].key);
        EXPECT_FALSE(keys.contains(key)) << "twice: " << entries[i].key;
        keys.insert(key);
        for (const char* text : {entries[i].dutch, entries[i].english}) {
            const QString t = QString::fromUtf8(text);
            EXPECT_FALSE(t.isEmpty()) << entries[i].key;
            EXPECT_FALSE(t.contains(u'\n')) << entries[i].key;
            EXPECT_FALSE(t.contains(QChar::ReplacementCharacter)) << entries[i].key;
        }
    }

    // The keys the program's code passes, found in its sources (the tests pass unknown keys on
    // purpose and are left out).
    const QRegularExpression call(QStringLiteral(R"re(UIText\(\s*(?:QStringLiteral\(\s*)?"([^"]*)")re"));
    const QString root = QStringLiteral(SONGVAULT_SOURCE_DIR);
    QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int used = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith("tests/") || relative.startsWith("build") || relative.startsWith('.'))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(source); m.hasNext();) {
            const QString key = m.next().captured(1);
            ++used;
            EXPECT_TRUE(keys.contains(key)) << qPrintable(key) << " used in " << qPrintable(relative);
        }
    }
    EXPECT_GT(used, 0);
}
