/*
 * Copies what is typed in the live row into rsDisk_ and decides whether the disc differs from what
 * was loaded. SynchronizeRsDisk writes the row's boxes into the list's current record, turning
 * empty genre and year into the same marks the loader uses. recordsetChanged compares rsDisk_ with
 * rsOrig_ field by field and row by row. HasRecordSetChanged synchronises first, then ignores the
 * single blank row that a disc without placements starts with.
 */
#include "disccontrols/disk.h"

#include "disccontrols/discmarks.h"
#include "disccontrols/trackrow.h"
#include "platform/dialogs/errortext.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/dialogs/messageservice.h"
#include "platform/repeater/datarepeater.h"

namespace rondel {
namespace {

// Only these four types count as numbers. A year held as text is compared as text.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Texts exactly (letter case counts), numbers by value; a missing text counts as empty text.
bool sameAsLoaded(const QVariant& a, const QVariant& b)
{
    // A year of 1985 held as a whole number equals 1985.0 held as a double.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    const bool aNull = !a.isValid() || a.isNull(), bNull = !b.isValid() || b.isNull();
    // Null against empty text is equal. Null against "Pop" is not.
    if (aNull || bNull)
        return (aNull || a.toString().isEmpty()) && (bNull || b.toString().isEmpty());
    return a.toString() == b.toString();
}
} // namespace

void DiskBase::SynchronizeRsDisk()
{
    TrackRow* row = LiveRow();
    if (!row)
        return; // nothing loaded: nothing typed to keep
    try {
        // The row being edited is the list's current record, wherever the record set last stood.
        rsDisk_.SetAbsolutePosition(DiskData_->CurrentRecord());
        if (!album_)
            rsDisk_.SetValue(QStringLiteral("artist"), row->Artist());
        rsDisk_.SetValue(QStringLiteral("title"), row->Title());
        const QString genre = row->Mstyle();
        rsDisk_.SetValue(QStringLiteral("mstyle"), genre.isEmpty() ? kNoGenreMark : genre);
        // The year box holds digits only, so its text is a number or nothing.
        const QString year = row->Hityear();
        // Empty text becomes the mark, and "1985" is stored as the number 1985.
        rsDisk_.SetValue(QStringLiteral("hityear"), year.isEmpty() ? kNoHitYearMark : year.toLongLong());
    } catch (const db::DbError& e) {
        if (!dialogs::ReportLockWaitEnded(e, lngCode_))
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, SetAppString(QStringLiteral("MsgSysErr")));
    }
}

bool DiskBase::recordsetChanged()
{
    // For example, a row added or removed.
    if (rsDisk_.RecordCount() != rsOrig_.RecordCount())
        return true;
    if (rsDisk_.RecordCount() == 0)
        return false;
    moveTo(1);
    rsOrig_.MoveFirst();
    bool changed = false;
    for (const QString& field : fields()) {
        const int d = rsDisk_.FieldIndex(field), o = rsOrig_.FieldIndex(field);
        // Rows are paired by index, which relies on both sets having been read in the same order.
        for (int row = 0; row < rsDisk_.RecordCount(); ++row)
            if (!sameAsLoaded(rsDisk_.ValueAt(row, d), rsOrig_.ValueAt(row, o)))
                changed = true;
    }
    return changed;
}

bool DiskBase::holdsOnlyEmptyRow() const
{
    // This matches the one blank row Refresh adds to a disc without placements, where rsOrig_ has
    // no rows at all.
    if (rsOrig_.RecordCount() != 0 || rsDisk_.RecordCount() != 1)
        return false;
    const auto value = [this](const char* field) { return rsDisk_.ValueAt(0, rsDisk_.FieldIndex(QString::fromLatin1(field))); };
    return (album_ || value("artist").toString().isEmpty()) && value("title").toString().isEmpty() &&
           IsNoGenre(value("mstyle")) && IsNoHitYear(value("hityear"));
}

bool DiskBase::HasRecordSetChanged()
{
    // Nothing is reported as changed when nothing is loaded, so no save is offered after a failed
    // load.
    if (!loaded_)
        return false;
    SynchronizeRsDisk();
    return recordsetChanged() && !holdsOnlyEmptyRow();
}

} // namespace rondel
