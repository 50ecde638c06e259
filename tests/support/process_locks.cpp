/*
 * Matches files against the kernel's lock table by inode number. stat gives each path's inode, and
 * a line of /proc/locks counts when it is a POSIX lock held by this pid on one of those inodes.
 */
#include "tests/support/process_locks.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <sys/stat.h>

int LocksHeldOn(const QStringList& paths)
{
    QSet<QByteArray> inodes;
    for (const QString& path : paths) {
        struct stat status {};
        // A path that cannot be stat'ed adds no inode, so no lock is counted for it.
        if (::stat(QFile::encodeName(path).constData(), &status) == 0)
            inodes << QByteArray::number(quint64(status.st_ino));
    }
    QFile locks(QStringLiteral("/proc/locks"));
    // Gives -1 when /proc/locks cannot be read, which callers can tell apart from zero locks.
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    // "1: POSIX  ADVISORY  READ 1234 08:02:5678 128 128": the holder's pid, then major:minor:inode.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    int held = 0;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // After simplified(), fields[0] is the "1:" index. Only the inode after the last colon is
        // compared; the device numbers are not.
        if (fields.size() >= 6 && fields[1] == "POSIX" && fields[4] == pid && inodes.contains(fields[5].split(':').last()))
            ++held;
    }
    return held;
}

QStringList FilesLocked(const QStringList& paths)
{
    QStringList locked;
    for (const QString& path : paths)
        if (LocksHeldOn({path}) > 0)
            locked << path;
    return locked;
}
