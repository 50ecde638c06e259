#include "platform/db/recordset.h"
#include "platform/db/dberror.h"
#include "tests/support/catalogue_fixture.h"

#include <gtest/gtest.h>
#include <numeric>
#include <thread>

TEST(Recordset, BuiltInMemoryEditedAndSorted)
{
    db::Recordset rs;
    rs.Append("Id", db::FieldType::Integer);
    rs.Append("Naam", db::FieldType::Text);
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.Value("naam"), db::DbError);
    const std::pair<int, const char*> rows[] = {{10, "beta"}, {2, "Alpha"}, {33, "gamma"}, {4, "alpha"}};
    for (auto [id, name] : rows) {
        rs.AddNew();
        rs.SetValue("id", qlonglong(id));
        rs.SetValue("NAAM", QString(name));
    }
    EXPECT_EQ(rs.RecordCount(), 4);

    rs.Sort("Id DESC");
    EXPECT_EQ(rs.Value("id").toInt(), 33);
    rs.Sort("naam, id");
    QStringList names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names << rs.Text("naam") + "/" + rs.Text("id");
    EXPECT_EQ(names, QStringList({"Alpha/2", "alpha/4", "beta/10", "gamma/33"}));

    rs.SetAbsolutePosition(2);
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_EQ(rs.Text("naam"), "beta");
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
}

// A snapshot keeps SQLite's values until asked; copies and subsets share them until one writes.
TEST_F(CatalogueTest, SnapshotValuesAndTheirCopies)
{
    db::Recordset rs = conn().OpenRecordset(
        "select column1 as n, column2 as t, column3 as r, column4 as b from (values "
        "(1, 'Ærø', 1.5, x'00ff'), (2, 'Ærø', null, null), (3, 'ærø', 2.5, x'00ff'), (4, '', 0.0, null))");
    ASSERT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.ValueAt(0, 0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.ValueAt(0, 1), QVariant(QStringLiteral("Ærø")));
    EXPECT_EQ(rs.ValueAt(0, 2), QVariant(1.5));
    EXPECT_EQ(rs.ValueAt(0, 3), QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_FALSE(rs.ValueAt(1, 2).isValid());
    EXPECT_EQ(rs.ValueAt(3, 1), QVariant(QString("")));
    // Equal exactly: the same characters and type; NULL equals only NULL.
    EXPECT_TRUE(rs.SameValue(0, 1, 1));
    EXPECT_FALSE(rs.SameValue(1, 2, 1)); // case counts
    EXPECT_TRUE(rs.SameValue(0, 2, 3));
    EXPECT_TRUE(rs.SameValue(1, 3, 3));
    EXPECT_FALSE(rs.SameValue(0, 1, 2));
    // And between two sets: the same query read twice, and a copy with one value changed.
    const db::Recordset again = conn().OpenRecordset(
        "select column1 as n, column2 as t, column3 as r, column4 as b from (values "
        "(1, 'Ærø', 1.5, x'00ff'), (2, 'Ærø', null, null), (3, 'ærø', 2.5, x'00ff'), (4, '', 0.0, null))");
    db::Recordset edited = again;
    edited.SetAbsolutePosition(4);
    edited.SetValue("t", QStringLiteral("x"));
    for (int row = 0; row < 4; ++row)
        for (int field = 0; field < 4; ++field) {
            EXPECT_TRUE(rs.SameValue(row, again, row, field)) << row << field;
            EXPECT_EQ(rs.SameValue(row, edited, row, field), row != 3 || field != 1) << row << field;
        }
    // A text read without making its value is the value's text, whatever bytes the file holds
    // (a byte order mark, bytes that are not UTF-8, a character cut short), and its length in
    // characters is told from its bytes when they are well formed: accents, a character beyond the
    // basic plane (two units).
    // A text set by the program reads the same way; NULL and numbers are not text.
    db::Recordset texts = conn().OpenRecordset(
        "select 'Ærø', '𝄞 clef', '', cast(x'efbbbf78' as text), cast(x'61efbbbf78' as text), cast(x'c3' as text), "
        "cast(x'78c3' as text), cast(x'fffe79' as text), cast(x'e282' as text), 'set', 12, 1.5, null");
    texts.SetValue("'set'", QStringLiteral("ωmega"));
    for (int field = 0; field < texts.FieldCount(); ++field) {
        const bool text = field < texts.FieldCount() - 3;
        QString units = QStringLiteral("before");
        EXPECT_EQ(texts.AppendText(0, field, units), text) << field;
        EXPECT_EQ(units, text ? "before" + texts.ValueAt(0, field).toString() : "before") << field;
        const bool wellFormed = field < 3 || field == 9;
        if (wellFormed || !text)
            EXPECT_EQ(texts.TextLength(0, field), text ? texts.ValueAt(0, field).toString().size() : -1) << field;
        // Asked only whether it passes a length, a text too short in bytes to pass it gives that length.
        EXPECT_EQ(texts.TextLength(0, field, 50), text ? 50 : -1) << field;
    }
    EXPECT_THROW(rs.ValueAt(4, 0), std::out_of_range);
    EXPECT_THROW(rs.ValueAt(0, 4), std::out_of_range);

    db::Recordset copy = rs;
    copy.SetAbsolutePosition(2);
    copy.SetValue("t", QStringLiteral("changed"));
    copy.Append("extra", db::FieldType::Integer);
    EXPECT_EQ(copy.Text("t"), "changed");
    EXPECT_TRUE(copy.IsNull("extra"));
    EXPECT_EQ(copy.ValueAt(3, 0).toInt(), 4);
    EXPECT_EQ(rs.ValueAt(1, 1), QVariant(QStringLiteral("Ærø"))); // the original kept its value
    EXPECT_EQ(rs.FieldCount(), 4);

    db::Recordset subset = rs.Rows({2, 0});
    ASSERT_EQ(subset.RecordCount(), 2);
    EXPECT_EQ(subset.Text("n"), "3");
    subset.MoveNext();
    EXPECT_EQ(subset.Text("t"), "Ærø");
    subset.AddNew();
    subset.SetValue("n", 9);
    EXPECT_EQ(subset.RecordCount(), 3);
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.Sort("n desc");
    EXPECT_EQ(rs.Value("n").toInt(), 4);
    EXPECT_EQ(subset.ValueAt(0, 0).toInt(), 3);
}

// Every row of a large set, and a set filled in the memory of one let go before.
TEST_F(CatalogueTest, LargeSetsKeepEveryRowWhateverMemoryTheyReuse)
{
    const QString rows = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) ";
    {
        const db::Recordset rs =
            conn().OpenRecordset(rows + "select i, 'same' as t, case when i % 2 = 1 then 'odd ' || i end as o from n");
        ASSERT_EQ(rs.RecordCount(), 2500);
        for (const int row : {0, 1, 1023, 1024, 2047, 2048, 2499}) {
            EXPECT_EQ(rs.ValueAt(row, 0).toInt(), row + 1);
            EXPECT_EQ(rs.ValueAt(row, 1), QVariant(QStringLiteral("same"))) << row;
            EXPECT_EQ(rs.ValueAt(row, 2), row % 2 == 0 ? QVariant(QStringLiteral("odd %1").arg(row + 1)) : QVariant())
                << row;
        }
    }
    const db::Recordset empty = conn().OpenRecordset(rows + "select i, null as t, null as o from n");
    for (const int row : {0, 1023, 1024, 2499})
        for (int field = 1; field < 3; ++field)
            EXPECT_FALSE(empty.ValueAt(row, field).isValid()) << row << field;
}

