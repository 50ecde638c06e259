/*
 * Checks the writing step of an import. A fixture file is first read into rows by
 * ImportReading::Run, then WriteImport stores those rows in the catalogue tables, and the tests
 * compare table contents, the outcome and placement count, progress values and the dialogs
 * captured by the message recorder. Reading must come first because the rows already carry the
 * CDTitels and CompactDiscs ids to insert. Writing reuses or adds artists and tracks and asks one
 * question for each stored CD that matches an imported one. Whether it writes, is cancelled or
 * fails, it must leave no transaction open.
 */
#include "import/importreading.h"
#include "import/importrules.h"
#include "import/importwrite.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "shell/uitext.h"
#include "tests/import/importfixtures.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

namespace {

using dialogs::Answer;
using Outcome = ImportWriteResult::Outcome;

class ImportWrite : public CatalogueTest {
protected:
    // Writes the lines to one fixed path in the test folder and reads them with the given layout;
    // the outcome is only checked with EXPECT, so a failed read still returns its rows pointer,
    // hence the ASSERT_TRUE(rows) guard in one test.
    std::shared_ptr<db::Recordset> readFile(const ImportReading::Layout& layout, const QStringList& lines)
    {
        const QString path = folder() + QStringLiteral("/import.txt");
        WriteFixture(path, lines);
        ImportReading::Result result = ImportReading::Run(conn(), path, layout);
        EXPECT_EQ(result.outcome, ImportReading::Outcome::Read);
        return result.rows;
    }
    // Flattens a query result into one text per record, fields joined by '|' and an invalid value
    // written as NULL, so whole tables compare as string lists; e.g. an imported compilation title
    // reads 4|Summer Hits|NULL|V|NULL|NULL.
    QStringList table(const QString& sql)
    {
        db::Recordset rs = conn().OpenRecordset(sql);
        QStringList rows;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.FieldCount(); ++f)
                fields << (rs.Value(f).isValid() ? rs.Value(f).toString() : QStringLiteral("NULL"));
            rows << fields.join(u'|');
        }
        return rows;
    }
    // Expected text of the question asked when a stored CD matches an imported title: the title
    // between two UI text parts, so the check follows the current language.
    QString compilationQuestion(const QString& title)
    {
        return UIText("QuestImpMainTitlePart1") + title + UIText("QuestImpMainTitlePart2");
    }
};

// Nested compilation layout: a title, its disc count, then per disc a track count and four lines
// per track (artist, title, genre, year, with * or an empty line for none). Summer Hits has two
// discs of 1 and 2 tracks and Winter Hits one disc of 1 track, four placements in all.
const QStringList compilations = {"Summer Hits", "2", "1", "Band One", "First Song", "Pop", "1999",
                                  "2", "singer two", "second song", "*", "*", "Band Three", "Third Song",
                                  "Rock", "", "Winter Hits", "1", "1", "Band Four", "Fourth Song", "Jazz", "1985"};

} // namespace

// With CDTitels up to id 3 and CompactDiscs up to id 9, the titles get 4 and 5 and the placements
// 10 to 13, and progress goes 25, 50, 75, 100, one step per placement of four. Compilations are
// stored with cd_type V and no artist, names arrive capitalised (singer two becomes Singer Two)
// and * fields become NULL.
TEST_F(ImportWrite, CompilationFileGoesIntoTheCatalogueWithTheReadIds)
{
    exec("insert into CompactDiscs (id) values (9); insert into CDTitels (id, titel) values (3, 'Old')");
    auto rows = readFile(ReadVerzamelGenest, compilations);
    std::vector<double> progress;
    const ImportWriteResult result = WriteImport(conn(), *rows, true, [&](double p) { progress.push_back(p); });
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.placements, 4);
    EXPECT_EQ(progress, (std::vector<double>{25, 50, 75, 100}));
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(table("select id, titel, artiest_id, cd_type, genre, hitjaar from CDTitels where id > 3 order by id"),
              (QStringList{"4|Summer Hits|NULL|V|NULL|NULL", "5|Winter Hits|NULL|V|NULL|NULL"}));
    EXPECT_EQ(table("select c.id, c.cdtitels_id, c.diskno, c.trackno, a.naam, t.titel, t.genre, t.hitjaar "
                    "from CompactDiscs c join Tracks t on t.id = c.track_id join Artiesten a on a.id = t.artiest_id "
                    "order by c.id"),
              (QStringList{"10|4|1|1|Band One|First Song|Pop|1999", "11|4|2|1|Singer Two|Second Song|NULL|NULL",
                           "12|4|2|2|Band Three|Third Song|Rock|NULL", "13|5|1|1|Band Four|Fourth Song|Jazz|1985"}));
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

