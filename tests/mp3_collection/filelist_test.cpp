/*
 * Checks the numbered file list of the MP3 collection, where column 0 holds a 1-based number and
 * column 1 a name, and moving, deleting and appending rows must leave the numbers running 1, 2, 3
 * without gaps. It also checks how paths are made relative to the collection folder and joined
 * back, with paths outside the folder refused, and which edits count as a change against a
 * snapshot. The two helpers build a list by appending names in order and read the names back,
 * checking each row's number on the way.
 */
#include "mp3/filelist.h"

#include <gtest/gtest.h>

namespace {

db::Recordset listOf(const QStringList& names)
{
    db::Recordset list = mp3::NewFileList();
    for (const QString& name : names)
        mp3::AppendFile(list, name);
    return list;
}

QStringList namesOf(const db::Recordset& list)
{
    QStringList names;
    for (int row = 0; row < list.RecordCount(); ++row) {
        // Column 0 must read 1, 2, 3 in row order, so any gap or duplicate left by an edit fails
        // here, inside whichever test called namesOf.
        EXPECT_EQ(list.ValueAt(row, 0).toInt(), row + 1);
        names << list.ValueAt(row, 1).toString();
    }
    return names;
}

} // namespace

TEST(FileList, MoveRowPutsTheRowAtTheTargetAndKeepsNumbersWithoutGaps)
{
    // Source and target are 1-based positions; {2, 4} takes out "2" and reinserts it at position
    // 4, so "3" and "4" move up and the names read 1 3 4 2 5, while {3, 3} changes nothing.
    struct Case {
        int source, target;
        QStringList expected;
    } cases[] = {{2, 4, {"1", "3", "4", "2", "5"}},
                 {4, 2, {"1", "4", "2", "3", "5"}},
                 {2, 5, {"1", "3", "4", "5", "2"}},
                 {5, 1, {"5", "1", "2", "3", "4"}},
                 {3, 3, {"1", "2", "3", "4", "5"}}};
    for (const Case& c : cases) {
        // A fresh list per case, because MoveRow changes the list in place.
        db::Recordset list = listOf({"1", "2", "3", "4", "5"});
        mp3::MoveRow(list, c.source, c.target);
        EXPECT_EQ(namesOf(list), c.expected) << c.source << " -> " << c.target;
    }
}

TEST(FileList, DeleteRowsRenumbersTheRowsBehind)
{
    db::Recordset list = listOf({"a", "b", "c", "d", "e"});
    // Rows are 1-based and may be given in any order; "b" and "d" go, and the three remaining rows
    // are numbered 1 to 3 again.
    mp3::DeleteRows(list, {4, 2});
    EXPECT_EQ(namesOf(list), (QStringList{"a", "c", "e"}));
}

TEST(FileList, RelativeNamesStayInsideTheFolder)
{
    EXPECT_EQ(mp3::RelativeName("/music/x", "/music/x/a.mp3"), "a.mp3");
    EXPECT_EQ(mp3::RelativeName("/music/x", "/music/x/sub/b.mp3"), "sub/b.mp3");
    EXPECT_EQ(mp3::RelativeName("/", "/a.mp3"), "a.mp3");
    EXPECT_EQ(mp3::RelativeName("/music/x/", "/music/x/a.mp3"), "a.mp3");
    // A folder whose name merely contains the collection folder's, or differs in case, is not it.
    EXPECT_EQ(mp3::RelativeName("/music/x", "/music/xy/a.mp3"), "");
    EXPECT_EQ(mp3::RelativeName("/music/x", "/other/music/x/a.mp3"), "");
    EXPECT_EQ(mp3::RelativeName("/music/x", "/Music/x/a.mp3"), "");

    EXPECT_EQ(mp3::FullPath("/music/x", "sub/b.mp3"), "/music/x/sub/b.mp3");
    EXPECT_EQ(mp3::FullPath("/", "a.mp3"), "/a.mp3");
    // Parent-folder steps and absolute names give an empty result, but two dots inside a file name
    // are kept as part of it.
    EXPECT_EQ(mp3::FullPath("/music/x", "../y/a.mp3"), "");
    EXPECT_EQ(mp3::FullPath("/music/x", "/etc/passwd"), "");
    EXPECT_EQ(mp3::FullPath("/music/x", "a..b.mp3"), "/music/x/a..b.mp3");
}

TEST(FileList, OnlyNumbersAndNamesCountAsAChange)
{
    const db::Recordset snapshot = listOf({"a", "b"});
    db::Recordset list = snapshot;
    list.MoveFirst();
    // Changing a column other than number and name is ignored by HasRecordSetChanged.
    list.SetValue(QStringLiteral("Album"), QStringLiteral("other tag"));
    EXPECT_FALSE(mp3::HasRecordSetChanged(list, snapshot));
    mp3::MoveRow(list, 2, 1);
    EXPECT_TRUE(mp3::HasRecordSetChanged(list, snapshot));
    // Deleting "a" and appending it again gives b, a, numbered 1 and 2, so the same names in
    // another order count as a change, as does a shorter list.
    db::Recordset readded = snapshot;
    mp3::DeleteRows(readded, {1});
    mp3::AppendFile(readded, "a");
    EXPECT_TRUE(mp3::HasRecordSetChanged(readded, snapshot));
    EXPECT_TRUE(mp3::HasRecordSetChanged(listOf({"a"}), snapshot));
}
