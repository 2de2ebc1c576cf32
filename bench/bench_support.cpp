/*
 * Drives the radio code by hand for the benchmarks. A reset puts the host, clock, model and
 * transmitter in a known state; each step then jumps the virtual clock to the protocol's deadline
 * and runs the alarm handler. The step loop drains the console at intervals, with descriptor 1
 * pointed at the sink meanwhile.
 */
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "emu/host.h"
#include "protocol/protocol.h"
#include "tests/support/test_host.h"
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

BenchInShippedData::BenchInShippedData()
{
    old_host = host;
    if (!getcwd(old_dir, sizeof(old_dir)) || chdir(KESTRIX_SOURCE_DIR "/filesystem/devo10") != 0)
        abort();
}

BenchInShippedData::~BenchInShippedData()
{
    host = old_host;
    if (chdir(old_dir) != 0)
        abort();
}

void BENCH_ResetRadio(void)
{
    TEST_UseVirtualHost();
    CLOCK_Reset();
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
}

void BENCH_RampChannels(void)
{
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1700 - 9000);
}

u32 BENCH_TickStep(void)
{
    u32 next = CLOCK_Deadline(2);
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFFE to 1 it gives 3.
    u32 moved = next - test_clock;
    test_clock = next;
    CONSOLE_SetInTick(1);
    ALARMhandler();
    CONSOLE_SetInTick(0);
    return moved;
}

long BENCH_DrainConsole(FILE *sink)
{
    static FILE *null_sink;
    if (!sink) {
        if (!null_sink)
            null_sink = fopen("/dev/null", "w");
        sink = null_sink;
    }
    // Text already buffered must leave first, or it would land in the sink and be missing from the
    // real output.
    fflush(stdout);
    int saved = dup(1);
    dup2(fileno(sink), 1);
    long before = ftell(sink);
    CONSOLE_Drain();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    // The bytes went through descriptor 1, not through sink's own buffer, so the new position is
    // read from the end of the file.
    fseek(sink, 0, SEEK_END);
    return ftell(sink) - before;
}

BenchSteps BENCH_RunTickSteps(benchmark::State &state, FILE *sink, unsigned drain_every)
{
    BenchSteps run = {0, 0, 0};
    for (auto _ : state) {
        run.elapsed_ms += BENCH_TickStep();
        // drain_every must not be 0, as it is the divisor here.
        if (++run.steps % drain_every == 0) {
            state.PauseTiming();
            run.console_bytes += BENCH_DrainConsole(sink);
            state.ResumeTiming();
        }
    }
    run.console_bytes += BENCH_DrainConsole(sink);
    state.SetItemsProcessed(run.steps);
    return run;
}
