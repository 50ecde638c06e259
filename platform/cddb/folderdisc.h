#pragma once

#include "platform/cddb/toc.h"

#include <QString>
#include <optional>

namespace cddb {

// The disc an MP3 file may come from: the MP3 files of its folder taken as the tracks of one
// disc, in track order (by their tags' track numbers when every file has a different one, else
// by file name), each as long as it plays.
struct FolderDisc {
    Toc toc;
    int trackNumber = 0; // the file's track, from 1
};

// None when the folder holds more files than a disc has tracks. A file the program does not open
// for what it is (not a regular file, a file of the open catalogue) is not one of the disc's. Each
// file's tag is read as Id3TagObject::LoadFromFile reads it, its playing time as PlayingTimeMs
// reads it; raises InvalidFileError, naming the file, for one that cannot be read, whose tag that
// read refuses or whose playing time cannot be read.
std::optional<FolderDisc> FolderDiscOf(const QString& path);

} // namespace cddb
