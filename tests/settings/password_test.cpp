#include "platform/protect/protect.h"
#include "shell/proxysettings.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/message_recorder.h"

#include <QStringList>
#include <sys/stat.h>

namespace {

// Everything the program logs while a test runs.
QStringList* gLog = nullptr;
void record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (gLog)
        gLog->append(message);
}

class Password : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        gLog = &log;
        previous = qInstallMessageHandler(record);
        store("UseProxy", 1);
        store("ProxyServer", QString("proxy.example.org"));
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        gLog = nullptr;
        // The password never reaches a message box or the log.
        for (const dialogs::Message& m : Messages().shown)
            EXPECT_FALSE(m.text.contains(kPassword) || m.title.contains(kPassword));
        for (const QString& line : log)
            EXPECT_FALSE(line.contains(kPassword));
        SettingsTest::TearDown();
    }
    QString storedPassword() { return stored("ProxyPassword").toString(); }

    const QString kPassword = QString::fromUtf8("s3cret P\xC3\xA4ssw\xC3\xB6rd");
    QStringList log;
    QtMessageHandler previous = nullptr;
};

} // namespace

TEST_F(Password, IsStoredOnlyInItsProtectedFormAndReadBack)
{
    clsRegistry registry;
    ASSERT_TRUE(WriteProxyPassword(registry, kPassword));
    EXPECT_TRUE(protect::IsProtected(storedPassword()));
    EXPECT_FALSE(storeBytes().contains("s3cret"));
    EXPECT_FALSE(storeBytes().contains(kPassword.toUtf8()));
    EXPECT_EQ(ReadProxyPassword(registry), kPassword);
    LoadProxySettings();
    EXPECT_EQ(ProxySettings().ProxyPassword, kPassword);

    // The key is readable by its owner only.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(protect::KeyFilePath()) & others, 0);

    // Protecting twice gives different forms of the same password.
    const QString first = storedPassword();
    ASSERT_TRUE(WriteProxyPassword(registry, kPassword));
    EXPECT_NE(storedPassword(), first);
    EXPECT_EQ(ReadProxyPassword(registry), kPassword);

    ASSERT_TRUE(WriteProxyPassword(registry, ""));
    EXPECT_EQ(storedPassword(), "");
    EXPECT_EQ(ReadProxyPassword(registry), "");
}

TEST_F(Password, AValueStoredInClearIsTakenAndProtectedAtTheNextWrite)
{
    store("ProxyPassword", kPassword);
    clsRegistry registry;
    EXPECT_EQ(ReadProxyPassword(registry), kPassword);
    // What the proxy dialog's OK does with the password box it filled.
    ASSERT_TRUE(WriteProxyPassword(registry, ReadProxyPassword(registry)));
    EXPECT_TRUE(protect::IsProtected(storedPassword()));
    EXPECT_EQ(ReadProxyPassword(registry), kPassword);
}

TEST_F(Password, AValueThisMachineCannotOpenGivesAnEmptyPassword)
{
    clsRegistry registry;
    ASSERT_TRUE(WriteProxyPassword(registry, kPassword));
    const QString fromThisKey = storedPassword();

    // Another key file: the value stays stored but cannot be opened.
    ASSERT_TRUE(QFile::remove(protect::KeyFilePath()));
    QString other;
    ASSERT_TRUE(protect::Protect("something else", &other)); // makes a new key
    for (const QString& value : {fromThisKey, QString("{protected}not base64!"), QString("{protected}AAAA"),
                                 QString("{protected}")}) {
        store("ProxyPassword", value);
        EXPECT_EQ(ReadProxyPassword(registry), "") << qPrintable(value);
        LoadProxySettings();
        EXPECT_EQ(ProxySettings().ProxyPassword, "");
        EXPECT_EQ(ProxySettings().ProxyServer, "proxy.example.org");
    }

    // No key file at all.
    ASSERT_TRUE(QFile::remove(protect::KeyFilePath()));
    store("ProxyPassword", fromThisKey);
    EXPECT_EQ(ReadProxyPassword(registry), "");
    EXPECT_FALSE(QFile::exists(protect::KeyFilePath())); // reading makes no key
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Password, NothingIsWrittenWhenThePasswordCannotBeProtected)
{
    // A key file that is not a key.
    {
        QFile key(protect::KeyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("short");
    }
    store("ProxyPassword", QString("before"));
    clsRegistry registry;
    EXPECT_FALSE(WriteProxyPassword(registry, kPassword));
    EXPECT_EQ(storedPassword(), "before");
}

// A key file that is a pipe blocked every read of the password until another program wrote to it.
TEST_F(Password, AKeyFileThatIsAPipeIsNotRead)
{
    clsRegistry registry;
    ASSERT_TRUE(WriteProxyPassword(registry, kPassword));
    ASSERT_TRUE(QFile::remove(protect::KeyFilePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(protect::KeyFilePath()).constData(), 0600), 0);
    bool lost = false;
    EXPECT_EQ(ReadProxyPassword(registry, &lost), "");
    EXPECT_TRUE(lost);
    LoadProxySettings();
    EXPECT_TRUE(ProxySettings().PasswordLost);
}
