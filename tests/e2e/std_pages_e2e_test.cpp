// The standard-mode pages end to end: the shipped standard heli (DSMX: Ch1 throttle,
// Ch2/Ch3 cyclic, Ch5 gyro) edited with keys, the channels printed and the saved file read.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <string>

namespace {
const int VIRT1_RAW = 25;  // source number of Virt1 in `print raw`

struct PageRun {
    std::string out;    // standard output
    std::string model;  // the saved model file
};

// Starts on the heli (splash off; model_text replaces its file), opens model-menu row
// `row`, runs body, powers off.
PageRun run_on_page(int row, const std::string &body, const std::string &model_text = "")
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    if (!model_text.empty())
        write_file(dir + "/filesystem/devo10/models/model2.ini", model_text);
    std::string tx = dir + "/filesystem/devo10/tx.ini";
    std::string text = read_file(tx);
    // Both replacements cut 15 characters, the length of each searched text. If either text is
    // missing from tx.ini, find gives npos and replace throws std::out_of_range, so a run cannot
    // go on with the wrong model or with the splash left on.
    text.replace(text.find("current_model=1"), 15, "current_model=2");
    text.replace(text.find("splash_delay=35"), 15, "splash_delay=0");
    write_file(tx, text);
    std::string script = "wait 300\nkey Return\nkey Return\n";
    for (int i = 0; i < row; i++)
        script += "key Down\n";
    // The page is printed before body runs, so a test can check where the key presses landed.
    script += "key Return\nwait 100\nprint page\n" + body + "wait 100\npower-off\nwait 1000\n";
    HeadlessResult r = run_headless(script, dir);
    // This check is non-fatal because ASSERT_EQ works only in functions returning void; the output
    // and model still go back to the test.
    EXPECT_EQ(r.status, 0) << r.err;
    return {r.out, read_file(dir + "/filesystem/devo10/models/model2.ini")};
}

std::string keys(const std::string &key, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "key " + key + "\n";
    return s;
}

