/*
 * Exercises the emulator's stick, switch and button inputs from both ends: a test sets a position
 * with an EMU_ call or a key press, then reads it back with CHAN_ReadInput. Values are hundredths
 * of a percent, so 10000 is full travel. Steps within a test build on one another, because a key
 * press starts from the position the stick was last given.
 */
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "mixer/mixer.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>

namespace {
class Inputs : public TestBase {};
}  // namespace

TEST_F(Inputs, PercentagesAreParsedStrictly)
{
    const struct { const char *text; int ok; s32 value; } cases[] = {
        {"-37.5", 1, -3750}, {"0", 1, 0}, {"100", 1, 10000}, {"-100.00", 1, -10000},
        {"+12.34", 1, 1234}, {"0.01", 1, 1}, {"100.01", 0, 0}, {"-101", 0, 0}, {"1.234", 0, 0},
        {"5.", 0, 0}, {".5", 0, 0}, {"", 0, 0}, {"-", 0, 0}, {"12x", 0, 0}, {"1e2", 0, 0},
        {" 5", 0, 0}, {"00050", 0, 0},
    };
    for (const auto &c : cases) {
        // Rejected texts list 0 as their value, so starting v at 0 shows up a failed parse that
        // still stores part of a number, such as 500 for "5.".
        s32 v = 0;
        EXPECT_EQ(EMU_ParsePercent(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST_F(Inputs, FineStickIsReadAndTheNextKeyStepsToThe20PercentMark)
{
    EMU_SetStick(2, -3700);  // LEFT_V
    EXPECT_EQ(CHAN_ReadInput(2), -3700);
    EMU_KeyDown('q', 'q', 0);
    EXPECT_EQ(CHAN_ReadInput(2), -2000) << "up from -37 % goes to -20 %";
    // Back to -3700 on purpose: the key press left the stick on the -2000 mark, from where a whole
    // step down would also give -4000 and hide the rounding.
    EMU_SetStick(2, -3700);
    EMU_KeyDown('a', 'a', 0);
    EXPECT_EQ(CHAN_ReadInput(2), -4000) << "down from -37 % goes to -40 %";
    EMU_SetStick(2, 4000);
    EMU_KeyDown('q', 'q', 0);
    EXPECT_EQ(CHAN_ReadInput(2), 6000) << "from a mark, one whole step";
    EMU_SetStick(1, 25000);
    EXPECT_EQ(CHAN_ReadInput(1), 10000) << "clamped";
    set_stick_positions();
    EXPECT_EQ(CHAN_ReadInput(1), 0) << "the stick reset drops the fine values";
}

TEST_F(Inputs, FunctionNamesFollowTheStickModeAsTheMixerMapsThem)
{
    for (int mode = MODE_1; mode <= MODE_4; mode++) {
        Transmitter.mode = (StickMode)mode;
        for (int f = 1; f <= 4; f++)
            EXPECT_EQ(EMU_StickInput(EMU_FUNCTION + f), MIXER_MapChannel((u8)f)) << mode << " " << f;
        Transmitter.mode = (StickMode)mode;
        // The reset puts the throttle at its low end on whichever input the current mode gives it,
        // so the mode must be set first.
        set_stick_positions();
        EXPECT_EQ(EMU_StickRestValue(EMU_ThrottleInput()), -10000);
        EXPECT_EQ(CHAN_ReadInput(EMU_ThrottleInput()), -10000) << "the reset's throttle is ours";
    }
    EXPECT_EQ(EMU_FindStick("left_v"), 2);
    EXPECT_EQ(EMU_FindStick("thr"), EMU_FUNCTION + 3);
    EXPECT_EQ(EMU_FindStick("THROTTLE"), 0);
}

TEST_F(Inputs, SwitchesAreSetByPositionAndStepLikeTheirKeys)
{
    const struct { const char *name; int input1; } cases[] = {
        {"HOLD", 6}, {"ail_dr", 8}, {"ELE DR", 10}, {"FMODE", 12},
    };
    for (const auto &c : cases) {
        int sw = EMU_FindSwitch(c.name);
        ASSERT_GE(sw, 0) << c.name;
        EMU_SetSwitch(sw, 1);
        EXPECT_EQ(CHAN_ReadInput(c.input1), 10000) << c.name;
        EMU_SetSwitch(sw, 1);
        EXPECT_EQ(CHAN_ReadInput(c.input1), 10000) << c.name << ": already there";
        // Stepping on from position 1 comes back to position 0, which is the input just below: for
        // HOLD, input 6 goes off and input 5 reads 10000.
        EMU_StepSwitch(sw);
        EXPECT_EQ(CHAN_ReadInput(c.input1 - 1), 10000) << c.name;
    }
    // An unknown switch gives -1, as 0 is a valid switch index, whereas unknown sticks and buttons
    // give 0.
    EXPECT_EQ(EMU_FindSwitch("GEAR"), -1);
    EXPECT_EQ(EMU_FindButton("trimlv+"), BUT_TRIM_LV_POS);
    EXPECT_EQ(EMU_FindButton("Exit"), BUT_EXIT);
    EXPECT_EQ(EMU_FindButton("Menu"), 0);
}

TEST_F(Inputs, ButtonsHeldAnywhereReachTheScan)
{
    // A different button in each field, so a field the scan left out would show as a missing bit.
    gui.buttons = CHAN_ButtonMask(BUT_UP);
    gui.pad_buttons = CHAN_ButtonMask(BUT_ENTER);
    gui.panel_buttons = CHAN_ButtonMask(BUT_EXIT);
    EXPECT_EQ(ScanButtons(), CHAN_ButtonMask(BUT_UP) | CHAN_ButtonMask(BUT_ENTER) | CHAN_ButtonMask(BUT_EXIT));
}
