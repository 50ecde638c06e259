// Windows whose handlers let events through: what reaches them during such a pause.
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window whose button's handler lets events through once; what the test schedules runs then.
class PausingWindow : public QWidget {
    Q_OBJECT
public:
    PausingWindow()
    {
        button = new QPushButton(QStringLiteral("Go"), this);
        edit = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(button);
        layout->addWidget(edit);
        connect(button, &QPushButton::clicked, this, [this] {
            ++runs;
            forms::DoEvents();
            visibleAfterPause = isVisible();
        });
    }
    Q_INVOKABLE void Command() { ++commands; }

    QPushButton* button;
    QLineEdit* edit;
    int runs = 0;
    int commands = 0;
    bool visibleAfterPause = false;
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
    for (const Case& c : {Case{"wait", forms::CloseWhileBusy::Wait, true}, Case{"refuse", forms::CloseWhileBusy::Refuse, false},
                          Case{"handle", forms::CloseWhileBusy::Handle, true}}) {
        SCOPED_TRACE(c.name);
        Shown shown;
        QPointer<PausingWindow> window = shown.window;
        forms::SetCloseWhileBusy(window, c.policy);
        EXPECT_TRUE(clickWithPause(window, [&] { window->close(); }));
        ASSERT_FALSE(window.isNull()); // never deleted under its handler
        // Only a close the window handles itself hides it during the pause.
        EXPECT_EQ(window->visibleAfterPause, c.policy != forms::CloseWhileBusy::Handle);
        EXPECT_EQ(window->isVisible(), !c.closedAfter);
        if (c.closedAfter) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
        } else {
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
    Shown busy, other;
    PausingWindow* window = busy.window;
    EXPECT_TRUE(clickWithPause(window, [&] {
        QTest::mouseClick(window->button, Qt::LeftButton); // a second click
        QTest::keyClicks(window->edit, "busy");
        QTest::keyClicks(other.window->edit, "free");
        QTest::mouseClick(other.window->button, Qt::LeftButton);
        EXPECT_FALSE(forms::CallMember(window, "Command")); // a command by name from elsewhere
        EXPECT_TRUE(forms::CallMember(other.window, "Command"));
    }));
    EXPECT_EQ(window->runs, 1);
    EXPECT_EQ(window->edit->text(), "");
    EXPECT_EQ(window->commands, 0);
    EXPECT_EQ(other.window->edit->text(), "free");
    EXPECT_EQ(other.window->runs, 1);
    EXPECT_EQ(other.window->commands, 1);
    // Once the handler has returned the window takes input again.
    QTest::keyClicks(window->edit, "free");
    EXPECT_EQ(window->edit->text(), "free");
    EXPECT_TRUE(forms::CallMember(window, "Command"));
    delete busy.window;
    delete other.window;
}

TEST(HandlerPause, APauseInsideATransactionLetsNoInputThroughButTimersRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("catalogue.qvl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    db::Connection connection;
    connection.Open(path);
    Shown busy, other;
    PausingWindow* window = busy.window;
    bool timerRan = false;
    connection.BeginTrans();
    EXPECT_TRUE(clickWithPause(window, [&] {
        timerRan = true;
        QTest::keyClicks(other.window->edit, "second");
        QTest::mouseClick(other.window->button, Qt::LeftButton);
    }));
    connection.RollbackTrans();
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(other.window->edit->text(), "");
    EXPECT_EQ(other.window->runs, 0);
    // Without a transaction the same pause lets the other window's input through.
    clickWithPause(window, [&] { QTest::keyClicks(other.window->edit, "later"); });
    EXPECT_EQ(other.window->edit->text(), "later");
    delete busy.window;
    delete other.window;
}

#include "handlers_test.moc"
