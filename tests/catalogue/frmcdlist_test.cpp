/*
 * Drives the catalogue window frmCDList through the CatalogueWindowTest fixture and checks its
 * lists, tabs, buttons, status text, layout, and the editors and reports it opens. Each test opens
 * the window with OpenCatalogueWindow, reads its public counters and widgets directly, and calls
 * its handlers by name. Database changes made with exec only show after a RefreshLists or a tab
 * switch, because the window reads the tables only when it rebuilds. Messages() collects the
 * message boxes shown, and its answers list supplies the replies to questions in turn.
 */
#include "catalogue/frmcdlist.h"
#include "catalogue/reports.h"
#include "platform/db/connection.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "platform/report/datareport.h"
#include "shell/mainscreen.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/window_helpers.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// The fixture holds two compilations, two albums with an artist, one MP3 collection and five
// tracks. The id sits in list column 1 at width 0, so it is carried but not seen, and the title
// column takes the rest of the width.
TEST_F(CatalogueWindowTest, LoadFillsTheListsWithHiddenIdsAndCounts)
{
    frmCDList* w = OpenCatalogueWindow();
    EXPECT_EQ(w->windowTitle(), "Zodarer Discs");
    EXPECT_EQ(w->NumCompilations, 2);
    EXPECT_EQ(w->NumAlbums, 2); // the album without an artist row is not counted
    EXPECT_EQ(w->NumMP3Collections, 1);
    EXPECT_EQ(w->NumTracks, 5);

    // Compilations come in title order, so ids 2 and 1 follow their titles rather than running
    // upwards.
    EXPECT_EQ(ListColumn(w->ColList, 2), QStringList({"Best Of Decade", "Hits 1990"}));
    EXPECT_EQ(ListColumn(w->ColList, 1), QStringList({"2", "1"}));
    EXPECT_EQ(HeaderText(w->ColList, 2), "Title");
    EXPECT_EQ(ColumnWidth(w->ColList, 1), 0);
    EXPECT_EQ(ColumnWidth(w->ColList, 2), 8025);

    EXPECT_EQ(ListColumn(w->SngList, 2), QStringList({"Abba", "abel"}));
    EXPECT_EQ(HeaderText(w->SngList, 2), "Artist");
    EXPECT_EQ(HeaderText(w->SngList, 3), "Title");
    // The album list splits the width between artist and title: 4012 twice is 8024, one twip short
    // of the compilations' 8025.
    EXPECT_EQ(ColumnWidth(w->SngList, 2), 4012);
    EXPECT_EQ(ColumnWidth(w->SngList, 3), 4012);

    EXPECT_EQ(ListColumn(w->MP3List, 3), QStringList({"Mix"}));
    EXPECT_EQ(HeaderText(w->MP3List, 2), "Folder");
    EXPECT_EQ(HeaderText(w->MP3List, 3), "Title");
    // The MP3 list also hides its id column at width 0, with folder and title after it.
    EXPECT_EQ(ColumnWidth(w->MP3List, 1), 0);

    // The window opens on the compilations tab, and the status line counts that tab's list.
    EXPECT_EQ(w->CDTab->currentIndex(), 0);
    EXPECT_EQ(w->CDTab->tabText(0), "&Compilations");
    EXPECT_EQ(w->CDTab->tabText(3), "&MP3-collections");
    EXPECT_EQ(w->cmdDelete->toolTip(), "Delete CD");
    EXPECT_EQ(w->cmdStartReport->toolTip(), "Report");
    EXPECT_EQ(w->StatusText(), "Number of compilations in your collection: 2");
    EXPECT_FALSE(w->IsLoading);
    // After loading, no window is left frozen for drawing, and the window is registered under its
    // class name, which the by-name calls in other tests rely on.
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(forms::FindWindow("frmCDList"), w);
}

