#include "platform/tags/id3tagobject.h"

#include "platform/cddb/cddberror.h"
#include "platform/db/connection.h"
#include "platform/files/regularfile.h"
#include "platform/tags/filerewrite.h"
#include "platform/tags/framefactory.h"
#include "platform/tags/id3v2frames.h"
#include "platform/tags/tagchanges.h"
#include "platform/tags/tagfieldtable.h"
#include "platform/tags/taglibtext.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>

namespace cddb {

const char* const UniqueFileIdOwner = "songvault-cddb";

namespace {

// The padding a tag that outgrows its place gets, so that the next few changes fit in place.
constexpr qsizetype GrowthPadding = 1024;
// How much of the audio the check of a new tag reads (beyond the first MPEG frame).
constexpr qint64 CheckedAudio = 16 * 1024;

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

// Opening the catalogue's files, even to read, would drop the connection's locks on them.
void refuseCatalogueFile(const QString& path)
{
    if (db::IsOpenByAConnection(path))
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

QByteArray readAt(int fd, qint64 offset, qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    return bytes;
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

// The frames of the file's ID3v2 tag, whose bytes are `head`. A tag whose bytes TagLib reads
// no frames from is refused: the user saw it as empty, and writing it anew would throw away what
// it holds. So is one where TagLib finds more frames than the bytes divide into.
Id3v2Frames framesOf(TagLib::ID3v2::Tag& tag, const QByteArray& head, const QString& shown)
{
    std::optional<Id3v2Frames> frames;
    const bool version22 = tag.header()->majorVersion() == 2; // a render sets the header's version
    if (Id3v2TagSize(head) == head.size()) {
        if (version22) {
            // TagLib writes no version 2.2: the tag goes on as 2.3, as TagLib renders it.
            const TagLib::ByteVector v3 = tag.render(TagLib::ID3v2::v3);
            frames = ParseId3v2Frames(QByteArray(v3.data(), qsizetype(v3.size())));
        } else {
            frames = ParseId3v2Frames(head);
        }
    }
    const bool holdsBytes = head.mid(10).count('\0') != head.size() - 10;
    if (!frames || (tag.frameList().isEmpty() && holdsBytes))
        unreadableTag(shown);
    if (tag.frameList().size() > uint(frames->frames.size())) {
        if (version22)
            Raise(UnconvertibleTagError, QStringLiteral("The tag of %1 holds frames a version 2.3 tag cannot carry; it is "
                                                        "left as it is.").arg(shown));
        unreadableTag(shown);
    }
    return *frames;
}

// Reads the new start of the file back through TagLib before the file changes: the audio must
// begin where it began after the tag, and every field left alone must read as before.
void check(const QByteArray& head, const QByteArray& audio, qint64 audioOffset, const Id3TagObject& before,
           const QList<TagField>& changed, const QString& shown)
{
    const QByteArray bytes = head + audio;
    TagLib::ByteVectorStream stream(TagLib::ByteVector(bytes.constData(), uint(bytes.size())));
    TagLib::MPEG::File file(&stream, TagFrameFactory::instance(), false);
    bool sound = file.isValid() && file.firstFrameOffset() == head.size() + audioOffset;
    if (sound && !head.isEmpty()) {
        const Id3TagObject after = file.hasID3v2Tag() ? fieldsOf(*file.ID3v2Tag()) : Id3TagObject();
        sound = file.hasID3v2Tag() && qsizetype(file.ID3v2Tag()->header()->completeTagSize()) == head.size();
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
    refuseCatalogueFile(path);
    const Descriptor fd(OpenRegularFile(path, O_RDWR)); // the path may lead elsewhere since the stat
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0)
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be written: %2")
                                   .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    const auto bytesAt = [&](qint64 offset, qint64 size) {
        QByteArray bytes = readAt(fd.get(), offset, size);
        if (bytes.size() != size)
            Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
        return bytes;
    };

    // The tag and the start of the audio are read once and parsed from memory; the rest of the
    // file is not read at all.
    const qint64 tagSize = Id3v2TagSize(bytesAt(0, std::min<qint64>(10, status.st_size)));
    if (tagSize > qint64(status.st_size))
        truncatedFile(shown);
    FileParts before;
    before.head = bytesAt(0, tagSize);
    QByteArray audio = bytesAt(tagSize, std::min(qint64(status.st_size) - tagSize, CheckedAudio));
    const QByteArray start = before.head + audio;
    TagLib::ByteVectorStream stream(TagLib::ByteVector(start.constData(), uint(start.size())));
    TagLib::MPEG::File file(&stream, TagFrameFactory::instance(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() && file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
    qint64 audioOffset = file.isValid() ? file.firstFrameOffset() - tagSize : -1;
    if (audioOffset < 0) {
        // Much else before the audio: TagLib looks for it in the file.
        TagLib::FileStream whole(::dup(fd.get()), true); // closes its own copy of the descriptor
        TagLib::MPEG::File mp3(&whole, TagFrameFactory::instance(), false);
        audioOffset = mp3.isValid() && mp3.firstFrameOffset() >= 0 ? mp3.firstFrameOffset() - tagSize : -1;
        audio = bytesAt(tagSize, std::min(qint64(status.st_size) - tagSize, audioOffset + CheckedAudio));
    }
    if (audioOffset < 0)
        Raise(InvalidFileError, QStringLiteral("The file %1 is not an MP3 file.").arg(shown));
    const Id3TagObject current = tag ? fieldsOf(*tag) : Id3TagObject();
    const QList<TagField> changed = ChangedFields(wanted, asRead ? *asRead : current);
    if (changed.isEmpty())
        return;

    before.bodyFrom = tagSize;
    before.bodyTo = status.st_size;
    if (before.bodyTo - before.bodyFrom >= 128) {
        const QByteArray last = bytesAt(before.bodyTo - 128, 128);
        if (last.startsWith("TAG")) {
            before.tail = last;
            before.bodyTo -= 128;
        }
    }

    if (tagSize > 0 && !tag)
        unreadableTag(shown); // a tag header TagLib does not take for one
    Id3v2Frames frames = tag ? framesOf(*tag, before.head, shown) : Id3v2Frames();
    ApplyToId3v2(frames, wanted, changed);
    QByteArray head;
    // A file without an ID3v2 tag gets one only for a field to hold.
    if (tag || !frames.frames.isEmpty()) {
        const qsizetype needed = 10 + frames.framesSize();
        head = frames.render(needed <= tagSize ? tagSize : needed + GrowthPadding);
    }
    QByteArray tail = before.tail;
    if (!tail.isEmpty())
        ApplyToId3v1(tail, wanted, changed);

    check(head, audio, audioOffset, current, changed, shown);
    ReplaceFileParts(fd.get(), path, before, head, tail);
}

} // namespace

void Id3TagObject::LoadFromFile(const QString& path, int)
{
    const QString shown = QDir::toNativeSeparators(path);
    refuseCatalogueFile(path);
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            notFound(path);
        if (errno == EINVAL)
            Raise(FileAccessError, QStringLiteral("%1 is not a regular file, so it is not read.").arg(shown));
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
    }
    struct stat status {};
    ::fstat(fd, &status);
    TagLib::FileStream stream(fd, true); // closes the descriptor
    TagLib::MPEG::File file(&stream, TagFrameFactory::instance(), false);
    if (!file.isOpen())
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
    *this = Id3TagObject();
    if (!file.hasID3v2Tag()) {
        if (file.firstFrameOffset() < 0)
            Raise(InvalidFileError, QStringLiteral("The file %1 is not an MP3 file.").arg(shown));
        return;
    }
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (qint64(tag->header()->completeTagSize()) > qint64(status.st_size))
        truncatedFile(shown);
    *this = fieldsOf(*tag);
}

void WriteId3Tag(const Id3TagObject& tag, const QString& path) { write(tag, path, nullptr); }

void WriteId3Tag(const Id3TagObject& tag, const QString& path, const Id3TagObject& asRead)
{
    write(tag, path, &asRead);
}

} // namespace cddb
