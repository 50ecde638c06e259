// One QApplication per test executable, offscreen, with the message and file dialogs replaced
// by doubles so no test ever blocks on a modal box, and a stand-in for every window by name.
#include "platform/forms/handlers.h"
#include "tests/support/message_recorder.h"
#include "tests/support/standin_windows.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Songvault"));
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestDialogs();
    RegisterStandInWindows();
    return RUN_ALL_TESTS();
}
