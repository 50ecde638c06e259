#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace TagLib {
class ByteVector;
namespace ID3v2 {
class Tag;
} // namespace ID3v2
} // namespace TagLib

namespace cddb {

class TagFrameFactory;

// Where a tag's frames are walked to be counted, kept or handed to TagLib, the walk is TagLib
// 1.13's, not the format's, so that it meets each frame TagLib builds: the header as TagLib reads
// it (the version byte picks the frames' rules: 0 to 2 as 2.2, 3 as 2.3, anything else as 2.4),
// unsynchronisation undone for the whole tag up to version 2.3, an extended header of the size
// TagLib reads taken off both ends of the data and a footer's size off its end, each frame's size as
// TagLib reads it (a version 2.4 size plain where the synchsafe one lands on no frame id and the
// plain one does), a version 2.3 frame id of three letters and a zero byte, and the end where
// TagLib's walk ends (a zero byte, the bound counted in 32 bits). It differs from TagLib's where
// TagLib's factory refuses a frame header and TagLib ends its parse: where the header still says
// where the next frame begins (a size of 0, a version 2.4 data length of no data, an id that is not
// of A-Z and 0-9), the walk passes over that frame and goes on, as other readers do, so the frames
// after it are read and the frame itself is written back as it stood; where it does not (a size past
// the tag's end), the walk ends, and a save is refused; bytes that are neither an id nor a size
// that fits end the frames as padding does. Inside a frame: a text frame splits at every delimiter,
// at the alignment of its encoding; synchronised lyrics and timing events as their parsers read
// them. The test TheCountIsOfTheFramesTagLibBuilds compares each of these with the TagLib installed,
// so a TagLib whose rules differ fails it.

// An ID3v2.3 or ID3v2.4 tag as the frames it holds, each one the bytes it has in the file (its
// header included), so that a frame nobody changes is written back exactly as it was.
struct Id3v2Frames {
    // A frame's bytes stand in `source` from `from` on: the frames read from a tag share the tag's
    // bytes rather than each holding a copy, which for a large picture is what a save costs.
    struct Frame {
        QByteArray id;     // four characters, as they stand
        QByteArray readId; // the id the read knows it by (TagLib's, after its renames); empty for a
                           // frame the read passes over
        QByteArray source;
        qsizetype from = 0;
        qsizetype size = 0;

        // A frame of its own bytes.
        static Frame of(const QByteArray& bytes, const QByteArray& readId);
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

// The frames of the complete tag `tag` (header first), each one the read builds or passes over (see
// the walk above), with the id the read knows it by. A tag made unsynchronised as a whole is read
// back to its plain bytes (in version 2.4 frame by frame); an extended header is passed over. None
// for a tag of another version, one shorter than its header says, or one whose frames a save would
// not all write back (Id3v2SkipsFrames). The frames share the bytes of `tag`.
std::optional<Id3v2Frames> ParseId3v2Frames(const QByteArray& tag);
// Whether a save that writes back the frames of the walk above would lose bytes of the complete tag
// `tag`: a frame whose size runs past the tag's end, which says nothing of where the next begins, and
// all after it; more than padding at its end where TagLib does not look.
bool Id3v2SkipsFrames(const QByteArray& tag);

// The size an ID3v2 header at the start of `header` (10 bytes) gives its tag, header included and a
// footer not; 0 when `header` is not the start of a tag.
qsizetype Id3v2TagSize(const QByteArray& header);
// Whether a footer ends the tag whose header is `header`: its flag is set and `afterTag`, the
// bytes from Id3v2TagSize on, begin with one. Some writers set the flag without writing a footer,
// and what follows there is the audio.
bool Id3v2FooterFollows(const QByteArray& header, const QByteArray& afterTag);

// Whether the complete tag `tag` (header first), as BuildId3v2Frames has `factory` build it, holds
// more than `limit` frames, each frame it passes over counted as one, and each part TagLib builds
// inside a frame the factory builds (the texts of a text frame; in a version 2.2 tag, whose save
// builds every frame, also the timed texts of synchronised lyrics and timing events) as one more.
// Every count of a tag before TagLib parses it is this one.
bool Id3v2HoldsMoreFrames(const QByteArray& tag, qsizetype limit, const TagFrameFactory& factory);
// The ids of the frames of the complete tag `tag` the read builds, in order, as they stand in the tag.
QList<QByteArray> Id3v2FrameIds(const QByteArray& tag);
// The same of the frames the read passes over.
QList<QByteArray> Id3v2PassedFrameIds(const QByteArray& tag);

// Has `factory` build into `into` the frames of the complete tag `tag` (header first, as `into`'s
// header has it; what follows the tag is not read): one at each frame of the walk above the read
// builds, of its bytes as ReadableFrame gives them, each from its start to the end of the tag's
// data, as TagLib's own parse has it; then TagLib's aggregate frames (a version 2.3 year, day and
// time as one date).
void BuildId3v2Frames(TagLib::ID3v2::Tag& into, const TagLib::ByteVector& tag, const TagFrameFactory& factory);

// The frame of a tag of `version` as TagLib is to read it: a grouped frame without its group byte,
// which TagLib would take for the start of the frame's text, and a version 2.4 frame without the
// data length it gives, which TagLib would take for the length of its data, reading on through the
// frames after it. With `inflateUpTo` above 0, a compressed
// frame as the first `inflateUpTo` bytes of its data inflated (enough for the fields at its start),
// uncompressed. None for a frame whose data cannot be read: encrypted, or a broken zlib stream.
std::optional<QByteArray> ReadableFrame(QByteArrayView frame, int version, qsizetype inflateUpTo = 0);

} // namespace cddb
