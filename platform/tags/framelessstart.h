#pragma once

#include <taglib/tbytevector.h>
#include <taglib/tiostream.h>

namespace cddb {

// The start of an MPEG file (a tag of `tagSize` bytes, header first, then audio) as TagLib's
// MPEG::File is to read it where only the places of the tag and of the audio are asked. The tag's
// frames read as zero bytes, which TagLib takes for padding: it builds no frame, so the frames are
// built elsewhere (ParsedTag), where a parse that runs out of memory frees what it built. Zero bytes
// follow the end, so TagLib finds no ID3v1 or APE tag there to parse; past the end of the audio,
// zero bytes and the end of the file are alike to its search for frames.
class FramelessStart : public TagLib::IOStream {
public:
    FramelessStart(const TagLib::ByteVector& start, long tagSize);

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from) override;
    long tell() const override { return position_; }
    long length() override;
    void truncate(long) override {}

private:
    const TagLib::ByteVector start_; // shared with the bytes read, never written to (which would copy them)
    long framesFrom_;
    long framesTo_;
    long position_ = 0;
};

} // namespace cddb
