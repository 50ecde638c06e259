#include "shell/purgeunreferenced.h"

#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "shell/errormessages.h"

void PurgeUnreferenced(db::Connection& connection)
{
    bool begun = false;
    try {
        connection.BeginTrans();
        begun = true;
        connection.Execute(QStringLiteral(
            "delete from tracks as trk where not exists (select '1' from CompactDiscs where Track_ID=trk.ID)"));
        connection.Execute(QStringLiteral(
            "delete from CDTitels as cdt where not exists (select '1' from CompactDiscs where CDtitels_ID=cdt.ID)"));
        connection.Execute(QStringLiteral(
            "delete from Artiesten as art where not exists (select '1' from Tracks where Artiest_ID = art.ID)   and "
            "not exists  (select '1' from CDtitels where Artiest_ID = art.ID )"));
        connection.CommitTrans();
    } catch (const db::DbError& e) {
        if (begun) {
            try {
                connection.RollbackTrans();
            } catch (const db::DbError&) {
                // The message below reports the failure that matters.
            }
        }
        dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical, dialogs::Buttons::OK,
                        QStringLiteral("Systeemfout"));
    }
}
