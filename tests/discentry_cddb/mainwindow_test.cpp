// The CDDB disc window inside the main window: one instance, placed, closed with its frame.
#include "discentry/frmdiscinfocddb.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"
#include "tests/discentry_cddb/cddbfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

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

} // namespace
