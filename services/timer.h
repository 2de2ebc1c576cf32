// The model's four timers (stopwatch, proportional stopwatch, countdown, proportional
// countdown, permanent) with their pre-alert and time-up sounds, and the transmitter's
// inactivity alarm.
#pragma once
#include "core/common.h"

#define TIMER_PERMANENT_MAX 359999899  // ms, 99:59:59.899; a permanent timer wraps to 0 past it
#define TIMER_ON_THRESHOLD -9000       // a run or reset source is on above -90 %
#define TIMER_STRING_SIZE 16           // buffer for TIMER_SetString / TIMER_Name

// Resets all four timers (after a model is loaded or the permanent timer is cleared).
void TIMER_Init(void);
// Timer i to its start: 0 (stopwatches), Timer.timer s (countdowns), Timer.val (permanent).
// The proportional types are always running; the others stop.
void TIMER_Reset(u8 i);
// Starts or stops timer i; the proportional types ignore it.
void TIMER_StartStop(u8 i);
// Current value of timer i in ms; a countdown goes negative after time-up.
s32 TIMER_GetValue(u8 i);
// Every 100 ms from the main loop: advances the running timers, plays their alerts and
// runs the inactivity alarm. Does nothing while the start-up safety check waits.
void TIMER_Update(void);
// "[-]MM:SS", or "[-]HH:MM:SS" from one hour on, of ms; returns buf.
const char *TIMER_SetString(char *buf, s32 ms);
// "Timer1".."Timer4"; returns buf.
const char *TIMER_Name(char *buf, u8 i);
// The inactivity alarm: the "shutdown" tune every 2 s once sticks and buttons have been
// still for Transmitter.power_alarm minutes. Called by TIMER_Update.
void TIMER_Power(void);
// Test fixtures: forget the inactivity alarm's state, as at start-up.
void TIMER_ResetPower(void);
