#include "platform/tags/filerewrite.h"

#include "platform/cddb/cddberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace cddb {

namespace {

bool writeAt(int fd, qint64 offset, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        offset += n;
        size -= n;
    }
    return true;
}

bool writeAt(int fd, qint64 offset, const QByteArray& bytes)
{
    return writeAt(fd, offset, bytes.constData(), bytes.size());
}

// Starts putting on the disk the bytes just written at `offset`, without waiting: every copy is
// followed by an fsync, which then finds most of the work done while the copy went on.
void startWriteBack(int fd, off_t offset, ssize_t size)
{
    ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
}

// Copies `length` bytes between two files, in the kernel where it can, else through a buffer of
// a fixed size: the memory a save takes does not grow with the file.
bool copyRange(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 length)
{
    constexpr qint64 ChunkSize = 8 << 20;
    off_t in = off_t(fromOffset), out = off_t(toOffset);
    while (length > 0) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(std::min(length, ChunkSize)), 0);
        if (n > 0) {
            startWriteBack(to, out - n, n);
            length -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break;
        return false;
    }
    constexpr qint64 BufferSize = 1 << 20;
    QByteArray buffer(qsizetype(std::min(length, BufferSize)), Qt::Uninitialized);
    while (length > 0) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min(length, BufferSize)), in);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !writeAt(to, out, buffer.constData(), n))
            return false;
        startWriteBack(to, out, n);
        in += n;
        out += n;
        length -= n;
    }
    return true;
}

QByteArray errorText() { return QByteArray(std::strerror(errno)); }

// A new file in `folder`, removed again unless kept.
class TempFile {
public:
    explicit TempFile(const QString& folder)
    {
        name_ = QFile::encodeName(folder) + "/.songvault-XXXXXX.tmp";
        fd_ = ::mkostemps(name_.data(), 4, O_CLOEXEC);
    }
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (fd_ >= 0 && !keep_)
            ::unlink(name_.constData());
    }
    int fd() const { return fd_; }
    const QByteArray& name() const { return name_; }
    void keep() { keep_ = true; }

private:
    QByteArray name_;
    int fd_ = -1;
    bool keep_ = false;
};

QList<QByteArray> attributeNames(int fd, bool* ok)
{
    *ok = true;
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
        *ok = errno == ENOTSUP;
        return {};
    }
    QByteArray list(size, '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), size_t(list.size()));
    if (got < 0) {
        *ok = false;
        return {};
    }
    list.truncate(got);
    QList<QByteArray> names = list.split('\0');
    names.removeAll(QByteArray());
    return names;
}

