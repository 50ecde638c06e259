/*
 * Exercises the records tree Platenbak on tab 2 of frmCDList. It has 27 top-level groups, A to Z
 * and then Other, and each node reads its children from the database only on its first expansion:
 * artists under groups, tracks under artists, discs under tracks. An unfilled node carries one
 * placeholder child that keeps it expandable and is replaced when the node fills. A failed query
 * leaves the placeholder and collapses the node, so a later expansion tries again. Clicking a disc
 * node opens the editor of its kind.
 */
#include "catalogue/frmcdlist.h"
#include "platform/db/connection.h"
#include "platform/forms/windowregistry.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/window_helpers.h"
#include "tests/support/message_recorder.h"

#include <QTabWidget>
#include <QTreeWidget>

// Artist keys are A plus a number, track keys T plus a number and disc keys C plus a number. An
// unfilled artist holds one placeholder keyed dummyT plus its own key, shown as dummyTrack, and an
// unfilled track holds one keyed dummyC plus its key.
TEST_F(CatalogueWindowTest, TreeFillsEachLevelOnItsFirstExpansionOnly)
{
    frmCDList* w = OpenCatalogueWindow();
    w->CDTab->setCurrentIndex(2);
    QTreeWidget* tree = w->Platenbak;
    ASSERT_EQ(tree->topLevelItemCount(), 27);
    EXPECT_EQ(frmCDList::NodeKey(tree->topLevelItem(26)), "Other");
    EXPECT_EQ(tree->topLevelItem(26)->text(0), "Other");

    FindNode(tree, "Q")->setExpanded(true); // a group without artists
    EXPECT_TRUE(ChildKeys(FindNode(tree, "Q")).isEmpty());

    FindNode(tree, "A")->setExpanded(true);
    EXPECT_EQ(ChildKeys(FindNode(tree, "A")), QStringList({"A1", "A2"}));
    EXPECT_EQ(ChildKeys(FindNode(tree, "A1")), QStringList({"dummyTA1"}));
    EXPECT_EQ(FindNode(tree, "A1")->child(0)->text(0), "dummyTrack");

    FindNode(tree, "Z")->setExpanded(true);
    FindNode(tree, "A5")->setExpanded(true); // an artist without tracks
    EXPECT_TRUE(ChildKeys(FindNode(tree, "A5")).isEmpty());

    FindNode(tree, "A1")->setExpanded(true);
    EXPECT_EQ(ChildKeys(FindNode(tree, "A1")), QStringList({"T1", "T5"}));
    EXPECT_EQ(ChildKeys(FindNode(tree, "T1")), QStringList({"dummyCT1"}));
    FindNode(tree, "T1")->setExpanded(true);
    // The disc text names the title, the track number and the disc number.
    EXPECT_EQ(ChildKeys(FindNode(tree, "T1")), QStringList({"C5", "C4", "C1"}));
    EXPECT_EQ(FindNode(tree, "C4")->text(0), "Best Of Decade (Track 1 of disc 2)");

    // Collapsed and expanded again: nothing is read anew until the window rebuilds.
    exec("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (9, 4, 1, 2, 1)");
    FindNode(tree, "T1")->setExpanded(false);
    FindNode(tree, "T1")->setExpanded(true);
    EXPECT_EQ(ChildKeys(FindNode(tree, "T1")).size(), 3);
    w->RefreshLists();
    FindNode(tree, "A")->setExpanded(true);
    FindNode(tree, "A1")->setExpanded(true);
    FindNode(tree, "T1")->setExpanded(true);
    // Only after the rebuild and a fresh expansion of the path does the fourth disc appear.
    EXPECT_EQ(ChildKeys(FindNode(tree, "T1")).size(), 4);
}

// With Artiesten renamed, expanding group B fails. The two error boxes appear, the placeholder
// stays and the node collapses again. Once the table is back, the same expansion fills the group
// and removes the placeholder.
TEST_F(CatalogueWindowTest, FailingTreeQueryIsReportedAndTheNodeStaysExpandable)
{
    frmCDList* w = OpenCatalogueWindow();
    w->CDTab->setCurrentIndex(2);
    exec("alter table Artiesten rename to Gone");
    FindNode(w->Platenbak, "B")->setExpanded(true);
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[0].title, "System error");
    EXPECT_TRUE(Messages().shown[1].text.startsWith("ADO-error: "));
    EXPECT_EQ(ChildKeys(FindNode(w->Platenbak, "B")), QStringList({"dummyArtistB"}));
    EXPECT_FALSE(FindNode(w->Platenbak, "B")->isExpanded()) << "no placeholder is shown as a child";

    exec("alter table Gone rename to Artiesten");
    FindNode(w->Platenbak, "B")->setExpanded(true);
    EXPECT_TRUE(FindNode(w->Platenbak, "B")->isExpanded());
    EXPECT_FALSE(ChildKeys(FindNode(w->Platenbak, "B")).contains("dummyArtistB"));
}

// A click on a disc node opens its title's editor in update mode: frmCDRoot for a compilation,
// frmCDRootE for an album. Clicking the same disc again opens no second window. Group, artist and
// track nodes, and a bare C key, open nothing.
TEST_F(CatalogueWindowTest, DiscClickOpensTheEditorOfItsKindOnce)
{
    frmCDList* w = OpenCatalogueWindow();
    w->CDTab->setCurrentIndex(2);
    QTreeWidget* tree = w->Platenbak;
    for (const char* key : {"A", "A1", "T1"})
        FindNode(tree, key)->setExpanded(true);

    w->Platenbak_NodeClick(FindNode(tree, "C4")); // on a compilation
    ASSERT_EQ(forms::FindWindows("frmCDRoot").size(), 1);
    QWidget* editor = forms::FindWindow("frmCDRoot");
    EXPECT_EQ(forms::GetMember(editor, "Mode").toString(), "U");
    EXPECT_EQ(forms::GetMember(editor, "CdId").toInt(), fixture::DecadeTitle);
    w->Platenbak_NodeClick(FindNode(tree, "C4"));
    EXPECT_EQ(forms::FindWindows("frmCDRoot").size(), 1);

    w->Platenbak_NodeClick(FindNode(tree, "C5")); // on an album
    ASSERT_EQ(forms::FindWindows("frmCDRootE").size(), 1);
    EXPECT_EQ(forms::GetMember(forms::FindWindow("frmCDRootE"), "CdId").toInt(), fixture::ArrivalTitle);

    const int windows = int(forms::LoadedWindows().size());
    for (const char* key : {"C", "A1", "T1"}) // no number after the "C" of the group
        w->Platenbak_NodeClick(FindNode(tree, key));
    EXPECT_EQ(forms::LoadedWindows().size(), windows);
}
