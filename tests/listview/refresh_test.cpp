/*
 * Tests how Refresh rebuilds the list from its data source: column captions and widths, row and
 * sub-item texts, the PostRefresh signal, scroll positions, hidden columns, row height and
 * sorting. Most tests go through the ListTest fixture's Fill helper, which loads rows into the
 * fixture's list and refreshes it. Widths are held in twips and the header shows them in pixels at
 * 15 twips a pixel, so width checks look at both values. A test that needs a control with no data
 * source builds a fresh one on the fixture's host.
 */
#include "tests/listview/listfixture.h"

#include "platform/db/dberror.h"

#include <QScrollBar>
#include <QSignalSpy>

using rowscope::RowscopeCTL;

using RefreshTest = ListTest;

// Each column is as wide as its longest text in characters, caption included, at 181.5 twips a
// character: "Id" holds "abcdefgh", so 8 × 181.5 = 1452 twips, which the header shows as 1452 / 15
// = 96.8, rounded to 97 pixels.
TEST_F(RefreshTest, ColumnWidthsComeFromCaptionsAndLongestTexts)
{
    struct Case {
        const char* field;
        QVariantList values;
        float width; // twips, at 181.5 twips a character
    };
    const QList<Case> cases = {
        {"Titel", {"ab", "abc"}, 907.5f},                          // the caption is the longest
        {"Id", {"abcdefgh", "a"}, 1452.0f},                         // a longer value widens
        {"Genre", {QVariant(), QVariant()}, 907.5f},                // NULL never widens
        {"Jaar", {qint64(19999), qint64(7)}, 907.5f},               // numbers count their digits
        {"X", {QString(), "abc"}, 544.5f},                          // empty text is no wider than nothing
    };
    // The cases are turned into two records with one field per case, so every column fills in a
    // single refresh.
    QStringList fields;
    QList<QVariantList> rows(2);
    for (const Case& c : cases) {
        fields << c.field;
        rows[0] << c.values[0];
        rows[1] << c.values[1];
    }
    // The spy exists before Fill, so the one refresh that Fill performs is counted.
    QSignalSpy refreshed(list, &RowscopeCTL::PostRefresh);
    Fill(fields, rows);

    ASSERT_EQ(list->ColumnHeaders().Count(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].field);
        // Column headers count from 1, while header sections count from 0.
        rowscope::ColumnHeader* column = list->ColumnHeaders().Item(i + 1);
        EXPECT_EQ(column->Text(), cases[i].field);
        EXPECT_FLOAT_EQ(column->Width(), cases[i].width);
        EXPECT_EQ(list->ListView()->header()->sectionSize(i), int(std::nearbyint(cases[i].width / 15)));
    }
    EXPECT_EQ(refreshed.count(), 1);
    ASSERT_EQ(list->ListItems().Count(), 2);
    // Field 1 is the item's Text and the later fields are SubItems counted from 1. The NULL Genre
    // cell shows as an empty string and the number shows as its digits.
    EXPECT_EQ(list->ListItems().Item(1)->Text(), "ab");
    EXPECT_EQ(list->ListItems().Item(1)->SubItems(1), "abcdefgh");
    EXPECT_EQ(list->ListItems().Item(1)->SubItems(2), "");
    EXPECT_EQ(list->ListItems().Item(1)->SubItems(3), "19999");
}

TEST_F(RefreshTest, NullInTheFirstFieldShowsEmptyText)
{
    Fill({"id", "naam"}, {{QVariant(), "Abba"}, {"2", QVariant()}});
    EXPECT_EQ(list->ListItems().Item(1)->Text(), "");
    EXPECT_EQ(list->ListItems().Item(1)->SubItems(1), "Abba");
    EXPECT_EQ(list->ListItems().Item(2)->SubItems(1), "");
    // The id column is only as wide as its two-letter caption, because NULL adds no width and "2"
    // is narrower.
    EXPECT_FLOAT_EQ(list->ColumnHeaders().Item(1)->Width(), 2 * 181.5f);
}

