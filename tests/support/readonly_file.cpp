/*
 * Makes a path read-only in one of two ways, chosen by the effective user. A non-root user narrows
 * the permissions and gets back owner read-write (plus search for a folder) on destruction. Root
 * sets the immutable inode flag through ioctl, and it is cleared again only if setting it
 * succeeded.
 */
#include "tests/support/readonly_file.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Root writes whatever the permissions say; only the immutable flag stops it.
ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path)
{
    if (geteuid() != 0) {
        done_ = QFile::setPermissions(path, QFileInfo(path).isDir() ? QFile::ReadOwner | QFile::ExeOwner
                                                                    : QFile::ReadOwner);
        return;
    }
    done_ = setImmutable(true);
}

ReadOnlyFile::~ReadOnlyFile()
{
    // Permissions are restored whether or not narrowing them succeeded, and to owner read-write
    // rather than the earlier mode.
    if (geteuid() != 0)
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner |
                                         (QFileInfo(path_).isDir() ? QFile::ExeOwner : QFile::Permissions()));
    else if (done_)
        setImmutable(false);
}

bool ReadOnlyFile::setImmutable(bool on)
{
    // A read-only open also works on a folder; O_NONBLOCK keeps the open from waiting on special
    // files.
    const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes; if that read fails,
    // the set is skipped and false is returned.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}
