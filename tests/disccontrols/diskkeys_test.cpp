#include "platform/forms/keys.h"
#include "platform/repeater/datarepeater.h"
#include "tests/disccontrols/dischost.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

namespace {
const QStringList kPair = {"BeforeKeyboardAction", "AfterKeyboardAction"};

struct KeyCase {
    const char* what;
    bool album;
    int field;        // focused field of row 2 (of 5) before the key
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int row, focused, rows; // current row, focused field and row count after it
    QStringList events;
};
} // namespace

TEST_F(DiscTest, KeyTable)
{
    const auto Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier;
    const KeyCase cases[] = {
        {"F12: first field", false, 3, Qt::Key_F12, {}, 2, 1, 5, kPair},
        {"Down: same field a row down", false, 2, Qt::Key_Down, {}, 3, 2, 5, kPair},
        {"Shift+Down moves like Down", false, 2, Qt::Key_Down, Shift, 3, 2, 5, kPair},
        {"Down on the genre field", false, 3, Qt::Key_Down, {}, 3, 3, 5, kPair},
        {"Up", false, 1, Qt::Key_Up, {}, 1, 1, 5, kPair},
        {"Up on the genre field", false, 3, Qt::Key_Up, {}, 1, 3, 5, kPair},
        {"Page Down", false, 1, Qt::Key_PageDown, {}, 5, 1, 5, kPair},
        {"Page Down on the genre field", false, 3, Qt::Key_PageDown, {}, 5, 3, 5, kPair},
        {"Page Up", false, 4, Qt::Key_PageUp, {}, 1, 4, 5, kPair},
        {"Page Up on the genre field", false, 3, Qt::Key_PageUp, {}, 1, 3, 5, kPair},
        {"Insert opens a row after the current one", false, 2, Qt::Key_Insert, {}, 3, 1, 6, kPair},
        {"Ctrl+Insert inserts too", false, 2, Qt::Key_Insert, Ctrl, 3, 1, 6, kPair},
        {"End deletes the current row", false, 2, Qt::Key_End, {}, 2, 2, 4, kPair},
        {"Ctrl+End deletes too", false, 2, Qt::Key_End, Ctrl, 2, 2, 4, kPair},
        {"Tab: next field", false, 2, Qt::Key_Tab, {}, 2, 3, 5, kPair},
        {"Tab on the last field: next row", false, 4, Qt::Key_Tab, {}, 3, 1, 5, kPair},
        {"Ctrl+Tab steps like Tab", false, 2, Qt::Key_Tab, Ctrl, 2, 3, 5, kPair},
        {"Ctrl+Shift+Tab steps like Tab", false, 2, Qt::Key_Backtab, Ctrl | Shift, 2, 3, 5, kPair},
        {"Shift+Tab on field 1: last field of the row above", false, 1, Qt::Key_Backtab, Shift, 1, 4, 5, kPair},
        {"Shift+Tab: previous field", false, 3, Qt::Key_Backtab, Shift, 2, 2, 5, kPair},
        {"Ctrl+S is passed on", false, 2, Qt::Key_S, Ctrl, 2, 2, 5, {"CtrlSPressedAtList"}},
        {"Shift+Insert is passed on", false, 2, Qt::Key_Insert, Shift, 2, 2, 5, {"ShiftInsPressedAtList"}},
        {"Shift+End is passed on", false, 2, Qt::Key_End, Shift, 2, 2, 5, {"ShiftEndPressedAtList"}},
        {"Ctrl+Shift+S is not a list key", false, 2, Qt::Key_S, Ctrl | Shift, 2, 2, 5, {}},
        {"a letter is typed", false, 2, Qt::Key_X, {}, 2, 2, 5, {}},
        {"album: Down on the genre field", true, 2, Qt::Key_Down, {}, 3, 2, 5, kPair},
        {"album: Up on the genre field", true, 2, Qt::Key_Up, {}, 1, 2, 5, kPair},
        {"album: Tab on the last field", true, 3, Qt::Key_Tab, {}, 3, 1, 5, kPair},
        {"album: Shift+Tab on field 1", true, 1, Qt::Key_Backtab, Shift, 1, 3, 5, kPair},
        {"album: Insert", true, 1, Qt::Key_Insert, {}, 3, 1, 6, kPair},
    };
    addDisc(1, 1, 5);
    addDisc(2, 1, 5, "E");
    for (const KeyCase& c : cases) {
        rondel::DiskBase& disk = open(c.album, c.album ? 2 : 1, 1);
        disk.setFocusAtTrack(2);
        disk.setFocusAtItem(qint16(c.field));
        host->events.clear();
        QTest::keyClick(focus(), Qt::Key(c.qtKey), c.modifiers);
        EXPECT_EQ(host->events, c.events) << c.what;
        EXPECT_EQ(disk.FocusAtTrack(), c.row) << c.what;
        EXPECT_EQ(disk.FocusAtItem(), c.focused) << c.what;
        EXPECT_EQ(disk.rsDisk().RecordCount(), c.rows) << c.what;
        EXPECT_FALSE(disk.ErrorState()) << c.what;
        EXPECT_TRUE(Messages().shown.isEmpty()) << c.what;
    }
    // The letter reached the field: the selected title was replaced.
    EXPECT_EQ(focus()->property("text").toString(), "");
}

