// Flysky, Hubsan4, Skyartec and V202 on virtual time: one protocol callback step each
// (the packet built from Channels and the chip's console line queued in the tick's ring).
// Hubsan4 is measured in its data cycle, after the model's answers; V202 after its link
// start. Instruction counts:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter='Flysky|Hubsan|Skyartec|V202'
// and read the cost and call count of flysky_cb, hubsan_cb, skyartec_cb, v202_callback
// (inclusive: the whole step; self: the packet build, inlined there, and the state logic).
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "emu/host.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

void drain_console(FILE *sink)
{
    fflush(stdout);
    int saved = dup(1);
    dup2(fileno(sink), 1);
    CONSOLE_Drain();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
}

void step(void)
{
    test_clock = CLOCK_Deadline(2);
    CONSOLE_SetInTick(1);
    ALARMhandler();
    CONSOLE_SetInTick(0);
}

void start(enum Protocol protocol, FILE *sink)
{
    TEST_UseVirtualHost();
    CLOCK_Reset();
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    for (int m = 0; m < NUM_TX_MODULES; m++)
        Transmitter.module_enable[m].port = PORT_A;
    A7105_ResetEmulation();
    Model.protocol = protocol;
    Model.num_channels = 8;
    Model.fixed_id = 0x012345;
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1700 - 9000);
    PROTOCOL_Init(1);
    if (protocol == PROTOCOL_HUBSAN) {
        static const u8 answers[4][2] = {{2, 2}, {4, 4}, {2, 2}, {9, 9}};
        for (const auto &a : answers)
            A7105_QueueReceivedPacket(a, 2);
        for (int i = 0; i < 12; i++)
            step();
    } else if (protocol == PROTOCOL_V202) {
        step();
    }
    drain_console(sink);
}

void run_steps(benchmark::State &state, enum Protocol protocol)
{
    FILE *sink = tmpfile();
    start(protocol, sink);
    u64 steps = 0;
    for (auto _ : state) {
        step();
        if (++steps % 256 == 0) {
            state.PauseTiming();
            drain_console(sink);
            state.ResumeTiming();
        }
    }
    drain_console(sink);
    state.SetItemsProcessed(steps);
    fclose(sink);
    PROTOCOL_DeInit();
}

void BM_FlyskyCallbackStep(benchmark::State &state) { run_steps(state, PROTOCOL_FLYSKY); }
void BM_HubsanCallbackStep(benchmark::State &state) { run_steps(state, PROTOCOL_HUBSAN); }
void BM_SkyartecCallbackStep(benchmark::State &state) { run_steps(state, PROTOCOL_SKYARTEC); }
void BM_V202CallbackStep(benchmark::State &state) { run_steps(state, PROTOCOL_V202); }
BENCHMARK(BM_FlyskyCallbackStep);
BENCHMARK(BM_HubsanCallbackStep);
BENCHMARK(BM_SkyartecCallbackStep);
BENCHMARK(BM_V202CallbackStep);
}  // namespace
