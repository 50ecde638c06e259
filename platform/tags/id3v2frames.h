#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace cddb {

// An ID3v2.3 or ID3v2.4 tag as the frames it holds, each one the bytes it has in the file (its
// header included), so that a frame nobody changes is written back exactly as it was.
struct Id3v2Frames {
    struct Frame {
        QByteArray id;    // four characters
        QByteArray bytes; // the whole frame
    };
    int version = 3;
    QList<Frame> frames;

    qsizetype framesSize() const;
    // The tag of `size` bytes: a header of this version without flags (no extended header, no
    // footer, no unsynchronisation), the frames, and zero bytes of padding up to `size`.
    QByteArray render(qsizetype size) const;
};

// The frames of the complete tag `tag` (header first), up to the first bytes that do not make a
// frame, which readers take for padding. A tag made unsynchronised as a whole is read back to its
// plain bytes (in version 2.4 frame by frame); an extended header is passed over. None for a tag of another
// version or one shorter than its header says.
std::optional<Id3v2Frames> ParseId3v2Frames(const QByteArray& tag);

// The size an ID3v2 header at the start of `header` (10 bytes) gives its tag, header and footer
// included; 0 when `header` is not the start of a tag.
qsizetype Id3v2TagSize(const QByteArray& header);

} // namespace cddb
