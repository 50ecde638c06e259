/*
 * Tests the rows that the ListTest fixture's Fill helper loads into the list. It covers selection
 * in single and multiple mode, bulk selection changes through the inner view, check boxes, bold
 * and colour, indexes, scrolling to a row, hit testing, searching, drop highlight, enabling,
 * geometry, and how the model answers indexes that are not its rows. Items and columns count from
 * 1 on the control's side, while the inner view's model counts from 0. Checks therefore often
 * compare one against the other shifted by one.
 */
#include "tests/listview/listfixture.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

using rowscope::ListItem;
using rowscope::RowscopeCTL;

using RowsTest = ListTest;

TEST_F(RowsTest, FilledListHasNoSelectedRowUntilOneIsChosen)
{
    // After a fill no row is selected. Choosing item 2 makes it, with id 9, the selected item and
    // marks it as selected.
    Fill({"id", "titel"}, {{"4", "Abbey Road"}, {"9", "Help!"}});
    EXPECT_EQ(list->SelectedItem(), nullptr);
    list->SetSelectedItem(list->ListItems().Item(2));
    ASSERT_NE(list->SelectedItem(), nullptr);
    EXPECT_EQ(list->SelectedItem()->Text().toInt(), 9);
    EXPECT_TRUE(list->ListItems().Item(2)->Selected());
}

TEST_F(RowsTest, SingleSelectionKeepsOneRowMultiSelectionKeepsSeveral)
{
    Fill({"id"}, {{"1"}, {"2"}, {"3"}});
    auto& items = list->ListItems();
    // In single selection, selecting item 3 drops item 1, so only the last selected row stays.
    items.Item(1)->SetSelected(true);
    items.Item(3)->SetSelected(true);
    EXPECT_FALSE(items.Item(1)->Selected());
    EXPECT_TRUE(items.Item(3)->Selected());

    // With multiple selection on, selected rows add up, and SetSelectedItem adds the current row
    // instead of replacing the others.
    list->SetMultiSelect(true);
    items.Item(1)->SetSelected(true);
    list->SetSelectedItem(items.Item(2)); // the current row joins the selection
    EXPECT_TRUE(items.Item(1)->Selected());
    EXPECT_TRUE(items.Item(2)->Selected());
    EXPECT_TRUE(items.Item(3)->Selected());
    EXPECT_EQ(list->SelectedItem(), items.Item(2));
    items.Item(3)->SetSelected(false);
    EXPECT_FALSE(items.Item(3)->Selected());
}

TEST_F(RowsTest, ManyRowsChangeTheirSelectionInOneStep)
{
    using Change = rowscope::InnerListView::SelectionChange;
    // Each case gives the selection mode, the change, the rows selected first, the rows the
    // predicate picks and the rows expected afterwards, all counted from 1.
    struct Case {
        bool multi;
        Change change;
        QList<int> before, chosen, after;
    } cases[] = {
        {true, Change::Select, {1}, {2, 4, 5}, {1, 2, 4, 5}},
        {true, Change::Deselect, {1, 2, 3, 5}, {2, 5, 6}, {1, 3}},
        {true, Change::SelectOnly, {1, 2}, {3, 5, 6}, {3, 5, 6}},
        {true, Change::SelectOnly, {2, 4}, {}, {}},
        // Without multiple selection the last chosen row is the one selected, as one row at a time.
        {false, Change::Select, {1}, {2, 4}, {4}},
        {false, Change::SelectOnly, {3}, {}, {}},
        {false, Change::Deselect, {3}, {3}, {}},
    };
    for (const Case& c : cases) {
        // Refilling on each pass clears the selection, so every case starts from the same six
        // unselected rows.
        Fill({"id"}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}});
        list->SetMultiSelect(c.multi);
        auto& items = list->ListItems();
        for (int row : c.before)
            items.Item(row)->SetSelected(true);
        // The predicate picks rows by their 1-based Index. For example, Deselect of {2, 5, 6} on
        // {1, 2, 3, 5} leaves {1, 3}, because row 6 was never selected.
        list->ListView()->ChangeSelection(c.change, [&](const ListItem& item) { return c.chosen.contains(item.Index()); });
        QList<int> marked, inModel;
        for (int i = 1; i <= items.Count(); ++i)
            if (items.Item(i)->Selected())
                marked << i;
        // The selection model reports rows from 0 and in no fixed order, so each is shifted by one
        // and the list is sorted before comparing.
        for (const QModelIndex& index : list->ListView()->selectionModel()->selectedRows())
            inModel << index.row() + 1;
        std::sort(inModel.begin(), inModel.end());
        const auto where = QStringLiteral("multi %1, change %2").arg(c.multi).arg(int(c.change)).toStdString();
        EXPECT_EQ(marked, c.after) << where;
        EXPECT_EQ(inModel, c.after) << where;
        // The selected item must be the lowest selected row, or none when the selection ends
        // empty.
        EXPECT_EQ(list->SelectedItem(), c.after.isEmpty() ? nullptr : items.Item(c.after.first())) << where;
    }
}

