#pragma once

#include <taglib/id3v2framefactory.h>
#include <utility>

namespace cddb {

// TagLib lets only frames and its own factory name a frame's header; a frame type of ours (never
// made) names it for the factory below.
struct FrameHeaderName : TagLib::ID3v2::Frame {
    using Type = Header;
};
using FrameHeader = FrameHeaderName::Type;

// Version 2.2 frames and their version 2.3 forms (same data), which TagLib reads as unknown frames
// and leaves out of what it writes, as version 2.4 has no place for them.
inline constexpr std::pair<const char*, const char*> Version23Forms[] = {
    {"TDA", "TDAT"}, {"TIM", "TIME"}, {"RVA", "RVAD"}, {"EQU", "EQUA"}, {"TSI", "TSIZ"}};

// The frame factory every parse of a tag goes through. What TagLib builds inside a frame (a text
// for each delimiter, a timed text, an event, a picture) costs an object each, so a frame of a few
// megabytes can cost gigabytes; an unknown frame costs no more than its bytes. So every frame the
// program does not read is kept as an unknown frame, unread: all but those behind the tag's fields
// (tagfieldtable.h). The writer copies the frames it does not change as they stand, so they are
// saved back as they were.
// Some frames are kept unread even where a parse builds every frame:
// - chapters (CHAP, CTOC): TagLib parses the frames embedded in them one call deeper per level,
//   so a tag nesting them thousands deep runs the stack out;
// - compressed frames: TagLib inflates one to the end of its zlib stream, which may run on past
//   the frame through the rest of the tag, and it does so before anything can look at the size
//   the frame announces; a few kilobytes can inflate to gigabytes.
// - the frames of a version 2.2 tag in Version23Forms: read as TagLib reads their version 2.3
//   forms, with those ids.
class TagFrameFactory : public TagLib::ID3v2::FrameFactory {
public:
    // Builds the frames behind the fields only: every read.
    static TagFrameFactory* instance();
    // Builds every frame TagLib converts: the save of a version 2.2 tag, which goes on as version
    // 2.3 as TagLib renders its frames, and TagLib renders only the frames it built.
    static TagFrameFactory* converting();

    // How FrameFactory::createFrame takes the frame whose header (its first bytes) is `header` in a
    // tag of `version`: the id the read knows it by, after TagLib's renames (TYER to TDRC, a version
    // 2.2 id that iTunes writes into a version 2.3 tag to its later form), and whether it builds the
    // frame by that id or keeps it unread.
    struct Taking {
        TagLib::ByteVector id;
        bool built = false;
    };
    Taking take(const TagLib::ByteVector& header, unsigned version) const;

protected:
    bool updateFrame(FrameHeader* header) const override;

private:
    explicit TagFrameFactory(bool buildsAll) : buildsAll_(buildsAll) {}

    bool buildsAll_;
};

} // namespace cddb
