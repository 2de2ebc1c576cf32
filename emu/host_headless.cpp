// Headless back end: in-memory LCD, scripted keys, virtual clock, recorded sound.
#include "core/clock.h"
#include "core/console.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/script.h"
#include "emu/sound.h"
#include <string.h>

namespace {
u32 vclock = 1000000000u;
int ticking;
u32 first_tick;

void v_start_clock(void)
{
    ticking = 1;
    first_tick = vclock + 100;
}
u32 v_now(void) { return vclock; }

// One pass of a wait loop: run the script's due commands, then one virtual millisecond.
void v_idle(void)
{
    SCRIPT_Step();
    vclock++;
    SOUND_RecorderStep();
    if (ticking && (s32)(vclock - first_tick) >= 0)
        ALARMhandler();
    SCRIPT_TickDone();
}

// Like the window: a fresh record, then the keys held at power-on, then the stick reset.
void v_open_window(void)
{
    memset(&gui, 0, sizeof(gui));
    SCRIPT_ApplyLeading();
    gui.reset_sticks = 1;
}
void nothing(void) {}
}  // namespace

void HEADLESS_SetClock(u32 ms) { vclock = ms; }

const struct HostOps HOST_Headless = {
    "headless", v_start_clock, v_now, v_idle, v_open_window, nothing, nothing, nothing,
    recorder_sound_init, recorder_sound_start, recorder_sound_stop,
};
