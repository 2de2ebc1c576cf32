// WK2801, WK2601, WK2401 and J6Pro on virtual time: the cost of one protocol callback step
// (with the chip's console lines into the tick's ring) and of one packet build. For
// instruction counts run this under callgrind:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter='Wk|J6Pro'
// and divide the inclusive cost of wk_cb, j6pro_cb, WK2x01_BuildPacket and
// J6PRO_BuildDataPacket by their call counts.
#include "bench/bench_support.h"
#include "core/console.h"
#include "core/model.h"
#include "protocol/j6pro.h"
#include "protocol/protocol.h"
#include "protocol/wk2x01.h"

namespace {

void start(enum Protocol protocol, int chan_mode)
{
    BENCH_ResetRadio();
    Model.protocol = protocol;
    Model.proto_opts[WK2601_OPT_CHAN_MODE] = (s16)chan_mode;
    BENCH_RampChannels();
    PROTOCOL_Load();
    CONSOLE_SetInTick(1);
    PROTOCOL_Init(1);
    CONSOLE_SetInTick(0);
    BENCH_DrainConsole(NULL);
}

void run_steps(benchmark::State &state)
{
    BENCH_RunTickSteps(state, NULL, 64);
    PROTOCOL_DeInit();
}

// Arguments: protocol row, WK2601 channel mode.
void wk_rows(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"protocol", "mode"})
        ->Args({PROTOCOL_WK2801, 0})
        ->Args({PROTOCOL_WK2601, 0})
        ->Args({PROTOCOL_WK2601, 1})
        ->Args({PROTOCOL_WK2601, 2})
        ->Args({PROTOCOL_WK2401, 0});
}

void BM_WkCallbackStep(benchmark::State &state)
{
    start((enum Protocol)state.range(0), (int)state.range(1));
    run_steps(state);
}
BENCHMARK(BM_WkCallbackStep)->Apply(wk_rows);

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
BENCHMARK(BM_WkBuildPacket)->Apply(wk_rows);

// bind 0: the data cycle; bind 1: announce, listen and wait, with no receiver answering.
void BM_J6ProCallbackStep(benchmark::State &state)
{
    start(PROTOCOL_J6PRO, 0);
    if (state.range(0)) {
        CONSOLE_SetInTick(1);
        PROTOCOL_Bind();
        CONSOLE_SetInTick(0);
        BENCH_DrainConsole(NULL);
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
