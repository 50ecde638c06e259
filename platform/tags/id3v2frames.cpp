#include "platform/tags/id3v2frames.h"

#include <cstring>
#include <zlib.h>

namespace cddb {

namespace {

constexpr qsizetype HeaderSize = 10;

quint32 synchsafe(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 7) | (quint8(bytes[i]) & 0x7f);
    return value;
}

quint32 plain(QByteArrayView bytes, qsizetype at, int width = 4)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + width; ++i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

// A version 2.4 frame size: synchsafe, unless a byte has its top bit set, which only a plain
// size written by mistake can have (read as TagLib and other readers read it).
quint32 frameSize24(QByteArrayView bytes, qsizetype at)
{
    for (qsizetype i = at; i < at + 4; ++i)
        if (quint8(bytes[i]) & 0x80)
            return plain(bytes, at);
    return synchsafe(bytes, at);
}

QByteArray toSynchsafe(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[i] = char(value & 0x7f);
    return bytes;
}

QByteArray toPlain(quint32 value)
{
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

// The frames of a tag lie in `bytes` from `from` up to `end`.
struct FrameArea {
    QByteArray bytes;
    qsizetype from = 0;
    qsizetype end = 0;
};

bool isFrameId(const FrameArea& area, qsizetype at, qsizetype width)
{
    if (at + width > area.end)
        return false;
    for (qsizetype i = at; i < at + width; ++i) {
        const char c = area.bytes[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// What may follow a frame: another frame, padding, or the end of the tag.
bool frameBoundary(const FrameArea& area, qsizetype at)
{
    return at == area.end || (at < area.end && (area.bytes[at] == '\0' || isFrameId(area, at, 4)));
}

QByteArray withoutUnsynchronisation(QByteArrayView bytes)
{
    QByteArray plainBytes;
    plainBytes.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        plainBytes += bytes[i];
        if (quint8(bytes[i]) == 0xff && i + 1 < bytes.size() && bytes[i + 1] == '\0')
            ++i;
    }
    return plainBytes;
}

// Where the frames of the complete tag `tag` lie: past its header and any extended header, in
// its plain bytes where a version 2.2 or 2.3 tag is unsynchronised as a whole. None for a tag
// shorter than its header says or of a version other than 2.2 to 2.4.
std::optional<FrameArea> frameArea(const QByteArray& tag)
{
    const qsizetype size = Id3v2TagSize(tag);
    const int version = size > 0 ? tag[3] : 0;
    if (size == 0 || size > tag.size() || version < 2 || version > 4)
        return std::nullopt;
    const quint8 flags = quint8(tag[5]);
    FrameArea area{tag, HeaderSize, size};
    if (version < 4 && (flags & 0x80)) {
        area.bytes = withoutUnsynchronisation(QByteArrayView(tag).sliced(HeaderSize, size - HeaderSize));
        area.from = 0;
        area.end = area.bytes.size();
    }
    if (version > 2 && (flags & 0x40)) {
        if (area.end - area.from < 4)
            return std::nullopt;
        area.from += version == 3 ? 4 + qsizetype(plain(area.bytes, area.from)) : qsizetype(synchsafe(area.bytes, area.from));
        if (area.from > area.end)
            return std::nullopt;
    }
    return area;
}

// Calls `onFrame(at, size)` for each frame of a tag of `version`, its header included, up to the
// first bytes that do not make one; stops early where `onFrame` returns false.
template <typename OnFrame>
void walkFrames(const FrameArea& area, int version, OnFrame onFrame)
{
    const qsizetype header = version == 2 ? 6 : HeaderSize;
    qsizetype at = area.from;
    // The frames end where the bytes no longer make one (zero padding, or what some writers leave
    // in the padding): every reader stops there, and the rest is padding to them.
    while (isFrameId(area, at, version == 2 ? 3 : 4) && at + header <= area.end) {
        qsizetype frameSize = 0;
        if (version == 2) {
            frameSize = plain(area.bytes, at + 3, 3);
        } else if (version == 3) {
            frameSize = plain(area.bytes, at + 4);
        } else {
            frameSize = frameSize24(area.bytes, at + 4);
            // Some writers put plain sizes into version 2.4 frames; the size that lands on the
            // next frame is the one meant.
            if (!frameBoundary(area, at + header + frameSize)
                && frameBoundary(area, at + header + qsizetype(plain(area.bytes, at + 4))))
                frameSize = plain(area.bytes, at + 4);
        }
        if (at + header + frameSize > area.end || !onFrame(at, header + frameSize))
            return;
        at += header + frameSize;
    }
}

// A frame of a version 2.4 tag made unsynchronised as a whole: its data read back to its plain
// bytes, without its own unsynchronisation mark (which some writers leave out), as it stands in a
// tag that is not unsynchronised.
QByteArray plainFrame24(QByteArrayView frame)
{
    const QByteArray data = withoutUnsynchronisation(frame.sliced(HeaderSize));
    QByteArray header = frame.first(HeaderSize).toByteArray();
    header.replace(4, 4, toSynchsafe(quint32(data.size())));
    header[9] = char(quint8(header[9]) & ~0x02);
    return header + data;
}

// The first `limit` bytes `deflated` inflates to (fewer where it ends before); none for bytes that
// are not a zlib stream.
std::optional<QByteArray> inflatedStart(QByteArrayView deflated, qsizetype limit)
{
    QByteArray out(limit, Qt::Uninitialized);
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const qsizetype produced = out.size() - qsizetype(stream.avail_out);
    inflateEnd(&stream);
    if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced > 0))
        return std::nullopt;
    out.truncate(produced);
    return out;
}

} // namespace

Id3v2Frames::Frame Id3v2Frames::Frame::of(const QByteArray& bytes)
{
    return {bytes.left(4), bytes, 0, bytes.size()};
}

qsizetype Id3v2TagSize(const QByteArray& header)
{
    if (header.size() < HeaderSize || !header.startsWith("ID3"))
        return 0;
    return HeaderSize + synchsafe(header, 6);
}

bool Id3v2FooterFollows(const QByteArray& header, const QByteArray& afterTag)
{
    return Id3v2TagSize(header) > 0 && (quint8(header[5]) & 0x10) && afterTag.startsWith("3DI");
}

std::optional<Id3v2Frames> ParseId3v2Frames(const QByteArray& tag)
{
    const std::optional<FrameArea> area = frameArea(tag);
    if (!area || (tag[3] != 3 && tag[3] != 4))
        return std::nullopt;
    Id3v2Frames result;
    result.version = tag[3];
    walkFrames(*area, result.version, [&](qsizetype at, qsizetype size) {
        result.frames.append({area->bytes.mid(at, 4), area->bytes, at, size});
        return true;
    });
    if (result.version == 4 && (quint8(tag[5]) & 0x80))
        for (Id3v2Frames::Frame& frame : result.frames)
            frame = Id3v2Frames::Frame::of(plainFrame24(frame.bytes()));
    return result;
}

bool Id3v2HoldsMoreFrames(const QByteArray& tag, qsizetype limit)
{
    const std::optional<FrameArea> area = frameArea(tag);
    qsizetype count = 0;
    if (area)
        walkFrames(*area, tag[3], [&](qsizetype, qsizetype) { return ++count <= limit; });
    return count > limit;
}

QList<QByteArray> Id3v2FrameIds(const QByteArray& tag)
{
    QList<QByteArray> ids;
    const std::optional<FrameArea> area = frameArea(tag);
    if (area)
        walkFrames(*area, tag[3], [&](qsizetype at, qsizetype) {
            ids << area->bytes.mid(at, tag[3] == 2 ? 3 : 4);
            return true;
        });
    return ids;
}

std::optional<QByteArray> ReadableFrame(QByteArrayView frame, int version, qsizetype inflateUpTo)
{
    const quint8 format = quint8(frame[9]);
    const quint8 groupFlag = version == 4 ? 0x40 : 0x20;
    const quint8 compressFlag = version == 4 ? 0x08 : 0x80;
    const bool grouped = format & groupFlag;
    const bool compressed = format & compressFlag;
    const bool encrypted = format & (version == 4 ? 0x04 : 0x40);
    const bool inflating = compressed && inflateUpTo > 0;
    // TagLib keeps compressed and encrypted frames unread, as they stand.
    if (!inflating && (compressed || encrypted || !grouped))
        return frame.toByteArray();
    if (encrypted)
        return std::nullopt;
    // What the flags put before the data: version 2.3 the inflated size, then the group byte;
    // version 2.4 the group byte, then the data length.
    const bool dataLength = version == 4 && (format & 0x01);
    const qsizetype before = (version == 3 && compressed ? 4 : 0) + (grouped ? 1 : 0) + (dataLength ? 4 : 0);
    if (frame.size() < HeaderSize + before)
        return std::nullopt;
    QByteArray data = frame.sliced(HeaderSize + before).toByteArray();
    if (version == 4 && (format & 0x02))
        data = withoutUnsynchronisation(data);
    if (inflating) {
        const std::optional<QByteArray> inflated = inflatedStart(data, inflateUpTo);
        if (!inflated)
            return std::nullopt;
        data = *inflated;
    }
    // Left: the frame's own data, with none of the flags that put bytes before it.
    const quint8 kept = format & ~(groupFlag | compressFlag | (version == 4 ? 0x03 : 0x00));
    const quint32 size = quint32(data.size());
    return frame.first(4).toByteArray() + (version == 4 ? toSynchsafe(size) : toPlain(size)) + frame[8] + char(kept) + data;
}

QByteArray ReadableTag(const QByteArray& tag)
{
    const std::optional<Id3v2Frames> frames = ParseId3v2Frames(tag);
    if (!frames)
        return tag;
    const quint8 groupFlag = frames->version == 4 ? 0x40 : 0x20;
    bool grouped = false;
    for (const Id3v2Frames::Frame& frame : frames->frames)
        grouped = grouped || (quint8(frame.bytes()[9]) & groupFlag);
    if (!grouped)
        return tag;
    Id3v2Frames readable{frames->version, {}};
    for (const Id3v2Frames::Frame& frame : frames->frames) {
        const std::optional<QByteArray> bytes = ReadableFrame(frame.bytes(), frames->version);
        readable.frames << (bytes ? Id3v2Frames::Frame::of(*bytes) : frame);
    }
    // The frames only lose bytes: they fit the tag's size.
    QByteArray bytes(tag.size(), Qt::Uninitialized);
    readable.render(bytes.data(), tag.size());
    return bytes;
}

qsizetype Id3v2Frames::framesSize() const
{
    qsizetype size = 0;
    for (const Frame& frame : frames)
        size += frame.size;
    return size;
}

void Id3v2Frames::render(char* to, qsizetype size) const
{
    const QByteArray header = QByteArray("ID3", 3) + char(version) + QByteArray(2, '\0') + toSynchsafe(quint32(size - HeaderSize));
    std::memcpy(to, header.constData(), HeaderSize);
    qsizetype at = HeaderSize;
    for (const Frame& frame : frames) {
        std::memcpy(to + at, frame.source.constData() + frame.from, size_t(frame.size));
        at += frame.size;
    }
    std::memset(to + at, 0, size_t(size - at));
}

} // namespace cddb
