/*
 * Loads one disc of a title into two record sets read by the same query: rsDisk_, which the list
 * shows and edits, and rsOrig_, which stays as loaded so edits can be detected. The query and the
 * field list drop the artist column when album_ is set. Refresh clears the old sets and bindings,
 * reads the rows, puts marks in empty genre and year values, binds each row property to its field
 * and sets loaded_. If loading fails, Refresh leaves nothing loaded and keeps the error in
 * loadFailure_ for later saves. A Refresh asked for while events are let through is deferred and
 * run at the end.
 */
#include "disccontrols/disk.h"

#include "disccontrols/discmarks.h"
#include "disccontrols/trackrow.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/forms/screen.h"
#include "platform/repeater/datarepeater.h"

namespace rondel {
namespace {
// The number a closed connection reports; a component without a connection fails alike.
constexpr int kClosedError = 3704;
// The list shows 14 whole rows; a scroll bar only when there are more.
constexpr int kMaxRowsWithoutScrollBar = 14;

// Invalid, null and empty text count as empty. A number, including 0, never does.
bool isEmptyValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}
} // namespace

// Refresh throws this when there is no connection, so a missing connection goes through the same
// failure path as a closed one.
db::Error DiskBase::notOpen()
{
    return {kClosedError, QStringLiteral("Operation is not allowed when the object is closed.")};
}

// The names match the query's column aliases in the same order. Binding and change detection both
// walk this list.
QStringList DiskBase::fields() const
{
    if (album_)
        return {QStringLiteral("trackno"), QStringLiteral("title"), QStringLiteral("mstyle"), QStringLiteral("hityear")};
    return {QStringLiteral("trackno"), QStringLiteral("artist"), QStringLiteral("title"), QStringLiteral("mstyle"),
            QStringLiteral("hityear")};
}

QString DiskBase::loadQuery() const
{
    // A compilation shows a placement only with its track and the track's artist; an album only
    // needs the track.
    if (album_)
        return QStringLiteral(
            "select vzd.trackno as trackno, trk.titel as title, trk.genre as mstyle, trk.hitjaar as hityear "
            "from compactdiscs vzd, tracks trk "
            "where vzd.track_id = trk.id and vzd.cdtitels_id = ? and vzd.diskno = ? order by 1");
    // Both queries take cdId_ then diskNo_ and sort by track number, so the two reads come back in
    // the same row order.
    return QStringLiteral(
        "select vzd.trackno as trackno, art.naam as artist, trk.titel as title, trk.genre as mstyle, "
        "trk.hitjaar as hityear "
        "from compactdiscs vzd, tracks trk, artiesten art "
        "where art.id = trk.artiest_id and vzd.track_id = trk.id and vzd.cdtitels_id = ? and vzd.diskno = ? "
        "order by 1");
}

// Both record sets get the marks, so a loaded empty genre compares equal to the mark that a
// synchronised row writes back.
void DiskBase::applyMarks(db::Recordset& rs) const
{
    // Each row is visited. The set is then left on its first record for the caller.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (isEmptyValue(rs.Value(QStringLiteral("mstyle"))))
            rs.SetValue(QStringLiteral("mstyle"), kNoGenreMark);
        if (isEmptyValue(rs.Value(QStringLiteral("hityear"))))
            rs.SetValue(QStringLiteral("hityear"), kNoHitYearMark);
    }
    rs.MoveFirst();
}

void DiskBase::applyScrollBarRule()
{
    // 14 rows get no scroll bar, and 15 rows get a vertical one.
    DiskData_->SetScrollBars(DiskData_->RecordCount() > kMaxRowsWithoutScrollBar
                                 ? repeater::DataRepeater::VerticalScrollBar
                                 : repeater::DataRepeater::NoScrollBars);
}

