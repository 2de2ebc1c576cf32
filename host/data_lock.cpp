// The data folder's lock.
#include "host/data_lock.h"
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

void HOST_LockDataFolder(const char *start_dir)
{
    std::string folder = std::string(start_dir) + "/filesystem/devo10";
    std::string path = folder + "/.lock";
    // Never through a link: the lock file is created in the folder itself.
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = open(path.c_str(), O_RDONLY | flags);  // a read-only folder: lock what is there
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return;  // held by the open descriptor until exit
    int err = errno;
    close(fd);
    char real[PATH_MAX];
    const char *name = realpath(folder.c_str(), real) ? real : folder.c_str();
    if (err == EWOULDBLOCK) {
        fprintf(stderr, "kestrix: the data folder %s is in use by another kestrix; not starting\n",
                name);
        exit(1);
    }
}
