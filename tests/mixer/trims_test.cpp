#include "emu/host.h"
#include "mixer/trims.h"
#include "emu/emu.h"
#include "emu/sound.h"
#include "mixer/mixer.h"
#include "services/buttons.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>
#include <vector>


namespace {
const u32 DOWN_BTN = 1u << (BUT_TRIM_LV_NEG - 1), UP_BTN = 1u << (BUT_TRIM_LV_POS - 1);

class Trims : public TestBase {
protected:
    u32 now = 1000000000u;
    void SetUp() override
    {
        TestBase::SetUp();
        clear_model(1);
        memset(&Transmitter, 0, sizeof(Transmitter));
        Transmitter.mode = MODE_2;
        Transmitter.volume = 7;
        MIXER_Init();
        BUTTON_Reset();
        MIXER_ResetTrimBeep();
        gui.buttons = 0;
        HEADLESS_SetClock(now);
    }
    void TearDown() override
    {
        gui.buttons = 0;
        BUTTON_Reset();
        TestBase::TearDown();
    }
    Trim &trim(int i, u8 step, s8 value = 0)
    {
        Trim &t = Model.trims[i];
        t.src = 2;  // left stick vertical
        t.neg = BUT_TRIM_LV_NEG;
        t.pos = BUT_TRIM_LV_POS;
        t.step = step;
        t.value[0] = value;
        return t;
    }
    // A press event 200 ms after the previous one (so every press may beep).
    void press(u32 buttons, u8 flags = BUTTON_PRESS)
    {
        now += 200;
        HEADLESS_SetClock(now);
        MIXER_UpdateTrim(buttons, flags, NULL);
    }
    // Holds buttons for ms through the button scan, then releases them.
    void hold(u32 buttons, u32 ms)
    {
        gui.buttons = buttons;
        for (u32 t = 0; t < ms; t += 5)
            scan();
        gui.buttons = 0;
        scan();
    }
    void scan()
    {
        BUTTON_Handler();
        now += 5;
        HEADLESS_SetClock(now);
    }
};
}  // namespace

TEST_F(Trims, StepsStopAtCentreAndEnds)
{
    struct Case {
        u8 step;
        s8 start;
        u32 buttons;
        u8 flags;
        std::vector<int> after;  // stored position after each event
    } cases[] = {
        {1, 3, DOWN_BTN, BUTTON_PRESS, {2, 1, 0, -1}},
        {1, 3, DOWN_BTN, BUTTON_LONGPRESS, {0, -9}},  // 9 units, stop at the centre
        {10, 5, DOWN_BTN, BUTTON_PRESS, {4, 3}},
        {20, 0, UP_BTN, BUTTON_PRESS, {2, 4}},
        {20, 0, UP_BTN, BUTTON_LONGPRESS, {18, 36}},
        {150, 0, UP_BTN, BUTTON_PRESS, {60, 100, 100}},
        {150, 0, DOWN_BTN, BUTTON_LONGPRESS, {-60, -100}},
        {190, 50, DOWN_BTN, BUTTON_PRESS, {0, -100}},
        {1, 99, UP_BTN, BUTTON_PRESS, {100, 100}},
        {5, -100, DOWN_BTN, BUTTON_PRESS, {-100}},
        {1, 5, UP_BTN, BUTTON_RELEASE, {5}},  // releases move nothing
    };
    for (const auto &c : cases) {
        trim(0, c.step, c.start);
        for (size_t k = 0; k < c.after.size(); k++) {
            press(c.buttons, c.flags);
            EXPECT_EQ(Model.trims[0].value[0], c.after[k]) << "step " << (int)c.step << " #" << k;
        }
    }
}

TEST_F(Trims, StopDuringHeldButtonEndsTheRepeats)
{
    trim(0, 10, 5);
    MIXER_RegisterTrimButtons();
    hold(DOWN_BTN, 1000);  // press: 4; first repeat 9 units: stops at 0, no more repeats
    EXPECT_EQ(Model.trims[0].value[0], 0);
    hold(DOWN_BTN, 100);  // a new press goes on
    EXPECT_EQ(Model.trims[0].value[0], -1);
    hold(DOWN_BTN, 700);  // press -2, repeats at 505 and 605: -11, -20
    EXPECT_EQ(Model.trims[0].value[0], -20);
    // An end stops the repeats too.
    trim(0, 150, 0);
    hold(UP_BTN, 1000);  // press 60, repeat: 100 and stop
    EXPECT_EQ(Model.trims[0].value[0], 100);
}

TEST_F(Trims, SwitchSelectsTheStoredPosition)
{
    Trim &t = trim(0, 1);
    t.sw = 5;  // HOLD0
    raw[5] = -10000, raw[6] = 10000;  // hold switch in position 1
    press(UP_BTN);
    press(UP_BTN);
    EXPECT_EQ(t.value[0], 0);
    EXPECT_EQ(t.value[1], 2);
    EXPECT_EQ(MIXER_GetTrim(0), &t.value[1]);
    raw[5] = 10000, raw[6] = -10000;
    EXPECT_EQ(MIXER_GetTrim(0), &t.value[0]);
    raw[5] = raw[6] = raw[7] = -10000;  // no position on: value[0]
    EXPECT_EQ(MIXER_GetTrim(0), &t.value[0]);
    t.sw = 42;  // positions beyond the last source are not read
    raw[42] = -1;
    EXPECT_EQ(MIXER_GetTrim(0), &t.value[0]);
}

