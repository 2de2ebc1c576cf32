// The text selector and the stepping rule of every value editor.
#include "tests/gui/gui_fixture.h"
#include "core/model.h"
#include "emu/emu.h"
#include "tests/screen/screen_support.h"
#include "tests/support/golden.h"
#include <string>
#include <vector>

namespace {
// Tests the helper that steps and clamps a number with a table of cases, then a selector object
// driven by timed key presses. The object passes a direction to value_cb, which records it in dirs
// unless it is 0, steps value through the same helper and returns the text; select_cb counts
// presses of the object. These globals carry over between tests, so the second fixture's SetUp
// resets them. Its tests check when a key takes effect, what a disabled selector does and how the
// states are drawn.
class TextSelectHelper : public TestBase {};

TEST_F(TextSelectHelper, StepsAndClamps)
{
    // Directions 1 and -1 move by small, 2 and -2 by big, and 0 only clamps. From 9 with big 5 the
    // sum 14 is cut to 10 and still counts as changed; 10 stepped up stays 10 and does not.
    struct Case {
        int value, min, max, dir, small, big, want;
        u8 changed;
    } cases[] = {
        {5, 0, 10, 1, 1, 5, 6, 1},    {5, 0, 10, 2, 1, 5, 10, 1},
        {10, 0, 10, 1, 1, 5, 10, 0},  {2, 0, 10, -2, 1, 5, 0, 1},
        {0, 0, 10, -2, 1, 5, 0, 0},   {5, 0, 10, -1, 1, 5, 4, 1},
        {15, 0, 10, 0, 1, 5, 10, 1},  {-3, 0, 10, 0, 1, 5, 0, 1},  // clamped without a step
        {9, 0, 10, 2, 1, 5, 10, 1},   {-100, -100, 100, -1, 1, 10, -100, 0},
    };
    for (const Case &c : cases) {
        // Neither 0 nor 1, so a helper that left the flag unwritten would fail both kinds of case.
        u8 changed = 99;
        EXPECT_EQ(c.want, GUI_TextSelectHelper(c.value, c.min, c.max, (s8)c.dir, c.small,
                                               c.big, &changed))
            << c.value << " dir " << c.dir;
        EXPECT_EQ(c.changed, changed) << c.value << " dir " << c.dir;
    }
    EXPECT_EQ(6, GUI_TextSelectHelper(5, 0, 10, 1, 1, 5, NULL));  // no flag wanted
}

std::vector<int> dirs;  // ValueCB directions other than 0
int selects;
int value;

// Calls with direction 0 just fetch the text and are kept out of dirs, so drawing does not disturb
// the recorded steps. The text lies in one static buffer and holds until the next call.
const char *value_cb(struct GuiObject *, int dir, void *)
{
    static char buf[16];
    if (dir)
        dirs.push_back(dir);
    value = GUI_TextSelectHelper(value, -100, 100, (s8)dir, 1, 10, NULL);
    snprintf(buf, sizeof(buf), "%d", value);
    return buf;
}
void select_cb(struct GuiObject *, void *) { selects++; }

class GuiTextSelect : public GuiTest {
protected:
    guiTextSelect ts[3];
    LabelDesc desc = Display.styles[STYLE_TEXTSEL];
    void SetUp() override
    {
        // The base has to prepare the GUI before the style is read. The member initializer of desc
        // ran at construction, before this, so desc is read again below.
        GuiTest::SetUp();
        dirs.clear();
        selects = 0;
        value = 0;
        desc = Display.styles[STYLE_TEXTSEL];
    }
};

TEST_F(GuiTextSelect, ShortRightStepsOnceOnReleaseAndHeldRightStepsOnEachRepeat)
{
    GUI_CreateTextSelectPlate(&ts[0], 10, 10, 60, 12, &desc, NULL, value_cb, NULL);
    GUI_SetSelected(&ts[0].header);
    press(BUT_RIGHT);
    EXPECT_TRUE(dirs.empty());  // nothing on the press
    EXPECT_EQ(TS_PRESS_RIGHT, ts[0].pressed);
    // Well short of the 500 ms of a long press, so the release counts as a short one and steps by
    // 1.
    hold(50);
    release(BUT_RIGHT);
    EXPECT_EQ((std::vector<int>{1}), dirs);
    EXPECT_EQ(0, ts[0].pressed);

    dirs.clear();
    press(BUT_RIGHT);
    // 850 ms in all: the repeat at 800 still falls inside, one at 900 would not. Long presses step
    // with direction 2.
    hold(500 + 3 * 100 + 50);  // long presses after 500, 600, 700 and 800 ms
    release(BUT_RIGHT);
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2}), dirs);  // and nothing more on release
    EXPECT_EQ(0, ts[0].pressed);

    dirs.clear();
    tap(BUT_LEFT);
    EXPECT_EQ((std::vector<int>{-1}), dirs);
}

