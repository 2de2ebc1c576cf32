// Flysky, Hubsan4, Skyartec and V202 on virtual time: one protocol callback step each
// (the packet built from Channels and the chip's console line queued in the tick's ring).
// Hubsan4 is measured in its data cycle, after the model's answers; V202 after its link
// start. Instruction counts:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter='Flysky|Hubsan|Skyartec|V202'
// and read the cost and call count of flysky_cb, hubsan_cb, skyartec_cb, v202_callback
// (inclusive: the whole step; self: the packet build, inlined there, and the state logic).
#include "bench/bench_support.h"
#include "core/model.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include <stdio.h>

namespace {

void start(enum Protocol protocol, FILE *sink)
{
    BENCH_ResetRadio();
    for (int m = 0; m < NUM_TX_MODULES; m++)
        Transmitter.module_enable[m].port = PORT_A;
    A7105_ResetEmulation();
    Model.protocol = protocol;
    Model.num_channels = 8;
    Model.fixed_id = 0x012345;
    BENCH_RampChannels();
    PROTOCOL_Init(1);
    if (protocol == PROTOCOL_HUBSAN) {
        static const u8 answers[4][2] = {{2, 2}, {4, 4}, {2, 2}, {9, 9}};
        for (const auto &a : answers)
            A7105_QueueReceivedPacket(a, 2);
        for (int i = 0; i < 12; i++)
            BENCH_TickStep();
    } else if (protocol == PROTOCOL_V202) {
        BENCH_TickStep();
    }
    BENCH_DrainConsole(sink);
}

void run_steps(benchmark::State &state, enum Protocol protocol)
{
    FILE *sink = tmpfile();
    start(protocol, sink);
    BENCH_RunTickSteps(state, sink, 256);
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
