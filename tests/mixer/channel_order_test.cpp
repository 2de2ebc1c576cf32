// Moving a model to another channel order: every record that names one of the first five
// channels follows its function.
#include "core/model.h"
#include "mixer/channel_order.h"
#include "mixer/mixer_config.h"
#include "protocol/protocol.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

// Sources count channels from 1, while the arrays in Model and the dest of a mixer count from 0.
// CH(3) therefore belongs with limits[2] and templates[2].
constexpr u8 CH(int n) { return (u8)(SRC_CH1 + n - 1); }  // source of channel n (1-based)
constexpr u8 HOLD1 = 6;
// The throttle's number both as a mixer source and as an entry of the order tables, which is why
// the tests can compare a mixer's source with an entry of an order.
constexpr u8 THR = 3;

class ChannelOrder : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        clear_model(1);
    }
    // Appends a mixer by taking the first record whose source is 0. The search has no bound of its
    // own, so a free record must be left. src must not be 0, or the next call takes the same
    // record again.
    void add(u8 src, u8 dest, u8 sw = 0)
    {
        int i = 0;
        while (Model.mixers[i].src)
            i++;
        // Initialised before the source and switch are written, so that those two values stand.
        MIXER_InitMixer(&Model.mixers[i], dest);
        Model.mixers[i].src = src;
        Model.mixers[i].sw = sw;
    }
    // The source of the first mixer of dest, or 0.
    static u8 first_src(int dest)
    {
        struct Mixer m[1];
        // Asks for one mixer at most. A channel without any gives 0, which no mixer from add uses.
        return MIXER_GetMixers(dest, m, 1) ? m[0].src : 0;
    }
};

// A DEVO model (EATRG) that names its throttle channel Ch3 everywhere it can.
void devo_model()
{
    Model.protocol = PROTOCOL_DEVO;
    for (int ch = 0; ch < 6; ch++) {
        Model.templates[ch] = MIXERTEMPLATE_SIMPLE;
        Model.limits[ch].max = (u8)(100 + ch);  // marks each channel's limit record
    }
    Model.templates[2] = MIXERTEMPLATE_COMPLEX;
    Model.templates[12] = MIXERTEMPLATE_SIMPLE;  // Virt1
    Model.limits[2].safetysw = HOLD1;
    Model.limits[2].safetyval = -100;
    Model.limits[0].failsafe = 20;
    Model.limits[0].flags = CH_FAILSAFE_EN | CH_REVERSE;
    Model.trims[4].src = CH(3);
    Model.trims[4].sw = CH(1) | SRC_INVERT;
    Model.timer[0].src = CH(3);
    Model.timer[0].resetsrc = CH(1) | SRC_INVERT;
    // This array is indexed by source, not by channel number, so moving the setting means moving
    // the element.
    Model.safety[CH(3)] = SAFE_MIN;
    Model.ppmin_mode = PPM_IN_TRAIN1;
    Model.ppmin_switch = CH(2);
    // Every entry starts as -1, no channel; the first six PPM inputs then each stand for the
    // channel of the same number.
    memset(Model.ppm_map, -1, sizeof(Model.ppm_map));
    for (int i = 0; i < 6; i++)
        Model.ppm_map[i] = (s8)i;
    Model.pagecfg[0] = {};
    Model.pagecfg[0].type = ELEM_SMALLBOX;
    // Page elements number channels in their own ways: for a box Ch1 is 14, so Ch3 is 16, while
    // for a bar Ch3 is simply 3. The move has to look at the element's type before it changes the
    // number.
    Model.pagecfg[0].src = 14 + 2;  // box of Ch3
    Model.pagecfg[1] = {};
    Model.pagecfg[1].type = ELEM_BAR;
    Model.pagecfg[1].src = 3;  // bar of Ch3
    Model.pagecfg[2] = {};
    Model.pagecfg[2].type = ELEM_TOGGLE;
    Model.pagecfg[2].src = CH(3);
    Model.pagecfg[3] = {};
    Model.pagecfg[3].type = ELEM_VTRIM;
    Model.pagecfg[3].src = 3;  // Trim3: a trim number, not a channel
    Model.pagecfg[4] = {};
    Model.pagecfg[4].type = ELEM_BIGBOX;
    Model.pagecfg[4].src = 2;  // Timer2
}