TEST_F(GuiTextSelect, EnterRunsThePressActionOnReleaseAndWithoutOneDoesNothing)
{
    GUI_CreateTextSelectPlate(&ts[0], 10, 10, 60, 12, &desc, select_cb, value_cb, NULL);
    GUI_CreateTextSelectPlate(&ts[1], 10, 30, 60, 12, &desc, NULL, value_cb, NULL);
    // A selector with a press action gets a round box, one without is plain centred text.
    EXPECT_EQ(LABEL_ROUNDBOX, ts[0].desc.style);
    EXPECT_EQ(LABEL_CENTER, ts[1].desc.style);
    GUI_SetSelected(&ts[0].header);
    press(BUT_ENTER);
    EXPECT_EQ(0, selects);
    EXPECT_EQ(&ts[0].header, objTOUCHED);
    release(BUT_ENTER);
    EXPECT_EQ(1, selects);

    GUI_SetSelected(&ts[1].header);
    // The screen must show the selected state before the snapshot, or the tap's refresh would
    // differ for that reason alone.
    draw();
    std::string before = golden_screen_text();
    tap(BUT_ENTER);
    GUI_RefreshScreen();
    EXPECT_EQ(before, golden_screen_text());
    EXPECT_TRUE(dirs.empty());
    EXPECT_EQ(0, ts[1].pressed);
}

TEST_F(GuiTextSelect, DisabledSelectorWithAPressActionTakesLeftAsAPress)
{
    GUI_CreateTextSelectPlate(&ts[0], 10, 10, 60, 12, &desc, select_cb, value_cb, NULL);
    // Disabling stops the stepping only: LEFT no longer reaches value_cb with a direction but runs
    // select_cb once.
    GUI_TextSelectEnable(&ts[0], 0);
    EXPECT_FALSE(GUI_IsTextSelectEnabled(&ts[0].header));
    GUI_SetSelected(&ts[0].header);
    tap(BUT_LEFT);
    EXPECT_TRUE(dirs.empty());
    EXPECT_EQ(1, selects);
}

TEST_F(GuiTextSelect, SelectedUnselectedAndDisabled)
{
    value = -25;
    GUI_CreateTextSelectPlate(&ts[0], 4, 4, 60, 12, &desc, NULL, value_cb, NULL);
    GUI_CreateTextSelectPlate(&ts[1], 4, 20, 60, 12, &desc, NULL, value_cb, NULL);
    GUI_CreateTextSelectPlate(&ts[2], 4, 36, 60, 12, &desc, select_cb, value_cb, NULL);
    GUI_TextSelectEnable(&ts[2], 0);
    GUI_SetSelected(&ts[0].header);
    draw();
    EXPECT_TRUE(golden_screen("textselect_states"));
    // the disabled one has no arrows: the three columns at each side stay clear
    std::string clear_strip;
    // Twelve lines of three dots, the text of an empty region 3 wide and 12 high. The right strip
    // starts at 4 + 60 - 3 = 61.
    for (int i = 0; i < 12; i++)
        clear_strip += "...\n";
    EXPECT_EQ(clear_strip, screen_region(4, 36, 3, 12));
    EXPECT_EQ(clear_strip, screen_region(61, 36, 3, 12));
    EXPECT_NE(clear_strip, screen_region(4, 4, 3, 12));  // the enabled one has them
}

TEST_F(GuiTextSelect, ZeroHeightDropsTheBoxStyle)
{
    desc.style = LABEL_OUTLINE;
    // Height 0 overrides the outline asked for in desc.
    GUI_CreateTextSelectPlate(&ts[0], 4, 4, 60, 0, &desc, NULL, value_cb, NULL);
    EXPECT_EQ(LABEL_NONE, ts[0].desc.style);
}
}  // namespace
