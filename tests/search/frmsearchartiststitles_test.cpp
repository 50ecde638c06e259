// The quick search window: its states after a search, the year messages, the export and the
// window's least size.
#include "catalogue/frmsearchartiststitles.h"
#include "catalogue/quicksearch.h"
#include "listview/rowscopectl.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "tests/search/search_fixture.h"
#include "tests/support/message_recorder.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

namespace {

// Each test gets a freshly built, shown search window on top of SearchTest's set-up. Tests may
// replace it by resetting the pointer. Tear-down destroys it before the base fixture's own
// tear-down runs.
class SearchWindowTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // The language is set before the window is made, and the tests below compare its captions
        // with English text.
        SetLanguageCode(LanguageEnglish);
        window.reset(new frmSearchArtistsTitles);
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, so it is destroyed before anything the base fixture tears down.
        window.reset();
        SearchTest::TearDown();
    }
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as a marker text, so an absent export fails a
        // comparison instead of matching empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void clickHeader(int column)
    {
        // The click lands 4 pixels right of the section's left edge at half the header's height,
        // in viewport coordinates, so a scrolled header still gets the intended section.
        QHeaderView* header = window->ResultList->ListView()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }

    int rowCount() { return window->ResultList->ListItems().Count(); }
    // The column headers are counted from 1, so test column 0 is Item(1).
    QString header(int column) { return window->ResultList->ColumnHeaders().Item(column + 1)->Text(); }
    float width(int column) { return window->ResultList->ColumnHeaders().Item(column + 1)->Width(); }

    std::unique_ptr<frmSearchArtistsTitles> window;
    // Export files are written here, and the directory goes away with the fixture.
    QTemporaryDir dir;
};

// Before any search, the window is findable by its name in the window registry. The part-word
// option is checked, and export stays disabled.
TEST_F(SearchWindowTest, OpensEmptyAndRegistered)
{
    EXPECT_EQ(forms::FindWindow("frmSearchArtistsTitles"), window.get());
    EXPECT_EQ(window->windowTitle(), UIText("frmSearchArtistsTitlesCaption"));
    EXPECT_EQ(window->windowTitle(), "Search for artists/titles");
    EXPECT_EQ(window->lblArtist->text(), "Artist:");
    EXPECT_EQ(window->lblHityearbetween->text(), "Hityear between:");
    EXPECT_EQ(window->lblAnd->text(), "and");
    EXPECT_EQ(window->optFullWord->text(), "Fu&ll name of artist, title and/or genre");
    EXPECT_TRUE(window->optPartWord->isChecked());
    EXPECT_FALSE(window->cmdExport->isEnabled());
    EXPECT_EQ(window->cmdExport->toolTip(), "Export");
}

