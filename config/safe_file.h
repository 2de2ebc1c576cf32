// Replacing a configuration file without ever leaving a half-written one: the text goes
// to "<path>.tmp" in the same folder, is flushed to the disk and renamed over the file.
#pragma once
#include "core/common.h"
#include <stdio.h>

struct SafeFile {
    FILE *file;          // open temporary file, NULL when not open
    char path[64];       // the file being replaced
    char tmp_path[68];   // path + ".tmp"
};

// Opens the temporary file for path; NULL (and nothing created) when it cannot be opened
// or path is too long. The caller prints its own message for that case.
FILE *SAFEFILE_Open(struct SafeFile *sf, const char *path);
// Flushes, syncs and closes the temporary file, then renames it over path. Returns 1 on
// success; on any failure prints one console line, removes the temporary file, leaves the
// old file as it was and returns 0.
int SAFEFILE_Commit(struct SafeFile *sf);