// Tab 2 holds the Platenbak tree, which has no delete, insert or update buttons. Tab 3 lists MP3
// collections and has no report, so cmdStartReport stays visible there but disabled.
TEST_F(CatalogueWindowTest, EachTabShowsItsListButtonsAndCount)
{
    frmCDList* w = OpenCatalogueWindow();
    const struct {
        int tab;
        QWidget* shown;
        bool listButtons; // delete, insert and update shown
        bool reportEnabled;
        const char* status;
    } cases[] = {
        {0, w->ColList, true, true, "Number of compilations in your collection: 2"},
        {1, w->SngList, true, true, "Number of albums in your collection: 2"},
        {2, w->Platenbak, false, true, "Number of different tracks in your collection: 5"},
        {3, w->MP3List, true, false, "Number of MP3 collections in your collection: 1"},
    };
    // Each case switches tab and checks that exactly that tab's widget is visible among the four.
    // It then runs RefreshLists to check that a rebuild leaves the same buttons and status.
    for (const auto& c : cases) {
        w->CDTab->setCurrentIndex(c.tab);
        for (QWidget* list : {static_cast<QWidget*>(w->ColList), static_cast<QWidget*>(w->SngList),
                              static_cast<QWidget*>(w->Platenbak), static_cast<QWidget*>(w->MP3List)})
            EXPECT_EQ(list->isVisible(), list == c.shown) << "tab " << c.tab;
        EXPECT_EQ(w->cmdDelete->isVisible(), c.listButtons) << "tab " << c.tab;
        EXPECT_EQ(w->cmdInsert->isVisible(), c.listButtons) << "tab " << c.tab;
        EXPECT_EQ(w->cmdUpdate->isVisible(), c.listButtons) << "tab " << c.tab;
        EXPECT_EQ(w->cmdDelete->isEnabled(), c.listButtons) << "tab " << c.tab;
        EXPECT_EQ(w->cmdUpdate->isEnabled(), c.listButtons) << "tab " << c.tab;
        EXPECT_TRUE(w->cmdStartReport->isVisible());
        EXPECT_EQ(w->cmdStartReport->isEnabled(), c.reportEnabled) << "tab " << c.tab;
        EXPECT_EQ(w->StatusText(), c.status);
        // A refresh sets the same buttons, and the report button off on the MP3 tab.
        w->RefreshLists();
        EXPECT_EQ(w->cmdDelete->isEnabled(), c.listButtons) << "tab " << c.tab;
        EXPECT_EQ(w->cmdStartReport->isEnabled(), c.reportEnabled) << "tab " << c.tab;
        EXPECT_EQ(w->StatusText(), c.status);
    }
}

// With every catalogue table emptied, the lists load disabled and hidden and the counts read 0.
// Only a later RefreshLists turns the report button off.
TEST_F(CatalogueWindowTest, EmptyCatalogueDisablesListsAndRefreshTurnsReportOff)
{
    // Clears each table the window reads, so every count starts at 0.
    exec("delete from CompactDiscs; delete from CDTitels; delete from Tracks; delete from Artiesten;"
         "delete from MP3Files; delete from MP3Collections");
    frmCDList* w = OpenCatalogueWindow();
    EXPECT_FALSE(w->ColList->Enabled());
    EXPECT_FALSE(w->SngList->Enabled());
    EXPECT_FALSE(w->MP3List->Enabled());
    EXPECT_FALSE(w->ColList->isVisible());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdUpdate->isEnabled());
    EXPECT_TRUE(w->cmdStartReport->isEnabled()); // the load's last tab switch
    EXPECT_EQ(w->StatusText(), "Number of compilations in your collection: 0");
    w->RefreshLists();
    EXPECT_FALSE(w->cmdStartReport->isEnabled());

    // The first compilation arrives: the list fills but stays hidden until the next tab switch.
    exec("insert into CDTitels (id, titel, cd_type) values (1, 'New', 'V');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1)");
    // The rebuild enables the compilations list that was empty, but only a tab switch makes it
    // visible.
    w->RefreshLists();
    EXPECT_TRUE(w->ColList->Enabled());
    EXPECT_FALSE(w->ColList->isVisible());
    // Activating the window does not focus a list that is still hidden.
    w->Form_Activate();
    EXPECT_FALSE(ListFocusWidget(w->ColList)->hasFocus());
    EXPECT_EQ(w->StatusText(), "Number of compilations in your collection: 1");
}

