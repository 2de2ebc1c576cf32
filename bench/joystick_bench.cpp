// Game controllers: what one poll costs, and whether polling at 100 Hz disturbs the 1 ms
// tick of the window back end.
#include "core/clock.h"
#include "emu/host.h"
#include "emu/joystick.h"
#include "emu/joystick_map.h"
#include "emu/rt_clock.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <time.h>

namespace {
// pads virtual pads with the default mapping, plugged in and seen; with none, SDL is up
// all the same (one pad came and went), as in a window with nothing plugged in.
bool attach_pads(benchmark::State &state, int pads)
{
    char dir[] = "/tmp/kestrix-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("mkdtemp");
        return false;
    }
    std::string file = std::string(dir) + "/joystick.ini";
    std::ofstream(file) << JOYMAP_DEFAULT_TEXT;
    JOY_Reset();
    JOY_SetMappingFile(file);
    JOY_Enable(JOY_VIRTUAL_ONLY);
    for (int i = 0; i < (pads ? pads : 1); i++)
        if (!JOY_AttachVirtual("gamepad")) {
            state.SkipWithError("no virtual joystick");
            return false;
        }
    if (!pads)
        JOY_DetachVirtual(1);
    FILE *saved = stdout;  // the plug-in lines
    stdout = fopen("/dev/null", "w");
    JOY_Poll();
    fclose(stdout);
    stdout = saved;
    return JOY_DeviceCount() == pads;
}

// One poll with every pad's sticks moving: SDL's update, the events, the mapping applied.
void BM_JoystickPoll(benchmark::State &state)
{
    TEST_UseVirtualHost();
    int pads = (int)state.range(0);
    if (!attach_pads(state, pads))
        return;
    int v = 0;
    for (auto _ : state) {
        v = (v + 997) % 65536;
        for (int n = 1; n <= pads; n++)
            for (int axis = 0; axis < 4; axis++)
                JOY_SetVirtualAxis(n, axis, v - 32768);
        JOY_Poll();
    }
    JOY_Reset();
}
BENCHMARK(BM_JoystickPoll)->Arg(0)->Arg(1)->Arg(4);

// 10 s of the real 1 ms tick while the main thread spins as the window's does and polls
// range(0) moving pads every 10 ms: the tick's lateness, and the polls' own cost.
void BM_TickWithJoystickPolling(benchmark::State &state)
{
    TEST_UseVirtualHost();
    test_host_ops.now_ms = RTCLOCK_NowMs;
    test_host_ops.idle = [] {};
    int pads = (int)state.range(0);
    if (!attach_pads(state, pads))
        return;
    for (auto _ : state) {
        CLOCK_Reset();
        RTCLOCK_Start();
        static struct RtClockStats before;
        before = *RTCLOCK_Stats();
        CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
        CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
        auto t0 = std::chrono::steady_clock::now(), next = t0;
        double secs = 0, poll_ns = 0;
        long polls = 0;
        int v = 0;
        while (secs < 10.0) {
            priority_ready = 0;
            HOST_Window.idle();
            auto now = std::chrono::steady_clock::now();
            if (now >= next) {
                v = (v + 997) % 65536;
                for (int n = 1; n <= pads; n++)
                    JOY_SetVirtualAxis(n, 0, v - 32768);
                JOY_Poll();
                poll_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - now).count();
                polls++;
                next += std::chrono::milliseconds(JOY_POLL_MS);
            }
            secs = std::chrono::duration<double>(now - t0).count();
        }
        const struct RtClockStats *st = RTCLOCK_Stats();
        state.counters["late_median_us"] = RTCLOCK_LatePercentile(&before, 0.5) / 1000.0;
        state.counters["late_p99_us"] = RTCLOCK_LatePercentile(&before, 0.99) / 1000.0;
        // this run's own worst (the clock's worst_late_ns counts since the first start)
        state.counters["late_worst_us"] = RTCLOCK_LatePercentile(&before, 1.0) / 1000.0;
        state.counters["ticks_per_s"] = (st->ticks - before.ticks) / secs;
        state.counters["dropped_per_s"] = (st->dropped - before.dropped) / secs;
        state.counters["polls_per_s"] = polls / secs;
        state.counters["poll_us_avg"] = polls ? poll_ns / polls / 1000.0 : 0;
        RTCLOCK_Stop();
    }
    JOY_Reset();
}
BENCHMARK(BM_TickWithJoystickPolling)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace
