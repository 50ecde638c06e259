#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Whether the proxy dialog's OK is enabled: a server, a numeric port, and user name and
// password both given or both empty.
bool ProxyInputAcceptable(const QString& server, const QString& port, const QString& userName, const QString& password);
// A port the proxy can be used with: a whole number from 1 to 65535.
bool ProxyPortUsable(const QString& port);

// The proxy server settings, read and written under the settings key.
class ProxyInfo : public QDialog {
    Q_OBJECT
public:
    explicit ProxyInfo(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* ProxyServer;
    QLineEdit* ProxyServerPort;
    QLineEdit* ProxyUserName;
    QLineEdit* ProxyPassword;
    QCheckBox* chkUseProxy;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblProxyServer;
    QLabel* lblProxyServerPort;
    QLabel* lblProxyUserName;
    QLabel* lblProxyPassword;

private:
    void CheckInput();
};

// Shows the dialog modally over the main window.
void ShowProxyDialog(QWidget* mainWindow);

// When the proxy in use has a stored password this machine cannot open (ProxySettings), says so
// and shows the dialog for it to be entered again, then loads the settings anew. Once a run: a
// user who cancels goes on without the password.
void AskForLostProxyPassword(QWidget* mainWindow);
