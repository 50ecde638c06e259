// Every window of the program, opened in each language at its opening size inside the main
// window, is checked for texts wider than their controls and for parts outside the main window,
// and for access keys: each of its own, and reaching its controls before the main menu.
#include "app/windowmakers.h"
#include "catalogue/frmcdlist.h"
#include "catalogue/reports.h"
#include "discentry/frmdiscinfocddb.h"
#include "discentry/frmwhatcd.h"
#include "discentry/frmwhatnow.h"
#include "import/frmautoupdateutility.h"
#include "import/frmimport.h"
#include "import/frmimportbusy.h"
#include "import/frmimportdbbusy.h"
#include "import/importrules.h"
#include "import/importstate.h"
#include "listview/rowscopectl.h"
#include "listview/frmabout.h"
#include "mp3/editmp3tags.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/frmtagwizardpg1.h"
#include "mp3/frmtracks.h"
#include "catalogue/frmsearchartiststitles.h"
#include "discentry/frmdiscinfocddb.h"
#include "import/frmimportwizard.h"
#include "mp3/frmcdrootmp3.h"
#include "platform/cddb/cddbdialogs.h"
#include "platform/cddb/dialogrunner.h"
#include "platform/cddb/discinfo.h"
#include "platform/cddb/toc.h"
#include "platform/cddb/userinfo.h"
#include "platform/forms/accesskeys.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "platform/report/datareport.h"
#include "shell/cataloguefile.h"
#include "shell/clsregistry.h"
#include "shell/frmhelp.h"
#include "shell/mainscreen.h"
#include "shell/programfolder.h"
#include "shell/proxyinfo.h"
#include "shell/settings.h"
#include "shell/splash.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"
#include "tests/cddb/fakecddbserver.h"
#include "tests/cddb/fixtures.h"
#include "tests/looks/windowfit.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// One window to check; its name serves both for traces and for finding a case by name in the other
// tests.
struct WindowCase {
    const char* name;
    // Opens the window as the program does; a dialog comes back unshown and is shown here.
    std::function<QWidget*(MainScreen&)> open;
};

// Looks a loaded window up by name in the window registry; the tests assert the result is non-null
// before use.
QWidget* opened(const char* name) { return forms::FindWindow(QString::fromLatin1(name)); }

const std::vector<WindowCase>& Windows()
{
    // Built once and shared by every test, so each one walks the windows in this same order; the
    // menu handlers open windows as the menus do, and windows without a menu entry are made
    // directly.
    static const std::vector<WindowCase> windows = {
        {"frmCDList", [](MainScreen& m) { m.mnuUpdate_Click(); return opened("frmCDList"); }},
        {"frmSearchArtistsTitles", [](MainScreen& m) { m.mnuSearchArtistsTitles_Click(); return opened("frmSearchArtistsTitles"); }},
        {"frmCDRoot", [](MainScreen& m) { m.mnuCDInsert_Click(); return opened("frmCDRoot"); }},
        {"frmCDRootE", [](MainScreen& m) { m.mnuInsertEnkelCD_Click(); return opened("frmCDRootE"); }},
        {"frmCDRootMP3", [](MainScreen& m) { m.mnuMP3_Click(); return opened("frmCDRootMP3"); }},
        {"frmDiscInfoCDDB", [](MainScreen& m) { m.mnuCDDB_Click(); return opened("frmDiscInfoCDDB"); }},
        {"frmImportWizard", [](MainScreen& m) { m.Import_Click(); return opened("frmImportWizard"); }},
        {"frmImport", [](MainScreen& m) { auto* w = new frmImport; m.ShowChild(w); return w; }},
        {"frmHelp", [](MainScreen& m) { auto* w = new frmHelp; m.ShowChild(w); return w; }},
        {"frmSplash", [](MainScreen& m) -> QWidget* { return new frmSplash(&m); }},
        {"ProxyInfo", [](MainScreen& m) -> QWidget* { return new ProxyInfo(&m); }},
        {"frmAutoUpdateUtility", [](MainScreen& m) -> QWidget* { return new frmAutoUpdateUtility(&m); }},
        // The tag windows have no owner, and the catalogue chooser belongs to the tag editor.
        {"EditMP3Tags", [](MainScreen&) { return MakeWindow(QStringLiteral("EditMP3Tags")); }},
        {"frmTagWizardPg1", [](MainScreen&) { return MakeWindow(QStringLiteral("frmTagWizardPg1")); }},
        {"frmTracks", [](MainScreen& m) -> QWidget* { return new frmTracks(&m); }},
        {"frmMatchWithSongvault", [](MainScreen&) -> QWidget* {
             // The chooser gets a newly made tag editor as its owner.
             return new frmMatchWithSongvault(MakeWindow(QStringLiteral("EditMP3Tags"))); }},
        {"frmWhatCD", [](MainScreen& m) -> QWidget* { return new frmWhatCD(&m); }},
        {"frmWhatNow", [](MainScreen& m) -> QWidget* { return new frmWhatNow(&m); }},
        {"frmImportBusy", [](MainScreen& m) -> QWidget* { return new frmImportBusy(&m); }},
        {"frmImportDBBusy", [](MainScreen& m) -> QWidget* { return new frmImportDBBusy(&m); }},
        {"frmAbout", [](MainScreen& m) -> QWidget* { return new rowscope::frmAbout(&m); }},
        {"ChooseMatchDialog", [](MainScreen& m) -> QWidget* {
             // These dialogs take empty data and the current language code, which SetUp stored
             // beforehand.
             return new cddb::ChooseMatchDialog(cddb::MatchList(), LanguageCode(), &m); }},
        {"DiscEditDialog", [](MainScreen& m) -> QWidget* {
             return new cddb::DiscEditDialog(cddb::DiscInfo(), LanguageCode(), true, &m); }},
        {"RegistrationDialog", [](MainScreen& m) -> QWidget* {
             return new cddb::RegistrationDialog(cddb::UserInfo(), LanguageCode(), &m); }},
        {"AboutDialog", [](MainScreen& m) -> QWidget* {
             return new cddb::AboutDialog(LanguageCode(), QStringLiteral("1.0"), QStringLiteral("http://localhost"), &m); }},
        // A report opens on its own, without an owner.
        {"PlatenbakReport", [](MainScreen& m) -> QWidget* { ShowCatalogueReport(2, &m); return CatalogueReport(2); }},
    };
    // Returned by reference to the one static list, so iterators from separate calls compare
    // equal.
    return windows;
}

