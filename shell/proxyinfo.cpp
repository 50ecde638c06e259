/*
 * Provides the proxy dialog and its input checks. The constructor builds the widgets, connects
 * each text box to CheckInput and calls Form_Load, which fills the boxes from the settings store
 * and sets the captions. CheckInput then keeps OK enabled only while the input is acceptable.
 * cmdOK_Click checks the port, stores the protected password first and the other values after it,
 * and closes only when every write succeeded. AskForLostProxyPassword shows the dialog at most
 * once a run, when the loaded proxy password could not be opened, and then reloads the
 * program-wide settings.
 */
#include "shell/proxyinfo.h"

#include "platform/dialogs/messageservice.h"
#include "platform/text/numbertext.h"
#include "shell/clsregistry.h"
#include "shell/proxysettings.h"
#include "shell/settings.h"
#include "shell/uitext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The port only has to be numeric text here, so a value such as 0 still enables OK; the range
// check waits for cmdOK_Click and applies only when the proxy is switched on. A user name without
// a password, or a password without a user name, keeps OK off.
bool ProxyInputAcceptable(const QString& server, const QString& port, const QString& userName, const QString& password)
{
    return !server.isEmpty() && text::IsNumericText(port) && (userName.isEmpty() == password.isEmpty());
}

bool ProxyPortUsable(const QString& port)
{
    // ToInt32 must succeed before the range is checked, so 8080 passes while 0, 70000 and
    // non-numeric text fail.
    int number = 0;
    return text::ToInt32(port, &number) && number >= 1 && number <= 65535;
}

ProxyInfo::ProxyInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProxyInfo"));
    // Sets the object name and returns the same pointer with its own type, so each member gets its
    // widget and its name in one line.
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    ProxyServer = named(new QLineEdit(this), "ProxyServer");
    ProxyServerPort = named(new QLineEdit(this), "ProxyServerPort");
    ProxyUserName = named(new QLineEdit(this), "ProxyUserName");
    ProxyPassword = named(new QLineEdit(this), "ProxyPassword");
    ProxyPassword->setEchoMode(QLineEdit::Password);
    chkUseProxy = named(new QCheckBox(this), "chkUseProxy");
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdCancel = named(new QPushButton(this), "cmdCancel");
    lblProxyServer = named(new QLabel(this), "lblProxyServer");
    lblProxyServerPort = named(new QLabel(this), "lblProxyServerPort");
    lblProxyUserName = named(new QLabel(this), "lblProxyUserName");
    lblProxyPassword = named(new QLabel(this), "lblProxyPassword");
    cmdOK->setDefault(true);
    // Stays off until the CheckInput at the end of Form_Load has seen the loaded values.
    cmdOK->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(lblProxyServer, ProxyServer);
    form->addRow(lblProxyServerPort, ProxyServerPort);
    form->addRow(lblProxyUserName, ProxyUserName);
    form->addRow(lblProxyPassword, ProxyPassword);
    // The label is empty because the check box carries its own text.
    form->addRow(QString(), chkUseProxy);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setTabOrder(ProxyServer, ProxyServerPort);
    setTabOrder(ProxyServerPort, ProxyUserName);
    setTabOrder(ProxyUserName, ProxyPassword);
    setTabOrder(ProxyPassword, chkUseProxy);
    setTabOrder(chkUseProxy, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // Every edit runs CheckInput again, so OK follows the input while the user types.
    for (QLineEdit* box : {ProxyServer, ProxyServerPort, ProxyUserName, ProxyPassword})
        connect(box, &QLineEdit::textChanged, this, &ProxyInfo::CheckInput);
    connect(cmdOK, &QPushButton::clicked, this, &ProxyInfo::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ProxyInfo::cmdCancel_Click);
    // Runs after the connections are made; its closing CheckInput sets OK for the loaded values
    // even when no text changed.
    Form_Load();
}

