/*
 * Drives the import windows through the main screen on top of the catalogue test fixture: the
 * wizard picks a file and its layout, frmImportBusy reads the file, frmImport shows the rows for
 * review, and frmImportDBBusy writes them to the database. Before each test the fixture shows a
 * MainScreen, registers the wizard's maker and resets the shared import globals; afterwards it
 * deletes every loaded window except the main one. Windows are looked up by name through
 * forms::FindWindow, and the waits call DoEvents inside qWaitFor until a window appears or goes.
 * Message and file dialog answers are queued in recorders before the click that needs them.
 */
#include "import/frmimport.h"
#include "import/frmimportbusy.h"
#include "import/frmimportdbbusy.h"
#include "import/frmimportwizard.h"
#include "import/importrules.h"
#include "import/importstate.h"
#include "import/importwindows.h"
#include "listview/rowscopectl.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"
#include "tests/import/importfixtures.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/catalogue_window_double.h"
#include "tests/support/message_recorder.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// A click on the box itself: a wide check box takes clicks on its box and text only.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Shared fixture: a shown main screen plus helpers that open the wizard and run an import from
// start to finish.
class ImportWindows : public CatalogueTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the catalogue exists before the main screen is built on
        // top of it.
        CatalogueTest::SetUp();
        main = std::make_unique<MainScreen>();
        main->show(); // the windows of the import live inside it
        // The maker is registered under the same name that openWizard later looks up.
        RegisterWindowMaker(QStringLiteral("frmImportWizard"), [] { return new frmImportWizard; });
        // The import globals outlive the windows, so each test starts with no file, no layout flag
        // and no recordset; a test that wants leftovers sets them after SetUp.
        ImportFileName.clear();
        ImportVerzamelGenest = ImportVerzamelPlat = ImportEnkelGenest = ImportEnkelPlat = false;
        ImportRecordset.reset();
    }
    void TearDown() override
    {
        // Pending events run before the remaining windows are deleted; the main screen goes last,
        // through reset.
        forms::DoEvents();
        for (QWidget* w : forms::LoadedWindows())
            if (w != main.get())
                delete w;
        main.reset();
        forms::ReleaseDrawing();
        CatalogueTest::TearDown();
    }
    frmImportWizard* openWizard()
    {
        // FindWindow gives null when the click opened no wizard, which is why callers assert on
        // the result.
        main->Import_Click();
        return qobject_cast<frmImportWizard*>(forms::FindWindow(QStringLiteral("frmImportWizard")));
    }
    // The wizard's whole path: choose the file and layout, import, wait for the reading to end.
    void importFile(const QStringList& lines, bool albums, bool onePerLine)
    {
        const QString path = folder() + QStringLiteral("/import.txt");
        WriteFixture(path, lines);
        frmImportWizard* wizard = openWizard();
        ASSERT_NE(wizard, nullptr);
        // The answer is queued before cmdBrowse_Click, so the file dialog returns this path.
        FileDialogAnswers().answers = {path};
        wizard->cmdBrowse_Click();
        // The wizard opens with Verzamel and Genest ticked; a click on Enkel or Plat moves that
        // pair to its other choice.
        if (albums)
            clickBox(wizard->Enkel);
        if (!onePerLine)
            clickBox(wizard->Plat);
        wizard->cmdImport_Click();
        // The reading window closes once the reading ends, whether it succeeded or failed.
        ASSERT_TRUE(QTest::qWaitFor([] {
            forms::DoEvents();
            return !forms::FindWindow(QStringLiteral("frmImportBusy"));
        }));
        // One more pass lets whatever follows the reading window appear: the review window or the
        // error messages.
        forms::DoEvents();
    }
    bool importEnabled() const { return main->Import->isEnabled(); }

    std::unique_ptr<MainScreen> main;
};

// Eleven lines that read as two rows; the tests below expect two list items and two CompactDiscs
// from them.
const QStringList compilations = {"Summer Hits", "1", "2", "Band One", "First Song", "Pop", "1999",
                                  "Band Two", "Second Song", "*", "*"};

} // namespace

