/*
 * Reads and writes the control's stored settings through a property bag. ReadProperties asks the
 * bag for each key together with its entry in `defaults`, converts the answer with the To* helpers
 * and hands it to the inner list, so a stored value may come back as a number, a Boolean or
 * numeric text. WriteProperties reads the inner list back and passes each value with the same
 * default, so both sides agree on what a missing entry means. A value that cannot be converted
 * throws ControlError, and settings read before the failing key stay applied.
 */
#include "listview/rowscopectl.h"

#include "listview/controlerror.h"
#include "listview/olecolor.h"

#include <cmath>
#include <limits>

namespace rowscope {
namespace {

// What each stored setting holds when the store has no value for it.
namespace defaults {
// Each entry here is both ReadProperties' fallback and WriteProperties' default, so changing one
// changes what an absent key reads back as and what a saved value is compared with.
constexpr bool AllowColumnReorder = false;
constexpr qint32 Appearance = cc3D;
constexpr qint32 Arrange = lvwNone;
constexpr quint32 BackColor = kSystemWindow;
constexpr qint32 BorderStyle = ccFixedSingle;
constexpr bool CausesValidation = true;
constexpr bool Checkboxes = false;
constexpr bool Enabled = true;
constexpr bool FlatScrollBar = false;
constexpr quint32 ForeColor = kSystemWindowText;
constexpr bool GridLines = false;
constexpr bool HideColumnHeaders = false;
constexpr bool HideSelection = true;
constexpr bool HotTracking = false;
constexpr bool HoverSelection = false;
constexpr qint32 LabelEdit = lvwAutomatic;
constexpr bool LabelWrap = true;
constexpr qint32 MousePointer = ccDefault;
constexpr bool MultiSelect = false;
constexpr qint32 OLEDragMode = ccOLEDragManual;
constexpr qint32 OLEDropMode = ccOLEDropNone;
constexpr qint32 PictureAlignment = lvwTopLeft;
constexpr bool Sorted = false;
constexpr qint16 SortKey = 0;
constexpr qint32 SortOrder = lvwAscending;
constexpr qint32 TextBackground = lvwTransparent;
constexpr qint32 WhatsThisHelpID = 0;
constexpr bool FullRowSelect = false;
} // namespace defaults

// Every converter ends here when it meets a value of a type it cannot use; being noreturn lets
// NumberOf and ToText end on this call without a return.
[[noreturn]] void TypeMismatch()
{
    throw ControlError(kTypeMismatch, QStringLiteral("Type mismatch"));
}

// Only built-in integer and floating types count; Bool and QString are tested separately by the
// callers, so numeric text is not a number here.
bool IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A stored number, also from numeric text; a Boolean true counts -1 as it always did.
double NumberOf(const QVariant& value)
{
    // This test comes first, so ToWhole<qint32> of a stored true yields -1 rather than 1.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (IsNumber(value))
        return value.toDouble();
    // Blanks around the text are dropped first, so " 42 " reads as 42. Text that is not a number,
    // such as "abc", falls through to TypeMismatch, as does any other type, an invalid variant
    // included.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    TypeMismatch();
}

bool ToBoolean(const QVariant& value)
{
    // Only the words True and False, in any letter case and trimmed, are read as words; any other
    // string goes through NumberOf, so "-1" and "2" read as true, "0" as false and "yes" throws a
    // type mismatch.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return NumberOf(value) != 0;
}

template <typename Int>
Int ToWhole(const QVariant& value)
{
    // The value is rounded in the current rounding mode before the range check, so with the
    // default mode 2.5 becomes 2 and 3.5 becomes 4. For Int = qint16 a stored 40000 lies outside
    // -32768..32767 and throws Overflow instead of wrapping.
    const double number = std::nearbyint(NumberOf(value));
    if (number < double(std::numeric_limits<Int>::min()) || number > double(std::numeric_limits<Int>::max()))
        throw ControlError(kOverflow, QStringLiteral("Overflow"));
    return Int(number);
}

// Colors pass through qint32 and back with every bit kept: StoredColor writes 0xFF000000 as
// -16777216, and this turns it back into 0xFF000000. A plain number above the qint32 range throws
// Overflow.
quint32 ToColor(const QVariant& value) { return quint32(ToWhole<qint32>(value)); }

QString ToText(const QVariant& value)
{
    // Numbers become their decimal text and Booleans the words True and False. An invalid variant
    // throws, so a missing ToolTipText yields text only through the QString default that
    // ReadProperties passes to the bag.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (IsNumber(value))
        return value.toString();
    TypeMismatch();
}

template <typename T>
T ToObject(const QVariant& value)
{
    // With no stored value this gives a default-constructed T, meaning a null pixmap or an empty
    // shared_ptr; otherwise the stored type must match T exactly, and no conversion is tried.
    if (!value.isValid())
        return T();
    if (value.metaType() != QMetaType::fromType<T>())
        TypeMismatch();
    return value.value<T>();
}

// An image list: any object, held by reference.
QObject* ToImageList(const QVariant& value)
{
    if (!value.isValid())
        return nullptr;
    // Any pointer-to-QObject metatype passes, so a pointer to a subclass is taken as well as a
    // QObject* itself.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        TypeMismatch();
    return value.value<QObject*>();
}

QFont ToFont(const QVariant& value)
{
    // Unlike ToObject, an invalid variant throws here too, so ReadProperties passes the ambient
    // font as the default to read.
    if (value.metaType() != QMetaType::fromType<QFont>())
        TypeMismatch();
    return value.value<QFont>();
}

template <typename T>
QVariant Stored(const T& object)
{
    // A null pointer or an empty shared_ptr becomes an invalid variant, which is the default
    // WriteProperties passes for these keys, so an unset image list or data source is written as
    // equal to its default.
    return object ? QVariant::fromValue(object) : QVariant();
}

// This non-template overload is chosen for QPixmap and tests isNull; a null pixmap maps to the
// invalid variant that ToObject reads back as a null pixmap.
QVariant Stored(const QPixmap& picture) { return picture.isNull() ? QVariant() : QVariant::fromValue(picture); }

// Stored as qint32 so that ToColor's qint32 range check accepts every color read back.
QVariant StoredColor(quint32 color) { return QVariant(qint32(color)); }

} // namespace

// Keys are read in a fixed order and reading stops at the first value that fails to convert;
// earlier settings stay applied, while later ones and assignedSource_ keep their values.
void RowscopeCTL::ReadProperties(const PropertyBag& bag)
{
    // Straight into the inner list: no changed-marks, and the border-style check does not run.
    InnerListView& list = *listView_;
    // The default goes to the bag with each key, and the converters then treat whatever comes
    // back, stored or default, the same way.
    auto read = [&bag](const char* key, const QVariant& defaultValue) {
        return bag.ReadProperty(QLatin1String(key), defaultValue);
    };
    list.SetAllowColumnReorder(ToBoolean(read("AllowColumnReorder", defaults::AllowColumnReorder)));
    list.SetAppearance(ToWhole<qint32>(read("Appearance", defaults::Appearance)));
    list.SetArrange(ToWhole<qint32>(read("Arrange", defaults::Arrange)));
    // The color defaults go through StoredColor so they have the same qint32 form as a stored
    // color.
    list.SetBackColor(ToColor(read("BackColor", StoredColor(defaults::BackColor))));
    list.SetBorderStyle(ToWhole<qint32>(read("BorderStyle", defaults::BorderStyle)));
    list.SetCausesValidation(ToBoolean(read("CausesValidation", defaults::CausesValidation)));
    list.SetCheckboxes(ToBoolean(read("Checkboxes", defaults::Checkboxes)));
    // Unlike most keys, the two image lists and the two pictures go through this control's own
    // setters, so each of these four also emits PropertyChanged while reading.
    SetColumnHeaderIcons(ToImageList(read("ColumnHeaderIcons", QVariant())));
    // Sets the inner list's own enabled flag, which Enabled and WriteProperties read back with
    // isEnabledTo(this).
    list.setEnabled(ToBoolean(read("Enabled", defaults::Enabled)));
    list.SetFlatScrollBar(ToBoolean(read("FlatScrollBar", defaults::FlatScrollBar)));
    // ToFont throws on an empty value, so the ambient font is the default here.
    list.setFont(ToFont(read("Font", QVariant::fromValue(AmbientFont()))));
    list.SetForeColor(ToColor(read("ForeColor", StoredColor(defaults::ForeColor))));
    list.SetGridLines(ToBoolean(read("GridLines", defaults::GridLines)));
    list.setHeaderHidden(ToBoolean(read("HideColumnHeaders", defaults::HideColumnHeaders)));
    list.SetHideSelection(ToBoolean(read("HideSelection", defaults::HideSelection)));
    list.SetHotTracking(ToBoolean(read("HotTracking", defaults::HotTracking)));
    list.SetHoverSelection(ToBoolean(read("HoverSelection", defaults::HoverSelection)));
    list.SetLabelEdit(ToWhole<qint32>(read("LabelEdit", defaults::LabelEdit)));
    list.SetLabelWrap(ToBoolean(read("LabelWrap", defaults::LabelWrap)));
    SetMouseIcon(ToObject<QPixmap>(read("MouseIcon", QVariant())));
    list.SetMousePointer(ToWhole<qint32>(read("MousePointer", defaults::MousePointer)));
    list.SetMultiSelect(ToBoolean(read("MultiSelect", defaults::MultiSelect)));
    list.SetOLEDragMode(ToWhole<qint32>(read("OLEDragMode", defaults::OLEDragMode)));
    list.SetOLEDropMode(ToWhole<qint32>(read("OLEDropMode", defaults::OLEDropMode)));
    SetPicture(ToObject<QPixmap>(read("Picture", QVariant())));
    list.SetPictureAlignment(ToWhole<qint32>(read("PictureAlignment", defaults::PictureAlignment)));
    SetSmallIcons(ToImageList(read("SmallIcons", QVariant())));
    list.SetSorted(ToBoolean(read("Sorted", defaults::Sorted)));
    // The default is wrapped with fromValue so it keeps the 16-bit type that WriteProperties
    // stores for this key.
    list.SetSortKey(ToWhole<qint16>(read("SortKey", QVariant::fromValue(defaults::SortKey))));
    list.SetSortOrder(ToWhole<qint32>(read("SortOrder", defaults::SortOrder)));
    list.SetTextBackground(ToWhole<qint32>(read("TextBackground", defaults::TextBackground)));
    list.setToolTip(ToText(read("ToolTipText", QString())));
    list.SetWhatsThisHelpID(ToWhole<qint32>(read("WhatsThisHelpID", defaults::WhatsThisHelpID)));
    list.SetFullRowSelect(ToBoolean(read("FullRowSelect", defaults::FullRowSelect)));
    // The stored data source comes back, but the list stays empty until the host assigns a
    // record set and refreshes.
    assignedSource_ = ToObject<std::shared_ptr<db::Recordset>>(read("DataSource", QVariant()));
}

// Writes in the same key order as ReadProperties, with the same default for each key, so a value
// that was read as its default is written as that default.
void RowscopeCTL::WriteProperties(PropertyBag& bag) const
{
    const InnerListView& list = *listView_;
    auto write = [&bag](const char* key, const QVariant& value, const QVariant& defaultValue) {
        bag.WriteProperty(QLatin1String(key), value, defaultValue);
    };
    write("AllowColumnReorder", list.AllowColumnReorder(), defaults::AllowColumnReorder);
    write("Appearance", qint32(list.Appearance()), defaults::Appearance);
    write("Arrange", qint32(list.Arrange()), defaults::Arrange);
    write("BackColor", StoredColor(list.BackColor()), StoredColor(defaults::BackColor));
    write("BorderStyle", qint32(list.BorderStyle()), defaults::BorderStyle);
    write("CausesValidation", list.CausesValidation(), defaults::CausesValidation);
    write("Checkboxes", list.Checkboxes(), defaults::Checkboxes);
    write("ColumnHeaderIcons", Stored(ColumnHeaderIcons()), QVariant());
    // Enabled reads isEnabledTo(this), so the saved value reflects the list's own flag whatever
    // the state of this control or its parents.
    write("Enabled", Enabled(), defaults::Enabled);
    write("FlatScrollBar", list.FlatScrollBar(), defaults::FlatScrollBar);
    // The default is the ambient font at the moment of writing, the same font ReadProperties falls
    // back to.
    write("Font", QVariant::fromValue(list.font()), QVariant::fromValue(AmbientFont()));
    write("ForeColor", StoredColor(list.ForeColor()), StoredColor(defaults::ForeColor));
    write("GridLines", list.GridLines(), defaults::GridLines);
    write("HideColumnHeaders", list.isHeaderHidden(), defaults::HideColumnHeaders);
    write("HideSelection", list.HideSelection(), defaults::HideSelection);
    write("HotTracking", list.HotTracking(), defaults::HotTracking);
    write("HoverSelection", list.HoverSelection(), defaults::HoverSelection);
    write("LabelEdit", qint32(list.LabelEdit()), defaults::LabelEdit);
    write("LabelWrap", list.LabelWrap(), defaults::LabelWrap);
    write("MouseIcon", Stored(MouseIcon()), QVariant());
    write("MousePointer", qint32(list.MousePointer()), defaults::MousePointer);
    write("MultiSelect", list.MultiSelect(), defaults::MultiSelect);
    write("OLEDragMode", qint32(list.OLEDragMode()), defaults::OLEDragMode);
    write("OLEDropMode", qint32(list.OLEDropMode()), defaults::OLEDropMode);
    write("Picture", Stored(Picture()), QVariant());
    write("PictureAlignment", qint32(list.PictureAlignment()), defaults::PictureAlignment);
    write("SmallIcons", Stored(SmallIcons()), QVariant());
    write("Sorted", list.Sorted(), defaults::Sorted);
    // SortKey is written as a 16-bit value, a type IsNumber accepts when ReadProperties reads it
    // back.
    write("SortKey", QVariant::fromValue(list.SortKey()), QVariant::fromValue(defaults::SortKey));
    write("SortOrder", qint32(list.SortOrder()), defaults::SortOrder);
    write("TextBackground", qint32(list.TextBackground()), defaults::TextBackground);
    write("ToolTipText", list.toolTip(), QString());
    write("WhatsThisHelpID", list.WhatsThisHelpID(), defaults::WhatsThisHelpID);
    write("FullRowSelect", list.FullRowSelect(), defaults::FullRowSelect);
    // Written from assignedSource_, the member ReadProperties restores; when empty it is the
    // invalid default.
    write("DataSource", Stored(assignedSource_), QVariant());
}

} // namespace rowscope
