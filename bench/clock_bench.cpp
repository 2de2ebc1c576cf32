// The tick: real-time clock quality, and how fast virtual time runs headless.
#include "core/clock.h"
#include "core/console.h"
#include "emu/host.h"
#include "emu/rt_clock.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>
#include <time.h>
#include <unistd.h>

namespace {
// Ready flags the polling loop of BM_RealTimeClock has seen: slot0 is the medium slot (5 ms),
// slot1 the low one (100 ms). Flags raised twice between two looks count once.
u32 slot0_count, slot1_count;

u32 rt_now(void) { return RTCLOCK_NowMs(); }

// 10 s of the real 1 ms tick with both periodic slots armed.
void BM_RealTimeClock(benchmark::State &state)
{
    TEST_UseVirtualHost();
    // The virtual host stays installed, but its time now comes from the real clock and its idle
    // hook does nothing.
    test_host_ops.now_ms = rt_now;
    test_host_ops.idle = [] {};
    for (auto _ : state) {
        CLOCK_Reset();
        RTCLOCK_Start();
        CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
        CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
        struct timespec cpu0, cpu1;
        // The timer thread's CPU time is read after the start and again before the stop, while
        // that thread is running.
        clock_gettime(RTCLOCK_ThreadCpuClock(), &cpu0);
        static struct RtClockStats before;
        before = *RTCLOCK_Stats();
        u64 ticks0 = RTCLOCK_Stats()->ticks;
        u64 dropped0 = RTCLOCK_Stats()->dropped, handler0 = RTCLOCK_Stats()->handler_ns_total;
        auto t0 = std::chrono::steady_clock::now();
        double secs = 0;
        while (secs < 10.0) {
            // Both tests use this one copy; a flag raised after it is left for the next pass,
            // because each branch clears only its own bit.
            u8 r = priority_ready;
            if (r & PRIORITY_MEDIUM_DONE) {
                slot0_count++;
                priority_ready &= ~PRIORITY_MEDIUM_DONE;
            }
            if (r & PRIORITY_LOW_DUE) {
                slot1_count++;
                priority_ready &= ~PRIORITY_LOW_DUE;
            }
            HOST_Window.idle();  // the window back end's idle pass, as the main loop runs it
            secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        clock_gettime(RTCLOCK_ThreadCpuClock(), &cpu1);
        // The nanosecond difference may be negative and still sums correctly: 1.9 s to 2.1 s gives
        // 1 - 0.8 = 0.2 s.
        double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
        state.counters["ticks_per_s"] = (RTCLOCK_Stats()->ticks - ticks0) / secs;
        // With a 5 ms period, 2000 flags seen in 10 s give 200 per second; a lower figure also
        // includes flags the loop saw too late.
        state.counters["slot0_per_s"] = slot0_count / secs;
        state.counters["slot1_per_s"] = slot1_count / secs;
        // This maximum counts from the clock's first start, while the percentiles below are taken
        // against the snapshot in before.
        state.counters["worst_late_us"] = RTCLOCK_Stats()->worst_late_ns / 1000.0;
        state.counters["late_median_us"] = RTCLOCK_LatePercentile(&before, 0.5) / 1000.0;
        state.counters["late_p99_us"] = RTCLOCK_LatePercentile(&before, 0.99) / 1000.0;
        u64 ticks = RTCLOCK_Stats()->ticks - ticks0;
        state.counters["dropped_per_s"] = (RTCLOCK_Stats()->dropped - dropped0) / secs;
        state.counters["handler_us_avg"] =
            ticks ? (RTCLOCK_Stats()->handler_ns_total - handler0) / 1000.0 / ticks : 0;
        state.counters["timer_cpu_pct"] = 100.0 * cpu / secs;
        RTCLOCK_Stop();
    }
}
// One iteration already lasts 10 s, so the library must not repeat it to fill its minimum time.
BENCHMARK(BM_RealTimeClock)->Iterations(1)->Unit(benchmark::kSecond);

u32 proto_runs;
u16 proto_cb(void)
{
    proto_runs++;
    return 3;
}

// 10 s of the real tick with all three slots armed while every core runs range(0) busy threads:
// lateness figures, and how far each slot's deadline lags the clock at the end (a slot
// that keeps pace lags by at most a period or so).
void BM_RealTimeClockUnderLoad(benchmark::State &state)
{
    TEST_UseVirtualHost();
    test_host_ops.now_ms = rt_now;
    test_host_ops.idle = [] {};
    for (auto _ : state) {
        std::atomic<int> busy{1};
        std::vector<std::thread> load;
        // With 8 cores and argument 2 this starts 16 threads, all before the clock starts, so
        // creating them stays out of the figures.
        for (unsigned i = 0; i < std::thread::hardware_concurrency() * state.range(0); i++)
            load.emplace_back([&busy] {
                // volatile keeps the compiler from dropping a computation whose result nobody
                // reads.
                volatile u64 x = 1;
                while (busy.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005ull + 1442695040888963407ull;
            });
        CLOCK_Reset();
        RTCLOCK_Start();
        static struct RtClockStats before;
        before = *RTCLOCK_Stats();
        proto_runs = 0;
        CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
        CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
        CLOCK_StartTimer(3, proto_cb);
        // Starting deadlines: the runs of the periodic slots are later worked out from how far
        // these have moved.
        u32 start_ms = rt_now(), d0 = CLOCK_Deadline(0), d1 = CLOCK_Deadline(1);
        auto t0 = std::chrono::steady_clock::now();
        double secs = 0;
        while (secs < 10.0) {
            // The flags are discarded here, since this benchmark does not count slot runs by them.
            priority_ready = 0;
            HOST_Window.idle();
            secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        u32 now = rt_now();
        const struct RtClockStats *st = RTCLOCK_Stats();
        state.counters["late_median_us"] = RTCLOCK_LatePercentile(&before, 0.5) / 1000.0;
        state.counters["late_p99_us"] = RTCLOCK_LatePercentile(&before, 0.99) / 1000.0;
        state.counters["late_worst_us"] = st->worst_late_ns / 1000.0;
        state.counters["ticks_per_s"] = (st->ticks - before.ticks) / secs;
        state.counters["dropped_per_s"] = (st->dropped - before.dropped) / secs;
        state.counters["late_runs_per_s"] = (st->late_runs - before.late_runs) / secs;
        // A deadline that moved 10000 ms in 5 ms steps means 2000 runs, or 200 per second over 10
        // s. The unsigned subtraction stays right across a clock wrap.
        state.counters["slot0_runs_per_s"] = (CLOCK_Deadline(0) - d0) / 5 / secs;
        state.counters["slot1_runs_per_s"] = (CLOCK_Deadline(1) - d1) / 100 / secs;
        state.counters["proto_runs_per_s"] = proto_runs / secs;
        // The cast keeps the sign: a deadline still 3 ms ahead gives -3 instead of a huge unsigned
        // number.
        state.counters["slot0_lag_ms"] = (s32)(now - CLOCK_Deadline(0));
        state.counters["proto_lag_ms"] = (s32)(now - CLOCK_Deadline(2));
        state.counters["wall_ms"] = now - start_ms;
        RTCLOCK_Stop();
        // The load threads loop until this is cleared, so it must come before the joins; they also
        // hold a reference to busy, which ends with this iteration.
        busy.store(0);
        for (auto &t : load)
            t.join();
    }
}
BENCHMARK(BM_RealTimeClockUnderLoad)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// Virtual seconds the headless runner executes per wall-clock second (start-up model).
void BM_VirtualTimeSpeed(benchmark::State &state)
{
    char dir[] = "/tmp/kestrix-bench-XXXXXX";
    if (!mkdtemp(dir))
        state.SkipWithError("mkdtemp");
    std::string script = std::string(dir) + "/run.txt";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the command runs. Its 600000 ms must match the 600.0 s used for the speed below.
    std::ofstream(script) << "wait 600000\n";
    std::string cmd = std::string(KESTRIX_BINARY) + " --headless --data " KESTRIX_SOURCE_DIR
                      " --script " + script + " > /dev/null";
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (system(cmd.c_str()) != 0)
            state.SkipWithError("kestrix failed");
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Process start-up is part of the measured time; a run of 6 s gives 100 virtual seconds
        // per second.
        state.counters["virtual_s_per_s"] = 600.0 / secs;
    }
}
BENCHMARK(BM_VirtualTimeSpeed)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

// Expands to main(), so the linked program can have it only once; benchmarks in other linked files
// register themselves.
BENCHMARK_MAIN();