// The [mixer] section of the saved file that holds all of the given lines.
bool has_mixer(const std::string &ini, std::initializer_list<std::string> lines)
{
    // Each section is tested by itself, so lines spread over two mixers do not count as a match.
    // The order of the given lines does not matter.
    for (size_t at = ini.find("[mixer]\n"); at != std::string::npos; at = ini.find("[mixer]\n", at + 1)) {
        size_t end = ini.find("\n[", at + 1);
        // The + 1 keeps the newline before the next section, so the last line of the block can be
        // matched too.
        std::string block = ini.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        bool all = true;
        // The newlines on both sides force whole-line matches: "scalar=9" does not match
        // "scalar=90".
        for (const std::string &l : lines)
            all = all && block.find("\n" + l + "\n") != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

// Values are the Down presses needed from the menu's first row, one less than the number in the
// page line: THROCURVES is 5 and prints as page 6.
enum Row { REVERSE = 1, DREXP, SUBTRIM, TRAVEL, THROCURVES, PITCURVES, THROHOLD, GYRO, SWASH, FAILSAFE, SWITCHES };
}  // namespace

TEST(StdPagesEndToEnd, ThrottleCurvePointsMoveTheThrottleAtTheirStickPosition)
{
    PageRun r = run_on_page(THROCURVES,
                        "print channels\n"               // stick low
                        "key Down\n" + keys("Right", 5) +  // L -95: the line from L to H follows
                        "print channels\n"
                        "key Down\nkey Down\nkey Return\n" + keys("Right", 2) +  // M editable: 2 -> 4
                        keys("q", 5) +                   // stick to the middle
                        "print channels\n");
    EXPECT_NE(r.out.find("page: 6 Throttle curves"), std::string::npos);
    // The third argument picks the print, counted from 0, and index 0 is Ch1. Values are
    // hundredths of a percent, so the lowest point of -100 gives -10000 and -95 gives -9500.
    EXPECT_EQ(printed_values(r.out, "channels:", 0)[0], -10000);
    EXPECT_EQ(printed_values(r.out, "channels:", 1)[0], -9500);
    EXPECT_EQ(printed_values(r.out, "channels:", 2)[0], 400);
    // The points between follow straight lines from L to M and from M to H. From -95 to 4 each
    // step is 24.75, giving -70.25, -45.5 and -20.75, which are stored rounded down; from 4 to 100
    // each step is 24.
    EXPECT_TRUE(has_mixer(r.model, {"src=THR", "dest=Ch1", "curvetype=9point",
                                    "points=-95,-71,-46,-21,4,28,52,76,100"}))
        << r.model;
    EXPECT_TRUE(has_mixer(r.model, {"dest=Ch1", "switch=FMODE1", "points=40,20,30,60,100"}))
        << "Idle Up 1 untouched";
}

TEST(StdPagesEndToEnd, ThrottleHoldForcesItsPosition)
{
    PageRun r = run_on_page(THROHOLD, "key Down\n" + keys("Left", 10) +  // hold position -110
                                      "key z\nprint channels\nkey z\nprint channels\n");
    // The stick stays low throughout. A hold position of -110 differs from the stick's own -100,
    // so the two prints tell a forced throttle from a released one.
    EXPECT_EQ(printed_values(r.out, "channels:", 0)[0], -11000);
    EXPECT_EQ(printed_values(r.out, "channels:", 1)[0], -10000);
    EXPECT_NE(r.model.find("safetysw=HOLD1\nsafetyval=-110\n"), std::string::npos) << r.model;
}

TEST(StdPagesEndToEnd, DualRateSwitchSelectsTheRate)
{
    PageRun r = run_on_page(DREXP, "key Down\n" + keys("Left", 10) +  // AIL Normal rate 90 %
                                   "print channels\n" + keys("r", 5) +  // aileron full right
                                   "print raw\nprint channels\n"
                                   "key c\nprint raw\nprint channels\n");  // AIL DR1: 75 %
    // Full aileron is 10000, so the raw value shows the rate directly: 90 % before key c and 75 %
    // after it.
    EXPECT_EQ(printed_values(r.out, "raw:", 0)[VIRT1_RAW], 9000);
    EXPECT_EQ(printed_values(r.out, "raw:", 1)[VIRT1_RAW], 7500);
    // the cyclic servo moves from where the collective holds it by the aileron's share
    int centre = printed_values(r.out, "channels:", 0)[2];  // Ch3, cyclic2 of the 120 swash
    int dr0 = printed_values(r.out, "channels:", 1)[2] - centre;
    int dr1 = printed_values(r.out, "channels:", 2)[2] - centre;
    // Without this, a servo that ignored the aileron would give 0 for both shares and pass the
    // ratio check below.
    EXPECT_NE(dr0, 0);
    // The shares must relate as 90 to 75, compared by cross-multiplying to avoid a division. The
    // tolerance lets dr1 be off by two counts; a dr0 of 4500, for instance, wants a dr1 of 3750.
    EXPECT_NEAR(dr1 * 90, dr0 * 75, 2 * 90);
    EXPECT_TRUE(has_mixer(r.model, {"src=AIL", "dest=Virt1", "scalar=90"})) << r.model;
}

TEST(StdPagesEndToEnd, GyroSenseReachesItsChannel)
{
    PageRun r = run_on_page(GYRO, "print channels\nkey Down\n" + keys("Right", 5) +  // Value 0: 80 %
                                  "print channels\n");
    // The page's 0 to 100 % is spread over the channel's -100 to 100 %, so a value v becomes 2v -
    // 100: 75 gives 50 % here, and 80 gives 60 % after the five key presses. The mixer stores the
    // converted 60.
    EXPECT_EQ(printed_values(r.out, "channels:", 0)[4], 5000);
    EXPECT_EQ(printed_values(r.out, "channels:", 1)[4], 6000);
    EXPECT_TRUE(has_mixer(r.model, {"src=FMODE0", "dest=Ch5", "scalar=60"})) << r.model;
}

TEST(StdPagesEndToEnd, NewSwitchAssignmentRewritesTheGroups)
{
    PageRun r = run_on_page(SWITCHES, keys("Down", 3) + "key Right\nkey Return\n"  // AIL D/R on ELE DR
                                                    + keys("r", 5) + "key c\nprint raw\n"  // AIL DR: no effect now
                                                    + "key x\nprint raw\n");              // ELE DR1: 75 %
    // Key c has already moved the old switch here, so the full 10000 shows that it no longer
    // selects a rate.
    EXPECT_EQ(printed_values(r.out, "raw:", 0)[VIRT1_RAW], 10000);
    EXPECT_EQ(printed_values(r.out, "raw:", 1)[VIRT1_RAW], 7500);
    EXPECT_TRUE(has_mixer(r.model, {"src=AIL", "dest=Virt1", "switch=ELE DR1", "scalar=75"})) << r.model;
    // The old condition has to be replaced, not just joined by the new one; a leftover mixer would
    // keep the old switch working.
    EXPECT_FALSE(has_mixer(r.model, {"dest=Virt1", "switch=AIL DR1"}));
}

TEST(StdPagesEndToEnd, ReverseAndSubtrimActAsTheLimitStage)
{
    // reverse first, then the sub-trim is added: -100 % reversed, +1.0 %
    PageRun r = run_on_page(REVERSE, "print channels\nkey Right\nprint channels\n"
                                 "key Escape\nkey Down\nkey Down\nkey Return\n" +  // Sub-trim
                                     keys("Right", 10) + "print page\nprint channels\n");
    EXPECT_EQ(printed_values(r.out, "channels:", 0)[0], -10000);
    EXPECT_EQ(printed_values(r.out, "channels:", 1)[0], 10000);
    // Escape returns to the menu with the Reverse row still selected, so two Downs reach row 3,
    // which prints as page 4.
    EXPECT_NE(r.out.find("page: 4 Subtrim"), std::string::npos);
    // This value fixes the order of the two steps: adding 100 before reversing would give 9900
    // instead of 10100.
    EXPECT_EQ(printed_values(r.out, "channels:", 2)[0], 10100);
    EXPECT_NE(r.model.find("reverse=1"), std::string::npos) << r.model;
    // The file holds the sub-trim in tenths of a percent, so 10 stands for +1.0 %.
    EXPECT_NE(r.model.find("subtrim=10"), std::string::npos) << r.model;
}

TEST(StdPagesEndToEnd, PitchHoldSwitchedOffHidesTheHoldCurve)
{
    PageRun r = run_on_page(PITCURVES, "key Right\nkey Right\nkey Down\nkey Left\nprint gui\n");
    std::string gui = lines_starting(r.out, "textselect") + lines_starting(r.out, "label") +
                      lines_starting(r.out, "xygraph");
    // The lines are grouped by kind, not in print order. Comparing the whole text also proves that
    // no graph and no point selector is left on the page.
    EXPECT_EQ(gui,
              "textselect 35 0 55 12 - Thr hold\n"
              "textselect 92 0 36 12 * Off\n"
              "label 0 0 128 12 - Mode\n");
    EXPECT_EQ(r.model.find("switch=!HOLD0"), std::string::npos) << "the hold mixer is gone";
    EXPECT_TRUE(has_mixer(r.model, {"dest=Virt3", "switch=FMODE1"}));
}

TEST(StdPagesEndToEnd, HandEditedModelWithoutPitchMixersShowsOnlyTheMessage)
{
    std::string ini = read_file(std::string(KESTRIX_SOURCE_DIR) + "/filesystem/devo10/models/model2.ini");
    size_t a = ini.find("[virtchan3]");
    // Cuts everything from the third virtual channel's section up to the first trim. A missing
    // [virtchan3] would make erase throw, so the test cannot quietly run on an uncut model.
    ini.erase(a, ini.find("[trim1]") - a);
    PageRun r = run_on_page(PITCURVES, "print gui\nkey Right\nkey Down\nkey Return\nprint gui\nkey Escape\nprint page\n", ini);
    // Two identical title lines show that Right, Down and Return neither left the page nor opened
    // another.
    EXPECT_EQ(lines_starting(r.out, "gui:"), "gui: 7 Pitch curves\ngui: 7 Pitch curves\n");
    EXPECT_EQ(lines_starting(r.out, "textselect"), "") << "nothing to edit, before and after the keys";
    EXPECT_EQ(lines_starting(r.out, "label"), "label 0 10 0 12 - Invalid model ini!\n"
                                              "label 0 10 0 12 - Invalid model ini!\n");
    EXPECT_NE(r.out.find("page: 1 Model menu"), std::string::npos) << "Exit still works";
    // Neither the key presses nor the save at power-off may bring the removed mixers back.
    EXPECT_EQ(r.model.find("dest=Virt3"), std::string::npos);
}
