/*
 * Checks how ImportReading::Run turns a text file in each of four layouts into import rows. Each
 * test writes a fixture file, runs the reading against the catalogue connection and compares
 * either the rows, rendered by RowTexts, or the failing line number and check text. Ids continue
 * from those the catalogue holds, and reading writes nothing. File encodings, progress reports and
 * missing or empty files are covered too, and runCases drives lists of Case values through one
 * layout.
 */
#include "import/importreading.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "shell/uitext.h"
#include "tests/import/importfixtures.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

namespace {

using Outcome = ImportReading::Outcome;

// One reading of a fixture file: either the rows it makes, or the line it fails at with the
// text of the failed check (empty for a run-time failure).
struct Case {
    // failLine 0 marks a case that must read; any other value is the 1-based line the reading must
    // fail at.
    Case(const char* name, QStringList lines, QStringList rows, int failLine = 0, QString check = {})
        : name(name), lines(std::move(lines)), rows(std::move(rows)), failLine(failLine), check(std::move(check))
    {
    }
    const char* name;
    QStringList lines;
    // Expected RowTexts output, left empty for failing cases.
    QStringList rows;
    int failLine;
    // The UI text of the failed rule, or empty when the failure is a run-time one such as a file
    // that ends early.
    QString check;
};

class ReadLayouts : public CatalogueTest {
protected:
    // Every call rewrites the same file, so each case sees only its own lines; the default form is
    // UTF-8 with CR LF line ends.
    ImportReading::Result read(const ImportReading::Layout& layout, const QStringList& lines,
                               FileForm form = FileForm::Utf8CrLf)
    {
        const QString path = folder() + QStringLiteral("/import.txt");
        WriteFixture(path, lines, form);
        return ImportReading::Run(conn(), path, layout);
    }

    // SCOPED_TRACE names the case in any failure; an ASSERT in a reading case returns from
    // runCases and skips the cases after it.
    void runCases(const ImportReading::Layout& layout, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const ImportReading::Result result = read(layout, c.lines);
            if (c.failLine == 0) {
                ASSERT_EQ(result.outcome, Outcome::Read);
                EXPECT_EQ(RowTexts(*result.rows), c.rows);
                // A successful reading hands the recordset back positioned on its first record.
                EXPECT_EQ(result.rows->AbsolutePosition(), 1);
            } else {
                EXPECT_EQ(result.outcome, Outcome::Failed);
                EXPECT_EQ(result.lineNumber, c.failLine);
                EXPECT_EQ(result.checkText, c.check);
                // A failed reading returns no recordset at all.
                EXPECT_EQ(result.rows, nullptr);
            }
        }
    }
};

const QStringList layoutA = {"Summer Hits", "2", "1", "Band One", "First Song", "Pop", "1999",
                             "2", "singer two", "second song", "*", "*", "Band Three", "Third Song",
                             "Rock", "", "Winter Hits", "1", "1", "Band Four", "Fourth Song", "Jazz", "1985"};
// Each row is placement id | artist | track title | genre | year | CD title | title id | disc |
// track; on an empty catalogue both id series start at 1, and * or an empty line gives an empty
// field.
const QStringList layoutARows = {"1|Band One|First Song|Pop|1999|Summer Hits|1|1|1",
                                 "2|Singer Two|Second Song|||Summer Hits|1|2|1",
                                 "3|Band Three|Third Song|Rock||Summer Hits|1|2|2",
                                 "4|Band Four|Fourth Song|Jazz|1985|Winter Hits|2|1|1"};

} // namespace

