// The one host table of tests and benchmarks: no window, no sound device, the clock a
// variable. Each idle pass advances it 1 ms and runs the tick, like the headless runner
// without a script. A test that needs another entry (a real-time clock, a sound device
// that counts its starts) changes that field of test_host_ops after installing it.
#pragma once
#include "core/common.h"

struct HostOps;

extern u32 test_clock;  // ms
extern struct HostOps test_host_ops;
// Installs test_host_ops with its default entries, the clock at start_ms, and resets the
// tick's slots.
void TEST_UseVirtualHost(u32 start_ms = 1000000000u);
// Advances the clock by ms, running the tick handler at each millisecond.
void TEST_AdvanceMs(u32 ms);
// Hook called after every tick (NULL for none).
extern void (*test_after_tick)(void);
