#include "catalogue/frmcdlist.h"
#include "catalogue/platenbak.h"
#include "catalogue/reports.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/catalogue/window_helpers.h"

#include <QLocale>

namespace {

// The compilations report's titles, in the report's order.
QStringList ReportTitles(db::Connection& connection)
{
    const report::ShapedRecordset shaped = OpenCatalogueReport(connection, 0);
    QStringList titles;
    for (int row = 0; row < shaped.rows.RecordCount(); ++row)
        titles << shaped.rows.ValueAt(row, shaped.rows.FieldIndex(QStringLiteral("titel"))).toString();
    return titles;
}

// The records tree's artists of the letter groups, group after group.
QStringList TreeArtists(db::Connection& connection)
{
    QStringList names;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        for (const PlatenbakNode& artist : ArtistNodes(connection, QString(QChar(letter))))
            names << artist.text;
    return names;
}

} // namespace

// Under a locale without collation rules of its own (C, C.UTF-8, POSIX: a system with no locale
// set), a list sorts names as the catalogue does, accented letters beside their base letter, so
// that the lists, the reports and the records tree show one order.
TEST_F(CatalogueWindowTest, WithoutALocaleListsSortAsTheReportsAndTheRecordsTree)
{
    const QStringList names{"Zebra", "Ëlan", "eagle", "Örn", "Opera", "Élan", "Elan", "abc", "Oz"};
    for (int i = 0; i < names.size(); ++i) {
        exec(QStringLiteral("insert into Artiesten (id, naam) values (%1, '%2');"
                            "insert into CDTitels (id, titel, artiest_id, cd_type) values (%1, '%2', NULL, 'V')")
                 .arg(100 + i)
                 .arg(names[i]));
    }
    const QStringList titles{"abc",  "Best Of Decade", "eagle", "Elan", "Élan", "Ëlan",
                             "Hits 1990", "Opera", "Örn", "Oz", "Zebra"};
    const QStringList artists{"Abba", "abc", "abel", "eagle", "Elan", "Élan", "Ëlan", "Opera", "Örn", "Oz", "Zappa",
                              "Zebra"};
    const QLocale saved;
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        ASSERT_EQ(QLocale().language(), QLocale::C) << locale;
        EXPECT_EQ(ReportTitles(conn()), titles) << locale;
        EXPECT_EQ(TreeArtists(conn()), artists) << locale;
        frmCDList* w = OpenCatalogueWindow();
        // As filled (the rows come in order), sorted the other way round and back again.
        EXPECT_EQ(ListColumn(w->ColList, 2), titles) << locale;
        ClickHeader(w->ColList, 2);
        QStringList reversed(titles.rbegin(), titles.rend());
        EXPECT_EQ(ListColumn(w->ColList, 2), reversed) << locale;
        ClickHeader(w->ColList, 2);
        EXPECT_EQ(ListColumn(w->ColList, 2), titles) << locale;
        w->close();
    }
    QLocale::setDefault(saved);
}
