/*
 * Declares the editor widget for one MP3 collection: its two properties, the handlers for its
 * buttons, text boxes and file list, and the state those handlers share. The file rows live in a
 * shared recordset that is also handed to the list control as its data source, so changes made to
 * the recordset appear once the list is refreshed. The selection, added-row and drag fields carry
 * state from one handler call to the next. The handlers that set the added-row and drag fields
 * also clear them again. Setting Mode or CollectionId only stores the value.
 */
#pragma once

#include "platform/catalogue/loadedtitle.h"
#include "platform/db/recordset.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rowscope {
class ListItem;
class RowscopeCTL;
} // namespace rowscope

// The editor of one MP3 collection: a folder, a name and the ordered files below that folder.
// Every change is kept in memory and reaches the catalogue only through OK.
class frmCDRootMP3 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mode READ Mode WRITE setMode)
    Q_PROPERTY(qint64 CollectionId READ CollectionId WRITE setCollectionId)

public:
    explicit frmCDRootMP3(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    QString Mode() const { return mode_; }
    void setMode(const QString& New_Mode) { mode_ = New_Mode; }
    qint64 CollectionId() const { return collectionId_; }
    void setCollectionId(qint64 New_CollectionId) { collectionId_ = New_CollectionId; }

    Q_INVOKABLE bool HasRecordSetChanged() const;
    // Reads the tags of the file rows, rebinds the list to the file recordset, reapplies column
    // widths and captions, and enables buttons from the row count, the folder and title, and
    // whether every file was found. It then reselects the remembered row.
    Q_INVOKABLE void RefreshAndHandleButtons();
    // Appends files chosen in the open-file dialog and rebuilds the list.
    Q_INVOKABLE void OpenMP3FileDialog(const QString& InitialDir);

    // Window events; the first show runs Load. The hand-overs run Activate themselves.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBrowse_Click();
    void cmdScan_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdRefreshList_Click();
    void cmdRename_Click();
    void cmdImportAsCD_Click();
    void cmdUpdateID3_Click();
    void cmdTagWizard_Click();
    void txtFolder_Change();
    void txtFolder_KeyDown(int KeyCode, int Shift);
    void txtFolder_Validate();
    void txtTitel_Change();
    void txtTitel_KeyDown(int KeyCode, int Shift);
    void TheMP3Collection_Click();
    void TheMP3Collection_KeyUp(int KeyCode, int Shift);
    void TheMP3Collection_MouseDown(int Button, int Shift, float X, float Y);
    void TheMP3Collection_DragOver(float X, float Y);
    void TheMP3Collection_DragDrop();

    // Dereferences the shared recordset, so the recordset must exist before this is called.
    db::Recordset& FileListRs() { return *fileListRs_; }
    const db::Recordset& SnapshotRs() const { return snapshotRs_; }
    bool FormReady() const { return formReady_; }
    int RowCount() const { return rowCount_; }
    int SelectedIndex() const { return selectedIndex_; }
    int SelectedCount() const { return selectedCount_; }
    QString LastValidFolder() const { return lastValidFolder_; }
    // While true, RefreshAndHandleButtons freezes drawing for its whole pass. Commands set it
    // around their own refresh and clear it afterwards.
    bool LockOnRefresh = false;
    // One width per list column, indexed from 0 for header 1. Every refresh after the first reads
    // them back from the headers before rebinding and reapplies them afterwards. The first refresh
    // applies the stored values as they stand.
    std::array<int, 14> ColumnWidths{};

    QLabel* lblFolder;
    QLineEdit* txtFolder;
    QPushButton* cmdBrowse;
    QLabel* lblTitle;
    QLineEdit* txtTitel;
    QGroupBox* frmFiles;
    rowscope::RowscopeCTL* TheMP3Collection;
    QPushButton* cmdAdd;
    QPushButton* cmdScan;
    QPushButton* cmdUpdateID3;
    QPushButton* cmdTagWizard;
    QPushButton* cmdDelete;
    QPushButton* cmdRefreshList;
    QPushButton* cmdRename;
    QPushButton* cmdImportAsCD;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadCollection();
    void CheckFolderAndTitle();
    void DeleteSelectedFiles();
    void UpdateSelectionButtons();
    void SelectOnlyCurrent();
    void RestoreSelection();
    void selectOnly(const std::function<bool(const rowscope::ListItem&)>& chosen); // one step, the rest deselected
    void RenameSelectedFiles();
    void MoveDraggedRow(int source, int target);
    // Eight flags in this fixed order. RefreshAndHandleButtons passes them by position, so
    // reordering the parameters changes which buttons each call enables.
    void SetButtons(bool list, bool add, bool updateId3, bool tagWizard, bool importAsCd, bool deleteRefresh,
                    bool rename, bool ok);
    void ReassertWindow();
    void RefreshCatalogueWindow();
    void CloseWindow();
    void setFolderText(const QString& text);
    void restoreFolder();
    void setTitleText(const QString& text);
    int windowWidthTwips() const;
    int windowHeightTwips() const;

    QString mode_;
    qint64 collectionId_ = 0;
    // Shared because the list control keeps the same recordset as its data source.
    std::shared_ptr<db::Recordset> fileListRs_;
    db::Recordset snapshotRs_;
    LoadedTitle loadedCollection_; // the stored collection as LoadCollection read it
    // Holds the recordset handed to the tag wizard, so it stays alive after cmdTagWizard_Click
    // returns.
    std::shared_ptr<db::Recordset> filesToMatch_;
    QString loadedFolder_;
    QString loadedTitle_;
    QString lastValidFolder_;
    bool formReady_ = false;
    bool loaded_ = false;
    int buttonWidth_ = 1575; // twips
    // The ten command buttons in a fixed order. Browse is not among them.
    QList<QPushButton*> buttons() const
    {
        return {cmdAdd, cmdScan, cmdUpdateID3, cmdTagWizard, cmdDelete, cmdRefreshList, cmdRename, cmdImportAsCD, cmdCancel, cmdOK};
    }
    // Cleared at the end of the first refresh. Until then the header widths are not read back into
    // ColumnWidths.
    bool firstRefresh_ = true;
    // Set while scanning or the add dialog appends rows. UpdateSelectionButtons then selects the
    // last addedCount_ rows, and both fields are reset once that refresh is done.
    bool justAdded_ = false;
    int addedCount_ = 0;
    int selectedCount_ = 0;
    // 1-based list position of the row to reselect after a refresh. It starts at the first row.
    int selectedIndex_ = 1;
    int rowCount_ = 0;
    int dropRow_ = 0; // the list position a drag is over (below the rows: the last), 0 for none
    bool dragging_ = false;
    // Row numbers taken from the first-column text of the pressed and hovered rows, not list
    // positions.
    int dragSourceNo_ = 0;
    int dropTargetNo_ = 0;
    // False while a drag is below the last row, so a drop there moves nothing.
    bool overItem_ = false;
    // Cursor images for a drag over a row and below the rows.
    QPixmap dragIconOverItem_;
    QPixmap dragIconAtEnd_;
};
