// The catalogue window closed while one of its handlers lets events through: the close waits for
// the handler, which finishes its work.
#include "catalogue/cataloguetabs.h"
#include "catalogue/frmcdlist.h"
#include "platform/forms/handlers.h"
#include "shell/mainscreen.h"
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

// Another window saves a title while the catalogue window's delete lets events through, and asks
// it to refresh its lists: the refresh is not lost but made once the delete has returned.
TEST_F(CatalogueWindowTest, ARefreshAskedDuringAPauseIsMadeAfterIt)
{
    QPointer<frmCDList> w = OpenCatalogueWindow();
    SelectRow(w->ColList, 2);
    Messages().answers = {dialogs::Answer::Yes};
    int refreshedDuringPause = -1;
    QTimer::singleShot(0, [&] {
        exec("insert into CDTitels (id, titel, cd_type) values (99, 'Saved Meanwhile', 'V');"
             "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (999, 99, 1, 1, 2)");
        EXPECT_TRUE(forms::IsPaused(w));
        EXPECT_TRUE(RefreshCatalogueLists());
        EXPECT_TRUE(RefreshCatalogueLists()); // asked twice, made once
        refreshedDuringPause = w->NumCompilations;
    });
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(refreshedDuringPause, 1); // not inside the delete
    forms::DoEvents();
    EXPECT_EQ(w->NumCompilations, 2);
    EXPECT_EQ(ListColumn(w->ColList, 2), QStringList({"Best Of Decade", "Saved Meanwhile"}));
    delete w.data();
}
