// Protocol tests that step the protocol timer from one callback to the next: the test
// clock jumps to each deadline, so long runs (thousands of packets) stay fast.
#pragma once
#include "core/clock.h"
#include "protocol/protocol.h"
#include "tests/support/headless.h"
#include "tests/support/radio_fixture.h"
#include <string>
#include <vector>

class ProtocolSteps : public RadioTest {
  protected:
    std::vector<u32> delays;  // what each callback returned, in order

    // PROTOCOL_Init(1) for protocol; returns what it printed.
    std::string start(int protocol)
    {
        Model.protocol = (enum Protocol)protocol;
        Capture();
        PROTOCOL_Init(1);
        return Output();
    }
    // Runs the next n callbacks at their deadlines; returns their console output.
    std::string steps(int n)
    {
        Capture();
        for (int i = 0; i < n && (CLOCK_TimerEnabled() & 4); i++) {
            u32 deadline = CLOCK_Deadline(2);
            test_clock = deadline - 1;
            RunMs(1);
            delays.push_back(CLOCK_Deadline(2) - deadline);
        }
        return Output();
    }
};
