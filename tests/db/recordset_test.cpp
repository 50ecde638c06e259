#include "platform/db/recordset.h"
#include "platform/db/dberror.h"

#include <gtest/gtest.h>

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
