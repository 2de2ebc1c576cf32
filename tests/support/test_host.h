// An in-process host on virtual time for unit tests: the clock is a variable, each idle
// pass advances it 1 ms and runs the tick, like the headless runner without a script.
#pragma once
#include "core/common.h"

extern u32 test_clock;  // ms
// Installs the test host with the clock at start_ms and resets the tick's slots.
void TEST_UseVirtualHost(u32 start_ms = 1000000000u);
// Advances the clock by ms, running the tick handler at each millisecond.
void TEST_AdvanceMs(u32 ms);
// Hook called after every tick (NULL for none).
extern void (*test_after_tick)(void);
