#include "platform/tags/framelessstart.h"

#include <algorithm>
#include <cstring>

namespace cddb {

namespace {

// Past the end: as many zero bytes as an ID3v1 tag takes, the furthest back TagLib looks there.
constexpr long ZeroEnd = 128;
// TagLib reads a tag's data as one block; the padding it then finds needs no more bytes than this.
constexpr unsigned long PaddingRead = 16;

} // namespace

FramelessStart::FramelessStart(const TagLib::ByteVector& start, long tagSize)
    : start_(start), framesFrom_(std::min<long>(10, tagSize)), framesTo_(tagSize)
{
}

TagLib::ByteVector FramelessStart::readBlock(unsigned long length)
{
    const long end = this->length();
    const long from = std::min(position_, end);
    const long to = from + long(std::min<unsigned long>(length, static_cast<unsigned long>(end - from)));
    position_ = to;
    if (from == to)
        return {};
    // The tag's data, read whole: a few zero bytes stand for it, not a block of its size.
    if (from >= framesFrom_ && to <= framesTo_)
        return TagLib::ByteVector(uint(std::min<unsigned long>(PaddingRead, static_cast<unsigned long>(to - from))), '\0');
    TagLib::ByteVector block(uint(to - from), '\0');
    const long copyTo = std::min<long>(to, long(start_.size()));
    if (copyTo > from)
        std::memcpy(block.data(), start_.data() + from, size_t(copyTo - from));
    const long hideFrom = std::max(from, framesFrom_);
    const long hideTo = std::min(to, framesTo_);
    if (hideTo > hideFrom)
        std::memset(block.data() + (hideFrom - from), 0, size_t(hideTo - hideFrom));
    return block;
}

void FramelessStart::seek(long offset, Position from)
{
    const long base = from == Beginning ? 0 : from == Current ? position_ : length();
    position_ = std::max(0L, base + offset);
}

long FramelessStart::length() { return long(start_.size()) + ZeroEnd; }

} // namespace cddb
