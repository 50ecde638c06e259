#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "platform/forms/screen.h"
#include "shell/cataloguefile.h"
#include "platform/cddb/cddberror.h"
#include "shell/cddbcommands.h"
#include "shell/frmhelp.h"
#include "shell/mainscreen.h"
#include "shell/programfolder.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"
#include "tests/support/catalogue_fixture.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"
#include "tests/support/window_manager_close.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <memory>
#include <optional>

namespace {

// Every test starts from an empty settings store and a program folder of its own.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        qputenv("SONGVAULT_SETTINGS_DIR", settingsDir.path().toUtf8());
        SetProgramFolder(programDir.path());
        SetDatabasePath({});
        Messages().shown.clear();
        Messages().answers.clear();
        frmHelp::BrowserOpener() = [](const QUrl&) { return true; };
    }
    void TearDown() override
    {
        for (QWidget* w : forms::LoadedWindows())
            if (w != main.get())
                delete w;
        main.reset();
        DbConnection().Close();
    }
    void installCatalogue() { ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath())); }
    QStringList loadedNames()
    {
        forms::DoEvents();
        QStringList names;
        for (QWidget* w : forms::LoadedWindows())
            names << forms::WindowName(w);
        return names;
    }

    QTemporaryDir settingsDir, programDir;
    std::unique_ptr<MainScreen> main = std::make_unique<MainScreen>();
};

// A CD-title editor double that logs its saves into a shared list.
class EditorDouble : public QWidget {
    Q_OBJECT
public:
    EditorDouble(QStringList* log, QString tag) : log_(log), tag_(std::move(tag)) {}
    Q_INVOKABLE void SaveAtUserRequest() { *log_ << tag_; }

private:
    QStringList* log_;
    QString tag_;
};

class CddbDouble : public CddbMainWindowClient {
public:
    explicit CddbDouble(QStringList* log, bool reachable) : log_(log), reachable_(reachable) {}
    void SetUp(QWidget*) override { *log_ << "SetUp"; }
    void ShowAboutDialog() override
    {
        if (!reachable_)
            throw cddb::CddbError(cddb::HostNotFoundError, "host not found");
        *log_ << "About";
    }
    void RegisterUser() override { throw cddb::CddbError(int(0x80004005u), "Registration refused"); }
    void EndSession() override { *log_ << "EndSession"; }

private:
    QStringList* log_;
    bool reachable_;
};

} // namespace

TEST_F(MainWindowTest, MissingCatalogueEndsTheStartUpAndCreatesNothing)
{
    EXPECT_FALSE(main->Form_Load());
    EXPECT_TRUE(DatabaseMissing());
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().title, "File not found");
    EXPECT_FALSE(QFileInfo::exists(DatabasePath()));
    EXPECT_FALSE(main->Timer1->isActive());
}

TEST_F(MainWindowTest, AFileThatIsNotACatalogueKeepsTheWindow)
{
    QFile junk(DatabasePath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some text that is long enough");
    junk.close();
    EXPECT_TRUE(main->Form_Load());
    ASSERT_GE(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().shown.front().text.startsWith("ADO Connect Error: "));
    EXPECT_EQ(Messages().shown.front().title, "System error");
    EXPECT_TRUE(main->Timer1->isActive());
    // The one failure gives its boxes once: not again from the catalogue window's lists, nor at exit.
    const qsizetype boxes = Messages().shown.size();
    main->Timer1_Timer();
    EXPECT_EQ(loadedNames().count("frmCDList"), 1);
    main->close();
    EXPECT_EQ(Messages().shown.size(), boxes);
}

TEST_F(MainWindowTest, FirstRunOpensTheCatalogueWindowAndHelp)
{
    installCatalogue();
    ASSERT_TRUE(main->Form_Load());
    EXPECT_EQ(main->SessionCount, 1);
    EXPECT_FALSE(main->isVisible()); // the splash phase
    EXPECT_TRUE(loadedNames().contains("frmSplash"));
    EXPECT_EQ(main->windowTitle(), "Dr. Quarvel's Songvault");
    EXPECT_TRUE(main->mnuEngels->isChecked());
    EXPECT_FALSE(main->mnuNederlands->isChecked());

    main->Timer1_Timer();
    // F1 follows once the command of F5 has returned.
    ASSERT_TRUE(QTest::qWaitFor([] { return forms::FindWindow("frmHelp") != nullptr; }));
    const QStringList names = loadedNames();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(names.contains("frmSplash"));
    EXPECT_EQ(names.count("frmCDList"), 1);
    EXPECT_EQ(names.count("frmHelp"), 1);
    EXPECT_EQ(main->width(), 1000); // 15000 twips
}

TEST_F(MainWindowTest, SecondRunInDutchOpensNoHelp)
{
    installCatalogue();
    {
        MainScreen first;
        first.Form_Load();
        first.Form_Unload();
    }
    DbConnection().Close();
    SetLanguageCode(LanguageEnglish);
    main->Form_Load(); // session 2
    main->mnuNederlands->trigger();
    Messages().shown.clear();
    main->Timer1_Timer();
    EXPECT_EQ(main->SessionCount, 2);
    EXPECT_FALSE(loadedNames().contains("frmHelp"));
    EXPECT_TRUE(loadedNames().contains("frmCDList"));
}

TEST_F(MainWindowTest, LanguageSwitchMovesTheMarkAndKeepsTheCaptions)
{
    installCatalogue();
    main->Form_Load();
    const QString caption = main->mnuUpdate->text();
    main->mnuEngels->trigger(); // already chosen: nothing happens
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_TRUE(main->mnuEngels->isChecked());

    main->mnuNederlands->trigger();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().title, "Instellingen");
    EXPECT_TRUE(main->mnuNederlands->isChecked());
    EXPECT_FALSE(main->mnuEngels->isChecked());
    EXPECT_EQ(main->mnuUpdate->text(), caption);
    EXPECT_EQ(LanguageCode(), LanguageEnglish);
}