TEST_F(ChannelOrder, DevoToDsmMovesEveryUseOfTheThrottleChannel)
{
    devo_model();
    ChannelOrder::add(2, 0);               // Ch1 elevator
    ChannelOrder::add(1, 1);               // Ch2 aileron
    ChannelOrder::add(THR, 2, CH(2));      // Ch3 throttle, switched by the aileron channel
    ChannelOrder::add(4, 3);
    ChannelOrder::add(CH(3) | SRC_INVERT, 12);  // Virt1 reads the throttle channel
    MIXER_SetMixers(NULL, 0);

    // In EATRG the first three channels are elevator, aileron, throttle; in TAERG throttle,
    // aileron, elevator. So Ch1 and Ch3 trade places, and Ch2, Ch4 and Ch5 stay.
    CHORDER_MoveModel(EATRG, TAERG);

    EXPECT_EQ(first_src(0), THR) << "throttle on Ch1";
    EXPECT_EQ(first_src(2), 2) << "elevator on Ch3";
    EXPECT_EQ(first_src(1), 1);
    EXPECT_EQ(first_src(3), 4);
    EXPECT_EQ(first_src(12), CH(1) | SRC_INVERT) << "the virtual channel still reads throttle";
    struct Mixer thr[1];
    MIXER_GetMixers(0, thr, 1);
    // The switch names the aileron channel, which is Ch2 in both orders, so it keeps its value
    // although the mixer itself moved.
    EXPECT_EQ(thr[0].sw, CH(2));
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_COMPLEX);
    EXPECT_EQ(Model.templates[2], MIXERTEMPLATE_SIMPLE);

    EXPECT_EQ(Model.limits[0].safetysw, HOLD1) << "the throttle cut stays on throttle";
    EXPECT_EQ(Model.limits[0].safetyval, -100);
    EXPECT_EQ(Model.limits[0].max, 102);
    EXPECT_EQ(Model.limits[2].safetysw, 0);
    EXPECT_EQ(Model.limits[2].failsafe, 20) << "the elevator's fail-safe went with it";
    EXPECT_EQ(Model.limits[2].flags, CH_FAILSAFE_EN | CH_REVERSE);
    EXPECT_EQ(Model.limits[2].max, 100);
    EXPECT_EQ(Model.limits[5].max, 105) << "channels above 5 stay";

    EXPECT_EQ(Model.trims[4].src, CH(1));
    EXPECT_EQ(Model.trims[4].sw, CH(3) | SRC_INVERT);
    EXPECT_EQ(Model.timer[0].src, CH(1));
    EXPECT_EQ(Model.timer[0].resetsrc, CH(3) | SRC_INVERT);
    EXPECT_EQ(Model.safety[CH(1)], SAFE_MIN);
    EXPECT_EQ(Model.safety[CH(3)], SAFE_NONE);
    EXPECT_EQ(Model.ppmin_switch, CH(2));
    // The entries change, not their places. Input 0 stood for channel index 0, the elevator, which
    // is now index 2; input 2 goes from 2 to 0. The -1 entries stay as they are.
    const s8 ppm[] = {2, 1, 0, 3, 4, 5, -1, -1};
    EXPECT_EQ(memcmp(Model.ppm_map, ppm, sizeof(ppm)), 0) << "PPM1 still replaces the elevator";
    EXPECT_EQ(Model.pagecfg[0].src, 14u);
    EXPECT_EQ(Model.pagecfg[1].src, 1u);
    EXPECT_EQ(Model.pagecfg[2].src, CH(1));
    EXPECT_EQ(Model.pagecfg[3].src, 3u);
    EXPECT_EQ(Model.pagecfg[4].src, 2u);
}

// TAERG to AETRG is a rotation of three channels: a move read the wrong way round puts
// them on the wrong channels, which a plain swap would not show.
TEST_F(ChannelOrder, EachOrderPairPutsEveryControlWhereTheNewOrderWantsIt)
{
    const u8 *orders[] = {EATRG, TAERG, AETRG};
    for (const u8 *from : orders)
        for (const u8 *to : orders) {
            clear_model(1);
            for (int ch = 0; ch < PROTO_MAP_LEN; ch++) {
                Model.templates[ch] = MIXERTEMPLATE_SIMPLE;
                ChannelOrder::add(from[ch], (u8)ch);
                // Stores the function's number as the limit, so that after the move each limit
                // record tells which control it belongs to.
                Model.limits[ch].max = from[ch];
            }
            MIXER_SetMixers(NULL, 0);
            // For TAERG to AETRG the throttle goes from index 0 to 2, aileron from 1 to 0 and
            // elevator from 2 to 1. The three pairs of equal orders run through the same checks
            // and must leave everything in place.
            CHORDER_MoveModel(from, to);
            for (int ch = 0; ch < PROTO_MAP_LEN; ch++) {
                EXPECT_EQ(first_src(ch), to[ch]) << ch;
                EXPECT_EQ(Model.limits[ch].max, to[ch]) << ch;
            }
        }
}

TEST_F(ChannelOrder, MovingThereAndBackGivesTheSameModel)
{
    devo_model();
    ChannelOrder::add(2, 0);
    ChannelOrder::add(THR, 2, CH(2));
    ChannelOrder::add(CH(3), 12);
    MIXER_SetMixers(NULL, 0);
    // Taken after MIXER_SetMixers, so whatever that call does to the list is already in the copy.
    struct Model before = Model;
    CHORDER_MoveModel(EATRG, AETRG);
    // Without this check a move that did nothing at all would pass the test.
    EXPECT_NE(memcmp(&before, &Model, sizeof(Model)), 0);
    CHORDER_MoveModel(AETRG, EATRG);
    // Compares the whole model byte for byte, so the mixer records must also be back in their
    // former sequence.
    EXPECT_EQ(memcmp(&before, &Model, sizeof(Model)), 0);
}

TEST_F(ChannelOrder, NoOrderOrTheSameOrderMovesNothing)
{
    EXPECT_FALSE(CHORDER_Differ(TAERG, TAERG));
    EXPECT_FALSE(CHORDER_Differ(nullptr, TAERG)) << "PPM, USB HID and None name no functions";
    EXPECT_FALSE(CHORDER_Differ(EATRG, nullptr));
    EXPECT_TRUE(CHORDER_Differ(ProtocolChannelMap[PROTOCOL_WK2401], ProtocolChannelMap[PROTOCOL_DSMX]));
    devo_model();
    ChannelOrder::add(THR, 2);
    MIXER_SetMixers(NULL, 0);
    struct Model before = Model;
    CHORDER_MoveModel(EATRG, nullptr);
    CHORDER_MoveModel(TAERG, TAERG);
    EXPECT_EQ(memcmp(&before, &Model, sizeof(Model)), 0);
}

}  // namespace
