/*
 * Checks the operations that edit the model's mixer list. Used mixers are packed at the front and
 * grouped by destination, and a free source ends the list. The tests build a raw list with add(),
 * let MIXER_SetMixers or MIXER_AdjustForProtocol rearrange it, and compare the result as text from
 * order(). MIXER_SetMixers with NULL and 0 replaces no group but still compacts and sorts. The
 * last test covers defaults, limits, templates and names.
 */
#include "core/model.h"
#include "mixer/mixer_config.h"
#include "protocol/protocol.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

class MixerList : public TestBase {
public:
    void SetUp() override
    {
        TestBase::SetUp();
        clear_model(1);
        // Compaction drops the mixers of channels whose template is NONE, so the channels start
        // with one that keeps them.
        for (int d = 0; d < NUM_CHANNELS; d++)
            Model.templates[d] = MIXERTEMPLATE_COMPLEX;
    }
    // Appends a used mixer without any reordering.
    struct Mixer &add(u8 src, u8 dest, u8 sw = 0)
    {
        // Nothing stops this search at the end of the array, so a test must leave a free slot
        // before each call.
        int i = 0;
        while (Model.mixers[i].src)
            i++;
        struct Mixer &m = Model.mixers[i];
        // Must come before the assignments below, as it sets its own source and clears the switch.
        MIXER_InitMixer(&m, dest);
        m.src = src;
        m.sw = sw;
        return m;
    }
    // Destinations of the used mixers in list order, with their sources: "dest:src ...".
    std::string order()
    {
        std::string s;
        for (int i = 0; i < NUM_MIXERS && Model.mixers[i].src; i++)
            s += std::to_string(Model.mixers[i].dest) + ":" + std::to_string(Model.mixers[i].src) + " ";
        return s;
    }
};

// A group can be placed once the other channels it reads, as source or as switch, are placed.
// Blocked groups wait for the next sweep, and mixers within a group keep their order.
TEST_F(MixerList, GroupsFollowTheChannelsTheyRead)
{
    add(SRC_CH1 + 4, 0);                 // Ch1 reads Ch5
    add(1, 4);                           // Ch5
    add(2, 1, SRC_VIRT1 + 1);            // Ch2 switched by Virt2
    add(3, 13);                          // Virt2
    add(SRC_CH1 + 0, 0);                 // Ch1 reading itself is no dependency
    add(4, 2);
    MIXER_SetMixers(NULL, 0);
    // first sweep: Ch3, Ch5, Virt2; second: Ch1 (after Ch5), Ch2 (after Virt2)
    EXPECT_EQ(order(), "2:4 4:1 13:3 0:17 0:13 1:2 ");
}

TEST_F(MixerList, ACycleLeavesTheCompactedList)
{
    // Ch1 reads Ch5 and Ch5 reads Ch1, so neither can go first.
    add(SRC_CH1 + 4, 0);
    add(5, 6);
    add(SRC_CH1 + 0, 4);
    Model.templates[6] = MIXERTEMPLATE_NONE;  // compaction removes this one
    std::string out = console([] { MIXER_SetMixers(NULL, 0); });
    EXPECT_EQ(out, "Could not place all mixers!\n");
    EXPECT_EQ(order(), "0:17 4:13 ");
}

