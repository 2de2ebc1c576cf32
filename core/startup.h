// Start-up and the main loop.
#pragma once
#include "core/common.h"

void Init(void);
// Runs the start-up order and then the main loop; never returns.
void FW_Main(void) __attribute__((noreturn));
// One main-loop pass.
void EventLoop(void);

// Arms the 5 ms and 100 ms slots and waits for the first 100 ms period, so that the
// channels have been computed before the protocol starts.
void STARTUP_WaitFirstPeriod(void);
