// DEVO on virtual time: the cost of one protocol callback step (packet build, scrambling,
// the chip's console lines into the tick's ring) and the console bytes per second of
// the trace. For instruction counts run this under callgrind:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter=Devo
// and read the inclusive cost and call count of devo_cb / devo_telemetry_cb.
#include "bench/bench_support.h"
#include "core/console.h"
#include "core/model.h"
#include "protocol/devo.h"
#include "protocol/protocol.h"
#include <stdio.h>

namespace {

void start_devo(bool telemetry, u32 fixed_id)
{
    BENCH_ResetRadio();
    Model.protocol = PROTOCOL_DEVO;
    Model.num_channels = 8;
    Model.fixed_id = fixed_id;
    Model.proto_opts[DEVO_OPT_TELEMETRY] = telemetry ? DEVO_TELEM_ON : DEVO_TELEM_OFF;
    BENCH_RampChannels();
    CONSOLE_SetInTick(1);
    PROTOCOL_Init(1);
    CONSOLE_SetInTick(0);
}

void BM_DevoCallbackStep(benchmark::State &state)
{
    bool telemetry = state.range(0);
    FILE *sink = tmpfile();
    start_devo(telemetry, 0);
    BENCH_DrainConsole(sink);
    BenchSteps run = BENCH_RunTickSteps(state, sink, 256);
    double seconds = run.elapsed_ms / 1000.0;
    state.counters["console_B_per_s"] = seconds > 0 ? run.console_bytes / seconds : 0;
    state.counters["steps_per_packet"] = seconds > 0 ? run.steps / (seconds / 2.4) : 0;
    fclose(sink);
    PROTOCOL_DeInit();
}
BENCHMARK(BM_DevoCallbackStep)->ArgName("telemetry")->Arg(0)->Arg(1);
}  // namespace
