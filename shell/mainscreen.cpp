#include "shell/mainscreen.h"

#include "platform/dialogs/messageservice.h"
#include "platform/dialogs/titlewidth.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/cddbcommands.h"
#include "shell/help.h"
#include "shell/proxyinfo.h"
#include "shell/proxysettings.h"
#include "shell/settings.h"
#include "shell/splash.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <algorithm>

namespace {
MainScreen* gMainScreen = nullptr;

// Where a window of `shown`'s place and size comes to lie inside `room`: moved in from the right
// and bottom edges as far as needed, never past the left and top ones.
QPoint PlacedInside(const QRect& shown, const QRect& room)
{
    return {std::max(room.left(), std::min(shown.x(), room.right() + 1 - shown.width())),
            std::max(room.top(), std::min(shown.y(), room.bottom() + 1 - shown.height()))};
}

// The compilation and album editors: saved by the Save command, and the windows that may keep
// the program open when it closes.
bool IsTitleEditor(const QWidget* window)
{
    const QString name = forms::WindowName(window);
    return name == QLatin1String("frmCDRoot") || name == QLatin1String("frmCDRootE");
}

QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}
} // namespace

MainScreen* TheMainScreen() { return gMainScreen; }

void ShowWindow(QWidget* window)
{
    if (gMainScreen)
        gMainScreen->ShowChild(window);
    else
        window->show();
}

void KeepInsideMainWindow(QWidget* window)
{
    if (!gMainScreen)
        return;
    gMainScreen->keepInside(window);
    QTimer::singleShot(0, window, [window] {
        if (gMainScreen)
            gMainScreen->keepInside(window);
    });
}

void ActivateWindow(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else if (window->isVisible()) {
        window->activateWindow();
    }
}

bool RefreshCatalogueLists()
{
    const QList<QWidget*> lists = forms::FindWindows(QStringLiteral("frmCDList"));
    for (QWidget* list : lists)
        forms::CallMember(list, "RefreshLists");
    return !lists.isEmpty();
}

MainScreen::MainScreen(QWidget* parent) : QMainWindow(parent)
{
    gMainScreen = this;
    forms::RegisterWindow(this, QStringLiteral("MainScreen"));
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0x8a, 0x94, 0xa6));
    setCentralWidget(area_);
    // Ctrl+F6 goes to the next window, as the area's own Ctrl+Tab does.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this), &QShortcut::activated, area_,
            &QMdiArea::activateNextSubWindow);
    statusBar();
    buildMenus();
    buildToolbar();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &MainScreen::Timer1_Timer);
    setWindowIcon(themeIcon("media-optical-audio", QStyle::SP_DriveCDIcon));
    resize(800, 600);
    qApp->installEventFilter(this);
}

MainScreen::~MainScreen()
{
    if (gMainScreen == this)
        gMainScreen = nullptr;
}

