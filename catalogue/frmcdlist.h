#pragma once

#include "catalogue/cataloguetabs.h"
#include "listview/rowscopectl.h"
#include "platform/catalogue/loadedtitle.h"

#include <QIcon>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct PlatenbakNode;

// The catalogue window: the compilations, the albums, the collection as a tree of artists and
// the MP3 collections on four tabs, with the count of the current tab in the status line. Other
// windows that change the catalogue call RefreshLists by name.
class frmCDList : public QWidget {
    Q_OBJECT
public:
    explicit frmCDList(QWidget* parent = nullptr);

    // Public members, as other windows and the tree's events reach them.
    void FillCDNode(QTreeWidget* TheTree, const QString& TheKey);
    void FillTrackNode(QTreeWidget* TheTree, const QString& TheKey);
    void FillArtistNode(QTreeWidget* TheTree, const QString& TheKey);
    Q_INVOKABLE void RefreshLists();

    // The rebuild of lists, counts, tree groups, buttons and status text.
    void FillAll();
    void SaveColumnWidths();
    void RestoreListSelection(short ListNo);

    // Opening and deleting, on the selected row of the current tab's list.
    void UpdateCompilation();
    void UpdateAlbum();
    void UpdateMP3Collection();
    void InsertCompilation();
    void InsertAlbum();
    void InsertMP3Collection();
    void DeleteCD();
    void DeleteMP3Collection();

    // Event handlers.
    void Form_Activate();
    void Form_Resize();
    void CDTab_Click(int PreviousTab);
    void CDTab_GotFocus();
    void cmdStartReport_Click();
    void cmdDelete_Click();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void Platenbak_Expand(QTreeWidgetItem* Node);
    void Platenbak_NodeClick(QTreeWidgetItem* Node);
    void ColList_Click();
    void ColList_KeyUp();
    void ColList_GotFocus();
    void ColList_LostFocus();
    void ColList_KeyDown(int& KeyCode, int Shift);
    void ColList_DblClick();
    void ColList_ColumnClick(rowscope::ColumnHeader* ColumnHeader);
    void SngList_Click();
    void SngList_KeyUp();
    void SngList_GotFocus();
    void SngList_KeyDown(int& KeyCode, int Shift);
    void SngList_DblClick();
    void SngList_ColumnClick(rowscope::ColumnHeader* ColumnHeader);
    void MP3List_Click();
    void MP3List_KeyUp();
    void MP3List_GotFocus();
    void MP3List_KeyDown(int& KeyCode, int Shift);
    void MP3List_DblClick();
    void MP3List_ColumnClick(rowscope::ColumnHeader* ColumnHeader);

    // The tree's node keys (tests and the events read them).
    static QString NodeKey(const QTreeWidgetItem* node);
    QString StatusText() const;
    CatalogueCounts Counts() const;

    // Controls.
    QTabWidget* CDTab;
    rowscope::RowscopeCTL* ColList;
    rowscope::RowscopeCTL* SngList;
    QTreeWidget* Platenbak;
    rowscope::RowscopeCTL* MP3List;
    QStatusBar* TheStatusBar;
    QToolButton* cmdStartReport;
    QToolButton* cmdDelete;
    QToolButton* cmdInsert;
    QToolButton* cmdUpdate;
    QPushButton* cmdCancel;
    std::array<QIcon, 5> ImgPlatenbak; // 1 artist, 2 track, 3 disc, 4 group

    // Window state.
    int NumCompilations = 0;
    int NumAlbums = 0;
    int NumMP3Collections = 0;
    int NumTracks = 0;
    int ColListIndex = 1;
    int SngListIndex = 1;
    int MP3ListIndex = 1;
    bool ColListHasFocus = false;
    bool IsLoading = false;
    std::array<int, 2> ColListWidths{};
    std::array<int, 3> SngListWidths{};
    std::array<int, 3> MP3ListWidths{};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    QSize OuterSize() const;
    void ApplyTabLayout(int tab);
    void SetStatusText(int tab);
    void BuildTreeGroups();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const PlatenbakNode& node);
    void FillNode(const QString& key, const QList<PlatenbakNode>& children, bool withPlaceholders);
    void RememberSelection(rowscope::RowscopeCTL* list, int& index);
    void ListKeyDown(int KeyCode, void (frmCDList::*deleteOp)(), void (frmCDList::*updateOp)(),
                     void (frmCDList::*insertOp)());
    std::optional<qint64> SelectedId(rowscope::RowscopeCTL* list) const;
    // The selected row `id` of a list as the list shows it, for the delete's check.
    LoadedTitle ListedTitle(rowscope::RowscopeCTL* list, qint64 id) const;
    bool MoveFocusTo(QWidget* target);
    // The focus to the current tab's list when it has rows; the tree takes it always.
    void FocusCurrentList();

    QLabel* statusPanel_;
    int currentTab_ = TabCompilations;
    QHash<QString, QTreeWidgetItem*> nodes_;
    bool subWindowHooked_ = false;
    db::Connection::WriteMark listedAt_; // taken before the lists were last read
};
