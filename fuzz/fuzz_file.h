// What the file-reader fuzz targets share: the input as a read-only FILE, and a sink for
// what the writers produce. The readers' diagnostics go to /dev/null too.
#pragma once
#include <stdint.h>
#include <stdio.h>

// Sends standard output (the readers' diagnostics) to /dev/null; 0 if it cannot.
static inline int fuzz_quiet(void)
{
    static FILE *quiet;
    if (!quiet)
        quiet = freopen("/dev/null", "w", stdout);
    return quiet != NULL;
}

// NULL if the input cannot be opened; the caller fcloses it.
static inline FILE *fuzz_open_input(const uint8_t *data, size_t size)
{
    return fuzz_quiet() ? fmemopen((void *)data, size, "r") : NULL;
}

static inline FILE *fuzz_sink(void)
{
    static FILE *sink = fopen("/dev/null", "w");
    return sink;
}

// Readers that open a fixed path of the data folder: a private folder (in memory when
// /dev/shm exists) becomes the working directory once, and fuzz_put_file writes the
// input to rel (its folder must be one of those made here). 0 when it cannot be written.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char fuzz_dir[40];
static const char *const fuzz_files[] = {"media/config.ini", "media/sound.ini", "layout/fuzz.ini",
                                         "template/fuzz.ini", "emulator.ini", "joystick.ini", "logcolumns.ini", "media", "layout", "template",
                                         "models"};

static inline void fuzz_remove_dir(void)
{
    if (chdir(fuzz_dir) != 0)
        return;
    for (const char *f : fuzz_files)
        remove(f);
    if (chdir("/") == 0)
        rmdir(fuzz_dir);
}

static inline int fuzz_put_file(const char *rel, const uint8_t *data, size_t size)
{
    static int ready;
    if (!ready) {
        char dir[] = "/dev/shm/kestrix-fuzz-XXXXXX";
        char alt[] = "/tmp/kestrix-fuzz-XXXXXX";
        const char *made = mkdtemp(dir);
        if (!made)
            made = mkdtemp(alt);
        if (!made || strlen(made) >= sizeof(fuzz_dir) || chdir(made) != 0)
            return 0;
        strcpy(fuzz_dir, made);
        atexit(fuzz_remove_dir);
        mkdir("media", 0755);
        mkdir("layout", 0755);
        mkdir("template", 0755);
        mkdir("models", 0755);
        ready = 1;
    }
    FILE *fh = fopen(rel, "wb");
    if (!fh)
        return 0;
    size_t put = fwrite(data, 1, size, fh);
    return fclose(fh) == 0 && put == size;
}