TEST_F(Trims, SwitchSteps)
{
    Trim &mom = trim(0, 193);
    press(UP_BTN);
    EXPECT_EQ(MIXER_GetTrimValue(0), 10000);
    press(UP_BTN, BUTTON_LONGPRESS);
    EXPECT_EQ(MIXER_GetTrimValue(0), 10000);
    press(UP_BTN, BUTTON_RELEASE);
    EXPECT_EQ(MIXER_GetTrimValue(0), -10000);
    mom.step = 191;
    press(UP_BTN);
    EXPECT_EQ(mom.value[0], 100);
    press(DOWN_BTN);
    EXPECT_EQ(mom.value[0], -100);
    press(DOWN_BTN, BUTTON_RELEASE);
    EXPECT_EQ(mom.value[0], -100);
    for (u8 step : {192, 255}) {
        mom.step = step;
        mom.value[0] = 0;
        std::vector<int> seen;
        for (int k = 0; k < 3; k++) {
            press(k == 1 ? DOWN_BTN : UP_BTN);
            seen.push_back(mom.value[0]);
        }
        EXPECT_EQ(seen, std::vector<int>({-100, 100, -100})) << (int)step;
    }
}

TEST_F(Trims, SharedButtonsMoveBothTrimsAndUnassignedNever)
{
    trim(0, 1);
    trim(3, 10);
    Trim &idle = Model.trims[5];
    idle.value[0] = 7;
    idle.step = 1;
    press(0xFFFFFFFFu);  // every bit but buttons 0 and 0: trims 0 and 3 read Down first
    EXPECT_EQ(Model.trims[0].value[0], -1);
    EXPECT_EQ(Model.trims[3].value[0], -1);
    EXPECT_EQ(idle.value[0], 7);
    // Buttons above 14 register nothing (and never shift past the bit set).
    Model.trims[0].pos = 200;
    Model.trims[0].neg = 0;
    Model.trims[3].pos = Model.trims[3].neg = 0;
    press(0xFFFFFFFFu);
    EXPECT_EQ(Model.trims[0].value[0], -1);
    EXPECT_EQ(Model.trims[3].value[0], -1);
}

TEST_F(Trims, BeepRuleAndFrequencies)
{
    trim(0, 1);
    auto beep = [&](u32 after_ms, u32 buttons, u8 flags) {
        now += after_ms;
        HEADLESS_SetClock(now);
        paData.frequency = 0;
        paData.volume = 0;
        MIXER_UpdateTrim(buttons, flags, NULL);
        return (int)paData.frequency;
    };
    EXPECT_EQ(beep(1000, UP_BTN, BUTTON_PRESS), 1300);  // 0 -> 1: away from the centre
    EXPECT_EQ(paData.volume, 70);
    EXPECT_EQ(beep(150, UP_BTN, BUTTON_PRESS), 0);  // too soon, but the trim moves
    EXPECT_EQ(Model.trims[0].value[0], 2);
    EXPECT_EQ(beep(1, DOWN_BTN, BUTTON_PRESS), 1000);  // 151 ms after the beep: toward 0
    EXPECT_EQ(beep(151, DOWN_BTN, BUTTON_PRESS), 1000);  // 1 -> 0
    EXPECT_EQ(beep(151, DOWN_BTN, BUTTON_PRESS), 1300);  // 0 -> -1
    EXPECT_EQ(beep(151, DOWN_BTN, BUTTON_LONGPRESS), 1100);  // 9 units: 1000 + 10 * 10
    EXPECT_EQ(beep(151, DOWN_BTN, BUTTON_RELEASE), 0);
    Model.trims[0].step = 192;
    EXPECT_EQ(beep(500, DOWN_BTN, BUTTON_PRESS), 0);  // switch trims are silent
}

TEST_F(Trims, ValuesFollowThePhysicalStickThroughTheMode)
{
    Trim &t = trim(0, 5, 10);  // 10 units of 0.5 %
    EXPECT_EQ(MIXER_GetTrimValue(0), 500);
    t.step = 10, t.value[0] = -7;
    EXPECT_EQ(MIXER_GetTrimValue(0), -700);
    t.step = 9, t.value[0] = 100;
    EXPECT_EQ(MIXER_GetTrimValue(0), 9000);
    t.step = 0;  // no unit at all
    EXPECT_EQ(MIXER_GetTrimValue(0), 0);
    t.step = 10;
    Transmitter.mode = MODE_2;  // left vertical is the throttle
    EXPECT_EQ(get_trim(3), 10000);
    EXPECT_EQ(get_trim(2), 0);
    EXPECT_TRUE(MIXER_SourceHasTrim(3));
    EXPECT_FALSE(MIXER_SourceHasTrim(2));
    Transmitter.mode = MODE_1;
    EXPECT_EQ(get_trim(2), 10000);
    EXPECT_EQ(get_trim(3), 0);
    // A trim on a channel source; unused trims (src 0) match nothing.
    Model.trims[1].src = 14, Model.trims[1].step = 10, Model.trims[1].value[0] = 3;
    EXPECT_EQ(get_trim(14), 300);
    EXPECT_EQ(get_trim(0), 0);
    EXPECT_FALSE(MIXER_SourceHasTrim(0));
    // Bad indices: a neutral scratch position and value 0.
    EXPECT_EQ(*MIXER_GetTrim(10), 0);
    *MIXER_GetTrim(200) = 55;
    EXPECT_EQ(*MIXER_GetTrim(10), 0);
    EXPECT_EQ(MIXER_GetTrimValue(10), 0);
}