TEST_F(RefreshTest, EmptyRecordsetGivesColumnsAndNoRows)
{
    // The first fill leaves a row and a column behind, so the next fill must clear them and still
    // build columns from the new fields.
    Fill({"a"}, {{"old row"}});
    QSignalSpy refreshed(list, &RowscopeCTL::PostRefresh);
    Fill({"id", "titel"}, {});
    EXPECT_EQ(list->ColumnHeaders().Count(), 2);
    // With no rows the caption alone sets the width: "titel" has 5 characters, so 5 × 181.5 =
    // 907.5 twips.
    EXPECT_FLOAT_EQ(list->ColumnHeaders().Item(2)->Width(), 5 * 181.5f);
    EXPECT_EQ(list->ListItems().Count(), 0);
    EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(RefreshTest, WithoutDataSourceFailsAfterEmptyingAndRaisesNothing)
{
    QSignalSpy refreshed(list, &RowscopeCTL::PostRefresh);
    // A control made on the fixture's host has no data source, so its Refresh throws a DbError
    // carrying the number checked below, and neither control raises PostRefresh.
    RowscopeCTL fresh(&host);
    QSignalSpy freshRefreshed(&fresh, &RowscopeCTL::PostRefresh);
    try {
        fresh.Refresh();
        FAIL() << "Refresh without a data source succeeded";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.number(), 3704);
    }
    EXPECT_EQ(freshRefreshed.count(), 0);
    EXPECT_EQ(fresh.ListItems().Count(), 0);
    EXPECT_EQ(fresh.ColumnHeaders().Count(), 0);
    EXPECT_EQ(refreshed.count(), 0);
}

TEST_F(RefreshTest, HostRecordsetPastItsLastRowStillShowsEveryRow)
{
    auto set = MakeRecordset({"id"}, {{"1"}, {"2"}, {"3"}});
    // Moving past the last row puts the host's cursor at EOF before the list reads from it.
    set->MoveLast();
    set->MoveNext();
    ASSERT_TRUE(set->IsEOF());
    list->SetDataSource(set);
    list->Refresh();
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(set->IsEOF()); // the host's own cursor is left where it was
    EXPECT_EQ(list->DataSource(), set);
}

TEST_F(RefreshTest, SecondRefreshWithoutNewAssignmentShowsEveryRowAgain)
{
    Fill({"id"}, {{"1"}, {"2"}});
    QSignalSpy refreshed(list, &RowscopeCTL::PostRefresh);
    list->Refresh();
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"1", "2"}));
    EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(RefreshTest, RefreshShowsTheFirstRowsAndColumnsAgain)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 400; ++i)
        rows << QVariantList{QString::number(i), QString(200, u'x')};
    Fill({"id", "lang"}, rows);
    QCoreApplication::processEvents(); // the view lays out its scroll ranges
    QScrollBar* down = list->ListView()->verticalScrollBar();
    QScrollBar* across = list->ListView()->horizontalScrollBar();
    // The ASSERTs below confirm that the scroll values took, so the zeros after Refresh show a
    // real reset and not an empty range.
    down->setValue(150);
    across->setValue(300);
    ASSERT_EQ(down->value(), 150);
    ASSERT_EQ(across->value(), 300);
    list->Refresh();
    EXPECT_EQ(down->value(), 0);
    EXPECT_EQ(across->value(), 0);
}

TEST_F(RefreshTest, ZeroWidthColumnStaysHiddenAfterRefreshAndReapply)
{
    Fill({"id", "titel"}, {{"17", "Abbey Road"}});
    QHeaderView* header = list->ListView()->header();
    // A width of 0 hides header section 0, so column 2 starts at the left edge of the viewport.
    list->ColumnHeaders().Item(1)->SetWidth(0);
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_EQ(header->sectionViewportPosition(1), 0); // the next column starts at the left edge

    // Refresh rebuilds every column, so the host must set the zero width again to hide the id.
    list->Refresh();
    EXPECT_FALSE(header->isSectionHidden(0)); // rebuilt at its text width until the host hides it again
    list->ColumnHeaders().Item(1)->SetWidth(0);
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_EQ(header->sectionViewportPosition(1), 0);
    EXPECT_FLOAT_EQ(list->ColumnHeaders().Item(1)->Width(), 0.0f);
    EXPECT_EQ(list->ListItems().Item(1)->Text(), "17"); // the hidden id is still there to read
}

