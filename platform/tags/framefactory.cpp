#include "platform/tags/framefactory.h"

#include "platform/tags/tagfieldtable.h"

#include <taglib/id3v2synchdata.h>

namespace cddb {

namespace {

// The header again with the encryption flag set: TagLib leaves the data of an encrypted frame as
// it stands, where it would inflate that of a compressed one.
TagLib::ByteVector withEncryptionFlag(const FrameHeader& header)
{
    const bool v4 = header.version() >= 4;
    char status = 0;
    char format = 0;
    const auto flag = [](char* byte, bool on, int bit) {
        if (on)
            *byte = char(*byte | (1 << bit));
    };
    flag(&status, header.tagAlterPreservation(), v4 ? 6 : 7);
    flag(&status, header.fileAlterPreservation(), v4 ? 5 : 6);
    flag(&status, header.readOnly(), v4 ? 4 : 5);
    flag(&format, header.groupingIdentity(), v4 ? 6 : 5);
    flag(&format, header.compression(), v4 ? 3 : 7);
    flag(&format, true, v4 ? 2 : 6);
    flag(&format, header.unsynchronisation(), 1);
    flag(&format, header.dataLengthIndicator(), 0);
    const TagLib::ByteVector size = v4 ? TagLib::ID3v2::SynchData::fromUInt(header.frameSize())
                                       : TagLib::ByteVector::fromUInt(header.frameSize());
    return header.frameID() + size + TagLib::ByteVector(1, status) + TagLib::ByteVector(1, format);
}

// Whether the program reads a field from frames of the id TagLib gives them.
bool holdsAField(const TagLib::ByteVector& id)
{
    for (const TagFieldInfo& field : TagFieldTable)
        if (id == field.frame24)
            return true;
    return false;
}

} // namespace

TagFrameFactory* TagFrameFactory::instance()
{
    static TagFrameFactory factory(false);
    return &factory;
}

TagFrameFactory* TagFrameFactory::converting()
{
    static TagFrameFactory factory(true);
    return &factory;
}

TagFrameFactory::Taking TagFrameFactory::take(const TagLib::ByteVector& bytes, unsigned version) const
{
    // As FrameFactory::createFrame has it: a version 2.2 frame in a version 2.3 tag is renamed as
    // one of version 2.2 first, encrypted or not; then an encrypted frame, or one the update leaves
    // unknown, is kept unread.
    FrameHeader header(bytes, version);
    if (version == 3 && header.frameID().size() == 4 && header.frameID()[3] == '\0') {
        header.setFrameID(header.frameID().mid(0, 3));
        header.setVersion(2);
        updateFrame(&header);
        header.setVersion(3);
    }
    const bool built = !header.encryption() && updateFrame(&header);
    return {header.frameID(), built};
}

bool TagFrameFactory::updateFrame(FrameHeader* header) const
{
    // Version 2.2 has neither chapters nor compression; TagLib also asks about a 2.2 frame found in
    // a 2.3 tag, which it then asks about again as a 2.3 frame.
    if (header->version() < 3) {
        // TagLib drops these, as frames version 2.4 has no place for; they are read as their
        // version 2.3 forms are (the day and time go into the date), and kept as those.
        for (const auto& [v22, v23] : Version23Forms)
            if (header->frameID() == v22) {
                header->setFrameID(v23);
                return false;
            }
        return FrameFactory::updateFrame(header) && (buildsAll_ || holdsAField(header->frameID()));
    }
    if (header->compression()) {
        header->setData(withEncryptionFlag(*header), header->version());
        return false;
    }
    if (header->frameID() == "CHAP" || header->frameID() == "CTOC")
        return false;
    // The base renames a frame to its version 2.4 id (TYER to TDRC), by which the fields know it.
    return FrameFactory::updateFrame(header) && (buildsAll_ || holdsAField(header->frameID()));
}

} // namespace cddb