// The parameter is the language code; every test here runs once in English and once in Dutch.
class WindowLooks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // A function-local static registers the window makers once per process, though SetUp runs
        // before every test.
        static const bool makers = (RegisterWindowMakers(), true);
        (void)makers;
        ASSERT_TRUE(settingsDir.isValid());
        ASSERT_TRUE(programDir.isValid());
        // Fresh temporary folders per test; the settings folder is named through the environment
        // so the settings written below land there.
        qputenv("SONGVAULT_SETTINGS_DIR", settingsDir.path().toUtf8());
        SetProgramFolder(programDir.path());
        SetDatabasePath({});
        // An empty catalogue at the default database path, so every test starts without data.
        ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath()));
        // Recorded messages and queued answers from an earlier test are dropped, so each test sees
        // only its own.
        Messages().shown.clear();
        Messages().answers.clear();
        // The help window's browser call is replaced by one that does nothing and reports success.
        frmHelp::BrowserOpener() = [](const QUrl&) { return true; };
        // The language is the stored setting, read at the start as in the program.
        clsRegistry settings;
        settings.CreateKey(SettingsKey);
        settings.SetValue(SettingsKey, QStringLiteral("Language"), GetParam());
        // A window that asks for the CDDB registration on opening goes on without it.
        cddb::InstallDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    }
    void TearDown() override
    {
        // The main window goes first, then any window still loaded; DoEvents lets deferred
        // deletions run before the catalogue closes and the language returns to English.
        main.reset();
        for (QWidget* w : forms::LoadedWindows())
            delete w;
        forms::DoEvents();
        DbConnection().Close();
        SetLanguageCode(LanguageEnglish);
        // An empty runner takes back the dialog runner installed in SetUp.
        cddb::InstallDialogRunner({});
    }

    // The main window and every window loaded, the last loaded first: a window that belongs to
    // another one goes before its owner. Then the catalogue, for the next case to start afresh.
    void closeAll()
    {
        main.reset();
        const QList<QWidget*> loaded = forms::LoadedWindows();
        // Deleting in reverse load order removes an owned window before its owner.
        for (auto w = loaded.rbegin(); w != loaded.rend(); ++w)
            delete *w;
        forms::DoEvents();
        DbConnection().Close();
    }

    // Both folders live as long as the fixture and are removed with it.
    QTemporaryDir settingsDir, programDir;
    // Reset before the loaded windows are deleted, in TearDown and closeAll alike.
    std::unique_ptr<MainScreen> main;
};

