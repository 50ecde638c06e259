#pragma once

#include "listview/columnheader.h"
#include "listview/innerlistview.h"
#include "listview/listitem.h"
#include "platform/forms/propertybag.h"
#include "platform/db/recordset.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<db::Recordset>)

namespace rowscope {

using forms::PropertyBag;

// The data-bound list: shows the record set its host hands in as `DataSource` once the host
// calls `Refresh`, one column per field and one row per record, sorts by column click while
// `Sorted` is on, and passes the inner list's events on. Events whose arguments the host may
// change carry them by reference: the inner list acts on what the host's handler wrote once
// the signal returns, so connect to them directly (never queued).
class RowscopeCTL : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AllowColumnReorder READ AllowColumnReorder WRITE SetAllowColumnReorder)
    Q_PROPERTY(int Appearance READ Appearance WRITE SetAppearance)
    Q_PROPERTY(int Arrange READ Arrange WRITE SetArrange)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool CausesValidation READ CausesValidation WRITE SetCausesValidation)
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE SetCheckboxes)
    Q_PROPERTY(QObject* ColumnHeaderIcons READ ColumnHeaderIcons WRITE SetColumnHeaderIcons)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool FlatScrollBar READ FlatScrollBar WRITE SetFlatScrollBar)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(bool GridLines READ GridLines WRITE SetGridLines)
    Q_PROPERTY(bool HideColumnHeaders READ HideColumnHeaders WRITE SetHideColumnHeaders)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool HotTracking READ HotTracking WRITE SetHotTracking)
    Q_PROPERTY(bool HoverSelection READ HoverSelection WRITE SetHoverSelection)
    Q_PROPERTY(int LabelEdit READ LabelEdit WRITE SetLabelEdit)
    Q_PROPERTY(bool LabelWrap READ LabelWrap WRITE SetLabelWrap)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE SetMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE SetMousePointer)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(int OLEDragMode READ OLEDragMode WRITE SetOLEDragMode)
    Q_PROPERTY(int OLEDropMode READ OLEDropMode WRITE SetOLEDropMode)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(int PictureAlignment READ PictureAlignment WRITE SetPictureAlignment)
    Q_PROPERTY(QObject* SmallIcons READ SmallIcons WRITE SetSmallIcons)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(qint16 SortKey READ SortKey WRITE SetSortKey)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE SetSortOrder)
    Q_PROPERTY(int TextBackground READ TextBackground WRITE SetTextBackground)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE SetToolTipText)
    Q_PROPERTY(qint32 WhatsThisHelpID READ WhatsThisHelpID WRITE SetWhatsThisHelpID)
    Q_PROPERTY(bool FullRowSelect READ FullRowSelect WRITE SetFullRowSelect)

