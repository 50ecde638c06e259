/*
 * Tests the list control's events. In key events, mouse events, label editing and validation, the
 * host's handler gets its arguments by reference, so it can change or veto what the list does
 * next. The fixture fills three rows and makes the first current before each test. Handlers are
 * lambdas that capture locals. Where one test runs several cases, each case's connection is
 * dropped before the next, so only one handler answers at a time. Clipboard tests check what the
 * copy keys put there and which key events the host still hears.
 */
#include "tests/listview/listfixture.h"

#include "platform/forms/keys.h"
#include "platform/forms/propertybag.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

using rowscope::ListItem;
using rowscope::RowscopeCTL;

namespace {

// Every test starts from columns naam and jaar, the rows apple, banana and cherry, and apple
// selected.
class EventTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        Fill({"naam", "jaar"}, {{"apple", "1990"}, {"banana", "1991"}, {"cherry", "1992"}});
        // ListItems counts from 1: Item(1) is apple, which is what Current() reports in the tests
        // below.
        list->SetSelectedItem(list->ListItems().Item(1));
    }

    // The text is taken from column 0 of the current index's row. So even when the current index
    // sits in another column, the row is named by its first text.
    QString Current() const { return list->ListView()->currentIndex().siblingAtColumn(0).data().toString(); }

    // A null result means no in-place edit is open. Tests wait for it to turn null because the
    // editor goes away only after the event loop has run.
    QLineEdit* Editor() const { return list->ListView()->findChild<QLineEdit*>(); }
};

} // namespace

TEST_F(EventTest, KeyDownSetToZeroByTheHostKeepsTheKeyFromTheList)
{
    QList<int> seen;
    // Because keyCode is an int reference, a handler that sets it to 0 stops the list from acting
    // on Down.
    QObject::connect(list, &RowscopeCTL::KeyDown, [&](int& keyCode, int& shift) {
        seen << keyCode << shift;
        if (keyCode == forms::key::Down)
            keyCode = 0;
    });
    QTest::keyClick(list->ListView(), Qt::Key_Down, Qt::ShiftModifier);
    // Pressing Shift raises its own KeyDown first, with the shift mask. Down follows with the same
    // mask. The current row stays apple because Down was zeroed.
    EXPECT_EQ(seen, QList<int>({forms::key::Shift, forms::ShiftMask, forms::key::Down, forms::ShiftMask}));
    EXPECT_EQ(Current(), "apple");
    QTest::keyClick(list->ListView(), Qt::Key_End); // other keys still reach the list
    EXPECT_EQ(Current(), "cherry");
}

TEST_F(EventTest, KeyPressActsOnWhatTheHostLeftInKeyAscii)
{
    struct Case {
        int replacement; // -1: leave the character alone
        const char* current;
    };
    // Left alone, 'c' finds cherry by keyboard search. Replaced by 0 it does nothing, and replaced
    // by 'b' it finds banana.
    const Case cases[] = {{-1, "cherry"}, {0, "apple"}, {'b', "banana"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        // Each case reselects apple so every search starts from the same row.
        list->SetSelectedItem(list->ListItems().Item(1));
        auto connection = QObject::connect(list, &RowscopeCTL::KeyPress, [&](int& keyAscii) {
            EXPECT_EQ(keyAscii, 'c');
            if (c.replacement >= 0)
                keyAscii = c.replacement;
        });
        QTest::keyClick(list->ListView(), Qt::Key_C);
        // The lambda captures c by reference, so it is dropped before the next case rebinds c.
        QObject::disconnect(connection);
        EXPECT_EQ(Current(), c.current);
        // Waiting past the keyboard input interval makes the next letter start a new search
        // instead of extending this one.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
    }
}

TEST_F(EventTest, KeyUpCarriesKeyCodeAndShift)
{
    QList<int> seen;
    QObject::connect(list, &RowscopeCTL::KeyUp, [&](int& keyCode, int& shift) { seen << keyCode << shift; });
    QTest::keyClick(list->ListView(), Qt::Key_Delete, Qt::ControlModifier);
    // Delete is released first, still with the Ctrl mask. Control is released last with shift 0,
    // since no modifier is held by then.
    EXPECT_EQ(seen, QList<int>({forms::key::Delete, forms::CtrlMask, forms::key::Control, 0}));
}

TEST_F(EventTest, InPlaceEditingIsOffUnlessTurnedOn)
{
    int asked = 0;
    QObject::connect(list, &RowscopeCTL::BeforeLabelEdit, [&](int&) { ++asked; });
    QTest::keyClick(list->ListView(), Qt::Key_F2);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Editor(), nullptr);
    // The default is lvwManual, so F2 neither raises BeforeLabelEdit nor opens an editor.
    EXPECT_EQ(list->LabelEdit(), rowscope::lvwManual);
}

