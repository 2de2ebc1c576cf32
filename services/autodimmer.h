// Backlight dimmer: dims to Transmitter.auto_dimmer.backlight_dim_value after
// auto_dimmer.timer ms without a button press, and wakes at the next press. Does nothing
// while the timer is 0 or the brightness is not above the dim value.
#pragma once
#include "core/common.h"

// Start-up: counts idle time from now, backlight normal.
void AUTODIMMER_Init(void);
// Every button press: restarts the idle time and restores a dimmed backlight.
void AUTODIMMER_Check(void);
// Every slow pass: dims once the idle time has run out.
void AUTODIMMER_Update(void);
// Whether the backlight is dimmed now.
u8 AUTODIMMER_IsDimmed(void);