// A channel without mixers will never be placed, so waiting for it would look like a cycle. Ch1
// goes first here, then Ch2, which reads it.
TEST_F(MixerList, ReadingALaterChannelWithoutMixersIsNoCycle)
{
    add(SRC_CH1 + 0, 1);  // Ch2 reads Ch1
    add(SRC_CH1 + 5, 0);  // Ch1 reads Ch6, which has no mixers
    std::string out = console([] { MIXER_SetMixers(NULL, 0); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(order(), "0:18 1:13 ");
}

TEST_F(MixerList, ReplacingAGroupNeedsRoom)
{
    // Fills destinations 3 to 12 and leaves none at 2, so the new group has no old mixers whose
    // slots it could reuse.
    for (int i = 0; i < 86; i++)
        add(1, (u8)(i % 10 + 3));
    struct Mixer list[3];
    for (int i = 0; i < 3; i++)
        MIXER_InitMixer(&list[i], 2);
    Capture();
    EXPECT_EQ(MIXER_SetMixers(list, 3), 0);
    std::string out = Output();
    EXPECT_EQ(out, "Need 3 free mixers, but only 2 are available\n");
    // The refused call must not have stored part of the group.
    EXPECT_EQ(MIXER_GetMixers(2, list, 3), 0);
    EXPECT_EQ(MIXER_SetMixers(list, 2), 1) << "two fit";
    EXPECT_EQ(MIXER_GetMixers(2, list, 3), 2);
}

TEST_F(MixerList, ReplacingAGroupKeepsItsOrderAndSetsTheTrimRule)
{
    add(1, 0);
    add(2, 1);
    add(3, 0);
    struct Mixer list[4];
    // Sources become 5, 6, 7 and 8 with the trim off; the third is then freed, so three remain.
    for (int i = 0; i < 4; i++) {
        MIXER_InitMixer(&list[i], 1);
        list[i].src = (u8)(i + 5);
        list[i].usetrim = 0;
    }
    list[2].src = 0x80;  // a free entry is dropped
    Model.templates[1] = MIXERTEMPLATE_EXPO_DR;
    ASSERT_EQ(MIXER_SetMixers(list, 4), 1);
    EXPECT_EQ(order(), "0:1 0:3 1:5 1:6 1:8 ");
    struct Mixer got[4];
    ASSERT_EQ(MIXER_GetMixers(1, got, 4), 3);
    EXPECT_EQ(got[0].usetrim, 1) << "simple and expo_dr always use the trim";
    Model.templates[1] = MIXERTEMPLATE_COMPLEX;
    // A shorter list replaces the whole group: one mixer is left of three.
    MIXER_SetMixers(list, 1);
    ASSERT_EQ(MIXER_GetMixers(1, got, 4), 1);
    EXPECT_EQ(got[0].usetrim, 0);

    // The entries are free but still carry destination 1, which tells whose group to remove.
    for (int i = 0; i < 4; i++)
        list[i].src = 0;
    MIXER_SetMixers(list, 4);
    EXPECT_EQ(order(), "0:1 0:3 ") << "a list of free entries removes the group";
    for (int i = 2; i < NUM_MIXERS; i++)
        EXPECT_EQ(Model.mixers[i].scalar, 0) << "slots after the list are zeroed";
}

// NONE and cyclic templates lose their mixers, while SIMPLE and COMPLEX keep theirs.
TEST_F(MixerList, DestinationsWithoutMixersLoseThemAtTheNextCompaction)
{
    add(1, 0);
    add(2, 1);
    add(3, 2);
    add(4, 3);
    add(5, 200);  // outside every destination
    Model.templates[0] = MIXERTEMPLATE_NONE;
    Model.templates[1] = MIXERTEMPLATE_CYC1;
    Model.templates[2] = MIXERTEMPLATE_SIMPLE;
    MIXER_SetMixers(NULL, 0);
    EXPECT_EQ(order(), "2:3 3:4 ");
}

TEST_F(MixerList, ProtocolOrderMovesMixersAndTemplates)
{
    // The mixers follow their function to the protocol's channel order and the templates go along.
    // For DSMX the elevator moves from Ch1 to Ch3 and takes EXPO_DR with it.
    struct Case {
        enum Protocol protocol;
        const char *order;
        u8 t0, t1, t2;
    } cases[] = {
        {PROTOCOL_DEVO, "0:2 1:1 2:3 3:4 ", MIXERTEMPLATE_EXPO_DR, MIXERTEMPLATE_SIMPLE, MIXERTEMPLATE_COMPLEX},
        {PROTOCOL_DSMX, "0:3 1:1 2:2 3:4 ", MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_SIMPLE, MIXERTEMPLATE_EXPO_DR},
        {PROTOCOL_FLYSKY, "0:1 1:2 2:3 3:4 ", MIXERTEMPLATE_SIMPLE, MIXERTEMPLATE_EXPO_DR, MIXERTEMPLATE_COMPLEX},
        {PROTOCOL_PPM, "0:2 1:1 2:3 3:4 ", MIXERTEMPLATE_EXPO_DR, MIXERTEMPLATE_SIMPLE, MIXERTEMPLATE_COMPLEX},
    };
    for (const auto &c : cases) {
        // Starts each protocol from a fresh model, since the previous case left its list
        // reordered.
        SetUp();
        add(2, 0);  // written in EATRG order
        add(1, 1);
        add(3, 2);
        add(4, 3);
        Model.templates[0] = MIXERTEMPLATE_EXPO_DR;
        Model.templates[1] = MIXERTEMPLATE_SIMPLE;
        // Limits belong to the output channel, so this value must still be on Ch1 after the
        // reordering.
        Model.limits[0].max = 99;
        Model.protocol = c.protocol;
        MIXER_AdjustForProtocol();
        EXPECT_EQ(order(), c.order) << c.protocol;
        EXPECT_EQ(Model.templates[0], c.t0) << c.protocol;
        EXPECT_EQ(Model.templates[1], c.t1) << c.protocol;
        EXPECT_EQ(Model.templates[2], c.t2) << c.protocol;
        EXPECT_EQ(Model.limits[0].max, 99) << "limits stay";
    }
}

TEST_F(MixerList, SmallOperations)
{
    struct Mixer m;
    // Filling with ones shows which fields the initialiser writes; muxtype still reads 15
    // afterwards.
    memset(&m, 0xFF, sizeof(m));
    MIXER_InitMixer(&m, 4);
    EXPECT_EQ(m.src, 5);
    EXPECT_EQ(m.dest, 4);
    EXPECT_EQ(m.sw, 0);
    EXPECT_EQ(m.scalar, 100);
    EXPECT_EQ(m.offset, 0);
    EXPECT_EQ(m.curve.type, (u8)CURVE_EXPO);
    EXPECT_EQ(m.curve.points[12], 0);
    EXPECT_EQ(m.muxtype, 15) << "left as it was";

    struct Limit l;
    // Index 11 is the last channel with limits. Reading 12 gives a zeroed struct, and writing it
    // does nothing.
    Model.limits[11].speed = 7;
    MIXER_GetLimit(11, &l);
    EXPECT_EQ(l.speed, 7);
    MIXER_GetLimit(12, &l);
    EXPECT_EQ(l.max, 0);
    l.max = 99;
    MIXER_SetLimit(12, &l);  // ignored
    MIXER_SetLimit(0, &l);
    EXPECT_EQ(Model.limits[0].max, 99);

    EXPECT_STREQ(MIXER_TemplateName(MIXERTEMPLATE_EXPO_DR), "Expo&DR");
    EXPECT_STREQ(MIXER_TemplateName(7), "Unknown");
    EXPECT_STREQ(MIXER_SwashType(SWASH_TYPE_120X), "120X");
    EXPECT_STREQ(MIXER_SwashType(5), "");
    MIXER_SetTemplate(30, 1);  // outside: ignored
    EXPECT_EQ(MIXER_GetTemplate(30), MIXERTEMPLATE_NONE);
}

}  // namespace
