#pragma once

#include "platform/tags/id3tagobject.h"

#include <QByteArray>
#include <QList>

namespace cddb {

struct Id3v2Frames;

// The fields in which `wanted` differs from `asRead`: what a save writes.
QList<TagField> ChangedFields(const Id3TagObject& wanted, const Id3TagObject& asRead);

// Puts the changed fields of `wanted` into the frames of a tag, each where its old frame stood
// (or else at the end), and leaves every other frame as it is; the frames of each field are those
// of TagFieldTable (tagfieldtable.h). An emptied field loses its frame.
void ApplyToId3v2(Id3v2Frames& tag, const Id3TagObject& wanted, const QList<TagField>& changed);

// Puts the changed fields into an ID3v1 tag (its 128 bytes); a text this tag cannot hold (outside
// Latin-1, a year that does not begin with four digits, a track that is not a number up to 255 or
// whose bytes a comment of 29 or 30 characters takes, a genre the tag has no number for) leaves
// the field as it was. The others stay as they are.
void ApplyToId3v1(QByteArray& block, const Id3TagObject& wanted, const QList<TagField>& changed);

} // namespace cddb