TEST_F(EventTest, StoredLabelEditCarriesTheListsOwnNumbers)
{
    // 0 is the list's automatic editing, 1 its manual (no in-place editing).
    for (const auto& [stored, edits] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(stored);
        forms::PropertyBag bag;
        bag.WriteProperty("LabelEdit", stored);
        list->ReadProperties(bag);
        list->SetSelectedItem(list->ListItems().Item(1));
        QTest::keyClick(list->ListView(), Qt::Key_F2);
        EXPECT_EQ(Editor() != nullptr, edits);
        // The edit is escaped so the next case starts without an open editor.
        if (QLineEdit* editor = Editor())
            QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Editor() == nullptr; }));
    }
}

TEST_F(EventTest, CancelInBeforeLabelEditStopsTheEdit)
{
    list->SetLabelEdit(rowscope::lvwAutomatic);
    int asked = 0;
    QObject::connect(list, &RowscopeCTL::BeforeLabelEdit, [&](int& cancel) {
        ++asked;
        // Any nonzero cancel vetoes the edit before an editor appears. asked staying at 1 shows
        // the event fires once per F2.
        cancel = 1;
    });
    QTest::keyClick(list->ListView(), Qt::Key_F2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(EventTest, AfterLabelEditDecidesTheNewText)
{
    list->SetLabelEdit(rowscope::lvwAutomatic);
    struct Case {
        bool cancel;
        const char* text;
    };
    for (const Case& c : {Case{false, "APRICOT"}, Case{true, "apple"}}) {
        SCOPED_TRACE(c.cancel);
        // The list is refilled in each case, so the cancelled case starts from apple and not from
        // the first case's APRICOT.
        Fill({"naam"}, {{"apple"}, {"banana"}});
        list->SetSelectedItem(list->ListItems().Item(1));
        // newString is a reference: the uppercased text replaces what was typed unless cancel is
        // set, in which case the item keeps apple.
        auto connection = QObject::connect(list, &RowscopeCTL::AfterLabelEdit, [&](int& cancel, QString& newString) {
            EXPECT_EQ(newString, "apricot");
            newString = newString.toUpper();
            cancel = c.cancel;
        });
        QTest::keyClick(list->ListView(), Qt::Key_F2);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText("apricot");
        QTest::keyClick(editor, Qt::Key_Return); // the editor commits once the key has been handled
        EXPECT_TRUE(QTest::qWaitFor([&] { return Editor() == nullptr; }));
        QObject::disconnect(connection);
        EXPECT_EQ(list->ListItems().Item(1)->Text(), c.text);
    }
}

TEST_F(EventTest, OnlyTheFirstColumnIsEdited)
{
    list->SetLabelEdit(rowscope::lvwAutomatic);
    rowscope::InnerListView* view = list->ListView();
    // Row 0, column 1 is apple's year. F2 there opens no editor even though automatic editing is
    // on.
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(EventTest, MouseDownComesAfterTheListSelectedAndHitTestFindsTheRow)
{
    ListItem* third = list->ListItems().Item(3);
    rowscope::InnerListView* view = list->ListView();
    // The centre of the third row's rectangle, in viewport coordinates, which is what the mouse
    // click below is given.
    const QPoint point = view->visualRect(view->IndexOf(third)).center();
    QStringList order;
    ListItem* hit = nullptr;
    QObject::connect(list, &RowscopeCTL::MouseDown, [&](int& button, int& shift, float& x, float& y) {
        order << "MouseDown";
        EXPECT_EQ(button, 1);
        EXPECT_EQ(shift, 0);
        // By the time MouseDown fires, the click has already made the third row the selected item.
        EXPECT_EQ(list->SelectedItem(), third);
        hit = list->HitTest(x, y);
    });
    QObject::connect(list, &RowscopeCTL::MouseUp, [&] { order << "MouseUp"; });
    QObject::connect(list, &RowscopeCTL::ItemClick, [&](ListItem* item) {
        order << "ItemClick";
        EXPECT_EQ(item, third);
    });
    QObject::connect(list, &RowscopeCTL::Click, [&] { order << "Click"; });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(hit, third);
    EXPECT_EQ(order, QStringList({"MouseDown", "MouseUp", "ItemClick", "Click"}));
    EXPECT_EQ(list->HitTest(5, 5), nullptr); // the header, not a row
}

TEST_F(EventTest, DoubleClickIsPassedOn)
{
    QSignalSpy doubleClicks(list, &RowscopeCTL::DblClick);
    rowscope::InnerListView* view = list->ListView();
    // The row at index 1 is banana; one double click must give exactly one DblClick.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(doubleClicks.count(), 1);
}

TEST_F(EventTest, ValidateCancelledKeepsTheFocusInTheList)
{
    auto* other = new QLineEdit(&host);
    auto* unchecked = new QLineEdit(&host);
    // Moving the focus to this editor raises no Validate on the list, as asked staying at 0 shows
    // below.
    unchecked->setProperty("CausesValidation", false);
    other->show();
    unchecked->show();
    // The host must be the active window so setFocus moves the keyboard focus at once.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    int asked = 0;
    QObject::connect(list, &RowscopeCTL::Validate, [&](bool& cancel) {
        ++asked;
        cancel = true;
    });
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->ListView()->hasFocus(); }));
    unchecked->setFocus(); // a control that does not validate: the focus simply moves
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(unchecked->hasFocus());

    list->setFocus();
    // Leaving for an editor that does validate raises Validate once. Because cancel is set, the
    // focus returns to the list, which may take an event-loop pass, hence the wait.
    other->setFocus();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->ListView()->hasFocus(); }));
}

