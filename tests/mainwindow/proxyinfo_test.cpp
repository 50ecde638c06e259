/*
 * Tests the proxy settings dialog: which inputs enable OK, what OK stores, how the password is
 * kept protected in the settings store, how a port out of range or a failed store leaves the
 * dialog open with one message, and how a stored password whose key file is gone is asked for once
 * per run. Each test points the settings directory at its own temporary folder and creates the
 * settings key first, so every dialog starts from an empty store. Message boxes go to the
 * recorder, where the tests read their texts instead of showing them.
 */
#include "platform/protect/protect.h"
#include "platform/registry/registrystore.h"
#include "shell/clsregistry.h"
#include "shell/proxyinfo.h"
#include "shell/proxysettings.h"
#include "shell/settings.h"
#include "shell/uitext.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class ProxyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory must be switched before the key is created, or the key would land in the
        // run's real settings; English is set because the tests compare message texts in that
        // language.
        qputenv("SONGVAULT_SETTINGS_DIR", dir.path().toUtf8());
        clsRegistry().CreateKey(SettingsKey);
        Messages().shown.clear();
        SetLanguageCode(LanguageEnglish);
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(ProxyDialogTest, OkIsEnabledByTheInputRules)
{
    // Every case fills all four fields, so the table shows that OK needs a server and an all-digit
    // port, and a user name only together with a password: "80a" or an empty port is refused, and
    // so is a user without a password or a password without a user.
    struct Case { const char* server; const char* port; const char* user; const char* password; bool ok; };
    const Case cases[] = {
        {"proxy.local", "8080", "", "", true},
        {"proxy.local", "8080", "user", "", false},
        {"proxy.local", "8080", "", "secret", false},
        {"proxy.local", "8080", "user", "secret", true},
        {"proxy.local", "80a", "", "", false},
        {"proxy.local", "", "", "", false},
        {"", "8080", "", "", false},
    };
    ProxyInfo dialog;
    EXPECT_FALSE(dialog.cmdOK->isEnabled()); // nothing stored
    EXPECT_FALSE(dialog.chkUseProxy->isChecked());
    for (const Case& c : cases) {
        dialog.ProxyServer->setText(c.server);
        dialog.ProxyServerPort->setText(c.port);
        dialog.ProxyUserName->setText(c.user);
        dialog.ProxyPassword->setText(c.password);
        EXPECT_EQ(dialog.cmdOK->isEnabled(), c.ok) << c.server << "|" << c.port << "|" << c.user << "|" << c.password;
    }
}

