/*
 * Opens and classifies entries by path. OpenRegularFile refuses a file a connection holds before
 * opening anything and opens without waiting for a FIFO's writer. It then checks the descriptor it
 * got, not the path. KindOfEntry names what stat finds at the end of the links.
 */
#include "platform/files/regularfile.h"

#include "platform/files/heldfiles.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const QString& path, int flags)
{
    // Refused before the open, since even opening and closing such a file drops the connection's
    // locks on it.
    if (IsOpenByAConnection(path)) {
        errno = EBUSY;
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        // errno is kept across close, which may change it; an entry that is not regular reports
        // EINVAL.
        const int error = known ? EINVAL : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag goes so the descriptor is like any other.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool IsRegularFile(const QString& path) { return KindOfEntry(path) == EntryKind::Regular; }

EntryKind KindOfEntry(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return EntryKind::Missing;
    if (S_ISREG(status.st_mode))
        return EntryKind::Regular;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    if (S_ISFIFO(status.st_mode))
        return EntryKind::Pipe;
    if (S_ISSOCK(status.st_mode))
        return EntryKind::Socket;
    // Anything else stat finds, a character or block device among them, counts as a device.
    return EntryKind::Device;
}