void ProxyInfo::Form_Load()
{
    if (QWidget* main = parentWidget()) {
        const QRect inner = main->contentsRect();
        // The dialog's top-left corner goes a quarter of the way into the parent's contents. For
        // example, 800x600 contents put it at 200,150 from the parent's top-left, mapped to screen
        // coordinates.
        move(main->mapToGlobal(QPoint(inner.width() / 4, inner.height() / 4)));
    }
    clsRegistry settings;
    // Reads use the key with a trailing backslash, while cmdOK_Click writes without one; both
    // reach the same key.
    const QString key = SettingsKey + u'\\';
    // Only the exact text 1 counts as on; an absent or different value leaves the box clear.
    chkUseProxy->setChecked(SettingText(settings.GetValue(key, QStringLiteral("UseProxy"))) == u"1");
    // A password this machine cannot open comes back empty, so the user has to type it again.
    ProxyPassword->setText(ReadProxyPassword(settings));
    ProxyServer->setText(SettingText(settings.GetValue(key, QStringLiteral("ProxyServer"))));
    ProxyServerPort->setText(SettingText(settings.GetValue(key, QStringLiteral("ProxyServerPort"))));
    ProxyUserName->setText(SettingText(settings.GetValue(key, QStringLiteral("ProxyUserName"))));
    lblProxyPassword->setText(UIText("lblProxyPassword"));
    lblProxyServer->setText(UIText("lblProxyServer"));
    lblProxyServerPort->setText(UIText("lblProxyServerPort"));
    lblProxyUserName->setText(UIText("lblProxyUserName"));
    cmdCancel->setText(UIText("cmdCancel"));
    setWindowTitle(UIText("ProxyInfoCaption"));
    chkUseProxy->setText(UIText("chkUseProxy"));
    CheckInput();
}

void ProxyInfo::CheckInput()
{
    cmdOK->setEnabled(
        ProxyInputAcceptable(ProxyServer->text(), ProxyServerPort->text(), ProxyUserName->text(), ProxyPassword->text()));
}

void ProxyInfo::cmdOK_Click()
{
    // Calls made while OK is disabled do nothing, so the method cannot store input that CheckInput
    // rejected.
    if (!cmdOK->isEnabled())
        return;
    // A proxy switched on with a port no proxy can have would make every CDDB lookup fail.
    if (chkUseProxy->isChecked() && !ProxyPortUsable(ProxyServerPort->text())) {
        dialogs::MsgBox(UIText("MsgProxyPortInvalid"), dialogs::Icon::Exclamation);
        ProxyServerPort->setFocus();
        return;
    }
    clsRegistry settings;
    // The password goes first: when it cannot be protected or stored, nothing else is changed,
    // so a new server is never used with the old password.
    if (!WriteProxyPassword(settings, ProxyPassword->text())) {
        dialogs::MsgBox(UIText("MsgProxyNotStored"), dialogs::Icon::Exclamation);
        return;
    }
    // The watch covers all four writes below, which are checked together afterwards.
    const RegistryFailureWatch watch(settings);
    // Stored as the number 1 or 0; Form_Load and LoadProxySettings read it as text and compare it
    // with 1.
    settings.SetValue(SettingsKey, QStringLiteral("UseProxy"), chkUseProxy->isChecked() ? 1 : 0);
    settings.SetValue(SettingsKey, QStringLiteral("ProxyServer"), ProxyServer->text());
    settings.SetValue(SettingsKey, QStringLiteral("ProxyServerPort"), ProxyServerPort->text());
    settings.SetValue(SettingsKey, QStringLiteral("ProxyUserName"), ProxyUserName->text());
    // The dialog stays open with the user's input, so that the user can try again or cancel.
    if (watch.failed()) {
        dialogs::MsgBox(UIText("MsgProxyNotStored"), dialogs::Icon::Exclamation);
        return;
    }
    accept();
}

void ProxyInfo::cmdCancel_Click() { reject(); }

void ShowProxyDialog(QWidget* mainWindow)
{
    // A dialog on the stack: exec blocks until OK or Cancel closes it, and the dialog is destroyed
    // on return.
    ProxyInfo dialog(mainWindow);
    dialog.exec();
}

void AskForLostProxyPassword(QWidget* mainWindow)
{
    // The function-static flag limits this to once a run, even when the user cancels and the
    // password stays lost.
    static bool asked = false;
    if (asked || !ProxySettings().PasswordLost)
        return;
    // Set before the dialog opens, so a call that arrives while exec is running returns at once
    // instead of showing a second dialog.
    asked = true;
    dialogs::MsgBox(UIText("MsgProxyPasswordLost"), dialogs::Icon::Exclamation);
    ShowProxyDialog(mainWindow);
    // Reloads so that the password and PasswordLost reflect what the dialog stored, or stay as
    // before when the user cancelled.
    LoadProxySettings();
}
