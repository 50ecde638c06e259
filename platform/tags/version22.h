#pragma once

#include <QStringList>

namespace TagLib::ID3v2 {
class Tag;
} // namespace TagLib::ID3v2

namespace cddb {

struct Id3v2Frames;

// A version 2.2 tag, which TagLib does not write, goes on as version 2.3: the frames TagLib renders
// in version 2.3, and these.

// Adds to `frames` (TagLib's render in version 2.3 of the version 2.2 tag `tag`) the frames of
// `tag` that TagLib leaves out though version 2.3 has them (Version23Forms, framefactory.h), each
// with its data as read, unless TagLib's render holds one of that id already (the day and time,
// which TagLib writes from the date they went into).
void AddVersion23Frames(const TagLib::ID3v2::Tag& tag, Id3v2Frames& frames);

// The ids of the frames of the version 2.2 tag `tag`, whose bytes are `bytes`, that `frames` (its
// version 2.3 form) does not carry: those version 2.3 has no form for, and each of several frames
// that go into one frame of version 2.3 (two years, or a year and a recording date), and those the
// read passes over (see Id3v2PassedFrameIds), which TagLib does not convert. Each id is
// named once, in the order the tag holds them, with how many of it there are where more than one
// ("2 × TYE").
QStringList UncarriedFrames(const TagLib::ID3v2::Tag& tag, const Id3v2Frames& frames, const QByteArray& bytes);

} // namespace cddb
