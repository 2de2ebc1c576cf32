#include "config/layout.h"
#include "config/model.h"
#include "core/model.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "protocol/protocol.h"
#include "tests/config/config_fixture.h"
#include "tests/support/headless.h"
#include <functional>
#include <string>

namespace {

class StdMixer : public ConfigTest {
public:
    // The shipped standard heli template, optionally in advanced mode (no preset).
    void load_heli(bool standard)
    {
        std::string text = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/template/heli_std.ini");
        if (!standard)
            text.replace(text.find("mixermode=Standard"), 18, "mixermode=Advanced");
        put("template/heli.ini", text);
        console([] { ASSERT_EQ(CONFIG_ReadTemplate("heli.ini"), 1); });
    }
    // The switches of dest's group in list order.
    std::vector<int> switches(int dest)
    {
        struct Mixer m[NUM_MIXERS];
        int n = MIXER_GetMixers(dest, m, NUM_MIXERS);
        std::vector<int> sw;
        for (int i = 0; i < n; i++)
            sw.push_back(m[i].sw);
        return sw;
    }
};

// Replaces the group of dest by its first n mixers (n may exceed the group: copies of
// the last one are added with the given switch).
static void resize_group(int dest, int n, u8 sw)
{
    struct Mixer m[8];
    int have = MIXER_GetMixers(dest, m, 8);
    for (int i = have; i < n; i++) {
        m[i] = m[have - 1];
        m[i].sw = sw;
    }
    MIXER_SetMixers(m, n);
}

TEST_F(StdMixer, ValidationTakesTheSizesTheNormaliserWrites)
{
    struct Case {
        const char *what;
        bool standard;  // template read in standard mode (normalised)
        std::function<void()> change;
        int valid;
    };
    const int throttle = 2, rudder = 3, gear = 4, virt1 = NUM_OUT_CHANNELS, pitch = virt1 + 2;
    const Case cases[] = {
        {"normalised on load", true, [] {}, 1},
        {"three mixers on a two-position switch", false, [] {}, 0},
        {"pitch without its hold mixer", true, [&] { resize_group(pitch, 2, 0); }, 1},
        {"pitch with a third mixer not on hold", true, [&] { resize_group(pitch, 2, 0); resize_group(pitch, 3, 12); }, 0},
        {"throttle with one mixer", true, [&] { resize_group(throttle, 1, 0); }, 0},
        {"aileron with three mixers", true, [&] { resize_group(virt1, 3, 8); }, 0},
        {"rudder with one mixer", true, [&] { resize_group(rudder, 1, 0); }, 0},
        {"gyro with one mixer", true, [&] { resize_group(gear, 1, 0); }, 0},
        {"gyro on two outputs", true, [&] {
             struct Mixer m[2];
             MIXER_GetMixers(gear, m, 2);
             m[0].dest = m[1].dest = 6;
             Model.templates[6] = MIXERTEMPLATE_COMPLEX;
             MIXER_SetMixers(m, 2);
         }, 1},
        {"two cyclic outputs", true, [] { Model.templates[5] = MIXERTEMPLATE_NONE; }, 0},
        {"a mixer for Virt10", true, [] {
             struct Mixer extra = {};
             MIXER_InitMixer(&extra, NUM_CHANNELS - 1);
             Model.templates[NUM_CHANNELS - 1] = MIXERTEMPLATE_SIMPLE;
             MIXER_SetMixers(&extra, 1);
         }, 0},
        {"a Virt10 mixer that adds", true, [] {
             struct Mixer extra = {};
             MIXER_InitMixer(&extra, NUM_CHANNELS - 1);
             extra.muxtype = MUX_ADD;  // only replace mixers count
             Model.templates[NUM_CHANNELS - 1] = MIXERTEMPLATE_SIMPLE;
             MIXER_SetMixers(&extra, 1);
         }, 1},
    };
    for (const Case &c : cases) {
        clear_model(1);
        Model.protocol = PROTOCOL_DEVO;  // throttle on Ch3
        load_heli(c.standard);
        Model.mixer_mode = MIXER_ADVANCED;  // validation runs before the switch to standard
        c.change();
        EXPECT_EQ(STDMIXER_ValidateTraditionModel(), c.valid) << c.what;
    }
}

TEST_F(StdMixer, ShippedAndNormalisedModelsValidate)
{
    put("models/model2.ini", read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/model2.ini"));
    put("layout/default.ini", read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/layout/default.ini"));
    console([] { CONFIG_ReadModel(2); });
    ASSERT_EQ(Model.mixer_mode, MIXER_STANDARD);
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1) << "shipped standard model";
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_HOLD], 6);
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_FLYMODE], 12);

    // a model file with three mixers per group is cut to two on load and then validates
    std::string text = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/template/heli_std.ini");
    text.replace(text.find("template=Heli 120 (standard)"), 28, "name=Three rates");
    text.replace(text.find("[channel1]"), 0, "[radio]\nprotocol=DEVO\n");
    put("models/model3.ini", text);
    std::string out = console([] { CONFIG_ReadModel(3); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(switches(mapped_std_channels.throttle), (std::vector<int>{0, 12}));
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1) << "normalised on load";
}

