/*
 * Writes an import's rows into the catalogue inside one transaction. WriteImport first checks that
 * the ids fixed by the reading are still free. For each row it then finds or adds the artist and
 * track, and on a CD's first row asks whether to add its title, but only when a title of that name
 * exists. It inserts a placement for each row whose CD was answered Yes. A Cancel rolls back and
 * returns; any exception goes through fail, which reports it and rolls back.
 */
#include "import/importwrite.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <QSet>

namespace {

// The ids were fixed when the file was read; another writer may have used one of them since.
// Such a write is refused as a failure of its own, before it has written anything.
void checkIdsFree(db::Connection& connection, db::Recordset& rows)
{
    // refuse always throws, so the check stops at the first taken id, and the DbError reaches
    // WriteImport's catch like any failed statement.
    const auto refuse = [](const QString& table, qint64 id) {
        throw db::DbError(19, QStringLiteral("%1 id %2 is already in use since the file was read; read the file again.")
                                  .arg(table)
                                  .arg(id));
    };
    // A set, because many rows share one CD title id: each distinct title id is queried once,
    // after all the placement ids.
    QSet<qint64> titles;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        const qint64 placementId = rows.ValueAt(row, rows.FieldIndex(QStringLiteral("ListIndex"))).toLongLong();
        if (connection.Scalar(QStringLiteral("select count(*) from CompactDiscs where id = ?"), {placementId}).toLongLong() > 0)
            refuse(QStringLiteral("CompactDiscs"), placementId);
        titles.insert(rows.ValueAt(row, rows.FieldIndex(QStringLiteral("MainTitleIndex"))).toLongLong());
    }
    for (qint64 titleId : titles)
        if (connection.Scalar(QStringLiteral("select count(*) from CDTitels where id = ?"), {titleId}).toLongLong() > 0)
            refuse(QStringLiteral("CDTitels"), titleId);
}

dialogs::Answer askForCd(bool compilations, const QString& artist, const QString& mainTitle)
{
    const QString text = compilations
        ? UIText("QuestImpMainTitlePart1") + mainTitle + UIText("QuestImpMainTitlePart2")
        : UIText("QuestImpAlbPart1") + artist + UIText("QuestImpAlbPart2") + mainTitle + UIText("QuestImpAlbPart3");
    return dialogs::MsgBox(text, dialogs::Icon::Question, dialogs::Buttons::YesNoCancel);
}

bool titleExists(db::Connection& connection, bool compilations, const QString& mainTitle, qint64 artistId)
{
    return CdTitlesNamed(connection, mainTitle, {}, compilations ? QVariant() : QVariant(artistId)).RecordCount() > 0;
}

QVariant yearValue(const QString& year)
{
    // An empty year is stored as NULL. IsValidImportYear admits only empty years or four-digit
    // ones, so toInt receives digits.
    return year.isEmpty() ? QVariant() : QVariant(year.toInt());
}

// The error path: the failure and the connection's errors are shown while the transaction is
// still open, then everything this write did is rolled back. A wait on another program that ended
// is told in the program's words alone.
void fail(db::Connection& connection, bool began, const std::exception& error, ImportWriteResult& result)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    // When ReportLockWaitEnded has told the user itself, the generic box and the connection's
    // error list are skipped.
    if (!dbError || !ReportLockWaitEnded(*dbError)) {
        dialogs::MsgBox(dbError ? NumberDashText(dbError->number(), dbError->description())
                                : NumberDashText(0, QString::fromUtf8(error.what())));
        ShowAdoErrors(connection);
    }
    // Only a begun transaction is rolled back. A DbError from the rollback is swallowed, so the
    // first failure stays the one reported.
    if (began) {
        try {
            connection.RollbackTrans();
        } catch (const db::DbError&) {
        }
    }
    result.outcome = ImportWriteResult::Outcome::Failed;
    // Placements counted before the failure are reset, since the rollback has undone them.
    result.placements = 0;
}

} // namespace

ImportWriteResult WriteImport(db::Connection& connection, db::Recordset& rows, bool compilations,
                              const std::function<void(double percent)>& progress)
{
    ImportWriteResult result;
    bool began = false;
    try {
        connection.ClearErrors(); // only this write's errors are shown
        connection.BeginTrans();
        // began turns true only once BeginTrans has succeeded, and false again after the commit.
        // This means fail rolls back only a transaction that is open.
        began = true;
        checkIdsFree(connection, rows);
        const int n = rows.RecordCount();
        // MoveFirst is called only for a non-empty set. With n = 0 the loop does not run, and an
        // empty transaction is committed.
        if (n > 0)
            rows.MoveFirst();
        qint64 previousCdId = 0;
        // OK is neither Yes nor Cancel, so no placement is written until a CD has been answered.
        dialogs::Answer answer = dialogs::Answer::OK; // none yet
        for (int i = 1; i <= n; ++i) {
            if (progress)
                progress(i * 100.0 / n);
            const QString artist = rows.Text(QStringLiteral("Artist"));
            const QString mainTitle = rows.Text(QStringLiteral("MainTitle"));
            const qint64 cdId = rows.Text(QStringLiteral("MainTitleIndex")).toLongLong();

            // The artist and track are found or added for every row, even on a CD answered No, so
            // those tracks still enter the catalogue.
            const qint64 artistId = FindOrAddArtist(connection, artist);
            const qint64 trackId = FindOrAddTrack(connection, artistId, rows.Text(QStringLiteral("TrackTitle")),
                                                  rows.Text(QStringLiteral("Genre")),
                                                  yearValue(rows.Text(QStringLiteral("Hitjaar"))))
                                       .id;
            // The rows of one CD are consecutive and share a MainTitleIndex, so the question comes
            // once per CD, on its first row. previousCdId starts at 0, so the first row asks
            // unless its own id is 0.
            if (cdId != previousCdId) {
                // When no catalogue title has this name, the CD counts as Yes without a question.
                answer = titleExists(connection, compilations, mainTitle, artistId)
                    ? askForCd(compilations, artist, mainTitle)
                    : dialogs::Answer::Yes;
                if (answer == dialogs::Answer::Cancel) {
                    // Rolled back here rather than through fail, so no error is shown and the
                    // result reports Cancelled.
                    connection.RollbackTrans();
                    result.outcome = ImportWriteResult::Outcome::Cancelled;
                    result.placements = 0;
                    return result;
                }
                // A No adds no title for the CD, and the Yes test at the placement insert then
                // also skips every row of that CD.
                if (answer == dialogs::Answer::Yes) {
                    if (compilations)
                        connection.Execute(InsertCdTitleSql(), {cdId, mainTitle, {}, QStringLiteral("V"), {}, {}});
                    else
                        connection.Execute(InsertCdTitleSql(),
                                           {cdId, mainTitle, artistId, QStringLiteral("E"), {}, {}});
                }
                previousCdId = cdId;
            }
            if (answer == dialogs::Answer::Yes) {
                connection.Execute(
                    QStringLiteral("Insert into Compactdiscs(id,cdtitels_id,diskno,trackno,track_id) values (?, ?, ?, ?, ?)"),
                    {rows.Value(QStringLiteral("ListIndex")).toLongLong(), cdId,
                     rows.Text(QStringLiteral("DiskIndex")).toInt(), rows.Text(QStringLiteral("TrackIndex")).toInt(),
                     trackId});
                ++result.placements;
            }
            if (!rows.IsEOF())
                rows.MoveNext();
        }
        connection.CommitTrans();
        began = false;
        result.outcome = ImportWriteResult::Outcome::Written;
    } catch (const std::exception& error) {
        fail(connection, began, error, result);
    }
    return result;
}
