/*
 * Checks that mp3::ImportAsCdTitle turns a list of tag rows into a catalogue title with its
 * artists, tracks and disc placements. Each test builds rows with the row helper, presets the
 * recorded message-box answers, runs the import on the fixture's connection and then checks the
 * returned ImportResult, the messages shown and what landed in CDTitels, CompactDiscs, Tracks and
 * Artiesten. The cases cover one artist's box set, compilations, rows refused before any write,
 * titles already stored, and a No to the first question.
 */
#include "mp3/collectionimport.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

using dialogs::Answer;
using mp3::ImportResult;
using mp3::ImportRow;

namespace {

// n is both the row number that error messages cite and the track text. The braces fill ImportRow
// in its own field order, with album ahead of artist. For example, row(3, "Band", "C", "2/2",
// "Box") gives row 3, track "3", part of set "2/2" and album "Box".
ImportRow row(int n, const QString& artist, const QString& title, const QString& partOfSet = {},
              const QString& album = {}, const QString& year = {}, const QString& genre = {})
{
    return {n, album, artist, title, QString::number(n), partOfSet, year, genre};
}

class ImportTest : public CatalogueTest {
protected:
    // disc/track/artist/title of every placement, in order.
    QStringList placements()
    {
        // Each placement reads as disc/track and then artist - title, ordered by title, disc and
        // track, so "2/1 Band - C" is the first track of disc 2.
        const db::Recordset rs = conn().OpenRecordset(QStringLiteral(
            "select cd.diskno || '/' || cd.trackno || ' ' || a.naam || ' - ' || t.titel as p from CompactDiscs cd "
            "join Tracks t on t.id = cd.track_id join Artiesten a on a.id = t.artiest_id "
            "order by cd.cdtitels_id, cd.diskno, cd.trackno"));
        QStringList out;
        for (int r = 0; r < rs.RecordCount(); ++r)
            out << rs.ValueAt(r, 0).toString();
        return out;
    }
    QString titleRow()
    {
        const db::Recordset rs = conn().OpenRecordset(
            QStringLiteral("select titel || '|' || cd_type || '|' || coalesce(artiest_id, 'NULL') from CDTitels"));
        // Exactly one title gives titel|cd_type|artiest_id, with a null artist spelt NULL. Any
        // other count comes back as "rows: n", so a wrong count shows in the failure message.
        return rs.RecordCount() == 1 ? rs.ValueAt(0, 0).toString() : QStringLiteral("rows: %1").arg(rs.RecordCount());
    }
};

} // namespace

TEST_F(ImportTest, OneArtistBecomesAnAlbumSpreadOverTheDiscsOfItsBoxSet)
{
    bool refreshed = false;
    const auto result = mp3::ImportAsCdTitle(conn(),
                                             {row(1, "Band", "A", "1/2", "Box"), row(2, "Band", "B", " 1/2 ", "Box"),
                                              row(3, "Band", "C", "2/2", "Box"), row(4, "Band", "D", "2/2", "Box")},
                                             "Collection", [&] { refreshed = true; });
    EXPECT_EQ(result, ImportResult::Imported);
    EXPECT_TRUE(refreshed);
    // One artist makes an album of type E, named after the album tag and tied to that artist, id
    // 1.
    EXPECT_EQ(titleRow(), "Box|E|1");
    // Track numbers restart on each disc: C, row 3 of the input, becomes track 1 of disc 2, and
    // the padded " 1/2 " still counts as disc 1.
    EXPECT_EQ(placements(), (QStringList{"1/1 Band - A", "1/2 Band - B", "2/1 Band - C", "2/2 Band - D"}));
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[0].text, "Would you like to add this album to the database?");
    EXPECT_EQ(Messages().shown[1].text, "CD imported.");
}

TEST_F(ImportTest, ArtistsDifferingInCaseMakeACompilationNamedAfterTheCollectionWhenAlbumsDiffer)
{
    const auto result = mp3::ImportAsCdTitle(
        conn(), {row(2, "The Band", "Song's", {}, "X", "1999", "Pop"), row(5, "THE BAND", "B", {}, "Y", "n/a")},
        "My collection");
    EXPECT_EQ(result, ImportResult::Imported);
    // Albums X and Y differ, so the compilation (type V, with no artist) takes the collection's
    // name.
    EXPECT_EQ(titleRow(), "My collection|V|NULL");
    EXPECT_EQ(Messages().shown[0].text, "Would you like to add this compilation to the database?");
    // The second artist is found again without regard to case.
    EXPECT_EQ(count("Artiesten"), 1);
    EXPECT_EQ(conn().Scalar("select hitjaar from Tracks where titel = 'Song''s'").toInt(), 1999);
    EXPECT_EQ(conn().Scalar("select genre from Tracks where titel = 'Song''s'").toString(), "Pop");
    // B's year "n/a" and its empty genre leave both columns null.
    EXPECT_FALSE(conn().Scalar("select hitjaar from Tracks where titel = 'B'").isValid());
    EXPECT_FALSE(conn().Scalar("select genre from Tracks where titel = 'B'").isValid());
}

