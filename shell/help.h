#pragma once

#include <QString>
#include <functional>

class QUrl;
class QWidget;

// The online guide: the guide host of the build followed by "/software/guide/".
QString GuideAddress();

// Opens an address in the user's web browser; false when no browser took it. Tests install
// their own so that no browser starts.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener InstallUrlOpener(UrlOpener opener); // returns the one it replaces

// Opens the online guide in the browser; "No browser detected!" when none takes it.
void OpenOnlineGuide();

// The help window, made by the application (it registers itself as "frmHelp").
void SetHelpWindowFactory(std::function<QWidget*()> factory);

// Shows the help window, not modal, creating it on first use. Without a help window in the
// program, opens the online guide itself, which is all that window offers.
void ShowHelp();
