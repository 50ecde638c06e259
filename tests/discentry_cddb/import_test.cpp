// The import of a CDDB disc into the catalogue: checks, first and later discs, the shared rules.
#include "discentry/cddbimport.h"
#include "platform/db/connection.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/discentry_cddb/cddbfixture.h"
#include "tests/support/other_process.h"

namespace {

// Each test works on a catalogue database from CatalogueTest with English set as the language. The
// helpers read rows back as text and stand in for the title chooser.
class CddbImport : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        SetLanguageCode(LanguageEnglish);
    }
    QString scalar(const QString& sql, const db::Params& params = {})
    {
        // Returns the first value of a query, as text.
        return conn().Scalar(sql, params).toString();
    }
    // Placements of a title as "disc.track artist - title genre year" lines.
    QStringList placements(qint64 titleId)
    {
        // Joins each placement of the title to its track and its artist, ordered by disc and then
        // by track.
        db::Recordset rs = conn().OpenRecordset(
            QStringLiteral("select cd.diskno, cd.trackno, a.naam, t.titel, t.genre, t.hitjaar from CompactDiscs cd "
                           "join Tracks t on t.id = cd.track_id join Artiesten a on a.id = t.artiest_id "
                           "where cd.cdtitels_id = ? order by cd.diskno, cd.trackno"),
            {titleId});
        QStringList lines;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            lines << QStringLiteral("%1.%2 %3 - %4 %5 %6")
                         .arg(rs.Text("diskno"), rs.Text("trackno"), rs.Text("naam"), rs.Text("titel"),
                              rs.IsNull("genre") ? QStringLiteral("NULL") : rs.Text("genre"),
                              rs.IsNull("hitjaar") ? QStringLiteral("NULL") : rs.Text("hitjaar"));
        return lines;
    }
    // The row count of the four tables together. Tests compare it before and after a stopped
    // import to show nothing was left behind.
    qint64 totalRows() { return count("Artiesten") + count("CDTitels") + count("Tracks") + count("CompactDiscs"); }

    // The title `id` as the title chooser lists it; no id for 0.
    LoadedTitle listed(qint64 id, const QString& type)
    {
        // An id of 0 means the chooser picked nothing, and an empty LoadedTitle is returned.
        if (id == 0)
            return {};
        // The write mark of other connections is taken at the moment of listing. In the last test,
        // another process writes after this point.
        const db::Connection::WriteMark listedAt = conn().OthersWriteMark();
        // Type "V" lists the title as a compilation; any other type lists it as an album.
        return LoadedTitle::Listed(type == "V" ? LoadedTitle::Of::Compilation : LoadedTitle::Of::Album, id,
                                   scalar("select titel from CDTitels where id = ?", {id}), listedAt);
    }
    // Records what the title chooser was asked and answers `chosenId`.
    ChooseCdTitle chooser(qint64 chosenId)
    {
        // Each call is recorded in chooserAsked as "key|type", so tests can check whether the
        // import asked and with what.
        return [this, chosenId](const QString& key, const QString& type) {
            chooserAsked << key + u'|' + type;
            return listed(chosenId, type);
        };
    }
    QStringList chooserAsked;
};

TEST(CddbImportCheck, StopsOnTheFirstUnusableValueAndMarksMissingTexts)
{
    struct Case {
        const char* name;
        CddbImportData data;
        const char* key;
        bool incomplete;
    };
    const QList<QStringList> fullAlbum = {{"Song", "Pop", "1990"}};
    // Disc number and total are checked before the artist and title. Blank texts count as missing.
    // A track missing its title or artist does not stop the check; it only sets incomplete, with
    // no message key.
    const QList<Case> cases = {
        {"no disc number", AlbumData("A", "T", fullAlbum, ""), "MsgDiscNoEmpty", false},
        {"no total", AlbumData("A", "T", fullAlbum, "1", ""), "MsgTotalDiscsEmpty", false},
        {"disc 0", AlbumData("A", "T", fullAlbum, "0"), "MsgInvalidDiscNo", false},
        {"disc not a number", AlbumData("A", "T", fullAlbum, "one"), "MsgInvalidDiscNo", false},
        {"disc not whole", AlbumData("A", "T", fullAlbum, "1.5", "2"), "MsgInvalidDiscNo", false},
        {"total below disc", AlbumData("A", "T", fullAlbum, "3", "2"), "InvalidDiscValues", false},
        {"total not a number", AlbumData("A", "T", fullAlbum, "1", "x"), "InvalidDiscValues", false},
        {"album without artist", AlbumData(" ", "T", fullAlbum), "MsgArtistEmpty", false},
        {"album without title", AlbumData("A", "  ", fullAlbum), "MsgTitleEmpty", false},
        {"compilation without title", CompilationData("", {{"A", "Song"}}), "MsgCompTitleEmpty", false},
        {"album track without title", AlbumData("A", "T", {{"Song"}, {" "}}), "", true},
        {"compilation track without artist", CompilationData("T", {{"A", "Song"}, {" ", "Song"}}), "", true},
        {"compilation complete", CompilationData("T", {{"A", "Song"}}), "", false},
        {"disc 10 of 12", AlbumData("A", "T", fullAlbum, "10", "12"), "", false},
    };
    for (const Case& c : cases) {
        const CddbImportCheck check = CheckCddbImport(c.data);
        // An empty key means the data can be imported.
        EXPECT_EQ(check.messageKey, QLatin1String(c.key)) << c.name;
        EXPECT_EQ(check.incomplete, c.incomplete) << c.name;
    }
}

