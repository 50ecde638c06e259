// A real message box shows its whole title: a short text does not make the box narrower than
// its title bar needs.
#include "platform/dialogs/messageservice.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a message through the real message service and gives the width of the box once it is up.
int WidthOfRealBox(const QString& text, const QString& title)
{
    auto recorder = dialogs::InstallMessageService(dialogs::NewMessageBoxService());
    int width = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        width = box->frameGeometry().width();
        box->accept();
    });
    poll.start();
    dialogs::MsgBox(text, dialogs::Icon::Information, dialogs::Buttons::OK, title);
    dialogs::InstallMessageService(std::move(recorder));
    return width;
}

} // namespace

TEST(MessageBoxLooks, ABoxIsAtLeastAsWideAsItsTitle)
{
    struct Case {
        const char* text;
        const char* title; // empty: the application's title
    };
    const Case cases[] = {
        {"CD imported.", ""},
        {"OK", "Vergelijken met Liedkluis"},
        {"Title\rdeleted.", "Songvault - MP3-collection"},
    };
    const QWidget probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString title = *c.title ? QString::fromUtf8(c.title) : dialogs::ApplicationTitle();
        EXPECT_GE(WidthOfRealBox(QString::fromUtf8(c.text), QString::fromUtf8(c.title)),
                  dialogs::TitleBarWidth(probe, title));
    }
}