TEST_F(StdMixer, Dsm2OrderMakesCh1TheThrottle)
{
    Model.protocol = PROTOCOL_DSM2;
    Model.timer[0].src = 3;
    Model.timer[2].src = 9;
    Model.timer[1].type = TIMER_COUNTDOWN;  // no run source: left alone
    load_heli(true);
    const struct StdMixerChannels &c = mapped_std_channels;
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.aile, NUM_OUT_CHANNELS);
    EXPECT_EQ(c.elev, NUM_OUT_CHANNELS + 1);
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_COMPLEX);
    EXPECT_EQ(Model.templates[1], MIXERTEMPLATE_CYC1);
    EXPECT_EQ(Model.templates[2], MIXERTEMPLATE_CYC2);
    EXPECT_EQ(Model.limits[0].safetysw, 6) << "the hold switch moved from Ch3";
    EXPECT_EQ(Model.limits[0].safetyval, -100);
    EXPECT_EQ(Model.limits[2].safetysw, 0);
    EXPECT_EQ(Model.timer[0].src, SRC_CH1);
    EXPECT_EQ(Model.timer[2].src, SRC_CH1);
    EXPECT_EQ(Model.timer[1].src, 0);
    EXPECT_EQ(MIXER_GetMixers(0, NULL, 0), 0);
    struct Mixer m[4];
    EXPECT_EQ(MIXER_GetMixers(0, m, 4), 2) << "the throttle mixers followed, one per flight mode";
    EXPECT_EQ(MIXER_GetMixers(2, m, 4), 0);
}

// A hold position beyond the 8-bit range (the hold page goes to +-200 %) moves with the
// throttle unchanged: wrapped, -150 % would hold the throttle at +106 %.
TEST_F(StdMixer, HoldPositionMovesWithTheThrottleWhole)
{
    Model.protocol = PROTOCOL_DEVO;
    load_heli(true);
    for (s16 v : {-150, -200, 150, -110}) {
        Model.protocol = PROTOCOL_DEVO;
        STDMIXER_SetChannelOrderByProtocol();
        Model.limits[2].safetyval = v;
        Model.protocol = PROTOCOL_DSM2;
        STDMIXER_SetChannelOrderByProtocol();
        EXPECT_EQ(Model.limits[0].safetysw, 6);
        EXPECT_EQ(Model.limits[0].safetyval, v);
    }
}

TEST_F(StdMixer, SwitchGroupsHaveOneMixerPerPosition)
{
    Model.protocol = PROTOCOL_DEVO;  // throttle on Ch3
    load_heli(true);
    const struct StdMixerChannels &c = mapped_std_channels;
    EXPECT_EQ(c.switches[SWITCHFUNC_HOLD], 6);
    EXPECT_EQ(c.switches[SWITCHFUNC_FLYMODE], 12);
    EXPECT_EQ(c.switches[SWITCHFUNC_DREXP_AIL], 8);
    EXPECT_EQ(switches(c.throttle), (std::vector<int>{0, 12}));
    EXPECT_EQ(switches(c.pitch), (std::vector<int>{0, 12, 0x85})) << "hold mixer on !HOLD0";
    EXPECT_EQ(switches(c.aile), (std::vector<int>{0, 8}));
    EXPECT_EQ(switches(c.gear), (std::vector<int>{0, 12}));

    // a group of one mixer gains a copy for the second position
    struct Mixer rud;
    ASSERT_EQ(MIXER_GetMixers(c.rudd, &rud, 1), 1);
    rud.sw = 0;
    MIXER_SetMixers(&rud, 1);
    mapped_std_channels.switches[SWITCHFUNC_DREXP_RUD] = 10;  // ELE DR1
    STDMIXER_SaveSwitches();
    struct Mixer m[4];
    ASSERT_EQ(MIXER_GetMixers(c.rudd, m, 4), 2);
    EXPECT_EQ(m[0].sw, 0);
    EXPECT_EQ(m[1].sw, 10);
    EXPECT_EQ(m[1].src, m[0].src);
    EXPECT_EQ(m[1].curve.points[0], m[0].curve.points[0]);
}

