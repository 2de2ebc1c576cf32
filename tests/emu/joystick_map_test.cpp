/*
 * Checks how the text of a joystick mapping becomes sections of entries, and how a device is
 * matched to one of those sections. The text goes through the fixture's parse(), which also
 * catches printed complaints, and the tests then look at the targets, sources and options of the
 * entries. Expected targets come from EMU_FindStick and EMU_FindSwitch, so a mapping must resolve
 * names to the same inputs as those lookups. A bad line costs only itself: it is reported and the
 * lines after it still count.
 */
#include "emu/emu.h"
#include "emu/joystick_map.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>

namespace {
class JoystickMap : public TestBase {
protected:
    // Parses inside console(), which returns whatever was printed meanwhile. Without out the
    // complaints are dropped, so such a test checks only the resulting map.
    std::vector<JoySection> parse(const std::string &text, std::string *out = nullptr)
    {
        std::vector<JoySection> map;
        std::string printed = console([&] { map = JOYMAP_Parse(text); });
        if (out)
            *out = printed;
        return map;
    }
};
}  // namespace

TEST_F(JoystickMap, DefaultFileParsesWithoutComplaint)
{
    std::string out;
    auto map = parse(JOYMAP_DEFAULT_TEXT, &out);
    EXPECT_EQ(out, "");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].name, "gamepad");
    EXPECT_EQ(map[0].entries.size(), 16u);
    EXPECT_EQ(map[1].name, "joystick");
    EXPECT_EQ(map[1].entries.size(), 14u);
}

TEST_F(JoystickMap, EachBadLineIsReportedWithItsNumberAndTheRestIsUsed)
{
    std::string out;
    auto map = parse("THR = axis2\n"                 // 1 before any section
                     "[pad]\n"
                     "LEFT_V = axis1 invert deadband=5.5\n"
                     "LEFT_H = button3\n"            // 4 a stick needs an axis
                     "WARP = axis0\n"                // 5
                     "HOLD = axis3\n"                // 6 no threshold
                     "FMODE = axis3>120\n"           // 7
                     "AIL DR = button2 sometimes\n"  // 8
                     "RUD = axis256\n"               // 9
                     "Up = hat0up hat0sideways\n"    // 10
                     "just words\n"                  // 11
                     "ELE DR = hat1left hold ; a comment\n"
                     "RIGHT_H = axis0 deadband=100\n"  // 13
                     "Enter =\n"                       // 14
                     "[pad]\n"
                     "Exit = b button7 axis5<-50\n",
                     &out);
    // Compared as one string, so order, wording and numbering all count, and section headers and
    // good lines take a number too. One bad source rejects its whole line: Up gets no entry
    // although it also names hat0up.
    EXPECT_EQ(out,
              "joystick.ini:1: mapping outside a section\n"
              "joystick.ini:4: a stick needs an axis\n"
              "joystick.ini:5: unknown stick, switch or button\n"
              "joystick.ini:6: an axis needs a threshold here, such as axis2>50\n"
              "joystick.ini:7: threshold must be a percentage -100..100\n"
              "joystick.ini:8: expected `toggle` or `hold`\n"
              "joystick.ini:9: a stick needs an axis\n"
              "joystick.ini:10: unknown source\n"
              "joystick.ini:11: expected [section] or NAME = SOURCE\n"
              "joystick.ini:13: expected `invert` or `deadband=PERCENT` (0..99.99)\n"
              "joystick.ini:14: missing source\n");
    ASSERT_EQ(map.size(), 1u) << "a section named twice goes on";
    const auto &e = map[0].entries;
    // Of the 16 lines, 11 are rejected and two are headers, which leaves LEFT_V, ELE DR and, from
    // the second [pad], Exit.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].target_kind, JOYMAP_STICK);
    EXPECT_EQ(e[0].target, EMU_FindStick("LEFT_V"));
    EXPECT_EQ(e[0].sources[0].kind, JOY_AXIS);
    EXPECT_EQ(e[0].sources[0].index, 1);
    EXPECT_EQ(e[0].invert, 1);
    // Percentages are kept in hundredths, so 5.5 becomes 550.
    EXPECT_EQ(e[0].deadband, 550);
    EXPECT_EQ(e[1].target_kind, JOYMAP_SWITCH);
    EXPECT_EQ(e[1].target, EMU_FindSwitch("ELE DR"));
    EXPECT_EQ(e[1].sources[0].kind, JOY_HAT);
    EXPECT_EQ(e[1].sources[0].index, 1);
    // SDL's hat bits are up 1, right 2, down 4 and left 8, so hat1left is hat index 1 with mask 8.
    EXPECT_EQ(e[1].sources[0].hat_mask, 8) << "SDL's bit for left";
    EXPECT_EQ(e[1].follow, 1);
    EXPECT_EQ(e[2].target_kind, JOYMAP_BUTTON);
    ASSERT_EQ(e[2].sources.size(), 3u);
    EXPECT_EQ(e[2].sources[0].kind, JOY_NAMED_BUTTON);
    EXPECT_EQ(e[2].sources[1].kind, JOY_BUTTON);
    EXPECT_EQ(e[2].sources[1].index, 7);
    // For axis5<-50 the `<` is stored as compare -1, and -50 % as a threshold of -5000.
    EXPECT_EQ(e[2].sources[2].compare, -1);
    EXPECT_EQ(e[2].sources[2].threshold, -5000);
}

TEST_F(JoystickMap, SwitchModesAndNoneAndLaterLinesReplace)
{
    auto map = parse("[j]\nHOLD = button0\nFMODE = axis4>0\nAIL_DR = axis4>0 toggle\n"
                     "ELE DR = button1 hold\nTHR = axis2\nTHR = none\n");
    ASSERT_EQ(map.size(), 1u);
    const auto &e = map[0].entries;
    // Six mappings give five entries because the second THR line replaces the first instead of
    // adding another.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].follow, 0) << "a button toggles unless told to hold";
    EXPECT_EQ(e[1].follow, 1) << "a threshold follows the axis";
    // An explicit toggle overrides the default a threshold would give, as hold does for the button
    // below.
    EXPECT_EQ(e[2].follow, 0);
    EXPECT_EQ(e[3].follow, 1);
    // The entry itself stays in the list with no sources, so code that walks the entries must not
    // assume a first source.
    EXPECT_TRUE(e[4].sources.empty()) << "none leaves the stick to the keyboard";
}

TEST_F(JoystickMap, DeviceUsesItsOwnSectionElseItsKind)
{
    auto map = parse("[joystick]\n[GamePad]\n[My Radio]\n");
    // Names match regardless of case, but the section keeps the spelling it has in the file. A
    // device's own name wins over its kind.
    EXPECT_EQ(JOYMAP_Select(map, "my radio", 0)->name, "My Radio");
    EXPECT_EQ(JOYMAP_Select(map, "Other pad", 1)->name, "GamePad");
    EXPECT_EQ(JOYMAP_Select(map, "Other stick", 0)->name, "joystick");
    // The last argument is the kind: 1 falls back to gamepad, 0 to joystick. A gamepad section is
    // no substitute for a missing joystick one, so the result is null and callers have to check
    // for it.
    EXPECT_EQ(JOYMAP_Select(parse("[gamepad]\n"), "x", 0), nullptr);
}