TEST_F(ReadLayouts, CompilationBlocksInEveryFileForm)
{
    // Six encodings and line-end forms must all give identical rows.
    for (FileForm form : {FileForm::Utf8CrLf, FileForm::Utf8Lf, FileForm::Utf8BomLf, FileForm::Windows1252CrLf,
                          FileForm::Utf16LeBomCrLf, FileForm::Utf16BeBomCrLf}) {
        SCOPED_TRACE(int(form));
        const ImportReading::Result result = read(ReadVerzamelGenest, layoutA, form);
        ASSERT_EQ(result.outcome, Outcome::Read);
        EXPECT_EQ(RowTexts(*result.rows), layoutARows);
    }
    // Accented letters survive every encoding, also a file that mixes two.
    for (FileForm form : {FileForm::Utf8Lf, FileForm::Windows1252CrLf, FileForm::Utf16LeBomCrLf,
                          FileForm::Utf16BeBomCrLf, FileForm::Utf8FirstLineWindows1252}) {
        SCOPED_TRACE(int(form));
        // First letters are capitalised even when accented (björk becomes Björk), so a wrong
        // decoding would show in the expected text.
        const ImportReading::Result result =
            read(ReadVerzamelGenest, {"Été", "1", "1", "björk", "jóga", "*", "*"}, form);
        ASSERT_EQ(result.outcome, Outcome::Read);
        EXPECT_EQ(RowTexts(*result.rows), QStringList{"1|Björk|Jóga|||Été|1|1|1"});
    }
}

TEST_F(ReadLayouts, IdsFollowTheCatalogue)
{
    // Placement 7 and title 4 are stored, so the rows start at placement 8 under title 5, and the
    // fourth placement is 11 under title 6.
    exec("insert into CompactDiscs (id) values (7); insert into CDTitels (id, titel) values (4, 'x')");
    const ImportReading::Result result = read(ReadVerzamelGenest, layoutA);
    ASSERT_EQ(result.outcome, Outcome::Read);
    EXPECT_TRUE(RowTexts(*result.rows).first().startsWith("8|Band One"));
    EXPECT_TRUE(RowTexts(*result.rows).first().endsWith("|5|1|1"));
    EXPECT_TRUE(RowTexts(*result.rows).last().startsWith("11|"));
    EXPECT_TRUE(RowTexts(*result.rows).last().endsWith("|6|1|1"));
    EXPECT_EQ(count("CompactDiscs"), 1); // nothing written

    // Another program deleted title 9 alone: its placement still names it, so 9 is not free.
    exec("insert into CompactDiscs (id, cdtitels_id) values (8, 9)");
    // Placement 8 is now taken too, so the rows start at 9 and the title ids at 10.
    const ImportReading::Result after = read(ReadVerzamelGenest, layoutA);
    ASSERT_EQ(after.outcome, Outcome::Read);
    EXPECT_TRUE(RowTexts(*after.rows).first().startsWith("9|Band One"));
    EXPECT_TRUE(RowTexts(*after.rows).first().endsWith("|10|1|1"));
}

TEST_F(ReadLayouts, CompilationBlockCases)
{
    // Check texts come from the UI text table, so the cases follow the current language.
    const QString title = UIText("EmptyLineFoundTitle"), artist = UIText("EmptyLineFoundArtist"),
                  number = UIText("NumberNotFound"), year = UIText("InvalidYearFound");
    runCases(ReadVerzamelGenest,
             {
                 {"empty first line", {"", "1"}, {}, 1, title},
                 {"discs not a number", {"T", "x"}, {}, 2, number},
                 {"tracks not a number", {"T", "1", "two"}, {}, 3, number},
                 {"empty artist", {"T", "1", "1", "", "S", "*", "*"}, {}, 4, artist},
                 {"empty track title", {"T", "1", "1", "A", "", "*", "*"}, {}, 5, title},
                 {"year 1900", {"T", "1", "1", "A", "S", "*", "1900"}, {}, 7, year},
                 {"two-digit year", {"T", "1", "1", "A", "S", "*", "99"}, {}, 7, year},
                 {"year 1901", {"T", "1", "1", "A", "S", "", "1901"}, {"1|A|S||1901|T|1|1|1"}},
                 {"empty line at the end", layoutA + QStringList{""}, {}, 24, title},
                 {"file ends inside a block", {"T", "1", "1", "A"}, {}, 5, {}},
                 {"no rows at all", {"T", "0"}, {}, 2, {}},
                 {"quote in a title", {"T", "1", "1", "A", "say \"hi\"", "*", "*"}, {"1|A|Say ''hi''|||T|1|1|1"}},
                 // A disc without tracks takes no disc number; a block without rows still takes its id.
                 {"disc without tracks", {"T", "2", "0", "1", "A", "S", "*", "*"}, {"1|A|S|||T|1|1|1"}},
                 {"block without discs", {"T", "0", "U", "1", "1", "A", "S", "*", "*"}, {"1|A|S|||U|2|1|1"}},
             });
}

