#include "shell/purgeunreferenced.h"

#include "platform/catalogue/knownsince.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <utility>

namespace {

// The purge deletes what its lookups through the indexes fail to find: on a damaged index it would
// delete rows still in use. So it first checks every table it reads, with their indexes.
bool PurgedTablesAreSound(db::Connection& connection)
{
    for (const char* table : {"Tracks", "CompactDiscs", "CDTitels", "Artiesten"}) {
        const db::Recordset result =
            connection.OpenRecordset(QStringLiteral("pragma integrity_check(%1)").arg(QLatin1String(table)));
        if (result.RecordCount() != 1 || result.Value(0).toString() != QLatin1String("ok"))
            return false;
    }
    return true;
}

// The program's own writes keep the indexes sound, so the check is needed only when the file was
// not known sound: at the first purge after an opening that found no stamp of the program's (see
// keystamp.h), and again after another process has changed the file. The check reads every row,
// which at every exit and after each editor's save would cost the user a wait.
bool PurgedTablesKnownSound(db::Connection& connection)
{
    const db::Connection::WriteMark mark = connection.OthersWriteMark();
    if (TablesKnownSound().Holds(mark))
        return true;
    if (!PurgedTablesAreSound(connection))
        return false;
    TablesKnownSound().Learn(mark);
    return true;
}

} // namespace

bool PurgeUnreferenced(db::Connection& connection)
{
    static bool toldDamaged = false;
    bool begun = false;
    try {
        connection.BeginTrans();
        begun = true;
        if (!PurgedTablesKnownSound(connection)) {
            connection.RollbackTrans();
            if (!std::exchange(toldDamaged, true))
                dialogs::MsgBox(UIText("MsgPurgeSkipped"), dialogs::Icon::Exclamation, dialogs::Buttons::OK,
                                QStringLiteral("Systeemfout"));
            return true;
        }
        // Placements of a title another program deleted would otherwise pass to the next title
        // that takes its id.
        connection.Execute(QStringLiteral(
            "delete from CompactDiscs as cds where not exists (select '1' from CDTitels where ID = cds.CDtitels_ID)"));
        connection.Execute(QStringLiteral(
            "delete from tracks as trk where not exists (select '1' from CompactDiscs where Track_ID=trk.ID)"));
        connection.Execute(QStringLiteral(
            "delete from CDTitels as cdt where not exists (select '1' from CompactDiscs where CDtitels_ID=cdt.ID)"));
        connection.Execute(QStringLiteral(
            "delete from Artiesten as art where not exists (select '1' from Tracks where Artiest_ID = art.ID)   and "
            "not exists  (select '1' from CDtitels where Artiest_ID = art.ID )"));
        connection.CommitTrans();
        return true;
    } catch (const db::DbError& e) {
        if (begun) {
            try {
                connection.RollbackTrans();
            } catch (const db::DbError&) {
                // The message below reports the failure that matters.
            }
        }
        if (ReportLockWaitEnded(e))
            return false;
        dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical, dialogs::Buttons::OK,
                        QStringLiteral("Systeemfout"));
        return true;
    }
}