// Ids kept at the top of the range by a conversion: the import takes the lowest free ones.
TEST_F(ImportWrite, IdsAtTheTopOfTheRangeLeaveTheLowestFreeIds)
{
    // CompactDiscs holds 2 and the id just below the maximum, so the three Summer Hits placements
    // land in 1, 3 and the maximum 9223372036854775807 and the Winter Hits one in 4, while the
    // titles take 1 and 3 around the stored 2.
    exec("insert into CDTitels (id, titel) values (9223372036854775807, 'Top'), (2, 'Two');"
         "insert into CompactDiscs (id) values (9223372036854775806), (2)");
    auto rows = readFile(ReadVerzamelGenest, compilations);
    ASSERT_TRUE(rows);
    EXPECT_EQ(WriteImport(conn(), *rows, true).outcome, Outcome::Written);
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(table("select id, titel from CDTitels order by id"),
              (QStringList{"1|Summer Hits", "2|Two", "3|Winter Hits", "9223372036854775807|Top"}));
    // The seeded discs have no title, so filtering on cdtitels_id leaves only the imported
    // placements.
    EXPECT_EQ(table("select id, cdtitels_id from CompactDiscs where cdtitels_id is not null order by id"),
              (QStringList{"1|1", "3|1", "4|3", "9223372036854775807|1"}));
}

TEST_F(ImportWrite, AlbumFileStoresTheAlbumArtist)
{
    // Album line layout: artist, title, then title*genre*year track lines; the title row keeps id
    // 2, the id the reading gave it, and carries the artist and cd_type E.
    auto rows = readFile(ReadEnkelPlat, {"Band One", "Greatest Songs", "First Song*Pop*1999", "Second Song**"});
    const ImportWriteResult result = WriteImport(conn(), *rows, false);
    EXPECT_EQ(result.placements, 2);
    EXPECT_EQ(table("select t.id, t.titel, a.naam, t.cd_type from CDTitels t join Artiesten a on a.id = t.artiest_id"),
              QStringList{"2|Greatest Songs|Band One|E"});
}

TEST_F(ImportWrite, EmptyRowsCommitNothing)
{
    // An empty recordset still counts as written, with nothing placed and no transaction left
    // open.
    auto rows = MakeImportRecordset();
    const ImportWriteResult result = WriteImport(conn(), *rows, true);
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.placements, 0);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

TEST_F(ImportWrite, CdAnsweredNoKeepsItsArtistsAndTracksOnly)
{
    // The stored album title differs from Summer Hits only in case, and answering No skips that
    // CD. Only Winter Hits gets a title (3) and a placement (4), yet the four new artists join the
    // stored one (5 in all) and all four tracks are written.
    exec("insert into Artiesten (id, naam) values (1, 'Someone');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'summer hits', 1, 'E')");
    auto rows = readFile(ReadVerzamelGenest, compilations);
    Messages().answers = {Answer::No};
    const ImportWriteResult result = WriteImport(conn(), *rows, true);
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.placements, 1);
    // An album of that title raises the compilation question too.
    ASSERT_EQ(Messages().shown.size(), 1);
    const dialogs::Message& question = Messages().shown[0];
    // The question quotes the title as read from the file, not the stored lower-case one, and
    // offers Yes/No/Cancel with the first button as default.
    EXPECT_EQ(question.text, compilationQuestion("Summer Hits"));
    EXPECT_EQ(question.icon, dialogs::Icon::Question);
    EXPECT_EQ(question.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(question.defaultButton, 0);
    EXPECT_EQ(count("Artiesten"), 5);
    EXPECT_EQ(count("Tracks"), 4);
    EXPECT_EQ(table("select id, titel from CDTitels order by id"), (QStringList{"1|summer hits", "3|Winter Hits"}));
    EXPECT_EQ(table("select id, cdtitels_id from CompactDiscs"), QStringList{"4|3"});
}

TEST_F(ImportWrite, CancelRollsEverythingBackAndAStartOverAsksAgain)
{
    exec("insert into CDTitels (id, titel, cd_type) values (1, 'Summer Hits', 'V');"
         "insert into CDTitels (id, titel, cd_type) values (2, 'Winter Hits', 'V')");
    auto rows = readFile(ReadVerzamelGenest, compilations);
    // Both titles are stored compilations, so each CD asks; Cancel on the second rolls back what
    // the first Yes wrote.
    Messages().answers = {Answer::Yes, Answer::Cancel};
    EXPECT_EQ(WriteImport(conn(), *rows, true).outcome, Outcome::Cancelled);
    EXPECT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(count("Artiesten") + count("Tracks") + count("CompactDiscs"), 0);
    EXPECT_EQ(count("CDTitels"), 2);
    EXPECT_EQ(conn().TransactionLevel(), 0);

    // The same recordset is written a second time; two Yes answers let all four placements in.
    Messages().shown.clear();
    Messages().answers = {Answer::Yes, Answer::Yes};
    const ImportWriteResult again = WriteImport(conn(), *rows, true);
    EXPECT_EQ(again.outcome, Outcome::Written);
    EXPECT_EQ(again.placements, 4);
    EXPECT_EQ(Messages().shown.size(), 2);
}

