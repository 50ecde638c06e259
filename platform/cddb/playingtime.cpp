#include "platform/cddb/playingtime.h"

#include "platform/tags/framefactory.h"
#include "platform/tags/tagplace.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>
#include <taglib/apefooter.h>
#include <taglib/apetag.h>
#include <taglib/id3v2header.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>

namespace cddb {

namespace {

// The bytes of an open file from one offset to another, as a stream TagLib reads from. It stays
// closed until it is given its bytes: TagLib's MPEG::File looks for tags, and parses every one it
// finds, only in a stream that is open when the file is made.
class AudioBytes : public TagLib::IOStream {
public:
    explicit AudioBytes(int fd) : fd_(fd) {}

    void open(qint64 from, qint64 to)
    {
        from_ = from;
        size_ = std::max<qint64>(0, to - from);
        at_ = 0;
        open_ = true;
    }

    // Up to `length` bytes of the file itself at `offset`, fewer at its end or where it cannot be read.
    TagLib::ByteVector readAt(qint64 offset, qint64 length) const
    {
        TagLib::ByteVector bytes(uint(std::max<qint64>(0, length)), '\0');
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pread(fd_, bytes.data() + done, size_t(length - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        bytes.resize(uint(done));
        return bytes;
    }

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        if (!open_)
            return {};
        const TagLib::ByteVector bytes = readAt(from_ + at_, std::clamp<qint64>(size_ - at_, 0, qint64(length)));
        at_ += bytes.size();
        return bytes;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return open_; }
    void seek(long offset, Position p) override
    {
        const qint64 to = (p == Beginning ? 0 : p == Current ? at_ : size_) + offset;
        if (to >= 0) // as a file's: a seek before the start leaves the position
            at_ = to;
    }
    long tell() const override { return long(at_); }
    long length() override { return open_ ? long(size_) : 0; }
    void truncate(long) override {}

private:
    int fd_;
    qint64 from_ = 0;
    qint64 size_ = 0;
    qint64 at_ = 0;
    bool open_ = false;
};

// Where TagLib 1.13 starts its search for the last MPEG frame of the open file `fd` of `size`
// bytes (MPEG::File::lastFrameOffset): a byte before an APE tag at the end, else a byte before an
// ID3v1 tag, else at the end. The APE tag is found as TagLib finds it (Utils::findAPE,
// MPEG::File::read): it ends in a footer, before an ID3v1 tag or at the end, and starts where the
// footer's size says, unless that lies before the start of the file.
qint64 audioEnd(int fd, const AudioBytes& file, qint64 size)
{
    const qint64 id3v1 = Id3v1PlaceOf(fd, size);
    const qint64 footer = (id3v1 >= 0 ? id3v1 : size) - qint64(TagLib::APE::Footer::size());
    if (footer >= 0) {
        const TagLib::ByteVector bytes = file.readAt(footer, TagLib::APE::Footer::size());
        if (bytes.startsWith(TagLib::APE::Tag::fileIdentifier())) {
            const qint64 ape = footer + TagLib::APE::Footer::size() - qint64(TagLib::APE::Footer(bytes).completeTagSize());
            if (ape >= 0)
                return ape - 1;
        }
    }
    return id3v1 >= 0 ? id3v1 - 1 : size;
}

} // namespace

int PlayingTimeMs(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return 0;
    const qint64 size = status.st_size;
    try {
        AudioBytes audio(fd);
        // TagLib looks for the first frame after the ID3v2 tag, as long as the tag's header says it is
        // (a footer counted where the header announces one, whether or not it follows).
        qint64 from = 0;
        const TagPlace place = TagPlaceOf(fd, size);
        if (place.offset >= 0)
            from = place.offset
                   + TagLib::ID3v2::Header(audio.readAt(place.offset, TagLib::ID3v2::Header::size())).completeTagSize();
        TagLib::MPEG::File file(&audio, TagFrameFactory::instance(), false);
        audio.open(from, audioEnd(fd, audio, size));
        return TagLib::MPEG::Properties(&file, TagLib::AudioProperties::Average).lengthInMilliseconds();
    } catch (const std::exception&) {
        // Nothing here holds much memory: a failed allocation means the memory left is gone, and
        // what was taken is freed on the way out.
        return 0;
    }
}

} // namespace cddb
