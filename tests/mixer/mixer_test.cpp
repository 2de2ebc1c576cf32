#include "mixer/mixer.h"
#include "emu/emu.h"
#include "mixer/trims.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {
// gui.axis index of each physical stick 1..4 (RIGHT_H, LEFT_V, RIGHT_V, LEFT_H).
const int AXIS_OF[5] = {-1, 3, 2, 0, 1};

class Pipeline : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        clear_model(1);
        memset(&Transmitter, 0, sizeof(Transmitter));
        Transmitter.mode = MODE_1;
        MIXER_Init();
        memset(gui.axis, 0, sizeof(gui.axis));
        memset(gui.sw, 0, sizeof(gui.sw));
        for (int i = 0; i < 4; i++)
            gui.axis[i] = 5;
        ppmSync = 0;
        memset(ppmChannels, 0, sizeof(ppmChannels));
    }
    // Physical stick 1..4 to -10000..10000 in steps of 2000.
    void stick(int physical, s32 value) { gui.axis[AXIS_OF[physical]] = (value + 10000) / 2000; }
    void hold_switch(int pos) { gui.sw[3] = pos; }
    Mixer &mix(int slot, u8 src, u8 dest, u8 muxtype = MUX_REPLACE, s8 scalar = 100)
    {
        Mixer &m = Model.mixers[slot];
        m.src = src;
        m.dest = dest;
        m.muxtype = muxtype;
        m.scalar = scalar;
        return m;
    }
    // A mixer whose value is the constant pct (fixed curve, scaled).
    Mixer &constant(int slot, u8 dest, s8 pct, u8 muxtype = MUX_REPLACE)
    {
        Mixer &m = mix(slot, SRC_STICK1, dest, muxtype, pct);
        m.curve.type = CURVE_FIXED;
        return m;
    }
    void pass(int n = 1)
    {
        for (int i = 0; i < n; i++)
            MIXER_CalcChannels();
    }
};
}  // namespace

TEST_F(Pipeline, StickModeMapping)
{
    const u8 want[5][5] = {{0}, {0, 1, 2, 3, 4}, {0, 1, 3, 2, 4}, {0, 4, 2, 3, 1}, {0, 4, 3, 2, 1}};
    for (int mode = 1; mode <= 4; mode++) {
        Transmitter.mode = (StickMode)mode;
        for (u8 in = 1; in <= 4; in++) {
            EXPECT_EQ(MIXER_MapChannel(in), want[mode][in]) << mode << " " << (int)in;
            EXPECT_EQ(MIXER_MapChannel(MIXER_MapChannel(in)), in);
        }
        for (u8 in : {0, 5, 12, 13, 42, 200})
            EXPECT_EQ(MIXER_MapChannel(in), in);
    }
    Transmitter.mode = (StickMode)7;
    for (u8 in = 0; in <= 12; in++)
        EXPECT_EQ(MIXER_MapChannel(in), in);
}

TEST_F(Pipeline, NoMixersChannelsAreTheirLimitStage)
{
    stick(1, 8000);
    pass();
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        EXPECT_EQ(Channels[i], 0);
    EXPECT_EQ(raw[1], 8000);
    Model.limits[2].subtrim = 55;  // 5.5 %
    Model.limits[3].subtrim = -20;
    Model.limits[3].flags = CH_REVERSE;  // reverse comes before the subtrim
    Model.trims[0].src = 16;            // a trim on Ch4 adds in the limit stage
    Model.trims[0].step = 10;
    Model.trims[0].value[0] = 4;
    pass();
    EXPECT_EQ(Channels[2], 550);
    EXPECT_EQ(Channels[3], -400 - 200);
}

TEST_F(Pipeline, StickModeTwoSwapsElevatorAndThrottleAndTrimsFollowTheSticks)
{
    Transmitter.mode = MODE_2;
    mix(0, 2, 1);  // Ch2 <- ELE
    mix(1, 3, 2);  // Ch3 <- THR
    stick(2, 10000);  // left vertical
    stick(3, -4000);  // right vertical
    Model.trims[0].src = 2;  // trim on the left vertical stick
    Model.trims[0].step = 10;
    Model.trims[0].value[0] = 5;
    pass();
    EXPECT_EQ(raw[2], -4000);
    EXPECT_EQ(raw[3], 10000);
    EXPECT_EQ(Channels[1], -4000);
    EXPECT_EQ(Channels[2], 10500);  // the left-vertical trim trims the throttle
    Transmitter.mode = MODE_1;
    pass();
    EXPECT_EQ(Channels[1], 10500);
    EXPECT_EQ(Channels[2], -4000);
}

