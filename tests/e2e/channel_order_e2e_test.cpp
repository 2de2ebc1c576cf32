// Changing the protocol of the shipped models end to end: after the change (and Yes to
// moving the channels) the same sticks and switches give the same control on each
// function, which now sits on the channel the new protocol's order gives it.
#include "protocol/protocol.h"
#include "tests/pages/page_scripts.h"
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Sticks and switches from their start positions, `print channels` after each step: the
// throttle, elevator, aileron and rudder sticks apart, then the hold switch (the trainer's
// throttle cut) and the rate switches.
const char *const POSITIONS[] = {
    "", "key q\nkey q\nkey q\n", "key w\nkey w\n", "key e\n", "key r\nkey r\nkey r\nkey r\n",
    "key z\n", "key x\nkey c\n", "key d\nkey d\nkey f\n",
};

std::string positions_script()
{
    std::string s;
    for (const char *keys : POSITIONS)
        s += std::string(keys) + "wait 100\nprint channels\n";
    return s;
}

std::vector<std::vector<int>> channels_at_positions(const std::string &out)
{
    std::vector<std::vector<int>> all;
    for (size_t i = 0; i < sizeof(POSITIONS) / sizeof(POSITIONS[0]); i++)
        all.push_back(printed_values(out, "channels:", (int)i));
    return all;
}

struct Change {
    int model;             // shipped model number
    int menu_downs;        // Down presses from the model menu's first entry to Model setup
    const char *steps;     // protocol row: the keys that step to the new protocol
    const char *answer;    // keys for the last channel-order question ("" when none comes)
    int questions;         // how many come
    enum Protocol from, to;
    bool moved;            // the functions move to the new order
};

#define YES "key Up\nkey Return\n"
#define RIGHT4 "key Right\nkey Right\nkey Right\nkey Right\n"

const Change CHANGES[] = {
    // the trainer (advanced mixer, DEVO): asked, Up selects Yes; Return alone answers No
    {1, 1, RIGHT4, YES, 1, PROTOCOL_DEVO, PROTOCOL_DSM2, true},
    {1, 1, RIGHT4, "key Return\n", 1, PROTOCOL_DEVO, PROTOCOL_DSM2, false},
    // on through DSM2 (Yes) and DSMX (same order, not asked) to J6Pro: two moves in a row
    {1, 1, RIGHT4 "wait 100\nprint page\n" YES "key Right\nkey Right\n", YES, 2, PROTOCOL_DEVO, PROTOCOL_J6PRO, true},
    // the heli (standard mixer, DSMX) reorders without a question
    {2, 0, "key Left\nkey Left\n", "", 0, PROTOCOL_DSMX, PROTOCOL_WK2401, true},
    // the quad (PPM, no order): nothing is asked and nothing moves
    {3, 1, "key Left\n", "", 0, PROTOCOL_PPM, PROTOCOL_V202, false},
};

// Model setup's protocol row is the seventh value object.
std::string change_script(const Change &c)
{
    std::string s = "key Return\nkey Return\n";
    for (int i = 0; i < c.menu_downs; i++)
        s += "key Down\n";
    s += "key Return\n";
    for (int i = 0; i < 6; i++)
        s += "key Down\n";
    return s + c.steps + "wait 100\nprint page\n" + c.answer + "wait 100\nprint page\nprint model\n";
}

TEST(ChannelOrderE2E, ShippedModelsKeepEachFunctionOnItsControl)
{
    for (const Change &c : CHANGES) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " to " + ProtocolNames[c.to] +
                     (c.moved ? " moved" : " kept"));
        HeadlessResult before = run_headless(TO_MAIN + positions_script(), model_data(c.model));
        HeadlessResult after = run_headless(TO_MAIN + change_script(c) + positions_script(), model_data(c.model));
        ASSERT_EQ(before.status, 0) << before.err;
        ASSERT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(count_of(after.out, "dialog: Channel order is now"), c.questions) << after.out;
        EXPECT_NE(after.out.find(std::string("protocol=") + ProtocolNames[c.to] + "\n"), std::string::npos);

        const u8 *from = ProtocolChannelMap[c.from], *to = ProtocolChannelMap[c.to];
        std::vector<std::vector<int>> was = channels_at_positions(before.out);
        std::vector<std::vector<int>> now = channels_at_positions(after.out);
        for (size_t p = 0; p < was.size(); p++) {
            ASSERT_EQ(was[p].size(), 12u) << before.out;
            ASSERT_EQ(now[p].size(), 12u) << after.out;
            std::vector<int> expect = was[p];
            if (c.moved)  // the channel that carried function f now sits where `to` puts f
                for (int ch = 0; ch < PROTO_MAP_LEN; ch++)
                    for (int q = 0; q < PROTO_MAP_LEN; q++)
                        if (to[q] == from[ch])
                            expect[q] = was[p][ch];
            EXPECT_EQ(now[p], expect) << "position " << p;
        }
        if (c.moved) {
            EXPECT_NE(was, now) << "the positions tell the channels apart";
        }
    }
}

}  // namespace
