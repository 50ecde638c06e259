// The catalogue window as the start-up opens it, with the help window of the first run.
#include "catalogue/frmcdlist.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"
#include "tests/catalogue/catalogue_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

TEST_F(CatalogueWindowTest, OnTheFirstRunTheHelpWindowEndsInFrontOfTheCatalogueWindow)
{
    QTemporaryDir settings; // no session counted yet: the first run
    const QByteArray oldSettings = qgetenv("SONGVAULT_SETTINGS_DIR");
    qputenv("SONGVAULT_SETTINGS_DIR", settings.path().toUtf8());
    RegisterWindowMaker(QStringLiteral("frmCDList"), [] { return new frmCDList; });
    DbConnection().Close(); // the start-up opens it
    {
        MainScreen main;
        ASSERT_TRUE(main.Form_Load());
        ASSERT_EQ(main.SessionCount, 1);
        main.Timer1_Timer();
        ASSERT_TRUE(QTest::qWaitFor([] { return forms::FindWindow("frmCDList") && forms::FindWindow("frmHelp"); }));
        QTest::qWait(50); // whatever the start-up still had queued
        QWidget* help = forms::FindWindow("frmHelp");
        QMdiSubWindow* active = main.Area()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->widget(), help);
        EXPECT_EQ(main.Area()->subWindowList(QMdiArea::StackingOrder).last(), active);
        EXPECT_TRUE(forms::FindWindow("frmCDList")->isVisible());
        main.Form_Unload();
    }
    qputenv("SONGVAULT_SETTINGS_DIR", oldSettings);
}
