/*
 * Simulated time moves when code idles or a test advances it, both through one loop that steps the
 * counter, runs the tick handler, then the optional hook.
 */
#include "tests/support/test_host.h"
#include "core/clock.h"
#include "emu/host.h"

u32 test_clock;
void (*test_after_tick)(void);
struct HostOps test_host_ops;

namespace {
u32 now(void) { return test_clock; }
void nothing(void) {}
void idle(void) { TEST_AdvanceMs(1); }
int no_sound(void) { return 0; }
const HostOps defaults = {"test", nothing, now, idle, nothing, nothing, nothing, nothing,
                          no_sound, no_sound, nothing};
}  // namespace

void TEST_UseVirtualHost(u32 start_ms)
{
    test_clock = start_ms;
    test_after_tick = nullptr;
    // Copying the whole table drops entries an earlier test replaced.
    test_host_ops = defaults;
    host = &test_host_ops;
    host_tick = ALARMhandler;
    host_tick_flags = &priority_ready;
    CLOCK_Reset();
}

void TEST_AdvanceMs(u32 ms)
{
    for (u32 i = 0; i < ms; i++) {
        // Stepping first means an advance of 3 from 1000 ticks at 1001, 1002 and 1003.
        test_clock++;
        ALARMhandler();
        if (test_after_tick)
            test_after_tick();
    }
}