// RefreshLists, called by name through forms::CallMember, must keep the current tab, that tab's
// status text and the column widths the user set. The tree collapses back to its 27 letter groups,
// each with one placeholder child.
TEST_F(CatalogueWindowTest, RefreshListsByNameKeepsTabWidthsAndCutsTheTreeBack)
{
    frmCDList* w = OpenCatalogueWindow();
    SetColumnWidth(w->ColList, 2, 3000);
    SetColumnWidth(w->ColList, 1, 600); // the user dragged the id column open
    w->CDTab->setCurrentIndex(2);
    FindNode(w->Platenbak, "A")->setExpanded(true);
    ASSERT_NE(FindNode(w->Platenbak, "A1"), nullptr);
    exec("insert into CDTitels (id, titel, cd_type) values (9, 'Another', 'V');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (9, 9, 1, 1, 1)");

    // CallMember reports true when the window has a member of that name to call.
    ASSERT_TRUE(forms::CallMember(forms::FindWindow("frmCDList"), "RefreshLists"));
    EXPECT_EQ(w->NumCompilations, 3);
    EXPECT_EQ(w->CDTab->currentIndex(), 2);
    EXPECT_EQ(w->StatusText(), "Number of different tracks in your collection: 5");
    EXPECT_EQ(ColumnWidth(w->ColList, 2), 3000);
    EXPECT_EQ(ColumnWidth(w->ColList, 1), 600);
    ASSERT_EQ(w->Platenbak->topLevelItemCount(), 27);
    for (int i = 0; i < 27; ++i) {
        QTreeWidgetItem* group = w->Platenbak->topLevelItem(i);
        EXPECT_FALSE(group->isExpanded());
        // Each group's only child is the placeholder keyed dummyArtist plus the group key, for
        // example dummyArtistA under A, which marks the group as not yet filled.
        EXPECT_EQ(ChildKeys(group), QStringList({"dummyArtist" + frmCDList::NodeKey(group)}));
    }
    // After the rebuild the mouse pointer is back to the default.
    EXPECT_EQ(forms::MousePointer(w), forms::vbDefault);
}

// Renaming MP3Collections makes the rebuild fail part way, after the compilations have been
// re-read but before the status line is set.
TEST_F(CatalogueWindowTest, FailedRebuildReportsKeepsWhatWasDoneAndReleasesTheFreeze)
{
    frmCDList* w = OpenCatalogueWindow();
    exec("insert into CDTitels (id, titel, cd_type) values (9, 'Another', 'V');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (9, 9, 1, 1, 1);"
         "alter table MP3Collections rename to Gone");
    forms::FreezeDrawing(w);
    w->RefreshLists();

    // Three boxes appear in this order: the fixed critical System error, then the database text
    // with no icon or title, then that same text prefixed with ADO-error.
    ASSERT_EQ(Messages().shown.size(), 3);
    EXPECT_EQ(Messages().shown[0].text, "Unable to initialise list!");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(Messages().shown[0].title, "System error");
    EXPECT_TRUE(Messages().shown[1].text.contains(" - no such table")) << Messages().shown[1].text.toStdString();
    EXPECT_EQ(Messages().shown[1].icon, dialogs::Icon::None);
    EXPECT_TRUE(Messages().shown[1].title.isEmpty());
    EXPECT_EQ(Messages().shown[2].text, "ADO-error: " + Messages().shown[1].text);

    EXPECT_EQ(w->NumCompilations, 3); // rebuilt before the failure
    EXPECT_EQ(w->StatusText(), "Number of compilations in your collection: 2"); // not reached
    // Even after a failure, the drawing freeze set before the refresh is released and the pointer
    // is restored.
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(forms::MousePointer(w), forms::vbDefault);
}

// SngListIndex remembers the album row, 1-based. A click with nothing selected keeps the
// remembered row. RestoreListSelection clamps the row to the last row when the list has shrunk.
TEST_F(CatalogueWindowTest, RememberedRowIsPutBackOrClampedToTheLastRow)
{
    frmCDList* w = OpenCatalogueWindow();
    SelectRow(w->SngList, 2);
    w->SngList_Click();
    EXPECT_EQ(w->SngListIndex, 2);
    ClearSelection(w->SngList);
    w->SngList_Click(); // no selected row: the position stays
    EXPECT_EQ(w->SngListIndex, 2);
    w->RestoreListSelection(2);
    EXPECT_EQ(SelectedRow(w->SngList), 2);

    // Removing title 4 leaves one album, so the remembered row 2 lies past the end and becomes row
    // 1, and the index follows.
    exec("delete from CDTitels where id = 4");
    w->RefreshLists();
    w->RestoreListSelection(2);
    EXPECT_EQ(SelectedRow(w->SngList), 1);
    EXPECT_EQ(w->SngListIndex, 1);

    w->MP3ListIndex = 0; // below 1 selects nothing
    ClearSelection(w->MP3List);
    w->RestoreListSelection(3);
    EXPECT_EQ(SelectedRow(w->MP3List), 0);
    w->RestoreListSelection(7); // no such list
}

