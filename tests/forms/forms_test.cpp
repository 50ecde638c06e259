#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class Editor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CdId MEMBER cdId)
public:
    int cdId = 0;
    int saves = 0;
    Q_INVOKABLE void SaveAtUserRequest() { ++saves; }
};

TEST(WindowRegistry, LoadOrderNamesAndMembersByName)
{
    auto* a = new Editor;
    auto* list = new QWidget;
    auto* b = new Editor;
    forms::RegisterWindow(a, "frmCDRoot");
    forms::RegisterWindow(list, "frmCDList");
    forms::RegisterWindow(b, "frmCDRoot");
    EXPECT_EQ(forms::LoadedWindows(), (QList<QWidget*>{a, list, b}));
    EXPECT_EQ(forms::FindWindows("frmcdroot"), (QList<QWidget*>{a, b}));
    EXPECT_EQ(forms::FindWindow("frmCDList"), list);

    EXPECT_TRUE(forms::SetMember(b, "CdId", 42));
    EXPECT_EQ(forms::GetMember(b, "CdId").toInt(), 42);
    EXPECT_FALSE(forms::SetMember(list, "CdId", 1));
    EXPECT_FALSE(forms::GetMember(list, "CdId").isValid());
    EXPECT_TRUE(forms::CallMember(a, "SaveAtUserRequest"));
    EXPECT_FALSE(forms::CallMember(list, "SaveAtUserRequest"));
    EXPECT_EQ(a->saves, 1);

    // Unloading leaves the list at once; destroying does too.
    QPointer<Editor> gone = a;
    forms::UnloadWindow(a);
    EXPECT_EQ(forms::LoadedWindows(), (QList<QWidget*>{list, b}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
    delete b;
    EXPECT_EQ(forms::LoadedWindows(), (QList<QWidget*>{list}));
    delete list;
}

TEST(DrawingFreeze, OneFreezeInTheWholeProgram)
{
    QWidget first, second;
    forms::FreezeDrawing(&first);
    forms::FreezeDrawing(&second); // ignored while the first is in force
    EXPECT_EQ(forms::FrozenWindow(), &first);
    EXPECT_FALSE(first.updatesEnabled());
    EXPECT_TRUE(second.updatesEnabled());
    forms::ReleaseDrawing();
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_TRUE(first.updatesEnabled());
    forms::ReleaseDrawing(); // nothing in force: harmless
}

// A window frozen while a change still waited to be drawn, with events let through meanwhile:
// the release draws it, and changes after the release are drawn as they come.
TEST(DrawingFreeze, TheReleaseDrawsWhatWaitedAndWhatFollows)
{
    QWidget window;
    window.resize(200, 80);
    auto* label = new QLabel(QStringLiteral("start"), &window);
    label->setGeometry(10, 10, 150, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    const auto expectShown = [&] {
        QTest::qWait(20);
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        EXPECT_EQ(screen.copy(label->geometry()), label->grab().toImage().convertToFormat(screen.format()));
    };
    label->setText(QStringLiteral("typed"));
    forms::FreezeDrawing(&window);
    forms::DoEvents();
    forms::ReleaseDrawing();
    expectShown();
    label->setText(QStringLiteral("later"));
    expectShown();
}

TEST(Keys, CodesShiftMaskAndSentKeys)
{
    struct Case { int qt; int code; };
    for (Case c : {Case{Qt::Key_Return, 13}, Case{Qt::Key_Enter, 13}, Case{Qt::Key_Insert, 45}, Case{Qt::Key_Delete, 46},
                   Case{Qt::Key_A, 65}, Case{Qt::Key_5, 53}, Case{Qt::Key_F2, 113}, Case{Qt::Key_Down, 40}})
        EXPECT_EQ(forms::KeyCodeFromQt(c.qt), c.code) << c.qt;
    EXPECT_EQ(forms::ShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(forms::ShiftState(Qt::ControlModifier), 2);

    QLineEdit edit;
    forms::SendKey('A', forms::ShiftMask, &edit);
    forms::SendKey('B', 0, &edit);
    forms::DoEvents();
    EXPECT_EQ(edit.text(), "Ab");
}

TEST(MessageText, LoneCarriageReturnIsALineBreak)
{
    EXPECT_EQ(dialogs::DisplayText("one\rtwo\r\nthree"), "one\ntwo\nthree");
    EXPECT_EQ(forms::TwipsToPixels(1500), 100);
    EXPECT_EQ(forms::TwipsToPixels(22.5), 2); // halves to even
}

// A window shown and hidden again before the window system's activation of it came through (a box
// answered at once, a busy window that was not needed for long): the late activation leaves the
// window active before it active, so its keys work without a click.
TEST(Activation, AWindowHiddenBeforeItsActivationArrivedLeavesTheWindowBeforeItActive)
{
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        QWidget flash;
        if (modal)
            flash.setWindowModality(Qt::ApplicationModal);
        flash.show();
        flash.hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
        // Nothing takes it away afterwards.
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeWindow(), &window);
    }
}

#include "forms_test.moc"