TEST_F(Pipeline, InvertedSourceNegatesValueAndTrim)
{
    mix(0, SRC_INVERT | 1, 0);
    Model.trims[0].src = 1, Model.trims[0].step = 10, Model.trims[0].value[0] = 10;
    stick(1, 6000);
    pass();
    EXPECT_EQ(Channels[0], -6000 - 1000);
    Model.mixers[0].usetrim = 0;
    pass();
    EXPECT_EQ(Channels[0], -6000);
}

TEST_F(Pipeline, MuxTypesCombineInListOrder)
{
    struct Case {
        u8 mux;
        s16 want;
    } cases[] = {
        {MUX_REPLACE, -3000}, {MUX_MULTIPLY, -1500}, {MUX_ADD, 2000},
        {MUX_MAX, 5000},      {MUX_MIN, -3000},      {9, -3000},  // unknown: replace
    };
    for (const auto &c : cases) {
        SetUp();
        constant(0, 0, 50);
        constant(1, 0, -30, c.mux);
        pass();
        EXPECT_EQ(Channels[0], c.want) << (int)c.mux;
        EXPECT_EQ(raw[SRC_CH1], c.want);
    }
}

TEST_F(Pipeline, ScalarOffsetAndClampAtTheEndOfEachMixer)
{
    Mixer &m = mix(0, 1, 0, MUX_REPLACE, 50);
    m.offset = -10;
    stick(1, 6000);
    pass();
    EXPECT_EQ(Channels[0], 2000);
    // Three large mixers overflow 16 bits: raw holds 32767, the limits give 150 %.
    constant(0, 0, 127).offset = 127;
    constant(1, 0, 127, MUX_ADD).offset = 127;
    constant(2, 0, 127, MUX_ADD).offset = 127;
    pass();
    EXPECT_EQ(raw[SRC_CH1], 32767);
    EXPECT_EQ(Channels[0], 15000);
    EXPECT_EQ(MIXER_GetChannel(0, 0), 32767);  // no limit step: 16-bit clamp only
    constant(0, 0, -128).offset = -128;
    constant(1, 0, -128, MUX_ADD).offset = -128;
    constant(2, 0, -128, MUX_ADD).offset = -128;
    pass();
    EXPECT_EQ(raw[SRC_CH1], -32768);
    EXPECT_EQ(Channels[0], -15000);
}

TEST_F(Pipeline, SwitchedOffReplaceMixerFreezesItsChannel)
{
    mix(0, 1, 0).sw = 6;  // active in HOLD1
    hold_switch(1);
    stick(1, 4000);
    pass();
    EXPECT_EQ(Channels[0], 4000);
    hold_switch(0);
    stick(1, -8000);
    pass(3);
    EXPECT_EQ(Channels[0], 4000);
    Model.mixers[0].sw = SRC_INVERT | 6;  // now active while HOLD1 is off
    pass();
    EXPECT_EQ(Channels[0], -8000);
}

TEST_F(Pipeline, DelayMixerLimitsTheRate)
{
    mix(0, 1, 0);
    constant(1, 0, 10, MUX_DELAY);  // p = 10: 100 per pass, 200 % in a second
    stick(1, 10000);
    pass();
    EXPECT_EQ(Channels[0], 100);
    pass(9);
    EXPECT_EQ(Channels[0], 1000);
    pass(90);
    EXPECT_EQ(Channels[0], 10000);
    pass();
    EXPECT_EQ(Channels[0], 10000);
    stick(1, -10000);
    pass(200);
    EXPECT_EQ(Channels[0], -10000);
    // Below 1 % (a scalar of 0, or 99 units) there is no rate limit.
    Model.mixers[1].scalar = 0;
    stick(1, 8000);
    pass();
    EXPECT_EQ(Channels[0], 8000);
    Mixer &d = mix(1, 1, 0, MUX_DELAY, 1);  // 1 % of the stick: 80 units
    d.curve.type = CURVE_NONE;
    stick(1, -8000);
    pass();
    EXPECT_EQ(Channels[0], -8000);
    // The editor's preview (no orig) has no rate limit either.
    raw[SRC_CH1] = 0;
    constant(1, 0, 10, MUX_DELAY);
    MIXER_ApplyMixer(&Model.mixers[0], raw, NULL);
    MIXER_ApplyMixer(&Model.mixers[1], raw, NULL);
    EXPECT_EQ(raw[SRC_CH1], -8000);
}

