// The quick search's query: criteria, patterns, years and the rows they find.
#include "catalogue/quicksearch.h"
#include "tests/search/search_fixture.h"

namespace {

// Each row as "artist|title|disc|track|CD title|genre|year|type".
QStringList Rows(db::Recordset rows)
{
    // Walks the recordset's cursor from first to EOF and joins every field's text with '|'. A null
    // genre or year becomes an empty field, as in "Abba|Waterloo|1|2|Gold|||Album".
    QStringList out;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        QStringList fields;
        for (int f = 0; f < rows.FieldCount(); ++f)
            fields << rows.Value(f).toString();
        out << fields.join(u'|');
    }
    return out;
}

// Only the titles of the rows.
QStringList Titles(const db::Recordset& rows)
{
    // Reads by row index rather than by the cursor and finds the title column by its name "titel",
    // so it works whatever order the columns come in.
    QStringList out;
    for (int r = 0; r < rows.RecordCount(); ++r)
        out << rows.ValueAt(r, rows.FieldIndex("titel")).toString();
    return out;
}

TEST_F(SearchTest, AllBoxesEmptyListsEveryPlacementInOrder)
{
    // Empty criteria give one row per CompactDiscs row, nine in all, ordered by artist, title,
    // disc and track. The two Dancing Queen placements follow CD title, Gold before Hits, and
    // cd_type 'E' shows as Album and 'V' as Compilation.
    const db::Recordset rows = RunQuickSearch(conn(), {});
    QStringList fields;
    for (int f = 0; f < rows.FieldCount(); ++f)
        fields << rows.FieldName(f);
    // The column names are checked here too, because Titles looks up "titel" by name.
    EXPECT_EQ(fields, QStringList({"artiest", "titel", "disk", "track", "verzamelcd", "genre", "hitjaar", "type"}));
    EXPECT_EQ(Rows(rows), QStringList({
                              "Abba|Dancing Queen|1|1|Gold|Pop|1976|Album",
                              "Abba|Dancing Queen|1|1|Hits|Pop|1976|Compilation",
                              "Abba|Waterloo|1|2|Gold|||Album",
                              "Baccara|Yes Sir, I Can Boogie|1|2|Hits|Disco|1977|Compilation",
                              "Cher|Believe|1|1|Anthology|Pop|1990|Album",
                              "Cher|Believe|2|1|Anthology|Pop|1990|Album",
                              "Cher|Believe|3|1|Anthology|Pop|1990|Album",
                              "Cher|Strong Enough|3|2|Anthology|Pop|1991|Album",
                              "Émile Zola|J'accuse \"live\"|1|3|Hits|Chanson|1900|Compilation",
                          }));
}

