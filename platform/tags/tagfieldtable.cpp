#include "platform/tags/tagfieldtable.h"

#include "platform/tags/taglibtext.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/uniquefileidentifierframe.h>

namespace cddb {

const std::array<TagField, TagFieldCount>& TagFields()
{
    static const std::array<TagField, TagFieldCount> fields = [] {
        std::array<TagField, TagFieldCount> members{};
        for (int i = 0; i < TagFieldCount; ++i)
            members[size_t(i)] = TagFieldTable[size_t(i)].member;
        return members;
    }();
    return fields;
}

bool HoldsField(const TagLib::ID3v2::Frame& frame, const TagFieldInfo& field)
{
    if (frame.frameID() != field.frame24)
        return false;
    switch (field.kind) {
    case FrameKind::Comment: {
        const auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(&frame);
        return comment && comment->description().isEmpty();
    }
    case FrameKind::FileId: {
        const auto* ufid = dynamic_cast<const TagLib::ID3v2::UniqueFileIdentifierFrame*>(&frame);
        return ufid && ufid->owner() == UniqueFileIdOwner;
    }
    default:
        return true;
    }
}

QString FieldOf(const TagLib::ID3v2::Tag& tag, const TagFieldInfo& field)
{
    if (field.kind == FrameKind::Genre)
        return ToQString(tag.genre()); // names for the numbers
    const TagLib::ID3v2::FrameListMap& frames = tag.frameListMap();
    const auto it = frames.find(field.frame24);
    if (it == frames.end())
        return {};
    for (const TagLib::ID3v2::Frame* frame : it->second) {
        if (!HoldsField(*frame, field))
            continue;
        if (field.kind == FrameKind::Comment)
            return ToQString(static_cast<const TagLib::ID3v2::CommentsFrame*>(frame)->text());
        if (field.kind == FrameKind::FileId) {
            const TagLib::ByteVector id = static_cast<const TagLib::ID3v2::UniqueFileIdentifierFrame*>(frame)->identifier();
            return QString::fromUtf8(id.data(), qsizetype(id.size()));
        }
        return ToQString(frame->toString());
    }
    return {};
}

} // namespace cddb