TEST_F(Pipeline, LimitStageSteps)
{
    mix(0, 1, 0);
    Limit &l = Model.limits[0];
    stick(1, -8000);
    struct Case {
        u8 flags, reverse, scale, scale_neg, max, min;
        s16 subtrim;
        s16 want;
    } cases[] = {
        {APPLY_ALL, 0, 100, 0, 150, 150, 0, -8000},
        {APPLY_ALL, 1, 100, 0, 150, 150, 0, 8000},
        {APPLY_ALL, 0, 50, 0, 150, 150, 0, -4000},
        {APPLY_ALL, 0, 50, 120, 150, 150, 0, -9600},  // negative values take scalar-
        {APPLY_ALL, 1, 50, 120, 150, 150, 0, 9600},   // scale before reverse
        {APPLY_ALL, 0, 100, 0, 150, 70, 0, -7000},
        {APPLY_ALL, 1, 100, 0, 60, 150, 0, 6000},
        {APPLY_ALL, 0, 100, 0, 150, 150, -55, -8550},
        {APPLY_ALL & ~APPLY_SCALAR, 0, 50, 120, 150, 150, 0, -8000},
        {APPLY_ALL & ~APPLY_REVERSE, 1, 100, 0, 150, 150, 0, -8000},
        {APPLY_ALL & ~APPLY_LIMIT, 0, 100, 0, 150, 70, 0, -8000},
        {APPLY_ALL & ~APPLY_SUBTRIM, 0, 100, 0, 150, 150, -55, -8000},
        {0x60, 1, 50, 0, 10, 10, 100, -8000},  // 0x20 and 0x40 select nothing
    };
    for (const auto &c : cases) {
        l.flags = c.reverse ? CH_REVERSE : 0;
        l.servoscale = c.scale, l.servoscale_neg = c.scale_neg;
        l.max = c.max, l.min = c.min, l.subtrim = c.subtrim;
        pass();
        EXPECT_EQ(MIXER_GetChannel(0, c.flags), c.want) << "flags " << (int)c.flags;
    }
}

TEST_F(Pipeline, SpeedLimitAndSafetyOverride)
{
    mix(0, 1, 0);
    Limit &l = Model.limits[0];
    l.speed = 10;  // ((10 * 10000) / 60) * 5 / 100 = 83 per pass
    stick(1, 10000);
    pass();
    EXPECT_EQ(Channels[0], 83);
    pass(2);
    EXPECT_EQ(Channels[0], 249);
    l.safetysw = 6;
    l.safetyval = -50;
    hold_switch(1);
    pass();
    EXPECT_EQ(Channels[0], -5000);  // at once, despite the speed limit
    l.flags = CH_REVERSE;
    pass();
    EXPECT_EQ(Channels[0], 5000);  // the safety value still goes through reverse
    EXPECT_EQ(MIXER_GetChannel(0, APPLY_SAFETY), -5000);
    EXPECT_EQ(MIXER_GetChannel(0, APPLY_SCALAR), 10000);
    hold_switch(0);
    pass();
    EXPECT_EQ(Channels[0], 5000 - 83);  // back under the speed limit
    EXPECT_EQ(MIXER_ApplyLimits(0, &l, raw, NULL, APPLY_ALL), -10000);  // no previous: no limit
    // The subtrim comes before the speed limit, the travel limits after it: a lowered
    // limit applies at once.
    l.flags = 0;
    l.subtrim = 100;
    s16 prev[NUM_OUT_CHANNELS] = {0};
    stick(1, 10000);
    pass();
    EXPECT_EQ(MIXER_ApplyLimits(0, &l, raw, prev, APPLY_ALL), 83);
    prev[0] = 1000;
    EXPECT_EQ(MIXER_ApplyLimits(0, &l, raw, prev, APPLY_ALL & ~APPLY_SUBTRIM), 1083);
    prev[0] = 10000;
    l.max = 50;
    EXPECT_EQ(MIXER_ApplyLimits(0, &l, raw, prev, APPLY_ALL), 5000);
}

