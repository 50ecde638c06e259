// The catalogue window closed while one of its handlers lets events through: the close waits for
// the handler, which finishes its work.
#include "catalogue/cataloguetabs.h"
#include "catalogue/frmcdlist.h"
#include "platform/forms/handlers.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/window_helpers.h"
#include "tests/support/message_recorder.h"

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

TEST_F(CatalogueWindowTest, ACloseDuringAPauseWaitsForTheHandler)
{
    struct Case {
        const char* name;
        std::function<void(frmCDList*)> prepare;
        std::function<void(frmCDList*)> start; // a real click, as the user gives it
        const char* doneQuery;                  // 1 once the handler has done its work
    };
    const auto deleteClick = [](frmCDList* w) {
        Messages().answers = {dialogs::Answer::Yes};
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    };
    const Case cases[] = {
        {"deleting a compilation", [](frmCDList* w) { SelectRow(w->ColList, 1); }, deleteClick,
         "select count(*) = 4 from CDTitels"},
        {"deleting an MP3 collection",
         [](frmCDList* w) {
             w->CDTab->setCurrentIndex(TabMP3Collections);
             SelectRow(w->MP3List, 1);
         },
         deleteClick, "select count(*) = 0 from MP3Collections"},
        {"switching the tab", [](frmCDList*) {},
         [](frmCDList* w) {
             QTabBar* bar = w->CDTab->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TabAlbums).center());
         },
         "select 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<frmCDList> w = OpenCatalogueWindow();
        c.prepare(w);
        bool paused = false;
        QTimer::singleShot(0, [&] {
            paused = forms::IsPaused(w);
            w->close();
        });
        c.start(w);
        EXPECT_TRUE(paused);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
        EXPECT_EQ(conn().Scalar(c.doneQuery).toInt(), 1);
    }
}
