#pragma once

#include <QString>

namespace cddb {

// The ID3v2 tag of one MP3 file as eleven texts; a field the tag does not hold is empty.
class Id3TagObject {
public:
    QString Album;           // TALB
    QString LeadArtist;      // TPE1
    QString Title;           // TIT2
    QString TrackPosition;   // TRCK
    QString PartOfSet;       // TPOS, "disc/discs"
    QString TrackYear;       // TYER (ID3v2.3), TDRC (ID3v2.4)
    QString Genre;           // TCON
    QString CopyrightHolder; // TCOP
    QString Label;           // TPUB
    QString Comments;        // COMM without a description (or else the first)
    QString ID;              // UFID of this component: "category/discid/track"

    // Reads the file's tag (flags are not used). Raises FileAccessError for a file that cannot be
    // found or read, InvalidFileError for one that holds neither a tag nor MPEG audio, or whose tag
    // runs past the end of the file.
    void LoadFromFile(const QString& path, int flags);

    bool operator==(const Id3TagObject&) const = default;
};

// The owner of the unique file identifier frame that holds ID.
extern const char* const UniqueFileIdOwner;

// Writes the tag into the file as ID3v2.3 (UTF-16 text where Latin-1 does not hold it), leaving
// the audio bytes and any other frames alone; an ID3v1 tag the file holds gets the same texts.
// A symbolic link is followed and stays a link; a file with several names (hard links) stays one
// file. The new file is made and checked beside the old one first; a file of one name is then
// replaced in one step, one of several names is overwritten and put back as it was when that
// fails, so a failure leaves the file as it was. Raises FileAccessError for a
// file that is missing, read-only or in a folder that cannot be written, InvalidFileError for a
// file that is not an MP3 file or is truncated.
void WriteId3Tag(const Id3TagObject& tag, const QString& path);

} // namespace cddb