TEST(ImportWizardText, LongPathsAreShortened)
{
    EXPECT_EQ(ShortFileName(QStringLiteral("/home/u/a/import.txt")), QStringLiteral("/home/u/a/import.txt"));
    // A 20-character path is left unchanged; a 21-character one gets seven dots after its first
    // three characters and grows to 28.
    EXPECT_EQ(ShortFileName(QStringLiteral("/home/u/ab/import.txt")), QStringLiteral("/ho.......me/u/ab/import.txt"));
    EXPECT_EQ(ShortFileName(QStringLiteral("/home/u/ab/import.txt")).size(), 28);
}

TEST(ImportProgress, BarKeepsTheFractionLabelRoundsHalfToEven)
{
    QProgressBar bar;
    bar.setRange(0, 10000);
    QLabel label;
    // On a 0 to 10000 bar, 12.5 percent sets 1250; the label rounds half to even, 12.5 to 12 and
    // 37.5 to 38.
    ShowProgress(&bar, &label, 12.5, "PercentImported");
    EXPECT_EQ(bar.value(), 1250);
    EXPECT_EQ(label.text(), "12" + UIText("PercentImported"));
    ShowProgress(&bar, &label, 37.5, "lblRead");
    EXPECT_EQ(label.text(), "38" + UIText("lblRead"));
}

TEST_F(ImportWindows, WizardStartsFreshAndKeepsItsPairsExclusive)
{
    // These leftovers are set before opening: the wizard shows none of them, and a cancel leaves
    // the flag as it was.
    ImportFileName = QStringLiteral("/earlier.txt");
    ImportEnkelPlat = true;
    frmImportWizard* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(importEnabled());
    EXPECT_EQ(wizard->windowTitle(), UIText("frmImportWizardCaption"));
    EXPECT_TRUE(wizard->Verzamel->isChecked());
    EXPECT_TRUE(wizard->Genest->isChecked());
    EXPECT_TRUE(wizard->txtFileName->text().isEmpty());
    EXPECT_FALSE(wizard->cmdImport->isEnabled());

    // Each pair acts as a pair of options: unticking the ticked box ticks its partner, and ticking
    // it again unticks the partner.
    for (auto [box, partner] : {std::pair{wizard->Verzamel, wizard->Enkel}, std::pair{wizard->Genest, wizard->Plat}}) {
        clickBox(box); // the ticked box
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(partner->isChecked());
        clickBox(box); // the unticked one
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(partner->isChecked());
    }

    wizard->cmdBrowse_Click(); // cancelled
    EXPECT_EQ(ImportFileName, QStringLiteral("/earlier.txt"));
    EXPECT_FALSE(wizard->cmdImport->isEnabled());

    wizard->cmdCancel_Click();
    forms::DoEvents();
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmImportWizard")), nullptr);
    EXPECT_TRUE(importEnabled());
    EXPECT_TRUE(ImportEnkelPlat); // cancelling leaves the earlier choice
}

TEST_F(ImportWindows, BrowseAndImportSetOneFlagAndOpenTheReading)
{
    const QString path = folder() + QStringLiteral("/albums.txt");
    // Three lines that read as one track row.
    WriteFixture(path, {"Band", "Album", "Song*Pop*1999"});
    frmImportWizard* wizard = openWizard();
    FileDialogAnswers().answers = {path};
    wizard->cmdBrowse_Click();
    EXPECT_EQ(ImportFileName, path);
    EXPECT_EQ(wizard->txtFileName->text(), ShortFileName(path));
    EXPECT_TRUE(wizard->cmdImport->isEnabled());
    // Enkel and Plat together select ImportEnkelPlat; the import clears every other flag,
    // including one left by an earlier import.
    clickBox(wizard->Enkel);
    clickBox(wizard->Plat);
    ImportVerzamelGenest = true; // from an earlier import
    wizard->cmdImport_Click();
    EXPECT_TRUE(ImportEnkelPlat);
    EXPECT_FALSE(ImportVerzamelGenest || ImportVerzamelPlat || ImportEnkelGenest);
    EXPECT_NE(forms::FindWindow(QStringLiteral("frmImportBusy")), nullptr);
    EXPECT_FALSE(importEnabled());

    // The review window appears only once the reading is over, and Import stays disabled the whole
    // time.
    ASSERT_TRUE(QTest::qWaitFor([] { return forms::FindWindow(QStringLiteral("frmImport")) != nullptr; }));
    EXPECT_FALSE(importEnabled());
    EXPECT_EQ(ImportRecordset->RecordCount(), 1);
}