// The main window after its start-up (the language is read from the settings).
std::unique_ptr<MainScreen> StartedMainWindow()
{
    auto main = std::make_unique<MainScreen>();
    // A failed load gives nullptr, which every caller asserts against.
    if (!main->Form_Load())
        return nullptr;
    // Runs the timer's handler once directly instead of waiting for it, then lets the events it
    // posts settle.
    main->Timer1_Timer();
    forms::DoEvents();
    return main;
}

// Gives a window's place in main-window terms: a window inside the main area by its subwindow's
// geometry within the area, any other by its frame moved by the main frame's corner; a dialog at
// (300, 200) with the main frame at (100, 50) comes out at (200, 150).
QRect OnMainWindow(QWidget* window, MainScreen& main)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub->geometry();
    return window->frameGeometry().translated(-main.frameGeometry().topLeft());
}

} // namespace

TEST_P(WindowLooks, EveryWindowFitsItsTextsAndTheMainWindow)
{
    // Each window gets a fresh main window, so no window's placement or state carries over to the
    // next.
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        main = StartedMainWindow();
        ASSERT_TRUE(main);
        main->show();
        forms::DoEvents();
        QWidget* window = c.open(*main);
        ASSERT_NE(window, nullptr);
        // Dialogs come back unshown and are shown here; other windows are already shown by their
        // opening.
        if (qobject_cast<QDialog*>(window) && !window->isVisible())
            window->show();
        forms::DoEvents();

        // Joining the cut texts and comparing with an empty string makes a failure print every cut
        // text at once.
        EXPECT_EQ(CutTexts(window).join(u'\n').toStdString(), "") << c.name;
        // A window inside the main area must lie within the area's viewport; any other window
        // within the main frame, taken at the origin.
        const QRect area = qobject_cast<QMdiSubWindow*>(window->parentWidget())
                               ? main->Area()->viewport()->rect()
                               : QRect(QPoint(0, 0), main->frameGeometry().size());
        const QRect shown = OnMainWindow(window, *main);
        // A window without an owner lies inside the main window's part of the screen where it fits
        // there, and inside the screen where it can (the test's screen is smaller than the main
        // window, and than the tags processor's least width).
        const bool ownWindow = !window->parentWidget();
        // The screen's available part in global coordinates, used as is for the screen check and
        // moved into main-window terms for the room below.
        const QRect screen = main->screen()->availableGeometry();
        // Compares sizes only; where a rectangle lies is left to contains().
        auto fits = [](const QRect& inner, const QRect& outer) {
            return inner.width() <= outer.width() && inner.height() <= outer.height();
        };
        // A window of its own that is small enough for the screen must lie wholly on it.
        if (ownWindow && fits(window->frameGeometry(), screen)) {
            EXPECT_TRUE(screen.contains(window->frameGeometry())) << c.name;
        }
        // For a window of its own the room is the part of the main window that is on screen: a
        // 1400×900 main frame at the screen's corner on a 1280×800 screen leaves 1280×800.
        const QRect room = ownWindow ? area.intersected(screen.translated(-main->frameGeometry().topLeft())) : area;
        // An owned window is always checked; a window of its own only when its size fits the room.
        if (!ownWindow || fits(shown, room)) {
            EXPECT_TRUE(room.contains(shown)) << c.name << " at " << shown.x() << "," << shown.y() << " "
                                              << shown.width() << "x" << shown.height() << " outside " << room.width()
                                              << "x" << room.height();
        }

        window->hide();
        // Closes this case's windows and catalogue before the next case starts its own main
        // window.
        closeAll();
    }
}

// No two controls a window shows at once underline the same letter: Alt and that letter would
// only move the focus between them.
TEST_P(WindowLooks, EveryControlAWindowShowsHasALetterOfItsOwn)
{
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        main = StartedMainWindow();
        ASSERT_TRUE(main);
        main->show();
        forms::DoEvents();
        QWidget* window = c.open(*main);
        ASSERT_NE(window, nullptr);
        if (qobject_cast<QDialog*>(window) && !window->isVisible())
            window->show();
        forms::DoEvents();

        std::map<int, QStringList> captions;
        // Groups the shown controls by their first access key with its modifiers, as one integer
        // per key.
        for (const forms::AccessKeyControl& control : forms::AccessKeyControls(window)) {
            auto* bar = qobject_cast<QTabBar*>(control.control);
            // A control the window would not show, or a tab that is hidden, cannot take its key
            // and is left out.
            if (!control.control->isVisibleTo(window) || (bar && !bar->isTabVisible(control.tab)))
                continue;
            const auto* button = qobject_cast<QAbstractButton*>(control.control);
            const auto* label = qobject_cast<QLabel*>(control.control);
            // A tab's text, else a button's text, else the control is read as a label.
            captions[control.key[0].toCombined()]
                << (bar ? bar->tabText(control.tab) : button ? button->text() : label->text());
        }
        // Each key with more than one caption fails, naming all of them joined by " / ".
        for (const auto& [key, shared] : captions)
            EXPECT_EQ(shared.size(), 1) << c.name << ": " << shared.join(QStringLiteral(" / ")).toStdString();

        window->hide();
        closeAll();
    }
}