TEST_F(ReadLayouts, AlbumBlockCases)
{
    // Album blocks follow one another with no separator line: each starts with artist and title,
    // then a disc count, and each block takes the next title id (X 1, Y 2).
    runCases(ReadEnkelGenest,
             {
                 {"example", {"Band One", "Greatest Songs", "1", "2", "First Song", "Pop", "1999", "Second Song", "*", "*"},
                  {"1|Band One|First Song|Pop|1999|Greatest Songs|1|1|1", "2|Band One|Second Song|||Greatest Songs|1|1|2"}},
                 {"two albums",
                  {"a", "x", "1", "1", "s", "*", "*", "b", "y", "2", "1", "t", "*", "*", "1", "u", "*", "*"},
                  {"1|A|S|||X|1|1|1", "2|B|T|||Y|2|1|1", "3|B|U|||Y|2|2|1"}},
                 {"empty album artist", {"", "x"}, {}, 1, UIText("EmptyLineFoundArtist")},
                 {"empty album title", {"a", ""}, {}, 2, UIText("EmptyLineFoundTitle")},
                 {"empty track title", {"a", "x", "1", "1", "", "*", "*"}, {}, 5, UIText("EmptyLineFoundTitle")},
                 {"bad year", {"a", "x", "1", "1", "s", "*", "20x4"}, {}, 7, UIText("InvalidYearFound")},
             });
}

TEST_F(ReadLayouts, CompilationLineCases)
{
    const QString title = UIText("EmptyLineFoundTitle"), artist = UIText("EmptyLineFoundArtist"),
                  year = UIText("InvalidYearFound");
    // Title ids start at 2 on an empty catalogue, a lone * or an empty line moves to the next
    // disc, a repeated title continues the CD it names and a title with no track takes no id.
    // Blanks around fields are kept, only the first letter capitalised. Too few fields fail with
    // an empty check, and a year with a blank or a further field fails the year check.
    runCases(ReadVerzamelPlat,
             {
                 {"example",
                  {"Summer Hits", "Band One*First Song*Pop*1999", "singer two*second song**", "*",
                   "Band Three*Third Song*Rock*", "Winter Hits", "Band Four*Fourth Song*Jazz*1985"},
                  {"1|Band One|First Song|Pop|1999|Summer Hits|2|1|1", "2|Singer Two|Second Song|||Summer Hits|2|1|2",
                   "3|Band Three|Third Song|Rock||Summer Hits|2|2|1", "4|Band Four|Fourth Song|Jazz|1985|Winter Hits|3|1|1"}},
                 {"too few fields", {"T", "Band One*First Song"}, {}, 2, {}},
                 {"year with a further star", {"T", "A*S*G*1999*x"}, {}, 2, year},
                 {"blanks stay in the fields", {"T", " a * b * g *"}, {"1| A | B | G ||T|2|1|1"}},
                 {"blank before the year", {"T", "A*S*G* 1999"}, {}, 2, year},
                 {"track before any title", {"A*S*G*1999"}, {}, 1, title},
                 {"empty artist", {"T", "*S*G*1999"}, {}, 2, artist},
                 {"empty track title", {"T", "A**G*1999"}, {}, 2, title},
                 {"empty line at the end", {"T", "A*S**", ""}, {"1|A|S|||T|2|1|1"}},
                 {"same title merges", {"Hits", "a*b**", "Hits", "c*d**"}, {"1|A|B|||Hits|2|1|1", "2|C|D|||Hits|2|1|2"}},
                 {"two separators leave no empty disc", {"T", "a*b**", "", "*", "c*d**"},
                  {"1|A|B|||T|2|1|1", "2|C|D|||T|2|2|1"}},
                 {"title without tracks takes no id", {"T", "U", "a*b**"}, {"1|A|B|||U|2|1|1"}},
                 {"no track lines", {"T", "U"}, {}, 2, {}},
             });
}

