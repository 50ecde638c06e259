#pragma once

#include "listview/columnheader.h"
#include "listview/listitem.h"

#include "platform/db/recordset.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

namespace rowscope {

class ListModel;

// The list's own numbers for its settings.
constexpr int ccFlat = 0, cc3D = 1;
constexpr int ccNone = 0, ccFixedSingle = 1;
constexpr int lvwNone = 0, lvwAutoLeft = 1, lvwAutoTop = 2;
// In-place editing of row texts: automatic (0: the first column, by F2 or a click on the
// selected row) or manual (1: never in place). A list starts manual.
constexpr int lvwAutomatic = 0, lvwManual = 1;
constexpr int ccOLEDragManual = 0, ccOLEDragAutomatic = 1;
constexpr int ccOLEDropNone = 0, ccOLEDropManual = 1;
constexpr int lvwTopLeft = 0, lvwTopRight = 1, lvwBottomLeft = 2, lvwBottomRight = 3, lvwCenter = 4, lvwTile = 5;
constexpr int lvwAscending = 0, lvwDescending = 1;
constexpr int lvwTransparent = 0, lvwOpaque = 1;
constexpr int ccDefault = 0, ccCustom = 99; // mouse pointers 0..15 and 99
constexpr int lvwText = 0, lvwSubItem = 1, lvwTag = 2;    // what FindItem searches
constexpr int lvwWholeWord = 0, lvwPartial = 1;          // how FindItem matches

// The list view inside the component, in report mode: columns with widths in twips, rows,
// selection, sort settings and the list's own settings, each refused (ControlError 380) when it
// is not one of the list's numbers. It reports its events with by-reference arguments and acts
// on what a receiver wrote into them once the signal returns.
class InnerListView : public QTreeView {
    Q_OBJECT

public:
    explicit InnerListView(QWidget* parent = nullptr);
    ~InnerListView() override;

    rowscope::ColumnHeaders& ColumnHeaders() { return columns_; }
    rowscope::ListItems& ListItems() { return items_; }

    // Filling: every row and column goes, then the new columns (widths in twips) and rows
    // (the cells of each) arrive in one step.
    void RemoveAll();
    // A row per record of `records`, a column per caption.
    void Fill(const QStringList& captions, const std::vector<float>& widths, db::Recordset records);

    int Count() const;
    ListItem* Item(int row) const; // 0-based
    ListModel& Model() const { return *model_; }
    QModelIndex IndexOf(const ListItem* item, int column = 0) const;
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);
    // The selection of many rows changed in one step, at a cost that grows with the rows alone:
    // Select adds the rows `chosen` holds for, Deselect takes them away, SelectOnly makes them
    // the whole selection. A list without multiple selection keeps the last chosen row at most.
    enum class SelectionChange { Select, Deselect, SelectOnly };
    void ChangeSelection(SelectionChange change, const std::function<bool(const ListItem&)>& chosen);
    void SetDropHighlight(ListItem* item);
    bool IsDropHighlight(const QModelIndex& index) const;
    ListItem* HitTest(float x, float y) const;
    ListItem* FindItem(const QString& sz, const QVariant& where, const QVariant& index, const QVariant& partial) const;
    ListItem* GetFirstVisible() const;
    void OLEDrag();