// Alt and a letter, pressed as a user does in the active window inside the main window: the
// window's control on that letter is pressed before a main-menu title on it, a title opens where
// the window has no control on it, and a letter neither has does nothing, never typing itself.
TEST_P(WindowLooks, AltAndALetterReachTheWindowsControlThenTheMainMenuAndNeverType)
{
    // One Alt-key case: the language it runs in, the window, whether its subwindow is maximized,
    // and what the letters should reach.
    struct Case {
        int language;
        const char* window;
        bool maximized;
        std::function<void(QWidget*)> prepare; // as the user left the window, its focus set
        // Pressed one after another, each with Alt, at the widget that holds the focus.
        std::vector<Qt::Key> letters;
        std::function<QAbstractButton*(QWidget*)> pressed; // nullptr: no control of the window
        const char* menu;                                  // the main-menu title that opens, or none
    };
    // The case's window name decides the type, so a static cast to that window's class is used.
    auto search = [](QWidget* w) { return static_cast<frmSearchArtistsTitles*>(w); };
    auto mp3 = [](QWidget* w) { return static_cast<frmCDRootMP3*>(w); };
    auto cddb = [](QWidget* w) { return static_cast<frmDiscInfoCDDB*>(w); };
    auto wizard = [](QWidget* w) { return static_cast<frmImportWizard*>(w); };
    // An existing folder, so the scan of the MP3 window has something to work on.
    const QString folder = settingsDir.path();
    const Case cases[] = {
        {LanguageEnglish, "frmSearchArtistsTitles", false, [&](QWidget* w) { search(w)->txtArtistKey->setFocus(); },
         {Qt::Key_S}, [&](QWidget* w) -> QAbstractButton* { return search(w)->cmdSearch; }, nullptr},
        {LanguageEnglish, "frmSearchArtistsTitles", true, [&](QWidget* w) { search(w)->txtArtistKey->setFocus(); },
         {Qt::Key_B}, [&](QWidget* w) -> QAbstractButton* { return search(w)->optBeginWord; }, nullptr},
        {LanguageEnglish, "frmSearchArtistsTitles", false, [&](QWidget* w) { search(w)->txtArtistKey->setFocus(); },
         {Qt::Key_F}, nullptr, "File"},
        {LanguageDutch, "frmSearchArtistsTitles", true, [&](QWidget* w) { search(w)->txtArtistKey->setFocus(); },
         {Qt::Key_B}, [&](QWidget* w) -> QAbstractButton* { return search(w)->optBeginWord; }, nullptr},
        {LanguageDutch, "frmSearchArtistsTitles", false, [&](QWidget* w) { search(w)->txtArtistKey->setFocus(); },
         {Qt::Key_L}, [&](QWidget* w) -> QAbstractButton* { return search(w)->optFullWord; }, nullptr},
        {LanguageEnglish, "frmCDRootMP3", false,
         [&](QWidget* w) {
             // Folder and title filled in before Alt+S, so the scan button is the one pressed.
             mp3(w)->txtFolder->setText(folder);
             mp3(w)->txtTitel->setText(QStringLiteral("Live"));
             mp3(w)->txtTitel->setFocus();
         },
         {Qt::Key_S}, [&](QWidget* w) -> QAbstractButton* { return mp3(w)->cmdScan; }, nullptr},
        {LanguageDutch, "frmCDRootMP3", false, [&](QWidget* w) { mp3(w)->txtTitel->setFocus(); }, {Qt::Key_B},
         [&](QWidget* w) -> QAbstractButton* { return mp3(w)->cmdBrowse; }, nullptr},
        {LanguageDutch, "frmCDRootMP3", false, [&](QWidget* w) { mp3(w)->txtTitel->setFocus(); },
         {Qt::Key_R, Qt::Key_E, Qt::Key_D}, nullptr, nullptr},
        {LanguageEnglish, "frmCDRootMP3", false, [&](QWidget* w) { mp3(w)->txtTitel->setFocus(); },
         {Qt::Key_E, Qt::Key_G}, nullptr, nullptr},
        {LanguageDutch, "frmDiscInfoCDDB", false, [&](QWidget* w) { cddb(w)->txtArtist->setFocus(); }, {Qt::Key_L},
         [&](QWidget* w) -> QAbstractButton* { return cddb(w)->cmdDownload; }, nullptr},
        {LanguageDutch, "frmDiscInfoCDDB", false,
         [&](QWidget* w) {
             // The import button is enabled by hand before it can be reached by its letter.
             cddb(w)->cmdImport->setEnabled(true); // as after a disc was read
             cddb(w)->txtArtist->setFocus();
         },
         {Qt::Key_I}, [&](QWidget* w) -> QAbstractButton* { return cddb(w)->cmdImport; }, nullptr},
        {LanguageDutch, "frmImportWizard", false, [&](QWidget* w) { wizard(w)->txtFileName->setFocus(); },
         {Qt::Key_B}, [&](QWidget* w) -> QAbstractButton* { return wizard(w)->cmdBrowse; }, nullptr},
        {LanguageDutch, "frmImportWizard", false,
         [&](QWidget* w) {
             // The import wizard gets a file name in the temporary folder that does not exist.
             wizard(w)->txtFileName->setText(folder + QStringLiteral("/missing.txt"));
             wizard(w)->txtFileName->setFocus();
         },
         {Qt::Key_I}, [&](QWidget* w) -> QAbstractButton* { return wizard(w)->cmdImport; }, nullptr},
    };
    for (const Case& c : cases) {
        // Only the cases of this run's language; the others run in the other instantiation.
        if (c.language != GetParam())
            continue;
        // The trace names the window, whether it is maximized and the first letter, as in
        // "frmCDRootMP3, Alt+R".
        SCOPED_TRACE(std::string(c.window) + (c.maximized ? " maximized, Alt+" : ", Alt+") +
                     QKeySequence(c.letters.front()).toString().toStdString());
        main = StartedMainWindow();
        ASSERT_TRUE(main);
        main->show();
        // The main window is made active so the key events go through it as a user's would.
        QApplication::setActiveWindow(main.get());
        forms::DoEvents();
        // Opens the case's window with the same opener the other tests use, found by name.
        const auto found = std::find_if(Windows().begin(), Windows().end(),
                                        [&](const WindowCase& w) { return qstrcmp(w.name, c.window) == 0; });
        ASSERT_NE(found, Windows().end());
        QWidget* window = found->open(*main);
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // These cases need the window inside the main area, as a subwindow that can be activated
        // and maximized.
        ASSERT_NE(sub, nullptr);
        main->Area()->setActiveSubWindow(sub);
        if (c.maximized)
            sub->showMaximized();
        forms::DoEvents();
        c.prepare(window);
        forms::DoEvents();
        // Read after prepare: the focus must lie inside the window, so the keys start where the
        // user left it.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(window->isAncestorOf(focus));
        // A QPointer turns null if the line edit is deleted by what the key presses, and the text
        // check below then skips.
        const QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(focus);
        const QString text = box ? box->text() : QString();

        // The import wizard's import closes the wizard.
        const QPointer<QAbstractButton> expected = c.pressed ? c.pressed(window) : nullptr;
        if (expected) {
            // A disabled or hidden button could not take its letter, so the case would prove
            // nothing.
            ASSERT_TRUE(expected->isEnabled() && expected->isVisible());
        }
        // A spy only when a button is expected; it counts the clicks the key presses cause.
        std::unique_ptr<QSignalSpy> clicks(expected ? new QSignalSpy(expected, &QAbstractButton::clicked) : nullptr);
        for (Qt::Key letter : c.letters)
            QTest::keyClick(focus, letter, Qt::AltModifier);

        // The menu that opened, if any, has its title compared without '&' with the text table's
        // title; no menu expected and none opened give two empty strings.
        QWidget* popup = QApplication::activePopupWidget();
        auto* menu = qobject_cast<QMenu*>(popup);
        EXPECT_EQ(menu ? menu->title().remove(u'&').toStdString() : std::string(),
                  c.menu ? UIText(c.menu).remove(u'&').toStdString() : std::string());
        // Any popup is closed so it does not catch the keys of the next case.
        if (popup)
            popup->close();
        if (expected) {
            // qWaitFor lets a click that arrives through the event loop be counted.
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks->count() > 0; })) << "not pressed";
            // An option button pressed by its letter must also end up checked.
            if (auto* option = qobject_cast<QRadioButton*>(expected.data())) {
                EXPECT_TRUE(option->isChecked());
            }
        }
        // Where no button was expected, the line edit keeps its text: the letters were not typed
        // into it.
        if (box && !c.pressed) {
            EXPECT_EQ(box->text(), text);
        }

        // The spy goes before closeAll, since closeAll deletes the button it watches.
        clicks.reset();
        closeAll();
    }
}