// Gives `to` the owner, group, extended attributes and mode of `from`; false where that is not
// allowed or not possible here.
bool carryOver(int from, const struct stat& was, int to)
{
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return false;
    if ((now.st_uid != was.st_uid || now.st_gid != was.st_gid) && ::fchown(to, was.st_uid, was.st_gid) != 0)
        return false;
    bool ok = false;
    const QList<QByteArray> names = attributeNames(from, &ok);
    if (!ok)
        return false;
    const QList<QByteArray> own = attributeNames(to, &ok);
    if (!ok)
        return false;
    for (const QByteArray& name : own)
        if (!names.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    for (const QByteArray& name : names) {
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        QByteArray value(size, '\0');
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (got < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    if (::fchmod(to, was.st_mode & 07777) != 0 || ::fstat(to, &now) != 0)
        return false;
    return now.st_uid == was.st_uid && now.st_gid == was.st_gid && now.st_mode == was.st_mode;
}

void syncFolder(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? name.left(slash) : QByteArray("/");
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

[[noreturn]] void replacedWhileWritten(const QString& shown)
{
    Raise(FileReplacedError, QStringLiteral("The file %1 was replaced or removed by another program while its tag "
                                            "was written; nothing was saved.").arg(shown));
}

// Puts the file made as `temp` in the place of the file `was`, named `name`, in one step: the two
// are exchanged, so whatever had the name comes out under the temporary name, where it is checked
// to be the file that was read. Anything else (another program's file put in its place meanwhile)
// is exchanged back; a name that is gone is not made again. False, with nothing done, where the
// file system has no exchange.
bool exchangeInto(TempFile& temp, const QByteArray& name, const struct stat& was, const QString& shown)
{
    if (::renameat2(AT_FDCWD, temp.name().constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT)
            replacedWhileWritten(shown);
        if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            return false;
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be replaced: %2").arg(shown, QString::fromLocal8Bit(errorText())));
    }
    struct stat out {};
    if (::lstat(temp.name().constData(), &out) == 0 && out.st_dev == was.st_dev && out.st_ino == was.st_ino) {
        ::unlink(temp.name().constData()); // the old file
        temp.keep();
        return true;
    }
    if (::renameat2(AT_FDCWD, temp.name().constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) != 0) {
        // The other program's file keeps the temporary name: it is kept, and named.
        const QByteArray why = errorText();
        temp.keep();
        Raise(FileReplacedError, QStringLiteral("The file %1 was replaced by another program while its tag was "
                                                "written; the tagged file took its place, and the other program's "
                                                "file is now %2: %3")
                                     .arg(shown, QDir::toNativeSeparators(QFile::decodeName(temp.name())),
                                          QString::fromLocal8Bit(why)));
    }
    replacedWhileWritten(shown);
}

} // namespace

void ReplaceFileParts(int fd, const QString& path, const FileParts& before, const QByteArray& head,
                      const QByteArray& tail)
{
    const QString shown = QDir::toNativeSeparators(path);
    const qint64 bodySize = before.bodyTo - before.bodyFrom;
    struct stat was {};
    if (::fstat(fd, &was) != 0)
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
    // Another program may have put a file of its own in the path's place since the file was read,
    // or removed it: what was read is then no longer what the path holds, and a save into the file
    // left open would be lost with it.
    const QByteArray given = QFile::encodeName(path);
    const auto stillNamed = [&] {
        struct stat named {};
        return ::stat(given.constData(), &named) == 0 && named.st_dev == was.st_dev && named.st_ino == was.st_ino;
    };
    const auto ensureStillNamed = [&] {
        if (!stillNamed())
            Raise(FileReplacedError, QStringLiteral("The file %1 was replaced or removed by another program after its "
                                                    "tag was read; nothing was written.").arg(shown));
    };
    ensureStillNamed();
    if (head.size() == before.head.size() && tail.size() == before.tail.size()) {
        // Only the tags change, in the bytes they take now: a few pages written over, which the
        // system puts on the disk in its own time, as for any program that writes tags.
        const auto put = [&](const QByteArray& h, const QByteArray& t) {
            return writeAt(fd, 0, h) && writeAt(fd, before.bodyTo, t);
        };
        if (put(head, tail)) {
            if (stillNamed())
                return;
            // Another program put its file in the path's place while this one was written: the
            // edit is not where the user will look for it, so the file written gets its old tag back.
            put(before.head, before.tail);
            replacedWhileWritten(shown);
        }
        const QByteArray why = errorText();
        if (put(before.head, before.tail))
            Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written: %2").arg(shown, QString::fromLocal8Bit(why)));
        Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written, and its old tag could not be put back: %2")
                                   .arg(shown, QString::fromLocal8Bit(why)));
    }

    // The new file is made beside the file the path leads to, so that it can take its place.
    const QByteArray name = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    const qsizetype slash = name.lastIndexOf('/');
    const QString folder = QFile::decodeName(slash > 0 ? name.left(slash) : QByteArray("/"));
    bool beside = true;
    auto temp = std::make_unique<TempFile>(folder);
    if (temp->fd() < 0) {
        beside = false;
        temp = std::make_unique<TempFile>(QDir::tempPath());
    }
    if (temp->fd() < 0)
        Raise(FileAccessError, QStringLiteral("No room can be made for the new tag of %1: %2")
                                   .arg(shown, QString::fromLocal8Bit(errorText())));
    const qint64 size = head.size() + bodySize + tail.size();
    struct stat made {};
    if (!writeAt(temp->fd(), 0, head) || !copyRange(fd, before.bodyFrom, temp->fd(), head.size(), bodySize)
        || !writeAt(temp->fd(), head.size() + bodySize, tail) || ::fsync(temp->fd()) != 0
        || ::fstat(temp->fd(), &made) != 0 || made.st_size != size)
        Raise(FileAccessError, QStringLiteral("The new tag of %1 cannot be written: %2")
                                   .arg(shown, QString::fromLocal8Bit(errorText())));

    ensureStillNamed(); // making the new file took a while
    if (beside && was.st_nlink == 1 && carryOver(fd, was, temp->fd())) {
        if (!exchangeInto(*temp, name, was, shown)) {
            // Without an exchange, the check above is the last before the rename.
            if (::rename(temp->name().constData(), name.constData()) != 0)
                Raise(FileAccessError, QStringLiteral("The file %1 cannot be replaced: %2")
                                           .arg(shown, QString::fromLocal8Bit(errorText())));
            temp->keep();
        }
        syncFolder(name);
        return;
    }
    // The file stays itself: the new bytes go into it.
    const qint64 oldSize = before.head.size() + bodySize + before.tail.size();
    const auto putBack = [&] {
        return writeAt(fd, 0, before.head) && copyRange(temp->fd(), head.size(), fd, before.head.size(), bodySize)
               && writeAt(fd, before.head.size() + bodySize, before.tail) && ::ftruncate(fd, off_t(oldSize)) == 0
               && ::fsync(fd) == 0;
    };
    if (copyRange(temp->fd(), 0, fd, 0, size) && ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0) {
        if (stillNamed())
            return;
        putBack(); // as above: the edit went into a file that no longer has the name
        replacedWhileWritten(shown);
    }
    const QByteArray why = errorText();
    if (putBack())
        Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written: %2").arg(shown, QString::fromLocal8Bit(why)));
    temp->keep();
    Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written; the tagged copy is %2.")
                               .arg(shown, QDir::toNativeSeparators(QFile::decodeName(temp->name()))));
}

} // namespace cddb