public:
    explicit RowscopeCTL(QWidget* parent = nullptr);

    // Members, in the order hosts have always known them.
    Q_INVOKABLE void ShowAbout();
    bool AllowColumnReorder() const { return listView_->AllowColumnReorder(); }
    void SetAllowColumnReorder(bool value);
    int Appearance() const { return listView_->Appearance(); }
    void SetAppearance(int value);
    int Arrange() const { return listView_->Arrange(); }
    void SetArrange(int value);
    quint32 BackColor() const { return listView_->BackColor(); }
    void SetBackColor(quint32 value);
    int BorderStyle() const { return listView_->BorderStyle(); }
    void SetBorderStyle(int value); // anything but 0 and 1 is refused with a message
    bool CausesValidation() const { return listView_->CausesValidation(); }
    void SetCausesValidation(bool value);
    bool Checkboxes() const { return listView_->Checkboxes(); }
    void SetCheckboxes(bool value);
    QObject* ColumnHeaderIcons() const { return listView_->ColumnHeaderIcons(); }
    void SetColumnHeaderIcons(QObject* value);
    rowscope::ColumnHeaders& ColumnHeaders() { return listView_->ColumnHeaders(); }
    bool Enabled() const { return listView_->isEnabledTo(this); }
    void SetEnabled(bool value);
    // Empty Where, Index or fPartial: left out (text, from the first row, whole text).
    ListItem* FindItem(const QString& sz, const QVariant& Where = {}, const QVariant& Index = {},
                       const QVariant& fPartial = {}) const;
    bool FlatScrollBar() const { return listView_->FlatScrollBar(); }
    void SetFlatScrollBar(bool value);
    QFont Font() const { return listView_->font(); }
    void SetFont(const QFont& value);
    quint32 ForeColor() const { return listView_->ForeColor(); }
    void SetForeColor(quint32 value);
    ListItem* GetFirstVisible() const { return listView_->GetFirstVisible(); }
    bool GridLines() const { return listView_->GridLines(); }
    void SetGridLines(bool value);
    bool HideColumnHeaders() const { return listView_->isHeaderHidden(); }
    void SetHideColumnHeaders(bool value);
    bool HideSelection() const { return listView_->HideSelection(); }
    void SetHideSelection(bool value);
    bool HotTracking() const { return listView_->HotTracking(); }
    void SetHotTracking(bool value);
    bool HoverSelection() const { return listView_->HoverSelection(); }
    void SetHoverSelection(bool value);
    int LabelEdit() const { return listView_->LabelEdit(); }
    void SetLabelEdit(int value);
    bool LabelWrap() const { return listView_->LabelWrap(); }
    void SetLabelWrap(bool value);
    QPixmap MouseIcon() const { return listView_->MouseIcon(); }
    void SetMouseIcon(const QPixmap& value);
    int MousePointer() const { return listView_->MousePointer(); }
    void SetMousePointer(int value);
    bool MultiSelect() const { return listView_->MultiSelect(); }
    void SetMultiSelect(bool value);
    Q_INVOKABLE void OLEDrag() { listView_->OLEDrag(); }
    int OLEDragMode() const { return listView_->OLEDragMode(); }
    void SetOLEDragMode(int value);
    int OLEDropMode() const { return listView_->OLEDropMode(); }
    void SetOLEDropMode(int value);
    QPixmap Picture() const { return listView_->Picture(); }
    void SetPicture(const QPixmap& value);
    int PictureAlignment() const { return listView_->PictureAlignment(); }
    void SetPictureAlignment(int value);
    // Rebuilds the columns and rows from DataSource; throws db::DbError when none was assigned.
    Q_INVOKABLE void Refresh();
    QObject* SmallIcons() const { return listView_->SmallIcons(); }
    void SetSmallIcons(QObject* value);
    bool Sorted() const { return listView_->Sorted(); }
    void SetSorted(bool value);
    qint16 SortKey() const { return listView_->SortKey(); }
    void SetSortKey(qint16 value);
    int SortOrder() const { return listView_->SortOrder(); }
    void SetSortOrder(int value);
    int TextBackground() const { return listView_->TextBackground(); }
    void SetTextBackground(int value);
    QString ToolTipText() const { return listView_->toolTip(); }
    void SetToolTipText(const QString& value);
    qint32 WhatsThisHelpID() const { return listView_->WhatsThisHelpID(); }
    void SetWhatsThisHelpID(qint32 value);
    bool FullRowSelect() const { return listView_->FullRowSelect(); }
    void SetFullRowSelect(bool value);
    std::shared_ptr<db::Recordset> DataSource() const { return assignedSource_; }
    void SetDataSource(std::shared_ptr<db::Recordset> value);
    ListItem* SelectedItem() const { return listView_->SelectedItem(); }
    void SetSelectedItem(ListItem* item);
    rowscope::ListItems& ListItems() { return listView_->ListItems(); }
    // The row at a point of the list, in twips from its top-left corner, as the mouse events give it.
    ListItem* HitTest(float X, float Y) const { return listView_->HitTest(X, Y); }
    void SetDropHighlight(ListItem* item);

    // The stored settings: read when the hosting window creates the component, written when it
    // saves it. Reading puts the values straight into the inner list; a value of the wrong
    // type stops the reading there with ControlError.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    InnerListView* ListView() const { return listView_; }

signals:
    void PostRefresh();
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

    // The container's mark that a stored setting changed.
    void PropertyChanged(const QString& PropertyName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ListView_ColumnClick(ColumnHeader* header);
    QFont AmbientFont() const;

    InnerListView* listView_;
    std::shared_ptr<db::Recordset> assignedSource_;
    std::shared_ptr<const db::Recordset> viewRecordset_; // the rows Refresh reads, bound at assignment
};

} // namespace rowscope
