/*
 * Tests the track row controls (rondel::Track and rondel::TrackE), each placed in a small active
 * window beside a second line box so the focus can leave the row. Each test builds a fresh row
 * through the fixture's show. It drives the row by setters, focus calls and simulated keys. It
 * then checks the getters, a spy on PropertyChanged, the recorded message boxes, and the combo and
 * line boxes found by object name. Tests that loop over cases clear the recorded messages again,
 * so each case's count stands alone.
 */
#include "disccontrols/genres.h"
#include "platform/forms/propertybag.h"
#include "disccontrols/trackrow.h"
#include "tests/disccontrols/dischost.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace {
// A row alone in an active window, as the list holds it.
class RowTest : public ::testing::Test {
protected:
    // Recorded messages outlive a test, so they are cleared here; otherwise checks such as "no
    // message shown" would see earlier tests' boxes.
    void SetUp() override { Messages().shown.clear(); }
    // Assigning a new window deletes the previous one and the row inside it, so a reference
    // returned by an earlier call must not be used after the next call.
    template <class Row> Row& show()
    {
        window = std::make_unique<QWidget>();
        auto* row = new Row(window.get());
        // This box outside the row gives the focus somewhere to go, which FocusItemFollowsTheFocus
        // uses to see TabitemNr drop to 0.
        auto* other = new QLineEdit(window.get());
        other->setObjectName("other");
        other->move(0, 40);
        window->resize(700, 80);
        // Key clicks are sent to QApplication::focusWidget(), which is only set while the window
        // is active, so a failed activation would send typing nowhere.
        EXPECT_TRUE(ShowActive(window.get()));
        return *row;
    }
    // findChild returns null when no child has that name, so a misspelt name crashes at the next
    // dereference rather than failing an expectation.
    template <class T> T* box(const char* name) { return window->findChild<T*>(name); }
    std::unique_ptr<QWidget> window;
};
} // namespace

TEST_F(RowTest, MarksForNoneShowAsEmptyFields)
{
    rondel::Track& row = show<rondel::Track>();
    QSignalSpy changed(&row, &rondel::TrackRow::PropertyChanged);
    row.setHityear("-999");
    row.setMstyle("@");
    EXPECT_EQ(row.Hityear(), "");
    EXPECT_EQ(row.Mstyle(), "");
    row.setMstyle("R@ck@");
    EXPECT_EQ(row.Mstyle(), "Rck");
    row.setHityear("1975");
    EXPECT_EQ(row.Hityear(), "1975");
    // Each of the four setter calls counts, including the two whose stored result is empty.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(RowTest, TypedGenreLosesEveryMarkAndTellsTheContainer)
{
    rondel::Track& row = show<rondel::Track>();
    // Item 3 of a Track row is the editable genre box; ChoosingAGenreFromTheListIsAClickNotAChange
    // ends on the same number.
    row.SetFocusOnItem(3);
    QSignalSpy changed(&row, &rondel::TrackRow::PropertyChanged);
    // Three keys give three notices, so the "@" that leaves the text at "P" still notifies.
    QTest::keyClicks(QApplication::focusWidget(), "P@p");
    EXPECT_EQ(row.Mstyle(), "Pp");
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toString(), "Mstyle");
}

