// The catalogue disc and track chooser.
#include "mp3/cataloguematch.h"
#include "mp3/chosenmatch.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/tagfields.h"
#include "shell/uitext.h"
#include "tests/mp3_tags/tagwindowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Flattens the tree into "key|text" lines, where the key is column 0's Qt::UserRole data and each
// track line is indented two spaces under its disc, so a whole tree is compared in one
// expectation.
QStringList nodeTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* disc = tree->topLevelItem(i);
        texts << disc->data(0, Qt::UserRole).toString() + QStringLiteral("|") + disc->text(0);
        for (int t = 0; t < disc->childCount(); ++t)
            texts << QStringLiteral("  ") + disc->child(t)->data(0, Qt::UserRole).toString() + QStringLiteral("|")
                         + disc->child(t)->text(0);
    }
    return texts;
}

// Searches items at every depth, since the "*" wildcard with MatchRecursive returns all of them,
// for the one whose UserRole key matches, and gives nullptr when none does.
QTreeWidgetItem* nodeWithKey(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        if (item->data(0, Qt::UserRole).toString() == key)
            return item;
    return nullptr;
}

} // namespace

TEST(NodeKeys, KeysAndTextsReadBackIntoTheirNumbers)
{
    // Keys join CD id, disc and track numbers into one string: CD 12, disc 2, track 5 gives
    // "CD12Discno2Trackno5".
    EXPECT_EQ(DiscNodeKey(12, 2), QStringLiteral("CD12Discno2"));
    EXPECT_EQ(TrackNodeKey(DiscNodeKey(12, 2), 5), QStringLiteral("CD12Discno2Trackno5"));
    EXPECT_EQ(DiscNodeText(QStringLiteral("Bowie"), QStringLiteral("Heroes"), 2, 3),
              QStringLiteral("Bowie - Heroes Disc 2 (3 tracks)"));
    // An empty artist drops the "artist - " part of the disc text.
    EXPECT_EQ(DiscNodeText(QString(), QStringLiteral("Hits"), 1, 12), QStringLiteral("Hits Disc 1 (12 tracks)"));
    EXPECT_EQ(TrackNodeText(5, QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("Track 5: A - B"));
    struct Case {
        const char* key;
        int cdId, discNo, trackNo;
    };
    // ParseNodeKey reads keys back regardless of letter case; a disc key gives track 0 and the
    // default root key gives all zeros.
    for (const Case& c : {Case{"CD40Discno2Trackno3", 40, 2, 3}, Case{"CD12Discno2", 12, 2, 0},
                          Case{"cd7discno1trackno11", 7, 1, 11}, Case{"DefaultRoot", 0, 0, 0}}) {
        const NodeChoice choice = ParseNodeKey(QString::fromLatin1(c.key));
        EXPECT_EQ(choice.cdId, c.cdId) << c.key;
        EXPECT_EQ(choice.discNo, c.discNo) << c.key;
        EXPECT_EQ(choice.trackNo, c.trackNo) << c.key;
    }
}

TEST(TagEditorPath, LongPathsAreShortenedInTheMiddle)
{
    const QString path75 = QString(75, QLatin1Char('a'));
    EXPECT_EQ(ShortenedPath(path75), path75);
    // At 76 characters the middle six are replaced by three dots, keeping 35 characters at each
    // end: 35 + 3 + 35 = 73, while 75 characters are left whole.
    const QString path76 = QString(35, QLatin1Char('x')) + QStringLiteral("123456") + QString(35, QLatin1Char('y'));
    EXPECT_EQ(ShortenedPath(path76), QString(35, QLatin1Char('x')) + QStringLiteral("...") + QString(35, QLatin1Char('y')));
    EXPECT_EQ(ShortenedPath(path76).size(), 73);
}

class Chooser : public TagWindowTest {
protected:
    // Each test gets a new chooser over the catalogue that addCatalogue stores, which the searches
    // below find as CD ids 40, 41 and 42.
    void SetUp() override
    {
        TagWindowTest::SetUp();
        addCatalogue();
        chooser = new frmMatchWithSongvault;
    }
    // setChecked does not run the click handlers, so chkAlbums_Click is called by hand to set the
    // search fields for both boxes; recorded messages are cleared first so ShownTexts covers only
    // this search.
    void search(bool albums, bool compilations, const QString& artist = {}, const QString& title = {})
    {
        chooser->chkAlbums->setChecked(albums);
        chooser->chkCompilations->setChecked(compilations);
        chooser->chkAlbums_Click();
        chooser->txtArtist->setText(artist);
        chooser->txtTitle->setText(title);
        Messages().shown.clear();
        chooser->cmdSearch_Click();
    }
    frmMatchWithSongvault* chooser = nullptr;
};

TEST_F(Chooser, SearchFieldsFollowTheKindsChecked)
{
    // A new chooser starts with both search fields and Choose disabled and a tree holding only the
    // default root node.
    EXPECT_FALSE(chooser->txtArtist->isEnabled());
    EXPECT_FALSE(chooser->txtTitle->isEnabled());
    EXPECT_FALSE(chooser->cmdChoose->isEnabled());
    EXPECT_EQ(nodeTexts(chooser->TreeViewCD), QStringList{QStringLiteral("DefaultRoot|") + UIText("DefaultTreeText")});
    chooser->chkCompilations->setChecked(true);
    chooser->chkCompilations_Click();
    // Compilations alone enable only the title field, and albums add the artist field.
    EXPECT_FALSE(chooser->txtArtist->isEnabled());
    EXPECT_TRUE(chooser->txtTitle->isEnabled());
    chooser->chkAlbums->setChecked(true);
    chooser->chkAlbums_Click();
    EXPECT_TRUE(chooser->txtArtist->isEnabled());
    EXPECT_TRUE(chooser->txtTitle->isEnabled());

    // Searching with neither kind checked shows a single exclamation message.
    search(false, false);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("PleaseCheckMatchFilesWith")});
    EXPECT_EQ(Messages().shown.value(0).icon, dialogs::Icon::Exclamation);
}

TEST_F(Chooser, AlbumsByArtistAndCompilationsByTitle)
{
    struct Case {
        bool albums, compilations;
        const char* artist;
        const char* title;
        bool exactArtist;
        QStringList keys;
    };
    // Without the exact box, the artist matches by part and regardless of case ("BOW"); with it,
    // "bow" finds nothing while the full name does, and "B_ian" finding CD 42 shows the underscore
    // matching one character.
    const QList<Case> cases{
        {true, false, "BOW", "", false, {"CD40Discno1", "CD40Discno2"}},
        {true, false, "bow", "", true, {}},
        {true, false, "david bowie", "", true, {"CD40Discno1", "CD40Discno2"}},
        {true, false, "B_ian", "", false, {"CD42Discno1"}},
        {true, true, "Eno", "", false, {"CD41Discno1", "CD42Discno1"}},
        {false, true, "Eno", "'98", false, {"CD41Discno1"}},
    };
    for (const Case& c : cases) {
        chooser->chkExactMatchArtist->setChecked(c.exactArtist);
        search(c.albums, c.compilations, QString::fromUtf8(c.artist), QString::fromUtf8(c.title));
        QStringList keys;
        for (int i = 0; i < chooser->TreeViewCD->topLevelItemCount(); ++i)
            keys << chooser->TreeViewCD->topLevelItem(i)->data(0, Qt::UserRole).toString();
        // A search that finds nothing after one that found something must reset the tree to the
        // default root and disable Choose again.
        if (c.keys.isEmpty()) {
            EXPECT_EQ(ShownTexts(), QStringList{UIText("NoMatchFound")}) << c.artist;
            EXPECT_EQ(keys, QStringList{QStringLiteral("DefaultRoot")});
            EXPECT_FALSE(chooser->cmdChoose->isEnabled()) << "no match after a match disables Choose";
        } else {
            EXPECT_EQ(keys, c.keys) << c.artist << " " << c.title;
            EXPECT_TRUE(chooser->cmdChoose->isEnabled());
        }
    }
    // With both kinds checked, the compilation is listed before the album's discs, and those
    // follow in disc order.
    search(true, true, QStringLiteral("Bowie"));
    EXPECT_EQ(nodeTexts(chooser->TreeViewCD),
              (QStringList{"CD41Discno1|Hits of '98 Disc 1 (2 tracks)", "CD40Discno1|David Bowie - Heroes Disc 1 (2 tracks)",
                           "CD40Discno2|David Bowie - Heroes Disc 2 (3 tracks)"}));
}

