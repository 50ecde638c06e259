#include "tests/listview/listfixture.h"

#include "listview/celltexts.h"
#include "listview/listorder.h"
#include "platform/db/connection.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <numeric>

using rowscope::ColumnHeader;
using rowscope::ListItem;
using rowscope::RowscopeCTL;

namespace {

// Sorting follows the user's locale; these tests fix it to Dutch.
class SortTest : public ListTest {
protected:
    void SetUp() override
    {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        ListTest::SetUp();
    }
    void TearDown() override { QLocale::setDefault(saved); }

    QLocale saved;
};

std::vector<QStringView> Views(const QStringList& texts) { return {texts.begin(), texts.end()}; }

} // namespace

TEST_F(SortTest, ColumnClickTogglesOrChangesTheSortColumn)
{
    struct Case {
        bool sorted;
        int key, order, clicked, newKey, newOrder;
    };
    const Case cases[] = {
        {false, 0, 0, 2, 0, 0}, // not sorted: nothing changes
        {true, 0, 0, 1, 0, 1},  // the sort column: descending
        {true, 0, 1, 1, 0, 0},  // and back to ascending
        {true, 0, 1, 3, 2, 0},  // another column: ascending by it
        {true, 2, 0, 3, 2, 1},
    };
    Fill({"a", "b", "c"}, {{"1", "x", "z"}, {"2", "y", "w"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sorted " << c.sorted << " key " << c.key << " order " << c.order
                                        << " click " << c.clicked);
        list->SetSorted(c.sorted);
        list->SetSortKey(qint16(c.key));
        list->SetSortOrder(c.order);
        QList<int> raised;
        auto connection = QObject::connect(list, &RowscopeCTL::ColumnClick, [&](ColumnHeader* header) {
            raised << header->Index();
            EXPECT_EQ(list->SortKey(), c.newKey); // the host sees the new state
        });
        ClickHeader(c.clicked);
        QObject::disconnect(connection);
        EXPECT_EQ(raised, QList<int>{c.clicked});
        EXPECT_EQ(list->SortKey(), c.newKey);
        EXPECT_EQ(list->SortOrder(), c.newOrder);
    }
}

TEST_F(SortTest, HostHandlerOverridesTheNewSortState)
{
    Fill({"id", "naam"}, {{"1", "b"}, {"2", "c"}, {"3", "a"}});
    // The host switches sorting on itself and always wants ascending.
    QObject::connect(list, &RowscopeCTL::ColumnClick, [&](ColumnHeader* header) {
        list->SetSorted(true);
        list->SetSortKey(qint16(header->Index() - 1));
        list->SetSortOrder(rowscope::lvwAscending);
    });
    ClickHeader(2);
    EXPECT_EQ(ColumnTexts(*list, 1), QStringList({"a", "b", "c"}));
    ClickHeader(2); // the component turns it descending, the host back again
    EXPECT_EQ(list->SortOrder(), rowscope::lvwAscending);
    EXPECT_EQ(ColumnTexts(*list, 1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"3", "1", "2"}));
}

TEST_F(SortTest, TextIgnoresCaseInLocaleOrderAndWholeNumbersSortAsNumbers)
{
    struct Case {
        QStringList cells, ascending;
    };
    const QList<Case> cases = {
        {{"banaan", "Zebra", "éclair", "Appel", "appel2"}, {"Appel", "appel2", "banaan", "éclair", "Zebra"}},
        {{"10", "9", "100", "-1"}, {"-1", "9", "10", "100"}},
        {{"10", "", "2"}, {"", "2", "10"}},            // empty cells come first
        {{"10", "9", "x"}, {"10", "9", "x"}},          // one text: the whole column is text
        {{"1.5", "10", "2"}, {"1.5", "10", "2"}},      // not whole numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(',').toStdString());
        QList<QVariantList> rows;
        for (const QString& cell : c.cells)
            rows << QVariantList{cell};
        list->SetSorted(false);
        Fill({"a"}, rows);
        list->SetSorted(true);
        EXPECT_EQ(ColumnTexts(*list, 0), c.ascending);
        list->SetSortOrder(rowscope::lvwDescending);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(ColumnTexts(*list, 0), descending);
        list->SetSortOrder(rowscope::lvwAscending);
    }
}

TEST_F(SortTest, SortedListPlacesRefreshedRowsAndKeepsIndexesCurrent)
{
    list->SetSorted(true);
    list->SetSortKey(1);
    Fill({"id", "naam"}, {{"1", "c"}, {"2", "a"}, {"3", "b"}});
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"2", "3", "1"}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(list->ListItems().Item(i)->Index(), i);
}

TEST_F(SortTest, RefreshedListSortsItsNewValuesWhateverKeysItKept)
{
    list->SetSorted(true);
    list->SetSortKey(1);
    Fill({"id", "naam"}, {{"1", "c"}, {"2", "a"}, {"3", "b"}});
    // The same names beside other ids, then as many rows with other names.
    Fill({"id", "naam"}, {{"7", "c"}, {"8", "a"}, {"9", "b"}});
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"8", "9", "7"}));
    Fill({"id", "naam"}, {{"1", "b"}, {"2", "c"}, {"3", "a"}});
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"3", "1", "2"}));
    // A name edited in the list is the list's own: the next refresh sorts the set's names.
    list->ListItems().Item(1)->SetSubItems(1, "z");
    list->SetSorted(true);
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"1", "2", "3"}));
    Fill({"id", "naam"}, {{"1", "b"}, {"2", "c"}, {"3", "a"}});
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"3", "1", "2"}));
    list->SetSortOrder(rowscope::lvwDescending);
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"2", "1", "3"}));
}

