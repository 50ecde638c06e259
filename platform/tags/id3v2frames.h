#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace cddb {

class TagFrameFactory;

// Where a tag's frames are walked to be counted, kept or handed to TagLib, the walk is TagLib
// 1.13's, not the format's, so that it meets each frame TagLib builds and nothing else: the header
// as TagLib reads it (the version byte picks the frames' rules: 0 to 2 as 2.2, 3 as 2.3, anything
// else as 2.4), unsynchronisation undone for the whole tag up to version 2.3, an extended header
// of the size TagLib reads taken off both ends of the data and a footer's size off its end, each
// frame's size as TagLib reads it (a version 2.4 size plain where the synchsafe one lands on no
// frame id and the plain one does), a version 2.3 frame id of three letters and a zero byte, and
// the end where TagLib's walk ends (a zero byte, a frame header its factory refuses, the bound
// counted in 32 bits). Inside a frame: a text frame splits at every delimiter, at the alignment
// of its encoding; synchronised lyrics and timing events as their parsers read them. The test
// TheCountIsOfTheFramesTagLibBuilds compares each of these with the TagLib installed, so a TagLib
// whose rules differ fails it.

// An ID3v2.3 or ID3v2.4 tag as the frames it holds, each one the bytes it has in the file (its
// header included), so that a frame nobody changes is written back exactly as it was.
struct Id3v2Frames {
    // A frame's bytes stand in `source` from `from` on: the frames read from a tag share the tag's
    // bytes rather than each holding a copy, which for a large picture is what a save costs.
    struct Frame {
        QByteArray id; // four characters
        QByteArray source;
        qsizetype from = 0;
        qsizetype size = 0;

        // A frame of its own bytes.
        static Frame of(const QByteArray& bytes);
        // The whole frame.
        QByteArrayView bytes() const { return QByteArrayView(source).sliced(from, size); }
    };
    int version = 3;
    QList<Frame> frames;

    qsizetype framesSize() const;
    // Writes the tag of `size` bytes to `to`: a header of this version without flags (no extended
    // header, no footer, no unsynchronisation), the frames, and zero bytes of padding up to `size`.
    void render(char* to, qsizetype size) const;
};

// The frames of the complete tag `tag` (header first), each one TagLib builds as it parses the tag
// (see Id3v2HoldsMoreFrames). A tag made unsynchronised as a whole is read back to its plain bytes
// (in version 2.4 frame by frame); an extended header is passed over. None for a tag of another
// version, one shorter than its header says, one whose last frame runs past its end, or one with
// more than padding at its end where TagLib does not look (it takes an extended header's and a
// footer's size off the end). The frames share the bytes of `tag`.
std::optional<Id3v2Frames> ParseId3v2Frames(const QByteArray& tag);
// Whether the complete tag `tag` holds more than padding at its end where TagLib does not look,
// which a save that writes the frames TagLib read would lose.
bool Id3v2SkipsFrames(const QByteArray& tag);

// The size an ID3v2 header at the start of `header` (10 bytes) gives its tag, header included and a
// footer not; 0 when `header` is not the start of a tag.
qsizetype Id3v2TagSize(const QByteArray& header);
// Whether a footer ends the tag whose header is `header`: its flag is set and `afterTag`, the
// bytes from Id3v2TagSize on, begin with one. Some writers set the flag without writing a footer,
// and what follows there is the audio.
bool Id3v2FooterFollows(const QByteArray& header, const QByteArray& afterTag);

// Whether TagLib, parsing the complete tag `tag` (header first) as ReadableTag gives it through
// `factory`, builds more than `limit` frames of it, each part TagLib builds inside a frame the
// factory builds (the texts of a text frame; in a version 2.2 tag, whose save builds every frame,
// also the timed texts of synchronised lyrics and timing events) counted as one more. Every count
// of a tag before TagLib parses it is this one.
bool Id3v2HoldsMoreFrames(const QByteArray& tag, qsizetype limit, const TagFrameFactory& factory);
// The ids of the frames TagLib builds of the complete tag `tag`, in order, as they stand in the tag.
QList<QByteArray> Id3v2FrameIds(const QByteArray& tag);

// The frame of a tag of `version` as TagLib is to read it: a grouped frame without its group byte,
// which TagLib would take for the start of the frame's text, and a version 2.4 frame without the
// data length it gives, which TagLib would take for the length of its data, reading on through the
// frames after it. With `inflateUpTo` above 0, a compressed
// frame as the first `inflateUpTo` bytes of its data inflated (enough for the fields at its start),
// uncompressed. None for a frame whose data cannot be read: encrypted, or a broken zlib stream.
std::optional<QByteArray> ReadableFrame(QByteArrayView frame, int version, qsizetype inflateUpTo = 0);

// The complete tag as TagLib is to read it: a tag of the same size whose grouped frames and frames
// giving a data length are as ReadableFrame gives them (compressed ones stay as they are, unread),
// whichever version byte the tag has and whatever follows its frames; `tag` itself when it holds no
// such frame.
QByteArray ReadableTag(const QByteArray& tag);

} // namespace cddb
