// Replacing a configuration file without ever leaving a half-written one: the text goes
// to a new temporary file "<path>.<pid>-<n>.tmp" in the same folder (created exclusively,
// so never an existing file or a link), is flushed to the disk and renamed over the file,
// and the folder is synced so the rename itself survives a power cut. A file that exists
// but could not be read in this run is never replaced.
#pragma once
#include "core/common.h"
#include <stdio.h>

struct SafeFile {
    FILE *file;          // open temporary file, NULL when not open
    char path[64];       // the file being replaced
    char tmp_path[96];   // the temporary file
};

// Opens the temporary file for path; NULL (and nothing created) when it cannot be opened,
// path is too long or path could not be read (that case prints a line of its own). The
// caller prints its own message for every case.
FILE *SAFEFILE_Open(struct SafeFile *sf, const char *path);
// Flushes, syncs and closes the temporary file, renames it over path and syncs the
// folder. Returns 1 once the new file is in place (a folder that cannot be synced is only
// reported); on any earlier failure prints one console line, removes the temporary file,
// leaves the old file as it was and returns 0.
int SAFEFILE_Commit(struct SafeFile *sf);

// The steps of a save, in order, for tests that interrupt one (NULL hook: none).
enum SafeFileStep {
    SAFEFILE_OPENED, SAFEFILE_FLUSHED, SAFEFILE_SYNCED, SAFEFILE_CLOSED, SAFEFILE_RENAMED,
    SAFEFILE_DIR_SYNCED, SAFEFILE_STEPS
};
void SAFEFILE_SetStepHook(void (*hook)(enum SafeFileStep step));
