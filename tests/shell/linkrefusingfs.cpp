// Preloaded into a child test process, this makes every file system behave like the FUSE mounts
// (exfat-fuse, sshfs) that refuse both a rename that keeps the target and hard links.
#include <cerrno>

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
