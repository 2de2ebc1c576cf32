// Every row of the protocol table, with every chip wired: it starts, sends from its
// callback, answers a bind, and is silent once stopped.
#include "core/clock.h"
#include "emu/devices.h"
#include "tests/support/radio_fixture.h"
#include <string.h>
#include <string>

namespace {
// Long enough for the slowest protocol step (a USB report every 50000 ms); not a round
// number, so a restarted schedule cannot land on the old deadline by chance.
const u32 kRunMs = 60007;

class ProtocolTable : public RadioTest {
  protected:
    void SetUp() override
    {
        RadioTest::SetUp();
        for (int m = 0; m < NUM_TX_MODULES; m++) {
            Transmitter.module_enable[m].port = PORT_A;
            Transmitter.module_enable[m].pin = (u16)(1 << m);
        }
        for (int i = 0; i < NUM_OUT_CHANNELS; i++)
            Channels[i] = (s16)(i * 1500 - 8000);
    }
    // Console output and chip writes during ms of running.
    std::string Traffic(u32 ms)
    {
        ClearWrites();
        Capture();
        RunMs(ms);
        std::string out = Output();
        return out + std::string(writes.size(), '+');
    }
};
}  // namespace

TEST_F(ProtocolTable, EveryRowStartsSendsBindsAndStops)
{
    for (int p = 1; p < PROTOCOL_COUNT; p++) {
        SCOPED_TRACE(ProtocolNames[p]);
        clear_model(1);
        Model.protocol = (enum Protocol)p;
        PROTOCOL_Load();
        Model.num_channels = (u8)PROTOCOL_DefaultNumChannels();
        Capture();
        PROTOCOL_Init(1);
        Output();
        ASSERT_TRUE(CLOCK_TimerEnabled() & 4) << "no protocol runs in this row";
        EXPECT_GE(PROTOCOL_NumChannels(), 1);
        EXPECT_LE(Model.num_channels, PROTOCOL_NumChannels());
        EXPECT_NE(Traffic(kRunMs), "") << "nothing sent";

        u32 deadline = CLOCK_Deadline(2);
        Capture();
        PROTOCOL_BindPressed();  // an automatic binder's own bind may do nothing: it restarts
        Output();
        EXPECT_TRUE(PROTOCOL_Binding() != 0 || CLOCK_Deadline(2) != deadline)
            << "a bind neither reports binding nor restarts";
        EXPECT_TRUE(CLOCK_TimerEnabled() & 4);
        EXPECT_NE(Traffic(kRunMs), "") << "nothing sent after the bind";

        PROTOCOL_DeInit();
        EXPECT_EQ(CLOCK_TimerEnabled() & 4, 0);
        EXPECT_EQ(Traffic(kRunMs), "") << "still sending once stopped";
        EXPECT_FALSE(PWM_OutputOn());
        EXPECT_EQ(EMU_UsbState(), -1);
    }
}
