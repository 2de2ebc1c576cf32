// DSM2/DSMX: cost of one callback step, of building packets and of decoding telemetry.
// Instruction counts: valgrind --tool=callgrind build/kestrix_bench --benchmark_filter=Dsm
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "protocol/dsm2.h"
#include "protocol/interface.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

namespace {
// Leaves the console in tick mode when it returns, so the lines of the measured calls are queued
// as in a real tick. Each caller must therefore end with stop(), which empties the queue and
// leaves that mode.
void start(enum Protocol p, u8 nch, u8 telem)
{
    clear_model(1);
    Model.protocol = p;
    Model.num_channels = nch;
    Model.proto_opts[0] = telem;
    // Gives each channel its own value, from -8000 upwards: channel 11 gets 8500.
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1500 - 8000);
    CONSOLE_SetInTick(1);
    DSM2_Cmds(PROTO_CMD_INIT);
    dsm2_cb();  // data set-up: from here on the steady frame
}

void stop(void)
{
    // The benchmarks call dsm2_cb themselves, so the timer is stopped here before the leftover
    // lines are drained.
    CLOCK_StopTimer();
    BENCH_DrainConsole(NULL);
    CONSOLE_SetInTick(0);
}

// Steady data steps; range(0) channels, range(1) telemetry option.
void BM_DsmCallbackStep(benchmark::State &state)
{
    start(PROTOCOL_DSMX, (u8)state.range(0), (u8)state.range(1));
    unsigned n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dsm2_cb());
        // True once in 1024 steps, at 1024, 2048 and so on. The mask works because 1024 is a power
        // of two, and it stays in step when n wraps.
        if ((++n & 1023) == 0) {
            state.PauseTiming();
            BENCH_DrainConsole(NULL);
            state.ResumeTiming();
        }
    }
    stop();
}
BENCHMARK(BM_DsmCallbackStep)->Args({7, 0})->Args({12, 0})->Args({12, 1});

void BM_DsmBuildDataPacket(benchmark::State &state)
{
    start(state.range(0) ? PROTOCOL_DSMX : PROTOCOL_DSM2, 12, 0);
    u8 pkt[DSM_PACKET_LEN];
    u8 upper = 0;
    for (auto _ : state) {
        DSM2_BuildDataPacket(pkt, upper);
        // Switches between 0 and 1, so the result averages both values of the argument.
        upper ^= 1;
        benchmark::DoNotOptimize(pkt);
    }
    stop();
}
BENCHMARK(BM_DsmBuildDataPacket)->Arg(0)->Arg(1);

void BM_DsmBuildBindPacket(benchmark::State &state)
{
    start(PROTOCOL_DSMX, 7, 0);
    u8 pkt[DSM_PACKET_LEN];
    for (auto _ : state) {
        DSM2_BuildBindPacket(pkt);
        benchmark::DoNotOptimize(pkt);
    }
    stop();
}
BENCHMARK(BM_DsmBuildBindPacket);

void BM_DsmParseTelemetry(benchmark::State &state)
{
    // Rows shorter than DSM_PACKET_LEN are filled up with zeros. The loop picks a row with i & 3,
    // so the number of rows must stay four, or the mask must change too.
    static const u8 pkts[4][DSM_PACKET_LEN] = {
        {0x7F, 0, 0, 5, 1, 0, 0, 0xFF, 0, 0, 0, 0x12, 0xFF, 0xFF, 0x01, 0xF4},
        {0x7E, 0, 0x0B, 0xB8, 0x04, 0xD2, 0x00, 0xD4},
        {0x16, 0, 0x34, 0x12, 0x34, 0x12, 0x36, 0x47, 0, 0x50, 0x15, 0x22, 0, 0, 0, 5},
        {0x17, 0, 0x08, 0x01, 0, 0x59, 0x45, 0x13, 0, 0x01},
    };
    unsigned i = 0;
    for (auto _ : state)
        DSM2_ParseTelemetry(pkts[i++ & 3]);
}
BENCHMARK(BM_DsmParseTelemetry);

void BM_DsmxChannels(benchmark::State &state)
{
    u8 ch[DSM_MAX_CHANNELS];
    for (auto _ : state) {
        // The same id goes in each time, so each pass repeats the same calculation; DoNotOptimize
        // keeps the unused result from being dropped.
        DSM2_CalcDsmxChannels(cyrfmfg_id, ch);
        benchmark::DoNotOptimize(ch);
    }
}
BENCHMARK(BM_DsmxChannels);
}  // namespace
