// Preloaded into a child test process, this plays another program that moves a file away (to
// SONGVAULT_REPLACE_ASIDE) and puts another file in its place (SONGVAULT_REPLACE_WITH, renamed
// to SONGVAULT_REPLACE_PATH; none: the file is just gone) at one moment of a save: just before
// the first write into the file ("write": SONGVAULT_REPLACE_FILE names it as "device:inode") or
// just before the first rename ("rename"), as SONGVAULT_REPLACE_BEFORE says. It does so once.
// With SONGVAULT_NO_EXCHANGE set, the file system cannot exchange two names.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using Rename = int (*)(const char*, const char*);

int realRename(const char* from, const char* to)
{
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

void replaceBefore(const char* moment)
{
    const char* when = std::getenv("SONGVAULT_REPLACE_BEFORE");
    if (!when || std::strcmp(when, moment) != 0)
        return;
    ::unsetenv("SONGVAULT_REPLACE_BEFORE");
    const int saved = errno;
    const char* path = std::getenv("SONGVAULT_REPLACE_PATH");
    const char* aside = std::getenv("SONGVAULT_REPLACE_ASIDE");
    const char* with = std::getenv("SONGVAULT_REPLACE_WITH");
    if (path && aside)
        realRename(path, aside);
    if (path && with && *with)
        realRename(with, path);
    errno = saved;
}

bool isReplacedFile(int fd)
{
    const char* file = std::getenv("SONGVAULT_REPLACE_FILE");
    unsigned long long device = 0, inode = 0;
    struct stat status {};
    return file && std::sscanf(file, "%llu:%llu", &device, &inode) == 2 && ::fstat(fd, &status) == 0
           && status.st_dev == device && status.st_ino == inode;
}

void beforeWriteInto(int fd)
{
    if (std::getenv("SONGVAULT_REPLACE_BEFORE") && isReplacedFile(fd))
        replaceBefore("write");
}

} // namespace

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset)
{
    using PWrite = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto real = reinterpret_cast<PWrite>(::dlsym(RTLD_NEXT, "pwrite64"));
    beforeWriteInto(fd);
    return real(fd, data, size, offset);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}

extern "C" ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t size, unsigned flags)
{
    using Copy = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const auto real = reinterpret_cast<Copy>(::dlsym(RTLD_NEXT, "copy_file_range"));
    beforeWriteInto(out);
    return real(in, inOffset, out, outOffset, size, flags);
}

extern "C" int rename(const char* from, const char* to)
{
    replaceBefore("rename");
    return realRename(from, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    using Rename2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto real = reinterpret_cast<Rename2>(::dlsym(RTLD_NEXT, "renameat2"));
    if ((flags & RENAME_EXCHANGE) && std::getenv("SONGVAULT_NO_EXCHANGE")) {
        errno = EINVAL;
        return -1;
    }
    replaceBefore("rename");
    return real(fromFolder, from, toFolder, to, flags);
}