TEST_F(SortTest, SelectionStaysWithItsRowsWhenTheListSorts)
{
    list->SetMultiSelect(true);
    Fill({"id", "naam"}, {{"1", "d"}, {"2", "c"}, {"3", "b"}, {"4", "a"}});
    ListItem* b = list->ListItems().Item(3);
    list->ListItems().Item(1)->SetSelected(true);
    list->SetSelectedItem(b);
    list->SetSorted(true);
    list->SetSortKey(1);
    EXPECT_EQ(ColumnTexts(*list, 1), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(list->SelectedItem(), b);
    QStringList selected;
    for (int i = 1; i <= 4; ++i)
        if (list->ListItems().Item(i)->Selected())
            selected << list->ListItems().Item(i)->SubItems(1);
    EXPECT_EQ(selected, QStringList({"b", "d"}));
    EXPECT_EQ(list->ListView()->selectionModel()->selectedRows().size(), 2);
}

TEST(ListOrder, WholeNumberText)
{
    for (const char* yes : {"0", "-12", "+7", " 42 ", "9223372036854775807"})
        EXPECT_TRUE(rowscope::IsWholeNumberText(QString(yes))) << yes;
    for (const char* no : {"", " ", "-", "1.0", "1e3", "12a", "0x10", "99999999999999999999"})
        EXPECT_FALSE(rowscope::IsWholeNumberText(QString(no))) << no;
}

TEST(ListOrder, WithoutCollationRulesTextsFollowTheCataloguesOrder)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const QStringList letters{"b", "A", "a", "C"};
    const rowscope::ColumnOrder order(Views(letters));
    auto sorted = [&](bool descending) {
        std::vector<int> positions{0, 1, 2, 3};
        order.Sort(positions, descending);
        return positions;
    };
    EXPECT_EQ(sorted(false), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(sorted(true), (std::vector<int>{3, 0, 1, 2}));

    // Repeated texts, and different texts equal without regard to case or as numbers, keep their
    // order both ways round.
    struct Case {
        QStringList texts;
        std::vector<int> ascending, descending;
    };
    const Case cases[] = {
        {{"b", "A", "a", "B", "a"}, {1, 2, 4, 0, 3}, {0, 3, 1, 2, 4}},
        {{" 2", "10", "", "2", "-1"}, {2, 4, 0, 3, 1}, {1, 0, 3, 4, 2}},
        // Past the eighth character; accented letters beside their base letter, after it when
        // all else is equal, and equal to their capitals.
        {{"abcdefghZ", "ABCDEFGHy", "abcdefgh", "Éa", "éB", "z", "Ea", "éa"},
         {2, 1, 0, 6, 3, 7, 4, 5},
         {5, 4, 3, 7, 6, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        const rowscope::ColumnOrder repeated(Views(c.texts));
        std::vector<int> positions(size_t(c.texts.size()));
        std::iota(positions.begin(), positions.end(), 0);
        std::vector<int> up = positions, down = positions;
        repeated.Sort(up, false);
        repeated.Sort(down, true);
        EXPECT_EQ(up, c.ascending) << c.texts.join(u'|').toStdString();
        EXPECT_EQ(down, c.descending) << c.texts.join(u'|').toStdString();
        // Texts shown in the order a sort gives are told to be in order, and their keys sort as
        // the full keys do; shown otherwise, they are not.
        for (const bool descending : {false, true}) {
            const std::vector<int>& shown = descending ? down : up;
            const auto inOrder = rowscope::ColumnOrder::IfInOrder(Views(c.texts), shown, descending);
            ASSERT_TRUE(inOrder.has_value()) << c.texts.join(u'|').toStdString();
            for (const bool other : {false, true}) {
                std::vector<int> again = shown;
                inOrder->Sort(again, other);
                EXPECT_EQ(again, other ? down : up) << c.texts.join(u'|').toStdString();
            }
        }
        std::vector<int> reversed(up.rbegin(), up.rend());
        EXPECT_FALSE(rowscope::ColumnOrder::IfInOrder(Views(c.texts), reversed, false).has_value());
    }
    QLocale::setDefault(saved);
}

// The texts a column sorts on are the texts it shows, whatever bytes the catalogue holds: a
// leading byte order mark, bytes that are not UTF-8, a character cut short.
TEST(ListOrder, SortTextsAreTheShownTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("texts.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // SQLite takes an empty file for an empty database
    file.close();
    db::Connection connection;
    connection.Open(path, {});
    const db::Recordset rs = connection.OpenRecordset(
        "select cast(x'efbbbf78' as text), cast(x'61efbbbf78' as text), cast(x'c3' as text), cast(x'78c3' as text), "
        "cast(x'fffe79' as text), cast(x'e282' as text), 'Ærø 𝄞', '', 12, null");
    rowscope::CellTexts texts;
    for (int field = 0; field < rs.FieldCount(); ++field) {
        QString units = QStringLiteral("before");
        texts.AppendText(rs, 0, field, units);
        EXPECT_EQ(units, "before" + texts.Text(rs, 0, field)) << field;
    }
}