TEST_F(Pipeline, CyclicOutputs)
{
    for (int i = 0; i < 3; i++)
        Model.templates[i] = MIXERTEMPLATE_CYC1 + i;
    constant(0, 12, 50);  // Virt1 aileron 5000
    constant(1, 13, 20);  // Virt2 elevator 2000
    constant(2, 14, 40);  // Virt3 collective 4000
    constant(3, 0, 99);   // overwritten by the cyclic output
    struct Case {
        u8 type, invert;
        s16 out[3];
    } cases[] = {
        {SWASH_TYPE_NONE, 0, {5000, 2000, 4000}},
        {SWASH_TYPE_120, 0, {1200, 6000, 0}},  // ail 3000 ele 1200 col 2400
        {SWASH_TYPE_120X, 0, {-600, 5100, 2700}},
        {SWASH_TYPE_140, 0, {1200, 6600, 600}},
        {SWASH_TYPE_90, 0, {1200, 5400, -600}},
        {SWASH_TYPE_120, 1, {3600, 4800, -1200}},   // elevator inverted
        {SWASH_TYPE_120, 2, {1200, 0, 6000}},       // aileron inverted
        {SWASH_TYPE_120, 4, {-3600, 1200, -4800}},   // collective inverted
        {7, 0, {5000, 2000, 4000}},                 // unknown type: as none
    };
    for (const auto &c : cases) {
        Model.swash_type = (SwashType)c.type;
        Model.swash_invert = c.invert;
        pass();
        for (int n = 0; n < 3; n++)
            EXPECT_EQ(Channels[n], c.out[n]) << "type " << (int)c.type << " inv " << (int)c.invert
                                             << " out " << n + 1;
    }
    EXPECT_EQ(MIXER_CreateCyclicOutput(raw, 0), 0);
    EXPECT_EQ(MIXER_CreateCyclicOutput(raw, 4), 0);
    // A mix amount of its own per axis; scaling and halves truncate toward zero.
    Model.swashmix[0] = 51, Model.swashmix[1] = 9, Model.swashmix[2] = 25;
    struct Direct {
        u8 type, invert;
        s16 out[3];
    } direct[] = {
        {SWASH_TYPE_120, 0, {319, -1483, 1915}},  // ail -1699, ele -69, col 250
        {SWASH_TYPE_120X, 0, {1949, -668, -530}},
        {SWASH_TYPE_140, 0, {319, -1518, 1880}},
        {SWASH_TYPE_90, 0, {319, -1449, 1949}},
        {SWASH_TYPE_120, 7, {-319, 1483, -1915}},
    };
    for (const auto &c : direct) {
        Model.swash_type = (SwashType)c.type;
        Model.swash_invert = c.invert;
        raw[25] = -3333, raw[26] = -777, raw[27] = 1001;
        for (int n = 0; n < 3; n++)
            EXPECT_EQ(MIXER_CreateCyclicOutput(raw, n + 1), c.out[n])
                << "type " << (int)c.type << " inv " << (int)c.invert << " out " << n + 1;
    }
    // Full-range virtual channels: sums are clamped to 16 bits.
    Model.swash_type = SWASH_TYPE_140;
    Model.swash_invert = 0;
    Model.swashmix[0] = Model.swashmix[1] = Model.swashmix[2] = 100;
    raw[25] = raw[26] = raw[27] = 32767;
    EXPECT_EQ(MIXER_CreateCyclicOutput(raw, 2), 32767);
}

TEST_F(Pipeline, ChannelSourcesReadTheValueBeforeLimits)
{
    mix(0, 1, 0);                  // Ch1 <- AIL
    mix(1, SRC_CH1, 1);            // Ch2 <- Ch1
    mix(2, SRC_VIRT1, 2);          // Ch3 <- Virt1 (the previous pass's value)
    mix(3, 2, 12);                 // Virt1 <- ELE
    Model.limits[0].flags = CH_REVERSE;
    Model.limits[0].servoscale = 50;
    stick(1, 6000);
    stick(2, 2000);
    pass();
    EXPECT_EQ(Channels[0], -3000);
    EXPECT_EQ(Channels[1], 6000);
    EXPECT_EQ(Channels[2], 0);  // Virt1 was still 0 when Ch3 read it
    pass();
    EXPECT_EQ(Channels[2], 2000);
    EXPECT_EQ(MIXER_GetChannel(12, APPLY_ALL), 2000);  // virtual: raw plus trim only
}

