// PPM output and the USB joystick on virtual time: one protocol callback step each (the
// frame or report built from Channels and its console line queued in the tick's ring).
// Instruction counts:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter='PpmOut|UsbHid'
// and read the inclusive cost and call count of ppmout_cb / usbhid_cb.
#include "bench/bench_support.h"
#include "core/model.h"
#include "protocol/protocol.h"
#include <stdio.h>

namespace {

void run_steps(benchmark::State &state, enum Protocol protocol, u8 num_channels)
{
    BENCH_ResetRadio();
    Model.protocol = protocol;
    Model.num_channels = num_channels;
    BENCH_RampChannels();
    PROTOCOL_Init(1);
    FILE *sink = tmpfile();
    BENCH_RunTickSteps(state, sink, 256);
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
