// The Match command of the tags processor: every row from one CDDB or catalogue disc.
#include "mp3/cataloguematch.h"
#include "mp3/chosenmatch.h"
#include "mp3/filestomatch.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/frmtagwizardpg1.h"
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

#include <QRadioButton>
#include <exception>

namespace {

// Keeps the window's drawing frozen until the work ends, also when it fails.
class DrawingFreeze {
public:
    explicit DrawingFreeze(QWidget* window) { forms::FreezeDrawing(window); }
    ~DrawingFreeze() { forms::ReleaseDrawing(); }
    // Copying is deleted, so each freeze is released exactly once.
    DrawingFreeze(const DrawingFreeze&) = delete;
    DrawingFreeze& operator=(const DrawingFreeze&) = delete;
};

void operationAborted() { dialogs::MsgBox(QStringLiteral("Operation aborted"), dialogs::Icon::Exclamation); }

} // namespace

// Stops at the first ticked row. An empty list gives false.
bool frmTagWizardPg1::AnyFileChecked() const
{
    rowscope::ListItems& rows = TheFileList->ListItems();
    for (int i = 1; i <= rows.Count(); ++i)
        if (rows.Item(i)->Checked())
            return true;
    return false;
}

// Looks at every row, ticked or not. One non-empty tag field anywhere is enough to return true.
bool frmTagWizardPg1::AnyTagPresent() const
{
    rowscope::ListItems& rows = TheFileList->ListItems();
    for (int i = 1; i <= rows.Count(); ++i)
        for (int field = 0; field < TagFieldCount; ++field)
            if (!rows.Item(i)->SubItems(FilesToMatchFirstTag + field).isEmpty())
                return true;
    return false;
}

void frmTagWizardPg1::OKButton_Click()
{
    try {
        bool found = false;
        if (!AnyFileChecked()) {
            dialogs::MsgBox(UIText("MP3TagsProcCheckFiles"), dialogs::Icon::Exclamation);
            return;
        }
        // The overwrite question is asked only when some row already holds tag text.
        if (AnyTagPresent()
            && dialogs::MsgBox(UIText("AllTagsWillBeOverwritten"), dialogs::Icon::Question, dialogs::Buttons::YesNo)
                   == dialogs::Answer::No)
            return;
        if (optRelateToCDDB->isChecked()) {
            rowscope::ListItems& rows = TheFileList->ListItems();
            // Ticked rows are tried in order until one lookup finds a match. A row that fails may
            // show its own messages before the next row is tried.
            for (int i = 1; i <= rows.Count() && !found; ++i)
                if (rows.Item(i)->Checked())
                    found = MatchWithCDDB(theDirectory_ + rows.Item(i)->SubItems(FilesToMatchFileName));
        } else {
            // The catalogue match is given the total row count, not the number of ticked rows.
            found = MatchWithDatabase(TheFileList->ListItems().Count());
        }
        if (!found)
            dialogs::MsgBox(UIText("MP3TagsProcNoMatchFound"), dialogs::Icon::Critical);
    } catch (const std::exception&) {
        forms::SetMousePointer(this, forms::vbDefault);
        dialogs::MsgBox(QStringLiteral("error occurred"), dialogs::Icon::Critical);
    }
}

