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
    QString Comments;        // the first COMM without a description
    QString ID;              // UFID of this component: "category/discid/track"

    // Reads the file's tag (flags are not used). Raises FileAccessError for a file that cannot be
    // found or read, InvalidFileError for one that holds neither a tag nor MPEG audio, or whose tag
    // runs past the end of the file, OversizedTagError for a tag of more frames than any real tag
    // holds or one the memory left cannot hold, CatalogueFileError for the open catalogue or a file
    // of it.
    void LoadFromFile(const QString& path, int flags);

    bool operator==(const Id3TagObject&) const = default;
};

// One of the eleven texts; which frames hold each is in the table of tagfieldtable.h.
using TagField = QString Id3TagObject::*;

// The owner of the unique file identifier frame that holds ID.
extern const char* const UniqueFileIdOwner;

// Writes into the file's tag the fields of `tag` that differ from `asRead` (what the user saw
// before changing them) and nothing else: every other frame, and the frames of the fields left as
// they were, stay byte for byte. The tag keeps its version (2.2, which TagLib does not write, goes
// on as 2.3); a file without an ID3v2 tag gets a 2.3 tag (UTF-16 text where Latin-1 does not hold
// it). An ID3v1 tag the file holds gets the changed fields it can hold; none is added or removed.
// Nothing changed: the file is not touched.
// A symbolic link is followed and stays a link; the file keeps its owner, group, mode, extended
// attributes and other names (see ReplaceFileParts, filerewrite.h); memory does not grow with the
// file's size. Raises FileAccessError for a file that is missing, read-only or cannot be written,
// InvalidFileError for a file that is not an MP3 file or is truncated, UnreadableTagError for a tag
// that has bytes but cannot be read, which is never overwritten, UnconvertibleTagError for a version
// 2.2 tag that holds frames version 2.3 cannot carry, which is kept too (the error's detail names
// them), OversizedTagError for a tag too large to read (see LoadFromFile), which is kept too,
// TagAfterOtherBytesError for a tag that follows other bytes at the start of the file (which is read,
// see LoadFromFile), which is kept too, FileReplacedError for a file that another program replaced
// or removed while it was saved,
// CatalogueFileError for the open catalogue or a file of it. The new tag takes the old one's bytes
// (a footer only where one was read), never those of the audio; the memory the save takes is a few
// times the tag's size.
void WriteId3Tag(const Id3TagObject& tag, const QString& path, const Id3TagObject& asRead);
// The same, with what the file's tag holds now as `asRead`.
void WriteId3Tag(const Id3TagObject& tag, const QString& path);

} // namespace cddb
