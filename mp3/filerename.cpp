/*
 * Renames one listed file after its track, artist and title. RenameFromTags checks the texts,
 * builds the new relative name with RenamedRelativeName, asks before replacing an existing entry
 * and moves the file. Its RenameOutcome gives the new name or the reason there is none.
 * RenameReport gathers these outcomes through Add over a selection and shows one summary with Show
 * at the end.
 */
#include "mp3/filerename.h"

#include "mp3/filelist.h"
#include "platform/dialogs/messageservice.h"
#include "platform/text/numbertext.h"
#include "shell/uitext.h"

#include <QHash>
#include <cmath>

namespace mp3 {

QString RenameTrackText(const QString& trackPosition)
{
    // Only text that IsNumericText accepts and that rounds below 10 is padded: "7" gives "07",
    // while "12" and "A1" stay as they are. The "0" goes in front of the untrimmed text.
    if (text::IsNumericText(trackPosition) && std::nearbyint(trackPosition.trimmed().toDouble()) < 10)
        return QStringLiteral("0") + trackPosition;
    return trackPosition;
}

bool HasForbiddenSymbols(const QString& text)
{
    // Each character of the text is tested against these eight characters.
    static const QString forbidden = QStringLiteral("><|:/*\\?");
    for (const QChar c : text)
        if (forbidden.contains(c))
            return true;
    return false;
}

QString RenamedRelativeName(const QString& oldRelativeName, const QString& trackPosition, const QString& artist,
                            const QString& title)
{
    // Example: the old name "live/old.mp3" with track "3", artist "A" and title "B" gives
    // "live/03-A-B.mp3"; a name with no slash gives just "03-A-B.mp3".
    const QString name = RenameTrackText(trackPosition) + QLatin1Char('-') + artist + QLatin1Char('-') + title
                         + QStringLiteral(".mp3");
    const int slash = int(oldRelativeName.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 ? oldRelativeName.left(slash) + QLatin1Char('/') + name : name;
}

RenameOutcome RenameFromTags(const QString& folder, const RenameRow& row)
{
    using dialogs::Icon;
    // An empty artist or title refuses the rename with a message; the empty outcome means the file
    // keeps its name.
    if (row.artist.isEmpty() || row.title.isEmpty()) {
        dialogs::MsgBox(UIText(QStringLiteral("UnableToRenamePart1")) + row.relativeName
                            + UIText(QStringLiteral("UnableToRenamePart2")),
                        Icon::Critical);
        return {};
    }
    const QString newRelative = RenamedRelativeName(row.relativeName, row.trackPosition, row.artist, row.title);
    // Only artist and title are tested here; the track text is handled by the separator check
    // below.
    if (HasForbiddenSymbols(row.artist + row.title)) {
        dialogs::MsgBox(newRelative + QStringLiteral(": ") + UIText(QStringLiteral("UnableToRenameForbiddenSymbols")),
                        Icon::Critical);
        return {};
    }
    const QString oldPath = FullPath(folder, row.relativeName);
    // A separator in the track text (3/12) would send the file into another folder, perhaps out
    // of the collection's: such a name cannot be given, like any other failed move.
    if (row.trackPosition.contains(QLatin1Char('/')))
        return {{}, true};
    // A listed name that FullPath refuses leaves the file alone without a message.
    if (oldPath.isEmpty())
        return {};
    const QString newPath = FullPath(folder, newRelative);
    if (newPath.isEmpty())
        return {};
    // The existing entry is kept unless the user agrees below to replace it.
    ExistingTarget existing = ExistingTarget::Keep;
    // A link of the new name counts as itself, also one that leads nowhere: a move would replace it.
    if (EntryExists(newPath)) {
        if (dialogs::MsgBox(newRelative + QStringLiteral(": ") + UIText(QStringLiteral("FileAlreadyExists")),
                            Icon::Question, dialogs::Buttons::YesNo)
            != dialogs::Answer::Yes)
            return {};
        existing = ExistingTarget::Replace;
    }
    MoveFailure why{};
    // On failure, the reason MoveFile reports goes into moveFailed for RenameReport.
    if (!MoveFile(oldPath, newPath, existing, &why))
        return {{}, false, why};
    return {newRelative};
}

void RenameReport::Add(const RenameRow& row, const RenameOutcome& outcome)
{
    // Every outcome kept for its track text is counted; only failed moves add a line.
    trackNotPlain_ += outcome.trackNotPlain ? 1 : 0;
    if (!outcome.moveFailed)
        return;
    // Each move failure maps to the UIText key of its message.
    static const QHash<MoveFailure, QString> reasons{
        {MoveFailure::NameTaken, QStringLiteral("RenameFailedNameTaken")},
        {MoveFailure::NameTooLong, QStringLiteral("RenameFailedNameTooLong")},
        {MoveFailure::NotAllowed, QStringLiteral("RenameFailedNotAllowed")},
        {MoveFailure::Other, QStringLiteral("RenameFailedOther")}};
    failedMoves_ << row.relativeName + QStringLiteral(": ") + UIText(reasons.value(*outcome.moveFailed));
}

void RenameReport::Show() const
{
    if (trackNotPlain_ > 0)
        dialogs::MsgBox(UIText(QStringLiteral("RenameTrackNotPlainPart1")) + QString::number(trackNotPlain_)
                            + UIText(QStringLiteral("RenameTrackNotPlainPart2")),
                        dialogs::Icon::Information);
    // The count is followed by one failed file per line, joined with carriage returns.
    if (!failedMoves_.isEmpty())
        dialogs::MsgBox(UIText(QStringLiteral("RenameFailedPart1")) + QString::number(failedMoves_.size())
                            + QStringLiteral(".\r") + failedMoves_.join(u'\r'),
                        dialogs::Icon::Exclamation);
}

} // namespace mp3
