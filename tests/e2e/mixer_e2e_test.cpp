// A model with mixers on sticks and switches, run headless: keys move the sticks, the
// switches and a trim; `print channels` shows what the mixer made of them.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {
std::vector<std::vector<int>> channel_lines(const std::string &out)
{
    std::vector<std::vector<int>> all;
    for (int n = 0;; n++) {
        std::vector<int> v = printed_values(out, "channels:", n);
        if (v.empty())
            return all;
        all.push_back(v);
    }
}
}  // namespace

TEST(MixerEndToEnd, KeysMoveChannelsThroughTheModel)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini",
               read_file(std::string(KESTRIX_SOURCE_DIR) + "/tests/fixtures/mixer/model1.ini"));
    std::string script =
        "wait 300\n"
        "print channels\n"
        "key r\n"                                   // aileron +20 %
        "key e\nkey e\nkey e\n"                     // elevator +60 % (right vertical, mode 2)
        "key q\nkey q\nkey q\nkey q\nkey q\nkey q\nkey q\n"  // throttle +40 %, expo 100
        "key z\n"                                   // HOLD1
        "print channels\n"
        "key E\n"                                   // elevator trim +0.1 %
        "press E\nwait 1000\nrelease E\nwait 50\n"  // held: press and 5 repeats of 9 units
        "key v\n"                                   // FMODE1: Ch6 follows the elevator
        "print channels\n"
        "key v\nkey d\n"                            // Ch6 freezes; elevator down one step
        "print channels\n";
    HeadlessResult r = run_headless(script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto ch = channel_lines(r.out);
    ASSERT_EQ(ch.size(), 4u) << r.out;
    using V = std::vector<int>;
    // Ch1 AIL, Ch2 ELE reversed with the trim, Ch3 THR expo, Ch5 HOLD1, Ch6 ELE on FMODE1.
    EXPECT_EQ(ch[0], V({0, 0, -10000, 0, -10000, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ch[1], V({2000, -6000, 640, 0, 10000, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ch[2], V({2000, -6470, 640, 0, 10000, 6000, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ch[3], V({2000, -4470, 640, 0, 10000, 6000, 0, 0, 0, 0, 0, 0}));
}