void MainScreen::buildMenus()
{
    auto action = [this](QMenu* menu, const char* name, const QKeySequence& shortcut, void (MainScreen::*handler)()) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    File = menuBar()->addMenu(QString());
    File->setObjectName(QStringLiteral("File"));
    Import = action(File, "Import", QKeySequence(Qt::CTRL | Qt::Key_Insert), &MainScreen::Import_Click);
    mnuSave = action(File, "mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S), &MainScreen::mnuSave_Click);
    mnuConvertDatabase = action(File, "mnuConvertDatabase", QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                                &MainScreen::mnuConvertDatabase_Click);

    mnuLiedkluis = menuBar()->addMenu(QString());
    mnuLiedkluis->setObjectName(QStringLiteral("mnuLiedkluis"));
    mnuSearchArtistsTitles = action(mnuLiedkluis, "mnuSearchArtistsTitles", QKeySequence(Qt::CTRL | Qt::Key_F1),
                                    &MainScreen::mnuSearchArtistsTitles_Click);
    mnuCDInsert = action(mnuLiedkluis, "mnuCDInsert", QKeySequence(Qt::Key_F2), &MainScreen::mnuCDInsert_Click);
    mnuInsertEnkelCD = action(mnuLiedkluis, "mnuInsertEnkelCD", QKeySequence(Qt::Key_F3), &MainScreen::mnuInsertEnkelCD_Click);
    mnuMP3 = action(mnuLiedkluis, "mnuMP3", QKeySequence(Qt::Key_F4), &MainScreen::mnuMP3_Click);
    mnuUpdate = action(mnuLiedkluis, "mnuUpdate", QKeySequence(Qt::Key_F5), &MainScreen::mnuUpdate_Click);
    mnuCDDB = action(mnuLiedkluis, "mnuCDDB", QKeySequence(Qt::Key_F6), &MainScreen::mnuCDDB_Click);

    mnuInstellingen = menuBar()->addMenu(QString());
    mnuInstellingen->setObjectName(QStringLiteral("mnuInstellingen"));
    mnuRegisterCDDB = action(mnuInstellingen, "mnuRegisterCDDB", QKeySequence(Qt::Key_F7), &MainScreen::mnuRegisterCDDB_Click);
    mnuProxy = action(mnuInstellingen, "mnuProxy", QKeySequence(Qt::Key_F8), &MainScreen::mnuProxy_Click);
    mnuProxy->setText(QStringLiteral("Pro&xy server"));
    mnuTaal = mnuInstellingen->addMenu(QString());
    mnuTaal->setObjectName(QStringLiteral("mnuTaal"));
    mnuEngels = action(mnuTaal, "mnuEngels", {}, &MainScreen::mnuEngels_Click);
    mnuNederlands = action(mnuTaal, "mnuNederlands", {}, &MainScreen::mnuNederlands_Click);
    mnuEngels->setCheckable(true);
    mnuNederlands->setCheckable(true);

    MnuInfo = menuBar()->addMenu(QStringLiteral("Inf&o"));
    MnuInfo->setObjectName(QStringLiteral("MnuInfo"));
    mnuHelp = action(MnuInfo, "mnuHelp", QKeySequence(Qt::Key_F1), &MainScreen::mnuHelp_Click);
    mnuHelp->setText(QStringLiteral("&Help"));
    Over = action(MnuInfo, "Over", QKeySequence(Qt::CTRL | Qt::Key_I), &MainScreen::Over_Click);
    mnuOverCDDB = action(MnuInfo, "mnuOverCDDB", QKeySequence(Qt::CTRL | Qt::Key_G), &MainScreen::mnuOverCDDB_Click);
}

void MainScreen::buildToolbar()
{
    MainToolbar = addToolBar(QStringLiteral("MainToolbar"));
    MainToolbar->setObjectName(QStringLiteral("MainToolbar"));
    MainToolbar->setMovable(false);
    MainToolbar->setIconSize(QSize(24, 24));
    const std::pair<const char*, QStyle::StandardPixmap> pictures[] = {
        {"document-import", QStyle::SP_FileDialogDetailedView}, {"document-save", QStyle::SP_DialogSaveButton},
        {"edit-find", QStyle::SP_FileDialogContentsView},       {"media-optical-audio", QStyle::SP_DriveCDIcon},
        {"help-about", QStyle::SP_MessageBoxInformation},       {"help-contents", QStyle::SP_DialogHelpButton},
        {"network-server", QStyle::SP_DriveNetIcon},
    };
    for (int i = 0; i < 7; ++i) {
        QAction* button = MainToolbar->addAction(themeIcon(pictures[i].first, pictures[i].second), QString());
        button->setObjectName(QStringLiteral("MainToolbarButton%1").arg(i + 1));
        connect(button, &QAction::triggered, this, [this, i] { MainToolbar_ButtonClick(i + 1); });
        ToolbarButtons << button;
        if (i == 1 || i == 3 || i == 5)
            MainToolbar->addSeparator();
    }
    // The import button follows the Import menu item, which a running import switches off.
    connect(Import, &QAction::changed, this, [this] { ToolbarButtons[0]->setEnabled(Import->isEnabled()); });
}

void MainScreen::setCaptions()
{
    setWindowTitle(UIText("MainScreen.Caption"));
    File->setTitle(UIText("File"));
    Import->setText(UIText("Import"));
    mnuSave->setText(UIText("mnuSave"));
    mnuConvertDatabase->setText(UIText("frmAutoUpdateUtilityCaption"));
    mnuLiedkluis->setTitle(UIText("mnuLiedkluis"));
    mnuSearchArtistsTitles->setText(UIText("mnuSearchArtistsTitles"));
    mnuCDInsert->setText(UIText("mnuCDInsert"));
    mnuInsertEnkelCD->setText(UIText("mnuInsertEnkelCD"));
    mnuUpdate->setText(UIText("mnuUpdate"));
    mnuMP3->setText(UIText("mnuInsertMP3Collection"));
    mnuCDDB->setText(UIText("mnuCDDB"));
    mnuInstellingen->setTitle(UIText("mnuInstellingen"));
    mnuRegisterCDDB->setText(UIText("mnuRegisterCDDB"));
    mnuTaal->setTitle(UIText("mnuTaal"));
    mnuEngels->setText(UIText("mnuEngels"));
    mnuNederlands->setText(UIText("mnuNederlands"));
    Over->setText(UIText("Over"));
    mnuOverCDDB->setText(UIText("OverCDDB"));
    const char* tips[] = {"TTekstImport", "TTSave", "TTQuicksearch", "TTYourcollection", "TTCredits", "TTHelp", "TTCDDB"};
    for (int i = 0; i < 7; ++i)
        ToolbarButtons[i]->setToolTip(UIText(tips[i]));
}

bool MainScreen::Form_Load()
{
    splash_ = new frmSplash;
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    splash_->show();
    forms::DoEvents();
    SetSplashPhaseOver(false);

    const StartupSettings settings = ReadStartupSettings();
    SessionCount = settings.SessionCount;
    mnuNederlands->setChecked(LanguageCode() == LanguageDutch);
    mnuEngels->setChecked(LanguageCode() == LanguageEnglish);
    ConversionPending = settings.ConversionPending; // the proxy settings are loaded with them
    SetDatabasePath({});

    setCaptions();
    AskForLostProxyPassword(this);

    if (OpenCatalogue() == OpenResult::Missing)
        return false;
    Timer1->start();
    return true;
}

void MainScreen::SetSplashPhaseOver(bool over)
{
    splashPhaseOver_ = over;
    setVisible(over);
}

bool MainScreen::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &MainScreen::Form_Activate);
    return QMainWindow::event(e);
}

