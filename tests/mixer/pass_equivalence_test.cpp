// The firmware's pass against the plain one of reference_pass.cpp: curves over every
// input, and whole passes (raw and Channels) over random models and inputs and over the
// limits model and the shipped ones, with the models edited between passes.
#include "config/model.h"
#include "emu/emu.h"
#include "mixer/curves.h"
#include "mixer/mixer.h"
#include "mixer/mixer_config.h"
#include "tests/config/config_fixture.h"
#include "tests/mixer/reference_pass.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <random>
#include <string.h>
#include <string>

namespace {

// Deterministic: a failure names the round, and the same round fails again.
struct Random {
    std::mt19937 gen;
    explicit Random(u32 seed) : gen(seed) {}
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool chance(int percent) { return in(0, 99) < percent; }
};

// Points of every shape the tangent rule tells apart: anything, monotone, flat runs,
// the extremes of the byte, single steps.
void random_points(Random &r, s8 *p)
{
    static const s8 corners[] = {-128, -100, -2, -1, 0, 1, 2, 100, 127};
    int kind = r.in(0, 3);
    for (int i = 0; i < MAX_POINTS; i++) {
        switch (kind) {
        case 0: p[i] = (s8)r.in(-128, 127); break;
        case 1: p[i] = corners[r.in(0, 8)]; break;
        case 2: p[i] = (s8)(i ? p[i - 1] + r.in(-1, 1) : r.in(-10, 10)); break;
        default: p[i] = (s8)(i ? std::min(127, p[i - 1] + r.in(0, 30)) : r.in(-128, 0)); break;
        }
    }
    if (kind == 3 && r.chance(50))
        for (int i = 0; i < MAX_POINTS; i++)
            p[i] = (s8)(-1 - p[i]);  // falling instead of rising
}

Curve random_curve(Random &r)
{
    Curve c;
    memset(&c, 0, sizeof(c));
    // Mostly the point curves, where the work is; now and then an unknown type.
    c.type = r.chance(60) ? r.in(CURVE_3POINT, CURVE_13POINT) : r.chance(90) ? r.in(0, CURVE_MAX) : r.in(15, 127);
    c.smooth = r.chance(70);
    random_points(r, c.points);
    return c;
}

std::string describe(const Curve &c)
{
    std::string s = "type " + std::to_string(c.type) + " smooth " + std::to_string(c.smooth) + " points";
    for (s8 p : c.points)
        s += " " + std::to_string(p);
    return s;
}

// Every 16-bit input; returns the first input where the two differ, or "" when none.
template <class F> std::string first_difference(const Curve &c, F evaluate)
{
    for (s32 x = -32768; x <= 32767; x++) {
        s16 want = REF_CurveEvaluate(x, &c), got = evaluate(x);
        if (want != got)
            return describe(c) + ": in " + std::to_string(x) + " want " + std::to_string(want) +
                   " got " + std::to_string(got);
    }
    return "";
}

TEST(CurveEquivalence, EveryTypeOverEveryInput)
{
    Random r(27);
    CurveCache cache;  // one for all the curves, as a mixer slot sees them come and go
    memset(&cache, 0, sizeof(cache));
    for (int round = 0; round < 1000; round++) {
        Curve c = random_curve(r);
        ASSERT_EQ(first_difference(c, [&](s32 x) { return CURVE_Evaluate(x, &c); }), "") << "round " << round;
        ASSERT_EQ(first_difference(c, [&](s32 x) { return CURVE_EvaluateCached(x, &c, &cache); }), "")
            << "cached, round " << round;
    }
}

// A curve edited in place, one byte at a time, as the curve editor, a file load, a
// template or a copy into the slot would: the tangents follow every change.
TEST(CurveEquivalence, CachedTangentsFollowEveryChangeOfTheCurve)
{
    Curve c;
    memset(&c, 0, sizeof(c));
    c.type = CURVE_13POINT;
    c.smooth = 1;
    const s8 rising[MAX_POINTS] = {-100, -90, -70, -40, -20, -5, 0, 5, 20, 40, 70, 90, 100};
    memcpy(c.points, rising, sizeof(rising));
    CurveCache cache;
    memset(&cache, 0, sizeof(cache));
    auto cached = [&](s32 x) { return CURVE_EvaluateCached(x, &c, &cache); };
    struct Edit {
        const char *what;
        void (*apply)(Curve &);
    } edits[] = {
        {"first evaluation", [](Curve &) {}},
        {"inner point", [](Curve &c) { c.points[6] = 30; }},      // both neighbours' tangents
        {"end point", [](Curve &c) { c.points[12] = 127; }},
        {"a local extreme", [](Curve &c) { c.points[3] = -100; }},
        {"fewer points", [](Curve &c) { c.type = CURVE_9POINT; }},  // other spacing, same bytes
        {"3 points", [](Curve &c) { c.type = CURVE_3POINT; }},
        {"straight", [](Curve &c) { c.smooth = 0; }},
        {"smooth again", [](Curve &c) { c.smooth = 1; }},
        {"unused point", [](Curve &c) { c.points[12] = -128; }},    // 3 points: no change
        {"13 points again", [](Curve &c) { c.type = CURVE_13POINT; }},
        {"another type", [](Curve &c) { c.type = CURVE_EXPO; }},
        {"back", [](Curve &c) { c.type = CURVE_13POINT; }},
    };
    for (const Edit &e : edits) {
        e.apply(c);
        EXPECT_EQ(first_difference(c, cached), "") << e.what;
    }
}

u8 random_source(Random &r)
{
    u8 s = (u8)(r.chance(97) ? r.in(1, NUM_SOURCES) : r.in(NUM_SOURCES + 1, 127));
    return r.chance(30) ? s | SRC_INVERT : s;
}

u8 random_switch(Random &r) { return r.chance(40) ? 0 : random_source(r); }

void random_mixer(Random &r, Mixer &m)
{
    m.curve = random_curve(r);
    m.src = random_source(r);
    m.dest = (u8)(r.chance(98) ? r.in(0, NUM_CHANNELS - 1) : r.in(NUM_CHANNELS, 255));
    m.sw = random_switch(r);
    m.scalar = (s8)r.in(-128, 127);
    m.offset = (s8)(r.chance(50) ? 0 : r.in(-128, 127));
    m.muxtype = r.chance(90) ? r.in(0, MUX_DELAY) : r.in(MUX_LAST, 15);
    m.usetrim = r.chance(70);
}

// Anything the records can hold, not only what the editors make.
void random_model(Random &r)
{
    clear_model(1);
    Transmitter.mode = (StickMode)r.in(0, 5);
    int mixers = r.chance(10) ? NUM_MIXERS : r.in(0, NUM_MIXERS);
    for (int i = 0; i < mixers; i++)
        random_mixer(r, Model.mixers[i]);
    for (u8 &t : Model.templates)
        t = (u8)r.in(0, MIXERTEMPLATE_MAX);
    for (Trim &t : Model.trims) {
        t.src = (u8)(r.chance(20) ? 0 : r.chance(95) ? r.in(1, NUM_SOURCES) : r.in(NUM_SOURCES + 1, 255));
        t.step = (u8)(r.chance(50) ? r.in(1, 10) : r.in(0, 255));
        t.sw = (u8)(r.chance(40) ? 0 : r.in(1, NUM_SOURCES));  // a trim switch has no inversion
        for (s8 &v : t.value)
            v = (s8)(r.chance(80) ? r.in(-100, 100) : r.in(-128, 127));
    }
    for (Limit &l : Model.limits) {
        l.flags = (u8)r.in(0, 3);
        l.safetysw = r.chance(60) ? 0 : random_source(r);
        l.safetyval = (s16)r.in(-150, 150);
        l.max = (u8)r.in(0, 255);
        l.min = (u8)r.in(0, 255);
        l.servoscale = (u8)r.in(0, 255);
        l.servoscale_neg = (u8)(r.chance(50) ? 0 : r.in(0, 255));
        l.speed = (u8)(r.chance(50) ? 0 : r.in(1, 255));
        l.subtrim = (s16)r.in(-1000, 1000);
    }
    Model.swash_type = (SwashType)r.in(0, SWASH_TYPE_LAST);
    Model.swash_invert = (u8)r.in(0, 7);
    for (u8 &m : Model.swashmix)
        m = (u8)r.in(0, 255);
    Model.ppmin_mode = r.in(0, 3);
    Model.ppmin_switch = random_switch(r);
    Model.num_ppmin_channels = r.in(0, 63);
    for (s8 &m : Model.ppm_map)
        m = (s8)r.in(-1, NUM_INPUTS);
}

// Sticks, switches and the trainer: now and then all at once, else one of them.
void move_inputs(Random &r)
{
    bool all = r.chance(20);
    for (int i = 0; i < 4; i++)
        if (all || r.chance(30))
            gui.axis[i] = r.in(0, 10);
    for (int i = 0; i < 4; i++)
        if (all || r.chance(10))
            gui.sw[i] = r.in(0, 2);
    if (all || r.chance(10))
        ppmSync = r.chance(50);
    for (s16 &c : ppmChannels)
        if (all || r.chance(20))
            c = (s16)(r.chance(90) ? r.in(-10000, 10000) : r.in(-32768, 32767));
}

// What the pilot and the pages do to a model between two passes: edit a curve's points,
// type or smoothing, move, copy or reorder mixers, move a trim.
void edit_model(Random &r)
{
    int used = 0;
    while (used < NUM_MIXERS && SRC_NUM(Model.mixers[used].src))
        used++;
    Mixer *m = used ? &Model.mixers[r.in(0, used - 1)] : NULL;
    switch (r.in(0, 7)) {
    case 0: if (m) m->curve.points[r.in(0, MAX_POINTS - 1)] += (s8)r.in(-3, 3); break;
    case 1: if (m) m->curve.type = r.in(CURVE_3POINT, CURVE_13POINT); break;
    case 2: if (m) m->curve.smooth ^= 1; break;
    case 3: if (m) m->curve = random_curve(r); break;
    case 4: if (m) *m = Model.mixers[r.in(0, used - 1)]; break;                  // a copy
    case 5: if (m) std::swap(*m, Model.mixers[r.in(0, used - 1)]); break;        // reorder
    case 6: Model.trims[r.in(0, NUM_TRIMS - 1)].value[r.in(0, 2)] = (s8)r.in(-100, 100); break;
    default: if (m) random_mixer(r, *m); break;
    }
}

// The firmware's pass on raw and Channels beside the reference on its own arrays.
struct TwoPasses {
    s16 ref_raw[NUM_SOURCES + 1];
    s16 ref_channels[NUM_OUT_CHANNELS];