// Ctrl+Insert copies on X11, as Ctrl+C does: the host, which answers Insert with work of its own,
// hears only the Control key of either, and Insert alone.
TEST_F(EventTest, TheCopyKeysAreTheListsOwn)
{
    QList<int> down, up;
    QObject::connect(list, &RowscopeCTL::KeyDown, [&](int& keyCode, int&) { down << keyCode; });
    QObject::connect(list, &RowscopeCTL::KeyUp, [&](int& keyCode, int&) { up << keyCode; });
    const QList<QKeySequence> copyKeys = QKeySequence::keyBindings(QKeySequence::Copy);
    // If Ctrl+Insert is not a copy binding on this platform, the test stops here instead of
    // checking keys that copy nothing.
    ASSERT_TRUE(copyKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Insert)));
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        down.clear();
        up.clear();
        QGuiApplication::clipboard()->setText("before");
        // keys[0].key() is the bare key; Control is passed separately as the modifier.
        QTest::keyClick(list->ListView(), Qt::Key(keys[0].key()), Qt::ControlModifier);
        EXPECT_EQ(down, QList<int>({forms::key::Control}));
        EXPECT_EQ(up, QList<int>({forms::key::Control}));
        // The copied text is apple, the row selected in SetUp.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "apple");
    }
    down.clear();
    // Without Control, Insert is not a copy key, so the host hears it as a KeyDown.
    QTest::keyClick(list->ListView(), Qt::Key_Insert);
    EXPECT_EQ(down, QList<int>({forms::key::Insert}));
}