TEST_F(RefreshTest, WidthsKeepTheirTwipsAndNarrowColumnsHaveNoMinimum)
{
    Fill({"a", "b"}, {{"x", "y"}});
    // Twips become pixels by dividing by 15 and rounding: 75 gives 5, and 1000 gives 66.7, shown
    // as 67. Width still keeps 1000 rather than 67 × 15 = 1005, no pixel minimum applies, and a
    // negative width throws ControlError.
    list->ColumnHeaders().Item(1)->SetWidth(75);   // 5 pixels
    list->ColumnHeaders().Item(2)->SetWidth(1000); // 66.7 pixels
    EXPECT_EQ(list->ListView()->header()->sectionSize(0), 5);
    EXPECT_EQ(list->ListView()->header()->sectionSize(1), 67);
    EXPECT_FLOAT_EQ(list->ColumnHeaders().Item(2)->Width(), 1000.0f);
    EXPECT_THROW(list->ColumnHeaders().Item(1)->SetWidth(-1), rowscope::ControlError);
}

TEST_F(RefreshTest, UserResizingAColumnUpdatesItsWidth)
{
    Fill({"a"}, {{"x"}});
    // A section resized to 40 pixels reads back as 40 × 15 = 600 twips.
    list->ListView()->header()->resizeSection(0, 40);
    EXPECT_FLOAT_EQ(list->ColumnHeaders().Item(1)->Width(), 600.0f);
}

TEST_F(RefreshTest, RowsAreAsHighAsTheirFontsWholeLine)
{
    // Each pass refills the list under the new grid setting, and with grid lines the row must be
    // one pixel taller again.
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid);
        list->SetGridLines(grid);
        Fill({"File"}, {{"100% _test.mp3"}, {"Typography"}});
        QTreeView* view = list->ListView();
        const QRect row = view->visualRect(view->model()->index(0, 0));
        // Underscores and descenders sit below the base line: the row holds the font's full line.
        EXPECT_GE(row.height(), view->fontMetrics().lineSpacing() + 2 + (grid ? 1 : 0));
    }
}

TEST_F(RefreshTest, TheListShowsItsRowsAsTheyWereAtRefresh)
{
    // SetSortKey(1) sorts by the second field, so the rows show as "a" (id 2), "b" (id 3), "c" (id
    // 1).
    list->SetSorted(true);
    list->SetSortKey(1);
    auto set = MakeRecordset({"id", "naam"}, {{"1", "c"}, {"2", "a"}, {"3", "b"}});
    list->SetDataSource(set);
    list->Refresh();
    // The host changes its own set: the list keeps what it showed until the next Refresh.
    set->MoveFirst();
    set->SetValue("naam", "z");
    set->AddNew();
    set->SetValue("id", "4");
    EXPECT_EQ(ColumnTexts(*list, 1), QStringList({"a", "b", "c"}));

    // An edited text shows, and the list sorts by it, both ways.
    list->ListItems().Item(1)->SetSubItems(1, "d");
    list->SetSortOrder(rowscope::lvwDescending);
    EXPECT_EQ(ColumnTexts(*list, 1), QStringList({"d", "c", "b"}));
    list->SetSortOrder(rowscope::lvwAscending);
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"3", "1", "2"}));

    // Refresh now reads the host's changes: record 1 renamed to "z", and the new record 4 with no
    // name, whose empty text sorts first.
    list->Refresh();
    EXPECT_EQ(ColumnTexts(*list, 1), QStringList({"", "a", "b", "z"}));
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"4", "2", "3", "1"}));
}
