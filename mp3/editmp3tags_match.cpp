// The two match buttons of the single-file tag editor: CDDB and the catalogue.
#include "mp3/cataloguematch.h"
#include "mp3/chosenmatch.h"
#include "mp3/editmp3tags.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/frmtracks.h"
#include "mp3/tagfields.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/errortext.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// The CDDB match looks the file up, by the ID already in its tag when the user agrees and
// otherwise by the file itself. When there is no direct hit, it falls back to a match the user
// chooses and a track picked in frmTracks. That track's tag texts then go into the boxes, but only
// when they differ from the current ones.
void EditMP3Tags::cmdMatchFileWithCDDB_Click()
{
    try {
        cddb::DiscInfoPtr disc;
        // Reset first, so that a lookup that gives no track number leaves 0 and the match ends at
        // the track check below.
        MatchedTrackNo = 0;
        const QString fileId = LoadedTag.ID;
        bool byId = false;
        // Only a tag that already holds an ID offers the lookup by that ID; No, or an empty ID,
        // looks up by the file.
        if (!fileId.isEmpty())
            byId = dialogs::MsgBox(UIText("FileAlreadyContainsID"), dialogs::Icon::Question, dialogs::Buttons::YesNo,
                                   UIText("IDFound"))
                   == dialogs::Answer::Yes;
        {
            // The guard shows the busy pointer only while the lookup runs, so the questions and
            // messages that follow get the normal pointer.
            forms::HourglassGuard hourglass(this);
            if (byId)
                disc = CDDBControl->LookupByFileId(fileId, 0, &MatchedTrackNo);
            else
                disc = tagHelper().LookupByFile(filename_, 0, &MatchedTrackNo);
        }
        // With no direct hit, the candidate list of the last lookup is fetched and the user picks
        // one of its entries.
        if (!disc) {
            cddb::MatchListPtr matches;
            {
                forms::HourglassGuard hourglass(this);
                matches = CDDBControl->GetMatchList();
            }
            if (!matches || matches->Count() == 0) {
                dialogs::MsgBox(UIText("NoMatchFoundForThisFile"), dialogs::Icon::Critical);
                return;
            }
            // From the choice on, a failure (a cancelled choice included) ends the match quietly.
            try {
                disc = CDDBControl->ChooseMatch(matches);
                if (!disc)
                    return;
                // The chosen match is fetched as a full disc so that frmTracks can list its
                // tracks; the track picked there is the one that is used.
                disc = CDDBControl->FetchFullDisc(disc, 0);
                frmTracks tracks(this);
                tracks.SetDisc(disc);
                tracks.exec();
                MatchedTrackNo = tracks.TrackNum();
            } catch (const cddb::CddbError&) {
                return;
            }
        }
        // A track number below 1, meaning nothing was picked or found, ends the match without a
        // message.
        if (MatchedTrackNo < 1)
            return;
        // The found texts are compared with the boxes in tag field order; only a difference
        // replaces the boxes, and the message tells which case held.
        const QStringList found = TagFieldValues(tagHelper().MakeTrackTag(disc, MatchedTrackNo));
        if (found != BoxTexts()) {
            SetBoxTexts(found);
            dialogs::MsgBox(UIText("TagItemsHaveBeenSubstituted"), dialogs::Icon::Information);
        } else {
            dialogs::MsgBox(UIText("TagInfoNotDifferent"), dialogs::Icon::Information);
        }
    } catch (const cddb::CddbError& e) {
        forms::SetMousePointer(this, forms::vbDefault);
        // The lookup reads the file's tag first: a refused read is told as the editor tells it.
        dialogs::MsgBox(TagErrorText(e, filename_), dialogs::Icon::Critical);
    }
}

void EditMP3Tags::cmdMatchFileWithSongVault_Click()
{
    {
        frmMatchWithSongvault chooser(this);
        chooser.SetNumberOfTracks(AnyNumberOfTracks);
        chooser.SetShowTrackLevel(true);
        chooser.exec();
    }
    // The chooser has closed; pending events are handled before its choice is read through
    // MatchChosen.
    forms::DoEvents();
    if (!MatchChosen())
        return;
    try {
        db::Connection& conn = DbConnection();
        // The chosen track's row is read; an empty value shows as the text TagValueOrQuestionMark
        // gives for it.
        db::Recordset track = DiscTracksForTags(conn, ChosenCdId(), ChosenDiscNo(), ChosenTrackNo());
        track.MoveFirst();
        const QString partOfSet = PartOfSetText(conn, ChosenCdId(), ChosenDiscNo());
        txtTitle->setText(TagValueOrQuestionMark(track.Value(QStringLiteral("Album"))));
        txtArtist->setText(TagValueOrQuestionMark(track.Value(QStringLiteral("LeadArtist"))));
        txtTrackTitle->setText(TagValueOrQuestionMark(track.Value(QStringLiteral("Title"))));
        txtTrack->setText(TagValueOrQuestionMark(track.Value(QStringLiteral("TrackPosition"))));
        txtPartOfSet->setText(partOfSet);
        txtYear->setText(TagValueOrQuestionMark(track.Value(QStringLiteral("HitYear"))));
        txtGenre->setText(TagValueOrQuestionMark(track.Value(QStringLiteral("Genre"))));
        txtlabel->clear();
        txtcomments->clear();
        txtCopyRightHolder->clear();
        txtFileID->clear();
        dialogs::MsgBox(UIText("TagItemsHaveBeenSubstituted"), dialogs::Icon::Information);
    } catch (const db::DbError& e) {
        // A lock wait that ended is told by ReportLockWaitEnded; any other database error shows
        // its number and description.
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::None);
    }
}
