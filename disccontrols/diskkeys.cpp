/*
 * Turns key presses on the disc list into row and field moves, row inserts and deletes, and
 * notices to the host. keyAction decides which keys the list claims. HandleListKeyDown clears
 * ErrorState, swallows the claimed key and runs the action between BeforeKeyboardAction and
 * AfterKeyboardAction through runAction, which shows a database failure and sets ErrorState.
 * Inserting or deleting a row leaves the track numbers in place and moves the values between
 * records instead.
 */
#include "disccontrols/disk.h"

#include "disccontrols/discmarks.h"
#include "disccontrols/trackrow.h"
#include "platform/dialogs/errortext.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/keys.h"
#include "platform/repeater/datarepeater.h"

namespace rondel {
namespace {
constexpr int kF12 = 123;
} // namespace

DiskBase::KeyAction DiskBase::keyAction(int keyCode, int shift)
{
    namespace key = forms::key;
    // True only for Shift with no other modifier, so Ctrl+Shift+Insert still inserts a row. Ctrl+S
    // needs Ctrl alone.
    const bool shiftAlone = shift == forms::ShiftMask;
    switch (keyCode) {
    case kF12: return KeyAction::FocusFirstItem;
    case key::Down: return KeyAction::MoveDown;
    case key::Up: return KeyAction::MoveUp;
    case key::PageDown: return KeyAction::MovePageDown;
    case key::PageUp: return KeyAction::MovePageUp;
    case key::Insert: return shiftAlone ? KeyAction::NotifyShiftIns : KeyAction::InsertTrackRow;
    case key::End: return shiftAlone ? KeyAction::NotifyShiftEnd : KeyAction::DeleteTrackRow;
    case key::Tab: return shiftAlone ? KeyAction::TabBackward : KeyAction::TabForward;
    case 'S': return shift == forms::CtrlMask ? KeyAction::NotifyCtrlS : KeyAction::None;
    default: return KeyAction::None;
    }
}

void DiskBase::HandleListKeyDown(int* keyCode, int shift)
{
    setErrorState(false);
    const KeyAction action = keyAction(*keyCode, shift);
    // A key the list does not claim, or any key while nothing is loaded, passes through untouched.
    // Otherwise the zeroed code tells the repeater that the key is used up.
    if (action == KeyAction::None || !loaded_)
        return;
    *keyCode = 0;
    struct Framed {
        void (DiskBase::*run)();
        const char* errorTitle;
    };
    try {
        Framed framed{nullptr, nullptr};
        switch (action) {
        case KeyAction::FocusFirstItem: framed = {&DiskBase::FocusFirstItem, "KeyF12 Error "}; break;
        case KeyAction::MoveDown: framed = {&DiskBase::MoveDown, "KeyArrowDown Error "}; break;
        case KeyAction::MoveUp: framed = {&DiskBase::MoveUp, "KeyArrowUp Error "}; break;
        case KeyAction::MovePageDown: framed = {&DiskBase::MovePageDown, "KeyPageDown Error "}; break;
        case KeyAction::MovePageUp: framed = {&DiskBase::MovePageUp, "KeyPageUp Error "}; break;
        case KeyAction::InsertTrackRow: framed = {&DiskBase::InsertTrackRow, "KeyInsert Error "}; break;
        case KeyAction::DeleteTrackRow: framed = {&DiskBase::DeleteTrackRow, "KeyEnd Error "}; break;
        case KeyAction::TabForward: framed = {&DiskBase::TabForward, "KeyTab Error "}; break;
        case KeyAction::TabBackward: framed = {&DiskBase::TabBackward, "KeyShiftTab Error "}; break;
        case KeyAction::NotifyCtrlS:
            // Each notice first copies the typed text into rsDisk, so the host works on what is
            // shown.
            SynchronizeRsDisk();
            emit CtrlSPressedAtList();
            break;
        case KeyAction::NotifyShiftIns:
            SynchronizeRsDisk();
            emit ShiftInsPressedAtList();
            break;
        case KeyAction::NotifyShiftEnd:
            SynchronizeRsDisk();
            emit ShiftEndPressedAtList();
            break;
        case KeyAction::None: break;
        }
        if (framed.run) {
            emit BeforeKeyboardAction();
            runAction(framed.run, framed.errorTitle);
            emit AfterKeyboardAction();
        }
    } catch (const db::DbError& e) {
        setErrorState(true);
        if (!dialogs::ReportLockWaitEnded(e, lngCode_))
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, QStringLiteral("KeyDown Error "));
    }
    // Runs a Refresh that was deferred while the action let events through.
    runPendingRefresh();
}

