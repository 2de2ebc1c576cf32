// Real-time tick: a host thread wakes every 1 ms on absolute deadlines, parks the main
// thread in a signal handler, runs the firmware's tick handler, and lets it go on. A main
// thread asleep in RTCLOCK_Sleep is already stopped: the tick runs without the signal and
// wakes it only when a priority flag is left set.
#include "emu/rt_clock.h"
#include "core/clock.h"
#include "core/console.h"
#include "emu/host.h"
#include <atomic>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static pthread_t main_thread;
static pthread_t timer_thread;
static std::atomic<int> parked{0};
static std::atomic<int> release{0};
static struct RtClockStats stats;
static std::atomic<int> running{0};

// Where the main thread is: running firmware (ticks park it), asleep in RTCLOCK_Sleep
// (ticks run beside it), or asleep with a tick running (it must not wake into firmware).
enum { MAIN_RUNNING, MAIN_ASLEEP, MAIN_ASLEEP_TICKING };
static std::atomic<int> main_state{MAIN_RUNNING};
static int wake_pipe[2] = {-1, -1};  // a byte in it: a tick left a priority flag set
static int wake_sent;  // a byte is in the pipe; touched only with the firmware stopped

static void park_handler(int)
{
    int saved = errno;
    parked.store(1, std::memory_order_release);
    while (!release.load(std::memory_order_acquire)) {
    }
    release.store(0, std::memory_order_relaxed);
    errno = saved;
}

static u64 ns_now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (u64)ts.tv_sec * 1000000000ull + ts.tv_nsec;
}

// Ticks missed while the thread could not run are run late, several in one park: a
// starved main thread can be parked far less often than every millisecond, and with one
// handler run per park a slot would then fall behind the clock for good. Bounded, so a
// long stall does not freeze the main thread for long afterwards; beyond it ticks drop.
#define MAX_RUNS_PER_PARK 16
#define MAX_OWED_TICKS 100

static void *timer_main(void *)
{
    u64 next = ns_now() + 100 * 1000000ull;  // first tick 100 ms after start
    u64 owed = 0;  // missed ticks still to run
    while (running.load(std::memory_order_relaxed)) {
        struct timespec ts = {(time_t)(next / 1000000000ull), (long)(next % 1000000000ull)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL) == EINTR) {
        }
        u64 woke = ns_now();
        int asleep = MAIN_ASLEEP;
        bool beside = main_state.compare_exchange_strong(asleep, MAIN_ASLEEP_TICKING,
                                                         std::memory_order_acquire);
        if (!beside) {
            pthread_kill(main_thread, SIGUSR2);
            while (!parked.load(std::memory_order_acquire)) {
            }
            parked.store(0, std::memory_order_relaxed);
        }
        u64 late = ns_now() - next;  // what the firmware sees: the handler's start
        u64 runs = 1 + (owed < MAX_RUNS_PER_PARK - 1 ? owed : MAX_RUNS_PER_PARK - 1);
        CONSOLE_SetInTick(1);
        for (u64 i = 0; i < runs && host_tick; i++)
            host_tick();
        CONSOLE_SetInTick(0);
        if (beside) {
            bool wake = (!host_tick_flags || *host_tick_flags) && !wake_sent;
            wake_sent |= wake;
            main_state.store(MAIN_ASLEEP, std::memory_order_release);
            if (wake && write(wake_pipe[1], "", 1) < 0) {
                // the pipe holds at most one byte; nothing to do if even that fails
            }
        } else {
            release.store(1, std::memory_order_release);
        }
        owed -= runs - 1;
        stats.ticks += runs;
        stats.late_runs += runs - 1;
        if (late > stats.worst_late_ns)
            stats.worst_late_ns = late;
        u64 bucket = late / RT_LATE_BUCKET_NS;
        stats.late_hist[bucket < RT_LATE_BUCKETS ? bucket : RT_LATE_BUCKETS - 1]++;
        next += 1000000ull;
        u64 now = ns_now();
        stats.handler_ns_total += now - woke;
        if (now >= next) {  // woke late: owe the missed ticks, keep whole milliseconds
            u64 missed = (now - next) / 1000000ull + 1;
            owed += missed;
            if (owed > MAX_OWED_TICKS) {
                stats.dropped += owed - MAX_OWED_TICKS;
                owed = MAX_OWED_TICKS;
            }
            next += missed * 1000000ull;
        }
    }
    return NULL;
}

int RTCLOCK_Start(void)
{
    if (running.load())  // a second timer thread would fight the first over the park flags
        return 1;
    main_thread = pthread_self();
    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_handler = park_handler;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    if (sigaction(SIGUSR2, &sa, NULL) != 0)
        return 0;
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return 0;
    running.store(1);
    if (pthread_create(&timer_thread, NULL, timer_main, NULL) != 0) {
        running.store(0);
        return 0;
    }
    return 1;
}

void RTCLOCK_Stop(void)
{
    if (!running.exchange(0))
        return;
    pthread_join(timer_thread, NULL);
}

int RTCLOCK_Sleep(int fd, int timeout_ms)
{
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    int ticking = running.load(std::memory_order_relaxed) && wake_pipe[0] >= 0;
    main_state.store(MAIN_ASLEEP, std::memory_order_release);
    int n = poll(fds, ticking ? 2 : 1, timeout_ms);  // fd -1 is ignored
    int asleep = MAIN_ASLEEP;
    while (!main_state.compare_exchange_weak(asleep, MAIN_RUNNING, std::memory_order_acquire))
        asleep = MAIN_ASLEEP;  // a tick is running: wait for it to end
    if (n > 0 && fds[1].revents) {
        char buf[16];
        while (read(wake_pipe[0], buf, sizeof(buf)) > 0) {
        }
        wake_sent = 0;
    }
    return n > 0 && fd >= 0 && fds[0].revents != 0;
}

u32 RTCLOCK_NowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (u32)((u64)ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

const struct RtClockStats *RTCLOCK_Stats(void) { return &stats; }

clockid_t RTCLOCK_ThreadCpuClock(void)
{
    clockid_t id;
    pthread_getcpuclockid(timer_thread, &id);
    return id;
}

u64 RTCLOCK_LatePercentile(const struct RtClockStats *since, double q)
{
    u64 total = 0;
    for (int i = 0; i < RT_LATE_BUCKETS; i++)
        total += stats.late_hist[i] - (since ? since->late_hist[i] : 0);
    u64 want = (u64)(q * total + 0.5), seen = 0;
    for (int i = 0; i < RT_LATE_BUCKETS; i++) {
        seen += stats.late_hist[i] - (since ? since->late_hist[i] : 0);
        if (seen >= want && seen)
            return (u64)(i + 1) * RT_LATE_BUCKET_NS;
    }
    return 0;
}
