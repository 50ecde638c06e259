#pragma once

#include <QString>

// A disc image is checked before libcdio reads it: libcdio's reader of CUE sheets writes past its
// table of tracks for a sheet of more tracks or files than a disc has, or whose first track is not
// number 1, and waits for good on a pipe; it opens the sheet and its files by descriptors of its
// own, which the open catalogue's files must not meet. A drive entry that is no device must be a
// CUE sheet (or the BIN file beside one) that passes; libcdio's readers of other images (cdrdao
// tables, Nero images) are not used at all.
namespace cdaudio {

constexpr int MaxTracks = 99;
// One file for each track, and one for audio hidden before the first track.
constexpr int MaxImageFiles = MaxTracks + 1;
// Real sheets take a few kilobytes.
constexpr qint64 MaxSheetBytes = 1 << 20;

enum class ImageFault {
    None,
    Missing,       // `file` does not exist
    Unreadable,    // `file` cannot be opened
    NotRegular,    // `file` is a pipe, a device or a folder
    TooLarge,      // `file` is larger than MaxSheetBytes
    NotCueSheet,   // `file` is no CUE sheet, nor the BIN file of one
    TooManyTracks, // `file` lists more than MaxTracks tracks
    TooManyFiles,  // `file` names more than MaxImageFiles files
    TrackNumbers,  // `file` does not number its tracks 1, 2, 3, ... in order
    Catalogue,     // `file` is the open catalogue or one of its files (IsOpenByAConnection)
};

struct ImageCheck {
    ImageFault fault = ImageFault::None;
    QString file;  // the file the fault is in (the sheet, or a file it names)
    QString sheet; // without a fault: the sheet libcdio is to open
};

// Checks the image at `path` (a CUE sheet or its BIN file), every file the sheet names and the BIN
// file libcdio reads the audio from: each a regular file and none of the open catalogue's, the
// sheet small, within the tracks and files of a disc, its tracks numbered as a disc numbers them.
// Nothing but the sheet is read.
ImageCheck CheckDiscImage(const QString& path);

} // namespace cdaudio
