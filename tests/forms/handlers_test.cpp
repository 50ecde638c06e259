// Windows whose handlers let events through: what reaches them during such a pause.
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "tests/support/mdi_frame.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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
        stop = new QPushButton(QStringLiteral("&Stop"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(button);
        layout->addWidget(edit);
        layout->addWidget(stop);
        connect(stop, &QPushButton::clicked, this, [this] { ++stops; });
        connect(button, &QPushButton::clicked, this, [this] {
            ++runs;
            pause();
            visibleAfterPause = isVisible();
            commandsAfterPause = commands;
            stopsAfterPause = stops;
        });
    }
    Q_INVOKABLE void Command() { ++commands; }

    QPushButton* button;
    QLineEdit* edit;
    QPushButton* stop;
    std::function<void()> pause = [] { forms::DoEvents(); };
    int runs = 0;
    int commands = 0;
    int commandsAfterPause = -1;
    int stops = 0;
    int stopsAfterPause = -1;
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

// A drag goes on by moves of the mouse with a button held: during a pause they are input too.
TEST(HandlerPause, AMoveWithAButtonHeldIsDroppedLikeAClick)
{
    Shown shown;
    PausingWindow* window = shown.window;
    window->edit->setText(QStringLiteral("abcdef"));
    const int middle = window->edit->height() / 2;
    QTest::mousePress(window->edit, Qt::LeftButton, {}, QPoint(2, middle));
    QTimer::singleShot(0, [&] { QTest::mouseMove(window->edit, QPoint(window->edit->width() - 2, middle)); });
    QTest::keyClick(window->button, Qt::Key_Space);
    QTest::mouseRelease(window->edit, Qt::LeftButton, {}, QPoint(2, middle));
    EXPECT_EQ(window->runs, 1);
    EXPECT_EQ(window->edit->selectedText(), "");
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

namespace {

// A pause that lasts until `done` holds, at most `ms` milliseconds.
std::function<void()> PauseUntil(const std::function<bool()>& done, int ms = 2000)
{
    return [done, ms] {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

} // namespace

// The control a window offers to stop its own work is the one thing in it that takes input
// while that work pauses: by mouse, by key and by its mnemonic.
TEST(HandlerPause, TheControlOfferedToStopTheWorkTakesInputDuringThePause)
{
    struct Case {
        const char* name;
        std::function<void(PausingWindow*)> press;
    };
    const Case cases[] = {
        {"a click", [](PausingWindow* w) { QTest::mouseClick(w->stop, Qt::LeftButton); }},
        {"Space", [](PausingWindow* w) { QTest::keyClick(w->stop, Qt::Key_Space); }},
        {"its mnemonic", [](PausingWindow* w) { QTest::keyClick(w->edit, Qt::Key_S, Qt::AltModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        PausingWindow* window = shown.window;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        forms::OfferStop(window->stop);
        window->pause = PauseUntil([window] { return window->stops > 0; });
        EXPECT_TRUE(clickWithPause(window, [&] {
            c.press(window);
            QTest::mouseClick(window->button, Qt::LeftButton); // the window's other input stays dropped
            QTest::keyClicks(window->edit, "busy");
        }));
        EXPECT_EQ(window->stopsAfterPause, 1);
        EXPECT_EQ(window->runs, 1);
        EXPECT_EQ(window->edit->text(), "");
        delete window;
    }
}

// Alt+letter presses a button by an animated click that a timer finishes 100 ms later; when a
// command that pauses comes in between, the click ends inside the pause and changes nothing, in
// whatever kind of button (an exclusive group refuses to have a check state put back).
TEST(HandlerPause, AMnemonicsClickThatEndsInAPauseChangesNoButton)
{
    struct Case {
        const char* name;
        std::function<QAbstractButton*(QWidget*)> make; // the button Alt+K presses
    };
    const auto radios = [](QWidget* parent, QButtonGroup* group) {
        auto* chosen = new QRadioButton(QStringLiteral("Chosen"), parent);
        auto* other = new QRadioButton(QStringLiteral("O&K"), parent);
        parent->layout()->addWidget(chosen);
        parent->layout()->addWidget(other);
        if (group) {
            group->setParent(parent);
            group->addButton(chosen);
            group->addButton(other);
        }
        chosen->setChecked(true);
        return other;
    };
    const auto box = [](QWidget* parent, Qt::CheckState state) {
        auto* check = new QCheckBox(QStringLiteral("O&K"), parent);
        parent->layout()->addWidget(check);
        check->setTristate(state == Qt::PartiallyChecked);
        check->setCheckState(state);
        return check;
    };
    const Case cases[] = {
        {"radio buttons, exclusive among themselves", [&](QWidget* p) { return radios(p, nullptr); }},
        {"radio buttons in an exclusive group", [&](QWidget* p) { return radios(p, new QButtonGroup); }},
        {"a check box", [&](QWidget* p) { return box(p, Qt::Unchecked); }},
        {"a checked box", [&](QWidget* p) { return box(p, Qt::Checked); }},
        {"a partly checked box", [&](QWidget* p) { return box(p, Qt::PartiallyChecked); }},
        {"a push button",
         [](QWidget* p) {
             auto* button = new QPushButton(QStringLiteral("O&K"), p);
             p->layout()->addWidget(button);
             return button;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        PausingWindow* window = shown.window;
        QAbstractButton* pressed = c.make(window);
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            b->show(); // shown now, as the window is
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        QList<Qt::CheckState> before;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        buttons.removeOne(window->button); // the command that pauses
        for (QAbstractButton* b : buttons) {
            auto* check = qobject_cast<QCheckBox*>(b);
            before << (check ? check->checkState() : b->isChecked() ? Qt::Checked : Qt::Unchecked);
            spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::toggled));
            spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
        }
        window->pause = PauseUntil([] { return false; }, 300); // past the animated click's 100 ms
        QTest::keyClick(window->edit, Qt::Key_K, Qt::AltModifier);
        ASSERT_TRUE(pressed->isDown()) << "Alt+K began the animated click";
        QTest::mouseClick(window->button, Qt::LeftButton);
        EXPECT_EQ(window->runs, 1);
        EXPECT_FALSE(pressed->isDown());
        QTest::qWait(150); // the animated click is over, not merely put off
        for (int i = 0; i < buttons.size(); ++i) {
            auto* check = qobject_cast<QCheckBox*>(buttons[i]);
            EXPECT_EQ(check ? check->checkState() : buttons[i]->isChecked() ? Qt::Checked : Qt::Unchecked, before[i])
                << buttons[i]->text().toStdString();
        }
        for (const auto& spy : spies)
            EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
        EXPECT_EQ(window->runs, 1);
        delete window;
    }
}

namespace {

// A main window around MDI children, with commands on F5 and on Shift+Insert (a text box's paste)
// in its menu.
struct MdiMain {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    int refreshes = 0;
    int converts = 0;
    MdiMain()
    {
        main.setCentralWidget(area);
        QMenu* menu = main.menuBar()->addMenu(QStringLiteral("&View"));
        QAction* refresh = menu->addAction(QStringLiteral("&Refresh"));
        refresh->setShortcut(Qt::Key_F5);
        QObject::connect(refresh, &QAction::triggered, [this] { ++refreshes; });
        QAction* convert = menu->addAction(QStringLiteral("&Convert"));
        convert->setShortcut(Qt::SHIFT | Qt::Key_Insert);
        QObject::connect(convert, &QAction::triggered, [this] { ++converts; });
        main.resize(700, 500);
        main.show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    // A child whose frame goes when it is closed; the child has the focus.
    QMdiSubWindow* open(PausingWindow* window)
    {
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->resize(400, 250);
        frame->show();
        area->setActiveSubWindow(frame);
        window->edit->setFocus();
        return frame;
    }
};

} // namespace

// A close from the frame of an MDI child, by its close button or its system menu, is a close like
// any other: during a pause of the child's handler it waits for it, or is refused.
TEST(HandlerPause, ACloseFromTheFrameMeetsTheWindowsRules)
{
    struct Way {
        const char* name;
        std::function<void(QMdiSubWindow*, PausingWindow*)> close;
    };
    const Way ways[] = {
        {"close button", [](QMdiSubWindow* frame, PausingWindow*) { ClickFrameTitleBar(frame, QStyle::SC_TitleBarCloseButton); }},
        {"system menu",
         [](QMdiSubWindow* frame, PausingWindow*) {
             ClickFrameTitleBar(frame, QStyle::SC_TitleBarSysMenu);
             QMenu* menu = frame->systemMenu();
             ASSERT_TRUE(menu->isVisible());
             QAction* close = menu->actions().constLast();
             ASSERT_EQ(close->shortcut(), QKeySequence(QKeySequence::Close));
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(close).center());
         }},
    };
    const forms::CloseWhileBusy policies[] = {forms::CloseWhileBusy::Wait, forms::CloseWhileBusy::Refuse};
    MdiMain mdi;
    for (const Way& way : ways) {
        for (const forms::CloseWhileBusy policy : policies) {
            SCOPED_TRACE(std::string(way.name) + (policy == forms::CloseWhileBusy::Wait ? ", wait" : ", refuse"));
            QPointer<PausingWindow> window = new PausingWindow;
            forms::SetCloseWhileBusy(window, policy);
            QPointer<QMdiSubWindow> frame = mdi.open(window);
            EXPECT_TRUE(clickWithPause(window, [&] { way.close(frame, window); }));
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(window->visibleAfterPause) << "closed under its handler";
            if (policy == forms::CloseWhileBusy::Wait) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }));
                continue;
            }
            QTest::qWait(0);
            ASSERT_FALSE(frame.isNull());
            EXPECT_TRUE(frame->isVisible());
            // Outside a pause the same way closes it.
            way.close(frame, window);
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }));
        }
    }
}