// While the catalogue window is maximized, a window opened after it opens maximized and fills the
// main window's area, whatever its own placement; switching between them keeps them maximized. Its
// first restore brings it where, and as large as, it would have opened in the normal state.
TEST_P(WindowLooks, AWindowOpenedWhileTheActiveOneIsMaximizedOpensMaximized)
{
    // Only names that are in the window list are passed here, so the found case is always there.
    const auto windowCase = [](const char* name) {
        return *std::find_if(Windows().begin(), Windows().end(),
                             [name](const WindowCase& c) { return qstrcmp(c.name, name) == 0; });
    };
    // The main window as it starts, with the catalogue window alone (the help window of a first
    // start closed), or, for the catalogue window itself, with the search window alone.
    const auto startWith = [&](const char* name) {
        main = StartedMainWindow();
        main->show();
        forms::DoEvents();
        // For the catalogue window itself, the search window is opened and kept instead.
        const bool catalogue = qstrcmp(name, "frmCDList") == 0;
        if (catalogue)
            windowCase("frmSearchArtistsTitles").open(*main);
        QWidget* kept = opened(catalogue ? "frmSearchArtistsTitles" : "frmCDList");
        // Every other subwindow, such as the help window of a first start, is closed.
        for (QMdiSubWindow* other : main->Area()->subWindowList())
            if (other->widget() != kept)
                other->close();
        forms::DoEvents();
        // The subwindow of the one kept window, which the second pass maximizes.
        return qobject_cast<QMdiSubWindow*>(kept->parentWidget());
    };
    // The same cleanup as TearDown, so each pass of the loop starts from nothing.
    const auto end = [&] {
        main.reset();
        for (QWidget* w : forms::LoadedWindows())
            delete w;
        forms::DoEvents();
        DbConnection().Close();
    };
    for (const char* name : {"frmCDList", "frmSearchArtistsTitles", "frmCDRoot", "frmCDRootE", "frmCDRootMP3",
                             "frmDiscInfoCDDB", "frmImportWizard"}) {
        SCOPED_TRACE(name);
        startWith(name);
        // First pass: the window opened in the normal state, to record where and how large it
        // comes up.
        QWidget* normallyOpened = windowCase(name).open(*main);
        forms::DoEvents();
        const QRect normal = normallyOpened->parentWidget()->geometry();
        end();

        // Second pass: the same start, with the kept window maximized before the window under test
        // opens.
        QMdiSubWindow* first = startWith(name);
        ASSERT_NE(first, nullptr);
        QMdiArea* area = main->Area();
        area->setActiveSubWindow(first);
        first->showMaximized();
        forms::DoEvents();
        QWidget* window = windowCase(name).open(*main);
        forms::DoEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(sub, nullptr);
        // The viewport's rectangle is the area a maximized subwindow fills.
        const QRect filled = area->viewport()->rect();
        EXPECT_EQ(area->activeSubWindow(), sub);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), filled);
        EXPECT_EQ(CutTexts(window).join(u'\n').toStdString(), "");

        // Ctrl+F6 as Ctrl+Tab: to the next window, maximized in its turn.
        QApplication::setActiveWindow(main.get());
        // Ctrl+F6 sent to the window's content must activate the kept window and keep it
        // maximized.
        QTest::keyClick(sub->widget(), Qt::Key_F6, Qt::ControlModifier);
        forms::DoEvents();
        EXPECT_EQ(area->activeSubWindow(), first);
        EXPECT_TRUE(first->isMaximized());
        EXPECT_EQ(first->geometry(), filled);
        // Back to the window under test, which must be maximized again.
        area->activateNextSubWindow();
        forms::DoEvents();
        EXPECT_EQ(area->activeSubWindow(), sub);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), filled);

        sub->showNormal();
        forms::DoEvents();
        // Its first restore must give exactly the geometry recorded in the first pass.
        EXPECT_EQ(sub->geometry(), normal);
        end();
    }
}

