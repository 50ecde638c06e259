// A real message box shows its whole title: a short text does not make the box narrower than
// its title bar needs.
#include "platform/dialogs/messageservice.h"
#include "tests/looks/realmessagebox.h"
#include "tests/looks/windowfit.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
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

// When a box closes, the window that was active before it is active again: its keys work without
// a click.
TEST(MessageBoxLooks, TheWindowActiveBeforeABoxIsActiveAfterIt)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Import"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (dialogs::Buttons buttons : {dialogs::Buttons::OK, dialogs::Buttons::YesNo}) {
        AnswerRealMessageBox(QStringLiteral("Error at line 1: Invalid file format!"), dialogs::Icon::Critical, buttons,
                             QStringLiteral("File error"), [](QMessageBox& box) {
                                 QTest::keyClick(&box, Qt::Key_Escape);
                             });
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    }
}
