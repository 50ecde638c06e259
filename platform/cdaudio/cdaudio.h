#pragma once

#include "platform/cdaudio/discimage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The audio CD in a drive, read through libcdio. A CUE file opens like a drive, which is how a
// disc image stands in for a real disc.
namespace cdaudio {

// Track start frames (75 to a second) as CDDB counts them: absolute, with the 150-frame lead-in,
// so the first track of a normal disc starts at 150. Every track counts, data tracks too.
struct TableOfContents {
    QList<int> offsets;
    int leadOut = 0;
};

// The drives of the machine, followed by the entries of the environment variable
// SONGVAULT_CD_DEVICES (paths separated by ':', each a device, or a CUE file or its BIN file).
QStringList Drives();

// Opens the disc in a drive (a device path, or a CUE file or its BIN file, checked first: see
// discimage.h). The device id names the opened disc until CloseDevice; 0 means the drive could not
// be opened, and `refused`, when given, then says why an image was not read (no fault when it was
// read and held no disc, or when nothing is at the path).
int OpenDevice(const QString& drive, ImageCheck* refused = nullptr);
// Number of tracks of an opened disc; 0 for no disc, an unknown id or an unreadable table.
int TrackCount(int deviceId);
// The table of contents of an opened disc; none when the disc gives no sound table.
std::optional<TableOfContents> ReadToc(int deviceId);
void CloseDevice(int deviceId);

} // namespace cdaudio
