// What the file-reader fuzz targets share: the input as a read-only FILE, and a sink for
// what the writers produce. The readers' diagnostics go to /dev/null too.
#pragma once
#include <stdint.h>
#include <stdio.h>

// NULL if the input cannot be opened; the caller fcloses it.
static inline FILE *fuzz_open_input(const uint8_t *data, size_t size)
{
    static FILE *quiet;
    if (!quiet)
        quiet = freopen("/dev/null", "w", stdout);
    return quiet ? fmemopen((void *)data, size, "r") : NULL;
}

static inline FILE *fuzz_sink(void)
{
    static FILE *sink = fopen("/dev/null", "w");
    return sink;
}