// Rows left out leave the store once most are gone; the rows kept, and copies made before, keep
// every value: texts shared between cells, empty texts, NULLs, numbers and values set since.
TEST_F(CatalogueTest, RowsLeftOutLeaveTheStoreWithTheirValues)
{
    db::Recordset rs = conn().OpenRecordset(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) "
        "select i, 'same' as s, 'own ' || i as o, case when i % 3 = 0 then '' end as e, i / 2.0 as r from n");
    for (int row = 0; row < 40; row += 4) {
        rs.SetAbsolutePosition(row + 1);
        rs.SetValue("o", QStringLiteral("set %1").arg(row + 1));
    }
    auto expected = [](int i, int field) -> QVariant {
        switch (field) {
        case 0: return qlonglong(i);
        case 1: return QStringLiteral("same");
        case 2: return (i - 1) % 4 == 0 ? QStringLiteral("set %1").arg(i) : QStringLiteral("own %1").arg(i);
        case 3: return i % 3 == 0 ? QVariant(QString("")) : QVariant();
        default: return i / 2.0;
        }
    };
    auto check = [&](const db::Recordset& set, const std::vector<int>& numbers, const char* which) {
        ASSERT_EQ(set.RecordCount(), int(numbers.size())) << which;
        for (int row = 0; row < set.RecordCount(); ++row)
            for (int field = 0; field < set.FieldCount(); ++field) {
                const QVariant value = set.ValueAt(row, field), want = expected(numbers[size_t(row)], field);
                EXPECT_TRUE(value.isValid() == want.isValid() && value == want) << which << " row " << row << " field " << field;
            }
    };
    std::vector<int> all(40);
    std::iota(all.begin(), all.end(), 1);
    const db::Recordset copy = rs;
    const db::Recordset subset = rs.Rows({39, 0});

    rs.KeepRows({38, 5, 6, 0, 17}); // 5 of 40 rows: the store keeps only these
    check(rs, {39, 6, 7, 1, 18}, "kept");
    EXPECT_TRUE(rs.SameValue(0, 4, 1)) << "a shared text is still the same text";
    rs.SetAbsolutePosition(2);
    rs.Delete();
    rs.Delete();
    check(rs, {39, 1, 18}, "after deletes");
    rs.AddNew();
    rs.SetValue("i", 99);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.ValueAt(3, 0).toInt(), 99);
    EXPECT_FALSE(rs.ValueAt(3, 1).isValid());
    check(copy, all, "copy");
    check(subset, {40, 1}, "subset");
    while (rs.RecordCount() > 0) {
        rs.MoveFirst();
        rs.Delete();
    }
    EXPECT_TRUE(rs.IsEOF());
    check(copy, all, "copy after all gone");
}

// Record sets live on the UI thread, so nothing guards their values: a set let go of on another
// thread stops the program at once rather than race the UI thread.
TEST(RecordsetDeathTest, ValuesFreedOnAnotherThreadStop)
{
    auto filled = [] {
        db::Recordset rs;
        rs.Append("n", db::FieldType::Integer);
        rs.AddNew();
        return rs;
    };
    filled(); // freed here, on the test's own thread, first
    EXPECT_DEATH(std::thread([&] { filled(); }).join(), "UI thread");
}
