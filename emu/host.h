// The thin host layer below the hardware functions: the window back end (FLTK, PortAudio,
// real-time clock) or the headless one (in-memory LCD, virtual clock, recorder, driven
// by the program's script); the browser program has a third (emu/web/host_web.h).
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

extern const struct HostOps *host;  // the back end in use; headless until the program picks
extern const struct HostOps HOST_Window;
extern const struct HostOps HOST_Headless;

// Sets the headless back end's virtual clock (ms); tests drive time with it.
void HEADLESS_SetClock(u32 ms);
// Ends the process after draining the console.
void HOST_Exit(int status) __attribute__((noreturn));

// The firmware's tick handler (ALARMhandler): the real-time clock and the headless back
// end call it once per millisecond after CLOCK_Init. The program connects it; NULL: no tick.
extern void (*host_tick)(void);
// The flags the tick sets for the main loop (priority_ready): a sleeping main thread wakes
// when a tick leaves them non-zero. NULL: every tick wakes it.
extern volatile u8 *host_tick_flags;

// What drives the headless back end: the program's script. Each entry may be NULL.
struct HeadlessDriver {
    void (*step)(void);           // start of a wait-loop pass: run what is due
    void (*tick_done)(void);      // the virtual clock moved one millisecond on
    void (*apply_leading)(void);  // when the window opens: the keys held at power-on
};
void HEADLESS_SetDriver(const struct HeadlessDriver *driver);  // NULL: none