    // Settings.
    bool AllowColumnReorder() const { return allowColumnReorder_; }
    void SetAllowColumnReorder(bool value);
    int Appearance() const { return appearance_; }
    void SetAppearance(int value);
    int Arrange() const { return arrange_; }
    void SetArrange(int value);
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 value);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int value);
    bool CausesValidation() const { return causesValidation_; }
    void SetCausesValidation(bool value) { causesValidation_ = value; }
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool value);
    QObject* ColumnHeaderIcons() const { return columnHeaderIcons_; }
    void SetColumnHeaderIcons(QObject* value) { columnHeaderIcons_ = value; }
    bool FlatScrollBar() const { return flatScrollBar_; }
    void SetFlatScrollBar(bool value) { flatScrollBar_ = value; }
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 value);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    bool HotTracking() const { return hotTracking_; }
    void SetHotTracking(bool value);
    bool HoverSelection() const { return hoverSelection_; }
    void SetHoverSelection(bool value);
    int LabelEdit() const { return labelEdit_; }
    void SetLabelEdit(int value);
    bool LabelWrap() const { return labelWrap_; }
    void SetLabelWrap(bool value) { labelWrap_ = value; }
    QPixmap MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const QPixmap& value);
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int value);
    bool MultiSelect() const { return selectionMode() == ExtendedSelection; }
    void SetMultiSelect(bool value);
    int OLEDragMode() const { return oleDragMode_; }
    void SetOLEDragMode(int value);
    int OLEDropMode() const { return oleDropMode_; }
    void SetOLEDropMode(int value);
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& value);
    int PictureAlignment() const { return pictureAlignment_; }
    void SetPictureAlignment(int value);
    QObject* SmallIcons() const { return smallIcons_; }
    void SetSmallIcons(QObject* value) { smallIcons_ = value; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    qint16 SortKey() const { return sortKey_; }
    void SetSortKey(qint16 value);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int value);
    void SetSortState(qint16 key, int order); // both at once, one sort
    int TextBackground() const { return textBackground_; }
    void SetTextBackground(int value);
    qint32 WhatsThisHelpID() const { return whatsThisHelpId_; }
    void SetWhatsThisHelpID(qint32 value) { whatsThisHelpId_ = value; }
    bool FullRowSelect() const { return fullRowSelect_; }
    void SetFullRowSelect(bool value);


signals:
    void ItemClick(rowscope::ListItem* Item);
    void AfterLabelEdit(int& Cancel, QString& NewString);
    void BeforeLabelEdit(int& Cancel);
    void Click();
    void ColumnClick(rowscope::ColumnHeader* ColumnHeader);
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    void Validate(bool& Cancel);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    friend class rowscope::ColumnHeader;
    void applyColumnWidth(int column);
    void sortNow();
    void applyFrame();
    void applyPalette();
    void applyCursor();
    void mouseEvent(QMouseEvent* event, int button, void (InnerListView::*signal)(int&, int&, float&, float&));
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    int firstShownColumn() const; // -1 when every column is hidden
    int rowAt(int viewportY) const;
    QModelIndex currentCell(int row) const; // the cell of `row` the program makes current

    ListModel* model_;
    rowscope::ColumnHeaders columns_{this};
    rowscope::ListItems items_{this};
    bool applyingWidths_ = false;
    QPersistentModelIndex dropHighlight_;
    QPersistentModelIndex pressed_;

    bool allowColumnReorder_ = false;
    int appearance_ = cc3D;
    int arrange_ = lvwNone;
    quint32 backColor_;
    int borderStyle_ = ccFixedSingle;
    bool causesValidation_ = true;
    bool checkboxes_ = false;
    QPointer<QObject> columnHeaderIcons_;
    bool flatScrollBar_ = false;
    quint32 foreColor_;
    bool gridLines_ = false;
    bool hideSelection_ = true;
    bool hotTracking_ = false;
    bool hoverSelection_ = false;
    int labelEdit_ = lvwManual;
    bool labelWrap_ = true;
    QPixmap mouseIcon_;
    int mousePointer_ = ccDefault;
    int oleDragMode_ = ccOLEDragManual;
    int oleDropMode_ = ccOLEDropNone;
    QPixmap picture_;
    int pictureAlignment_ = lvwTopLeft;
    QPointer<QObject> smallIcons_;
    bool sorted_ = false;
    qint16 sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    int textBackground_ = lvwTransparent;
    qint32 whatsThisHelpId_ = 0;
    bool fullRowSelect_ = false;

};

} // namespace rowscope