TEST_F(ImportWrite, AlbumQuestionOnlyForTheSameArtist)
{
    exec("insert into Artiesten (id, naam) values (1, 'Band One'); insert into Artiesten (id, naam) values (2, 'Other');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Greatest', 2, 'E')");
    // The stored Greatest belongs to Other, so a Band One album of that name asks nothing. The
    // second run finds the album the first run stored and asks, quoting artist and title as the
    // reading capitalised them.
    auto rows = readFile(ReadEnkelPlat, {"band one", "greatest", "Song**"});
    EXPECT_EQ(WriteImport(conn(), *rows, false).placements, 1);
    EXPECT_TRUE(Messages().shown.isEmpty());

    auto again = readFile(ReadEnkelPlat, {"band one", "greatest", "Other Song**"});
    Messages().answers = {Answer::Yes};
    EXPECT_EQ(WriteImport(conn(), *again, false).placements, 1);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, UIText("QuestImpAlbPart1") + "Band One" + UIText("QuestImpAlbPart2") +
                                            "Greatest" + UIText("QuestImpAlbPart3"));
}

TEST_F(ImportWrite, ArtistsAndTracksFollowTheCatalogueRules)
{
    // BAND ONE matches Band One regardless of case, and its stored track First Song is reused
    // without taking Pop or 1999. Twin and twin both match Twin, so artist 4 is made. The genre
    // R&B's is stored as R&b's, its quote kept.
    exec("insert into Artiesten (id, naam) values (1, 'BAND ONE');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 1, 'First Song', 'Blues', 1970);"
         "insert into Artiesten (id, naam) values (2, 'Twin'); insert into Artiesten (id, naam) values (3, 'twin')");
    auto rows = readFile(ReadVerzamelPlat, {"T", "Band One*First Song*Pop*1999", "Twin*Song*R&B's*"});
    EXPECT_EQ(WriteImport(conn(), *rows, true).placements, 2);
    // The differently written artist and its track are reused, the track keeps its genre and year.
    EXPECT_EQ(table("select id, artiest_id, titel, genre, hitjaar from Tracks order by id"),
              (QStringList{"1|1|First Song|Blues|1970", "2|4|Song|R&b's|NULL"}));
    // Two stored artists of one name make a third.
    EXPECT_EQ(table("select id, naam from Artiesten where id = 4"), QStringList{"4|Twin"});
}

TEST_F(ImportWrite, IdsTakenSinceTheReadingWriteNothing)
{
    auto rows = readFile(ReadVerzamelGenest, compilations);
    exec("insert into CDTitels (id, titel, cd_type) values (2, 'Meanwhile', 'V')");
    EXPECT_EQ(WriteImport(conn(), *rows, true).outcome, Outcome::Failed);
    // The reading handed out CDTitels ids 1 and 2 and CompactDiscs ids 1 to 4; a row taking one of
    // them since then makes the whole write fail with a message naming table and id.
    EXPECT_TRUE(ShownTexts().first().contains("CDTitels id 2 is already in use"));
    // Emptying CDTitels clears the first clash so the second run reaches the CompactDiscs check;
    // the one seeded disc is all that remains.
    exec("delete from CDTitels; insert into CompactDiscs (id) values (3)");
    Messages().shown.clear();
    EXPECT_EQ(WriteImport(conn(), *rows, true).outcome, Outcome::Failed);
    EXPECT_TRUE(ShownTexts().first().contains("CompactDiscs id 3 is already in use"));
    EXPECT_EQ(count("Artiesten") + count("Tracks") + count("CDTitels"), 0);
    EXPECT_EQ(count("CompactDiscs"), 1);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

TEST_F(ImportWrite, FailedStatementIsShownAndRolledBack)
{
    auto rows = readFile(ReadVerzamelGenest, compilations);
    // The trigger aborts the insert of placement 3 part way through the write, so the counts below
    // show the rollback.
    conn().Execute(
        "create trigger refuse before insert on CompactDiscs when new.id = 3 begin select raise(abort, 'refused'); end");
    const ImportWriteResult result = WriteImport(conn(), *rows, true);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // The database's own text comes first with no icon, then a message starting ADO-error: .
    ASSERT_GE(Messages().shown.size(), 2);
    EXPECT_TRUE(Messages().shown[0].text.contains("refused"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::None);
    EXPECT_TRUE(Messages().shown[1].text.startsWith("ADO-error: "));
    EXPECT_EQ(count("Artiesten") + count("Tracks") + count("CDTitels") + count("CompactDiscs"), 0);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}
