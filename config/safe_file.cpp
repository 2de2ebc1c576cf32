// Write-to-temporary-then-rename, so a crash or a full disk never truncates a model.
#include "config/safe_file.h"
#include "core/console.h"
#include "core/hardware.h"
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

// Saves a file by filling a temporary one and renaming it into place. SAFEFILE_Open fills the
// caller's SafeFile and returns the stream to write to; SAFEFILE_Commit then has finish_temporary
// push the text to the disk, renames the file and calls sync_folder. The SafeFile carries the
// stream and both paths between the two calls, and step_hook is told of each step passed.
static void (*step_hook)(enum SafeFileStep step);

void SAFEFILE_SetStepHook(void (*hook)(enum SafeFileStep step)) { step_hook = hook; }

static void reached(enum SafeFileStep step)
{
    if (step_hook)
        step_hook(step);
}

// The folder holding path ("." for a bare name), synced so the new directory entry is
// on the disk; 0 with errno set on failure.
static int sync_folder(const char *path)
{
    char dir[sizeof(((struct SafeFile *)0)->path)] = ".";
    const char *slash = strrchr(path, '/');
    if (slash) {
        // A slash at position 0 is itself the folder, so "/tx.ini" gives "/"; otherwise the slash
        // is left out, so "a/b.ini" gives "a".
        size_t n = slash == path ? 1 : (size_t)(slash - path);
        memcpy(dir, path, n);
        dir[n] = 0;
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return 0;
    int ok = fsync(fd) == 0;
    // close may change errno, so the value from fsync is kept for the caller's message.
    int err = errno;
    close(fd);
    errno = err;
    return ok;
}

FILE *SAFEFILE_Open(struct SafeFile *sf, const char *path)
{
    // Cleared before any check, so a commit after a failed open returns 0 at once.
    sf->file = NULL;
    size_t len = strlen(path);
    if (len >= sizeof(sf->path))
        return NULL;
    memcpy(sf->path, path, len + 1);
    if (!FS_MayReplace(path))
        return NULL;
    int fd = FS_CreateTemporary(sf->path, sf->tmp_path, sizeof(sf->tmp_path));
    if (fd < 0)
        return NULL;
    sf->file = fdopen(fd, "w");
    if (!sf->file) {
        close(fd);
        unlink(sf->tmp_path);
        return NULL;
    }
    reached(SAFEFILE_OPENED);
    return sf->file;
}

// Flush, sync and close the temporary file: NULL, or the step that failed with *err.
static const char *finish_temporary(struct SafeFile *sf, int *err)
{
    const char *step = NULL;
    if (fflush(sf->file) != 0 || ferror(sf->file)) {
        step = "write";
    } else {
        reached(SAFEFILE_FLUSHED);
        if (fsync(fileno(sf->file)) != 0)
            step = "sync";
        else
            reached(SAFEFILE_SYNCED);
    }
    *err = errno;
    // The stream is closed even after a failed step, but only the first failure is reported.
    if (fclose(sf->file) != 0 && !step) {
        step = "close";
        *err = errno;
    }
    sf->file = NULL;
    return step;
}

int SAFEFILE_Commit(struct SafeFile *sf)
{
    if (!sf->file)
        return 0;
    int err = 0;
    const char *step = finish_temporary(sf, &err);
    if (!step) {
        reached(SAFEFILE_CLOSED);
        if (rename(sf->tmp_path, sf->path) != 0) {
            step = "rename";
            err = errno;
        }
    }
    if (step) {
        remove(sf->tmp_path);
        // ferror may report an earlier failed write while errno is 0; EIO then stands in.
        CONSOLE_Printf("Couldn't save %s (%s failed: %s); the old file is kept\n", sf->path,
                       step, strerror(err ? err : EIO));
        return 0;
    }
    reached(SAFEFILE_RENAMED);
    FS_RemoveTemporaries(sf->path);
    if (!sync_folder(sf->path))
        CONSOLE_Printf("Saved %s, but its folder could not be synced: %s\n", sf->path,
                       strerror(errno));
    reached(SAFEFILE_DIR_SYNCED);
    return 1;
}