bool frmTagWizardPg1::MatchWithCDDB(const QString& path)
{
    cddb::DiscInfoPtr disc;
    cddb::MatchListPtr candidates;
    try {
        {
            // The guard's scope ends before any message box, so the pointer is back to normal when
            // the user sees a message.
            forms::HourglassGuard hourglass(this);
            int track = 0;
            disc = tagHelper().LookupByFile(path, 0, &track);
        }
        if (!disc) {
            forms::HourglassGuard hourglass(this);
            candidates = CDDBControl->GetMatchList();
            // An empty candidate list returns false without a message, and the caller then reports
            // no match.
            if (!candidates || candidates->Count() == 0)
                return false;
        }
    } catch (const cddb::CddbError& e) {
        forms::SetMousePointer(this, forms::vbDefault);
        // The lookup reads the file's tag first: a refused read is told as a refused save is.
        dialogs::MsgBox(TagErrorText(e, path), dialogs::Icon::Critical);
        operationAborted();
        return false;
    }
    // After a choice from the list, a later error shows only the abort notice. For a direct hit,
    // the error number is shown as well.
    const bool chosen = !disc;
    try {
        if (chosen) {
            disc = CDDBControl->ChooseMatch(candidates);
            if (!disc) {
                operationAborted();
                return false;
            }
            disc = CDDBControl->FetchFullDisc(disc, 0);
        }
        rowscope::ListItems& rows = TheFileList->ListItems();
        // The disc's track count must equal the number of rows, not ticked rows. A 12-track disc
        // against 11 rows is refused.
        if (disc->TrackCount() != rows.Count()) {
            dialogs::MsgBox(UIText("MP3ProcNumberFilesNotCorrespond"), dialogs::Icon::Critical);
            return false;
        }
        {
            DrawingFreeze freeze(this);
            for (int i = 1; i <= rows.Count(); ++i) {
                // Row i is filled from track i of the disc.
                const QStringList values = TagFieldValues(tagHelper().MakeTrackTag(disc, i));
                for (int field = 0; field < TagFieldCount; ++field)
                    rows.Item(i)->SetSubItems(FilesToMatchFirstTag + field, values[field]);
            }
        }
        dialogs::MsgBox(UIText("MP3ProcTagItemsSubstituted"), dialogs::Icon::Information);
        return true;
    } catch (const cddb::CddbError& e) {
        forms::SetMousePointer(this, forms::vbDefault);
        if (!chosen)
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical);
        operationAborted();
        return false;
    }
}

bool frmTagWizardPg1::MatchWithDatabase(int rowCount)
{
    {
        // The chooser lives in its own scope, so it is destroyed before this window carries on.
        frmMatchWithSongvault chooser(this);
        chooser.SetNumberOfTracks(rowCount);
        // Without the track level, a disc node can be chosen.
        chooser.SetShowTrackLevel(false);
        chooser.exec();
    }
    forms::DoEvents();
    // The window is the active one again: its list starts over from the handed-over files.
    Form_Activate();
    // A cancelled chooser returns false, and the caller then shows the no-match message.
    if (!MatchChosen())
        return false;
    try {
        DrawingFreeze freeze(this);
        db::Connection& conn = DbConnection();
        db::Recordset tracks = DiscTracksForTags(conn, ChosenCdId(), ChosenDiscNo());
        const QString partOfSet = PartOfSetText(conn, ChosenCdId(), ChosenDiscNo());
        rowscope::ListItems& rows = TheFileList->ListItems();
        // Row i takes the i-th track record.
        tracks.MoveFirst();
        for (int i = 1; i <= rows.Count(); ++i) {
            rowscope::ListItem* row = rows.Item(i);
            // The values follow the tag field order. The last four fields are left empty.
            const QStringList values{TagValueOrQuestionMark(tracks.Value(QStringLiteral("Album"))),
                                     TagValueOrQuestionMark(tracks.Value(QStringLiteral("LeadArtist"))),
                                     TagValueOrQuestionMark(tracks.Value(QStringLiteral("Title"))),
                                     TagValueOrQuestionMark(tracks.Value(QStringLiteral("TrackPosition"))),
                                     partOfSet,
                                     TagValueOrQuestionMark(tracks.Value(QStringLiteral("HitYear"))),
                                     TagValueOrQuestionMark(tracks.Value(QStringLiteral("Genre"))),
                                     QString(), QString(), QString(), QString()};
            for (int field = 0; field < TagFieldCount; ++field)
                row->SetSubItems(FilesToMatchFirstTag + field, values[field]);
            tracks.MoveNext();
        }
    } catch (const db::DbError& e) {
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::None);
        return true;
    }
    dialogs::MsgBox(UIText("MP3ProcTagItemsSubstituted"), dialogs::Icon::Information);
    return true;
}
