#pragma once

#include <QString>

// Every file the program reads from a path is read only when it is a regular file, at the end of
// any symbolic links. A FIFO would block the read until another program writes to it, a device
// such as /dev/zero never ends, and neither is a file the user meant.

// A close-on-exec descriptor of the file at `path`, opened with `flags` (O_RDONLY, O_RDWR, ...),
// or -1 with errno set; EINVAL when the entry is not a regular file, EBUSY, before anything opens
// it, when it is a file a database connection holds (see heldfiles.h). The open never waits for a
// FIFO's other end.
int OpenRegularFile(const QString& path, int flags);

// True when `path` names a regular file, directly or through links.
bool IsRegularFile(const QString& path);

// What the entry at `path` is, at the end of any symbolic links: what a refusal names.
enum class EntryKind { Missing, Regular, Folder, Pipe, Device, Socket };
EntryKind KindOfEntry(const QString& path);