namespace {

// An import of twelve tracks on two discs, with ids in the thousands as a filled catalogue gives.
std::shared_ptr<db::Recordset> TwelveImportRows()
{
    // List indexes run from 10231 to 10242; tracks 1 to 6 are on disc 1 and tracks 7 to 12 on disc
    // 12, so the disc column holds two digits.
    auto rows = MakeImportRecordset();
    for (int t = 1; t <= 12; ++t) {
        rows->AddNew();
        rows->SetValue(QStringLiteral("ListIndex"), 10230 + t);
        rows->SetValue(QStringLiteral("Artist"), QStringLiteral("Artiest %1").arg(t));
        rows->SetValue(QStringLiteral("TrackTitle"), QStringLiteral("Titel %1").arg(t));
        rows->SetValue(QStringLiteral("Genre"), QStringLiteral("Pop"));
        rows->SetValue(QStringLiteral("Hitjaar"), QStringLiteral("1985"));
        rows->SetValue(QStringLiteral("MainTitle"), QStringLiteral("Hits"));
        rows->SetValue(QStringLiteral("MainTitleIndex"), QStringLiteral("1287"));
        rows->SetValue(QStringLiteral("DiskIndex"), QString::number(t <= 6 ? 1 : 12));
        rows->SetValue(QStringLiteral("TrackIndex"), QString::number(t));
    }
    // Back to the first row, so whoever reads the rows starts at the top.
    rows->MoveFirst();
    return rows;
}

// A compilation of twelve tracks of two seconds, and the fake server's entry for it.
struct ServedDisc {
    QString cue;
    QByteArray query, entry;
};
// The table of contents starts at frame 150 and each two-second track takes 2·75 = 150 frames,
// giving offsets 150, 300, …, 1800 and a lead-out at 1950, so the disc is 26 seconds long.
ServedDisc TwelveTrackCompilation(const QString& folder)
{
    const QList<int> seconds(12, 2);
    ServedDisc disc;
    disc.cue = WriteCueImage(folder, seconds);
    cddb::Toc toc;
    int frame = 150;
    for (int s : seconds) {
        toc.offsets << frame;
        frame += s * 75;
    }
    toc.leadOut = frame;
    // The id is computed from the same table of contents the cue image describes, and both server
    // answers carry it.
    const QString id = cddb::DiscId(toc);
    disc.query = QStringLiteral("200 rock %1 Various / Hits\r\n").arg(id).toUtf8();
    QString entry = QStringLiteral("210 rock %1 CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n"
                                   "# Track frame offsets:\r\n").arg(id);
    for (int offset : toc.offsets)
        entry += QStringLiteral("#\t%1\r\n").arg(offset);
    entry += QStringLiteral("#\r\n# Disc length: %1 seconds\r\n#\r\n# Revision: 1\r\n# Submitted via: other 1.0\r\n#\r\n"
                            "DISCID=%2\r\nDTITLE=Various / Hits\r\nDYEAR=1985\r\nDGENRE=\r\n")
                 .arg(toc.leadOut / 75)
                 .arg(id);
    // Track titles are numbered from 0 while the song names start at 1, as in "TTITLE0=Artist 1 /
    // Song 1".
    for (int t = 0; t < seconds.size(); ++t)
        entry += QStringLiteral("TTITLE%1=Artist %2 / Song %2\r\n").arg(t).arg(t + 1);
    entry += QStringLiteral("EXTD=\r\n");
    for (int t = 0; t < seconds.size(); ++t)
        entry += QStringLiteral("EXTT%1=\r\n").arg(t);
    // The entry ends with a lone "." line, as the header line of the answer announces.
    entry += QStringLiteral("PLAYORDER=\r\n.\r\n");
    disc.entry = entry.toUtf8();
    return disc;
}

} // namespace