TEST_F(RowTest, YearBoxChecksWhatIsTyped)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool message;
    };
    const Case cases[] = {
        {"19x", "19", false},    // a letter is dropped at once
        {"1900", "1900", false}, // 1900 itself is a valid year
        {"1899", "1899", true},  // before 1900: told, and the text stays
        {"0999", "0999", true},
        {"-100", "100", false},  // a year holds digits only: the sign goes like a letter
        {"199", "199", false},   // shorter years are never compared with 1900
        {"2024", "2024", false},
    };
    // Each case runs under language codes 19 and 1, showing that neither the check nor its wording
    // follows the language.
    for (int code : {19, 1}) {
        for (const Case& c : cases) {
            rondel::Track& row = show<rondel::Track>();
            row.setLngCode(code);
            row.SetFocusOnItem(4);
            // Cleared after show and focus, so only what the typing causes is counted.
            Messages().shown.clear();
            QTest::keyClicks(QApplication::focusWidget(), c.typed);
            auto* year = box<QLineEdit>("Hitjaar");
            EXPECT_EQ(year->text(), c.shown) << c.typed;
            // ASSERT rather than EXPECT, so shown[0] below is never read when nothing was
            // recorded.
            ASSERT_EQ(Messages().shown.size(), c.message ? 1 : 0) << c.typed;
            if (c.message) {
                // In these Dutch words whatever the language.
                EXPECT_EQ(Messages().shown[0].text, "Het hitjaar moet een jaartal gelijk aan of na 1900 zijn!");
                EXPECT_EQ(Messages().shown[0].title, "Ongeldig jaar");
                EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
                // After the message the focus is back in the year box with the whole text
                // selected, so the next digits replace the rejected year.
                EXPECT_EQ(QApplication::focusWidget(), year);
                EXPECT_EQ(year->selectedText(), c.shown);
            }
        }
    }
    // After a dropped letter the rest is wholly selected, so the next digit replaces it.
    rondel::Track& row = show<rondel::Track>();
    row.SetFocusOnItem(4);
    QTest::keyClicks(QApplication::focusWidget(), "19x");
    EXPECT_EQ(box<QLineEdit>("Hitjaar")->selectedText(), "19");
    // A year the program puts into the box is shown without a message.
    row.setHityear("1850");
    EXPECT_EQ(row.Hityear(), "1850");
    row.setHityear("19a7");
    EXPECT_EQ(row.Hityear(), "19");
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(RowTest, YearBoxLimitsTypingToFourCharactersButShowsAStoredYearWhole)
{
    rondel::Track& row = show<rondel::Track>();
    auto* year = box<QLineEdit>("Hitjaar");
    // The stored length equals 40000 below, so the box's typing limit never cuts a value the
    // program sets.
    const QString longer(40000, u'1'); // past the 32,767 characters a line box holds unless told
    row.setHityear(longer);
    EXPECT_EQ(row.Hityear().size(), longer.size());
    row.setHityear("20030501");
    EXPECT_EQ(row.Hityear(), "20030501");
    row.SetFocusOnItem(4);
    // The cursor is placed at the end with no selection, so a typed "9" could only be appended,
    // never replace text.
    year->end(false);
    QTest::keyClicks(year, "9");
    EXPECT_EQ(year->text(), "20030501") << "typing does not make it longer";
    QTest::keyClick(year, Qt::Key_Backspace);
    EXPECT_EQ(year->text(), "2003050") << "but it can be shortened";

    struct Case {
        const char* typed;
        const char* shown;
    };
    // "199912" stops at four characters, giving "1999", and no message appears since 1999 is not
    // before 1900.
    for (const Case& c : {Case{"199912", "1999"}, Case{"19", "19"}}) {
        year->clear();
        QTest::keyClicks(year, c.typed);
        EXPECT_EQ(year->text(), c.shown) << c.typed;
    }
    year->clear();
    // Pasting is held to the same four characters: "201099" becomes "2010".
    QApplication::clipboard()->setText("201099");
    year->paste();
    EXPECT_EQ(year->text(), "2010") << "pasted text too";
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(RowTest, GenreListFollowsTheLanguageCode)
{
    // Code 19 gives the list that starts with "Blues" and ends with "Overig". Every other code
    // tried here, 0 and 7 included, gives the list ending in "Other".
    for (int code : {19, 1, 0, 7}) {
        rondel::TrackE& row = show<rondel::TrackE>();
        row.setMstyle("Jazz");
        auto* genre = box<QComboBox>("Genre");
        // Before any language code is written, the genre list is empty.
        EXPECT_EQ(genre->count(), 0);
        row.setLngCode(code);
        ASSERT_EQ(genre->count(), 27);
        EXPECT_EQ(genre->itemText(0), code == 19 ? "Blues" : "Books & Spoken");
        EXPECT_EQ(genre->itemText(26), code == 19 ? "Overig" : "Other");
        EXPECT_EQ(row.Mstyle(), "Jazz"); // the text is not touched
        // Writing the same code again appends another 27 entries instead of replacing them.
        row.setLngCode(code);
        EXPECT_EQ(genre->count(), 54); // every write appends
    }
    EXPECT_EQ(rondel::BuiltInGenres(19).size(), 27);
    EXPECT_EQ(rondel::BuiltInGenres(1).at(11), "Holiday (Christmas etc.)");
}

TEST_F(RowTest, ChoosingAGenreFromTheListIsAClickNotAChange)
{
    rondel::Track& row = show<rondel::Track>();
    row.setLngCode(1);
    row.SetFocusOnItem(1);
    QSignalSpy changed(&row, &rondel::TrackRow::PropertyChanged);
    auto* genre = box<QComboBox>("Genre");
    genre->showPopup();
    // Choosing from the popup stores "Blues" and moves the focus item to 3. No PropertyChanged
    // notice names Mstyle.
    QTest::keyClick(genre->view(), Qt::Key_Down);
    QTest::keyClick(genre->view(), Qt::Key_Return);
    EXPECT_EQ(row.Mstyle(), "Blues");
    EXPECT_EQ(row.TabitemNr(), 3);
    // The spy may hold notices for other properties; only Mstyle is ruled out.
    for (const QList<QVariant>& notice : changed)
        EXPECT_NE(notice.at(0).toString(), "Mstyle");
}

TEST_F(RowTest, FocusItemFollowsTheFocus)
{
    rondel::Track& row = show<rondel::Track>();
    EXPECT_EQ(row.TabitemNr(), 1); // a new row
    row.setTitle("Song");
    row.SetFocusOnItem(2);
    EXPECT_EQ(QApplication::focusWidget(), box<QLineEdit>("Titel"));
    EXPECT_EQ(row.TabitemNr(), 2);
    EXPECT_EQ(box<QLineEdit>("Titel")->selectedText(), "Song"); // a new text is selected whole
    // Numbers outside 1 to 4 (0, -1, 5) leave the focus where it was, in the title box.
    for (qint16 n : {0, -1, 5}) {
        row.SetFocusOnItem(n);
        EXPECT_EQ(QApplication::focusWidget(), box<QLineEdit>("Titel")) << n;
    }
    row.SetFocusOnItem(3);
    EXPECT_EQ(row.TabitemNr(), 3);
    // Moving the focus to a widget outside the row sets TabitemNr to 0.
    box<QLineEdit>("other")->setFocus();
    EXPECT_EQ(row.TabitemNr(), 0);
    // The setter stores 77 as given and reads it back unchanged, although the row has only four
    // items.
    row.setTabitemNr(77);
    EXPECT_EQ(row.TabitemNr(), 77);

    // A TrackE has three fields: item 3 is its year box. Asking for item 4 leaves the focus there
    // and TabitemNr at 3.
    rondel::TrackE& album = show<rondel::TrackE>();
    album.SetFocusOnItem(3);
    EXPECT_EQ(QApplication::focusWidget(), box<QLineEdit>("Hitjaar"));
    album.SetFocusOnItem(4);
    EXPECT_EQ(QApplication::focusWidget(), box<QLineEdit>("Hitjaar"));
    EXPECT_EQ(album.TabitemNr(), 3);
    EXPECT_EQ(album.FieldCount(), 3);
}

TEST_F(RowTest, SavedRowComesBackWithItsLanguageButNoList)
{
    rondel::Track& row = show<rondel::Track>();
    row.setArtist("Anouk");
    row.setTitle("Nobody's Wife");
    row.setTrackno("3");
    row.setHityear("1997");
    row.setMstyle("Rock");
    row.setLngCode(19);
    forms::PropertyBag bag;
    row.WriteProperties(bag);
    // Only set properties are written, in this order, with lngCode last.
    EXPECT_EQ(bag.Names(), QStringList({"Artist", "Title", "Trackno", "Hityear", "Mstyle", "lngCode"}));

    // This row is never shown. It gets back its texts and language code but no genre entries, and
    // its focus item starts at 1.
    rondel::Track again;
    again.ReadProperties(bag);
    EXPECT_EQ(again.Artist(), "Anouk");
    EXPECT_EQ(again.Trackno(), "3");
    EXPECT_EQ(again.Hityear(), "1997");
    EXPECT_EQ(again.Mstyle(), "Rock");
    EXPECT_EQ(again.lngCode(), 19);
    EXPECT_EQ(again.findChild<QComboBox*>("Genre")->count(), 0);
    EXPECT_EQ(again.TabitemNr(), 1);

    forms::PropertyBag empty;
    // A default TrackE writes no names at all.
    rondel::TrackE().WriteProperties(empty);
    EXPECT_TRUE(empty.Names().isEmpty()); // a new row is all defaults
}
