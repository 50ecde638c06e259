/*
 * Tests that a row copier takes the current row of a query on one connection and writes it through
 * a parameterised insert on another. Each Read must come before the Insert that writes it. The
 * listed field names fill the placeholders in order, matched to the query's columns whatever their
 * case. The copied catalogue is compared with its source through one query that renders every
 * cell, and errors are compared by their DbError numbers.
 */
#include "platform/db/connection.h"
#include "platform/db/rowcopy.h"
#include "shell/cataloguefile.h"
#include "tests/support/catalogue_fixture.h"

using db::DbError;

namespace {

// Folds every row into one string of each column's storage type and quoted value, so a single
// comparison checks both. For example, integer 2 and real 2.5 read differently, and so do a text
// and a blob with the same bytes.
const char* kEveryColumn = "select group_concat(typeof(titel) || ':' || quote(titel) || '|' || quote(artiest_id) || '|' || "
                           "quote(cd_type) || '|' || quote(genre) || '|' || typeof(hitjaar) || ':' || quote(hitjaar), "
                           "'/') from (select * from CDTitels order by id)";

// Returns the number of the DbError that work throws, or 0 when work returns normally; any other
// exception passes through.
int ErrorNumber(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Every kind of value arrives as the source holds it, also where it does not suit the column:
// text with accents, an empty text beside NULL, a blob in a text column, a fraction in a number.
TEST_F(CatalogueTest, RowCopyCarriesEveryValueAsTheEngineHoldsIt)
{
    const QString sourcePath = folder() + "/bron.qvl";
    // The source is a second file with the same tables as the fixture's connection, so the same
    // insert fits both.
    ASSERT_TRUE(CopyEmptyCatalogue(sourcePath));
    db::Connection source;
    source.Open(sourcePath, CatalogueTables());
    // The value 9007199254740993 is larger than a double can hold exactly, so it only survives if
    // it is carried as an integer.
    source.Execute("insert into CDTitels (id, titel, artiest_id, cd_type, genre, hitjaar) values "
                   "(1, 'Zoë Bélanger', NULL, 'V', '', 1999), (2, x'00ff41', 3, 'E', NULL, 2.5), "
                   "(3, '坂本九', 9007199254740993, NULL, 'Pop', NULL)");

    db::RowCopy rows(source, "select * from CDTitels order by id", conn(),
                     "insert into CDTitels (id, titel, artiest_id, cd_type, genre, hitjaar) values (?, ?, ?, ?, ?, ?)",
                     {"ID", "Titel", "artiest_id", "CD_TYPE", "genre", "hitjaar"});
    for (int row = 0; row < 3; ++row) {
        rows.Read();
        rows.Insert();
    }
    // All three source rows have been read, so a fourth Read has no current row.
    EXPECT_EQ(ErrorNumber([&] { rows.Read(); }), db::NoCurrentRecordError().number()) << "no row left";
    EXPECT_EQ(conn().Scalar(kEveryColumn).toString(), source.Scalar(kEveryColumn).toString());

    // The select has no column naam, so Read itself fails, before any insert.
    db::RowCopy missing(source, "select id from CDTitels", conn(), "insert into Artiesten (naam) values (?)", {"naam"});
    EXPECT_EQ(ErrorNumber([&] { missing.Read(); }), db::ItemNotFoundError("naam").number());
    db::RowCopy refused(source, "select * from CDTitels", conn(),
                        "insert into CDTitels (id, titel, artiest_id, cd_type, genre, hitjaar) values (?, ?, ?, ?, ?, ?)",
                        {"id", "titel", "artiest_id", "cd_type", "genre", "hitjaar"});
    refused.Read();
    // The target already holds ids 1 to 3 from the first copy, so the engine refuses the insert
    // and the count stays 3.
    EXPECT_NE(ErrorNumber([&] { refused.Insert(); }), 0) << "the id is taken";
    EXPECT_EQ(count("CDTitels"), 3);
}
