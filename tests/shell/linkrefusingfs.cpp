// Preloaded into a child test process, this makes every file system behave like the FUSE mounts
// (exfat-fuse, sshfs) that refuse both a rename that keeps the target and hard links.
//
// With SONGVAULT_NAME_WANTED_TOO naming a path, another program wants that name as well: just
// before the next rename it creates a file there (without replacing anything), or, where the name
// is taken, beside it with ".elsewhere" added. Either way its file holds "theirs".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool createOnce(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "theirs", 6) == 6;
    ::close(fd);
    return written;
}

void otherProgramTakesTheName()
{
    const char* wanted = std::getenv("SONGVAULT_NAME_WANTED_TOO");
    if (!wanted || !*wanted)
        return;
    const std::string name(wanted);
    ::unsetenv("SONGVAULT_NAME_WANTED_TOO");
    const int saved = errno;
    if (!createOnce(name) && errno == EEXIST)
        createOnce(name + ".elsewhere");
    errno = saved;
}

} // namespace

extern "C" int renameat2(int, const char*, int, const char*, unsigned int)
{
    errno = EINVAL;
    return -1;
}

extern "C" int link(const char*, const char*)
{
    errno = EPERM;
    return -1;
}

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    otherProgramTakesTheName();
    return real(from, to);
}