TEST_F(DiscTest, InsertAndDeleteMoveTheRowsValues)
{
    addDisc(1, 1, 5);
    rondel::DiskBase& disk = open(false, 1, 1);
    disk.setFocusAtTrack(2);
    disk.setFocusAtItem(2);
    key(Qt::Key_Insert);
    ASSERT_EQ(disk.rsDisk().RecordCount(), 6);
    EXPECT_EQ(record(2), "2|Artist 2|Song 2|Pop|1982");
    EXPECT_EQ(record(3), "3|||@|-999");
    EXPECT_EQ(record(4), "4|Artist 3|Song 3|Pop|1983");
    EXPECT_EQ(record(6), "6|Artist 5|Song 5|Pop|1985");
    EXPECT_EQ(row(3).Title(), "");
    EXPECT_EQ(row(6).Trackno(), "6");
    EXPECT_EQ(row(6).Title(), "Song 5");
    EXPECT_EQ(focus(), row(3).findChild<QLineEdit*>("Artiest"));

    key(Qt::Key_End); // the empty row goes again, the focused field stays
    ASSERT_EQ(disk.rsDisk().RecordCount(), 5);
    EXPECT_EQ(record(3), "3|Artist 3|Song 3|Pop|1983");
    EXPECT_EQ(record(5), "5|Artist 5|Song 5|Pop|1985");
    EXPECT_EQ(row(3).Title(), "Song 3");
    EXPECT_EQ(disk.FocusAtTrack(), 3);
    EXPECT_EQ(disk.FocusAtItem(), 1);

    // On the last row: Insert appends a row without artist and title; End removes the last row
    // and leaves the keyboard in the list on no field.
    disk.setFocusAtTrack(5);
    disk.setFocusAtItem(2);
    key(Qt::Key_Insert);
    EXPECT_EQ(record(6), "6|||@|-999");
    EXPECT_TRUE(disk.rsDisk().ValueAt(5, 1).isNull());
    EXPECT_EQ(disk.FocusAtTrack(), 6);
    EXPECT_EQ(disk.FocusAtItem(), 1);
    key(Qt::Key_End);
    EXPECT_EQ(disk.rsDisk().RecordCount(), 5);
    EXPECT_EQ(disk.FocusAtTrack(), 5);
    EXPECT_EQ(disk.FocusAtItem(), 0);
    key(Qt::Key_Up); // the list still has the keyboard
    EXPECT_EQ(disk.FocusAtTrack(), 4);
    EXPECT_TRUE(disk.HasRecordSetChanged() == false);
}

