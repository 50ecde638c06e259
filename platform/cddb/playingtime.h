#pragma once

namespace cddb {

// The playing time in milliseconds of the MPEG audio of the open regular file `fd`, as TagLib
// reckons it (MPEG::Properties, average read style); 0 when it cannot be told, the memory left
// not holding the reading included. TagLib reckons it here on the file's audio alone: the bytes
// after an ID3v2 tag and before an APE or ID3v1 tag at the end, each found where TagLib finds it.
// No tag is parsed, so a crowded one costs nothing.
int PlayingTimeMs(int fd);

} // namespace cddb
