// What the benchmarks share: the shipped data folder as working directory; for the radio
// benchmarks the start state, the channel values they send, one tick step, and emptying
// the tick's console ring outside the timing.
#pragma once
#include "core/common.h"
#include "emu/host.h"
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdio.h>

// While it lives the working directory is the shipped data folder; the directory and the
// host in use before come back when it ends.
struct BenchInShippedData {
    char old_dir[PATH_MAX];
    const HostOps *old_host;
    BenchInShippedData();
    ~BenchInShippedData();
};

// Virtual host and clock, model 1 cleared, no modules configured.
void BENCH_ResetRadio(void);
// Channel i gets i * 1700 - 9000: every channel a different value on the +-10000 scale.
void BENCH_RampChannels(void);
// One call of the protocol callback at its deadline, as from the tick; returns the ms
// the virtual clock moved.
u32 BENCH_TickStep(void);
// Prints the console lines the tick queued into sink (NULL: /dev/null) so the ring never
// fills; returns their bytes.
long BENCH_DrainConsole(FILE *sink);

struct BenchSteps {
    u64 steps;
    u64 elapsed_ms;  // the u32 clock wraps in a long run
    long console_bytes;
};
// One iteration = one tick step; the console is drained every drain_every steps with the
// timing paused, and once at the end.
BenchSteps BENCH_RunTickSteps(benchmark::State &state, FILE *sink, unsigned drain_every);
