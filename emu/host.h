// The thin host layer below the hardware functions: the window back end (FLTK, PortAudio,
// real-time clock) or the headless one (in-memory LCD, script, virtual clock, recorder).
#pragma once
#include "core/common.h"

struct HostOps {
    const char *name;
    void (*start_clock)(void);     // begin ticking (first tick 100 ms later)
    u32 (*now_ms)(void);           // the millisecond clock
    void (*idle)(void);            // one pass of a wait loop
    void (*open_window)(void);     // LCD_Init
    void (*process_events)(void);  // let pending host events in (Fl::check)
    void (*flush)(void);           // push drawing to the display (Fl::flush)
    void (*redraw_lcd)(void);      // mark the LCD picture for repainting
    // beeper back end: begin (or end) playing the shared tone state
    int (*sound_init)(void);       // 1 = usable
    int (*sound_start)(void);      // 1 = started
    void (*sound_stop)(void);
};

extern const struct HostOps *host;
extern const struct HostOps HOST_Window;
extern const struct HostOps HOST_Headless;

// Options of the command line, applied by HOST_Configure.
struct HostOptions {
    int headless;
    const char *script;      // FILE or "-"
    const char *data_dir;    // start directory, or NULL for the current one
    u32 clock_start;         // virtual clock start
    int seed_set;
    u32 seed;
};
extern struct HostOptions host_options;

// Parses argv (prints usage and exits 2 on a bad option, exits 0 after --help and
// --version), loads the script, enters the start directory and picks the back end.
void HOST_Configure(int argc, char **argv);
// Sets the headless back end's virtual clock (ms); tests drive time with it.
void HEADLESS_SetClock(u32 ms);
// Ends the process after draining the console.
void HOST_Exit(int status) __attribute__((noreturn));

#ifdef __cplusplus
#include <string>
// A path the user gave on the command line or in the script: relative paths count from
// the directory the program was started in (the firmware changes into the data folder).
std::string HOST_UserPath(const char *path);
#endif
