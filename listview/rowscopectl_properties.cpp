/*
 * Implements the host-visible setters: each hands its value to the inner list and then emits
 * PropertyChanged with the property's name, so the container learns that a stored setting changed.
 * The emit follows every call, even when the value matches the current one. Because it comes after
 * the list holds the value, a handler that reads the property sees the new setting. BorderStyle is
 * the only setter that checks its value; a refused value changes nothing and emits nothing. For
 * most settings ReadProperties calls the inner list directly rather than these setters.
 */
#include "listview/rowscopectl.h"

#include "listview/controlerror.h"
#include "platform/dialogs/messageservice.h"

namespace rowscope {
namespace {
// The object-error base plus 2001, as hosts have always seen it for a refused border style.
constexpr int kInvalidBorderStyle = int(0x80040000u + 2001u);
} // namespace

// Only ccNone and ccFixedSingle pass, so the list's SetBorderStyle never gets another value from
// here; ReadProperties calls the list directly and skips this check.
void RowscopeCTL::SetBorderStyle(int value)
{
    if (value != ccNone && value != ccFixedSingle) {
        // Reported here and not passed on: the caller goes on and the list keeps its border.
        dialogs::MsgBox(QString::number(kInvalidBorderStyle) + QStringLiteral(" Invalid BorderStyle"),
                        dialogs::Icon::Critical, dialogs::Buttons::OK, QStringLiteral("Vexa Rowscope Control 1.0"));
        return;
    }
    listView_->SetBorderStyle(value);
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

// Enables or disables only the inner list and leaves this widget's own flag alone; Enabled reads
// the list's flag relative to this widget.
void RowscopeCTL::SetEnabled(bool value)
{
    listView_->setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

// The font is set on the inner list, not on this widget; Font and WriteProperties read it back
// from the list.
void RowscopeCTL::SetFont(const QFont& value)
{
    listView_->setFont(value);
    emit PropertyChanged(QStringLiteral("Font"));
}

// Maps onto the list's header hiding, the same flag the getter and WriteProperties read.
void RowscopeCTL::SetHideColumnHeaders(bool value)
{
    listView_->setHeaderHidden(value);
    emit PropertyChanged(QStringLiteral("HideColumnHeaders"));
}

// The tool tip is kept on the inner list, and ToolTipText and WriteProperties read it from there.
void RowscopeCTL::SetToolTipText(const QString& value)
{
    listView_->setToolTip(value);
    emit PropertyChanged(QStringLiteral("ToolTipText"));
}

// From here on each setter does the same two steps; nothing is checked here, so which values are
// accepted rests with the inner list's setter.
void RowscopeCTL::SetAllowColumnReorder(bool value)
{
    listView_->SetAllowColumnReorder(value);
    emit PropertyChanged(QStringLiteral("AllowColumnReorder"));
}

void RowscopeCTL::SetAppearance(int value)
{
    listView_->SetAppearance(value);
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void RowscopeCTL::SetArrange(int value)
{
    listView_->SetArrange(value);
    emit PropertyChanged(QStringLiteral("Arrange"));
}

void RowscopeCTL::SetBackColor(quint32 value)
{
    listView_->SetBackColor(value);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void RowscopeCTL::SetCausesValidation(bool value)
{
    listView_->SetCausesValidation(value);
    emit PropertyChanged(QStringLiteral("CausesValidation"));
}

void RowscopeCTL::SetCheckboxes(bool value)
{
    listView_->SetCheckboxes(value);
    emit PropertyChanged(QStringLiteral("Checkboxes"));
}

void RowscopeCTL::SetColumnHeaderIcons(QObject* value)
{
    listView_->SetColumnHeaderIcons(value);
    emit PropertyChanged(QStringLiteral("ColumnHeaderIcons"));
}

void RowscopeCTL::SetFlatScrollBar(bool value)
{
    listView_->SetFlatScrollBar(value);
    emit PropertyChanged(QStringLiteral("FlatScrollBar"));
}

void RowscopeCTL::SetForeColor(quint32 value)
{
    listView_->SetForeColor(value);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void RowscopeCTL::SetGridLines(bool value)
{
    listView_->SetGridLines(value);
    emit PropertyChanged(QStringLiteral("GridLines"));
}

void RowscopeCTL::SetHideSelection(bool value)
{
    listView_->SetHideSelection(value);
    emit PropertyChanged(QStringLiteral("HideSelection"));
}

void RowscopeCTL::SetHotTracking(bool value)
{
    listView_->SetHotTracking(value);
    emit PropertyChanged(QStringLiteral("HotTracking"));
}

void RowscopeCTL::SetHoverSelection(bool value)
{
    listView_->SetHoverSelection(value);
    emit PropertyChanged(QStringLiteral("HoverSelection"));
}

void RowscopeCTL::SetLabelEdit(int value)
{
    listView_->SetLabelEdit(value);
    emit PropertyChanged(QStringLiteral("LabelEdit"));
}

void RowscopeCTL::SetLabelWrap(bool value)
{
    listView_->SetLabelWrap(value);
    emit PropertyChanged(QStringLiteral("LabelWrap"));
}

// A null pixmap is how ReadProperties passes a missing MouseIcon or Picture, and WriteProperties
// stores a null pixmap as no value.
void RowscopeCTL::SetMouseIcon(const QPixmap& value)
{
    listView_->SetMouseIcon(value);
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void RowscopeCTL::SetMousePointer(int value)
{
    listView_->SetMousePointer(value);
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

void RowscopeCTL::SetMultiSelect(bool value)
{
    listView_->SetMultiSelect(value);
    emit PropertyChanged(QStringLiteral("MultiSelect"));
}

void RowscopeCTL::SetOLEDragMode(int value)
{
    listView_->SetOLEDragMode(value);
    emit PropertyChanged(QStringLiteral("OLEDragMode"));
}

void RowscopeCTL::SetOLEDropMode(int value)
{
    listView_->SetOLEDropMode(value);
    emit PropertyChanged(QStringLiteral("OLEDropMode"));
}

void RowscopeCTL::SetPicture(const QPixmap& value)
{
    listView_->SetPicture(value);
    emit PropertyChanged(QStringLiteral("Picture"));
}

void RowscopeCTL::SetPictureAlignment(int value)
{
    listView_->SetPictureAlignment(value);
    emit PropertyChanged(QStringLiteral("PictureAlignment"));
}

// ReadProperties passes nullptr here when no image list is stored, and the list receives the
// pointer as given.
void RowscopeCTL::SetSmallIcons(QObject* value)
{
    listView_->SetSmallIcons(value);
    emit PropertyChanged(QStringLiteral("SmallIcons"));
}

void RowscopeCTL::SetSorted(bool value)
{
    listView_->SetSorted(value);
    emit PropertyChanged(QStringLiteral("Sorted"));
}

void RowscopeCTL::SetSortKey(qint16 value)
{
    listView_->SetSortKey(value);
    emit PropertyChanged(QStringLiteral("SortKey"));
}

void RowscopeCTL::SetSortOrder(int value)
{
    listView_->SetSortOrder(value);
    emit PropertyChanged(QStringLiteral("SortOrder"));
}

void RowscopeCTL::SetTextBackground(int value)
{
    listView_->SetTextBackground(value);
    emit PropertyChanged(QStringLiteral("TextBackground"));
}

void RowscopeCTL::SetWhatsThisHelpID(qint32 value)
{
    listView_->SetWhatsThisHelpID(value);
    emit PropertyChanged(QStringLiteral("WhatsThisHelpID"));
}

void RowscopeCTL::SetFullRowSelect(bool value)
{
    listView_->SetFullRowSelect(value);
    emit PropertyChanged(QStringLiteral("FullRowSelect"));
}

} // namespace rowscope
