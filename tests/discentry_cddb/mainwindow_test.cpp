// The CDDB disc window inside the main window: one instance, placed, closed with its frame.
#include "discentry/frmdiscinfocddb.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"
#include "tests/discentry_cddb/cddbfixture.h"
#include "tests/support/mdi_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class InMainWindow : public CddbWindowTest {
protected:
    void SetUp() override
    {
        CddbWindowTest::SetUp();
        RegisterWindowMaker(QStringLiteral("frmDiscInfoCDDB"), [] { return new frmDiscInfoCDDB; });
        main = std::make_unique<MainScreen>();
        main->resize(1000, 700);
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        CddbWindowTest::TearDown();
    }
    std::unique_ptr<MainScreen> main;
};

TEST_F(InMainWindow, OneWindowAtTheTopRightOfTheMainWindowAndCancelClosesIt)
{
    main->mnuCDDB->trigger();
    QPointer<QWidget> window = forms::FindWindow(QStringLiteral("frmDiscInfoCDDB"));
    ASSERT_TRUE(window);
    main->mnuCDDB->trigger();
    EXPECT_EQ(forms::FindWindows(QStringLiteral("frmDiscInfoCDDB")).size(), 1);
    EXPECT_EQ(main->Area()->subWindowList().size(), 1);

    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_TRUE(sub);
    // At 0.42 of the main window's width, or further left where the window would stick out.
    const int x = std::min(420, main->Area()->viewport()->width() - sub->width());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub->pos().y() == 0 && sub->pos().x() == x; }))
        << sub->pos().x() << ',' << sub->pos().y();
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    static_cast<frmDiscInfoCDDB*>(window.data())->cmdCancel->click();
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_TRUE(main->Area()->subWindowList().isEmpty()) << "the frame went with the window";

    main->mnuCDDB->trigger();
    EXPECT_NE(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")), nullptr) << "opened anew";
}

TEST_F(InMainWindow, TheFramesCloseBoxUnloadsTheWindowToo)
{
    main->mnuCDDB->trigger();
    QPointer<frmDiscInfoCDDB> window = static_cast<frmDiscInfoCDDB*>(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")));
    ASSERT_TRUE(window);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    sub->close();
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
}

// The frame's close box clicked while a lookup lets events through: the window refuses a close
// during its work, so it stays, with its component, and the lookup ends as if untouched.
TEST_F(InMainWindow, TheFramesCloseBoxDuringALookupIsRefused)
{
    serveDisc(QStringLiteral("The Band / Songs"), {"One", "Two", "Three"});
    main->mnuCDDB->trigger();
    QPointer<frmDiscInfoCDDB> window = static_cast<frmDiscInfoCDDB*>(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")));
    ASSERT_TRUE(window);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    window->TheDrive->setCurrentText(cue);
    bool paused = false;
    QTimer::singleShot(0, [&] {
        paused = forms::IsPaused(window);
        ClickFrameTitleBar(sub, QStyle::SC_TitleBarCloseButton);
    });
    QTest::mouseClick(window->cmdDownload, Qt::LeftButton);
    EXPECT_TRUE(paused);
    ASSERT_FALSE(window.isNull());
    EXPECT_NE(window->Control, nullptr);
    EXPECT_EQ(window->txtTitle->text(), "Songs");
    QTest::qWait(0);
    ASSERT_FALSE(sub.isNull());
    EXPECT_TRUE(sub->isVisible());

    // Once the lookup is over the close box closes the window.
    ClickFrameTitleBar(sub, QStyle::SC_TitleBarCloseButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
}

} // namespace
