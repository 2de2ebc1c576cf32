// Console output that is safe from the tick: while the main thread is frozen, lines go
// into a lock-free ring that the main thread drains before its own writes.
#pragma once
#include <stdarg.h>
#include "core/common.h"

// printf-style console write. Use it for every console line of the firmware.
void CONSOLE_Printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void CONSOLE_VPrintf(const char *fmt, va_list ap);
// The radio chips' trace of what would go on air: CONSOLE_Printf unless the host has muted
// it (a window run with --quiet).
void CONSOLE_RadioPrintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void CONSOLE_MuteRadio(int mute);
// Main thread: print what the tick has queued (and a note if lines were dropped).
void CONSOLE_Drain(void);
// Set by the host layer around the tick so output from it is queued, not written.
void CONSOLE_SetInTick(int in_tick);
int CONSOLE_InTick(void);
// Lines dropped because the ring was full (the tick never blocks on it).
u32 CONSOLE_DroppedLines(void);
