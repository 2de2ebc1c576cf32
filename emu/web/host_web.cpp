// Browser back end. A page has one thread and no interrupts, so the tick cannot stop the
// main loop at any instruction as the desktop's timer thread does. Instead the clock is
// virtual, as in headless runs, and follows the browser's clock: each idle pass that finds
// a millisecond due advances the clock by one and runs the tick there; once the clock has
// caught up, the pass sleeps (asyncify unwinds the firmware's stack and the browser runs
// its events, drawing and sound) until the next millisecond is due.
#include "emu/web/host_web.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/sound.h"
#include <emscripten.h>
#include <math.h>
#include <string.h>

extern "C" {
// web_hw.js
int web_sound_init(void);
int web_sound_start(void);
void web_sound_stop(void);
}

namespace {
u32 vclock = 1000000000u;  // ms, what CLOCK_getms reports
int ticking;
u32 first_tick;
double next_due;  // browser time (ms) at which the next virtual millisecond is due
int lcd_changed;

double late_hist[WEB_LATE_BUCKETS];
WebTickStats stats;

void record_lateness(double late_ms)
{
    double us = late_ms > 0 ? late_ms * 1000 : 0;
    int bucket = (int)(us / WEB_LATE_BUCKET_US);
    late_hist[bucket < WEB_LATE_BUCKETS ? bucket : WEB_LATE_BUCKETS - 1]++;
    if (us > stats.worst_late_us)
        stats.worst_late_us = us;
    stats.ticks++;
}

double late_percentile(double q)
{
    double want = q * stats.ticks, seen = 0;
    for (int i = 0; i < WEB_LATE_BUCKETS; i++) {
        seen += late_hist[i];
        if (seen >= want && seen > 0)
            return (double)(i + 1) * WEB_LATE_BUCKET_US;
    }
    return 0;
}

void w_start_clock(void)
{
    ticking = 1;
    first_tick = vclock + 100;
}
u32 w_now(void) { return vclock; }

void w_idle(void)
{
    static double last_yield;
    double now = emscripten_get_now();
    if (next_due == 0)
        next_due = last_yield = now;
    if (now < next_due || now - last_yield > WEB_MAX_BUSY_MS) {
        // Caught up, or behind for so long that the page would stop answering.
        emscripten_sleep(now < next_due ? (unsigned)ceil(next_due - now) : 0);
        last_yield = emscripten_get_now();
        return;
    }
    // A hidden tab is woken rarely: run at most the last 100 ms, not a burst of minutes.
    if (now - next_due > WEB_MAX_BEHIND_MS) {
        stats.dropped_ms += floor(now - next_due - WEB_MAX_BEHIND_MS);
        next_due += floor(now - next_due - WEB_MAX_BEHIND_MS);
    }
    vclock++;
    if (ticking && (s32)(vclock - first_tick) >= 0 && host_tick) {
        record_lateness(emscripten_get_now() - next_due);
        host_tick();
    }
    next_due += 1;
}

void w_open_window(void)
{
    memset(&gui, 0, sizeof(gui));
    gui.reset_sticks = 1;
}
void nothing(void) {}
void w_redraw(void)
{
    if (gui.dirty)
        lcd_changed = 1;
    gui.dirty = 0;
}

float sound_buffer[2 * 4096];
}  // namespace

const struct HostOps HOST_Web = {
    "web", w_start_clock, w_now, w_idle, w_open_window, nothing, nothing, w_redraw,
    web_sound_init, web_sound_start, web_sound_stop,
};

extern "C" {
EMSCRIPTEN_KEEPALIVE void WEB_Key(int down, int text, int keycode, int shift)
{
    if (down)
        EMU_KeyDown(text, keycode, shift);
    else
        EMU_KeyUp(text, keycode, shift);
}

EMSCRIPTEN_KEEPALIVE void WEB_SetStick(int input, int value) { EMU_SetStick(input, value); }

EMSCRIPTEN_KEEPALIVE void WEB_SetPadButtons(u32 buttons) { gui.pad_buttons = buttons; }
EMSCRIPTEN_KEEPALIVE void WEB_SetPanelButtons(u32 buttons) { gui.panel_buttons = buttons; }

EMSCRIPTEN_KEEPALIVE const char *WEB_SwitchName(int sw) { return EMU_SwitchName(sw); }
EMSCRIPTEN_KEEPALIVE int WEB_SwitchPosition(int sw) { return EMU_SwitchPosition(sw); }
EMSCRIPTEN_KEEPALIVE void WEB_StepSwitch(int sw) { EMU_StepSwitch(sw); }

// Until the first main-loop pass the sticks are about to be put to their rest positions.
EMSCRIPTEN_KEEPALIVE int WEB_SticksReady(void) { return !gui.reset_sticks; }

EMSCRIPTEN_KEEPALIVE u8 *WEB_Pixels(void) { return gui.pixels; }

EMSCRIPTEN_KEEPALIVE int WEB_TakeDirty(void)
{
    int changed = lcd_changed;
    lcd_changed = 0;
    return changed;
}

EMSCRIPTEN_KEEPALIVE int WEB_Field(int i)
{
    if (i < 0 || i >= 2 * NUM_INPUTS)
        return 0;
    return i < NUM_INPUTS ? CHAN_ReadInput(i + 1) : Channels[i - NUM_INPUTS];
}

EMSCRIPTEN_KEEPALIVE float *WEB_SoundBuffer(void) { return sound_buffer; }

EMSCRIPTEN_KEEPALIVE int WEB_SoundFill(int frames)
{
    if (frames < 0 || frames > (int)(sizeof(sound_buffer) / sizeof(sound_buffer[0]) / 2))
        return 1;
    return SOUND_Fill(sound_buffer, (unsigned long)frames);
}

EMSCRIPTEN_KEEPALIVE const struct WebTickStats *WEB_TickStats(void)
{
    stats.p50_us = late_percentile(0.5);
    stats.p99_us = late_percentile(0.99);
    return &stats;
}
}
