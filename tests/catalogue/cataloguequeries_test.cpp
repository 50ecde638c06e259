/*
 * Tests the catalogue queries and the tree helpers directly on the fixture's rows. They cover the
 * list recordsets, the letter groups of the artist tree, the key scheme that tells which level a
 * node opens, and the disc nodes with the editor each names. Two tests switch to Dutch to check
 * the texts that follow the language.
 */
#include "catalogue/cataloguequeries.h"
#include "catalogue/platenbak.h"
#include "platform/db/connection.h"
#include "shell/uitext.h"
#include "tests/catalogue/catalogue_fixture.h"

namespace {

// Walks the recordset from its first record and collects the field's text of each row.
QStringList Column(db::Recordset rs, const QString& field)
{
    QStringList values;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        values << rs.Text(field);
    return values;
}

QStringList Keys(const QList<PlatenbakNode>& nodes)
{
    QStringList keys;
    for (const PlatenbakNode& n : nodes)
        keys << n.key;
    return keys;
}

} // namespace

// Compilations come ordered by title, so Best Of Decade (id 2) precedes Hits 1990 (id 1). The
// album list keeps only titles whose artist row exists.
TEST_F(CatalogueWindowTest, ListQueriesGiveIdFirstAndLeaveOutAlbumsWithoutArtist)
{
    db::Recordset comp = OpenCompilationList(conn());
    ASSERT_EQ(comp.FieldCount(), 2);
    EXPECT_EQ(comp.FieldName(0), "Id");
    EXPECT_EQ(Column(comp, "Titel"), QStringList({"Best Of Decade", "Hits 1990"}));
    EXPECT_EQ(Column(comp, "Id"), QStringList({"2", "1"}));

    db::Recordset albums = OpenAlbumList(conn());
    ASSERT_EQ(albums.FieldCount(), 3);
    EXPECT_EQ(Column(albums, "Artiest"), QStringList({"Abba", "abel"}));
    EXPECT_EQ(Column(albums, "Titel"), QStringList({"Arrival", "Zebra"})); // "Lost" has no artist row

    db::Recordset mp3 = OpenCollectionList(conn());
    EXPECT_EQ(mp3.FieldName(1), "Map");
    EXPECT_EQ(Column(mp3, "Album"), QStringList({"Mix"}));

    // CountTracks counts the Tracks rows: 5 in the fixture, 0 once they are deleted.
    EXPECT_EQ(CountTracks(conn()), 5);
    exec("delete from Tracks");
    EXPECT_EQ(CountTracks(conn()), 0);
}

TEST_F(CatalogueWindowTest, TreeGroupsAreTheLettersThenOther)
{
    const QList<PlatenbakNode> groups = GroupNodes();
    // 26 letter groups, with A at 0 and Z at 25, then the group for all other initials at 26.
    ASSERT_EQ(groups.size(), 27);
    EXPECT_EQ(groups.front().key, "A");
    EXPECT_EQ(groups[25].key, "Z");
    EXPECT_EQ(groups.back().key, "Other");
    EXPECT_EQ(groups.back().image, ImageGroup);
    // The placeholder under a group has the key "dummyArtist" plus the group key and the text
    // "dummy" plus it.
    EXPECT_EQ(GroupPlaceholder("B").key, "dummyArtistB");
    EXPECT_EQ(GroupPlaceholder("B").text, "dummyB");
    // The name of the last group follows the language, and LevelOfKey still knows it as a group.
    SetLanguageCode(LanguageDutch);
    EXPECT_EQ(GroupNodes().back().key, "Overige");
    EXPECT_EQ(LevelOfKey("Overige"), PlatenbakLevel::Group);
}

TEST_F(CatalogueWindowTest, TreeKeysTellTheLevelToFill)
{
    const struct {
        const char* key;
        PlatenbakLevel level;
        const char* placeholder;
    } cases[] = {
        {"A", PlatenbakLevel::Group, "dummyArtistA"},     {"T", PlatenbakLevel::Group, "dummyArtistT"},
        {"Other", PlatenbakLevel::Group, "dummyArtistOther"}, {"A12", PlatenbakLevel::Artist, "dummyTA12"},
        {"T7", PlatenbakLevel::Track, "dummyCT7"},          {"C3", PlatenbakLevel::None, ""},
        {"dummyCT7", PlatenbakLevel::None, ""},
    };
    // A single letter or the other-group name is a group; "A" plus an id opens an artist's tracks,
    // and "T" plus an id opens a track's discs. Disc keys and placeholder keys open nothing and
    // have no placeholder.
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOfKey(c.key), c.level) << c.key;
        EXPECT_EQ(PlaceholderKeyOf(c.key), c.placeholder) << c.key;
    }
}

TEST_F(CatalogueWindowTest, EveryArtistIsInExactlyOneGroupOfTheTree)
{
    // Group A takes both Abba and abel: the case of the initial does not matter.
    EXPECT_EQ(Keys(ArtistNodes(conn(), "A")), QStringList({"A1", "A2"}));
    EXPECT_EQ(ArtistNodes(conn(), "A")[1].text, "abel");
    // Ordered by name: " Blank" comes before "2Pac" because a space sorts before a digit.
    EXPECT_EQ(Keys(ArtistNodes(conn(), "Other")), QStringList({"A4", "A3"})); // " Blank", "2Pac"
    EXPECT_TRUE(ArtistNodes(conn(), "Q").isEmpty());
    // Adds names with an accented initial, a non-Latin script and a leading bracket.
    exec(QString::fromUtf8("insert into Artiesten (id, naam) values (6, 'Édith Piaf'), (7, '坂本九'), (8, '(Hed) P.E.')"));
    QStringList everywhere;
    for (const PlatenbakNode& group : GroupNodes())
        everywhere << Keys(ArtistNodes(conn(), group.key));
    everywhere.sort();
    // Every artist, Zappa without tracks included, turns up in exactly one group.
    EXPECT_EQ(everywhere, QStringList({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"})); // also one without tracks
    EXPECT_EQ(Keys(ArtistNodes(conn(), "E")), QStringList({"A6"}));
}

TEST(ArtistTreeGroups, GroupOfEachInitial)
{
    // Not a fixture test, so it sets English itself; the other group's key follows the language.
    SetLanguageCode(LanguageEnglish);
    struct Case { const char* name; const char* group; };
    // Latin letters with an accent go to the group of their base letter. Ø, ß and Æ, other
    // scripts, the full-width Ａ, digits, blanks, brackets and the empty name go to Other.
    for (const Case& c : {Case{"abba", "A"}, Case{"Zappa", "Z"}, Case{"Édith", "E"}, Case{"émile", "E"}, Case{"Çava", "C"},
                          Case{"Åsa", "A"}, Case{"Øystein", "Other"}, Case{"ßeta", "Other"}, Case{"Æon", "Other"},
                          Case{"2Pac", "Other"}, Case{" Blank", "Other"}, Case{"(Hed)", "Other"}, Case{"坂本九", "Other"},
                          Case{"Ωmega", "Other"}, Case{"Ａ wide", "Other"}, Case{"", "Other"}})
        EXPECT_EQ(GroupKeyOfName(QString::fromUtf8(c.name)), c.group) << c.name;
}

TEST_F(CatalogueWindowTest, TracksAndDiscPlacementsOfTheTree)
{
    const QList<PlatenbakNode> tracks = TrackNodes(conn(), "A1");
    // The tracks of artist 1, each keyed "T" plus the track id.
    EXPECT_EQ(Keys(tracks), QStringList({"T1", "T5"}));
    EXPECT_EQ(tracks[0].text, "Dancing Queen");
    EXPECT_TRUE(TrackNodes(conn(), "A5").isEmpty());

    const QList<PlatenbakNode> discs = DiscNodes(conn(), "T1");
    // Keys are placement ids: Dancing Queen is placement 5 on Arrival, 4 on disc 2 of Best Of
    // Decade and 1 on Hits 1990.
    EXPECT_EQ(Keys(discs), QStringList({"C5", "C4", "C1"})); // by title
    EXPECT_EQ(discs[1].text, "Best Of Decade (Track 1 of disc 2)");
    EXPECT_EQ(discs[1].image, ImageDisc);
    SetLanguageCode(LanguageDutch);
    EXPECT_EQ(DiscNodes(conn(), "T1")[0].text, "Arrival (Track 1 van disc 1)");

    // The same track twice on one title gives two disc nodes.
    exec("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (9, 1, 1, 3, 1)");
    // Each placement row gives its own node.
    EXPECT_EQ(DiscNodes(conn(), "T1").size(), 4);
}

TEST_F(CatalogueWindowTest, DiscNodeNamesTheEditorOfItsTitle)
{
    // Placement 4 belongs to title 2, a compilation of type V, which opens frmCDRoot. Placement 5
    // belongs to title 3, an album of type E, which opens frmCDRootE.
    auto compilation = TitleOfDiscNode(conn(), "C4");
    ASSERT_TRUE(compilation);
    EXPECT_EQ(compilation->editorName, "frmCDRoot");
    EXPECT_EQ(compilation->cdId, fixture::DecadeTitle);
    auto album = TitleOfDiscNode(conn(), "C5");
    ASSERT_TRUE(album);
    EXPECT_EQ(album->editorName, "frmCDRootE");
    EXPECT_EQ(album->cdId, fixture::ArrivalTitle);
    // A bare C, keys of other levels, a missing placement and a non-numeric id give no title.
    for (const char* key : {"C", "A1", "T1", "C999", "Cx"})
        EXPECT_FALSE(TitleOfDiscNode(conn(), key)) << key;
    // Placement ids are 64-bit row ids.
    exec("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (3000000000, 3, 1, 9, 1)");
    auto wide = TitleOfDiscNode(conn(), "C3000000000");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->cdId, fixture::ArrivalTitle);
}
