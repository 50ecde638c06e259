#include "shell/help.h"

#include "platform/dialogs/messageservice.h"
#include "platform/forms/windowregistry.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace {

UrlOpener& installedOpener()
{
    static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

std::function<QWidget*()>& helpWindowFactory()
{
    static std::function<QWidget*()> factory;
    return factory;
}

} // namespace

QString GuideAddress() { return QStringLiteral(SONGVAULT_GUIDE_HOST) + QStringLiteral("/software/guide/"); }

UrlOpener InstallUrlOpener(UrlOpener opener)
{
    std::swap(installedOpener(), opener);
    return opener;
}

void OpenOnlineGuide()
{
    if (!installedOpener()(QUrl(GuideAddress())))
        dialogs::MsgBox(QStringLiteral("No browser detected!"), dialogs::Icon::Critical);
}

void SetHelpWindowFactory(std::function<QWidget*()> factory) { helpWindowFactory() = std::move(factory); }

void ShowHelp()
{
    QWidget* window = forms::FindWindow(QStringLiteral("frmHelp"));
    if (!window && helpWindowFactory())
        window = helpWindowFactory()();
    if (!window) {
        OpenOnlineGuide();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}