TEST_F(ProxyDialogTest, OkStoresTheValuesAndThePasswordProtected)
{
    // Non-ASCII characters check that protecting and reopening the password gives back the same
    // text.
    const QString password = QString::fromUtf8("gëheim-wåchtwoord");
    {
        ProxyInfo dialog;
        dialog.ProxyServer->setText("proxy.local");
        dialog.ProxyServerPort->setText("3128");
        dialog.ProxyUserName->setText("jan");
        dialog.ProxyPassword->setText(password);
        dialog.chkUseProxy->setChecked(true);
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    LoadProxySettings();
    EXPECT_EQ(ProxySettings().ProxyServer, "proxy.local");
    EXPECT_EQ(ProxySettings().ProxyServerPort, "3128");
    EXPECT_EQ(ProxySettings().ProxyPassword, password);
    clsRegistry settings;
    // The raw stored value differs from the typed password, while the loaded settings give it back
    // unchanged, so only the protected form is written.
    EXPECT_NE(SettingText(settings.GetValue(SettingsKey, "ProxyPassword")), password);

    // Reopened, the dialog shows what was stored; switched off, the values stay stored but unused.
    ProxyInfo again;
    EXPECT_EQ(again.ProxyPassword->text(), password);
    EXPECT_TRUE(again.chkUseProxy->isChecked());
    // Switched off, the loaded settings report no server and port "0", yet the raw store still
    // holds "proxy.local".
    again.chkUseProxy->setChecked(false);
    again.cmdOK->click();
    LoadProxySettings();
    EXPECT_EQ(ProxySettings().ProxyServer, "");
    EXPECT_EQ(ProxySettings().ProxyServerPort, "0");
    EXPECT_EQ(SettingText(settings.GetValue(SettingsKey, "ProxyServer")), "proxy.local");
}

TEST_F(ProxyDialogTest, APortNoProxyCanHaveIsRefusedWhenTheProxyIsOn)
{
    ProxyInfo dialog;
    dialog.ProxyServer->setText("proxy.local");
    // 70000 is all digits, so the input rules enable OK; only the range check run by the click
    // refuses it.
    dialog.ProxyServerPort->setText("70000");
    dialog.chkUseProxy->setChecked(true);
    ASSERT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOK->click();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().text, "The proxy port must be a whole number from 1 to 65535.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // An invalid ProxyServer value shows that nothing at all was written on the refusal.
    EXPECT_FALSE(clsRegistry().GetValue(SettingsKey, "ProxyServer").isValid());

}

TEST_F(ProxyDialogTest, AFailedStoreIsToldAndTheDialogStaysOpen)
{
    clsRegistry settings;
    ASSERT_TRUE(WriteProxyPassword(settings, "old secret"));
    settings.SetValue(SettingsKey, "ProxyServer", QString("old.proxy"));
    const QString keyFile = protect::KeyFilePath();
    const QString storeFile = registry::RootFile(registry::HKEY_LOCAL_MACHINE);
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // The good store and key are copied once and written back before each case, so the damage of
    // one case never reaches the next.
    const QByteArray goodStore = read(storeFile);
    const QByteArray goodKey = read(keyFile);

    struct Case {
        const char* name;
        QString brokenFile;
        QByteArray brokenBytes;
    };
    const Case cases[] = {
        {"the password cannot be protected", keyFile, "not a key"},
        {"the settings cannot be written", storeFile, "{ damaged"},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        write(keyFile, goodKey);
        write(storeFile, goodStore);
        ProxyInfo dialog;
        dialog.ProxyServer->setText("new.proxy");
        dialog.ProxyServerPort->setText("3128");
        dialog.ProxyUserName->setText("jan");
        dialog.ProxyPassword->setText("new secret");
        dialog.chkUseProxy->setChecked(true);
        // The file is damaged only after the dialog has been filled, so the dialog opens on good
        // files and the damage is met by the store at OK.
        write(c.brokenFile, c.brokenBytes);
        const QByteArray storeBefore = read(storeFile);
        dialog.cmdOK->click();
        ASSERT_EQ(Messages().shown.size(), 1) << c.name;
        EXPECT_EQ(Messages().shown[0].text, "The proxy server settings could not be stored.") << c.name;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.name;
        // The typed password stays in the field, so the user can retry without typing it again.
        EXPECT_EQ(dialog.ProxyPassword->text(), "new secret") << c.name;
        // The store file is unchanged byte for byte, even when only the key was broken: a failed
        // store writes none of the values.
        EXPECT_EQ(read(storeFile), storeBefore) << c.name << ": nothing is stored";
    }
}

// A stored password whose key is gone was used as empty without a word: it is told once, and the
// dialog asks for it again.
TEST_F(ProxyDialogTest, APasswordThatCannotBeOpenedIsAskedForAgainOnce)
{
    clsRegistry settings;
    settings.SetValue(SettingsKey, "UseProxy", 1);
    settings.SetValue(SettingsKey, "ProxyServer", "proxy.local");
    settings.SetValue(SettingsKey, "ProxyServerPort", "3128");
    settings.SetValue(SettingsKey, "ProxyUserName", "jan");
    ASSERT_TRUE(WriteProxyPassword(settings, "old secret"));
    // Without the key file the stored password cannot be opened, so loading marks it as lost.
    ASSERT_TRUE(QFile::remove(protect::KeyFilePath()));
    LoadProxySettings();
    EXPECT_TRUE(ProxySettings().PasswordLost);

    // The placeholder tells "no dialog appeared" apart from a dialog that showed an empty
    // password.
    QString shownPassword = "<no dialog>";
    QTimer answer;
    // AskForLostProxyPassword blocks in the dialog's modal loop, so this timer polls every 10 ms
    // for the active ProxyInfo and stops itself before answering, which makes it answer exactly
    // once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ProxyInfo*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        shownPassword = dialog->ProxyPassword->text();
        dialog->ProxyPassword->setText("new secret");
        dialog->cmdOK->click();
    });
    answer.start(10);
    AskForLostProxyPassword(nullptr);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, UIText("MsgProxyPasswordLost"));
    // The lost password is offered as empty, not as the old value.
    EXPECT_EQ(shownPassword, "");
    EXPECT_EQ(ProxySettings().ProxyPassword, "new secret");
    EXPECT_FALSE(ProxySettings().PasswordLost);

    // Lost again in the same run: not asked a second time.
    ASSERT_TRUE(QFile::remove(protect::KeyFilePath()));
    LoadProxySettings();
    ASSERT_TRUE(ProxySettings().PasswordLost);
    AskForLostProxyPassword(nullptr);
    // The count stays at one: no second message, and no second dialog, in the same run.
    EXPECT_EQ(Messages().shown.size(), 1);
}