    // Both from the state MIXER_Init leaves (as after a model load).
    void start()
    {
        MIXER_Init();
        memset(ref_raw, 0, sizeof(ref_raw));
        memset(ref_channels, 0, sizeof(ref_channels));
    }
    // One pass of each; "" when raw and Channels agree, else the first difference.
    std::string pass()
    {
        MIXER_CalcChannels();
        REF_CalcChannels(ref_raw, ref_channels);
        for (int i = 0; i <= NUM_SOURCES; i++)
            if (raw[i] != ref_raw[i])
                return "raw[" + std::to_string(i) + "] " + std::to_string(raw[i]) + " want " +
                       std::to_string(ref_raw[i]);
        for (int i = 0; i < NUM_OUT_CHANNELS; i++)
            if (Channels[i] != ref_channels[i])
                return "Channels[" + std::to_string(i) + "] " + std::to_string(Channels[i]) +
                       " want " + std::to_string(ref_channels[i]);
        return "";
    }
};

class PassEquivalence : public TestBase {
protected:
    TwoPasses both;
    void SetUp() override
    {
        TestBase::SetUp();
        memset(&Transmitter, 0, sizeof(Transmitter));
        memset(&gui, 0, sizeof(gui));
    }
    void TearDown() override
    {
        ppmSync = 0;
        TestBase::TearDown();
    }
};

TEST_F(PassEquivalence, RandomModelsInputsAndEdits)
{
    Random r(2027);
    for (int model = 0; model < 1500; model++) {
        random_model(r);
        both.start();
        for (int n = 0; n < 20; n++) {
            move_inputs(r);
            if (r.chance(25))
                edit_model(r);
            ASSERT_EQ(both.pass(), "") << "model " << model << " pass " << n;
        }
    }
}

// The mixer editor's save: one destination's group read, its curves changed, written
// back (the list is compacted and reordered, so mixers change slots).
void edit_a_group(Random &r)
{
    Mixer group[NUM_MIXERS];
    for (int tries = 0; tries < NUM_CHANNELS; tries++) {
        int dest = r.in(0, NUM_CHANNELS - 1);
        int n = MIXER_GetMixers(dest, group, NUM_MIXERS);
        if (n == 0)
            continue;
        for (int i = 0; i < n; i++) {
            group[i].curve.points[r.in(0, MAX_POINTS - 1)] = (s8)r.in(-100, 100);
            if (r.chance(30))
                group[i].curve.smooth ^= 1;
            if (r.chance(30))
                group[i].curve.type = r.in(CURVE_3POINT, CURVE_13POINT);
        }
        MIXER_SetMixers(group, n);
        return;
    }
}

// The models a pilot flies, read from their files: the limits model of the bench, the
// shipped models and templates (the standard heli through its preset). Sticks sweep,
// every switch walks through its positions, trims move, the trainer comes and goes, and
// between the stick modes a group is edited without a new start.
class FilePassEquivalence : public ConfigTest {
protected:
    TwoPasses both;
    void TearDown() override
    {
        ppmSync = 0;
        ConfigTest::TearDown();
    }
};

TEST_F(FilePassEquivalence, LimitsAndShippedModelsUnderSwitchWalks)
{
    const std::string shipped = KESTRIX_SOURCE_DIR "/filesystem/devo10/";
    struct File {
        const char *what;
        std::string path;
        bool is_template;
    } files[] = {
        {"limits", KESTRIX_SOURCE_DIR "/bench/limits_model.ini", false},
        {"model1", shipped + "models/model1.ini", false},
        {"model2", shipped + "models/model2.ini", false},
        {"model3", shipped + "models/model3.ini", false},
        {"default", shipped + "models/default.ini", false},
        {"heli_std", shipped + "template/heli_std.ini", true},
        {"plane", shipped + "template/plane.ini", true},
        {"deltawng", shipped + "template/deltawng.ini", true},
    };
    put("layout/default.ini", read_file(shipped + "layout/default.ini"));
    Random r(5);
    for (const File &f : files) {
        SCOPED_TRACE(f.what);
        if (f.is_template) {
            clear_model(1);
            put("template/t.ini", read_file(f.path));
            console([] { CONFIG_ReadTemplate("t.ini"); });
        } else {
            put("models/model1.ini", read_file(f.path));
            console([] { CONFIG_ReadModel(1); });
        }
        if (!strcmp(f.what, "limits")) {
            int used = 0;
            while (used < NUM_MIXERS && SRC_NUM(Model.mixers[used].src))
                used++;
            ASSERT_EQ(used, NUM_MIXERS);
        }
        memset(&gui, 0, sizeof(gui));
        both.start();
        for (int mode = MODE_1; mode <= MODE_4; mode++) {
            Transmitter.mode = (StickMode)mode;
            if (mode > MODE_1)
                edit_a_group(r);
            // Every position of the four switches in turn, the sticks sweeping meanwhile.
            for (int walk = 0; walk < 3 * 3 * 3 * 3; walk++) {
                for (int s = 0, w = walk; s < 4; s++, w /= 3)
                    gui.sw[s] = w % 3;
                for (int n = 0; n < 6; n++) {
                    for (int a = 0; a < 4; a++)
                        gui.axis[a] = (walk + n * (a + 1)) % 11;
                    if (r.chance(10))
                        Model.trims[r.in(0, NUM_TRIMS - 1)].value[r.in(0, 2)] = (s8)r.in(-100, 100);
                    if (r.chance(10))
                        ppmSync = !ppmSync;
                    for (s16 &c : ppmChannels)
                        c = (s16)r.in(-10000, 10000);
                    ASSERT_EQ(both.pass(), "") << "mode " << mode << " walk " << walk << " pass " << n;
                }
            }
        }
    }
}

}  // namespace
