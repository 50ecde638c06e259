// A real message box shows its whole title: a short text does not make the box narrower than
// its title bar needs.
#include "platform/dialogs/messageservice.h"
#include "tests/looks/realmessagebox.h"
#include "tests/looks/windowfit.h"

#include <QMessageBox>
#include <gtest/gtest.h>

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
        {"OK", "Proxyserver instellingen wijzigen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AnswerRealMessageBox(QString::fromUtf8(c.text), dialogs::Icon::Information, dialogs::Buttons::OK,
                             QString::fromUtf8(c.title), [&](QMessageBox& box) {
                                 EXPECT_FALSE(TitleCut(box)) << box.frameGeometry().width();
                                 box.accept();
                             });
    }
}
