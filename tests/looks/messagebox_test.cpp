// A real message box shows its whole title: a short text does not make the box narrower than
// its title bar needs.
#include "platform/dialogs/messageservice.h"
#include "tests/looks/realmessagebox.h"

#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// Shows a message through the real message service and gives the width of the box once it is up.
int WidthOfRealBox(const QString& text, const QString& title)
{
    int width = 0;
    AnswerRealMessageBox(text, dialogs::Icon::Information, dialogs::Buttons::OK, title, [&](QMessageBox& box) {
        width = box.frameGeometry().width();
        box.accept();
    });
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