TEST_F(SearchTest, CriteriaFindTheirPlacements)
{
    using K = SearchKey;
    struct Case {
        const char* name;
        SearchCriteria criteria;
        QStringList titles;
    };
    // Each helper fills one field of a default SearchCriteria. fromUtf8 keeps accented literals
    // such as "ÉMILE ZOLA" intact.
    auto artist = [](const char* text, K key) { SearchCriteria c; c.artist = QString::fromUtf8(text); c.key = key; return c; };
    auto title = [](const char* text, K key) { SearchCriteria c; c.title = QString::fromUtf8(text); c.key = key; return c; };
    auto genre = [](const char* text, K key) { SearchCriteria c; c.genre = QString::fromUtf8(text); c.key = key; return c; };
    // Years are kept as the texts typed in the boxes; the query turns them into numbers, as the
    // bound-values test shows.
    auto years = [](const char* first, const char* last) { SearchCriteria c; c.firstYear = first; c.lastYear = last; return c; };
    // Conditions on two fields must both hold: only Strong Enough has an artist containing "cher"
    // and a title containing "strong".
    SearchCriteria both = artist("CHER", K::PartWord);
    both.title = "strong";
    const QStringList believe3{"Believe", "Believe", "Believe"};
    // Matching ignores letter case, so "b" begins only Baccara and "BA" ends Abba. A single filled
    // year matches that year alone, and a range includes both ends. Waterloo, with no genre or
    // year, never appears in a genre or year search. " " becomes "% %", which no genre contains.
    const Case cases[] = {
        {"a track on three discs gives three rows", title("believe", K::PartWord), believe3},
        {"part of a name", artist("ACC", K::PartWord), {"Yes Sir, I Can Boogie"}},
        {"begin of a name", artist("b", K::BeginWord), {"Yes Sir, I Can Boogie"}},
        {"end of a name, any case", artist("BA", K::EndWord), {"Dancing Queen", "Dancing Queen", "Waterloo"}},
        {"end of an accented name", artist("ZOLA", K::EndWord), {"J'accuse \"live\""}},
        {"full name, any case", artist("aBBA", K::FullWord), {"Dancing Queen", "Dancing Queen", "Waterloo"}},
        {"full name needs all of it", artist("Abb", K::FullWord), {}},
        {"accented capitals match small letters", artist("ÉMILE ZOLA", K::FullWord), {"J'accuse \"live\""}},
        {"accented capitals, part of a name", artist("ÉMI", K::BeginWord), {"J'accuse \"live\""}},
        {"an accent is not its base letter", artist("EMILE", K::BeginWord), {}},
        {"typed _ stays a wildcard", title("d_ncing", K::PartWord), {"Dancing Queen", "Dancing Queen"}},
        {"typed % stays a wildcard", title("Yes%boogie", K::FullWord), {"Yes Sir, I Can Boogie"}},
        {"genre, full", genre("POP", K::FullWord), {"Dancing Queen", "Dancing Queen", "Believe", "Believe", "Believe", "Strong Enough"}},
        {"blanks are a condition", genre(" ", K::PartWord), {}},
        {"artist and title together", both, {"Strong Enough"}},
        {"quotes stay text", title("x' or '1'='1", K::PartWord), {}},
        {"first year 1900 alone", years("1900", ""), {"J'accuse \"live\""}},
        {"1990 to 1990", years("1990", "1990"), believe3},
        {"last year alone", years("", "1991"), {"Strong Enough"}},
        {"a range", years("1976", "1977"), {"Dancing Queen", "Dancing Queen", "Yes Sir, I Can Boogie"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are compared in order, so the rows must come in the query's sort order, not
        // just as the same set.
        EXPECT_EQ(Titles(RunQuickSearch(conn(), c.criteria)), c.titles);
    }
}

TEST_F(SearchTest, UserTextsAndYearsAreBoundValues)
{
    SearchCriteria c;
    c.artist = "it's";
    c.title = "a\"b";
    c.genre = "Pop";
    c.firstYear = "1990";
    c.lastYear = "1995";
    c.key = SearchKey::BeginWord;
    // Only builds the SQL and its parameters; nothing is run against the connection.
    const BoundQuery query = QuickSearchQuery(c);
    // None of the typed texts or years may appear in the SQL text itself, so quotes in them can
    // never change the statement.
    EXPECT_FALSE(query.sql.contains("it's") || query.sql.contains("a\"b") || query.sql.contains("Pop") ||
                 query.sql.contains("1990"));
    // The parameters come in the order artist, title, genre, first year, last year. BeginWord adds
    // a trailing '%' to each text, and the years are passed as ints.
    EXPECT_EQ(query.params, db::Params({"it's%", "a\"b%", "Pop%", 1990, 1995}));
}

TEST(CheckYears, FilledYearsAreFourDigitsFrom1900AndInOrder)
{
    struct Case {
        const char* first;
        const char* last;
        YearCheck result;
    };
    const Case cases[] = {
        {"", "", YearCheck::Passed},
        {"1900", "", YearCheck::Passed},
        {"", "9999", YearCheck::Passed},
        {"1899", "", YearCheck::InvalidFirstYear},
        {"199", "", YearCheck::InvalidFirstYear},
        {"19900", "", YearCheck::InvalidFirstYear},
        {"    ", "", YearCheck::InvalidFirstYear},
        {"19a0", "", YearCheck::InvalidFirstYear},
        {"", "1899", YearCheck::InvalidLastYear},
        {"1990", "199", YearCheck::InvalidLastYear},
        {"1899", "1800", YearCheck::InvalidFirstYear},
        {"1990", "1990", YearCheck::Passed},
        {"1991", "1990", YearCheck::FirstYearAfterLastYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.last);
        EXPECT_EQ(CheckYears(c.first, c.last), c.result);
    }
}

TEST(LikePattern, EachSearchKeyBuildsItsPattern)
{
    EXPECT_EQ(LikePattern("ab", SearchKey::PartWord), "%ab%");
    EXPECT_EQ(LikePattern("ab", SearchKey::BeginWord), "ab%");
    EXPECT_EQ(LikePattern("ab", SearchKey::EndWord), "%ab");
    EXPECT_EQ(LikePattern("a_b%", SearchKey::FullWord), "a_b%");
}

} // namespace
