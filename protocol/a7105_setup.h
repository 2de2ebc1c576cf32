// Steps of the A7105 set-up shared by the protocols on that chip: waiting for a
// calibration to finish, and retrying a set-up a bounded number of times.
#pragma once
#include "core/common.h"

#define A7105_CALIBRATION_REG 0x02
#define A7105_CALIBRATION_TIMEOUT_MS 500  // the chip takes a few ms; 500 means it is stuck
#define A7105_SETUP_ATTEMPTS 5

// Reads the calibration register once, resets the watchdog, then polls it until it reads
// 0 (1) or more than 499 ms have passed (0). Waits through HOST_Idle, so virtual time
// moves on and the wait always ends. Main loop only.
u8 A7105_AwaitCalibration(void);
// Resets the chip and runs set_up until it succeeds, at most A7105_SETUP_ATTEMPTS times;
// returns 0 and prints "A7105 set-up failed" when no attempt succeeded.
u8 A7105_SetUpWithRetries(u8 (*set_up)(void));
