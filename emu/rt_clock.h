// The real-time 1 ms tick of the window back end.
#pragma once
#include "core/common.h"
#include <time.h>

struct RtClockStats {
    u64 ticks;          // handler runs
    u64 worst_late_ns;  // worst wake-up lateness
    u64 dropped;        // ticks skipped because the thread woke too late
    u64 handler_ns_total;  // wake-up to release of the main thread, summed
};

int RTCLOCK_Start(void);  // 0 if the timer thread cannot be created
void RTCLOCK_Stop(void);  // ends the ticking (tests, benchmarks)
u32 RTCLOCK_NowMs(void);  // wall clock, ms since the epoch truncated to 32 bits
const struct RtClockStats *RTCLOCK_Stats(void);
clockid_t RTCLOCK_ThreadCpuClock(void);  // CPU time of the timer thread