void DiskBase::runAction(void (DiskBase::*action)(), const char* errorTitle)
{
    // Each action reports its own failure and ends there; what it changed in rsDisk stays.
    try {
        (this->*action)();
    } catch (const db::DbError& e) {
        setErrorState(true);
        if (!dialogs::ReportLockWaitEnded(e, lngCode_))
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, QLatin1String(errorTitle));
    }
}

int DiskBase::currentTrack() const
{
    // CurrentRecord is 1-based and ValueAt 0-based. The row's track number is returned, not its
    // position.
    return rsDisk_.ValueAt(DiskData_->CurrentRecord() - 1, rsDisk_.FieldIndex(QStringLiteral("trackno"))).toInt();
}

void DiskBase::focusField(int field)
{
    if (TrackRow* row = LiveRow())
        row->SetFocusOnItem(qint16(field));
}

QVariantList DiskBase::rowValues(int record) const
{
    QVariantList values;
    // trackno is left out because it stays with the record position while the other values move
    // between records.
    for (const QString& field : fields())
        if (field != QLatin1String("trackno"))
            values << rsDisk_.ValueAt(record - 1, rsDisk_.FieldIndex(field));
    return values;
}

void DiskBase::setRowValues(int record, const QVariantList& values)
{
    rsDisk_.SetAbsolutePosition(record);
    int i = 0;
    for (const QString& field : fields())
        if (field != QLatin1String("trackno"))
            rsDisk_.SetValue(field, values.at(i++));
}

void DiskBase::FocusFirstItem()
{
    SynchronizeRsDisk();
    yield();
    focusField(1);
}

void DiskBase::MoveDown()
{
    const int n = DiskData_->RecordCount(), t = currentTrack(), f = FocusAtItem();
    // The genre is field 3 on a compilation and field 2 on an album.
    const int genreField = album_ ? 2 : 3;
    if (t >= n)
        return;
    if (f != genreField) {
        SynchronizeRsDisk();
        moveTo(t + 1);
        focusField(f);
        yield();
    } else {
        // A genre box takes Down for its own list: the field is reached through the next row.
        for (int step = 0; step < genreField + 1; ++step) {
            runAction(&DiskBase::TabForward, "KeyTab Error ");
            yield();
        }
    }
}

void DiskBase::MoveUp()
{
    const int t = currentTrack(), f = FocusAtItem();
    const int genreField = album_ ? 2 : 3;
    if (t <= 1)
        return;
    if (f != genreField) {
        SynchronizeRsDisk();
        moveTo(t - 1);
        focusField(f);
        yield();
    } else {
        // The same in reverse: on a compilation 3→2, 2→1, 1→previous row's 4, 4→3.
        for (int step = 0; step < genreField + 1; ++step) {
            runAction(&DiskBase::TabBackward, "KeyShiftTab Error ");
            yield();
        }
    }
}

void DiskBase::MovePageDown()
{
    const int n = DiskData_->RecordCount(), t = currentTrack(), f = FocusAtItem();
    if (f == (album_ ? 2 : 3)) {
        // Runs MoveDown n − t + 1 times, and the last call finds the last row and does nothing.
        // For t = 2 and n = 5 that is four calls, ending on row 5.
        for (int i = t; i <= n; ++i)
            runAction(&DiskBase::MoveDown, "KeyArrowDown Error ");
        yield();
    } else {
        SynchronizeRsDisk();
        moveTo(n);
        focusField(f);
        yield();
    }
}

void DiskBase::MovePageUp()
{
    const int t = currentTrack(), f = FocusAtItem();
    if (f == (album_ ? 2 : 3)) {
        // t calls of MoveUp end on row 1.
        for (int i = 1; i <= t; ++i)
            runAction(&DiskBase::MoveUp, "KeyArrowUp Error ");
    } else {
        SynchronizeRsDisk();
        moveTo(1);
        focusField(f);
        yield();
    }
}