void DiskBase::Refresh()
{
    if (yielding_ > 0) {
        // Asked for while a load or a key action lets events through: run once that one is done.
        refreshPending_ = true;
        return;
    }
    setErrorState(false);
    // Records how far the load got. The failure message shows it after the system-error text.
    int loadStep = 0;
    forms::SetMousePointer(this, forms::vbHourglass);
    // Stays false unless every step below succeeds, so change checks and saves are refused during
    // a load and after a failed one.
    loaded_ = false;
    try {
        // The list drops its bindings before the record set they read is replaced.
        DiskData_->ClearBindings();
        loadStep = 1;
        rsDisk_ = db::Recordset();
        rsOrig_ = db::Recordset();
        loadedDisc_ = LoadedTitle();
        if (!connection_)
            throw db::DbError(notOpen().number, notOpen().description);
        const db::Params key = {cdId_, diskNo_};
        // A cdId_ of 0 or less means a title that is not stored yet, so no title is read and
        // loadedDisc_ stays empty.
        loadedDisc_ = cdId_ > 0 ? LoadedTitle::Read(*connection_, album_ ? LoadedTitle::Of::Album
                                                                         : LoadedTitle::Of::Compilation,
                                                     cdId_, diskNo_)
                                : LoadedTitle();
        rsDisk_ = connection_->OpenRecordset(loadQuery(), key);
        loadStep = 2;
        if (rsDisk_.RecordCount() > 0) {
            setMode(QStringLiteral("U"));
            applyMarks(rsDisk_);
        } else {
            // A disc without placements, or a title not stored yet: one empty row, track 1.
            rsDisk_.AddNew();
            rsDisk_.SetValue(QStringLiteral("trackno"), 1);
            if (!album_)
                rsDisk_.SetValue(QStringLiteral("artist"), QString());
            rsDisk_.SetValue(QStringLiteral("title"), QString());
            rsDisk_.SetValue(QStringLiteral("mstyle"), kNoGenreMark);
            rsDisk_.SetValue(QStringLiteral("hityear"), kNoHitYearMark);
            rsDisk_.MoveFirst();
            setMode(QStringLiteral("I"));
        }
        // This is a second, separate read, not taken from rsDisk_. For a disc without placements
        // it holds zero rows while rsDisk_ holds the one new row.
        rsOrig_ = connection_->OpenRecordset(loadQuery(), key);
        applyMarks(rsOrig_);
        // Events may run here. A Refresh asked for meanwhile is only marked as pending.
        yield();
        DiskData_->SetDataSource(&rsDisk_);
        loadStep = 4;
        // Only the five known fields occur, so any name not matched earlier is the year field.
        for (const QString& field : fields()) {
            QString property = field == QLatin1String("trackno") ? QStringLiteral("Trackno")
                               : field == QLatin1String("artist") ? QStringLiteral("Artist")
                               : field == QLatin1String("title")  ? QStringLiteral("Title")
                               : field == QLatin1String("mstyle") ? QStringLiteral("Mstyle")
                                                                  : QStringLiteral("Hityear");
            DiskData_->AddBinding(property, field);
        }
        yield();
        DiskData_->Refresh();
        applyScrollBarRule();
        loaded_ = true;
    } catch (const db::DbError& e) {
        forms::SetMousePointer(this, forms::vbDefault);
        setErrorState(true);
        // Nothing half loaded stays behind: no rows, no record sets, and saves are refused.
        loadFailure_ = {e.number(), e.description()};
        rsDisk_ = db::Recordset();
        rsOrig_ = db::Recordset();
        loadedDisc_ = LoadedTitle();
        DiskData_->ClearBindings();
        DiskData_->SetDataSource(nullptr);
        DiskData_->Refresh();
        DiskData_->SetScrollBars(repeater::DataRepeater::NoScrollBars);
        setMode(QStringLiteral("0"));
        // Unless the error is a lock wait that ended, the failure is shown with the step reached,
        // for example step 2 when the placements were read but not yet bound.
        if (!dialogs::ReportLockWaitEnded(e, lngCode_))
            showFailure(loadFailure_, SetAppString(QStringLiteral("MsgSysErr")) +
                                          (album_ ? QStringLiteral(" # ") : QStringLiteral("#")) +
                                          QString::number(loadStep));
    }
    // Reached on success and after a failure alike. The pointer is reset before any pending
    // refresh runs.
    forms::SetMousePointer(this, forms::vbDefault);
    runPendingRefresh();
}

} // namespace rondel