TEST_F(RowsTest, CheckMarksOnlyWithCheckboxes)
{
    Fill({"file"}, {{"a.mp3"}, {"b.mp3"}});
    ListItem* first = list->ListItems().Item(1);
    // Without check boxes SetChecked has no effect, and the model gives no check state, so no box
    // is drawn.
    first->SetChecked(true);
    EXPECT_FALSE(first->Checked());
    QAbstractItemModel* rows = list->ListView()->model();
    EXPECT_FALSE(rows->index(0, 0).data(Qt::CheckStateRole).isValid()); // no box drawn

    list->SetCheckboxes(true);
    EXPECT_TRUE(rows->index(0, 0).data(Qt::CheckStateRole).isValid());
    first->SetChecked(true);
    EXPECT_TRUE(first->Checked());
    EXPECT_FALSE(list->ListItems().Item(2)->Checked());

    // A refill with check boxes on gives the new rows an unchecked state rather than no state.
    Fill({"file"}, {{"c.mp3"}}); // rows of a new fill carry boxes too, unchecked
    EXPECT_EQ(rows->index(0, 0).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_FALSE(list->ListItems().Item(1)->Checked());
}

TEST_F(RowsTest, BoldAndColourMarkTheWholeRow)
{
    Fill({"file", "artist", "exists"}, {{"a.mp3", "?", "n"}, {"b.mp3", "Abba", "y"}});
    ListItem* missing = list->ListItems().Item(1);
    missing->SetBold(true);
    // The value 255 must read back as QColor(255, 0, 0) in every column of the row, while the
    // unmarked row gives no font at all.
    missing->SetForeColor(255); // pure red
    QAbstractItemModel* rows = list->ListView()->model();
    for (int column = 0; column < 3; ++column) {
        EXPECT_TRUE(rows->index(0, column).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(rows->index(0, column).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_FALSE(rows->index(1, column).data(Qt::FontRole).isValid());
    }
    EXPECT_TRUE(missing->Bold());
    EXPECT_FALSE(list->ListItems().Item(2)->Bold());
    missing->SetBold(false);
    EXPECT_FALSE(missing->Bold());
}

TEST_F(RowsTest, IndexFollowsTheRowsPositionAndItemsOutsideTheListAreRefused)
{
    Fill({"id"}, {{"1"}, {"2"}, {"3"}});
    EXPECT_EQ(list->ListItems().Item(3)->Index(), 3);
    // Items count from 1 to Count, so indexes 0 and 4 throw on a three-row list, and so does
    // column 2 when the list has one column.
    EXPECT_THROW(list->ListItems().Item(0), rowscope::ControlError);
    EXPECT_THROW(list->ListItems().Item(4), rowscope::ControlError);
    EXPECT_THROW(list->ColumnHeaders().Item(2), rowscope::ControlError);
}

TEST_F(RowsTest, EnsureVisibleBringsARowIntoView)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 500; ++i)
        rows << QVariantList{QString::number(i)};
    Fill({"id"}, rows);
    EXPECT_EQ(list->GetFirstVisible(), list->ListItems().Item(1));
    ListItem* row = list->ListItems().Item(400);
    // EnsureVisible scrolls until row 400's rectangle lies inside the viewport, which moves the
    // first visible row past 300.
    row->EnsureVisible();
    rowscope::InnerListView* view = list->ListView();
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->IndexOf(row))));
    EXPECT_GT(list->GetFirstVisible()->Index(), 300);
}