TEST_F(ImportWindows, FailedReadShowsBothMessagesAndEndsTheImport)
{
    // An empty first line fails the read and brings two critical messages: the specific one titled
    // FileError, then the common invalid-format one with no title.
    importFile({"", "1"}, false, true);
    ASSERT_EQ(Messages().shown.size(), 2);
    const dialogs::Message& check = Messages().shown[0];
    EXPECT_EQ(check.text, UIText("ErrorAtLine") + "1: " + UIText("EmptyLineFoundTitle"));
    EXPECT_EQ(check.title, UIText("FileError"));
    EXPECT_EQ(check.icon, dialogs::Icon::Critical);
    const dialogs::Message& common = Messages().shown[1];
    // The common text has no ": " after the line number, unlike the first message.
    EXPECT_EQ(common.text, UIText("ErrorAtLine") + "1" + UIText("InvalidFileFormat"));
    EXPECT_TRUE(common.title.isEmpty());
    EXPECT_EQ(common.icon, dialogs::Icon::Critical);
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmImport")), nullptr);
    EXPECT_TRUE(importEnabled());
    EXPECT_EQ(forms::MousePointer(main.get()), forms::vbDefault);
}

// The reading's error boxes, real ones answered by their key, open and close over the reading
// window, which closes after them. The second box opens while the activation is still on its way
// back from the first, and opens over a window all the same; after the reading window the main
// window is active again, its keys work without a click.
TEST_F(ImportWindows, AfterTheReadsErrorBoxesTheMainWindowIsActive)
{
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Real message boxes replace the recorder for this test; the previous service is put back once
    // the import is done.
    auto recorder = dialogs::InstallMessageService(dialogs::NewMessageBoxService());
    int answered = 0;
    QTimer answer;
    answer.setInterval(10);
    // Every 10 ms the timer presses Return only on a visible, active modal message box, so each
    // box is answered once it holds the focus, and it must have a parent window.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->isActiveWindow()) {
            ++answered;
            EXPECT_NE(box->parentWidget(), nullptr) << "box " << answered << " opens over no window";
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start();
    importFile({"", "1"}, false, true);
    answer.stop();
    dialogs::InstallMessageService(std::move(recorder));
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }));
    // Ctrl+Insert that reaches the main window opens a new wizard, which shows the keys work
    // without a click first.
    QTest::keyClick(main.get(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_NE(forms::FindWindow(QStringLiteral("frmImportWizard")), nullptr);
}

// A file the reading refuses (a FIFO, a folder) is said to be what it is, and the import ends
// there: no review window, empty or not, opens after the message.
TEST_F(ImportWindows, AFileRefusedAsNotRegularOpensNoReviewWindow)
{
    const QString pipe = folder() + QStringLiteral("/pipe.txt");
    // A FIFO and a folder, both named like text files, so only the kind of file differs between
    // the two cases.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString dir = folder() + QStringLiteral("/folder.txt");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const QString& path : {pipe, dir}) {
        SCOPED_TRACE(path.toStdString());
        Messages().shown.clear();
        frmImportWizard* wizard = openWizard();
        ASSERT_NE(wizard, nullptr);
        FileDialogAnswers().answers = {path};
        wizard->cmdBrowse_Click();
        wizard->cmdImport_Click();
        ASSERT_TRUE(QTest::qWaitFor([] {
            forms::DoEvents();
            return !forms::FindWindow(QStringLiteral("frmImportBusy"));
        }));
        forms::DoEvents();
        ASSERT_EQ(Messages().shown.size(), 1);
        // Only the FIFO's text is checked; for the folder, only the count of messages is checked.
        if (path == pipe)
            EXPECT_EQ(Messages().shown[0].text, UIText("MsgNotRegularFile").arg(pipe));
        EXPECT_EQ(forms::FindWindow(QStringLiteral("frmImport")), nullptr);
        EXPECT_TRUE(importEnabled());
        EXPECT_EQ(forms::MousePointer(main.get()), forms::vbDefault);
    }
}

