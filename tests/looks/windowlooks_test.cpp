// Every window of the program, opened in each language at its opening size inside the main
// window, is checked for texts wider than their controls and for parts outside the main window.
#include "app/windowmakers.h"
#include "catalogue/frmcdlist.h"
#include "catalogue/reports.h"
#include "discentry/frmwhatcd.h"
#include "discentry/frmwhatnow.h"
#include "import/frmautoupdateutility.h"
#include "import/frmimport.h"
#include "import/frmimportbusy.h"
#include "import/frmimportdbbusy.h"
#include "listview/frmabout.h"
#include "mp3/editmp3tags.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/frmtagwizardpg1.h"
#include "mp3/frmtracks.h"
#include "platform/cddb/cddbdialogs.h"
#include "platform/cddb/dialogrunner.h"
#include "platform/cddb/discinfo.h"
#include "platform/cddb/userinfo.h"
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
#include "tests/looks/windowfit.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBar>
#include <QTemporaryDir>
#include <functional>

namespace {

struct WindowCase {
    const char* name;
    // Opens the window as the program does; a dialog comes back unshown and is shown here.
    std::function<QWidget*(MainScreen&)> open;
};

QWidget* opened(const char* name) { return forms::FindWindow(QString::fromLatin1(name)); }

const std::vector<WindowCase>& Windows()
{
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
        {"EditMP3Tags", [](MainScreen& m) -> QWidget* { return new EditMP3Tags(&m); }},
        {"frmTagWizardPg1", [](MainScreen& m) -> QWidget* { return new frmTagWizardPg1(&m); }},
        {"frmTracks", [](MainScreen& m) -> QWidget* { return new frmTracks(&m); }},
        {"frmMatchWithSongvault", [](MainScreen& m) -> QWidget* { return new frmMatchWithSongvault(&m); }},
        {"frmWhatCD", [](MainScreen& m) -> QWidget* { return new frmWhatCD(&m); }},
        {"frmWhatNow", [](MainScreen& m) -> QWidget* { return new frmWhatNow(&m); }},
        {"frmImportBusy", [](MainScreen& m) -> QWidget* { return new frmImportBusy(&m); }},
        {"frmImportDBBusy", [](MainScreen& m) -> QWidget* { return new frmImportDBBusy(&m); }},
        {"frmAbout", [](MainScreen& m) -> QWidget* { return new rowscope::frmAbout(&m); }},
        {"ChooseMatchDialog", [](MainScreen& m) -> QWidget* {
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
    return windows;
}

class WindowLooks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        static const bool makers = (RegisterWindowMakers(), true);
        (void)makers;
        ASSERT_TRUE(settingsDir.isValid());
        ASSERT_TRUE(programDir.isValid());
        qputenv("SONGVAULT_SETTINGS_DIR", settingsDir.path().toUtf8());
        SetProgramFolder(programDir.path());
        SetDatabasePath({});
        ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath()));
        Messages().shown.clear();
        Messages().answers.clear();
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
        main.reset();
        for (QWidget* w : forms::LoadedWindows())
            delete w;
        forms::DoEvents();
        DbConnection().Close();
        SetLanguageCode(LanguageEnglish);
        cddb::InstallDialogRunner({});
    }

    QTemporaryDir settingsDir, programDir;
    std::unique_ptr<MainScreen> main;
};

// The main window after its start-up (the language is read from the settings).
std::unique_ptr<MainScreen> StartedMainWindow()
{
    auto main = std::make_unique<MainScreen>();
    if (!main->Form_Load())
        return nullptr;
    main->Timer1_Timer();
    forms::DoEvents();
    return main;
}

QRect OnMainWindow(QWidget* window, MainScreen& main)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub->geometry();
    return window->frameGeometry().translated(-main.frameGeometry().topLeft());
}

} // namespace

TEST_P(WindowLooks, EveryWindowFitsItsTextsAndTheMainWindow)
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

        EXPECT_EQ(CutTexts(window).join(u'\n').toStdString(), "") << c.name;
        const QRect area = qobject_cast<QMdiSubWindow*>(window->parentWidget())
                               ? main->Area()->viewport()->rect()
                               : QRect(QPoint(0, 0), main->frameGeometry().size());
        const QRect shown = OnMainWindow(window, *main);
        // A window without an owner lies inside the main window where it fits there, and always
        // inside the screen.
        const bool ownWindow = !window->parentWidget();
        if (ownWindow)
            EXPECT_TRUE(main->screen()->availableGeometry().contains(window->frameGeometry())) << c.name;
        if (!ownWindow || (shown.width() <= area.width() && shown.height() <= area.height()))
            EXPECT_TRUE(area.contains(shown)) << c.name << " at " << shown.x() << "," << shown.y() << " "
                                              << shown.width() << "x" << shown.height() << " outside " << area.width()
                                              << "x" << area.height();

        window->hide();
        main.reset();
        for (QWidget* w : forms::LoadedWindows())
            delete w;
        forms::DoEvents();
        DbConnection().Close();
    }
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
    preview->resize(screen + QSize(200, 300));
    ShowCatalogueReport(2, main.get());
    forms::DoEvents();
    EXPECT_TRUE(main->screen()->availableGeometry().contains(preview->frameGeometry()));

    QStringList shown;
    for (QAction* action : preview->findChild<QToolBar*>()->actions()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            shown << action->text() + " / " + action->toolTip();
    }
    const auto* zoom = preview->findChild<QComboBox*>();
    shown << zoom->toolTip() << zoom->itemText(0) << zoom->itemText(1);
    for (const QLabel* label : preview->findChildren<QLabel*>())
        shown << label->text();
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
    EXPECT_EQ(shown.first(), GetParam() == LanguageDutch ? "Afdrukken / Afdrukken" : "Print / Print");
    EXPECT_EQ(CutTexts(preview).join(u'\n').toStdString(), "");
    preview->hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLooks, ::testing::Values(LanguageEnglish, LanguageDutch),
                         [](const auto& info) { return info.param == LanguageDutch ? "Dutch" : "English"; });
