#include "platform/tags/id3v2frames.h"

#include "platform/tags/framefactory.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2footer.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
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

// The data of a tag as TagLib parses it: `bytes` from `base` (the tag's header left out) up to
// `dataEnd`; TagLib looks for frames from `from` (past an extended header) up to `end` (short of a
// footer). `version` is the header's version byte, which picks TagLib's rules for the frames.
struct FrameArea {
    QByteArray bytes;
    qsizetype base = 0;
    qsizetype from = 0;
    qsizetype end = 0;
    qsizetype dataEnd = 0;
    uint version = 0;
};

// Whether the four bytes at `at` of `data` make a frame id, as TagLib's test of a version 2.4 frame
// size has it; `at` is counted as TagLib counts it, in 32 bits.
bool isFrameIdAt(QByteArrayView data, quint32 at)
{
    if (quint64(at) + 4 > quint64(data.size()))
        return false;
    for (qsizetype i = at; i < qsizetype(at) + 4; ++i) {
        const char c = data[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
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

// Where TagLib (ID3v2::Tag::parse) looks for the frames of the complete tag `tag`: its
// header as TagLib reads it (no data where a size byte has its top bit set), the data made plain
// where a tag of version 2.3 or before is unsynchronised as a whole, an extended header of the
// size TagLib reads skipped, a footer's ten bytes left out. None for a tag shorter than its header
// says.
std::optional<FrameArea> frameArea(const QByteArray& tag)
{
    const qsizetype size = Id3v2TagSize(tag);
    if (size == 0 || size > tag.size())
        return std::nullopt;
    const TagLib::ID3v2::Header header(TagLib::ByteVector(tag.constData(), uint(HeaderSize)));
    const qsizetype dataSize = qsizetype(header.tagSize());
    FrameArea area{tag, HeaderSize, HeaderSize, HeaderSize + dataSize, HeaderSize + dataSize, header.majorVersion()};
    if (header.unsynchronisation() && header.majorVersion() <= 3) {
        area.bytes = withoutUnsynchronisation(QByteArrayView(tag).sliced(HeaderSize, dataSize));
        area.base = area.from = 0;
        area.end = area.dataEnd = area.bytes.size();
    }
    const qsizetype length = area.dataEnd - area.base;
    if (header.extendedHeader()) {
        TagLib::ID3v2::ExtendedHeader extended;
        extended.setData(TagLib::ByteVector(area.bytes.constData() + area.base, uint(std::min<qsizetype>(4, length))));
        // TagLib counts the extended header off both ends: the last frames may go unread.
        if (qsizetype(extended.size()) <= length) {
            area.from += extended.size();
            area.end -= extended.size();
        }
    }
    if (header.footerPresent() && TagLib::ID3v2::Footer::size() <= area.end - area.base)
        area.end -= TagLib::ID3v2::Footer::size();
    return area;
}

// What TagLib's FrameFactory::createFrame makes of the frame at the start of `data` (the tag's data
// from there to its end) in a tag of `version`, and the size of its data as TagLib reads it
// (Frame::Header::setData).
struct FrameHead {
    enum Shape {
        Read,     // TagLib builds it
        Passed,   // TagLib builds nothing there and ends its parse, but the header still says where
                  // the next frame begins: a size of 0, a version 2.4 data length of no data, an id
                  // that is not four of A-Z and 0-9 (iTunes's "TSA "). Other readers go on past it.
        Broken,   // a frame whose size runs past the tag's end, or whose header is cut off: nothing
                  // says where the next begins, and other readers show what there is of it
        NotFrame, // neither an id nor a size: bytes in the padding (a writer's note), which no
                  // reader takes for a frame
    } shape = Broken;
    quint32 size = 0;
};

FrameHead frameHead(QByteArrayView data, uint version)
{
    if (data.size() < qsizetype(TagLib::ID3v2::Frame::headerSize(version)))
        return {};
    quint32 size = 0;
    bool dataLength = false;
    if (version <= 2) {
        size = plain(data, 3, 3);
    } else if (version == 3) {
        size = plain(data, 4);
    } else {
        // Synchsafe, unless a byte has its top bit set (TagLib's SynchData::toUInt).
        size = std::any_of(data.begin() + 4, data.begin() + 8, [](char c) { return quint8(c) & 0x80; })
                   ? plain(data, 4)
                   : synchsafe(data, 4);
        // TagLib takes a plain size where the synchsafe one lands on no frame id and the plain one does.
        if (size > 127 && !isFrameIdAt(data, size + 10) && isFrameIdAt(data, plain(data, 4) + 10))
            size = plain(data, 4);
        dataLength = quint8(data[9]) & 0x01;
    }
    QByteArrayView id = data.first(version <= 2 ? 3 : 4);
    if (version == 3 && id[3] == '\0')
        id = id.first(3); // a version 2.2 frame in a version 2.3 tag, which TagLib reads
    const bool named = std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    // TagLib compares the size of the data with that of the header and the data: a frame may run
    // past the end by its header's size, and is built of what there is.
    if (size > quint64(data.size()))
        return {named ? FrameHead::Broken : FrameHead::NotFrame, size};
    if (size <= (dataLength ? 4u : 0u) || !named)
        return {FrameHead::Passed, size};
    return {FrameHead::Read, size};
}

// How a walk of a tag's frames ended, and where.
struct WalkEnd {
    enum How {
        Bound,   // at the end TagLib looks to (short of the data's end where it took an extended
                 // header's or a footer's size off), or past it
        Padding, // at a zero byte, or bytes that are no frame
        Broken,  // at a frame nothing says the end of, or past the data's end after one that ran on
        Stopped, // where the caller asked
    } how = Bound;
    qsizetype at = 0;
};

// Calls `onFrame(at, size, read)` for each frame of the tag, `at` where it starts in `area.bytes`,
// `size` its header and data (which may run past the data, where TagLib builds it of what there is)
// and `read` whether the read builds it: each frame TagLib 1.13's parse builds, and those after a
// frame where it ends its parse though the frame's header says where the next begins, which other
// readers read (the frame itself is passed over, `read` false). Stops early where `onFrame`
// returns false. Every count of what the read builds, and the save's list of frames, follow this
// walk.
template <typename OnFrame>
WalkEnd walkFrames(const FrameArea& area, OnFrame onFrame)
{
    const quint32 header = TagLib::ID3v2::Frame::headerSize(area.version);
    const QByteArrayView data = QByteArrayView(area.bytes).sliced(area.base, area.dataEnd - area.base);
    const quint32 length = quint32(area.end - area.base);
    quint32 position = quint32(area.from - area.base);
    // In 32 bits, as TagLib has it: for data shorter than a frame header the bound wraps, and the
    // bytes past the data read as zeros.
    while (position < length - header) {
        if (position >= data.size() || data[position] == '\0')
            return {WalkEnd::Padding, area.base + qsizetype(position)};
        const FrameHead head = frameHead(data.sliced(position), area.version);
        if (head.shape == FrameHead::NotFrame)
            return {WalkEnd::Padding, area.base + qsizetype(position)};
        if (head.shape == FrameHead::Broken)
            return {WalkEnd::Broken, area.base + qsizetype(position)};
        if (!onFrame(area.base + qsizetype(position), qsizetype(header) + head.size, head.shape == FrameHead::Read))
            return {WalkEnd::Stopped, area.base + qsizetype(position)};
        position += header + head.size;
        if (position > data.size())
            return {WalkEnd::Broken, area.dataEnd};
    }
    return {WalkEnd::Bound, area.base + qsizetype(position)};
}

// Whether a save that writes back the frames of the walk that ended at `end` would lose bytes of the
// tag: a frame that runs past the tag's data, or that nothing says the end of, and what follows it;
// more than padding where TagLib does not look, which may be frames other readers show.
bool skipsBytes(const FrameArea& area, const WalkEnd& end)
{
    if (end.how == WalkEnd::Broken)
        return true;
    return end.how == WalkEnd::Bound && end.at < area.dataEnd
           && QByteArrayView(area.bytes).sliced(end.at, area.dataEnd - end.at).count('\0') != area.dataEnd - end.at;
}

// Where the text at `at` of a frame's data ends (Frame::readStringField): after the delimiter of
// `width` zero bytes that ends it, looked for at every `align` bytes; -1 where none does.
qsizetype afterText(QByteArrayView data, qsizetype at, qsizetype width, qsizetype align)
{
    for (qsizetype i = at; i + width <= data.size(); i += align)
        if (data[i] == '\0' && (width == 1 || data[i + 1] == '\0'))
            return i + width;
    return -1;
}

// The texts a text frame's data `data` splits into (TextIdentificationFrame::parseFields) past the
// first: one at each delimiter, which TagLib builds an object for, an empty piece too.
qsizetype splitTexts(QByteArrayView data)
{
    if (data.size() < 2)
        return 0;
    const quint8 encoding = quint8(data[0]);
    const qsizetype width = encoding == TagLib::String::UTF16 || encoding == TagLib::String::UTF16BE
                                    || encoding == TagLib::String::UTF16LE ? 2 : 1;
    const qsizetype align = encoding == TagLib::String::Latin1 || encoding == TagLib::String::UTF8 ? 1 : 2;
    QByteArrayView text = data.sliced(1);
    // Zero bytes at the end are stripped first.
    qsizetype length = text.size();
    while (length > 0 && text[length - 1] == '\0')
        --length;
    text = text.first(std::min(text.size(), (length + align - 1) / align * align));
    qsizetype texts = 0;
    for (qsizetype at = afterText(text, 0, width, align); at >= 0; at = afterText(text, at, width, align))
        ++texts;
    return texts;
}

// The timed texts of a synchronised lyrics frame's data `data` (SynchronizedLyricsFrame::parseFields):
// each a text, then four bytes of time; where no delimiter ends the text, the four bytes alone. For
// each of those TagLib searches the rest of the frame for a delimiter, so a frame of a few hundred
// kilobytes without one took seconds: each kilobyte searched is counted as one more. The delimiter
// is two zero bytes for the UTF-16 encodings, one for any other byte (Frame::textDelimiter).
qsizetype synchedTexts(QByteArrayView data)
{
    if (data.size() < 7)
        return 0;
    const quint8 encoding = quint8(data[0]);
    const qsizetype width = encoding == TagLib::String::UTF16 || encoding == TagLib::String::UTF16BE
                                    || encoding == TagLib::String::UTF16LE ? 2 : 1;
    qsizetype at = afterText(data, 6, width, width); // the description
    if (at < 0)
        return 0;
    qsizetype texts = 0;
    while (at < data.size()) {
        const qsizetype after = afterText(data, at, width, width);
        if (after < 0) { // and none further on either
            const qint64 rest = data.size() - at;
            const qint64 timed = rest / 4;
            const qint64 searched = timed * rest - 4 * timed * (timed - 1) / 2;
            return texts + qsizetype(timed + searched / 1024);
        }
        if (after + 4 > data.size())
            break;
        at = after + 4;
        ++texts;
    }
    return texts;
}

// How the factory takes the frames of a tag of one version (TagFrameFactory::take), asked once for
// each id and flags: asking builds a frame header, which for each of a hundred thousand frames would
// cost more than the count.
class FrameTakings {
public:
    FrameTakings(uint version, const TagFrameFactory& factory) : version_(version), factory_(factory) {}

    // The frame whose header stands at the start of `frame`.
    const TagFrameFactory::Taking& of(QByteArrayView frame)
    {
        const qsizetype headerSize = TagLib::ID3v2::Frame::headerSize(version_);
        quint64 key = version_ >= 3 ? quint8(frame[9]) : 0;
        for (qsizetype i = 0; i < (version_ <= 2 ? 3 : 4); ++i)
            key = (key << 8) | quint8(frame[i]);
        auto known = known_.find(key);
        if (known == known_.end())
            known = known_.emplace(key, factory_.take(TagLib::ByteVector(frame.data(), uint(headerSize)), version_)).first;
        return known->second;
    }

    uint version() const { return version_; }

private:
    uint version_;
    const TagFrameFactory& factory_;
    std::unordered_map<quint64, TagFrameFactory::Taking> known_;
};

// What TagLib builds of the frame `frame` (one it builds) besides the frame itself, read as
// ReadableFrame has it read: the texts of a text frame, the timed texts of synchronised lyrics, the
// events of event timing codes; each takes an object of its own, so a frame of millions of them
// costs what millions of frames cost. The bytes are counted as they stand: unsynchronisation only
// takes zero bytes out.
qsizetype partsOf(QByteArrayView frame, FrameTakings& takings)
{
    const uint version = takings.version();
    const qsizetype headerSize = TagLib::ID3v2::Frame::headerSize(version);
    const quint8 format = version >= 3 ? quint8(frame[9]) : 0;
    // What the flags put before the data, which ReadableFrame takes off.
    const qsizetype from = headerSize + (format & (version == 3 ? 0x20 : 0x40) ? 1 : 0)
                           + (version >= 4 && (format & 0x01) ? 4 : 0);
    if (frame.size() < from + 3) // too short for any part
        return 0;
    const TagFrameFactory::Taking& taking = takings.of(frame);
    if (!taking.built)
        return 0;
    const TagLib::ByteVector& id = taking.id;
    const QByteArrayView data = frame.sliced(from);
    if (id.startsWith("T") || id == "WFED" || id == "MVNM" || id == "MVIN" || id == "GRP1")
        return splitTexts(data);
    if (id == "SYLT")
        return synchedTexts(data);
    if (id == "ETCO") // a byte of type and four of time each, after one of format
        return data.size() > 5 ? (data.size() - 5 + 4) / 5 : 0;
    return 0;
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

// Whether TagLib misreads the data of a frame of `version` whose format flags are `format`: a
// grouped frame's group byte it takes for the start of the data; the data length a version 2.4
// frame gives it takes for the length of the data it reads, through the frames after it to the end
// of the tag, where each text frame would hold the rest of the tag again.
bool misread(quint8 format, int version)
{
    return (format & (version == 4 ? 0x40 : 0x20)) || (version == 4 && (format & 0x01));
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

// The ids of the frames of `tag` the read builds (`read`) or passes over.
QList<QByteArray> frameIds(const QByteArray& tag, bool read)
{
    QList<QByteArray> ids;
    const std::optional<FrameArea> area = frameArea(tag);
    if (area)
        walkFrames(*area, [&](qsizetype at, qsizetype, bool built) {
            if (built == read)
                ids << area->bytes.mid(at, area->version <= 2 ? 3 : 4);
            return true;
        });
    return ids;
}

} // namespace

Id3v2Frames::Frame Id3v2Frames::Frame::of(const QByteArray& bytes, const QByteArray& readId)
{
    return {bytes.left(4), readId, bytes, 0, bytes.size()};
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

bool Id3v2SkipsFrames(const QByteArray& tag)
{
    const std::optional<FrameArea> area = frameArea(tag);
    return area && skipsBytes(*area, walkFrames(*area, [](qsizetype, qsizetype, bool) { return true; }));
}

std::optional<Id3v2Frames> ParseId3v2Frames(const QByteArray& tag)
{
    const std::optional<FrameArea> area = frameArea(tag);
    if (!area || (area->version != 3 && area->version != 4))
        return std::nullopt;
    Id3v2Frames result;
    result.version = int(area->version);
    FrameTakings takings(area->version, *TagFrameFactory::instance());
    bool whole = true;
    const WalkEnd end = walkFrames(*area, [&](qsizetype at, qsizetype size, bool read) {
        // A frame TagLib builds of fewer bytes than it has cannot be written back as it was.
        whole = at + size <= area->dataEnd;
        if (!whole)
            return false;
        const QByteArrayView frame = QByteArrayView(area->bytes).sliced(at, size);
        const TagLib::ByteVector& readId = read ? takings.of(frame).id : TagLib::ByteVector();
        result.frames.append({area->bytes.mid(at, 4), QByteArray(readId.data(), readId.size()), area->bytes, at, size});
        return true;
    });
    if (!whole || skipsBytes(*area, end))
        return std::nullopt;
    if (result.version == 4 && (quint8(tag[5]) & 0x80))
        for (Id3v2Frames::Frame& frame : result.frames)
            frame = Id3v2Frames::Frame::of(plainFrame24(frame.bytes()), frame.readId);
    return result;
}

bool Id3v2HoldsMoreFrames(const QByteArray& tag, qsizetype limit, const TagFrameFactory& factory)
{
    const std::optional<FrameArea> area = frameArea(tag);
    qsizetype count = 0;
    if (!area)
        return false;
    FrameTakings takings(area->version, factory);
    // A frame the read passes over costs the save a place in its list, as any other.
    walkFrames(*area, [&](qsizetype at, qsizetype size, bool read) {
        const QByteArrayView frame = QByteArrayView(area->bytes).sliced(at, std::min(size, area->dataEnd - at));
        count += 1 + (read ? partsOf(frame, takings) : 0);
        return count <= limit;
    });
    return count > limit;
}

QList<QByteArray> Id3v2FrameIds(const QByteArray& tag) { return frameIds(tag, true); }

QList<QByteArray> Id3v2PassedFrameIds(const QByteArray& tag) { return frameIds(tag, false); }

void BuildId3v2Frames(TagLib::ID3v2::Tag& into, const TagLib::ByteVector& bytes, const TagFrameFactory& factory)
{
    const QByteArray tag = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    const std::optional<FrameArea> area = frameArea(tag);
    if (!area)
        return;
    // TagLib reads each frame from its start to the end of the tag's data, as in its own parse:
    // a version 2.4 frame's size may depend on what follows it.
    const TagLib::ByteVector data = area->bytes.constData() == tag.constData()
                                            ? bytes.mid(0, uint(area->dataEnd))
                                            : TagLib::ByteVector(area->bytes.constData(), uint(area->dataEnd));
    const int version = area->version == 3 ? 3 : 4; // above 4, TagLib reads the frames as version 2.4's
    const bool unsynchronised24 = area->version >= 4 && into.header()->unsynchronisation();
    // A frame made readable stands alone, in a tag of no flags: its unsynchronisation is undone.
    TagLib::ID3v2::Header plainHeader;
    plainHeader.setMajorVersion(area->version);
    walkFrames(*area, [&](qsizetype at, qsizetype size, bool read) {
        if (!read)
            return true;
        TagLib::ID3v2::Frame* frame = nullptr;
        if (area->version >= 3 && misread(quint8(area->bytes[at + 9]), version)) {
            const QByteArrayView whole = QByteArrayView(area->bytes).sliced(at, std::min(size, area->dataEnd - at));
            const QByteArray plain = unsynchronised24 ? plainFrame24(whole) : whole.toByteArray();
            const std::optional<QByteArray> readable = ReadableFrame(plain, version);
            const QByteArray& lone = readable ? *readable : plain;
            frame = factory.createFrame(TagLib::ByteVector(lone.constData(), uint(lone.size())), &plainHeader);
        } else {
            frame = factory.createFrame(data.mid(uint(at), uint(area->dataEnd - at)), into.header());
        }
        // A frame that is nothing once made readable (a grouped frame of its group byte alone) is
        // passed over as any other the read does not build; the frames after it are read.
        if (frame && frame->size() > 0)
            into.addFrame(frame);
        else
            delete frame;
        return true;
    });
    factory.rebuildAggregateFrames(&into);
}

std::optional<QByteArray> ReadableFrame(QByteArrayView frame, int version, qsizetype inflateUpTo)
{
    const quint8 format = quint8(frame[9]);
    const quint8 groupFlag = version == 4 ? 0x40 : 0x20;
    const quint8 compressFlag = version == 4 ? 0x08 : 0x80;
    const bool grouped = format & groupFlag;
    const bool compressed = format & compressFlag;
    const bool encrypted = format & (version == 4 ? 0x04 : 0x40);
    const bool dataLength = version == 4 && (format & 0x01);
    const bool inflating = compressed && inflateUpTo > 0;
    // TagLib keeps compressed and encrypted frames unread, as they stand.
    if (!inflating && (compressed || encrypted || !misread(format, version)))
        return frame.toByteArray();
    if (encrypted)
        return std::nullopt;
    // What the flags put before the data: version 2.3 the inflated size, then the group byte;
    // version 2.4 the group byte, then the data length.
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
