// Product name and build version text.
#pragma once
#define KESTRIX_NAME "Kestrix"
#define KESTRIX_VERSION_NUMBER "0.1.0"
// Where a pilot reads about the program: it has no web address of its own.
#define KESTRIX_HOME "Manual: README.md"
#ifndef KESTRIX_BUILD_ORIGIN
#define KESTRIX_BUILD_ORIGIN "local"  // who built it; the build may name another
#endif
// Build target, source revision and origin joined by '-': "emu_devo7e-0.1.0-local".
extern const char KestrixVersion[];