TEST_F(DiscTest, KeysAtTheEdgesOfTheList)
{
    addDisc(1, 1, 3);
    rondel::DiskBase& disk = open(false, 1, 1);
    // Tab off the last field of the last row: row 1 field 1 first, then the event.
    int rowAtEvent = 0, fieldAtEvent = 0;
    QObject::connect(&disk, &rondel::DiskBase::TabbedAtEndOfList, [&] {
        rowAtEvent = disk.FocusAtTrack();
        fieldAtEvent = disk.FocusAtItem();
    });
    disk.setFocusAtTrack(3);
    disk.setFocusAtItem(4);
    host->events.clear();
    key(Qt::Key_Tab);
    EXPECT_EQ(host->events, QStringList({"BeforeKeyboardAction", "TabbedAtEndOfList", "AfterKeyboardAction"}));
    EXPECT_EQ(rowAtEvent, 1);
    EXPECT_EQ(fieldAtEvent, 1);

    // Shift+Tab on the first field of row 1: the event, and nothing moves.
    host->events.clear();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(host->events, QStringList({"BeforeKeyboardAction", "ShiftTabbedAtStartOfList", "AfterKeyboardAction"}));
    EXPECT_EQ(disk.FocusAtTrack(), 1);
    EXPECT_EQ(disk.FocusAtItem(), 1);

    key(Qt::Key_Up);
    EXPECT_EQ(disk.FocusAtTrack(), 1);
    disk.setFocusAtTrack(3);
    disk.setFocusAtItem(2);
    key(Qt::Key_Down);
    EXPECT_EQ(disk.FocusAtTrack(), 3);
    EXPECT_EQ(disk.FocusAtItem(), 2);

    // Down or Up with no field focused moves the row and focuses none.
    disk.DiskData()->setFocus();
    key(Qt::Key_Up);
    EXPECT_EQ(disk.FocusAtTrack(), 2);
    EXPECT_EQ(focus(), disk.DiskData());

    // A disc keeps one row; an empty row cannot get a row after it.
    rondel::DiskBase& single = open(false, 0, 1);
    single.setFocusAtItem(2);
    host->events.clear();
    key(Qt::Key_End);
    EXPECT_EQ(host->events, kPair);
    EXPECT_EQ(single.rsDisk().RecordCount(), 1);
    single.LiveRow()->setTitle("Only a title");
    key(Qt::Key_Insert);
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text,
              "Unable to create new track! \r Please fill in both the artist and title of the current track first!");
    EXPECT_EQ(Messages().shown[0].title, "Dr. Quarvel's Songvault");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(single.rsDisk().RecordCount(), 1);
    EXPECT_EQ(single.FocusAtItem(), 1);
    EXPECT_FALSE(single.ErrorState());
}

TEST_F(DiscTest, ScrollBarFollowsInsertAndDelete)
{
    addDisc(1, 1, 14);
    rondel::DiskBase& disk = open(true, 1, 1);
    disk.setFocusAtTrack(14);
    disk.setFocusAtItem(1);
    key(Qt::Key_Insert);
    EXPECT_EQ(disk.DiskData()->ScrollBars(), repeater::DataRepeater::VerticalScrollBar);
    // The new row is scrolled into view and has the keyboard.
    EXPECT_EQ(disk.Row(15)->visibleRegion().boundingRect().height(), disk.Row(15)->height());
    key(Qt::Key_End);
    EXPECT_EQ(disk.DiskData()->ScrollBars(), repeater::DataRepeater::NoScrollBars);
}