TEST_F(CddbImport, FirstCompilationWritesTitleArtistsTracksAndPlacements)
{
    // Two artists with the same name 'Twice' exist before the import.
    exec("insert into Artiesten (id, naam) values (1, 'Twice');insert into Artiesten (id, naam) values (2, 'Twice')");
    // Track 3 has blank texts and track 4 has empty ones. Both are stored with "?" as artist and
    // title, and with no genre or year.
    CddbImportData data = CompilationData("Hits '97", {{"New Band", "One", "Pop", "1997"},
                                                       {"New Band", "Two", "", "1996"},
                                                       {" ", " ", " ", ""},
                                                       {"", "", "", ""},
                                                       {"Twice", "O'Neil's", "R&B", "1995"}});
    data.genre = QStringLiteral("Pop");
    // A year with a leading space is still stored as the number 1997.
    data.year = QStringLiteral(" 1997");
    ASSERT_EQ(ImportCddbCompilation(conn(), data, chooser(0)), CddbImportResult::Imported);

    EXPECT_TRUE(Messages().shown.isEmpty()) << ShownTexts().join(u'|').toStdString();
    // The import ends its own transaction, whether it commits or rolls back, and leaves none open.
    EXPECT_EQ(conn().TransactionLevel(), 0);
    const db::Recordset title = conn().OpenRecordset(QStringLiteral("select * from CDTitels"));
    ASSERT_EQ(title.RecordCount(), 1);
    EXPECT_EQ(title.Text("titel"), QStringLiteral("Hits '97"));
    EXPECT_EQ(title.Text("cd_type"), QStringLiteral("V"));
    EXPECT_TRUE(title.IsNull("artiest_id"));
    EXPECT_EQ(title.Text("genre"), QStringLiteral("Pop"));
    EXPECT_EQ(title.Value("hitjaar").toInt(), 1997);
    const qint64 id = title.Value("id").toLongLong();
    EXPECT_EQ(placements(id), (QStringList{"1.1 New Band - One Pop 1997", "1.2 New Band - Two NULL 1996",
                                           "1.3 ? - ? NULL NULL", "1.4 ? - ? NULL NULL",
                                           "1.5 Twice - O'Neil's R&B 1995"}));
    EXPECT_EQ(scalar("select count(*) from Artiesten where naam = 'New Band'"), "1") << "the second track reuses it";
    EXPECT_EQ(scalar("select count(*) from Artiesten where naam = '?'"), "1") << "'?' is a normal name";
    EXPECT_EQ(scalar("select count(*) from Tracks where titel = '?'"), "1") << "and so is the track '?'";
    // With two 'Twice' rows no single artist matches, so a third is added.
    EXPECT_EQ(scalar("select count(*) from Artiesten where naam = 'Twice'"), "3") << "no unique match: added";
    // No placement gets a value in opmerking.
    EXPECT_EQ(scalar("select count(*) from CompactDiscs where opmerking is not null"), "0");
}

