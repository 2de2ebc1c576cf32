// Battery watch: the low-battery alarm below Transmitter.batt_alarm, and below
// Transmitter.batt_critical a one-time save, no more writes and the low-battery dialog.
#pragma once
#include "core/common.h"

// BATTERY_Check result bits
#define BATTERY_CRITICAL 0x01  // critical state handled: saved, writes blocked
#define BATTERY_WARNING 0x02   // low-battery warning active
#define BATTERY_HYSTERESIS_MV 200  // a state ends only this far above its threshold

// One check of PWR_ReadVoltage (every 100 ms, and at power-off); returns the state bits.
// The alarm sounds on entering the warning state and then every batt_warning_interval
// seconds; an interval of 0 sounds it once per warning.
u8 BATTERY_Check(void);
// Test fixtures: forget the state, as at start-up.
void BATTERY_Reset(void);
