/*
 * Builds the help window, which points at the online guide and opens it when its address is
 * clicked. A click on the address label reaches Link_Click through this window's event filter.
 * Link_Click calls whatever BrowserOpener holds, QDesktopServices by default, and shows a critical
 * message when that gives false.
 */
#include "shell/frmhelp.h"

#include "platform/dialogs/messageservice.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

frmHelp::frmHelp(QWidget* parent) : QWidget(parent)
{
    // Registering under "frmHelp" lets ShowHelp find an open help window instead of making a
    // second one.
    forms::RegisterWindow(this, QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    lblVisitOurWebsite = new QLabel(UIText("lblVisitOurWebsite"), this);
    lblToGetYourHelpOnLine = new QLabel(UIText("lblToGetYourHelpOnLine"), this);
    Link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(GuideAddress().toHtmlEscaped()), this);
    Link->setObjectName(QStringLiteral("Link"));
    // With no text interaction, the label does not follow its anchor itself, so the event filter
    // handles the click instead.
    Link->setTextInteractionFlags(Qt::NoTextInteraction);
    Link->setMouseTracking(true);
    Link->installEventFilter(this);
    auto* line = new QHBoxLayout;
    line->addWidget(lblVisitOurWebsite);
    line->addWidget(Link);
    line->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(lblToGetYourHelpOnLine);
    layout->addStretch();
    resize(460, 120);
}

QString frmHelp::GuideAddress() { return QStringLiteral(SONGVAULT_GUIDE_HOST) + QStringLiteral("/software/guide/"); }

std::function<bool(const QUrl&)>& frmHelp::BrowserOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void frmHelp::Link_Click()
{
    if (!BrowserOpener()(QUrl(GuideAddress())))
        dialogs::MsgBox(QStringLiteral("No browser detected!"), dialogs::Icon::Critical);
}

bool frmHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Link) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor); // stays while the window is open
        else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Link_Click();
    }
    // Events are passed on, not swallowed, so the label still paints and reacts as usual.
    return QWidget::eventFilter(watched, event);
}
