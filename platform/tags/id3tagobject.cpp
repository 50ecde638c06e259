#include "platform/tags/id3tagobject.h"

#include "platform/cddb/cddberror.h"
#include "platform/files/regularfile.h"
#include "platform/tags/filerewrite.h"
#include "platform/tags/framelessstart.h"
#include "platform/tags/framefactory.h"
#include "platform/tags/id3v2frames.h"
#include "platform/tags/tagchanges.h"
#include "platform/tags/tagfieldtable.h"
#include "platform/tags/tagplace.h"
#include "platform/tags/taglibtext.h"
#include "platform/tags/version22.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/tfilestream.h>

namespace cddb {

const char* const UniqueFileIdOwner = "songvault-cddb";

namespace {

// The padding a tag that outgrows its place gets, so that the next few changes fit in place.
constexpr qsizetype GrowthPadding = 1024;
// How much of the audio the check of a new tag reads (beyond the first MPEG frame).
constexpr qint64 CheckedAudio = 16 * 1024;
// More frames than any real tag holds (a tag holds tens, a long audio book's chapters a few
// thousand). TagLib builds an object of some hundred bytes for each frame, so a tag of millions of
// tiny frames would take gigabytes; such a tag is refused before TagLib reads it.
constexpr qsizetype MaxFrames = 100000;

Id3TagObject fieldsOf(const TagLib::ID3v2::Tag& tag)
{
    Id3TagObject t;
    for (const TagFieldInfo& field : TagFieldTable)
        t.*field.member = FieldOf(tag, field);
    return t;
}

[[noreturn]] void notFound(const QString& path)
{
    Raise(FileAccessError, QStringLiteral("The file %1 cannot be found.").arg(QDir::toNativeSeparators(path)));
}

// The door refused to open it (EBUSY): opening the catalogue's files, even to read, would drop the
// connection's locks on them.
[[noreturn]] void catalogueFile(const QString& path)
{
    Raise(CatalogueFileError, QStringLiteral("The file %1 is the catalogue that is open, or a file that belongs to "
                                             "it; its tag is neither read nor written.")
                                  .arg(QDir::toNativeSeparators(path)));
}

[[noreturn]] void truncatedFile(const QString& shown)
{
    Raise(InvalidFileError, QStringLiteral("The file %1 is truncated: its tag runs past its end.").arg(shown));
}

[[noreturn]] void unreadableTag(const QString& shown)
{
    Raise(UnreadableTagError, QStringLiteral("The tag of %1 cannot be read; it is left as it is.").arg(shown));
}

[[noreturn]] void oversizedTag(const QString& shown)
{
    Raise(OversizedTagError, QStringLiteral("The tag of %1 is too large to be read; it is left as it is.").arg(shown));
}

// A version 2.2 tag that is read, but whose save builds too much to convert it.
[[noreturn]] void oversizedConversion(const QString& shown)
{
    Raise(OversizedConversionError, QStringLiteral("The tag of %1 is read, but it is too large to be converted to "
                                                   "version 2.3, as a save writes it; it is left as it is.").arg(shown));
}

// The tag `tag` of the file shown as `shown`, refused when it holds more frames than any real tag
// as the read has TagLib build them.
void refuseCrowdedTag(const QByteArray& tag, const QString& shown)
{
    if (Id3v2HoldsMoreFrames(tag, MaxFrames, *TagFrameFactory::instance()))
        oversizedTag(shown);
}

// After a read that ran out of memory: the many small blocks of the frames freed stay with the
// allocator, resident, until it is told to hand them back.
void giveMemoryBack() { ::malloc_trim(0); }

bool readInto(int fd, qint64 offset, char* to, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, to + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readAt(int fd, qint64 offset, qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    return readInto(fd, offset, bytes.data(), size) ? bytes : QByteArray();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// TagLib's rule of what makes an MPEG frame reads through a TagLib::File.
class PlainFile : public TagLib::File {
public:
    explicit PlainFile(TagLib::IOStream* stream) : File(stream) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// What a search of the open file finds first from where it starts: an MPEG frame, as TagLib's
// MPEG::File finds one (a frame sync, then a header TagLib's own test takes for a frame's), or an
// ID3v2 tag where the search looks for one too; `at` -1 for neither.
struct Found {
    qint64 at = -1;
    bool tag = false;
};

Found firstFrameOrTag(int fd, qint64 from, qint64 fileSize, bool tags)
{
    constexpr qint64 Block = 4096;
    std::unique_ptr<TagLib::FileStream> stream;
    std::unique_ptr<PlainFile> file;
    const auto isFrame = [&](qint64 at) {
        if (!file) {
            stream = std::make_unique<TagLib::FileStream>(::dup(fd), true); // closes its own copy
            file = std::make_unique<PlainFile>(stream.get());
        }
        return TagLib::MPEG::Header(file.get(), long(at), true).isValid();
    };
    for (qint64 at = from; at < fileSize; at += Block) {
        // Three bytes more, for an id or frame sync across the end of the block.
        const QByteArray bytes = readAt(fd, at, std::min(Block + 3, fileSize - at));
        if (bytes.isEmpty())
            break;
        const qsizetype end = std::min<qsizetype>(Block, bytes.size());
        for (qsizetype i = 0; i < end; ++i) {
            if (tags && bytes[i] == 'I' && QByteArrayView(bytes).sliced(i).startsWith("ID3"))
                return {at + i, true};
            // The frame sync as TagLib looks for it (eleven bits set, the second byte not 0xFF).
            const quint8 next = i + 1 < bytes.size() ? quint8(bytes[i + 1]) : 0;
            if (quint8(bytes[i]) == 0xFF && next != 0xFF && (next & 0xE0) == 0xE0 && isFrame(at + i))
                return {at + i, false};
        }
    }
    return {};
}

} // namespace

TagPlace TagPlaceOf(int fd, qint64 fileSize)
{
    const Found found = firstFrameOrTag(fd, 0, fileSize, true);
    TagPlace place;
    place.audio = found.at >= 0 && !found.tag;
    if (found.tag) {
        place.offset = found.at;
        const QByteArray header = readAt(fd, place.offset, std::min<qint64>(10, fileSize - place.offset));
        place.size = Id3v2TagSize(header);
        const qint64 end = place.offset + place.size;
        if (place.size > 0 && end + 10 <= fileSize && Id3v2FooterFollows(header, readAt(fd, end, 10)))
            place.size += 10;
    }
    return place;
}

qint64 Id3v1PlaceOf(int fd, qint64 fileSize)
{
    constexpr qint64 TagSize = 128;
    const qint64 at = fileSize - TagSize;
    if (at < 0 || !readAt(fd, at, 3).startsWith("TAG"))
        return -1;
    return at >= 3 && readAt(fd, at - 3, 8) == "APETAGEX" ? -1 : at;
}

namespace {

// Bytes TagLib reads from, a tag first: their own bytes seen without a copy.
const char* bytesOf(const TagLib::ByteVector& bytes) { return bytes.data(); }

// The bytes of the tag at `place` of the open file. Every tag is counted here before TagLib parses
// it, wherever in the file it is: one of more frames than any real tag is refused, as is one that
// runs past the end of the file.
TagLib::ByteVector boundedTag(int fd, const TagPlace& place, qint64 fileSize, const QString& shown)
{
    if (place.offset + place.size > fileSize)
        truncatedFile(shown);
    TagLib::ByteVector bytes{uint(place.size), char(0)};
    if (!readInto(fd, place.offset, bytes.data(), place.size))
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
    refuseCrowdedTag(QByteArray::fromRawData(bytesOf(bytes), qsizetype(place.size)), shown);
    return bytes;
}

// A tag parsed from its bytes, header first (BuildId3v2Frames). TagLib's own read parses a tag
// inside the constructor of its tag object; running out of memory there leaves every frame built
// so far allocated for good, as the object's destructor never runs. Here the tag object is whole
// before its frames are built, so a failed parse frees them.
class ParsedTag : public TagLib::ID3v2::Tag {
public:
    explicit ParsedTag(const TagLib::ByteVector& bytes, TagFrameFactory* factory = TagFrameFactory::instance())
        : Tag(nullptr, 0, factory)
    {
        header()->setData(bytes.mid(0, TagLib::ID3v2::Header::size()));
        BuildId3v2Frames(*this, bytes, *factory);
    }
};

// The frames of the file's ID3v2 tag, whose bytes are `head`. A tag whose bytes hold no frame the
// read builds or passes over is refused: the user saw it as empty, and writing it anew would throw
// away what it holds. So is one where TagLib finds more frames than the bytes divide into.
Id3v2Frames framesOf(TagLib::ID3v2::Tag& tag, const QByteArray& head, const QString& shown)
{
    // Whatever the version, a save writes back the frames of the read's walk: what it never reached
    // would be lost.
    if (Id3v2SkipsFrames(head))
        Raise(TagEndUnreadError, QStringLiteral("The tag of %1 holds frames at its end that are not read: it is "
                                                "read, but a change to it is not saved.").arg(shown));
    std::optional<Id3v2Frames> frames;
    const bool version22 = tag.header()->majorVersion() == 2; // a render sets the header's version
    if (version22) {
        // TagLib writes no version 2.2: the tag goes on as 2.3, as TagLib renders it, with the
        // frames TagLib does not render though version 2.3 has them.
        const TagLib::ByteVector v3 = tag.render(TagLib::ID3v2::v3);
        frames = ParseId3v2Frames(QByteArray(v3.data(), qsizetype(v3.size())));
        if (frames)
            AddVersion23Frames(tag, *frames);
    } else {
        frames = ParseId3v2Frames(head);
    }
    // Asked only where it decides: it walks the tag once more.
    const auto passes = [&] { return !Id3v2PassedFrameIds(head).isEmpty(); };
    // Counted where the bytes stand: a copy of the tag would cost its size again.
    const bool holdsBytes = std::count(head.constBegin() + 10, head.constEnd(), '\0') != head.size() - 10;
    if (!frames || (tag.frameList().isEmpty() && holdsBytes && !passes()))
        unreadableTag(shown);
    // A version 2.2 frame the read passes over has no version 2.3 form the render gives it.
    if (tag.frameList().size() > uint(frames->frames.size()) || (version22 && passes())) {
        if (version22) {
            const QString uncarried = UncarriedFrames(tag, *frames, head).join(QStringLiteral(", "));
            Raise(UnconvertibleTagError,
                  QStringLiteral("The tag of %1 holds frames a version 2.3 tag cannot carry (%2); it is left as it is.")
                      .arg(shown, uncarried),
                  uncarried);
        }
        unreadableTag(shown);
    }
    return *frames;
}

// Reads the new start of the file (`start`, whose tag takes its first `headSize` bytes) back through
// TagLib before the file changes: the audio must begin where it began after the tag, and every field
// left alone must read as before.
void check(const TagLib::ByteVector& start, qsizetype headSize, qint64 audioOffset, const Id3TagObject& before,
           const QList<TagField>& changed, const QString& shown)
{
    FramelessStart stream(start, long(headSize));
    TagLib::MPEG::File file(&stream, TagFrameFactory::instance(), false);
    bool sound = file.isValid() && file.nextFrameOffset(headSize) == headSize + audioOffset;
    if (sound && headSize > 0) {
        sound = file.hasID3v2Tag() && qsizetype(file.ID3v2Tag()->header()->completeTagSize()) == headSize;
        const Id3TagObject after = sound ? fieldsOf(ParsedTag(start)) : Id3TagObject();
        for (TagField field : TagFields())
            sound = sound && (changed.contains(field) || after.*field == before.*field);
    }
    if (!sound)
        Raise(InvalidFileError, QStringLiteral("The tag of %1 cannot be written without changing its audio or "
                                               "its other fields.").arg(shown));
}

void write(const Id3TagObject& wanted, const QString& path, const Id3TagObject* asRead)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Through a symbolic link the tag goes into the file the link leads to; the link stays.
    const QByteArray given = QFile::encodeName(path);
    struct stat status {};
    if (::stat(given.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        notFound(path);
    // The owner's write permission is the file's read-only mark, which counts for every user.
    if (!(status.st_mode & S_IWUSR))
        Raise(FileAccessError, QStringLiteral("The file %1 is read-only.").arg(shown));
    const Descriptor fd(OpenRegularFile(path, O_RDWR)); // the path may lead elsewhere since the stat
    if (fd.get() < 0 && errno == EBUSY)
        catalogueFile(path);
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0)
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be written: %2")
                                   .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    const qint64 fileSize = status.st_size;

    // Everything up to the write is read and made in memory: running out of it there leaves the
    // file as it was.
    TagLib::ByteVector start; // the tag and the start of the audio as read
    TagLib::ByteVector after; // the new tag and the same audio
    qsizetype headSize = 0;
    FileParts before;
    QByteArray tail;
    bool converting = false; // a version 2.2 tag, read, goes on as version 2.3
    try {
        // The tag and the start of the audio are read once, into the one buffer TagLib parses and the
        // frames that stay refer to; the rest of the file is not read at all.
        const TagPlace place = TagPlaceOf(fd.get(), fileSize);
        if (place.offset > 0) {
            // A tag after other bytes is read where TagLib finds it, but a save writes a tag at the
            // start only: such a tag is never written over.
            const TagLib::ByteVector bytes = boundedTag(fd.get(), place, fileSize, shown);
            const Id3TagObject current = fieldsOf(ParsedTag(bytes));
            if (!ChangedFields(wanted, asRead ? *asRead : current).isEmpty())
                Raise(TagAfterOtherBytesError,
                      QStringLiteral("The tag of %1 follows other bytes at the start of the file: it is read, but a "
                                     "change to it is not saved.").arg(shown));
            return;
        }
        const qint64 tagSize = place.size;
        if (tagSize > fileSize)
            truncatedFile(shown);
        qint64 audioOffset = -1; // where the audio begins after the tag
        // TagLib finds the tag's place and the audio in what was read, and builds no frame there:
        // the frames are the ParsedTag's below, which a parse that runs out of memory frees.
        std::unique_ptr<FramelessStart> stream;
        std::unique_ptr<TagLib::MPEG::File> file;
        const auto readStart = [&](qint64 audioSize) {
            file.reset();
            stream.reset();
            start = TagLib::ByteVector(uint(tagSize + audioSize));
            if (!readInto(fd.get(), 0, start.data(), tagSize + audioSize))
                Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
            if (tagSize > 0)
                refuseCrowdedTag(QByteArray::fromRawData(bytesOf(start), tagSize), shown);
            stream = std::make_unique<FramelessStart>(start, long(tagSize));
            file = std::make_unique<TagLib::MPEG::File>(stream.get(), TagFrameFactory::instance(), false);
            audioOffset = file->isValid() ? file->nextFrameOffset(tagSize) - tagSize : -1;
        };
        readStart(std::min(fileSize - tagSize, CheckedAudio));
        if (audioOffset < 0) {
            // Much else before the audio: it is looked for in the file as TagLib looks for it,
            // without TagLib's reading the file's tags.
            const qint64 offset = firstFrameOrTag(fd.get(), tagSize, fileSize, false).at;
            if (offset >= tagSize) {
                readStart(std::min(fileSize - tagSize, offset - tagSize + CheckedAudio));
                audioOffset = offset - tagSize;
            }
        }
        if (audioOffset < 0)
            Raise(InvalidFileError, QStringLiteral("The file %1 is not an MP3 file.").arg(shown));
        std::optional<ParsedTag> parsed;
        bool unconvertible = false;
        if (file->isValid() && file->hasID3v2Tag()) {
            // TagLib writes no version 2.2: the tag goes on as 2.3 as TagLib renders its frames,
            // which it renders only where it built them, so the save builds every frame. A tag that
            // holds more of them than any real tag is built as the read builds it, which tells
            // whether the save writes at all.
            const bool version22 = bytesOf(start)[3] == 2;
            unconvertible = version22 && Id3v2HoldsMoreFrames(QByteArray::fromRawData(bytesOf(start), tagSize),
                                                              MaxFrames, *TagFrameFactory::converting());
            converting = version22 && !unconvertible;
            parsed.emplace(start, converting ? TagFrameFactory::converting() : TagFrameFactory::instance());
        }
        TagLib::ID3v2::Tag* tag = parsed ? &*parsed : nullptr;
        const Id3TagObject current = tag ? fieldsOf(*tag) : Id3TagObject();
        const QList<TagField> changed = ChangedFields(wanted, asRead ? *asRead : current);
        if (changed.isEmpty())
            return;
        if (unconvertible)
            oversizedConversion(shown);

        before.head = QByteArray::fromRawData(bytesOf(start), tagSize);
        before.bodyFrom = tagSize;
        before.bodyTo = fileSize;
        // The ID3v1 tag TagLib would see, never one inside the audio read after the ID3v2 tag.
        const qint64 id3v1 = Id3v1PlaceOf(fd.get(), fileSize);
        if (id3v1 >= before.bodyFrom) {
            before.tail = readAt(fd.get(), id3v1, fileSize - id3v1);
            if (before.tail.isEmpty())
                Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
            before.bodyTo = id3v1;
        }

        if (tagSize > 0 && !tag)
            unreadableTag(shown); // a tag header TagLib does not take for one
        Id3v2Frames frames = tag ? framesOf(*tag, before.head, shown) : Id3v2Frames();
        // The frames stand in the bytes read: TagLib's, and its copy of the tag, are not held
        // through the check's own parse.
        const bool tagged = tag != nullptr;
        parsed.reset();
        ApplyToId3v2(frames, wanted, changed);
        // A file without an ID3v2 tag gets one only for a field to hold.
        if (tagged || !frames.frames.isEmpty()) {
            const qsizetype needed = 10 + frames.framesSize();
            headSize = needed <= tagSize ? tagSize : needed + GrowthPadding;
        }
        // The new start of the file: the new tag, then the audio read after the old one.
        const qsizetype audioSize = qsizetype(start.size()) - tagSize;
        after = TagLib::ByteVector(uint(headSize + audioSize));
        char* const to = after.data();
        if (headSize > 0)
            frames.render(to, headSize);
        std::memcpy(to + headSize, bytesOf(start) + tagSize, size_t(audioSize));
        tail = before.tail;
        if (!tail.isEmpty())
            ApplyToId3v1(tail, wanted, changed);

        check(after, headSize, audioOffset, current, changed, shown);
    } catch (const std::bad_alloc&) {
        giveMemoryBack();
        if (converting)
            oversizedConversion(shown);
        oversizedTag(shown);
    }
    ReplaceFileParts(fd.get(), path, before, QByteArray::fromRawData(bytesOf(after), headSize), tail);
}

void load(Id3TagObject& tag, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const Descriptor fd(OpenRegularFile(path, O_RDONLY));
    if (fd.get() < 0) {
        if (errno == EBUSY)
            catalogueFile(path);
        if (errno == ENOENT)
            notFound(path);
        if (errno == EINVAL)
            Raise(FileAccessError, QStringLiteral("%1 is not a regular file, so it is not read.").arg(shown));
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
    }
    struct stat status {};
    ::fstat(fd.get(), &status);
    tag = Id3TagObject();
    const TagPlace place = TagPlaceOf(fd.get(), status.st_size);
    if (place.offset < 0 && !place.audio)
        Raise(InvalidFileError, QStringLiteral("The file %1 is not an MP3 file.").arg(shown));
    if (place.size == 0)
        return;
    const TagLib::ByteVector bytes = boundedTag(fd.get(), place, status.st_size, shown);
    tag = fieldsOf(ParsedTag(bytes));
}

} // namespace

void Id3TagObject::LoadFromFile(const QString& path, int)
{
    // Running out of memory while one file is read is that file's failure, not the program's end.
    try {
        load(*this, path);
    } catch (const std::bad_alloc&) {
        *this = Id3TagObject();
        giveMemoryBack();
        oversizedTag(QDir::toNativeSeparators(path));
    }
}

void WriteId3Tag(const Id3TagObject& tag, const QString& path) { write(tag, path, nullptr); }

void WriteId3Tag(const Id3TagObject& tag, const QString& path, const Id3TagObject& asRead)
{
    write(tag, path, &asRead);
}

} // namespace cddb
