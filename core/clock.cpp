// Slots of the emulated timer interrupt. CLOCK_Init and CLOCK_getms are hardware
// functions (emu/host.cpp); everything the tick decides lives here.
#include "core/clock.h"
#include "core/hardware.h"
#include "mixer/mixer.h"

volatile u8 priority_ready;

static u32 msec_cbtime[3];     // next deadlines (ms) of slot 0, slot 1, protocol slot
static u8 timer_enable;        // bit 0 slot 0, bit 1 slot 1, bit 2 protocol slot
static u16 (*timer_callback)(void);

static int due(u32 deadline) { return (s32)(CLOCK_getms() - deadline) >= 0; }

void CLOCK_SetMsecCallback(int slot, u32 delay)
{
    msec_cbtime[slot] = CLOCK_getms() + delay;
    timer_enable |= 1 << slot;
}

void CLOCK_ClearMsecCallback(int slot) { timer_enable &= ~(1 << slot); }

void CLOCK_StartTimer(u16 delay, u16 (*cb)(void))
{
    timer_callback = cb;
    msec_cbtime[2] = CLOCK_getms() + delay;
    timer_enable |= 4;
}

void CLOCK_StopTimer(void) { timer_enable &= ~4; }

void CLOCK_StartWatchdog(void) {}

// The main loop's every pass comes here: where the emulator centres the sticks once.
void CLOCK_ResetWatchdog(void) { CHAN_ApplyStickReset(); }

void CLOCK_Reset(void)
{
    timer_callback = 0;
    timer_enable = 0;
    priority_ready = 0;
}

u8 CLOCK_TimerEnabled(void) { return timer_enable; }
u32 CLOCK_Deadline(int slot) { return msec_cbtime[slot]; }

void medium_priority_cb(void) { MIXER_CalcChannels(); }

void ALARMhandler(void)
{
    if (timer_callback && (timer_enable & 4) && due(msec_cbtime[2])) {
        u16 next = timer_callback();
        msec_cbtime[2] += next;  // 0: run again on the next tick
    }
    if ((timer_enable & 1) && due(msec_cbtime[0])) {
        medium_priority_cb();
        priority_ready |= PRIORITY_MEDIUM_DONE;
        msec_cbtime[0] += 5;
    }
    if ((timer_enable & 2) && due(msec_cbtime[1])) {
        priority_ready |= PRIORITY_LOW_DUE;
        msec_cbtime[1] += 100;
    }
}
