#pragma once

#include "discentry/cdtitlestore.h"
#include "discentry/disctabbar.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace db {
class Connection;
}
namespace rondel {
class DiskBase;
}

// What the compilation editor and the album editor share: a title's header fields, one tab per
// disc with the disc editor of the selected disc, the disc toolbar, the save of the header with
// the shown disc in one transaction, the disc commands and the closing question. The two
// editors differ in their header (the album's artist), their disc editor and their statements.
class CdTitleEditor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mode READ Mode WRITE setMode)
    Q_PROPERTY(qint64 CdId READ CdId WRITE setCdId)

public:
    ~CdTitleEditor() override;

    // The design size: what the window asks of the area that holds it.
    QSize sizeHint() const override { return designSize_; }

    QString Mode() const { return mode_; }
    void setMode(const QString& New_Mode) { mode_ = New_Mode; }
    qint64 CdId() const { return cdId_; }
    void setCdId(qint64 New_CdId) { cdId_ = New_CdId; }

    // The save the toolbar, Ctrl+S in the disc editor and the main window's Save menu ask for.
    Q_INVOKABLE void SaveAtUserRequest();

    // Loading: runs when the window is first shown, and again when a disc deletion rebuilds it.
    void Form_Load();
    // The unload step; `cancel` set keeps the window open.
    void Form_Unload(bool& cancel);
    void cmdCancel_Click();
    // The tab switch, with the tab that was selected before.
    void DiscsTab_Click(int PreviousTab);
    // Toolbar buttons by their index, 1 to 11.
    void TheDiskToolbar_ButtonClick(int index);
    void AddDisc();
    void DeleteDiscCommand();
    void GoFirstTrack();
    void GoLastTrack();
    // A key-down in a header field; true when the key was consumed.
    bool HandleHeaderKey(int KeyCode, int Shift);
    // The check when the focus leaves the year field; false when the year was refused.
    bool txtYear_Validate();
    bool IsValidYear();

    bool SaveFailed() const { return SaveFailed_; }
    bool ListHasFocus() const { return ListHasFocus_; }
    QString SavedTitle() const { return SavedTitle_; }
    QString SavedGenre() const { return SavedGenre_; }
    QString SavedYear() const { return SavedYear_; }

    QLabel* lblTitle;
    QLineEdit* txtTitel;
    QLabel* lblGenre;
    QComboBox* Genre;
    QLabel* lblYear;
    QLineEdit* txtYear;
    DiscTabBar* DiscsTab;
    QFrame* DiscPage;
    QToolBar* TheDiskToolbar;
    QList<QAction*> ToolbarButtons; // button k at index k - 1
    QPushButton* cmdCancel;

protected:
    CdTitleEditor(rondel::DiskBase* disk, const QString& windowName, QWidget* parent);

    rondel::DiskBase& disk() const { return *disk_; }
    // The window's inner size by design, in twips.
    void SetDesignSize(int width, int height);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Header fields in their order on the window, the first one first.
    virtual QList<QWidget*> HeaderFields() const = 0;
    virtual bool LoadHeader(db::Connection& connection, CdTitleHeader* header) = 0;
    virtual void ShowHeader(const CdTitleHeader& header);
    virtual void SetCaptions();
    // The checks before anything is written, each with its own message; the year comes after.
    virtual bool HeaderAccepted() = 0;
    // Writes the title's row inside the save's open transaction; `inserting` with the new id.
    virtual void WriteTitleRow(db::Connection& connection, bool inserting, qint64 newId) = 0;
    // Whether the title row takes its id before the transaction begins.
    virtual bool IdBeforeTransaction() const = 0;
    // The header differs from what was last loaded or saved.
    virtual bool HeaderChanged() const;
    // The change that the catalogue window lists.
    virtual bool ListedHeaderChanged() const;
    virtual void KeepSavedHeader();
    virtual void ClearSavedHeader();
    // The main window's width times this is the window's left.
    virtual double LeftFactor() const = 0;

    CdTitleHeader FieldsHeader() const;
    // Places a control by its design position in twips.
    static void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
    // The tab strip with the page under it that holds the toolbar and the disc editor.
    void PlaceDiscArea(int tabLeft, int tabTop, int tabWidth, int tabHeight);
    void PlaceToolbar(int left, int top, int width, int height);
    // A field's label just before it.
    static void PlaceLabel(QLabel* label, QWidget* field, int width);

    QString mode_;
    qint64 cdId_ = 0;

    QString SavedTitle_;
    QString SavedGenre_;
    QString SavedYear_;

private:
    void SaveCdTitle(bool ReloadDisc);
    // Inside the save's transaction, before anything is written: false when another program
    // changed the title since the disc was loaded and the user chose to keep the window as it is.
    // Throws DeletedElsewhereError when the title is gone or another one took its id.
    bool MayReplaceStoredTitle(db::Connection& connection);
    // Loads the disc, then shows the title's header as that load read it.
    void ShowDisc(int discNumber);
    void ShowLoadedHeader();
    void RememberDiscFocus();
    void RestoreDiscFocus();
    void ReassertWindow();
    void DeleteDisc();
    void PurgeThenRefresh(bool listsChanged);
    void PlaceWindow();
    void SetTabs(std::vector<int> discNumbers);
    void UnloadSelf();
    void FreezeMain();
    void SendToFocus(int keyCode, int shift = 0);
    void DiscsTab_currentChanged(int index);
    void TheDisk_GotFocus();
    void TheDisk_LostFocus();

    rondel::DiskBase* disk_;
    QSize designSize_;
    bool loaded_ = false;
    int shownTab_ = -1;

    int SavedFocusTrack = 0;
    qint16 SavedFocusItem = 0;
    bool FocusSaved = false;
    bool ListHasFocus_ = false;
    bool SkipSaveQuestion = false;
    bool RevertingTab = false;
    bool SaveFailed_ = false;
    bool DeletingDisc = false;
};
