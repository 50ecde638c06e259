// Every key a list gets, on a list that has no current row: an empty list with the focus, and a
// list refilled while it has the focus (Qt gives it no current row then).
#include "tests/listview/listfixture.h"

#include "listview/innerlistview.h"

#include <QClipboard>
#include <QGuiApplication>

using rowscope::RowscopeCTL;

// Readable failures.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class KeysTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // A fresh list with the focus, refilled with `rows` after it got it.
    void FocusedThenRefilled(const QList<QVariantList>& rows)
    {
        delete list;
        list = new RowscopeCTL(&host);
        list->setGeometry(0, 0, 640, 400);
        list->show();
        Fill({"naam"}, {{"old"}});
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->ListView()->hasFocus(); }));
        Fill({"naam"}, rows);
    }

    QString Current() const { return list->ListView()->currentIndex().data().toString(); }
};

} // namespace

TEST_F(KeysTest, EveryKeyOnAListWithoutACurrentRow)
{
    struct Case {
        QKeySequence keys;
        const char* current; // after the key, on the refilled list whose host selected banana
        bool copies;
    };
    const Case cases[] = {
        {QKeySequence::Copy, "banana", true},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), "banana", true},
        {QKeySequence(Qt::CTRL | Qt::Key_A), "banana", false},
        {QKeySequence(Qt::Key_Home), "apple", false},
        {QKeySequence(Qt::Key_End), "cherry", false},
        {QKeySequence(Qt::Key_PageUp), "apple", false},
        {QKeySequence(Qt::Key_PageDown), "cherry", false},
        {QKeySequence(Qt::Key_Up), "apple", false},
        {QKeySequence(Qt::Key_Down), "cherry", false},
        {QKeySequence(Qt::Key_Left), "banana", false},
        {QKeySequence(Qt::Key_Right), "banana", false},
        {QKeySequence(Qt::SHIFT | Qt::Key_End), "cherry", false},
        {QKeySequence(Qt::Key_Space), "banana", false},
        {QKeySequence(Qt::Key_Return), "banana", false},
        {QKeySequence(Qt::Key_F2), "banana", false},
        {QKeySequence(Qt::Key_Delete), "banana", false},
        {QKeySequence(Qt::Key_C), "cherry", false},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QList<QVariantList> fruit = {{"apple"}, {"banana"}, {"cherry"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());

        // Empty: no row to act on, nothing copied.
        FocusedThenRefilled({});
        clipboard->setText("before");
        QTest::keySequence(list->ListView(), c.keys);
        EXPECT_EQ(list->ListItems().Count(), 0);
        EXPECT_FALSE(list->ListView()->currentIndex().isValid());
        EXPECT_EQ(clipboard->text(), "before");

        // Refilled and nothing selected: the user sees no row, and Copy copies none.
        FocusedThenRefilled(fruit);
        clipboard->setText("before");
        QTest::keySequence(list->ListView(), c.keys);
        EXPECT_EQ(ColumnTexts(*list, 0), QStringList({"apple", "banana", "cherry"}));
        if (c.copies)
            EXPECT_EQ(clipboard->text(), "before");

        // Refilled and a row selected by the host, as a window restores its selection: that row is
        // the one the keys start from and the one Copy copies.
        FocusedThenRefilled(fruit);
        list->ListItems().Item(2)->SetSelected(true);
        clipboard->setText("before");
        QTest::keySequence(list->ListView(), c.keys);
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(clipboard->text(), c.copies ? "banana" : "before");
    }
}

// A list whose first column holds an id the user never sees: the row the program makes current,
// by selecting it or by naming it the selected item, is copied as the user sees it.
TEST_F(KeysTest, CopyCopiesTheShownTextOfARowThatHidesItsId)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QList<QVariantList> rows = {{"17", "apple"}, {"23", "banana"}};
    for (const bool selectedItem : {false, true}) {
        SCOPED_TRACE(selectedItem ? "SetSelectedItem" : "SetSelected");
        FocusedThenRefilled({});
        Fill({"id", "naam"}, rows);
        list->ColumnHeaders().Item(1)->SetWidth(0);
        if (selectedItem)
            list->SetSelectedItem(list->ListItems().Item(2));
        else
            list->ListItems().Item(2)->SetSelected(true);
        clipboard->setText("before");
        QTest::keyClick(list->ListView(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), "banana");
        QTest::keyClick(list->ListView(), Qt::Key_Up);
        QTest::keyClick(list->ListView(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), "apple");
    }
}