// Header clicks toggle the sort direction. On the compilations list every header shown sorts by
// title, so clicking the widened id column flips the titles and the ids follow their titles.
TEST_F(CatalogueWindowTest, HeaderClicksSortCompilationsByTitleOnlyOthersByTheClickedColumn)
{
    frmCDList* w = OpenCatalogueWindow();
    ClickHeader(w->ColList, 2);
    EXPECT_EQ(ListColumn(w->ColList, 2), QStringList({"Hits 1990", "Best Of Decade"}));
    ClickHeader(w->ColList, 2);
    EXPECT_EQ(ListColumn(w->ColList, 2), QStringList({"Best Of Decade", "Hits 1990"}));
    // The id column, widened by the user and clicked while the titles run downwards: by title
    // again, upwards, not by id.
    ClickHeader(w->ColList, 2);
    ASSERT_EQ(ListColumn(w->ColList, 2), QStringList({"Hits 1990", "Best Of Decade"}));
    w->ColList->ColumnHeaders().Item(1)->SetWidth(600);
    ClickHeader(w->ColList, 1);
    EXPECT_EQ(ListColumn(w->ColList, 2), QStringList({"Best Of Decade", "Hits 1990"}));
    EXPECT_EQ(ListColumn(w->ColList, 1), QStringList({"2", "1"}));

    // Two clicks on the album title column sort it downwards. SortKey counts from 0, so 2 is the
    // third column.
    ClickHeader(w->SngList, 3);
    ClickHeader(w->SngList, 3);
    EXPECT_EQ(w->SngList->SortKey(), 2);
    EXPECT_EQ(ListColumn(w->SngList, 3), QStringList({"Zebra", "Arrival"}));
    // A rebuild keeps the direction the user chose.
    w->RefreshLists();
    // SortOrder 1 is the descending order left by the second click.
    EXPECT_EQ(w->SngList->SortOrder(), 1);
}

// The window measures in pixels and lays out in twips. 607 x 560 pixels is 9105 x 8400 twips,
// which makes 15 twips to the pixel here.
TEST_F(CatalogueWindowTest, LayoutFollowsResizeWithinItsLimits)
{
    frmCDList* w = OpenCatalogueWindow();
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_EQ(w->size(), QSize(607, 560)); // 9105 x 8400
    EXPECT_EQ(w->ColListWidths, (std::array<int, 2>{0, 8025}));
    EXPECT_EQ(w->SngListWidths, (std::array<int, 3>{0, 4012, 4012}));

    SetColumnWidth(w->SngList, 2, 2500);
    // Below the minimum width the tab control and the lists keep fixed widths instead of
    // shrinking.
    w->resize(400, 560); // narrower than 8152 twips: the tab control keeps 8000
    EXPECT_EQ(w->CDTab->width(), forms::TwipsToPixels(8000));
    EXPECT_EQ(w->ColList->width(), forms::TwipsToPixels(7000));
    EXPECT_EQ(ColumnWidth(w->SngList, 2), 2500); // a resize never re-proportions the columns

    w->resize(700, 900);
    // At 900 pixels the inner height h is 13500 - 180 = 13320 twips. The album list takes h - 1900
    // = 11420 twips, and the status bar sits 720 twips below it, counted from 645.
    const double h = std::nearbyint(forms::PixelsToTwips(900) - 180);
    EXPECT_EQ(w->SngList->height(), forms::TwipsToPixels(h - 1900));
    EXPECT_EQ(w->TheStatusBar->y(), forms::TwipsToPixels(645 + (h - 1900) + 720));

    // 100 pixels is 1500 twips, under 2080, so the tree's height is held at 0.
    w->resize(700, 100); // lower than 2080 twips
    EXPECT_EQ(w->Platenbak->height(), 0);
    // 10 pixels is 150 twips, under 180, so even the tab control gets height 0.
    w->resize(700, 10); // lower than 180 twips
    EXPECT_EQ(w->CDTab->height(), 0);
}

