// The real 1 ms tick interrupting a main thread that prints all the time: no deadlock,
// no line lost, torn or out of order, and the tick keeps its period.
#include "core/clock.h"
#include "core/console.h"
#include "emu/host.h"
#include "emu/rt_clock.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include "tests/support/test_host.h"
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>
#include <stdio.h>
#include <unistd.h>

namespace {
std::atomic<u32> ticks_done{0};

u16 noisy_callback(void)
{
    u32 n = ticks_done.load(std::memory_order_relaxed);
    CONSOLE_Printf("tick %u a\n", n);
    CONSOLE_Printf("tick %u b with a longer text to fill the ring faster %08x\n", n, n * 2654435761u);
    CONSOLE_Printf("tick %u c\n", n);
    ticks_done.store(n + 1, std::memory_order_relaxed);
    return 1;
}

u32 rt_now(void) { return RTCLOCK_NowMs(); }

u16 every_3ms(void) { return 3; }

class TickStress : public TestBase {};
}  // namespace

TEST_F(TickStress, PrintingFromBothThreadsKeepsEveryLineInOrder)
{
    std::string path = make_temp_dir() + "/out.txt";
    fflush(stdout);
    int saved = dup(1);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    dup2(fd, 1);
    close(fd);

    TEST_UseVirtualHost();
    test_host_ops.now_ms = rt_now;
    test_host_ops.idle = [] {};
    CLOCK_Reset();
    u32 dropped_before = CONSOLE_DroppedLines();
    ASSERT_TRUE(RTCLOCK_Start());
    CLOCK_StartTimer(1, noisy_callback);
    auto t0 = std::chrono::steady_clock::now();
    u32 main_lines = 0;
    double secs = 0;
    while (secs < 3.0) {
        u32 seen = ticks_done.load(std::memory_order_relaxed);
        CONSOLE_Printf("main %u after %u\n", main_lines++, seen);
        if (main_lines % 16 == 0) {  // spin a little: keeps the file to a size that parses quickly
            auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
        secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    RTCLOCK_Stop();
    CONSOLE_Drain();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);

    EXPECT_EQ(CONSOLE_DroppedLines(), dropped_before);
    u32 ticks = ticks_done.load();
    // Late wake-ups drop ticks by design, and a machine loaded by other work starves the
    // two threads, so this only checks that the tick kept running on its period; the
    // benchmark measures the rate.
    EXPECT_GT(ticks, (u32)(secs * 1000 * 0.25)) << "the tick kept its 1 ms period";
    EXPECT_LT(ticks, (u32)(secs * 1000 * 1.01) + 100);

    std::istringstream in(read_file(path));
    std::string line;
    u32 next_tick_line = 0, next_main = 0;
    const char parts[] = {'a', 'b', 'c'};
    while (std::getline(in, line)) {
        unsigned n, seen;
        char part;
        if (sscanf(line.c_str(), "main %u after %u", &n, &seen) == 2) {
            ASSERT_EQ(n, next_main) << "main lines in order";
            next_main++;
            ASSERT_GE(next_tick_line, seen * 3) << "tick lines queued before a main line print first";
        } else if (sscanf(line.c_str(), "tick %u %c", &n, &part) == 2) {
            ASSERT_EQ(n, next_tick_line / 3) << line;
            ASSERT_EQ(part, parts[next_tick_line % 3]) << line;
            if (part == 'b') {
                char expect[96];
                snprintf(expect, sizeof(expect), "tick %u b with a longer text to fill the ring faster %08x", n,
                         n * 2654435761u);
                ASSERT_EQ(line, expect) << "no torn line";
            }
            next_tick_line++;
        } else {
            FAIL() << "torn or foreign line: " << line;
        }
    }
    EXPECT_EQ(next_main, main_lines);
    EXPECT_EQ(next_tick_line, ticks * 3);
}

// With twice as many busy threads as cores the main thread gets the processor seldom, so
// the tick can park it far less often than every millisecond. The slots must still keep
// their period: a slot that fell behind for good would lag the clock by seconds here.
TEST_F(TickStress, SlotsKeepTheirPeriodWhileEveryCoreIsBusy)
{
    TEST_UseVirtualHost();
    test_host_ops.now_ms = rt_now;
    test_host_ops.idle = [] {};
    CLOCK_Reset();
    std::atomic<int> busy{1};
    std::vector<std::thread> load;
    for (unsigned i = 0; i < 2 * std::thread::hardware_concurrency(); i++)
        load.emplace_back([&busy] {
            volatile u32 x = 1;
            while (busy.load(std::memory_order_relaxed))
                x = x * 1664525u + 1013904223u;
        });
    ASSERT_TRUE(RTCLOCK_Start());
    CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    CLOCK_StartTimer(3, every_3ms);
    u32 start = rt_now(), d0 = CLOCK_Deadline(0), d2 = CLOCK_Deadline(2);
    auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
        priority_ready = 0;
        HOST_Window.idle();
    }
    RTCLOCK_Stop();
    u32 now = rt_now();
    busy.store(0);
    for (auto &t : load)
        t.join();
    EXPECT_GT(CLOCK_Deadline(0) - d0, 100u) << "slot 0 ran";
    EXPECT_GT(CLOCK_Deadline(2) - d2, 100u) << "the protocol slot ran";
    // A slot that keeps pace ends within a period or so of the clock; allow a few stalls.
    EXPECT_LT((s32)(now - CLOCK_Deadline(0)), 200) << "slot 0 fell behind over " << now - start << " ms";
    EXPECT_LT((s32)(now - CLOCK_Deadline(1)), 300) << "slot 1 fell behind";
    EXPECT_LT((s32)(now - CLOCK_Deadline(2)), 200) << "the protocol slot fell behind";
}