TEST_F(SearchWindowTest, FoundRowsEnableTheListAndNoRowsDisableIt)
{
    // With nothing entered, the search lists all 9 rows of the fixture's data.
    window->RunSearch();
    EXPECT_EQ(window->StatusText(), "Number of titles found: 9");
    EXPECT_EQ(rowCount(), 9);
    EXPECT_TRUE(window->ResultList->Enabled());
    EXPECT_TRUE(window->ResultList->GridLines());
    EXPECT_TRUE(window->ResultList->FullRowSelect());
    EXPECT_TRUE(window->cmdExport->isEnabled());
    EXPECT_EQ(window->focusWidget(), window->ResultList->ListView());
    EXPECT_EQ(forms::MousePointer(window.get()), forms::vbDefault);
    // After the search no window is left frozen and the pointer is back to the default.
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    const QStringList headers = {"Artist", "Title", "Disc", "Track", "CD-title", "Genre", "Hityear", "Type"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(header(c), headers[c]);
    // The shares of the width: 3, 3, 1, 1, 2, 1, 1, 1 thirteenths; the hit year and type columns
    // are widened to show "Hityear" and "Compilation" whole (see SearchColumnWidths below).
    const float share = width(2);
    EXPECT_GT(share, 0);
    const float shares[] = {3, 3, 1, 1, 2, 1, 1, 1};
    // Only disc, track, CD-title and genre are compared with their shares. Artist and title may
    // give width away to widened columns and are only compared with each other below, while hit
    // year and type may be widened.
    for (int c = 2; c < 6; ++c)
        EXPECT_FLOAT_EQ(width(c), shares[c] * share);
    EXPECT_FLOAT_EQ(width(0), width(1));

    // A full-name search for "Abb" matches no artist whole. The list and export are then disabled,
    // and the focus goes back to the artist field.
    window->optFullWord->setChecked(true);
    window->txtArtistKey->setText("Abb");
    window->RunSearch();
    EXPECT_EQ(window->StatusText(), UIText("NumberFound") + "0");
    EXPECT_FALSE(window->ResultList->Enabled());
    EXPECT_FALSE(window->cmdExport->isEnabled());
    EXPECT_EQ(window->focusWidget(), window->txtArtistKey);
}

TEST_F(SearchWindowTest, ABadYearSaysSoAndKeepsTheList)
{
    window->RunSearch();
    // One bad year input: the two year texts, the expected message key, and the field that should
    // get the focus.
    struct Case {
        const char* first;
        const char* last;
        const char* key;
        QLineEdit* focus;
    };
    // A bad first year, a bad last year and two good years in the wrong order. The focus goes to
    // the field the message is about, and to the first field when the order is wrong.
    const Case cases[] = {
        {"1899", "", "MsgInvalidYearBetween", window->txtHitjaarvan},
        {"199", "1990", "MsgInvalidYearBetween", window->txtHitjaarvan},
        {"1990", "19900", "MsgInvalidYearBetween", window->txtHitjaartm},
        {"1991", "1990", "MsgFirstYearBeforeLastYear", window->txtHitjaarvan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case counts only its own message. Moving the focus away shows that the window
        // itself moves it to the year field.
        Messages().shown.clear();
        window->txtArtistKey->setFocus();
        window->txtHitjaarvan->setText(c.first);
        window->txtHitjaartm->setText(c.last);
        window->RunSearch();
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, UIText(c.key));
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(Messages().shown[0].title, "");
        EXPECT_EQ(window->focusWidget(), c.focus);
        // The search stops after putting up the busy text, so that text stays and the 9 rows of
        // the first search remain listed.
        EXPECT_EQ(window->StatusText(), UIText("BusySearching"));
        EXPECT_EQ(rowCount(), 9);
        EXPECT_TRUE(window->cmdExport->isEnabled());
        EXPECT_EQ(forms::MousePointer(window.get()), forms::vbDefault);
    }
}

TEST_F(SearchWindowTest, AFailingQueryReportsItsErrorsAndKeepsTheList)
{
    window->RunSearch();
    // Dropping the table makes the second search's query fail. That yields two messages: the
    // database's own error text without an icon, then one starting with "ADO-error: ". The status
    // is cleared and the old rows stay.
    exec("drop table Tracks");
    window->RunSearch();
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_TRUE(Messages().shown[0].text.contains(" - no such table"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::None);
    EXPECT_EQ(Messages().shown[0].title, "");
    EXPECT_TRUE(Messages().shown[1].text.startsWith("ADO-error: "));
    EXPECT_EQ(window->StatusText(), "");
    EXPECT_EQ(rowCount(), 9);
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(forms::MousePointer(window.get()), forms::vbDefault);
}

TEST_F(SearchWindowTest, ExportWritesTheRowsInTheListsOrder)
{
    window->RunSearch();
    // After this click the rows are ordered by title. Equal titles keep the order they had, so the
    // three Believe rows keep discs 1, 2, 3 and Gold comes before Hits.
    clickHeader(1); // by title, ascending
    EXPECT_TRUE(window->ResultList->Sorted());
    EXPECT_EQ(window->ResultList->SortKey(), 1);
    const QString path = dir.filePath("export.txt");
    // The file dialog's next answer is this path.
    FileDialogAnswers().answers = {path};
    window->cmdExport->click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    // Each field is quoted and separated by commas, and every line ends in CR LF. Quotes inside a
    // field are written as they are, and empty genre and hit year become "".
    EXPECT_EQ(readFile(path), QByteArray("\"Cher\",\"Believe\",\"1\",\"1\",\"Anthology\",\"Pop\",\"1990\",\"Album\"\r\n"
                                         "\"Cher\",\"Believe\",\"2\",\"1\",\"Anthology\",\"Pop\",\"1990\",\"Album\"\r\n"
                                         "\"Cher\",\"Believe\",\"3\",\"1\",\"Anthology\",\"Pop\",\"1990\",\"Album\"\r\n"
                                         "\"Abba\",\"Dancing Queen\",\"1\",\"1\",\"Gold\",\"Pop\",\"1976\",\"Album\"\r\n"
                                         "\"Abba\",\"Dancing Queen\",\"1\",\"1\",\"Hits\",\"Pop\",\"1976\",\"Compilation\"\r\n"
                                         "\"\xC3\x89mile Zola\",\"J'accuse \"live\"\",\"1\",\"3\",\"Hits\",\"Chanson\",\"1900\",\"Compilation\"\r\n"
                                         "\"Cher\",\"Strong Enough\",\"3\",\"2\",\"Anthology\",\"Pop\",\"1991\",\"Album\"\r\n"
                                         "\"Abba\",\"Waterloo\",\"1\",\"2\",\"Gold\",\"\",\"\",\"Album\"\r\n"
                                         "\"Baccara\",\"Yes Sir, I Can Boogie\",\"1\",\"2\",\"Hits\",\"Disco\",\"1977\",\"Compilation\"\r\n"));

    // A second click on the same header reverses the order. A click on another header sorts by
    // that column ascending, which SortOrder reports as 0, so the last listed row has disc 3.
    clickHeader(1); // the same header again: descending
    clickHeader(2); // another one: by disc, as numbers, ascending
    EXPECT_EQ(window->ResultList->SortKey(), 2);
    EXPECT_EQ(window->ResultList->SortOrder(), 0);
    EXPECT_EQ(window->ListedRows().last()[2], "3");
    // A new search keeps the sort key and order of the list.
    window->RunSearch(); // the sort stays between searches
    EXPECT_EQ(window->ListedRows().last()[2], "3");
}

TEST_F(SearchWindowTest, ExportAsksBeforeReplacingAFile)
{
    window->RunSearch();
    const QString path = dir.filePath("existing.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    FileDialogAnswers().answers = {path};
    // The answer No to the replace question must leave the file's content untouched.
    Messages().answers = {dialogs::Answer::No};
    window->cmdExport_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, UIText("FileAlreadyExists"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Question);
    EXPECT_EQ(Messages().shown[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(Messages().shown[0].title, "");
    EXPECT_EQ(readFile(path), "keep me");

    FileDialogAnswers().answers = {path};
    Messages().answers = {dialogs::Answer::Yes};
    window->cmdExport_Click();
    // With Yes the file is replaced by the export, one CR LF line for each of the 9 rows.
    EXPECT_EQ(readFile(path).count("\r\n"), 9);

    // A cancelled dialog asks nothing and writes nothing.
    Messages().shown.clear();
    FileDialogAnswers().answers = {};
    window->cmdExport_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(SearchWindowTest, EnterSearchesAndEscapeCloses)
{
    window->txtArtistKey->setText("cher");
    // Return in the artist field runs the search. The part-word search for "cher" lists 4 rows,
    // and Escape in the list hides the window.
    QTest::keyClick(window->txtArtistKey, Qt::Key_Return);
    EXPECT_EQ(rowCount(), 4);
    QTest::keyClick(window->ResultList, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Searching again from the list refills the list that has the focus, which leaves it without a
// current row: the keys that follow find none and copy nothing, and the next arrow starts a row.
TEST_F(SearchWindowTest, CopyInAListSearchedAgainCopiesOnlyARowTheUserSees)
{
    // Keyboard mnemonics and focus checks need the window to be the active one.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->txtArtistKey->setFocus();
    QTest::keyClicks(window->txtArtistKey, "cher");
    QTest::keyClick(window->txtArtistKey, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowCount() == 4; })); // a mnemonic's click is animated
    QTreeView* view = window->ResultList->ListView();
    // Clicking the second row makes it current and gives the list the focus before the list is
    // searched again.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    ASSERT_TRUE(view->hasFocus());
    // The model reset signals that the refill is done, because the mnemonic's click is not
    // immediate.
    QSignalSpy refilled(view->model(), &QAbstractItemModel::modelReset);
    QTest::keyClick(view, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refilled.count() == 1; }));
    ASSERT_TRUE(view->hasFocus());

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    // Both the standard copy keys and Ctrl+Insert find no current row after the refill, so the
    // clipboard keeps "before".
    QTest::keySequence(view, QKeySequence::Copy);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "before");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(window->txtArtistKey->text(), "cher");
    EXPECT_EQ(window->StatusText(), UIText("NumberFound") + "4");

    QTest::keyClick(view, Qt::Key_Down);
    QTest::keySequence(view, QKeySequence::Copy);
    // The copy gives the selected item's text, which is the artist column of the first row.
    EXPECT_EQ(clipboard->text(), window->ResultList->SelectedItem()->Text());
    EXPECT_EQ(clipboard->text(), "Cher");
}

TEST_F(SearchWindowTest, TheListShowsItsTypesWholeWithoutAScrollBar)
{
    // The window is rebuilt for each language so its captions, and the widths made from them, are
    // in that language.
    for (int language : {LanguageEnglish, LanguageDutch}) {
        SetLanguageCode(language);
        window.reset(new frmSearchArtistsTitles);
        window->show();
        window->RunSearch();
        QTreeView* view = window->ResultList->ListView();
        QHeaderView* header = view->header();
        int used = 0;
        for (int c = 0; c < header->count(); ++c)
            used += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        EXPECT_LE(used, view->viewport()->width()) << language;
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << language;
        // The section shown last is looked up through its visual position, so a moved section is
        // still found. Its width must exceed the text width of "Compilation" in the list's font.
        const int type = header->logicalIndex(header->count() - 1);
        EXPECT_GT(header->sectionSize(type), view->fontMetrics().horizontalAdvance("Compilation")) << language;
    }
}

// SearchColumnWidths takes the list width and each column's least width and returns the eight
// widths.
TEST(SearchColumnWidths, ANarrowColumnIsWidenedFromTheWidestOnes)
{
    // Nothing needs more than its share: the shares as they are.
    const std::array<double, 8> shares = SearchColumnWidths(1300, {});
    EXPECT_EQ(shares, (std::array<double, 8>{300, 300, 100, 100, 200, 100, 100, 100}));
    // The type column needs 160: the 60 comes from artist and title, 30 each; the sum stays.
    const std::array<double, 8> widened = SearchColumnWidths(1300, {0, 0, 0, 0, 0, 0, 0, 160});
    // The widened widths add up to 270 + 270 + 100 + 100 + 200 + 100 + 100 + 160 = 1300.
    EXPECT_EQ(widened, (std::array<double, 8>{270, 270, 100, 100, 200, 100, 100, 160}));
    // A list narrower than the least widths together: the widest columns keep their own least.
    const std::array<double, 8> narrow = SearchColumnWidths(130, {40, 40, 20, 20, 20, 20, 20, 160});
    // The least widths add up to 340, more than the 130 given, so each column gets just its least
    // and the sum exceeds the list's width.
    EXPECT_EQ(narrow, (std::array<double, 8>{40, 40, 20, 20, 20, 20, 20, 160}));
}

TEST_F(SearchWindowTest, TheWindowKeepsItsLeastSize)
{
    // The least size is 10500 by 7000 twips, and the window opens at exactly that size.
    const QSize least(forms::TwipsToPixels(10500), forms::TwipsToPixels(7000));
    EXPECT_EQ(window->size(), least);
    // A request narrower than the least is refused whole, so even the extra 200 pixels of height
    // are dropped.
    window->resize(least.width() - 50, least.height() + 200); // only narrower
    EXPECT_EQ(window->size(), least);
    window->resize(900, 700);
    EXPECT_EQ(window->size(), QSize(900, 700));
    // The list is 200 twips narrower and 3600 twips shorter than the window, computed in twips and
    // converted back. Check it with the same round trip to match the rounding.
    const int listWidth = forms::TwipsToPixels(forms::PixelsToTwips(900) - 200);
    EXPECT_EQ(window->ResultList->width(), listWidth);
    EXPECT_EQ(window->ResultList->height(), forms::TwipsToPixels(forms::PixelsToTwips(700) - 3600));
    EXPECT_EQ(window->StatusBar->width(), listWidth);
    // QRect's bottom is the last row inside the list, so +1 puts the status bar directly below it.
    EXPECT_EQ(window->StatusBar->y(), window->ResultList->geometry().bottom() + 1);
    EXPECT_EQ(window->frmSearch->width(), listWidth);
}

TEST_F(SearchWindowTest, InsideTheMainWindowItsFrameKeepsTheLeastSize)
{
    // Only the form hosted in the sub-window should exist during this test.
    window.reset();
    QMdiArea area;
    area.resize(1200, 900);
    auto* search = new frmSearchArtistsTitles;
    // The sub-window takes the form as its child, and the area on the stack deletes both at the
    // end.
    QMdiSubWindow* sub = area.addSubWindow(search);
    area.show();
    sub->show();
    const QSize least(forms::TwipsToPixels(10500), forms::TwipsToPixels(7000));
    EXPECT_EQ(search->size(), least);
    EXPECT_EQ(search->ResultList->width(), forms::TwipsToPixels(10500 - 200));
    // The inner tree view fills the whole list control's width.
    EXPECT_EQ(search->ResultList->ListView()->width(), search->ResultList->width());
    // Shrinking the frame below the least size leaves the form at its least size.
    sub->resize(400, 300);
    EXPECT_EQ(search->size(), least);
    search->cmdCancel_Click(); // closes its frame
    EXPECT_FALSE(sub->isVisible());
}

} // namespace