// Delete, Return and Insert act on the lists whatever modifier is held. Shift+Delete asks for
// confirmation, which is answered No. Ctrl+Return opens the album editor on the selected title.
// Alt+Insert opens an empty MP3 collection editor in mode I.
TEST_F(CatalogueWindowTest, ListKeysAndDoubleClickActWithAnyShiftState)
{
    frmCDList* w = OpenCatalogueWindow();
    SelectRow(w->ColList, 1);
    Messages().answers = {dialogs::Answer::No};
    QTest::keyClick(ListFocusWidget(w->ColList), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, "Are you sure to delete this CD?");

    w->CDTab->setCurrentIndex(1);
    SelectRow(w->SngList, 2);
    QTest::keyClick(ListFocusWidget(w->SngList), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(forms::FindWindows("frmCDRootE").size(), 1);
    EXPECT_EQ(forms::GetMember(forms::FindWindow("frmCDRootE"), "CdId").toInt(), fixture::ZebraTitle);

    w->CDTab->setCurrentIndex(3);
    QTest::keyClick(ListFocusWidget(w->MP3List), Qt::Key_Insert, Qt::AltModifier);
    ASSERT_EQ(forms::FindWindows("frmCDRootMP3").size(), 1);
    EXPECT_EQ(forms::GetMember(forms::FindWindow("frmCDRootMP3"), "Mode").toString(), "I");
    SelectRow(w->MP3List, 1);
    // A double click opens a second collection editor, this one on the selected collection.
    w->MP3List_DblClick();
    EXPECT_EQ(forms::FindWindows("frmCDRootMP3").size(), 2);
    EXPECT_EQ(forms::GetMember(forms::FindWindows("frmCDRootMP3").back(), "CollectionId").toInt(),
              fixture::MixCollection);
}

// On the compilations tab each Insert opens a new empty editor, and Update opens one on the
// selected row. On the tree tab both buttons open nothing, so the window count stays the same.
TEST_F(CatalogueWindowTest, ButtonsDispatchByTab)
{
    frmCDList* w = OpenCatalogueWindow();
    w->cmdInsert_Click();
    w->cmdInsert_Click();
    EXPECT_EQ(forms::FindWindows("frmCDRoot").size(), 2); // two separate empty editors
    SelectRow(w->ColList, 2);
    w->cmdUpdate_Click();
    EXPECT_EQ(forms::FindWindows("frmCDRoot").size(), 3);
    EXPECT_EQ(forms::GetMember(forms::FindWindows("frmCDRoot").back(), "CdId").toInt(), fixture::HitsTitle);

    w->CDTab->setCurrentIndex(2);
    const int before = int(forms::LoadedWindows().size());
    w->cmdInsert_Click();
    w->cmdUpdate_Click();
    EXPECT_EQ(forms::LoadedWindows().size(), before);
}

// Escape in a list closes the window. The window deletes itself on close, so QPointer may be null
// afterwards.
TEST_F(CatalogueWindowTest, EscapeClosesTheWindow)
{
    QPointer<frmCDList> w = OpenCatalogueWindow();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::keyClick(ListFocusWidget(w->ColList), Qt::Key_Escape);
    forms::DoEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// The report shown follows the current tab: tab 1 gives the Albums report, found with
// CatalogueReport(1), and the pointer is restored afterwards.
TEST_F(CatalogueWindowTest, ReportButtonShowsTheReportOfTheCurrentTab)
{
    frmCDList* w = OpenCatalogueWindow();
    w->CDTab->setCurrentIndex(1);
    w->cmdStartReport_Click();
    report::DataReport* albums = CatalogueReport(1);
    ASSERT_NE(albums, nullptr);
    EXPECT_TRUE(albums->isVisible());
    EXPECT_EQ(albums->Caption(), "Albums");
    EXPECT_EQ(forms::MousePointer(w), forms::vbDefault);
    // Hidden so the report does not stay on screen for the tests that follow.
    albums->hide();
}

// Shown inside MainScreen, the window becomes an MDI child at the top left with its outer size of
// 607 x 560. The first compilation row is selected and the list has the focus, which sets
// ColListHasFocus.
TEST_F(CatalogueWindowTest, HostedInTheMainWindowItOpensAtItsSizeWithTheFocusOnTheList)
{
    auto main = std::make_unique<MainScreen>();
    main->show();
    QApplication::setActiveWindow(main.get());
    forms::DoEvents();
    auto* w = new frmCDList;
    ShowWindow(w);
    forms::DoEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 607, 560)); // the outer size, at the top left corner
    EXPECT_TRUE(ListFocusWidget(w->ColList)->hasFocus());
    EXPECT_EQ(SelectedRow(w->ColList), 1);
    EXPECT_TRUE(w->ColListHasFocus);
}
