// Protocol tests on virtual time: a test clock under CLOCK_getms, the tick driven by
// hand, records reset as start-up leaves them, and the chips' register writes recorded.
#pragma once
#include "core/common.h"
#include "protocol/interface.h"
#include "tests/support/test_base.h"
#include "tests/support/test_host.h"
#include <string>
#include <vector>

// The test clock under the name protocol tests have used.
static u32 &test_clock_ms = test_clock;

// A register write as recorded (RADIO_WRITE_MULTI bytes copied).
struct RecordedWrite {
    u8 chip, op, reg;
    u32 value;
    std::vector<u8> data;
};

// The base's fresh records with Transmitter zero + MCU_InitModules; installs the test
// host (test_clock at 1000000000; a wait loop's HOST_Idle moves it on by 1 ms with a
// tick) and the write recorder.
class RadioTest : public TestBase {
  public:
    // Register writes (and strobes, ids...) since SetUp or the last ClearWrites.
    std::vector<RecordedWrite> writes;

  protected:
    void SetUp() override;
    void TearDown() override;
    // Advances the clock by ms milliseconds, running the tick handler after each one as
    // the interrupt would (console output queued as from the tick).
    void RunMs(u32 ms);
    void ClearWrites() { writes.clear(); }
    // Writes of kind RADIO_WRITE_REG of one chip as "aa vv" pairs joined by "; ".
    std::string RegWrites(u8 chip) const;
};
