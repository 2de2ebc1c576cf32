// The emulated timer interrupt: a 1 ms tick with two periodic slots (5 ms channel
// computation, 100 ms slow flag) and the protocol's one-shot slot.
#pragma once
#include "core/common.h"

#define MEDIUM_PRIORITY 0  // 5 ms slot: MIXER_CalcChannels
#define LOW_PRIORITY 1     // 100 ms slot: slow half of the main loop

// priority_ready bits, set by the tick, cleared by the main thread
#define PRIORITY_MEDIUM_DONE 0x01
#define PRIORITY_LOW_DUE 0x02

extern volatile u8 priority_ready;

void CLOCK_Init(void);  // hardware: starts the 1 ms tick (first after 100 ms)
u32 CLOCK_getms(void);  // hardware: ms, wraps at 2^32
void CLOCK_SetMsecCallback(int slot, u32 delay);
void CLOCK_ClearMsecCallback(int slot);
void CLOCK_StartTimer(u16 delay, u16 (*cb)(void));
void CLOCK_StopTimer(void);
void CLOCK_StartWatchdog(void);
void CLOCK_ResetWatchdog(void);

// One tick of the handler: protocol slot, slot 0, slot 1. The hardware calls it through
// host_tick, with the main thread stopped (timer thread) or from the virtual clock.
void ALARMhandler(void);
void medium_priority_cb(void);

// Test fixtures: forget every slot and the callback, as before start-up.
void CLOCK_Reset(void);
// Introspection for tests and the host layer.
u8 CLOCK_TimerEnabled(void);      // timer_enable bit set
u32 CLOCK_Deadline(int slot);     // msec_cbtime[slot]
