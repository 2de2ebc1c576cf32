#include "tests/support/test_host.h"
#include "core/clock.h"
#include "emu/host.h"
#include "emu/sound.h"

u32 test_clock;
void (*test_after_tick)(void);

namespace {
u32 now(void) { return test_clock; }
void nothing(void) {}
void idle(void) { TEST_AdvanceMs(1); }
int sound_on(void) { return 1; }
const HostOps test_host = {"test", nothing, now, idle, nothing, nothing, nothing, nothing,
                           sound_on, sound_on, nothing};
}  // namespace

void TEST_UseVirtualHost(u32 start_ms)
{
    test_clock = start_ms;
    test_after_tick = nullptr;
    host = &test_host;
    CLOCK_Reset();
}

void TEST_AdvanceMs(u32 ms)
{
    for (u32 i = 0; i < ms; i++) {
        test_clock++;
        ALARMhandler();
        if (test_after_tick)
            test_after_tick();
    }
}
