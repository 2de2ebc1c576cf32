// Headless back end: in-memory LCD, scripted keys, virtual clock, recorded sound.
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/sound.h"
#include <string.h>

namespace {
u32 vclock = 1000000000u;
int ticking;
u32 first_tick;
const HeadlessDriver *driver;

void v_start_clock(void)
{
    ticking = 1;
    first_tick = vclock + 100;
}
u32 v_now(void) { return vclock; }

// One pass of a wait loop: run the script's due commands, then one virtual millisecond.
void v_idle(void)
{
    if (driver && driver->step)
        driver->step();
    vclock++;
    SOUND_RecorderStep();
    if (ticking && (s32)(vclock - first_tick) >= 0 && host_tick)
        host_tick();
    if (driver && driver->tick_done)
        driver->tick_done();
}

// Like the window: a fresh record, then the keys held at power-on, then the stick reset.
void v_open_window(void)
{
    memset(&gui, 0, sizeof(gui));
    if (driver && driver->apply_leading)
        driver->apply_leading();
    gui.taps = 0;  // what is held at power-on counts, not what was let go before it
    gui.reset_sticks = 1;
}
void nothing(void) {}
}  // namespace

void HEADLESS_SetClock(u32 ms) { vclock = ms; }
void HEADLESS_SetDriver(const struct HeadlessDriver *d) { driver = d; }

const struct HostOps HOST_Headless = {
    "headless", v_start_clock, v_now, v_idle, v_open_window, nothing, nothing, nothing,
    recorder_sound_init, recorder_sound_start, recorder_sound_stop,
};
