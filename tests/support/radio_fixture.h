// Protocol tests on virtual time: a test clock under CLOCK_getms, the tick driven by
// hand, records reset as start-up leaves them, and the chips' register writes recorded.
#pragma once
#include "core/common.h"
#include "protocol/interface.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The test clock (ms); starts at 1000000000 for each fixture.
extern u32 test_clock_ms;

// A register write as recorded (RADIO_WRITE_MULTI bytes copied).
struct RecordedWrite {
    u8 chip, op, reg;
    u32 value;
    std::vector<u8> data;
};

// Fresh Model (clear_model), Transmitter (zero + MCU_InitModules), raw, Channels, clock
// slots, protocol manager and emulated A7105; installs the test clock (a wait loop's
// HOST_Idle moves it on by 1 ms with a tick) and the write recorder.
class RadioTest : public ::testing::Test {
  public:
    // Register writes (and strobes, ids...) since SetUp or the last ClearWrites.
    std::vector<RecordedWrite> writes;

  protected:
    void SetUp() override;
    void TearDown() override;
    // Advances the clock by ms milliseconds, running the tick handler after each one as
    // the interrupt would (console output queued as from the tick).
    void RunMs(u32 ms);
    // Starts capturing standard output; Output() ends it and returns what was printed.
    void Capture();
    std::string Output();
    void ClearWrites() { writes.clear(); }
    // Writes of kind RADIO_WRITE_REG of one chip as "aa vv" pairs joined by "; ".
    std::string RegWrites(u8 chip) const;

  private:
    const struct HostOps *saved_host = nullptr;
    bool capturing = false;
};