// A hand-edited pitch group with its hold mixer listed first: the hold switch is not taken
// for the flight modes (the throttle's Idle Up stays on FMODE) and each curve keeps its role.
TEST_F(StdMixer, HoldMixerListedFirstKeepsEveryCurveInItsRole)
{
    std::string text = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/model2.ini");
    const std::string hold = "[mixer]\nsrc=THR\ndest=Virt3\nswitch=!HOLD0\ncurvetype=5point\n"
                             "points=-100,-50,0,50,100\n";
    ASSERT_NE(text.find(hold), std::string::npos);
    text.erase(text.find(hold), hold.size());
    text.insert(text.find("[mixer]\nsrc=THR\ndest=Virt3"), hold);
    text.replace(text.find("points=-100,-50,0,50,100\n", text.find(hold)), 25, "points=-100,-90,0,50,100\n");
    put("models/model2.ini", text);
    put("layout/default.ini", read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/layout/default.ini"));
    console([] { CONFIG_ReadModel(2); });
    const struct StdMixerChannels &c = mapped_std_channels;
    const int pitch = NUM_OUT_CHANNELS + 2;
    EXPECT_EQ(c.switches[SWITCHFUNC_FLYMODE], 12);
    EXPECT_EQ(switches(c.throttle), (std::vector<int>{0, 12}));
    EXPECT_EQ(switches(pitch), (std::vector<int>{0, 12, 0x85}));
    struct Mixer m[3];
    ASSERT_EQ(MIXER_GetMixers(pitch, m, 3), 3);
    EXPECT_EQ(m[0].curve.points[0], -60) << "Normal";
    EXPECT_EQ(m[1].curve.points[1], -50) << "Idle Up 1";
    EXPECT_EQ(m[2].curve.points[1], -90) << "hold";
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
}

// With the hold off, the hold switch the pilot chose lives only in the pitch group's hold
// mixer: loading must take it from there, not put the preset switch in its place.
TEST_F(StdMixer, HoldSwitchKeptWhileTheHoldIsOff)
{
    std::string text = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/model2.ini");
    const std::string safety = "safetysw=HOLD1\n", hold_sw = "dest=Virt3\nswitch=!HOLD0\n";
    ASSERT_NE(text.find(safety), std::string::npos);
    ASSERT_NE(text.find(hold_sw), std::string::npos);
    text.erase(text.find(safety), safety.size());
    text.replace(text.find(hold_sw), hold_sw.size(), "dest=Virt3\nswitch=!AIL DR0\n");
    put("models/model2.ini", text);
    put("layout/default.ini", read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/layout/default.ini"));
    console([] { CONFIG_ReadModel(2); });
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_HOLD], 7);
    EXPECT_EQ(switches(NUM_OUT_CHANNELS + 2), (std::vector<int>{0, 12, 7 | SRC_INVERT}));
    console([] { ASSERT_EQ(CONFIG_WriteModel(2), 1); });
    EXPECT_NE(get("models/model2.ini").find("dest=Virt3\nswitch=!AIL DR0\n"), std::string::npos);
}

TEST_F(StdMixer, PresetOnlyInStandardMode)
{
    mapped_std_channels.throttle = 99;
    STDMIXER_Preset();
    EXPECT_EQ(mapped_std_channels.throttle, 99);
    EXPECT_STREQ(STDMIXER_ModeName(MIXER_ADVANCED), "Advanced");
    EXPECT_STREQ(STDMIXER_ModeName(MIXER_STANDARD), "Standard");
    Model.protocol = PROTOCOL_PPM;  // no channel order: nothing moves
    load_heli(true);
    EXPECT_EQ(mapped_std_channels.throttle, 0);
    EXPECT_EQ(Model.templates[2], MIXERTEMPLATE_COMPLEX);
}

}  // namespace

namespace {
// A hand-edited group switch that is no switch (a stick, a channel) is not taken as the
// function's switch: one load puts the group back on its switch, and from then on loading
// and saving gives the same file.
TEST_F(StdMixer, AHandEditedGroupOnANonSwitchIsStableAcrossSaves)
{
    const std::string shipped = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/model2.ini");
    const std::string gyro = "dest=Ch5\nswitch=FMODE1\nscalar=70\n";
    ASSERT_NE(shipped.find(gyro), std::string::npos);
    put("layout/default.ini", read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/layout/default.ini"));
    for (const char *edit : {"AIL", "THR", "Ch1", "!ELE"}) {
        SCOPED_TRACE(edit);
        std::string text = shipped;
        text.replace(text.find(gyro), gyro.size(),
                     std::string("dest=Ch5\nswitch=") + edit + "\nscalar=70\n");
        put("models/model2.ini", text);
        std::vector<std::string> saves;
        for (int round = 0; round < 3; round++) {
            console([] {
                CONFIG_ReadModel(2);
                ASSERT_EQ(CONFIG_WriteModel(2), 1);
            });
            saves.push_back(get("models/model2.ini"));
        }
        EXPECT_EQ(saves[0], saves[1]);
        EXPECT_EQ(saves[1], saves[2]);
        EXPECT_EQ(count_of(saves[0], "dest=Ch5\n"), 2) << saves[0];
        EXPECT_NE(saves[0].find(gyro), std::string::npos) << "the pilot's 70 stays, on FMODE1";
    }
}
}  // namespace
