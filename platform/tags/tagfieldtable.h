#pragma once

#include "platform/tags/id3tagobject.h"

#include <QString>
#include <array>

namespace TagLib::ID3v2 {
class Frame;
class Tag;
} // namespace TagLib::ID3v2

namespace cddb {

// How an ID3v2 tag holds a field.
enum class FrameKind {
    Text,    // the first text frame of its id
    Genre,   // the genre's text frame, whose numbers ("(17)") readers show as names
    Date,    // version 2.4: the date frame; version 2.3: the year frame, with day and time frames
    Comment, // the first comment frame without a description (those with one are players' notes)
    FileId,  // the unique file identifier frame of this component (UniqueFileIdOwner)
};

// Where an ID3v1 tag holds a field, if it does.
enum class Id3v1Slot { None, Title, Artist, Album, Year, Comment, Track, Genre };

// One field of a tag: where the tag object keeps it, its name, and where the tags hold it.
struct TagFieldInfo {
    TagField member;
    const char* name;    // as the collection's file list calls its column
    FrameKind kind;
    const char* frame23; // the frame's id in a version 2.3 tag
    const char* frame24; // in a version 2.4 tag, and as TagLib reads a tag of any version
    Id3v1Slot id3v1;
};

// The eleven fields, in the order the tag windows show them. The reader, the writer and the
// windows' lists all read this table.
inline constexpr std::array<TagFieldInfo, 11> TagFieldTable{{
    {&Id3TagObject::Album, "Album", FrameKind::Text, "TALB", "TALB", Id3v1Slot::Album},
    {&Id3TagObject::LeadArtist, "LeadArtist", FrameKind::Text, "TPE1", "TPE1", Id3v1Slot::Artist},
    {&Id3TagObject::Title, "Title", FrameKind::Text, "TIT2", "TIT2", Id3v1Slot::Title},
    {&Id3TagObject::TrackPosition, "TrackPosition", FrameKind::Text, "TRCK", "TRCK", Id3v1Slot::Track},
    {&Id3TagObject::PartOfSet, "PartOfSet", FrameKind::Text, "TPOS", "TPOS", Id3v1Slot::None},
    {&Id3TagObject::TrackYear, "TrackYear", FrameKind::Date, "TYER", "TDRC", Id3v1Slot::Year},
    {&Id3TagObject::Genre, "Genre", FrameKind::Genre, "TCON", "TCON", Id3v1Slot::Genre},
    {&Id3TagObject::CopyrightHolder, "CopyrightHolder", FrameKind::Text, "TCOP", "TCOP", Id3v1Slot::None},
    {&Id3TagObject::Label, "Label", FrameKind::Text, "TPUB", "TPUB", Id3v1Slot::None},
    {&Id3TagObject::Comments, "Comments", FrameKind::Comment, "COMM", "COMM", Id3v1Slot::Comment},
    {&Id3TagObject::ID, "ID", FrameKind::FileId, "UFID", "UFID", Id3v1Slot::None},
}};

constexpr int TagFieldCount = int(TagFieldTable.size());

// The place of a field in the table.
constexpr int TagFieldIndex(TagField field)
{
    for (int i = 0; i < TagFieldCount; ++i)
        if (TagFieldTable[size_t(i)].member == field)
            return i;
    return -1;
}

// The members alone, in the table's order.
const std::array<TagField, TagFieldCount>& TagFields();

// Whether `frame` holds `field`, TagLib's frame ids of version 2.4 taken for its own (the text
// kinds are found by id alone); where several do, the first holds it.
bool HoldsField(const TagLib::ID3v2::Frame& frame, const TagFieldInfo& field);

// The field as the tag holds it; empty where it does not.
QString FieldOf(const TagLib::ID3v2::Tag& tag, const TagFieldInfo& field);

} // namespace cddb