void DiskBase::InsertTrackRow()
{
    SynchronizeRsDisk();
    const int n = DiskData_->RecordCount(), t = currentTrack();
    const QVariantList current = rowValues(DiskData_->CurrentRecord());
    // Only behind a row that names its track (and, on a compilation, its artist).
    const bool named = album_ ? !current.at(0).toString().isEmpty()
                              : !current.at(0).toString().isEmpty() && !current.at(1).toString().isEmpty();
    // Value 0 is the title on an album and the artist on a compilation, where value 1 is the
    // title.
    if (!named) {
        dialogs::MsgBox(SetAppString(QStringLiteral("MsgUnableToCreateNewTrack")), dialogs::Icon::Critical,
                        dialogs::Buttons::OK, SetAppString(QStringLiteral("AppName")));
        focusField(1);
        return;
    }
    QVariantList carried;
    // For n = 4 and t = 2: record 3 is emptied, record 4 takes record 3's values, and the new
    // record 5 gets record 4's. At the end of the list the new row is empty at once.
    if (t < n) {
        // Every later row takes the values of the row above it; row t + 1 becomes empty.
        carried = album_ ? QVariantList{QString(), kNoGenreMark, kNoHitYearMark}
                         : QVariantList{QString(), QString(), kNoGenreMark, kNoHitYearMark};
        for (int record = t + 1; record <= n; ++record) {
            const QVariantList own = rowValues(record);
            setRowValues(record, carried);
            carried = own;
        }
    } else {
        carried = album_ ? QVariantList{QVariant(), kNoGenreMark, kNoHitYearMark}
                         : QVariantList{QVariant(), QVariant(), kNoGenreMark, kNoHitYearMark};
    }
    // The new record carries track number n + 1; only the values moved.
    rsDisk_.AddNew();
    rsDisk_.SetValue(QStringLiteral("trackno"), n + 1);
    setRowValues(n + 1, carried);
    // The list shows the moved values before anything else may run.
    DiskData_->Refresh();
    // The emptied row t + 1 becomes current, with its first field focused.
    moveTo(t + 1);
    yield();
    focusField(1);
    applyScrollBarRule();
}

void DiskBase::DeleteTrackRow()
{
    SynchronizeRsDisk();
    const int n = DiskData_->RecordCount(), t = currentTrack(), f = FocusAtItem();
    if (n <= 1)
        return; // a disc keeps at least one row
    // For n = 4 and t = 2: record 3 takes record 4's values and record 2 takes record 3's. Record
    // 4 is then deleted, so the track numbers stay 1 to 3.
    if (t < n) {
        // Row t takes the values of row t + 1, and every later row those of the row below it.
        QVariantList carried = rowValues(n);
        for (int record = n - 1; record >= t; --record) {
            const QVariantList own = rowValues(record);
            setRowValues(record, carried);
            carried = own;
        }
    }
    rsDisk_.SetAbsolutePosition(n);
    rsDisk_.Delete();
    DiskData_->Refresh();
    if (t < n) {
        moveTo(t);
        yield();
        focusField(f);
    } else {
        moveTo(n - 1); // the new last row; no field is focused
    }
    applyScrollBarRule();
}

void DiskBase::TabForward()
{
    SynchronizeRsDisk();
    const int n = DiskData_->RecordCount(), t = currentTrack(), f = FocusAtItem();
    const int last = album_ ? 3 : 4;
    // Here last is 4 on a compilation and 3 on an album. f 0 means no field of the row has focus.
    if (f == 0) {
        focusField(1);
    } else if (f >= 1 && f < last) {
        focusField(f + 1);
    } else if (f == last) {
        if (t < n) {
            moveTo(t + 1);
            yield();
            focusField(1);
        } else {
            // A Tab from the last field of the last row wraps to row 1 and tells the host.
            moveTo(1);
            focusField(1);
            emit TabbedAtEndOfList();
        }
    }
}

void DiskBase::TabBackward()
{
    SynchronizeRsDisk();
    // The record position, not the track number, decides whether this is the first row.
    const int p = DiskData_->CurrentRecord(), f = FocusAtItem();
    const int last = album_ ? 3 : 4;
    yield();
    if (f == 0) {
        focusField(1);
    } else if (f == 1) {
        // A Shift+Tab on the first field of row 1 leaves the focus where it is and tells the host.
        if (p <= 1) {
            emit ShiftTabbedAtStartOfList();
        } else {
            moveTo(p - 1);
            focusField(last);
        }
    } else if (f >= 2 && f <= last) {
        focusField(f - 1);
    }
}

} // namespace rondel
