// The file system is the host directory tree below filesystem/devo10.
#include "core/hardware.h"
#include "core/console.h"
#include "emu/emu.h"
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <set>
#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Serves the firmware's file calls from the host: mounting changes the process's working
// directory, so relative paths used afterwards resolve inside the data folder. One directory
// listing can be open at a time, held in a shared handle. A read refused for any reason but a
// missing path is remembered by its path text, which FS_MayReplace looks up before a save.
static DIR *dh;
static char start_dir[4096];  // where the program started; mounts are relative to it

const char *EMU_StartDir(void)
{
    // Must first run before FS_Mount changes the directory; the 32 bytes held back leave room for
    // the suffix added there.
    if (!start_dir[0] && !getcwd(start_dir, sizeof(start_dir) - 32))
        return NULL;
    return start_dir;
}

int FS_Mount(void)
{
    if (!EMU_StartDir())
        return 0;
    char path[sizeof(start_dir) + 32];
    snprintf(path, sizeof(path), "%s/filesystem/devo10", start_dir);
    return chdir(path) == 0;
}

int FS_OpenDir(const char *path)
{
    if (dh)
        closedir(dh);
    dh = opendir(path);
    return dh != NULL;
}

int FS_ReadDir(char *name)
{
    if (!dh)
        return 0;
    struct dirent *de = readdir(dh);
    if (!de)
        return 0;
    // Longer names are cut to 12 characters; the caller's buffer needs 13 bytes.
    strncpy(name, de->d_name, 12);
    name[12] = 0;
    return 1;
}

void FS_CloseDir(void)
{
    if (dh)
        closedir(dh);
    dh = NULL;
}

// Paths that exist but could not be read in this run: a save must not replace what the
// pilot still has on the disk with the defaults that stood in for it.
static std::set<std::string> unreadable;

// Takes ownership of fd (-1 for none) and prints only on the first refusal of a path, when insert
// reports it as new.
static FILE *refuse(const char *path, int fd, const char *why)
{
    if (fd >= 0)
        close(fd);
    if (unreadable.insert(path).second)
        CONSOLE_Printf("Can't read %s (%s); it is left as it is\n", path, why);
    return NULL;
}

FILE *FS_OpenRead(const char *path)
{
    // Non-blocking: opening a FIFO for reading would wait for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A missing path is not recorded, so a save may still create it.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? NULL : refuse(path, -1, strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0)
        return refuse(path, fd, strerror(errno));
    if (S_ISDIR(st.st_mode))
        return refuse(path, fd, "a folder");
    if (!S_ISREG(st.st_mode))
        return refuse(path, fd, "not a regular file");
    if (st.st_size > FS_MAX_FILE_BYTES)
        return refuse(path, fd, "larger than 1 MiB");
    int flags = fcntl(fd, F_GETFL);
    // Blocking mode is restored before stdio takes the descriptor; if either step fails, refuse
    // still owns fd and closes it.
    FILE *fh = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? NULL : fdopen(fd, "rb");
    return fh ? fh : refuse(path, fd, strerror(errno));
}

int FS_CreateTemporary(const char *path, char *tmp, size_t size)
{
    static unsigned serial;
    for (int tries = 0; tries < 100; tries++) {
        if ((size_t)snprintf(tmp, size, "%s.%ld-%u.tmp", path, (long)getpid(), serial++) >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // O_EXCL fails with EEXIST on a taken name, and only then is the next serial tried.
        int fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// "<base>.<digits>-<digits>.tmp"
static int is_temporary_of(const char *name, const char *base)
{
    size_t n = strlen(base);
    if (strncmp(name, base, n) != 0 || name[n] != '.')
        return 0;
    const char *p = name + n + 1;
    // For base model.ini, model.ini.812-0.tmp matches: part 0 takes 812 and '-', part 1 takes 0
    // and '.', leaving tmp.
    for (int part = 0; part < 2; part++) {
        if (!isdigit((unsigned char)*p))
            return 0;
        while (isdigit((unsigned char)*p))
            p++;
        if (*p++ != (part ? '.' : '-'))
            return 0;
    }
    return strcmp(p, "tmp") == 0;
}

void FS_RemoveTemporaries(const char *path)
{
    std::string dir = ".";
    const char *base = strrchr(path, '/');
    if (base) {
        // Keeps the slash for a file in the root: /a gives / and a, while m/a gives m and a.
        dir.assign(path, base == path ? 1 : (size_t)(base - path));
        base++;
    } else {
        base = path;
    }
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    for (struct dirent *e; (e = readdir(d));)
        if (is_temporary_of(e->d_name, base))
            unlinkat(dirfd(d), e->d_name, 0);  // a link itself goes, never what it names
    closedir(d);
}

int FS_Exists(const char *path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing.
    return lstat(path, &st) == 0;
}

int FS_MayReplace(const char *path)
{
    if (!unreadable.count(path))
        return 1;
    CONSOLE_Printf("Not saving %s: it could not be read, so it is kept as it is\n", path);
    return 0;
}
void FS_ForgetUnreadable(void) { unreadable.clear(); }