void MainScreen::Form_Activate()
{
    if (!ConversionPending)
        return;
    ConversionPending = false; // an activation while the conversion is up must not offer it again
    mnuConvertDatabase_Click();
}

void MainScreen::Timer1_Timer()
{
    forms::FreezeDrawing(this);
    if (splash_)
        splash_->close();
    Timer1->stop();
    setWindowState(Qt::WindowNoState);
    // Position and size are the outer frame's, title bar and borders included.
    const QSize frame = frameGeometry().size() - size();
    move(forms::TwipsToPixels(100), forms::TwipsToPixels(100));
    resize(QSize(forms::TwipsToPixels(15000), forms::TwipsToPixels(10000)) - frame);
    forms::ReleaseDrawing();
    SetSplashPhaseOver(true);
    // The start-up's keystrokes go to the main window's own commands, whichever window is active,
    // one after the other as a keyboard queue delivers them: F1 once the command of F5 (the
    // catalogue window's loading, which lets events through) has returned, so the help window
    // ends in front.
    QTimer::singleShot(0, mnuUpdate, [this] {
        mnuUpdate->trigger();
        if (SessionCount == 1)
            QTimer::singleShot(0, mnuHelp, &QAction::trigger);
    });
}

void MainScreen::ShowChild(QWidget* window)
{
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() == window) {
            sub->show();
            area_->setActiveSubWindow(sub);
            return;
        }
    }
    if (qobject_cast<QDialog*>(window)) {
        window->show();
        return;
    }
    // While the active window is maximized, a new one opens maximized too. It shows and places
    // itself in the normal state first, some of it right after showing, which is where its first
    // restore brings it back: the area must not maximize it as it becomes the active window.
    const QMdiSubWindow* active = area_->activeSubWindow();
    const bool maximized = active && active->isMaximized();
    QMdiSubWindow* sub = area_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(window->windowIcon().isNull() ? windowIcon() : window->windowIcon());
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    window->show();
    sub->show();
    keepInsideArea(sub);
    area_->setActiveSubWindow(sub);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    QTimer::singleShot(0, sub, [this, sub, maximized] {
        keepInsideArea(sub);
        if (maximized)
            sub->showMaximized();
    });
}