TEST_F(MainWindowTest, SaveAllReachesEveryCdTitleEditorInLoadOrder)
{
    QStringList log;
    main->mnuSave_Click(); // no editor: only the hourglass
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(forms::MousePointer(main.get()), forms::vbDefault);

    auto* a = new EditorDouble(&log, "compilation 1");
    auto* b = new EditorDouble(&log, "album");
    auto* mp3 = new EditorDouble(&log, "mp3 collection");
    auto* c = new EditorDouble(&log, "compilation 2");
    forms::RegisterWindow(a, "frmCDRoot");
    forms::RegisterWindow(b, "frmCDRootE");
    forms::RegisterWindow(mp3, "frmCDRootMP3");
    forms::RegisterWindow(c, "frmCDRoot");
    main->mnuSave_Click();
    EXPECT_EQ(log, QStringList({"compilation 1", "album", "compilation 2"}));
}

TEST_F(MainWindowTest, ToolbarImportFollowsTheImportMenuItem)
{
    main->Import->setEnabled(false);
    EXPECT_FALSE(main->ToolbarButtons[0]->isEnabled());
    main->MainToolbar_ButtonClick(1);
    EXPECT_FALSE(loadedNames().contains("frmImportWizard"));
    main->Import->setEnabled(true);
    EXPECT_TRUE(main->ToolbarButtons[0]->isEnabled());
    main->MainToolbar_ButtonClick(1);
    EXPECT_TRUE(loadedNames().contains("frmImportWizard"));
}

TEST_F(MainWindowTest, CddbCommandsAndTheirFailures)
{
    SetLanguageCode(LanguageEnglish);
    QStringList log;
    SetCddbClientMaker([&log] { return std::make_unique<CddbDouble>(&log, true); });
    main->mnuOverCDDB_Click();
    EXPECT_EQ(log, QStringList({"SetUp", "About", "EndSession"}));
    EXPECT_TRUE(Messages().shown.isEmpty());

    log.clear();
    SetCddbClientMaker([&log] { return std::make_unique<CddbDouble>(&log, false); });
    main->mnuOverCDDB_Click();
    EXPECT_EQ(log, QStringList({"SetUp"})); // no EndSession on the failure path
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().text,
              "CDDB server not found. \rPlease connect to the internet\ror check your settings and retry!");
    EXPECT_EQ(Messages().shown.front().icon, dialogs::Icon::Critical);

    Messages().shown.clear();
    main->mnuRegisterCDDB_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown.front().text, "Registration refused");
    SetCddbClientMaker({});
}

TEST_F(MainWindowTest, ShutdownPurgesAndClosesTheCatalogue)
{
    installCatalogue();
    main->Form_Load();
    DbConnection().Execute("insert into Artiesten (id, naam) values (1, 'Nobody refers to me')");
    main->Timer1_Timer();
    main->close();
    EXPECT_FALSE(DbConnection().IsOpen());
    db::Connection check;
    check.Open(DatabasePath());
    EXPECT_EQ(check.Scalar("select count(*) from Artiesten").toInt(), 0);
}

namespace {
// The close the window system delivers to a window: on X11 a window manager's, offscreen the same
// close event handed to the window's QWindow, as the platform hands it.
void closeAsTheWindowSystem(QWidget* window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        CloseAsWindowManager(window);
        return;
    }
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}
} // namespace

// The main window's close purges the catalogue, whose wait for another program's lock (the stock
// sqlite3 tool's) a second close stops: the purge says it was not done and the program ends, the
// other program still holding the catalogue. Nothing is lost: the purge is left for the next close.
// A tool that holds the catalogue against readers too would hold up the close's every later read.
TEST_F(MainWindowTest, ASecondCloseStopsTheExitPurgesWaitOnAnotherProgramsLock)
{
    installCatalogue();
    for (const char* hold : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(hold);
        main = std::make_unique<MainScreen>();
        main->Form_Load();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        DbConnection().Execute("insert or ignore into Artiesten (id, naam) values (1, 'Nobody refers to me')");
        Messages().shown.clear();
        std::optional<StockToolLock> lock(std::in_place, DatabasePath(), hold);
        QTimer::singleShot(300, [&] { closeAsTheWindowSystem(main.get()); });
        QElapsedTimer waited;
        waited.start();
        main->close();
        // The tool holds the catalogue until the close is over: a wait the second close did not stop
        // (the purge's, or a later read's) could only have ended by running out.
        EXPECT_FALSE(WaitMayHaveRunOut(waited));
        lock.reset();
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(DbConnection().IsOpen());
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, dialogs::LockWaitEndedText(db::kWaitStopped, LanguageCode()));
        db::Connection check;
        check.Open(DatabasePath());
        EXPECT_EQ(check.Scalar("select count(*) from Artiesten").toInt(), 1);
    }
}

#include "mainwindow_test.moc"
