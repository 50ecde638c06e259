#pragma once

#include <QtGlobal>

namespace cddb {

// Where TagLib finds the ID3v2 tag of a file: at `offset` (-1: none), `size` bytes, a footer
// included where there is one.
struct TagPlace {
    qint64 offset = -1;
    qint64 size = 0;
    bool audio = false; // without a tag: whether an MPEG frame ended the search
};

// The tag of the open file `fd` of `fileSize` bytes where TagLib finds it: at the start, or after
// other bytes up to the first MPEG frame (a frame header followed by another), where TagLib stops
// looking. So a file without a tag is read up to its first frame, not whole.
TagPlace TagPlaceOf(int fd, qint64 fileSize);

// Where TagLib finds the ID3v1 tag of the open file `fd` of `fileSize` bytes (-1: none): the last
// 128 bytes when they start with "TAG", unless that "TAG" ends an APE tag's "APETAGEX".
qint64 Id3v1PlaceOf(int fd, qint64 fileSize);

} // namespace cddb