bool MainScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog over the main window opens wide enough for its title, and inside the main window
    // once it has placed itself.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && isOver(dialog)) {
            dialogs::KeepTitleWhole(*dialog);
            QTimer::singleShot(0, dialog, [this, dialog] { keepInside(dialog); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainScreen::isOver(const QWidget* dialog) const
{
    // Its owners lead to the main window, or end at a dialog without an owner (the tag windows
    // and the dialogs they open) while the main window is up.
    const QWidget* owner = dialog;
    while (owner->parentWidget() && owner->parentWidget()->window() != this)
        owner = owner->parentWidget()->window();
    return owner->parentWidget() || (qobject_cast<const QDialog*>(owner) && isVisible());
}

void MainScreen::keepInside(QWidget* window)
{
    const QRect outer = frameGeometry();
    const QRect screenArea = screen()->availableGeometry();
    // A window the window manager has not framed yet will get a frame like the main window's.
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && windowHandle())
        frame = windowHandle()->frameMargins();
    // What the screen cannot hold is shrunk (a dialog of a fixed size keeps it).
    const QSize fitting =
        window->size().boundedTo(screenArea.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (fitting != window->size())
        window->resize(fitting);
    const QRect shown = window->geometry().marginsAdded(frame);
    // Inside the main window where it fits there (on the screen's part of it), else inside the screen.
    const QRect visible = outer.intersected(screenArea);
    const QRect room = shown.width() <= visible.width() && shown.height() <= visible.height() ? visible : screenArea;
    const QPoint placed = PlacedInside(shown, room);
    if (placed != shown.topLeft())
        window->move(placed);
}

void MainScreen::keepInsideArea(QMdiSubWindow* sub)
{
    if (!forms::PlaceableFrame(sub->widget()))
        return;
    // A window larger than the area makes the main window grow, as far as the screen allows.
    const QSize missing = (sub->size() - area_->viewport()->size()).expandedTo(QSize(0, 0));
    if ((missing.width() > 0 || missing.height() > 0) && !isMaximized() && !isFullScreen()) {
        const QRect screenArea = screen()->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        resize((size() + missing).boundedTo(screenArea.size() - frame).expandedTo(size()));
        move(PlacedInside(frameGeometry(), screenArea));
    }
    // Then it moves in from the right and bottom edges; what the screen cannot hold is shrunk.
    const QSize room = area_->viewport()->size();
    sub->resize(sub->size().boundedTo(room));
    sub->move(PlacedInside(sub->geometry(), QRect(QPoint(0, 0), room)));
}

void MainScreen::Import_Click() { ShowChild(SingleWindow(QStringLiteral("frmImportWizard"))); }

void MainScreen::mnuSave_Click()
{
    forms::SetMousePointer(this, forms::vbHourglass);
    const QList<QWidget*> windows = forms::LoadedWindows();
    for (QWidget* window : windows) {
        if (IsTitleEditor(window)) {
            forms::CallMember(window, "SaveAtUserRequest");
            forms::DoEvents();
        }
    }
    forms::SetMousePointer(this, forms::vbDefault);
}

void MainScreen::mnuConvertDatabase_Click()
{
    QWidget* window = SingleWindow(QStringLiteral("frmAutoUpdateUtility"));
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
    } else {
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
    }
}

void MainScreen::mnuSearchArtistsTitles_Click() { ShowChild(SingleWindow(QStringLiteral("frmSearchArtistsTitles"))); }

void MainScreen::openEditor(const QString& windowName)
{
    QWidget* editor = MakeWindow(windowName);
    forms::SetMember(editor, "Mode", QStringLiteral("I"));
    ShowChild(editor);
}

void MainScreen::mnuCDInsert_Click() { openEditor(QStringLiteral("frmCDRoot")); }
void MainScreen::mnuInsertEnkelCD_Click() { openEditor(QStringLiteral("frmCDRootE")); }
void MainScreen::mnuMP3_Click() { openEditor(QStringLiteral("frmCDRootMP3")); }
void MainScreen::mnuUpdate_Click() { ShowChild(SingleWindow(QStringLiteral("frmCDList"))); }
void MainScreen::mnuCDDB_Click() { ShowChild(SingleWindow(QStringLiteral("frmDiscInfoCDDB"))); }

void MainScreen::mnuRegisterCDDB_Click() { RunCddbCommand(this, CddbCommand::Registration); }
void MainScreen::mnuOverCDDB_Click() { RunCddbCommand(this, CddbCommand::About); }

void MainScreen::mnuProxy_Click()
{
    ShowProxyDialog(this);
    forms::DoEvents();
    LoadProxySettings();
}

void MainScreen::chooseLanguage(QAction* chosen, QAction* other, int code)
{
    // The action toggled its own check mark on the click; the rule is about the mark before it.
    if (!chosen->isChecked()) {
        chosen->setChecked(true);
        return;
    }
    other->setChecked(false);
    SetLanguage(code);
}

void MainScreen::mnuEngels_Click() { chooseLanguage(mnuEngels, mnuNederlands, LanguageEnglish); }
void MainScreen::mnuNederlands_Click() { chooseLanguage(mnuNederlands, mnuEngels, LanguageDutch); }

void MainScreen::mnuHelp_Click() { ShowHelp(); }

void MainScreen::showAbout()
{
    auto* about = new frmSplash(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->exec();
}

void MainScreen::Over_Click() { showAbout(); }

void MainScreen::MainToolbar_ButtonClick(int index)
{
    switch (index) {
    case 1:
        if (Import->isEnabled())
            Import_Click();
        break;
    case 2: mnuSave_Click(); break;
    case 3: mnuSearchArtistsTitles_Click(); break;
    case 4: mnuUpdate_Click(); break;
    case 5:
        showAbout();
        mnuOverCDDB_Click();
        break;
    case 6: mnuHelp_Click(); break;
    case 7: mnuCDDB_Click(); break;
    default: break;
    }
}

void MainScreen::closeEvent(QCloseEvent* event)
{
    // The child windows close first. The title editors may refuse, to keep their changes: they
    // go before all others, so that a refusal leaves every window open and the program as it was.
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (IsTitleEditor(sub->widget()) && !sub->close()) {
            event->ignore();
            return;
        }
    }
    area_->closeAllSubWindows();
    if (!area_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void MainScreen::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    CloseCatalogue(this); // shows the hourglass for the close step
    if (splash_)
        splash_->close();
}
