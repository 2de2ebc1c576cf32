// DEVO on virtual time: the cost of one protocol callback step (packet build, scrambling,
// the chip's console lines into the tick's ring) and the console bytes per second of
// the trace. For instruction counts run this under callgrind:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter=Devo
// and read the inclusive cost and call count of devo_cb / devo_telemetry_cb.
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "emu/host.h"
#include "protocol/devo.h"
#include "protocol/protocol.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Moves the console lines queued by the tick into a scratch file; returns their bytes.
long drain_console(FILE *sink)
{
    fflush(stdout);
    int saved = dup(1);
    dup2(fileno(sink), 1);
    long before = ftell(sink);
    CONSOLE_Drain();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    fseek(sink, 0, SEEK_END);
    return ftell(sink) - before;
}

void start_devo(bool telemetry, u32 fixed_id)
{
    TEST_UseVirtualHost();
    CLOCK_Reset();
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    Model.protocol = PROTOCOL_DEVO;
    Model.num_channels = 8;
    Model.fixed_id = fixed_id;
    Model.proto_opts[DEVO_OPT_TELEMETRY] = telemetry ? DEVO_TELEM_ON : DEVO_TELEM_OFF;
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1700 - 9000);
    CONSOLE_SetInTick(1);
    PROTOCOL_Init(1);
    CONSOLE_SetInTick(0);
}

// One iteration = one call of the protocol callback, at its deadline, as from the tick.
void BM_DevoCallbackStep(benchmark::State &state)
{
    bool telemetry = state.range(0);
    FILE *sink = tmpfile();
    start_devo(telemetry, 0);
    drain_console(sink);
    u64 elapsed_ms = 0;  // the u32 clock wraps in a long run
    long bytes = 0;
    u64 steps = 0;
    for (auto _ : state) {
        elapsed_ms += CLOCK_Deadline(2) - test_clock;
        test_clock = CLOCK_Deadline(2);
        CONSOLE_SetInTick(1);
        ALARMhandler();
        CONSOLE_SetInTick(0);
        if (++steps % 256 == 0) {
            state.PauseTiming();
            bytes += drain_console(sink);
            state.ResumeTiming();
        }
    }
    bytes += drain_console(sink);
    double seconds = elapsed_ms / 1000.0;
    state.counters["console_B_per_s"] = seconds > 0 ? bytes / seconds : 0;
    state.counters["steps_per_packet"] = seconds > 0 ? steps / (seconds / 2.4) : 0;
    state.SetItemsProcessed(steps);
    fclose(sink);
    PROTOCOL_DeInit();
}
BENCHMARK(BM_DevoCallbackStep)->ArgName("telemetry")->Arg(0)->Arg(1);
}  // namespace
