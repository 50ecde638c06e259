// Windows whose handlers let events through: what reaches them during such a pause.
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A window whose button's handler lets events through once (by default with DoEvents); what
// the test schedules runs then.
class PausingWindow : public QWidget {
    Q_OBJECT
public:
    PausingWindow()
    {
        button = new QPushButton(QStringLiteral("&Go"), this);
        edit = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(button);
        layout->addWidget(edit);
        connect(button, &QPushButton::clicked, this, [this] {
            ++runs;
            pause();
            visibleAfterPause = isVisible();
            commandsAfterPause = commands;
        });
    }
    Q_INVOKABLE void Command() { ++commands; }

    QPushButton* button;
    QLineEdit* edit;
    std::function<void()> pause = [] { forms::DoEvents(); };
    int runs = 0;
    int commands = 0;
    int commandsAfterPause = -1;
    bool visibleAfterPause = false;
};

// The nested event loops a handler may run besides DoEvents.
struct Loop {
    const char* name;
    std::function<void(QWidget*)> run;
};
const Loop kLoops[] = {
    {"DoEvents", [](QWidget*) { forms::DoEvents(); }},
    {"an event loop, as a network wait runs",
     [](QWidget*) {
         QEventLoop loop;
         QTimer::singleShot(50, &loop, &QEventLoop::quit);
         loop.exec();
     }},
    {"a dialog's exec()",
     [](QWidget* window) {
         QDialog dialog(window);
         QTimer::singleShot(50, &dialog, &QDialog::reject);
         dialog.exec();
     }},
};

// Runs `during` inside the pause of the window's handler, started by a real click.
bool clickWithPause(PausingWindow* window, const std::function<void()>& during)
{
    bool paused = false;
    QTimer::singleShot(0, [&] {
        paused = forms::IsPaused(window);
        during();
    });
    QTest::mouseClick(window->button, Qt::LeftButton);
    return paused;
}

struct Shown {
    PausingWindow* window = new PausingWindow;
    Shown()
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
};

} // namespace

TEST(HandlerPause, ACloseWaitsForTheHandlerThenTheWindowGoes)
{
    struct Case {
        const char* name;
        forms::CloseWhileBusy policy;
        bool closedAfter;
    };
    const Case cases[] = {{"wait", forms::CloseWhileBusy::Wait, true},
                          {"refuse", forms::CloseWhileBusy::Refuse, false},
                          {"handle", forms::CloseWhileBusy::Handle, true}};
    for (const Loop& loop : kLoops) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(loop.name) + ", " + c.name);
            Shown shown;
            QPointer<PausingWindow> window = shown.window;
            window->pause = [w = window.data(), &loop] { loop.run(w); };
            forms::SetCloseWhileBusy(window, c.policy);
            EXPECT_TRUE(clickWithPause(window, [&] { window->close(); }));
            ASSERT_FALSE(window.isNull()); // never deleted under its handler
            // Only a close the window handles itself hides it during the pause.
            EXPECT_EQ(window->visibleAfterPause, c.policy != forms::CloseWhileBusy::Handle);
            EXPECT_EQ(window->isVisible(), !c.closedAfter);
            if (!c.closedAfter)
                window->close();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
        }
    }
}

TEST(HandlerPause, NeitherTheWindowNorItsFrameIsDeletedUnderItsHandler)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    struct Case {
        const char* name;
        std::function<void(QMdiSubWindow*, PausingWindow*)> during;
    };
    const Case cases[] = {
        {"frame closed", [](QMdiSubWindow* frame, PausingWindow*) { frame->close(); }},
        {"frame deleted later", [](QMdiSubWindow* frame, PausingWindow*) { frame->deleteLater(); }},
        {"window deleted later", [](QMdiSubWindow*, PausingWindow* window) { window->deleteLater(); }},
        {"unloaded", [](QMdiSubWindow*, PausingWindow* window) { forms::UnloadWindow(window); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<PausingWindow> window = new PausingWindow;
        forms::RegisterWindow(window, QStringLiteral("frmPausing"));
        QPointer<QMdiSubWindow> frame = area.addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        EXPECT_TRUE(clickWithPause(window, [&] { c.during(frame, window); }));
        EXPECT_FALSE(window.isNull());
        EXPECT_EQ(window->runs, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || window.isNull(); }));
        delete frame.data();
        EXPECT_TRUE(window.isNull());
    }
}