// The lists whose parts of the width are narrow show their captions and their numbers whole.
TEST_P(WindowLooks, TheImportReviewAndTheCddbTrackListShowCaptionsAndNumbersWhole)
{
    main = StartedMainWindow();
    ASSERT_TRUE(main);
    main->show();
    forms::DoEvents();

    // The import rows are set before the review window is made, which shows them.
    ImportRecordset = TwelveImportRows();
    auto* review = new frmImport;
    main->ShowChild(review);
    forms::DoEvents();
    // The number columns; texts (artists, titles, genres) keep their shares and may end in "...".
    EXPECT_EQ(CutListTexts(review->ImportListView->ListView(), {0, 4, 6, 7, 8}).join(u'\n').toStdString(), "");
    // The review window is unloaded before the disc window opens, so only one list is under test.
    forms::UnloadWindow(review);
    forms::DoEvents();

    QTemporaryDir discDir;
    FakeCddbServer server;
    const ServedDisc disc = TwelveTrackCompilation(discDir.path());
    server.answer(QStringLiteral("cddb query"), disc.query);
    server.answer(QStringLiteral("cddb read"), disc.entry);
    // The CD device list names the cue image and the CDDB address points at the fake server.
    qputenv("SONGVAULT_CD_DEVICES", disc.cue.toUtf8());
    qputenv("SONGVAULT_CDDB_URL", server.url().toUtf8());
    cddb::UserInfo user;
    user.EmailAddress = QStringLiteral("jan@example.nl");
    // The store hands back a user with an e-mail address and ignores saves; it is taken back at
    // the end.
    cddb::InstallUserInfoStore({[user] { return user; }, [](const cddb::UserInfo&) {}});
    main->mnuCDDB_Click();
    auto* window = qobject_cast<frmDiscInfoCDDB*>(opened("frmDiscInfoCDDB"));
    ASSERT_NE(window, nullptr);
    forms::DoEvents();
    // The disc window reads from the cue image, chosen as its drive.
    window->TheDrive->setCurrentText(disc.cue);
    window->cmdDownload_Click();
    forms::DoEvents();
    // Any message shown during the download fails the test, printing the first one's text.
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().shown.value(0).text.toStdString();
    // All twelve tracks must be in the list before its columns are measured.
    ASSERT_EQ(window->DlvTracks->ListItems().Count(), 12);
    EXPECT_EQ(CutListTexts(window->DlvTracks->ListView(), {0, 3, 4}).join(u'\n').toStdString(), "");
    // Store and environment go back as they were, so the next test does not reach the fake server.
    cddb::InstallUserInfoStore({});
    qunsetenv("SONGVAULT_CD_DEVICES");
    qunsetenv("SONGVAULT_CDDB_URL");
}