TEST_F(ImportWindows, ReviewListShowsTheRowsUnderTheirCaptions)
{
    importFile(compilations, false, true);
    auto* review = qobject_cast<frmImport*>(forms::FindWindow(QStringLiteral("frmImport")));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(review->windowTitle(), UIText("frmImportCaption"));
    rowscope::ColumnHeaders& headers = review->ImportListView->ColumnHeaders();
    ASSERT_EQ(headers.Count(), 9);
    const char* keys[] = {"No", "Artiest", "Titel", "Genre", "HitYear", "CD-Titel", "CD-nr", "Disknr", "Track"};
    // The shares add up to 23; each column's expected width is its share of the summed widths.
    const int shares[] = {1, 3, 6, 2, 2, 6, 1, 1, 1};
    float total = 0;
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(headers.Item(c)->Text(), UIText(keys[c - 1]));
        total += headers.Item(c)->Width();
    }
    // The shares fill the list; a narrow column too small for its caption or numbers takes what
    // it lacks from the two widest, which give it alike (the looks test checks nothing is cut).
    for (int c = 1; c <= 9; ++c)
        if (shares[c - 1] < 6)
            EXPECT_GE(headers.Item(c)->Width() + 0.5, total * shares[c - 1] / 23) << keys[c - 1];
    // Columns 3 and 6 are the two widest, with six shares each, and they must give up width
    // equally.
    EXPECT_NEAR(headers.Item(3)->Width(), headers.Item(6)->Width(), 0.5);
    EXPECT_LE(headers.Item(3)->Width(), total * 6 / 23 + 0.5);
    // Each title column keeps more than 4 of its 6 shares.
    EXPECT_GT(headers.Item(3)->Width(), total * 4 / 23) << "the titles keep most of their share";
    EXPECT_EQ(review->ImportListView->ListItems().Count(), 2);
    // The rows are what will be written: they are not edited in place.
    review->ImportListView->SetSelectedItem(review->ImportListView->ListItems().Item(1));
    // F2 must open no editor inside the list.
    QTest::keyClick(review->ImportListView->ListView(), Qt::Key_F2);
    EXPECT_EQ(review->ImportListView->ListView()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(review->StartDBImport->text(), UIText("StartDBImportCaption"));
    EXPECT_EQ(forms::MousePointer(main.get()), forms::vbDefault);

    // Minimised, the window leaves the main window's drawing free.
    review->parentWidget()->showMinimized();
    forms::DoEvents();
    EXPECT_EQ(forms::FrozenWindow(), nullptr);

    // Unloading the review window drops the recordset and enables Import again.
    review->Form_Unload();
    EXPECT_EQ(ImportRecordset, nullptr);
    EXPECT_TRUE(importEnabled());
}

TEST_F(ImportWindows, EmptyFileOpensAnEmptyReviewList)
{
    // A recordset left from an earlier import, holding one row; an empty file must still give an
    // empty list, not that old row.
    ImportRecordset = MakeImportRecordset();
    ImportRecordset->AddNew(); // rows of an earlier import
    importFile({}, false, true);
    auto* review = qobject_cast<frmImport*>(forms::FindWindow(QStringLiteral("frmImport")));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->ImportListView->ListItems().Count(), 0);
    EXPECT_EQ(review->ImportListView->ColumnHeaders().Count(), 9);
}