namespace {
volatile u32 main_progress;  // bumped by the main thread between its sleeps
std::atomic<u32> probes{0}, overlaps{0};

// A tick that watches the main thread for 20 us: it must not move while the tick runs.
u16 overlap_probe(void)
{
    u32 before = main_progress;
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    while (std::chrono::steady_clock::now() < until) {
    }
    if (main_progress != before)
        overlaps.fetch_add(1, std::memory_order_relaxed);
    probes.fetch_add(1, std::memory_order_relaxed);
    return 1;
}
}  // namespace

// A main loop that sleeps between passes: the ticks run beside the sleeping thread, never
// while it works, and wake it for the priority flags, not on every tick. Events arrive
// on a file at random times, as a window's do, so some wake it while a tick runs.
TEST_F(TickStress, SleepingMainThreadWakesForFlagsAndNeverRunsWithTheTick)
{
    int events[2];
    ASSERT_EQ(pipe2(events, O_NONBLOCK), 0);
    std::atomic<int> sending{1};
    std::thread sender([&] {
        u32 r = 12345;
        while (sending.load()) {
            r = r * 1664525u + 1013904223u;
            std::this_thread::sleep_for(std::chrono::microseconds(100 + (r >> 24) * 4));
            if (write(events[1], "e", 1) < 0) {
                // full: the main thread is behind, the next one will do
            }
        }
    });
    TEST_UseVirtualHost();
    test_host_ops.now_ms = rt_now;
    CLOCK_Reset();
    probes = 0;
    overlaps = 0;
    ASSERT_TRUE(RTCLOCK_Start());
    CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    CLOCK_StartTimer(1, overlap_probe);
    u32 d0 = CLOCK_Deadline(0);
    u32 quiet_passes = 0, flagged = 0, event_wakes = 0;
    auto t0 = std::chrono::steady_clock::now();
    auto pass = [&](int fd) {
        for (int i = 0; i < 2000; i++)
            main_progress = main_progress + 1;
        if (priority_ready) {
            flagged++;
            priority_ready = 0;
        }
        return RTCLOCK_Sleep(fd, 50);
    };
    // First without events: only the flags wake it.
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1)) {
        pass(-1);
        quiet_passes++;
    }
    u32 quiet_probes = probes.load(), quiet_flagged = flagged;
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
        if (pass(events[0])) {
            char buf[64];
            while (read(events[0], buf, sizeof(buf)) > 0) {
            }
            event_wakes++;
        }
    }
    RTCLOCK_Stop();
    sending.store(0);
    sender.join();
    close(events[0]);
    close(events[1]);
    EXPECT_EQ(overlaps.load(), 0u) << "the main thread ran while a tick did";
    EXPECT_GT(probes.load(), 750u) << "the tick kept running beside the sleeping thread";
    EXPECT_GT(CLOCK_Deadline(0) - d0, 150u) << "slot 0 kept running";
    EXPECT_GT(event_wakes, 1000u) << "events woke the sleep";
    EXPECT_LT(quiet_passes, quiet_probes / 2) << "woken by every tick";
    EXPECT_GT(quiet_flagged, quiet_passes / 2) << "most quiet wakes bring a flag";
}

TEST_F(TickStress, SleepEndsWhenItsFileIsReadyOrAfterItsTimeout)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    auto ms_of = [](auto fn) {
        auto t0 = std::chrono::steady_clock::now();
        int r = fn();
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return std::make_pair(r, ms);
    };
    auto idle = ms_of([&] { return RTCLOCK_Sleep(fds[0], 30); });
    EXPECT_EQ(idle.first, 0);
    EXPECT_GE(idle.second, 29.0) << "nothing woke it before its timeout";
    ASSERT_EQ(write(fds[1], "k", 1), 1);
    auto ready = ms_of([&] { return RTCLOCK_Sleep(fds[0], 5000); });
    EXPECT_EQ(ready.first, 1);
    EXPECT_LT(ready.second, 1000.0);
    close(fds[0]);
    close(fds[1]);
}
