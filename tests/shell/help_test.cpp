/*
 * Checks that ShowHelp creates the help window only once, shows it non-modal with a guide link,
 * and on a later call shows the same window again.
 */
#include "platform/forms/windowregistry.h"
#include "shell/frmhelp.h"
#include "shell/help.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(Help, ShowHelpMakesTheHelpWindowOnceAndShowsItNotModal)
{
    ASSERT_EQ(forms::FindWindow("frmHelp"), nullptr);
    ShowHelp();
    QWidget* help = forms::FindWindow("frmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_TRUE(qobject_cast<frmHelp*>(help)->Link->text().contains("/software/guide/"));

    // Hidden first, so the second call must show the existing window rather than make another.
    help->hide();
    ShowHelp();
    EXPECT_EQ(forms::FindWindows("frmHelp").size(), 1);
    EXPECT_EQ(forms::FindWindow("frmHelp"), help);
    EXPECT_TRUE(help->isVisible());
    // Unloaded so that no frmHelp window is left for the opening assertion to find.
    forms::UnloadWindow(help);
}