TEST_F(ImportWindows, WriteClosesBothWindowsAndRefreshesTheCatalogueWindow)
{
    // The double counts refreshes; it is created before the import, so it is open when the write
    // ends.
    auto* list = new CatalogueWindowDouble;
    importFile(compilations, false, true);
    auto* review = qobject_cast<frmImport*>(forms::FindWindow(QStringLiteral("frmImport")));
    ASSERT_NE(review, nullptr);
    review->StartDBImport_Click();
    ASSERT_TRUE(QTest::qWaitFor([] {
        forms::DoEvents();
        return !forms::FindWindow(QStringLiteral("frmImport"));
    }));
    ASSERT_EQ(Messages().shown.size(), 1);
    // The text is the message key followed by the number of tracks written, here 2.
    EXPECT_EQ(Messages().shown[0].text, UIText("MsgNumImpTracks") + "2");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Information);
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmImportDBBusy")), nullptr);
    EXPECT_EQ(list->refreshed, 1);
    EXPECT_EQ(count("CompactDiscs"), 2);
    EXPECT_EQ(ImportRecordset, nullptr);
    EXPECT_TRUE(importEnabled());
    EXPECT_EQ(forms::MousePointer(main.get()), forms::vbDefault);
}

// The write window lets events through after its work as every pump does: as a pause of its
// handler, so that a close or input reaching it then is held as during any other pause.
TEST_F(ImportWindows, TheWriteWindowsPumpsArePausesOfItsHandler)
{
    auto* list = new CatalogueWindowDouble;
    importFile(compilations, false, true);
    auto* review = qobject_cast<frmImport*>(forms::FindWindow(QStringLiteral("frmImport")));
    ASSERT_NE(review, nullptr);
    review->StartDBImport_Click();
    QPointer<QWidget> busy = forms::FindWindow(QStringLiteral("frmImportDBBusy"));
    ASSERT_FALSE(busy.isNull());
    std::optional<bool> pausedAfterRefresh;
    // The check is queued to the next pass of the event loop after the refresh, so it runs inside
    // the write window's pump and asks whether that window is paused.
    list->onRefresh = [&] { QTimer::singleShot(0, [&] { pausedAfterRefresh = forms::IsPaused(busy); }); };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        forms::DoEvents();
        return busy.isNull();
    }));
    EXPECT_EQ(list->refreshed, 1);
    ASSERT_TRUE(pausedAfterRefresh.has_value());
    EXPECT_TRUE(*pausedAfterRefresh);
}

TEST_F(ImportWindows, CancelledWriteKeepsTheReviewWindow)
{
    // With a title already stored under the compilation's name, the write shows a message; the
    // queued Cancel answers it, and the second message is the cancel notice.
    exec("insert into CDTitels (id, titel, cd_type) values (1, 'Summer Hits', 'V')");
    importFile(compilations, false, true);
    auto* review = qobject_cast<frmImport*>(forms::FindWindow(QStringLiteral("frmImport")));
    ASSERT_NE(review, nullptr);
    Messages().answers = {dialogs::Answer::Cancel};
    auto* busy = frmImportDBBusy::Open(review);
    busy->StartImporting_Timer(); // the handler, without waiting for the timer
    forms::DoEvents();
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmImportDBBusy")), nullptr);
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[1].text, UIText("MsgImpCancel"));
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmImport")), review);
    EXPECT_FALSE(importEnabled());
    // Nothing was written to either table.
    EXPECT_EQ(count("Artiesten") + count("CompactDiscs"), 0);
}

TEST_F(ImportWindows, WriteRefusesIdsTakenMeanwhile)
{
    importFile(compilations, false, true);
    // A CDTitels row is inserted after the reading and before the write, so the write meets an id
    // that is now taken.
    exec("insert into CDTitels (id, titel, cd_type) values (1, 'Meanwhile', 'V')");
    auto* busy = frmImportDBBusy::Open(forms::FindWindow(QStringLiteral("frmImport")));
    busy->StartImporting_Timer();
    forms::DoEvents();
    ASSERT_FALSE(Messages().shown.isEmpty());
    EXPECT_TRUE(Messages().shown[0].text.startsWith("19 - CDTitels id 1 is already in use"));
    EXPECT_EQ(count("CompactDiscs"), 0);
    // After the refusal the review window stays open.
    EXPECT_NE(forms::FindWindow(QStringLiteral("frmImport")), nullptr);
}

