// Keys to Channels in one process: the window's key handling moves the emulated sticks,
// switches and trim buttons; the 1 ms tick runs the channel pass in its 5 ms slot; the
// main loop's button scan moves the trims.
#include "emu/host.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "emu/emu.h"
#include "mixer/mixer.h"
#include "mixer/trims.h"
#include "services/buttons.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>


namespace {
class KeysToChannels : public TestBase {
protected:
    u32 now = 1000000000u;
    void SetUp() override
    {
        TestBase::SetUp();
        CLOCK_Reset();
        HEADLESS_SetClock(now);
        memset(&gui, 0, sizeof(gui));
        memset(&Transmitter, 0, sizeof(Transmitter));
        Transmitter.mode = MODE_2;
        Transmitter.volume = 10;
        clear_model(1);
        BUTTON_Reset();
        MIXER_ResetTrimBeep();
        // Ch1 AIL, Ch2 ELE with a trim on the right vertical stick, Ch3 THR through an
        // expo curve, Ch5 the hold switch, Ch6 ELE only while FMODE1.
        mix(0, 1, 0);
        mix(1, 2, 1);
        mix(2, 3, 2).curve.type = CURVE_EXPO;
        Model.mixers[2].curve.points[0] = Model.mixers[2].curve.points[1] = 100;
        mix(3, 6, 4);
        mix(4, 2, 5).sw = 12;
        Trim &t = Model.trims[0];
        t.src = 3;  // right vertical: the elevator in mode 2
        t.neg = BUT_TRIM_RV_NEG;
        t.pos = BUT_TRIM_RV_POS;
        t.step = 1;
        MIXER_RegisterTrimButtons();
        MIXER_Init();
        set_stick_positions();
        CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    }
    void TearDown() override
    {
        CLOCK_Reset();
        BUTTON_Reset();
        memset(&gui, 0, sizeof(gui));
        TestBase::TearDown();
    }
    Mixer &mix(int slot, u8 src, u8 dest)
    {
        Mixer &m = Model.mixers[slot];
        m.src = src, m.dest = dest;
        return m;
    }
    // Virtual milliseconds: the tick, and the main loop's scan after each 5 ms pass.
    void wait(u32 ms)
    {
        for (u32 i = 0; i < ms; i++) {
            HEADLESS_SetClock(++now);
            ALARMhandler();
            if (priority_ready & PRIORITY_MEDIUM_DONE) {
                priority_ready &= ~PRIORITY_MEDIUM_DONE;
                BUTTON_Handler();
            }
        }
    }
    // A typed key as the script's `key` command gives it: down, 50 ms, up, 50 ms.
    void key(char c, u32 hold_ms = 50)
    {
        int shift = c >= 'A' && c <= 'Z';
        int k = shift ? c + 32 : c;
        EMU_KeyDown(k, k, shift);
        wait(hold_ms);
        EMU_KeyUp(k, k, shift);
        wait(50);
    }
};
}  // namespace

TEST_F(KeysToChannels, SticksSwitchesAndTrims)
{
    wait(20);
    EXPECT_EQ(Channels[0], 0);
    EXPECT_EQ(Channels[1], 0);
    EXPECT_EQ(Channels[2], -10000);  // throttle starts low: left vertical in mode 2
    EXPECT_EQ(Channels[4], -10000);  // HOLD1 off
    EXPECT_EQ(Channels[5], 0);       // FMODE1 off: never written

    key('r');  // right horizontal: aileron
    key('e'), key('e'), key('e');  // right vertical: elevator 60 %
    for (int i = 0; i < 7; i++)
        key('q');  // left vertical: throttle 40 % (expo 100: 6.4 %)
    key('z');  // hold switch
    EXPECT_EQ(Channels[0], 2000);
    EXPECT_EQ(Channels[1], 6000);
    EXPECT_EQ(Channels[2], 640);
    EXPECT_EQ(Channels[4], 10000);

    key('E');  // TRIMRV+: one 0.1 % unit on the elevator
    EXPECT_EQ(Model.trims[0].value[0], 1);
    EXPECT_EQ(Channels[1], 6010);
    key('E', 1000);  // held: the press and five repeats of 9 units
    EXPECT_EQ(Model.trims[0].value[0], 47);
    EXPECT_EQ(Channels[1], 6470);
    key('D');
    EXPECT_EQ(Channels[1], 6460);

    key('v');  // flight mode to position 1: Ch6 follows the elevator from now on
    EXPECT_EQ(Channels[5], 6460);
    key('v');  // back to position 0: Ch6 freezes
    key('d');
    EXPECT_EQ(Channels[1], 4460);
    EXPECT_EQ(Channels[5], 6460);
}