TEST(HandlerPause, InputForTheWindowIsDroppedInputForOthersIsNot)
{
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.name);
        Shown busy, other;
        PausingWindow* window = busy.window;
        window->pause = [window, &loop] { loop.run(window); };
        EXPECT_TRUE(clickWithPause(window, [&] {
            QTest::mouseClick(window->button, Qt::LeftButton); // a second click
            QTest::keyClicks(window->edit, "busy");
            QTest::keyClicks(other.window->edit, "free");
            QTest::mouseClick(other.window->button, Qt::LeftButton);
        }));
        EXPECT_EQ(window->runs, 1);
        EXPECT_EQ(window->edit->text(), "");
        EXPECT_EQ(other.window->edit->text(), "free");
        EXPECT_EQ(other.window->runs, 1);
        // Once the handler has returned the window takes input again.
        QTest::keyClicks(window->edit, "free");
        EXPECT_EQ(window->edit->text(), "free");
        delete busy.window;
        delete other.window;
    }
}

// Alt+G presses the button by an animated click that a timer finishes 100 ms later: that click
// is input, and a paused window drops it like any other.
TEST(HandlerPause, AClickFinishedByTimerIntoAPausedWindowIsDropped)
{
    Shown shown;
    PausingWindow* window = shown.window;
    window->pause = [window] {
        window->button->animateClick();
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    };
    QTest::mouseClick(window->button, Qt::LeftButton);
    forms::DoEvents();
    EXPECT_EQ(window->runs, 1);
    EXPECT_FALSE(window->button->isDown());
    // Outside a pause the same click goes through.
    window->pause = [] {};
    window->button->animateClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->runs == 2; }));
    delete window;
}

// A command by name from another window while this one is paused is not lost: it is made once
// the handler has returned, once however often it was asked for.
TEST(HandlerPause, ACommandFromElsewhereWaitsForTheHandlerAndRunsOnce)
{
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.name);
        Shown busy, other;
        PausingWindow* window = busy.window;
        window->pause = [window, &loop] { loop.run(window); };
        EXPECT_TRUE(clickWithPause(window, [&] {
            EXPECT_TRUE(forms::CallMember(window, "Command"));
            EXPECT_TRUE(forms::CallMember(window, "Command"));
            EXPECT_FALSE(forms::CallMember(window, "NoSuchCommand"));
            EXPECT_TRUE(forms::CallMember(other.window, "Command"));
        }));
        EXPECT_EQ(window->commandsAfterPause, 0); // not inside the handler
        EXPECT_EQ(other.window->commands, 1);
        forms::DoEvents();
        EXPECT_EQ(window->commands, 1);
        EXPECT_TRUE(forms::CallMember(window, "Command"));
        EXPECT_EQ(window->commands, 2);
        delete busy.window;
        delete other.window;
    }
}

// A menu the handler itself opens with exec() waits for the user's choice: that input is the
// handler's own and goes through.
TEST(HandlerPause, TheHandlersOwnMenuTakesInput)
{
    Shown shown;
    PausingWindow* window = shown.window;
    QString chosen;
    window->pause = [window, &chosen] {
        QMenu menu(window);
        menu.addAction(QStringLiteral("One"));
        menu.addAction(QStringLiteral("Two"));
        QTimer::singleShot(50, &menu, [&menu] {
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QTimer::singleShot(2000, &menu, &QMenu::close); // the test never hangs
        if (QAction* action = menu.exec(window->mapToGlobal(QPoint(5, 5))))
            chosen = action->text();
    };
    QTest::mouseClick(window->button, Qt::LeftButton);
    EXPECT_EQ(chosen, "Two");
    delete window;
}

TEST(HandlerPause, WhileInputIsHeldNoWindowTakesInputButTimersRun)
{
    Shown busy, other;
    PausingWindow* window = busy.window;
    bool timerRan = false;
    forms::HoldInput(true);
    EXPECT_TRUE(clickWithPause(window, [&] {
        timerRan = true;
        QTest::keyClicks(other.window->edit, "second");
        QTest::mouseClick(other.window->button, Qt::LeftButton);
    }));
    forms::HoldInput(false);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(other.window->edit->text(), "");
    EXPECT_EQ(other.window->runs, 0);
    // Without the hold the same pause lets the other window's input through.
    clickWithPause(window, [&] { QTest::keyClicks(other.window->edit, "later"); });
    EXPECT_EQ(other.window->edit->text(), "later");
    delete busy.window;
    delete other.window;
}

#include "handlers_test.moc"
