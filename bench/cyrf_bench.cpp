// WK2801, WK2601, WK2401 and J6Pro on virtual time: the cost of one protocol callback step
// (with the chip's console lines into the tick's ring) and of one packet build. For
// instruction counts run this under callgrind:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter='Wk|J6Pro'
// and divide the inclusive cost of wk_cb, j6pro_cb, WK2x01_BuildPacket and
// J6PRO_BuildDataPacket by their call counts.
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "protocol/j6pro.h"
#include "protocol/protocol.h"
#include "protocol/wk2x01.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Empties the tick's console ring into /dev/null.
void drain_quietly(void)
{
    fflush(stdout);
    int saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    CONSOLE_Drain();
    fflush(stdout);
    dup2(saved, 1);
    close(null);
    close(saved);
}

void start(enum Protocol protocol, int chan_mode)
{
    TEST_UseVirtualHost();
    CLOCK_Reset();
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    Model.protocol = protocol;
    Model.proto_opts[WK2601_OPT_CHAN_MODE] = (s16)chan_mode;
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1700 - 9000);
    PROTOCOL_Load();
    CONSOLE_SetInTick(1);
    PROTOCOL_Init(1);
    CONSOLE_SetInTick(0);
    drain_quietly();
}

// One iteration = one call of the protocol callback at its deadline, as from the tick.
void run_steps(benchmark::State &state)
{
    u64 steps = 0;
    for (auto _ : state) {
        test_clock = CLOCK_Deadline(2);
        CONSOLE_SetInTick(1);
        ALARMhandler();
        CONSOLE_SetInTick(0);
        if (++steps % 64 == 0) {
            state.PauseTiming();
            drain_quietly();
            state.ResumeTiming();
        }
    }
    drain_quietly();
    state.SetItemsProcessed(steps);
    PROTOCOL_DeInit();
}

// Arguments: protocol row, WK2601 channel mode.
void BM_WkCallbackStep(benchmark::State &state)
{
    start((enum Protocol)state.range(0), (int)state.range(1));
    run_steps(state);
}
BENCHMARK(BM_WkCallbackStep)
    ->ArgNames({"protocol", "mode"})
    ->Args({PROTOCOL_WK2801, 0})
    ->Args({PROTOCOL_WK2601, 0})
    ->Args({PROTOCOL_WK2601, 1})
    ->Args({PROTOCOL_WK2601, 2})
    ->Args({PROTOCOL_WK2401, 0});

// The bind packets of a start come first; the steady state is data (and WK2801 beacons).
void BM_WkBuildPacket(benchmark::State &state)
{
    start((enum Protocol)state.range(0), (int)state.range(1));
    for (int i = 0; i < 3; i++)
        WK2x01_BuildPacket();
    for (auto _ : state) {
        WK2x01_BuildPacket();
        benchmark::DoNotOptimize(WK2x01_Packet()[15]);
    }
    PROTOCOL_DeInit();
}
BENCHMARK(BM_WkBuildPacket)
    ->ArgNames({"protocol", "mode"})
    ->Args({PROTOCOL_WK2801, 0})
    ->Args({PROTOCOL_WK2601, 0})
    ->Args({PROTOCOL_WK2601, 1})
    ->Args({PROTOCOL_WK2601, 2})
    ->Args({PROTOCOL_WK2401, 0});

// bind 0: the data cycle; bind 1: announce, listen and wait, with no receiver answering.
void BM_J6ProCallbackStep(benchmark::State &state)
{
    start(PROTOCOL_J6PRO, 0);
    if (state.range(0)) {
        CONSOLE_SetInTick(1);
        PROTOCOL_Bind();
        CONSOLE_SetInTick(0);
        drain_quietly();
    }
    run_steps(state);
}
BENCHMARK(BM_J6ProCallbackStep)->ArgName("bind")->Arg(0)->Arg(1);

void BM_J6ProBuildPacket(benchmark::State &state)
{
    start(PROTOCOL_J6PRO, 0);
    for (auto _ : state) {
        J6PRO_BuildDataPacket();
        benchmark::DoNotOptimize(J6PRO_Packet()[15]);
    }
    PROTOCOL_DeInit();
}
BENCHMARK(BM_J6ProBuildPacket);
}  // namespace
