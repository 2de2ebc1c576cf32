// The file system is the host directory tree below filesystem/devo10.
#include "core/hardware.h"
#include "emu/emu.h"
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static DIR *dh;
static char start_dir[4096];  // where the program started; mounts are relative to it

const char *EMU_StartDir(void)
{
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
