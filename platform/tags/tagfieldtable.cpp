#include "platform/tags/tagfieldtable.h"

#include "platform/tags/taglibtext.h"

#include <string>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>
#include <unordered_set>

namespace cddb {

namespace {

// The genre as TagLib 1.13's Tag::genre() reads it from the first genre frame: the texts of the
// frame, a number from 0 to 255 taken for the name ID3v1 gives it (empty for a number it has no
// name for), each text once, joined by spaces. TagLib looks each text up in those it kept before,
// which for a frame of a hundred thousand genres takes minutes; a set takes the same texts in
// time linear in the frame.
TagLib::String genreOf(const TagLib::ID3v2::Frame& frame)
{
    const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(&frame);
    if (!text)
        return {};
    TagLib::StringList genres;
    std::unordered_set<std::wstring> kept; // the texts as TagLib compares them
    for (TagLib::String genre : text->fieldList()) {
        if (genre.isEmpty())
            continue;
        bool number = false;
        const int n = genre.toInt(&number);
        if (number && n >= 0 && n <= 255)
            genre = TagLib::ID3v1::genre(n);
        if (kept.insert(genre.toWString()).second)
            genres.append(genre);
    }
    return genres.toString();
}

} // namespace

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
    const TagLib::ID3v2::FrameListMap& frames = tag.frameListMap();
    const auto it = frames.find(field.frame24);
    if (it == frames.end() || it->second.isEmpty())
        return {};
    if (field.kind == FrameKind::Genre)
        return ToQString(genreOf(*it->second.front()));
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
