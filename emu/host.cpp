// The back end in use and the hardware entry points that go straight to it.
#include "emu/host.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include <stdio.h>
#include <unistd.h>

const struct HostOps *host = &HOST_Headless;
void (*host_tick)(void);
volatile u8 *host_tick_flags;

void HOST_Exit(int status)
{
    CONSOLE_Drain();
    fflush(stdout);
    _exit(status);
}

void CLOCK_Init(void) { host->start_clock(); }
u32 CLOCK_getms(void) { return host->now_ms(); }

void HOST_Idle(void)
{
    CONSOLE_Drain();
    host->idle();
}
