#pragma once

#include "shell/fileservices.h"

#include <QString>
#include <QStringList>
#include <optional>

// Renaming a listed file after its tags: "track-artist-title.mp3" in the file's own subfolder.
namespace mp3 {

// The track text: a numeric value below 10 gets a leading "0" (7 gives 07, 03 gives 003).
QString RenameTrackText(const QString& trackPosition);
// True when the text holds one of > < | : / * \ ?
bool HasForbiddenSymbols(const QString& text);
// The new relative name: the old name's subfolder part, then track-artist-title.mp3.
QString RenamedRelativeName(const QString& oldRelativeName, const QString& trackPosition, const QString& artist,
                            const QString& title);

struct RenameRow {
    QString relativeName; // the listed name
    QString trackPosition;
    QString artist;
    QString title;
};

struct RenameOutcome {
    QString newRelativeName; // empty when the file keeps its name (refused, skipped or a failed move)
    // Kept because its track text is not a plain number but a part of a set ("1/12"), whose
    // separator would send the file into another folder.
    bool trackNotPlain = false;
    // Why the move to the new name failed.
    std::optional<MoveFailure> moveFailed;
};

// Renames one file on disk after asking what the rules ask. An existing file of the new name is
// replaced only when the user answers the question with Yes.
RenameOutcome RenameFromTags(const QString& folder, const RenameRow& row);

// What a rename of a selection tells once, at its end, rather than in a box for each file: how
// many files kept their names for their track text, and which files kept them because the move
// failed, and why.
class RenameReport {
public:
    void Add(const RenameRow& row, const RenameOutcome& outcome);
    // A message for each of the two, when it has files.
    void Show() const;

private:
    int trackNotPlain_ = 0;
    QStringList failedMoves_; // "old name: why"
};

} // namespace mp3
