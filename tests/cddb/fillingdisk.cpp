// Preloaded into a child test process, this lets one file's disk fill up while it is written.
// SONGVAULT_FILLING_FILE names the file ("device:inode"), SONGVAULT_FILLING_ROOM the bytes the
// writes into it may take in all; a write past them fails as on a full disk. With
// SONGVAULT_FILLING_ONCE set, room comes back after that one failure (another program freed some).
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

std::atomic<long long> written{0};
std::atomic<bool> failed{false};
std::atomic<unsigned long long> counted{0}; // the inode `written` and `failed` are of

bool isFillingFile(int fd)
{
    const char* file = std::getenv("SONGVAULT_FILLING_FILE");
    unsigned long long device = 0, inode = 0;
    struct stat status {};
    if (!file || std::sscanf(file, "%llu:%llu", &device, &inode) != 2 || ::fstat(fd, &status) != 0
        || status.st_dev != device || status.st_ino != inode)
        return false;
    if (counted.exchange(inode) != inode) {
        written = 0;
        failed = false;
    }
    return true;
}

// The bytes of a write of `size` that still find room: all, fewer, or none (-1, errno set).
ssize_t room(int fd, size_t size)
{
    if (!isFillingFile(fd))
        return ssize_t(size);
    if (failed && std::getenv("SONGVAULT_FILLING_ONCE"))
        return ssize_t(size);
    const long long left = std::atoll(std::getenv("SONGVAULT_FILLING_ROOM") ?: "0") - written;
    if (left <= 0) {
        failed = true;
        errno = ENOSPC;
        return -1;
    }
    return ssize_t(size < size_t(left) ? size : size_t(left));
}

using PWrite = ssize_t (*)(int, const void*, size_t, off_t);

} // namespace

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset)
{
    static const auto real = reinterpret_cast<PWrite>(::dlsym(RTLD_NEXT, "pwrite64"));
    const ssize_t allowed = room(fd, size);
    if (allowed < 0)
        return -1;
    const ssize_t n = real(fd, data, size_t(allowed), offset);
    if (n > 0 && isFillingFile(fd) && !failed)
        written += n;
    return n;
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}

// Copies in the kernel would pass by the count: the file's copies go through pwrite instead.
extern "C" ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t size, unsigned flags)
{
    using Copy = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const auto real = reinterpret_cast<Copy>(::dlsym(RTLD_NEXT, "copy_file_range"));
    if (isFillingFile(in) || isFillingFile(out)) {
        errno = EXDEV;
        return -1;
    }
    return real(in, inOffset, out, outOffset, size, flags);
}
