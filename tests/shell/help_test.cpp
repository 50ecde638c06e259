#include "platform/forms/windowregistry.h"
#include "shell/help.h"
#include "tests/support/message_recorder.h"

#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Help : public ::testing::Test {
protected:
    void SetUp() override
    {
        Messages().shown.clear();
        previous = InstallUrlOpener([this](const QUrl& url) {
            opened << url;
            return browserPresent;
        });
    }
    void TearDown() override
    {
        InstallUrlOpener(previous);
        SetHelpWindowFactory({});
        for (QWidget* w : forms::FindWindows("frmHelp"))
            forms::UnloadWindow(w);
    }
    UrlOpener previous;
    QList<QUrl> opened;
    bool browserPresent = true;
};

} // namespace

TEST_F(Help, TheGuideOpensInTheBrowserOrSaysThereIsNone)
{
    EXPECT_TRUE(GuideAddress().endsWith("/software/guide/"));
    OpenOnlineGuide();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(GuideAddress()));
    EXPECT_TRUE(Messages().shown.isEmpty());

    browserPresent = false;
    OpenOnlineGuide();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, "No browser detected!");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
}

TEST_F(Help, ShowHelpMakesTheHelpWindowOnceAndShowsItNotModal)
{
    int made = 0;
    SetHelpWindowFactory([&made] {
        ++made;
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        forms::RegisterWindow(w, "frmHelp");
        return w;
    });
    ShowHelp();
    ShowHelp();
    EXPECT_EQ(made, 1);
    QWidget* help = forms::FindWindow("frmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Help, WithoutAHelpWindowShowHelpOpensTheGuide)
{
    ShowHelp();
    EXPECT_EQ(opened.size(), 1);
}