// A key pressed in a paused MDI child still reaches the main window's shortcuts; the child's own
// input, its mnemonics included, stays dropped.
TEST(HandlerPause, TheMainWindowsShortcutsWorkWhileAChildPauses)
{
    MdiMain mdi;
    auto* window = new PausingWindow;
    QPointer<QMdiSubWindow> frame = mdi.open(window);
    EXPECT_TRUE(clickWithPause(window, [&] {
        QTest::keyClick(window->edit, Qt::Key_F5);
        QTest::keyClicks(window->edit, "busy");
        QTest::keyClick(window->edit, Qt::Key_G, Qt::AltModifier);
    }));
    EXPECT_EQ(mdi.refreshes, 1);
    EXPECT_EQ(window->edit->text(), "");
    EXPECT_EQ(window->runs, 1);
    delete frame.data();
}

// A key that the child's focused control takes for itself (Shift+Insert pastes into a text box)
// is the child's input, paused or not: a pause drops it and never hands it to the main window's
// shortcut on the same key.
TEST(HandlerPause, AKeyTheFocusedControlTakesIsNoShortcutDuringAPause)
{
    MdiMain mdi;
    auto* window = new PausingWindow;
    QPointer<QMdiSubWindow> frame = mdi.open(window);
    QTest::keyClick(window->edit, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(mdi.converts, 0);
    EXPECT_TRUE(clickWithPause(window, [&] {
        window->edit->setFocus();
        QTest::keyClick(window->edit, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(window->edit, Qt::Key_F5);
    }));
    EXPECT_EQ(mdi.converts, 0);
    EXPECT_EQ(mdi.refreshes, 1);
    delete frame.data();
}

// Ctrl+Tab and Ctrl+Shift+Tab, pressed in a paused MDI child as a user does (Ctrl held while Tab
// is pressed), move between the windows as they do outside a pause; the child's own controls get
// none of those keys.
TEST(HandlerPause, MovingBetweenWindowsWorksWhileAChildPauses)
{
    struct Way {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Way ways[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        MdiMain mdi;
        auto* first = new PausingWindow;
        auto* second = new PausingWindow;
        auto* third = new PausingWindow;
        mdi.open(first);
        mdi.open(second);
        QMdiSubWindow* frame = mdi.open(third);
        int keysSeen = 0;
        QObject::connect(third->edit, &QLineEdit::textEdited, [&] { ++keysSeen; });
        auto move = [&] {
            QTest::keyPress(third->edit, Qt::Key_Control);
            QTest::keyClick(third->edit, way.key, way.modifiers);
            QTest::keyRelease(third->edit, Qt::Key_Control);
            return mdi.area->activeSubWindow();
        };
        QMdiSubWindow* outside = move();
        ASSERT_NE(outside, frame);
        mdi.area->setActiveSubWindow(frame);
        third->edit->setFocus();
        QMdiSubWindow* during = nullptr;
        EXPECT_TRUE(clickWithPause(third, [&] {
            third->edit->setFocus();
            during = move();
        }));
        EXPECT_EQ(during, outside);
        EXPECT_EQ(keysSeen, 0);
        EXPECT_EQ(third->runs, 1);
    }
}

#include "handlers_test.moc"