TEST_F(Pipeline, PpmInputModes)
{
    Model.ppmin_switch = 6;  // trainer on in HOLD1
    Model.ppm_map[1] = 0;    // PPM2 -> Ch1 / input 0 (unused)
    Model.ppm_map[2] = 1;    // PPM3 -> input AIL in stick mode
    ppmChannels[1] = 3333;
    ppmChannels[2] = -7000;
    mix(0, 1, 0);
    stick(1, 4000);
    pass();
    hold_switch(1);

    Model.ppmin_mode = PPM_IN_TRAIN1;  // channel mode
    pass();
    EXPECT_EQ(Channels[0], 4000);  // frames lost: the channel holds its value
    stick(1, -2000);
    pass();
    EXPECT_EQ(Channels[0], 4000);
    ppmSync = 1;
    pass();
    EXPECT_EQ(Channels[0], 3333);
    Model.ppmin_switch = SRC_INVERT | 6;  // inverted trainer switch: now off
    pass();
    EXPECT_EQ(Channels[0], -2000);

    Model.ppmin_switch = 6;
    Model.ppmin_mode = PPM_IN_TRAIN2;  // stick mode
    pass();
    EXPECT_EQ(raw[1], -7000);
    EXPECT_EQ(Channels[0], -7000);
    ppmSync = 0;
    stick(1, 8000);
    pass();
    EXPECT_EQ(raw[1], -7000);  // frozen while the trainer switch is on
    hold_switch(0);
    pass();
    EXPECT_EQ(raw[1], -7000);  // AIL is read before this pass rewrites the switch
    pass();
    EXPECT_EQ(raw[1], 8000);

    Model.ppmin_mode = PPM_IN_SOURCE;  // extend
    Model.num_ppmin_channels = 2;
    pass();
    EXPECT_EQ(raw[SRC_PPM1 + 1], 0);  // no frames: nothing copied
    ppmSync = 1;
    pass();
    EXPECT_EQ(raw[SRC_PPM1 + 1], 3333);
    EXPECT_EQ(raw[SRC_PPM1 + 2], 0);  // beyond num_ppmin_channels
    Model.num_ppmin_channels = 63;    // more than 8: at most 8 copied
    pass();
    EXPECT_EQ(raw[SRC_PPM1 + 2], -7000);
    EXPECT_EQ(MIXER_GetChannel(23, 0), 3333);  // index 22..29 reaches the PPM inputs
}

TEST_F(Pipeline, BadIndicesAreNeutral)
{
    raw[42] = 1234;
    EXPECT_EQ(MIXER_GetChannel(29, APPLY_ALL), 1234);
    EXPECT_EQ(MIXER_GetChannel(30, APPLY_ALL), 0);
    EXPECT_EQ(MIXER_GetChannel(1000000, APPLY_ALL), 0);
    EXPECT_EQ(MIXER_ApplyLimits(30, &Model.limits[0], raw, Channels, APPLY_ALL), 0);
    EXPECT_EQ(switch_is_on(0, raw), 1);
    EXPECT_EQ(switch_is_on(0x80, raw), 1);
    EXPECT_EQ(switch_is_on(43, raw), 0);
    EXPECT_EQ(switch_is_on(0xFF, raw), 0);
    s16 before[NUM_SOURCES + 1];
    memcpy(before, raw, sizeof(before));
    Mixer bad;
    memset(&bad, 0, sizeof(bad));
    bad.scalar = 100;
    bad.src = 1, bad.dest = 22;  // destination beyond Virt10
    MIXER_ApplyMixer(&bad, raw, NULL);
    bad.src = 0x7F, bad.dest = 0;  // source beyond PPM8
    MIXER_ApplyMixer(&bad, raw, NULL);
    EXPECT_EQ(memcmp(before, raw, sizeof(before)), 0);
    // In the model list too; the walk goes on past them.
    mix(0, 1, 200);
    mix(1, 1, 0, MUX_REPLACE, 50);
    Model.templates[3] = 200;  // unknown template: no cyclic output
    Model.limits[1].safetysw = 99;
    Model.limits[1].safetyval = 77;
    stick(1, 10000);
    pass();
    EXPECT_EQ(Channels[0], 5000);
    EXPECT_EQ(Channels[1], 0);
}

TEST_F(Pipeline, InvertedNoneIsAFreeSlotThatEndsTheList)
{
    constant(0, 0, 30);
    constant(1, 1, 40).src = SRC_INVERT;  // bits 0..6 zero: free whatever bit 7 says
    constant(2, 2, 50);                   // after the first free slot: never evaluated
    pass();
    EXPECT_EQ(Channels[0], 3000);
    EXPECT_EQ(Channels[1], 0);
    EXPECT_EQ(Channels[2], 0);
    MIXER_ApplyMixer(&Model.mixers[1], raw, NULL);
    EXPECT_EQ(raw[SRC_CH1 + 1], 0);
}

TEST_F(Pipeline, CachedInputsReportNoticeableMoves)
{
    s16 cache[NUM_SOURCES + 1] = {0};
    pass();
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 1);  // switches read +/-100 %
    EXPECT_EQ(cache[5], 10000);
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 0);
    raw[1] = 100;
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 0);  // not more than the threshold
    raw[1] = -101;
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 1);
    EXPECT_EQ(cache[1], -101);
    raw[13] = 5000;  // only inputs 1..12 are watched
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 0);
    EXPECT_EQ(cache[13], 0);
    EXPECT_EQ(MIXER_GetInputs(), raw);
}
