#include "disccontrols/disk.h"

#include "disccontrols/discmarks.h"
#include "platform/catalogue/cataloguerules.h"
#include "platform/catalogue/loadedtitle.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "platform/repeater/datarepeater.h"
#include "platform/text/numbertext.h"

namespace rondel {
namespace {
// The number reported for a title row without an artist.
constexpr int kInvalidUseOfNull = 94;
} // namespace

void DiskBase::rollbackOwnLevel(int hostLevel)
{
    // Only the level this call began: the host's own transaction is the host's business.
    if (connection_ && connection_->TransactionLevel() > hostLevel) {
        try {
            connection_->RollbackTrans();
        } catch (const db::DbError&) {
            // The message already shown reports the failure that matters.
        }
    }
}

void DiskBase::SaveData()
{
    setErrorState(false);
    int saveStep = 0;
    const int hostLevel = connection_ ? connection_->TransactionLevel() : 0;
    // A check that refuses a record: its message under the program's name, then nothing written.
    auto refuse = [&](const char* key, const QString& suffix = {}) {
        dialogs::MsgBox(SetAppString(QLatin1String(key)) + suffix, dialogs::Icon::Critical, dialogs::Buttons::OK,
                        SetAppString(QStringLiteral("AppName")));
        rollbackOwnLevel(hostLevel);
        setErrorState(true);
    };
    try {
        if (!loaded_ || !connection_)
            throw db::DbError(loadFailure_.number, loadFailure_.description);
        if (!recordsetChanged())
            return;
        saveStep = 1;
        connection_->BeginTrans();
        RequireStoredRow(*connection_, QStringLiteral("CDTitels"), cdId_);
        // The disc's placements are replaced every time, so that a second save without a load in
        // between writes the same placements again instead of adding them twice.
        connection_->Execute(QStringLiteral("delete from CompactDiscs where cdtitels_id = ? and diskno = ?"),
                             {cdId_, diskNo_});
        qint64 albumArtist = 0;
        if (album_) {
            // Every track of an album is the album artist's: without one nothing is written.
            const db::Recordset title = connection_->OpenRecordset(
                QStringLiteral("select artiest_id as id from CDTitels where id = ?"), {cdId_});
            if (title.IsNull(QStringLiteral("id")))
                throw db::DbError(kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
            albumArtist = title.Value(QStringLiteral("id")).toLongLong();
        }
        const int count = rsDisk_.RecordCount();
        for (int record = 1; record <= count; ++record) {
            moveTo(record);
            const int trackno = rsDisk_.Value(QStringLiteral("trackno")).toInt();
            const QString artist = album_ ? QString() : rsDisk_.Text(QStringLiteral("artist"));
            const QString title = rsDisk_.Text(QStringLiteral("title"));
            const QVariant mstyle = rsDisk_.Value(QStringLiteral("mstyle"));
            const QVariant hityear = rsDisk_.Value(QStringLiteral("hityear"));
            const QVariant genre = IsNoGenre(mstyle) ? QVariant() : mstyle;
            const bool noYear = IsNoHitYear(hityear);
            const QVariant year = noYear ? QVariant() : QVariant(hityear.toLongLong());

            if (!album_ && artist.isEmpty())
                return refuse("MsgArtistTrackNotFound");
            if (title.isEmpty())
                return refuse("MsgTitleTrackNotFound");
            if (!noYear && !text::IsYearText(hityear.toString()))
                return refuse("MsgYearNotValid", QString::number(trackno));
            if (!noYear && hityear.toLongLong() < 1900)
                return refuse("MsgYearBefore1900", QString::number(trackno));

            qint64 artistId = albumArtist;
            if (!album_) {
                saveStep = 2;
                artistId = FindOrAddArtist(*connection_, artist);
            }
            saveStep = album_ ? 2 : 3;
            const TrackLookup track = FindOrAddTrack(*connection_, artistId, title, genre, year);
            if (track.reused) {
                UpdateSharedTrack(*connection_, track.id, cdId_, genre, year, track.storedGenre, track.storedHitYear,
                                  [&] {
                                      const QString question = SetAppString(QStringLiteral("QuestUpdateTrackPart1")) +
                                                               QString::number(trackno) +
                                                               SetAppString(QStringLiteral("QuestUpdateTrackPart2")) +
                                                               (album_ ? title : artist) +
                                                               SetAppString(QStringLiteral("QuestUpdateTrackPart3"));
                                      return dialogs::MsgBox(question, dialogs::Icon::Question,
                                                             dialogs::Buttons::YesNo,
                                                             SetAppString(QStringLiteral("AppName")), 0) ==
                                             dialogs::Answer::Yes;
                                  });
            }
            saveStep = album_ ? 3 : 4;
            const qint64 id = NextFreeId(*connection_, QStringLiteral("CompactDiscs"));
            connection_->Execute(QStringLiteral("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id, "
                                                "opmerking) values (?, ?, ?, ?, ?, NULL)"),
                                 {id, cdId_, diskNo_, trackno, track.id});
        }
        connection_->CommitTrans();
    } catch (const DeletedElsewhereError&) {
        // The host reports it: its message and its refreshed lists are the program's, not the
        // component's.
        setErrorState(true);
        rollbackOwnLevel(hostLevel);
        throw;
    } catch (const db::DbError& e) {
        setErrorState(true);
        if (!dialogs::ReportLockWaitEnded(e, lngCode_))
            showFailure({e.number(), e.description()},
                        SetAppString(QStringLiteral("MsgSysErr")) + QStringLiteral(" #") + QString::number(saveStep));
        rollbackOwnLevel(hostLevel);
    }
}

void DiskBase::DeleteData()
{
    if (dialogs::MsgBox(SetAppString(QStringLiteral("QuestDelete")), dialogs::Icon::Information,
                        dialogs::Buttons::YesNo, SetAppString(QStringLiteral("AppName")), 0) != dialogs::Answer::Yes)
        return;
    setErrorState(false);
    forms::SetMousePointer(this, forms::vbHourglass);
    const int hostLevel = connection_ ? connection_->TransactionLevel() : 0;
    try {
        if (!loaded_ || !connection_)
            throw db::DbError(loadFailure_.number, loadFailure_.description);
        connection_->BeginTrans();
        // The disc number may name another disc by now (another copy deleted an earlier one and
        // numbered the later ones down): only the disc as loaded is deleted.
        CheckShownBeforeDelete(*connection_, loadedDisc_);
        const db::Recordset stored = connection_->OpenRecordset(
            QStringLiteral("select '1' from CompactDiscs where cdtitels_id = ? and diskno = ?"), {cdId_, diskNo_});
        const QVariant discs = connection_->Scalar(
            QStringLiteral("select max(diskno) as aantal from CompactDiscs where cdtitels_id = ?"), {cdId_});
        const int aantal = discs.isValid() ? discs.toInt() : 0;
        if (stored.RecordCount() == 0) {
            // Never saved: nothing to delete.
            rollbackOwnLevel(hostLevel);
        } else if (aantal > 1) {
            connection_->Execute(QStringLiteral("delete from CompactDiscs where cdtitels_id = ? and diskno = ?"),
                                 {cdId_, diskNo_});
            if (diskNo_ != aantal)
                connection_->Execute(
                    QStringLiteral("update CompactDiscs set diskno = diskno - 1 where cdtitels_id = ? and diskno > ?"),
                    {cdId_, diskNo_});
            connection_->CommitTrans();
        } else {
            rollbackOwnLevel(hostLevel);
            dialogs::MsgBox(SetAppString(QStringLiteral("MsgUnableToDeleteOneDisc")), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, SetAppString(QStringLiteral("AppName")));
            setErrorState(true);
        }
        forms::SetMousePointer(this, forms::vbDefault);
    } catch (const DeletedElsewhereError&) {
        // As with a save: the host tells the user and shows the title as it is stored now.
        setErrorState(true);
        forms::SetMousePointer(this, forms::vbDefault);
        rollbackOwnLevel(hostLevel);
        throw;
    } catch (const db::DbError& e) {
        setErrorState(true);
        forms::SetMousePointer(this, forms::vbDefault);
        // A wait on another program that the user stopped or that ran out deleted nothing; the host
        // says so in the program's words, as it does for a disc deleted elsewhere.
        if (db::IsWaitEnded(e)) {
            rollbackOwnLevel(hostLevel);
            throw;
        }
        showFailure({e.number(), e.description()}, SetAppString(QStringLiteral("MsgSysErr")));
        rollbackOwnLevel(hostLevel);
    }
}

} // namespace rondel