// The report preview's toolbar speaks the interface language, from the program's text table, and
// a preview larger than the screen is shrunk to it.
TEST_P(WindowLooks, ReportPreviewSpeaksTheLanguageAndFitsTheScreen)
{
    main = StartedMainWindow();
    ASSERT_TRUE(main);
    main->show();
    report::DataReport* preview = CatalogueReport(2);
    const QSize screen = main->screen()->availableGeometry().size();
    // Made 200 by 300 pixels larger than the screen's available part before showing, so showing
    // must shrink it.
    preview->resize(screen + QSize(200, 300));
    ShowCatalogueReport(2, main.get());
    forms::DoEvents();
    // The whole frame, title bar included, must lie in the available part of the screen.
    EXPECT_TRUE(main->screen()->availableGeometry().contains(preview->frameGeometry()));

    QStringList shown;
    // Each named toolbar action as "text / tool tip"; separators and actions without text are left
    // out.
    for (QAction* action : preview->findChild<QToolBar*>()->actions()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            shown << action->text() + " / " + action->toolTip();
    }
    const auto* zoom = preview->findChild<QComboBox*>();
    // The zoom box's tool tip and its first two entries follow the toolbar texts.
    shown << zoom->toolTip() << zoom->itemText(0) << zoom->itemText(1);
    for (const QLabel* label : preview->findChildren<QLabel*>())
        shown << label->text();
    // Everything expected from the text table, in the order the preview shows it.
    const QStringList expected{
        UIText("ReportPrintCaption") + " / " + UIText("ReportPrintCaption"),
        UIText("ReportExportCaption") + " / " + UIText("TTReportExport"),
        UIText("TTReportFirstPage") + " / " + UIText("TTReportFirstPage"),
        UIText("TTReportPreviousPage") + " / " + UIText("TTReportPreviousPage"),
        UIText("TTReportNextPage") + " / " + UIText("TTReportNextPage"),
        UIText("TTReportLastPage") + " / " + UIText("TTReportLastPage"),
        UIText("TTReportZoom"), UIText("ReportWholePage"), UIText("ReportPageWidth"),
        UIText("ReportOfPages") + "1"};
    EXPECT_EQ(shown, expected);
    // A literal text per language, so the table's own switch between languages is checked too.
    EXPECT_EQ(shown.first(), GetParam() == LanguageDutch ? "Afdrukken / Afdrukken" : "Print / Print");
    EXPECT_EQ(CutTexts(preview).join(u'\n').toStdString(), "");
    preview->hide();
}

// Every test of the suite runs in English and in Dutch; the case names end in "English" or
// "Dutch".
INSTANTIATE_TEST_SUITE_P(Languages, WindowLooks, ::testing::Values(LanguageEnglish, LanguageDutch),
                         [](const auto& info) { return info.param == LanguageDutch ? "Dutch" : "English"; });