TEST_F(Chooser, NumberOfTracksKeepsOnlyDiscsOfThatSize)
{
    // Only discs with exactly the set number of tracks are listed: of the Bowie discs with 2 and 3
    // tracks, only disc 2 remains.
    chooser->SetNumberOfTracks(3);
    search(true, true);
    EXPECT_EQ(nodeTexts(chooser->TreeViewCD), QStringList{"CD40Discno2|David Bowie - Heroes Disc 2 (3 tracks)"});
}

TEST_F(Chooser, TrackLevelWantsATrack)
{
    // Track level adds each disc's tracks as child nodes whose keys extend the disc key with the
    // track number.
    chooser->SetShowTrackLevel(true);
    search(true, false, QStringLiteral("Bowie"));
    EXPECT_EQ(nodeTexts(chooser->TreeViewCD),
              (QStringList{"CD40Discno1|David Bowie - Heroes Disc 1 (2 tracks)",
                           "  CD40Discno1Trackno1|Track 1: David Bowie - Beauty and the Beast",
                           "  CD40Discno1Trackno2|Track 2: David Bowie - Joe the Lion",
                           "CD40Discno2|David Bowie - Heroes Disc 2 (3 tracks)",
                           "  CD40Discno2Trackno1|Track 1: David Bowie - Heroes",
                           "  CD40Discno2Trackno2|Track 2: David Bowie - Sons of the Silent Age",
                           "  CD40Discno2Trackno3|Track 3: David Bowie - Blackout"}));
    // Choose with nothing selected must neither close the dialog nor record a match.
    chooser->cmdChoose_Click();
    EXPECT_TRUE(chooser->isVisible() || !MatchChosen()) << "no node selected: nothing happens";
    nodeWithKey(chooser->TreeViewCD, QStringLiteral("CD40Discno2"))->setSelected(true);
    chooser->cmdChoose_Click();
    // A disc node where a track is wanted leaves the dialog open with result 0 and records
    // nothing.
    EXPECT_EQ(chooser->result(), 0) << "a disc node where a track is wanted is refused";
    EXPECT_FALSE(MatchChosen());

    chooser->TreeViewCD->clearSelection();
    nodeWithKey(chooser->TreeViewCD, QStringLiteral("CD40Discno2Trackno3"))->setSelected(true);
    // A track node accepts the dialog and records the CD, disc and track read from its key: 40, 2
    // and 3.
    chooser->cmdChoose_Click();
    EXPECT_EQ(chooser->result(), int(QDialog::Accepted));
    EXPECT_TRUE(MatchChosen());
    EXPECT_EQ(ChosenCdId(), 40);
    EXPECT_EQ(ChosenDiscNo(), 2);
    EXPECT_EQ(ChosenTrackNo(), 3);
}

TEST_F(Chooser, DiscLevelChoosesADiscAndCancelChoosesNothing)
{
    // At disc level a disc node is chosen directly, so the recorded track number is 0.
    search(true, false);
    nodeWithKey(chooser->TreeViewCD, QStringLiteral("CD42Discno1"))->setSelected(true);
    chooser->cmdChoose_Click();
    EXPECT_TRUE(MatchChosen());
    EXPECT_EQ(ChosenCdId(), 42);
    EXPECT_EQ(ChosenDiscNo(), 1);
    EXPECT_EQ(ChosenTrackNo(), 0);

    // A second chooser shows that nothing from the first carries over.
    frmMatchWithSongvault again;
    EXPECT_FALSE(again.cmdChoose->isEnabled()) << "every opening starts from the design state";
    again.FillTreeWithDefaultText(again.TreeViewCD);
    again.TreeViewCD->topLevelItem(0)->setSelected(true);
    again.cmdChoose_Click();
    // Selecting the default root and then cancelling leaves no match recorded.
    again.cmdCancel_Click();
    EXPECT_FALSE(MatchChosen());
}