TEST_F(CddbImport, SameCompilationTitleIsImportedOnlyAfterYes)
{
    const CddbImportData data = CompilationData("HITS", {{"A", "One"}});
    // A compilation title 'Hits' already exists with id 7, and 'HITS' is taken as the same title
    // regardless of case.
    exec("insert into CDTitels (id, titel, cd_type) values (7, 'Hits', 'V')");
    Messages().answers = {dialogs::Answer::No};
    EXPECT_EQ(ImportCddbCompilation(conn(), data, chooser(0)), CddbImportResult::Stopped);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, UIText("QuestImportSameCompTitle"));
    EXPECT_EQ(Messages().shown[0].buttons, dialogs::Buttons::YesNo);
    // After No, only the existing title row remains, so nothing was written.
    EXPECT_EQ(totalRows(), 1);

    Messages().answers = {dialogs::Answer::Yes};
    EXPECT_EQ(ImportCddbCompilation(conn(), data, chooser(0)), CddbImportResult::Imported);
    EXPECT_EQ(placements(8), QStringList{"1.1 A - One NULL NULL"}) << "the new title takes max(id) + 1";
}

TEST_F(CddbImport, AlbumAsksAboutTheSameTitleOnlyForTheSameArtist)
{
    // A 'Hits' title already exists, but it belongs to artist 2.
    exec("insert into Artiesten (id, naam) values (1, 'Queen');insert into Artiesten (id, naam) values (2, 'Other');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Hits', 2, 'E')");
    CddbImportData data = AlbumData("queen", "Hits", {{"One", "Rock", "1981"}, {"Two", "Rock", "1981"}});
    data.genre = QStringLiteral("Rock");
    data.year = QStringLiteral("1981");
    ASSERT_EQ(ImportCddbAlbum(conn(), data, chooser(0)), CddbImportResult::Imported);
    EXPECT_TRUE(Messages().shown.isEmpty()) << "the other artist's album does not count";
    EXPECT_EQ(placements(2), (QStringList{"1.1 Queen - One Rock 1981", "1.2 Queen - Two Rock 1981"}))
        << "the existing artist is found without regard to case";
    // The concatenation shows that title 2 has artist 1, type E, genre Rock and year 1981.
    EXPECT_EQ(scalar("select artiest_id || cd_type || genre || hitjaar from CDTitels where id = 2"), "1ERock1981");

    // Importing the same album again now meets Queen's own 'Hits', and the No answer stops it.
    Messages().answers = {dialogs::Answer::No};
    const qint64 before = totalRows();
    EXPECT_EQ(ImportCddbAlbum(conn(), data, chooser(0)), CddbImportResult::Stopped);
    EXPECT_EQ(Messages().shown.value(0).text, UIText("QuestImportSameAlbum"));
    EXPECT_EQ(totalRows(), before);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

TEST_F(CddbImport, NewAlbumArtistIsRolledBackWithAFailedImport)
{
    // The second track's year "19x0" is not a number, so the write fails partway through the
    // import.
    const CddbImportData data = AlbumData("New Artist", "Title", {{"One", "", "1990"}, {"Two", "", "19x0"}});
    EXPECT_EQ(ImportCddbAlbum(conn(), data, chooser(0)), CddbImportResult::Stopped);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].title, UIText("MsgSysErr"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    // The system error text starts with an error number followed by a dash.
    EXPECT_TRUE(Messages().shown[0].text.startsWith(QString::number(int(0x80040E07u)) + u'-'))
        << Messages().shown[0].text.toStdString();
    EXPECT_EQ(totalRows(), 0) << "a year that is no number fails the whole import";
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

TEST_F(CddbImport, DiscWithoutTracksRollsBackItsTitle)
{
    // A compilation without tracks is refused, and the rollback leaves no row behind, not even the
    // title.
    EXPECT_EQ(ImportCddbCompilation(conn(), CompilationData("Empty", {}), chooser(0)), CddbImportResult::Stopped);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgNoTracks")});
    EXPECT_EQ(totalRows(), 0);
    EXPECT_EQ(conn().TransactionLevel(), 0);
}

TEST_F(CddbImport, LaterCompilationDiscFollowsTheStoredDiscs)
{
    // Disc 2 of 3 when no titles are stored at all stops without asking the chooser.
    EXPECT_EQ(ImportCddbCompilation(conn(), CompilationData("Box", {{"A", "x"}}, "2", "3"), chooser(5)),
              CddbImportResult::Stopped);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgCDTypeNotInDatabase")});
    EXPECT_TRUE(chooserAsked.isEmpty());

    // Box (id 1) holds discs 1 and 2 of 3; Box 12 (id 2) discs 1 to 9 of 12.
    exec("insert into Artiesten (id, naam) values (1, 'A');insert into Tracks (id, artiest_id, titel) values (1, 1, 'x');"
         "insert into CDTitels (id, titel, cd_type) values (1, 'Box', 'V');"
         "insert into CDTitels (id, titel, cd_type) values (2, 'Box 12', 'V');"
         "insert into CDTitels (id, titel, cd_type) values (3, 'Empty box', 'V');"
         "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL);insert into CompactDiscs values (2, 1, 2, 1, 1, NULL)");
    // Title 2 gets placements 11 to 19, which place track 1 as discs 1 to 9.
    for (int disc = 1; disc <= 9; ++disc)
        conn().Execute(QStringLiteral("insert into CompactDiscs values (?, 2, ?, 1, 1, NULL)"), {10 + disc, disc});
    struct Case {
        const char* name;
        CddbImportData data;
        qint64 chosen;
        CddbImportResult result;
        QString message;
        const char* asked;
    };
    // The expected next disc number sits between the two text parts: 3 for Box and 1 for a title
    // with no discs.
    const QString wrongNumber3 = UIText("MsgWrongDiscNumberPart1") + u'3' + UIText("MsgWrongDiscNumberPart2");
    const QString wrongNumber1 = UIText("MsgWrongDiscNumberPart1") + u'1' + UIText("MsgWrongDiscNumberPart2");
    // The cases run in order on one database. "chosen title" adds disc 3 to Box after "disc 2
    // again" was refused. For Box 12, disc 10 is accepted after 1 to 9 only because the numbers
    // are compared as numbers; as text, "9" sorts above "10". When no title has the disc's name,
    // the chooser is asked, and choosing nothing stops without a message.
    const QList<Case> cases = {
        {"disc 2 again", CompilationData("Box", {{"A", "x"}}, "2", "3"), 0, CddbImportResult::Stopped, wrongNumber3, ""},
        {"set already complete", CompilationData("Box", {{"A", "x"}}, "2", "2"), 0, CddbImportResult::Stopped,
         UIText("MsgTotalInSetAlreadyInDatabase"), ""},
        {"no such title, chooser cancelled", CompilationData("Boxes (CD 3)", {{"A", "x"}}, "3", "3"), 0,
         CddbImportResult::Stopped, "", "Boxes (CD 3)|V"},
        {"a title without discs takes disc 1 first", CompilationData("Empty box", {{"A", "x"}}, "2", "2"), 0,
         CddbImportResult::Stopped, wrongNumber1, ""},
        {"disc 10 of 12, compared as numbers", CompilationData("Box 12", {{"A", "y"}}, "10", "12"), 0,
         CddbImportResult::Imported, "", ""},
        {"chosen title", CompilationData("Boxes (CD 3)", {{"A", "x"}}, "3", "3"), 1, CddbImportResult::Imported, "",
         "Boxes (CD 3)|V"},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        chooserAsked.clear();
        EXPECT_EQ(ImportCddbCompilation(conn(), c.data, chooser(c.chosen)), c.result) << c.name;
        EXPECT_EQ(ShownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        EXPECT_EQ(chooserAsked.join(u','), QLatin1String(c.asked)) << c.name;
    }
    EXPECT_EQ(placements(2).last(), QStringLiteral("10.1 A - y NULL NULL"));
    EXPECT_EQ(placements(1).last(), QStringLiteral("3.1 A - x NULL NULL")) << "the existing track is placed again";
    EXPECT_EQ(count("CDTitels"), 3) << "a later disc writes no title";
    // Two tracks in all: 'x' is reused and 'y' is new.
    EXPECT_EQ(count("Tracks"), 2);
}

TEST_F(CddbImport, LaterAlbumDiscTakesTheAlbumArtistFound)
{
    // No artist 'Queen' is stored, so a later album disc cannot find its artist.
    EXPECT_EQ(ImportCddbAlbum(conn(), AlbumData("Queen", "Live", {{"x"}}, "2", "2"), chooser(0)),
              CddbImportResult::Stopped);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgFirstCD")}) << "no such artist";

    exec("insert into Artiesten (id, naam) values (1, 'Queen');insert into Artiesten (id, naam) values (2, 'Other');"
         "insert into Artiesten (id, naam) values (3, 'Twice');insert into Artiesten (id, naam) values (4, 'Twice');"
         "insert into Tracks (id, artiest_id, titel) values (1, 2, 'x');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Other Live', 2, 'E');"
         "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL);"
         // written on the program's own connection, so with their keys as its writes store them
         "update Artiesten set zoeknaam = foldkey(naam); update Tracks set zoektitel = foldkey(titel)");
    Messages().shown.clear();
    // With two artists named 'Twice' the artist is ambiguous, and the import stops.
    EXPECT_EQ(ImportCddbAlbum(conn(), AlbumData("Twice", "Live", {{"x"}}, "2", "2"), chooser(1)),
              CddbImportResult::Stopped);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgFirstCD")}) << "an artist name held twice";

    Messages().shown.clear();
    EXPECT_EQ(ImportCddbAlbum(conn(), AlbumData("Queen", "Live", {{"x"}}, "2", "2"), chooser(1)),
              CddbImportResult::Imported);
    // chooserAsked was never cleared, so the two stopped imports above asked nothing. Only this
    // import asked, with the disc title and type E.
    EXPECT_EQ(chooserAsked, QStringList{"Live|E"});
    EXPECT_EQ(placements(1), (QStringList{"1.1 Other - x NULL NULL", "2.1 Queen - x NULL NULL"}))
        << "the chosen title belongs to another artist; the tracks keep the disc's artist";
}

TEST_F(CddbImport, SharedTrackValuesChangeAtOnceOnlyWhenNoOtherTitleHoldsTheTrack)
{
    // Track 1 is on another title (1), track 2 only on the set's own title (2), track 3 the same.
    exec("insert into Artiesten (id, naam) values (1, 'A');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 1, 'Elsewhere', 'Pop', 1980);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (2, 1, 'Own', 'Pop', 1980);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (3, 1, 'Same', 'Pop', 1980);"
         "insert into CDTitels (id, titel, cd_type) values (1, 'Other', 'V');"
         "insert into CDTitels (id, titel, cd_type) values (2, 'Set', 'V');"
         "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL);insert into CompactDiscs values (2, 2, 1, 1, 2, NULL)");
    // Compared with the stored tracks: Elsewhere changes genre, Own changes genre and year, and
    // Same keeps Pop 1980.
    const CddbImportData data = CompilationData(
        "Set", {{"A", "Elsewhere", "Rock", "1980"}, {"A", "Own", "Rock", "1981"}, {"A", "Same", "Pop", "1980"}}, "2", "2");
    // The only question is answered No. Track 1 keeps Pop 1980, while track 2 changes without
    // asking because only the set's own title holds it.
    Messages().answers = {dialogs::Answer::No};
    ASSERT_EQ(ImportCddbCompilation(conn(), data, chooser(0)), CddbImportResult::Imported);
    ASSERT_EQ(Messages().shown.size(), 1) << "only the track held by another title asks";
    const dialogs::Message& question = Messages().shown[0];
    // The question text puts 1 and the artist A between its three parts.
    EXPECT_EQ(question.text, UIText("QuestUpdateTrackPart1") + u'1' + UIText("QuestUpdateTrackPart2") + u'A' +
                                 UIText("QuestUpdateTrackPart3"));
    EXPECT_EQ(question.title, QStringLiteral("Wijzigen track"));
    EXPECT_EQ(question.icon, dialogs::Icon::Question);
    // Track 2's new values also show in its disc 1 placement, because both placements share one
    // track row.
    EXPECT_EQ(placements(2), (QStringList{"1.1 A - Own Rock 1981", "2.1 A - Elsewhere Pop 1980",
                                          "2.2 A - Own Rock 1981", "2.3 A - Same Pop 1980"}));

    // An album asks under the program's title, and a Yes updates. Written on the program's own
    // connection, so with its key as its writes store it.
    exec("insert into CDTitels (id, titel, artiest_id, cd_type, zoektitel) values (3, 'Alb', 1, 'E', foldkey('Alb'));"
         "insert into CompactDiscs values (9, 3, 1, 1, 3, NULL)");
    Messages().shown.clear();
    Messages().answers = {dialogs::Answer::Yes};
    // Track 3 is now held by title 2 as well as this album, so changing its genre asks first, and
    // the Yes answer applies it.
    ASSERT_EQ(ImportCddbAlbum(conn(), AlbumData("A", "Alb", {{"Same", "Jazz", "1980"}}, "2", "2"), chooser(0)),
              CddbImportResult::Imported);
    ASSERT_EQ(Messages().shown.size(), 1);
    // The album's question has an empty title, unlike the compilation's.
    EXPECT_TRUE(Messages().shown[0].title.isEmpty());
    EXPECT_EQ(scalar("select genre from Tracks where id = 3"), "Jazz");
}

} // namespace

// The title a later disc joins is chosen in a dialog, while another program may delete it, and
// may make a new title that takes its id: then nothing is written and the user is told.
TEST_F(CddbImport, ALaterDiscOfATitleAnotherProcessDeletedIsNotImported)
{
    // Four titles, each with one disc holding track 1: two albums by Queen and two compilations.
    exec("insert into Artiesten (id, naam, zoeknaam) values (1, 'Queen', 'queen');"
         "insert into Tracks (id, artiest_id, titel, zoektitel) values (1, 1, 'x', 'x');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Live 1', 1, 'E'), (2, 'Live 2', 1, 'E'), "
         "(3, 'Box 1', NULL, 'V'), (4, 'Box 2', NULL, 'V');"
         "insert into CompactDiscs values (1, 1, 1, 1, 1, NULL), (2, 2, 1, 1, 1, NULL), (3, 3, 1, 1, 1, NULL), "
         "(4, 4, 1, 1, 1, NULL)");
    // The other program deletes the title once the chooser listed it, and may add another title
    // of the same type under its id, with one disc.
    const auto deletingChooser = [this](qint64 id, const char* thenAdds = "select 1") {
        // The default "select 1" adds nothing. The two insert scripts below put the deleted id
        // back through %1.
        return [this, id, thenAdds](const QString&, const QString& type) {
            const LoadedTitle chosen = listed(id, type);
            // Runs the delete in another process on the same database file, after listed has taken
            // its write mark.
            OtherProcess(DatabasePath())
                .exec(QStringLiteral("delete from CompactDiscs where cdtitels_id = %1; delete from CDTitels where id = %1;")
                          .arg(id) +
                      QString::fromLatin1(thenAdds).arg(id));
            return chosen;
        };
    };
    const char* addsCompilation = "insert into CDTitels (id, titel, cd_type) values (%1, 'Theirs', 'V');"
                                  "insert into CompactDiscs values (10, %1, 1, 1, 1, NULL)";
    const char* addsAlbum = "insert into CDTitels (id, titel, artiest_id, cd_type) values (%1, 'Theirs', 1, 'E');"
                            "insert into CompactDiscs values (11, %1, 1, 1, 1, NULL)";
    // The placement count before the four imports. Inside this test the name hides the helper of
    // the same name.
    const qint64 placements = count("CompactDiscs");
    // Titles 1 and 3 are only deleted. Titles 2 and 4 are deleted and then replaced under the same
    // id by a title of the same type with one disc.
    EXPECT_EQ(ImportCddbAlbum(conn(), AlbumData("Queen", "Live", {{"x"}}, "2", "2"), deletingChooser(1)),
              CddbImportResult::Stopped);
    EXPECT_EQ(ImportCddbCompilation(conn(), CompilationData("Box", {{"A", "x"}}, "2", "2"), deletingChooser(3)),
              CddbImportResult::Stopped);
    EXPECT_EQ(ImportCddbAlbum(conn(), AlbumData("Queen", "Live", {{"x"}}, "2", "2"), deletingChooser(2, addsAlbum)),
              CddbImportResult::Stopped);
    EXPECT_EQ(ImportCddbCompilation(conn(), CompilationData("Box", {{"A", "x"}}, "2", "2"),
                                    deletingChooser(4, addsCompilation)),
              CddbImportResult::Stopped);
    // All four imports stop with the same message, including the two whose id was taken again.
    EXPECT_EQ(ShownTexts(), QStringList(4, UIText("MsgTitleDeletedElsewhere")));
    // Four one-disc titles were deleted and two one-disc titles were added, a net of two fewer
    // placements. So none of the imports wrote a placement.
    EXPECT_EQ(count("CompactDiscs"), placements - 2) << "only what the other program deleted is gone";
    EXPECT_EQ(scalar("select group_concat(cdtitels_id || '.' || diskno, ' ') from CompactDiscs where id >= 10"),
              "4.1 2.1")
        << "the new titles hold their own disc and no other";
    // None of the four stops leaves a transaction open.
    EXPECT_EQ(conn().TransactionLevel(), 0);
}
