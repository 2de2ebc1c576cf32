// The real-time 1 ms tick of the window back end.
#pragma once
#include "core/common.h"
#include <time.h>

#define RT_LATE_BUCKET_NS 20000  // lateness histogram: 20 us buckets ...
#define RT_LATE_BUCKETS 5001      // ... up to 100 ms; the last one holds everything later

struct RtClockStats {
    u64 ticks;          // handler runs
    u64 late_runs;      // of them, missed ticks run in a later park
    u64 worst_late_ns;  // worst lateness of a park: deadline to handler start
    u64 dropped;        // missed ticks never run (more than 100 owed at once)
    u64 handler_ns_total;  // wake-up to release of the main thread, summed
    u64 late_hist[RT_LATE_BUCKETS];  // parks by lateness
};

int RTCLOCK_Start(void);  // 0 if the timer thread cannot be created
void RTCLOCK_Stop(void);  // ends the ticking (tests, benchmarks)
u32 RTCLOCK_NowMs(void);  // wall clock, ms since the epoch truncated to 32 bits
// The main thread's sleep in a wait loop: while it sleeps the ticks run on the timer thread
// without parking it. Returns when fd (-1: none) is readable, a tick has left a priority
// flag set, or timeout_ms passed; 1 if fd is readable.
int RTCLOCK_Sleep(int fd, int timeout_ms);
const struct RtClockStats *RTCLOCK_Stats(void);
clockid_t RTCLOCK_ThreadCpuClock(void);
// Lateness (ns, bucket resolution) that fraction q (0..1) of the ticks since *since (NULL:
// since the start) did not exceed.
u64 RTCLOCK_LatePercentile(const struct RtClockStats *since, double q);  // CPU time of the timer thread