TEST_F(ReadLayouts, AlbumLineCases)
{
    // The expected text is one fixed Dutch sentence rather than a UI text entry.
    const QString star = QStringLiteral("Hoofdtitel mag het teken * niet bevatten!");
    runCases(ReadEnkelPlat,
             {
                 {"example",
                  {"Band One", "Greatest Songs", "First Song*Pop*1999", "Second Song**", "", "Third Song*Rock*2001",
                   "Singer Two", "Quiet Album", "Only Song*Folk*1975"},
                  {"1|Band One|First Song|Pop|1999|Greatest Songs|2|1|1", "2|Band One|Second Song|||Greatest Songs|2|1|2",
                   "3|Band One|Third Song|Rock|2001|Greatest Songs|2|2|1", "4|Singer Two|Only Song|Folk|1975|Quiet Album|3|1|1"}},
                 {"track before any artist", {"Song*Pop*1999"}, {}, 1, UIText("EmptyLineFoundArtist")},
                 {"star in the album title", {"Band", "Best*Of", "Song**"}, {}, 2, star},
                 {"empty album title", {"Band", "", "Song**"}, {}, 3, UIText("EmptyLineFoundTitle")},
                 {"too few fields", {"Band", "Album", "Song*Pop"}, {}, 3, {}},
                 {"year rule", {"Band", "Album", "Song*Pop*1900"}, {}, 3, UIText("InvalidYearFound")},
                 // Two albums of one name by different artists are two CDs.
                 {"same title, other artist", {"A", "Hits", "s*g*", "B", "Hits", "t*g*"},
                  {"1|A|S|G||Hits|2|1|1", "2|B|T|G||Hits|3|1|1"}},
                 {"same artist and title continue", {"A", "Hits", "s**", "A", "Hits", "t**"},
                  {"1|A|S|||Hits|2|1|1", "2|A|T|||Hits|2|1|2"}},
             });
}

TEST_F(ReadLayouts, StarInAlbumTitleIsTheSameTextInBothLanguages)
{
    // The language is global state, so it is saved and set back; EXPECT rather than ASSERT keeps
    // the restore reachable.
    const int saved = LanguageCode();
    for (int language : {LanguageDutch, LanguageEnglish}) {
        SetLanguageCode(language);
        const ImportReading::Result result = read(ReadEnkelPlat, {"Band", "Best*Of", "Song**"});
        EXPECT_EQ(result.checkText, QStringLiteral("Hoofdtitel mag het teken * niet bevatten!"));
    }
    SetLanguageCode(saved);
}

TEST_F(ReadLayouts, ArtistLineAtTheEndReadsPastTheEndAndEndsNormally)
{
    // The trailing artist line makes the reading look past the last line for an album title: it
    // shows one File Error message yet still ends as a normal reading with the rows read so far.
    const ImportReading::Result result = read(ReadEnkelPlat, {"Band", "Album", "Song**", "Other Band"});
    ASSERT_EQ(result.outcome, Outcome::Read);
    EXPECT_EQ(RowTexts(*result.rows), QStringList{"1|Band|Song|||Album|2|1|1"});
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].title, QStringLiteral("File Error"));
}

TEST_F(ReadLayouts, MissingAndEmptyFilesGiveNoRows)
{
    std::vector<double> progress;
    const auto record = [&](double p) { progress.push_back(p); };
    // A missing file ends before any progress or message.
    EXPECT_EQ(ImportReading::Run(conn(), folder() + "/none.txt", ReadVerzamelGenest, record).outcome, Outcome::NoFile);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(Messages().shown.isEmpty());

    const QString empty = folder() + QStringLiteral("/empty.txt");
    WriteFixture(empty, {});
    // An empty file still reports progress 0 and 100 but yields no recordset.
    const ImportReading::Result result = ImportReading::Run(conn(), empty, ReadVerzamelGenest, record);
    EXPECT_EQ(result.outcome, Outcome::NoLines);
    EXPECT_EQ(result.rows, nullptr);
    EXPECT_EQ(progress, (std::vector<double>{0, 100}));
}

TEST_F(ReadLayouts, ProgressFollowsTheLinesRead)
{
    std::vector<double> progress;
    const QString path = folder() + QStringLiteral("/p.txt");
    WriteFixture(path, {"T", "1", "1", "A", "S", "G", "1999", "U"});
    // Eight lines; the last one starts a block that ends the file: line 9 reads past the end.
    const ImportReading::Result result =
        ImportReading::Run(conn(), path, ReadVerzamelGenest, [&](double p) { progress.push_back(p); });
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(progress, (std::vector<double>{0, 12.5, 25, 37.5, 62.5, 75, 87.5, 100}));
}
