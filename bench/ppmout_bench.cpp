// PPM output and the USB joystick on virtual time: one protocol callback step each (the
// frame or report built from Channels and its console line queued in the tick's ring).
// Instruction counts:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter='PpmOut|UsbHid'
// and read the inclusive cost and call count of ppmout_cb / usbhid_cb.
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "emu/host.h"
#include "protocol/protocol.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Prints what the tick queued into a scratch file, so the ring never fills.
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

// One iteration = one call of the protocol callback at its deadline, as from the tick.
void run_steps(benchmark::State &state, enum Protocol protocol, u8 num_channels)
{
    TEST_UseVirtualHost();
    CLOCK_Reset();
    clear_model(1);
    Model.protocol = protocol;
    Model.num_channels = num_channels;
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1700 - 9000);
    PROTOCOL_Init(1);
    FILE *sink = tmpfile();
    u64 steps = 0;
    for (auto _ : state) {
        test_clock = CLOCK_Deadline(2);
        CONSOLE_SetInTick(1);
        ALARMhandler();
        CONSOLE_SetInTick(0);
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

void BM_PpmOutCallbackStep(benchmark::State &state)
{
    run_steps(state, PROTOCOL_PPM, (u8)state.range(0));
}
BENCHMARK(BM_PpmOutCallbackStep)->ArgName("channels")->Arg(6)->Arg(10);

void BM_UsbHidReport(benchmark::State &state) { run_steps(state, PROTOCOL_USBHID, 12); }
BENCHMARK(BM_UsbHidReport);
}  // namespace
