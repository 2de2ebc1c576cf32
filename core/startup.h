// Start-up and the main loop.
#pragma once
#include "core/common.h"

void Init(void);
// Runs the start-up order and then the main loop; never returns.
void FW_Main(void) __attribute__((noreturn));
// One main-loop pass.
void EventLoop(void);

// What start-up observed, for tests and the headless runner.
struct StartupTrace {
    u32 protocol_init_ms;  // clock when the protocol was first started
    u32 ready_ms;          // clock when the first 100 ms period was seen
};
extern struct StartupTrace startup_trace;
