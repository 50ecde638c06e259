#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class frmSplash;

// The main window: holds every other window, runs the start-up and the shutdown.
class MainScreen : public QMainWindow {
    Q_OBJECT
    // Off while the splash window is up (the main window is not shown yet), on from Timer1 on.
    Q_PROPERTY(bool SplashPhaseOver READ SplashPhaseOver WRITE SetSplashPhaseOver)

public:
    explicit MainScreen(QWidget* parent = nullptr);
    ~MainScreen() override;

    // The start-up; false when the program must end (no catalogue file).
    bool Form_Load();
    void Form_Activate();
    void Timer1_Timer();
    void Form_Unload();

    void Import_Click();
    void mnuSave_Click();
    void mnuConvertDatabase_Click();
    void mnuSearchArtistsTitles_Click();
    void mnuCDInsert_Click();
    void mnuInsertEnkelCD_Click();
    void mnuMP3_Click();
    void mnuUpdate_Click();
    void mnuCDDB_Click();
    void mnuRegisterCDDB_Click();
    void mnuProxy_Click();
    void mnuEngels_Click();
    void mnuNederlands_Click();
    void mnuHelp_Click();
    void Over_Click();
    void mnuOverCDDB_Click();
    void MainToolbar_ButtonClick(int index);

    bool SplashPhaseOver() const { return splashPhaseOver_; }
    void SetSplashPhaseOver(bool over);

    // Shows a window of the program inside the main window.
    void ShowChild(QWidget* window);
    QMdiArea* Area() const { return area_; }

    int SessionCount = 0;
    bool ConversionPending = false;

    QTimer* Timer1;
    QMenu* File;
    QAction* Import;
    QAction* mnuSave;
    QAction* mnuConvertDatabase;
    QMenu* mnuLiedkluis;
    QAction* mnuSearchArtistsTitles;
    QAction* mnuCDInsert;
    QAction* mnuInsertEnkelCD;
    QAction* mnuMP3;
    QAction* mnuUpdate;
    QAction* mnuCDDB;
    QMenu* mnuInstellingen;
    QAction* mnuRegisterCDDB;
    QAction* mnuProxy;
    QMenu* mnuTaal;
    QAction* mnuEngels;
    QAction* mnuNederlands;
    QMenu* MnuInfo;
    QAction* mnuHelp;
    QAction* Over;
    QAction* mnuOverCDDB;
    QToolBar* MainToolbar;
    QList<QAction*> ToolbarButtons; // index 1..7 at 0..6

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void setCaptions();
    void openEditor(const QString& windowName);
    void showAbout();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isOver(const QWidget* dialog) const;
    void keepInsideArea(QMdiSubWindow* sub);
    friend void KeepInsideMainWindow(QWidget* window);
    void keepInside(QWidget* window);
    void chooseLanguage(QAction* chosen, QAction* other, int code);

    QMdiArea* area_;
    QPointer<frmSplash> splash_;
    bool splashPhaseOver_ = true;
    bool unloaded_ = false;
};

// The program's one main window (nullptr before it exists, and in tests without one).
MainScreen* TheMainScreen();

// Shows a window inside the main window when there is one, else on its own.
void ShowWindow(QWidget* window);

// Places a window of its own (shown outside the main window, such as a report preview) as dialogs
// over the main window are placed: inside the main window's part of the screen where it fits
// there, else inside the screen, shrunk to the screen when it is larger. Again once the window manager has framed it.
void KeepInsideMainWindow(QWidget* window);

// Makes a window the active one: its sub-window inside the main window, or the window itself.
void ActivateWindow(QWidget* window);

// After a change of the catalogue: RefreshLists on every loaded catalogue window. False when
// none is loaded.
bool RefreshCatalogueLists();