TEST_F(DiscTest, SentKeysFollowTheFocusAndNoneStartsDuringAnotherAction)
{
    addDisc(1, 1, 5);
    rondel::DiskBase& disk = open(false, 1, 1);
    disk.setFocusAtItem(2);
    // Keys the host sends are posted to the focused box; each acts where the focus is by then.
    forms::SendKey(forms::key::Down);
    forms::SendKey(forms::key::Down);
    QApplication::processEvents();
    EXPECT_EQ(disk.FocusAtTrack(), 3);
    EXPECT_EQ(disk.FocusAtItem(), 2);
    // A list key that arrives while another key's action lets events through is dropped.
    host->events.clear();
    forms::SendKey(forms::key::Down);
    key(Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_EQ(disk.FocusAtTrack(), 3);
    EXPECT_EQ(disk.FocusAtItem(), 1);
    EXPECT_EQ(host->events, kPair);
}

TEST_F(DiscTest, ListInsideAnMdiAreaKeepsCtrlTab)
{
    addDisc(1, 1, 3);
    rondel::DiskBase& disk = open(false, 1, 1);
    QMdiArea area;
    area.resize(900, 700);
    auto* other = area.addSubWindow(new QLineEdit);
    QMdiSubWindow* editor = area.addSubWindow(host.release());
    editor->show();
    other->show();
    ASSERT_TRUE(ShowActive(&area));
    area.setActiveSubWindow(editor);
    disk.setFocusAtItem(2);
    ASSERT_EQ(disk.FocusAtItem(), 2);
    QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area.activeSubWindow(), editor);
    EXPECT_EQ(disk.FocusAtItem(), 3);
}

// The whole round with the keyboard alone, as a user enters a disc.
TEST_F(DiscTest, KeyboardAloneScenario)
{
    addDisc(1, 1, 5);
    rondel::DiskBase& disk = open(false, 1, 1);
    // The host saves on Ctrl+S inside its own transaction, and reloads; on a Tab off the end
    // of the list it puts the focus on its own first field.
    QObject::connect(&disk, &rondel::DiskBase::CtrlSPressedAtList, [&] {
        conn().BeginTrans();
        disk.SaveData();
        if (disk.ErrorState())
            conn().RollbackTrans();
        else
            conn().CommitTrans();
        disk.Refresh();
    });
    QObject::connect(&disk, &rondel::DiskBase::TabbedAtEndOfList, [&] { host->before->setFocus(); });

    host->before->setFocus();
    key(Qt::Key_Tab); // into the list: row 1, first field
    ASSERT_EQ(disk.FocusAtItem(), 1);
    key(Qt::Key_Down);
    key(Qt::Key_Insert); // after row 2 of 5
    EXPECT_EQ(disk.rsDisk().RecordCount(), 6);
    EXPECT_EQ(disk.FocusAtTrack(), 3);
    EXPECT_EQ(disk.FocusAtItem(), 1);
    type("Nieuw");
    key(Qt::Key_Tab);
    type("Lied");
    key(Qt::Key_End); // and away with it again
    EXPECT_EQ(disk.rsDisk().RecordCount(), 5);
    EXPECT_EQ(row(3).Title(), "Song 3");

    key(Qt::Key_PageDown);
    key(Qt::Key_F12);
    key(Qt::Key_Tab);
    type(QString::fromUtf8("Zeeën van tijd")); // replaces the selected title of row 5
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab); // off the end of the list
    EXPECT_EQ(focus(), host->before);
    EXPECT_EQ(host->events.count("TabbedAtEndOfList"), 1);

    // Back into the list, to the last row, and save from the keyboard.
    key(Qt::Key_Tab);
    key(Qt::Key_PageDown);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(disk.ErrorState());
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(conn().Scalar("select trk.titel from CompactDiscs vzd, Tracks trk where trk.id = vzd.track_id "
                            "and vzd.trackno = 5").toString(),
              QString::fromUtf8("Zeeën van tijd"));
    EXPECT_EQ(count("CompactDiscs"), 5);
    EXPECT_FALSE(disk.HasRecordSetChanged()); // reloaded after the save
}
