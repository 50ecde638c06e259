#include "platform/tags/id3v2frames.h"

namespace cddb {

namespace {

constexpr qsizetype HeaderSize = 10;

quint32 synchsafe(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 7) | (quint8(bytes[i]) & 0x7f);
    return value;
}

quint32 plain(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

// A version 2.4 frame size: synchsafe, unless a byte has its top bit set, which only a plain
// size written by mistake can have (read as TagLib and other readers read it).
quint32 frameSize24(const QByteArray& bytes, qsizetype at)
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

bool isFrameId(const QByteArray& body, qsizetype at)
{
    if (at + 4 > body.size())
        return false;
    for (qsizetype i = at; i < at + 4; ++i) {
        const char c = body[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// What may follow a frame: another frame, padding, or the end of the tag.
bool frameBoundary(const QByteArray& body, qsizetype at)
{
    return at == body.size() || (at < body.size() && (body[at] == '\0' || isFrameId(body, at)));
}

QByteArray withoutUnsynchronisation(const QByteArray& bytes)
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

// A frame of a version 2.4 tag made unsynchronised as a whole: its data read back to its plain
// bytes, without its own unsynchronisation mark (which some writers leave out), as it stands in a
// tag that is not unsynchronised.
QByteArray plainFrame24(const QByteArray& frame)
{
    const QByteArray data = withoutUnsynchronisation(frame.mid(HeaderSize));
    QByteArray header = frame.left(HeaderSize);
    header.replace(4, 4, toSynchsafe(quint32(data.size())));
    header[9] = char(quint8(header[9]) & ~0x02);
    return header + data;
}

} // namespace

qsizetype Id3v2TagSize(const QByteArray& header)
{
    if (header.size() < HeaderSize || !header.startsWith("ID3"))
        return 0;
    return HeaderSize + synchsafe(header, 6) + ((quint8(header[5]) & 0x10) ? HeaderSize : 0);
}

std::optional<Id3v2Frames> ParseId3v2Frames(const QByteArray& tag)
{
    const qsizetype size = Id3v2TagSize(tag);
    if (size == 0 || size > tag.size())
        return std::nullopt;
    Id3v2Frames result;
    result.version = tag[3];
    if (result.version != 3 && result.version != 4)
        return std::nullopt;
    const quint8 flags = quint8(tag[5]);
    QByteArray body = tag.mid(HeaderSize, synchsafe(tag, 6));
    if (result.version == 3 && (flags & 0x80))
        body = withoutUnsynchronisation(body);
    qsizetype at = 0;
    if (flags & 0x40) {
        if (body.size() < 4)
            return std::nullopt;
        at = result.version == 3 ? 4 + qsizetype(plain(body, 0)) : qsizetype(synchsafe(body, 0));
        if (at > body.size())
            return std::nullopt;
    }
    // The frames end where the bytes no longer make one (zero padding, or what some writers leave
    // in the padding): every reader stops there, and the rest is padding to them.
    while (isFrameId(body, at) && at + HeaderSize <= body.size()) {
        qsizetype frameSize = result.version == 3 ? plain(body, at + 4) : frameSize24(body, at + 4);
        // Some writers put plain sizes into version 2.4 frames; the size that lands on the next
        // frame is the one meant.
        if (result.version == 4 && !frameBoundary(body, at + HeaderSize + frameSize)
            && frameBoundary(body, at + HeaderSize + qsizetype(plain(body, at + 4))))
            frameSize = plain(body, at + 4);
        if (at + HeaderSize + frameSize > body.size())
            break;
        result.frames.append({body.mid(at, 4), body.mid(at, HeaderSize + frameSize)});
        at += HeaderSize + frameSize;
    }
    if (result.version == 4 && (flags & 0x80))
        for (Id3v2Frames::Frame& frame : result.frames)
            frame.bytes = plainFrame24(frame.bytes);
    return result;
}

qsizetype Id3v2Frames::framesSize() const
{
    qsizetype size = 0;
    for (const Frame& frame : frames)
        size += frame.bytes.size();
    return size;
}

QByteArray Id3v2Frames::render(qsizetype size) const
{
    QByteArray tag = QByteArray("ID3", 3) + char(version) + QByteArray(2, '\0') + toSynchsafe(quint32(size - HeaderSize));
    tag.reserve(size);
    for (const Frame& frame : frames)
        tag += frame.bytes;
    tag.append(size - tag.size(), '\0');
    return tag;
}

} // namespace cddb
