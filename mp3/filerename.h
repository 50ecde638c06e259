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

// Renames one file on disk after asking what the rules ask; gives the new relative name, or the
// empty text when the file keeps its name (refused, skipped or a failed move).
QString RenameFromTags(const QString& folder, const RenameRow& row);

} // namespace mp3
