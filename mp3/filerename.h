#pragma once

#include <QString>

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
};

// Renames one file on disk after asking what the rules ask. An existing file of the new name is
// replaced only when the user answers the question with Yes.
RenameOutcome RenameFromTags(const QString& folder, const RenameRow& row);

// The one message after a rename of a selection that kept files for their track text; none
// when `skipped` is 0.
void ReportTracksNotPlain(int skipped);

} // namespace mp3
