// Write-to-temporary-then-rename, so a crash or a full disk never truncates a model.
#include "config/safe_file.h"
#include "core/console.h"
#include <errno.h>
#include <string.h>
#include <unistd.h>

FILE *SAFEFILE_Open(struct SafeFile *sf, const char *path)
{
    sf->file = NULL;
    size_t len = strlen(path);
    if (len >= sizeof(sf->path))
        return NULL;
    memcpy(sf->path, path, len + 1);
    memcpy(sf->tmp_path, path, len);
    memcpy(sf->tmp_path + len, ".tmp", 5);
    sf->file = fopen(sf->tmp_path, "w");
    return sf->file;
}

int SAFEFILE_Commit(struct SafeFile *sf)
{
    if (!sf->file)
        return 0;
    const char *step = NULL;
    int err = 0;
    if (fflush(sf->file) != 0 || ferror(sf->file))
        step = "write", err = errno;
    else if (fsync(fileno(sf->file)) != 0)
        step = "sync", err = errno;
    if (fclose(sf->file) != 0 && !step)
        step = "close", err = errno;
    sf->file = NULL;
    if (!step && rename(sf->tmp_path, sf->path) != 0)
        step = "rename", err = errno;
    if (!step)
        return 1;
    remove(sf->tmp_path);
    CONSOLE_Printf("Couldn't save %s (%s failed: %s); the old file is kept\n", sf->path, step,
                   strerror(err ? err : EIO));
    return 0;
}