TEST_F(RowsTest, GetFirstVisibleAndHitTestIgnoreAHiddenFirstColumn)
{
    Fill({"id", "titel"}, {{"1", "a"}, {"2", "b"}});
    // The id column is hidden at width 0, yet GetFirstVisible and HitTest must still find rows
    // through the remaining column.
    list->ColumnHeaders().Item(1)->SetWidth(0);
    EXPECT_EQ(list->GetFirstVisible(), list->ListItems().Item(1));
    rowscope::InnerListView* view = list->ListView();
    // HitTest takes twips in the control's view coordinates, so the centre of row 2's second cell
    // is mapped out of the viewport and multiplied by 15.
    const QPoint centre = view->viewport()->mapTo(view, view->visualRect(view->model()->index(1, 1)).center());
    EXPECT_EQ(list->HitTest(float(centre.x() * 15), float(centre.y() * 15)), list->ListItems().Item(2));
}

TEST_F(RowsTest, FindItemSearchesTextsOrSubItemsWholeOrPartly)
{
    Fill({"naam", "land"}, {{"Abba", "Zweden"}, {"ABBA Gold", "Zweden"}, {"Queen", "Engeland"}});
    // By default FindItem matches the whole Text without regard to case, so "abba" finds "Abba"
    // but not "ABBA Gold". Starting at item 2 it finds nothing until lvwPartial allows a partial
    // match, and lvwSubItem searches the second field instead.
    EXPECT_EQ(list->FindItem("abba"), list->ListItems().Item(1));
    EXPECT_EQ(list->FindItem("abba", {}, 2), nullptr);
    EXPECT_EQ(list->FindItem("abba", {}, 2, rowscope::lvwPartial), list->ListItems().Item(2));
    EXPECT_EQ(list->FindItem("engeland", rowscope::lvwSubItem), list->ListItems().Item(3));
    EXPECT_EQ(list->FindItem("Beatles"), nullptr);
}

TEST_F(RowsTest, DropHighlightAndEnabled)
{
    Fill({"id"}, {{"1"}, {"2"}});
    auto* view = list->ListView();
    // Only the row set as drop highlight is marked in the view, and nullptr clears the mark.
    list->SetDropHighlight(list->ListItems().Item(2));
    EXPECT_TRUE(view->IsDropHighlight(view->model()->index(1, 0)));
    EXPECT_FALSE(view->IsDropHighlight(view->model()->index(0, 0)));
    list->SetDropHighlight(nullptr);
    EXPECT_FALSE(view->IsDropHighlight(view->model()->index(1, 0)));

    // Disabling the control also disables its inner view.
    list->SetEnabled(false);
    EXPECT_FALSE(list->Enabled());
    EXPECT_FALSE(view->isEnabled());
    list->SetEnabled(true);
    EXPECT_TRUE(list->Enabled());
}

TEST_F(RowsTest, TheListFillsTheComponent)
{
    // The inner view fills the whole control from 0, 0, at whatever size the control is given.
    list->resize(300, 200);
    EXPECT_EQ(list->ListView()->geometry(), QRect(0, 0, 300, 200));
}

// The model answers an index that is none of its rows as Qt's own models do, whoever holds it:
// no current row, another model's row, a row from before the list was refilled shorter.
TEST_F(RowsTest, AnIndexThatIsNoneOfTheRowsReadsNothingAndTakesNothing)
{
    Fill({"id", "titel"}, {{"4", "Abbey Road"}, {"9", "Help!"}});
    QAbstractItemModel* model = list->ListView()->model();
    // This index to row 2, column 2 is taken while two rows exist. The refill to one row leaves it
    // pointing past the model's last row.
    const QModelIndex second = model->index(1, 1);
    QStandardItemModel other(5, 5);
    Fill({"id"}, {{"4"}});
    // An empty index, an index from another model and the stale index must each read no data,
    // accept no write and carry no flags.
    for (const QModelIndex& index : {QModelIndex(), other.index(0, 0), second}) {
        SCOPED_TRACE(index.row());
        EXPECT_FALSE(model->data(index).isValid());
        EXPECT_FALSE(model->data(index, Qt::CheckStateRole).isValid());
        EXPECT_FALSE(model->setData(index, "x"));
        EXPECT_EQ(model->flags(index), Qt::NoItemFlags);
    }
    // Because every write was refused, the single row's text is unchanged.
    EXPECT_EQ(ColumnTexts(*list, 0), QStringList{"4"});
}