TEST_F(ImportTest, DifferingTotalsPutEveryFileOnDiscOneAfterAYes)
{
    // Two answers are queued: one for the add question and one for the box-set message that
    // follows it.
    Messages().answers = {Answer::Yes, Answer::Yes};
    mp3::ImportAsCdTitle(conn(), {row(1, "Band", "A", "1/2"), row(2, "Band", "B", "1/3")}, "Coll");
    EXPECT_TRUE(Messages().shown[1].text.startsWith("A box set cannot be created"));
    // Totals 2 and 3 differ, so both files go on disc 1 and take tracks 1 and 2.
    EXPECT_EQ(placements(), (QStringList{"1/1 Band - A", "1/2 Band - B"}));

    // A single file lands on the disc its part of set names; rows of a disc that are not
    // adjacent restart the numbering.
    exec("delete from CompactDiscs; delete from CDTitels");
    Messages().shown.clear();
    mp3::ImportAsCdTitle(conn(), {row(1, "Solo", "Only", "2/3")}, "Coll");
    // A single file raises no box-set message: only the add question and the confirmation are
    // shown, and the file keeps disc 2.
    EXPECT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(placements(), (QStringList{"2/1 Solo - Only"}));
}

TEST_F(ImportTest, RowsThatCannotBeImportedStopItBeforeAnythingIsWritten)
{
    struct Case {
        ImportRow bad;
        QString message;
    } cases[] = {
        {row(3, "", "T"), "Error at row 3: Name of artist is required! Edit MP3-tag."},
        {row(3, "A", ""), "Error at row 3: Name of track is required! Edit MP3-tag."},
        {row(3, "A", "T", "1/x"), "Error at row 3: Part of set '1/x'"},
        {row(3, "A", "T", "a/b"), "Error at row 3: Part of set 'a/b'"},
        {row(3, "A", "T", "/2"), "Error at row 3: Part of set '/2'"},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        // The faulty row comes second, after a valid row 1, so the refusal shows that the valid
        // row was not written first. The message cites row 3 from the row's own number.
        EXPECT_EQ(mp3::ImportAsCdTitle(conn(), {row(1, "A", "S"), c.bad}, "Coll"), ImportResult::Refused);
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, c.message);
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    }
    // After all five refusals no artist is stored; an empty row list is reported as Nothing.
    EXPECT_EQ(count("Artiesten"), 0);
    EXPECT_EQ(mp3::ImportAsCdTitle(conn(), {}, "Coll"), ImportResult::Nothing);
}

TEST_F(ImportTest, ADuplicateCancelledRollsBackTheNewArtistAndTracks)
{
    exec("insert into Artiesten(id, naam) values (1, 'Band');"
         "insert into CDTitels(id, titel, artiest_id, cd_type) values (1, 'Album', 1, 'E');"
         "insert into CDTitels(id, titel, cd_type) values (2, 'Mix', 'V')");
    // Yes to adding, then Cancel to the duplicate question, which names the artist and the title
    // already stored.
    Messages().answers = {Answer::Yes, Answer::Cancel};
    EXPECT_EQ(mp3::ImportAsCdTitle(conn(), {row(1, "Band", "A", {}, "Album")}, "C"), ImportResult::Cancelled);
    EXPECT_EQ(Messages().shown[1].text, "An album by Band entitled 'Album' is already stored in the database! \r"
                                        "Do you still want to import this CD?");
    EXPECT_EQ(Messages().shown[2].text, "Cancelled importing. There were no discs imported!");

    // A compilation named like an existing album is asked about too; No keeps the new artists out.
    Messages().shown.clear();
    Messages().answers = {Answer::Yes, Answer::No};
    // Two new artists sharing one album tag make a compilation titled after that tag, which
    // matches the stored album's title.
    EXPECT_EQ(mp3::ImportAsCdTitle(conn(), {row(1, "New1", "A", {}, "Album"), row(2, "New2", "B", {}, "Album")}, "C"),
              ImportResult::Cancelled);
    EXPECT_TRUE(Messages().shown[1].text.startsWith("A compilation entitled 'Album"));
    // No leaves only the original artist and titles, and no track is stored.
    EXPECT_EQ(count("Artiesten"), 1);
    EXPECT_EQ(count("Tracks"), 0);
    EXPECT_EQ(count("CDTitels"), 2);

    // Yes imports a second title of the same name; a track stored once is reused as it is.
    exec("insert into Tracks(id, artiest_id, titel, genre, hitjaar) values (7, 1, 'A', 'Rock', 1980)");
    Messages().answers = {Answer::Yes, Answer::Yes};
    // The lowercase title a matches stored track 7 of Band, so no track is added and its genre
    // Rock stays instead of the row's Pop.
    EXPECT_EQ(mp3::ImportAsCdTitle(conn(), {row(1, "Band", "a", {}, "Album", "2001", "Pop")}, "C"),
              ImportResult::Imported);
    EXPECT_EQ(count("Tracks"), 1);
    EXPECT_EQ(conn().Scalar("select genre from Tracks where id = 7").toString(), "Rock");
    EXPECT_EQ(conn().Scalar("select track_id from CompactDiscs").toInt(), 7);
}

TEST_F(ImportTest, NoToTheFirstQuestionWritesNothing)
{
    Messages().answers = {Answer::No};
    EXPECT_EQ(mp3::ImportAsCdTitle(conn(), {row(1, "Band", "A")}, "C"), ImportResult::Declined);
    EXPECT_EQ(count("Artiesten"), 0);
    // No transaction is left open after a Declined import.
    EXPECT_EQ(conn().TransactionLevel(), 0);
}
