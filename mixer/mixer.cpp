// Channel computation pipeline.
#include "mixer/mixer.h"
#include "core/hardware.h"
#include "mixer/curves.h"
#include "mixer/trims.h"
#include <string.h>

s16 ppmChannels[MAX_PPM_IN_CHANNELS];
// While this is 0, raw inputs and channels fed from PPM keep their last values.
volatile u8 ppmSync;

// Physical stick feeding AIL, ELE, THR, RUD in stick modes 1..4.
static const u8 stick_map[4][NUM_STICKS] = {
    {1, 2, 3, 4}, {1, 3, 2, 4}, {4, 2, 3, 1}, {4, 3, 2, 1},
};

static s32 clamp16(s32 v) { return v > 32767 ? 32767 : v < -32768 ? -32768 : v; }

// Tangents of each slot's curve, checked against the curve at every use.
static struct CurveCache slot_curves[NUM_MIXERS];

// The steps below come in two forms. The pass (PASS) takes its trims once and keeps each
// slot's curve tangents; outside it (the mixer editor's preview of its copies, the limit
// stage for the pages) trims and curves are looked up afresh.
template <bool PASS> static s32 trim_value(u8 src, const struct PassTrims *trims)
{
    return PASS ? MIXER_PassTrim(trims, src) : get_trim(src);
}

void MIXER_Init(void)
{
    memset(raw, 0, sizeof(raw));
    memset(Channels, 0, sizeof(Channels));
    memset(slot_curves, 0, sizeof(slot_curves));
}

// Only the sticks are remapped, and only in a valid mode. With the second row of stick_map, input
// 2 (ELE) reads stick 3; switches keep their number.
u8 MIXER_MapChannel(u8 input)
{
    if (input >= 1 && input <= NUM_STICKS && Transmitter.mode >= MODE_1 &&
        Transmitter.mode <= MODE_4)
        return stick_map[Transmitter.mode - MODE_1][input - 1];
    return input;
}

// No switch counts as on, an unknown source as off. The test is strict, so a value of 0 is off
// with or without inversion.
u8 switch_is_on(u8 sw, const s16 *raw)
{
    u8 s = SRC_NUM(sw);
    if (s == SRC_NONE)
        return 1;
    if (s > NUM_SOURCES)
        return 0;
    s16 v = SRC_IS_INV(sw) ? (s16)-raw[s] : raw[s];
    return v > 0;
}

// For each target 0..count-1, the first PPM input mapped to it or -1; all -1 unless the
// trainer runs in this mode with a switch set.
static void ppm_targets(u8 mode, s8 *of, int count)
{
    memset(of, -1, count);
    if (Model.ppmin_mode != mode || SRC_NUM(Model.ppmin_switch) == SRC_NONE)
        return;
    for (int j = MAX_PPM_IN_CHANNELS - 1; j >= 0; j--) {  // backwards: the first one wins
        int t = Model.ppm_map[j];
        if (t >= 0 && t < count)
            of[t] = (s8)j;
    }
}

void MIXER_UpdateRawInputs(void)
{
    s8 ppm_of[NUM_INPUTS + 1];
    ppm_targets(PPM_IN_TRAIN2, ppm_of, NUM_INPUTS + 1);
    for (u8 i = 1; i <= NUM_INPUTS; i++) {
        // The trainer switch is read for each input: it may be one this loop just rewrote.
        // (It is read with its inversion bit, as every other switch.)
        int j = ppm_of[i];
        if (j < 0 || !switch_is_on(Model.ppmin_switch, raw))
            raw[i] = CHAN_ReadInput(MIXER_MapChannel(i));
        else if (ppmSync)
            raw[i] = ppmChannels[j];
    }
    if (Model.ppmin_mode == PPM_IN_SOURCE && ppmSync) {
        int n = Model.num_ppmin_channels;
        for (int j = 0; j < n && j < MAX_PPM_IN_CHANNELS; j++)
            raw[SRC_PPM1 + j] = ppmChannels[j];
    }
}

// Delay mux: moves from the destination's value before the pass (o) toward the value
// the earlier mixers made (t) by at most 50000 / (p * 50) per pass, p = |v| in percent.
static s32 delay_mux(s32 v, s32 t, const s16 *orig)
{
    // A zero v, or a caller without a previous value, means no delay.
    if (v == 0 || !orig)
        return t;
    s32 p = (s16)v / 100;
    if (p < 0)
        p = -p;
    // Below 1 percent p is 0 and would divide by zero in the step.
    if (p == 0)
        return t;
    // v = 5000 gives p = 50 and a step of 50000 / 2500 = 20. p is at most 327, so the step is at
    // least 3 and the output keeps moving.
    s32 step = 50000 / (p * 50), o = *orig;
    if (t - o > step)
        return o + step;
    if (t - o < -step)
        return o - step;
    return t;
}

template <bool PASS>
static inline void apply_mixer(const struct Mixer *m, s16 *raw, const s16 *orig,
                               const struct PassTrims *trims, struct CurveCache *cache)
{
    u8 src = SRC_NUM(m->src);
    if (src == SRC_NONE || src > NUM_SOURCES || m->dest >= NUM_CHANNELS)
        return;
    if (!switch_is_on(m->sw, raw))
        return;
    s32 v = SRC_IS_INV(m->src) ? (s16)-raw[src] : raw[src];
    v = PASS ? CURVE_EvaluateCached(v, &m->curve, cache) : CURVE_Evaluate(v, &m->curve);
    v = v * m->scalar / 100 + m->offset * 100;
    s32 d = raw[m->dest + SRC_CH1];
    switch (m->muxtype) {
    case MUX_MULTIPLY: v = v * d / 10000; break;
    case MUX_ADD: v = v + d; break;
    case MUX_MAX: v = v > d ? v : d; break;
    case MUX_MIN: v = v < d ? v : d; break;
    case MUX_DELAY: v = delay_mux(v, d, orig); break;
    default: break;  // replace
    }
    if (m->usetrim) {
        s32 trim = trim_value<PASS>(src, trims);
        v += SRC_IS_INV(m->src) ? -trim : trim;
    }
    raw[m->dest + SRC_CH1] = (s16)clamp16(v);
}

void MIXER_ApplyMixer(const struct Mixer *m, s16 *raw, const s16 *orig)
{
    apply_mixer<false>(m, raw, orig, NULL, NULL);
}

template <bool PASS> static void eval_mixers(s16 *raw, const struct PassTrims *trims)
{
    s16 orig[NUM_CHANNELS];
    memcpy(orig, raw + SRC_CH1, sizeof(orig));
    for (int i = 0; i < NUM_MIXERS; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (SRC_NUM(m->src) == SRC_NONE)
            break;
        if (m->dest < NUM_CHANNELS)
            apply_mixer<PASS>(m, raw, &orig[m->dest], trims, &slot_curves[i]);
    }
}

void MIXER_EvalMixers(s16 *raw) { eval_mixers<false>(raw, NULL); }

s16 MIXER_CreateCyclicOutput(const s16 *raw, u8 n)
{
    if (n < 1 || n > 3)
        return 0;
    // Without a swash type output n is simply virtual channel n.
    if (Model.swash_type == SWASH_TYPE_NONE || Model.swash_type >= SWASH_TYPE_LAST)
        return raw[SRC_VIRT1 - 1 + n];
    s16 ail = raw[SRC_VIRT1], ele = raw[SRC_VIRT1 + 1], col = raw[SRC_VIRT1 + 2];
    // The invert bits run elevator, aileron, collective, while swashmix runs aileron, elevator,
    // collective.
    if (Model.swash_invert & 0x01)
        ele = -ele;
    if (Model.swash_invert & 0x02)
        ail = -ail;
    if (Model.swash_invert & 0x04)
        col = -col;
    ail = (s16)(ail * Model.swashmix[0] / 100);
    ele = (s16)(ele * Model.swashmix[1] / 100);
    col = (s16)(col * Model.swashmix[2] / 100);
    // Sums are taken in 32 bits and clamped: virtual channels may hold up to +/-32767.
    s32 out[3];
    switch (Model.swash_type) {
    case SWASH_TYPE_120:
        // col 1000, ele 2000 and ail 500 give -1000, 2500 and 1500.
        out[0] = col - ele, out[1] = col + ele / 2 + ail, out[2] = col + ele / 2 - ail;
        break;
    case SWASH_TYPE_120X:
        // The 120 mix with aileron and elevator exchanged.
        out[0] = col - ail, out[1] = col + ail / 2 + ele, out[2] = col + ail / 2 - ele;
        break;
    case SWASH_TYPE_140:
        // Like 120, but the second and third outputs take the full elevator instead of half.
        out[0] = col - ele, out[1] = col + ele + ail, out[2] = col + ele - ail;
        break;
    default:  // 90
        out[0] = col - ele, out[1] = col + ail, out[2] = col - ail;
        break;
    }
    return (s16)clamp16(out[n - 1]);
}

template <bool PASS>
static inline s32 apply_limits(u8 ch, const struct Limit *limit, const s16 *raw,
                               const s16 *previous, u8 flags, const struct PassTrims *trims)
{
    if (ch > MIXER_MAX_CHANNEL_INDEX)
        return 0;
    s32 v = raw[ch + SRC_CH1] + trim_value<PASS>(ch + SRC_CH1, trims);
    if (ch >= NUM_OUT_CHANNELS)
        return v;
    int safety = 0;
    if ((flags & APPLY_SAFETY) && SRC_NUM(limit->safetysw) &&
        switch_is_on(limit->safetysw, raw)) {
        v = limit->safetyval * 100;
        safety = 1;
    }
    if (flags & APPLY_SCALAR)
        v = v * (v < 0 && limit->servoscale_neg ? limit->servoscale_neg : limit->servoscale) / 100;
    if ((flags & APPLY_REVERSE) && (limit->flags & CH_REVERSE))
        v = -v;
    if (flags & APPLY_SUBTRIM)
        v += limit->subtrim * 10;
    if (!safety && previous && (flags & APPLY_SPEED) && limit->speed) {
        s32 step = ((limit->speed * 10000) / 60) * 5 / 100;
        s32 o = previous[ch];
        if (v - o > step)
            v = o + step;
        else if (v - o < -step)
            v = o - step;
    }
    if (flags & APPLY_LIMIT) {
        if (v > limit->max * 100)
            v = limit->max * 100;
        else if (v < -(limit->min * 100))
            v = -(limit->min * 100);
    } else {
        v = clamp16(v);
    }
    return v;
}

s32 MIXER_ApplyLimits(u8 ch, const struct Limit *limit, const s16 *raw, const s16 *previous,
                      u8 flags)
{
    return apply_limits<false>(ch, limit, raw, previous, flags, NULL);
}

// Computes from the current raw values and stores nothing. For virtual channels the flags have no
// effect.
s32 MIXER_GetChannel(unsigned ch, u8 flags)
{
    if (ch > MIXER_MAX_CHANNEL_INDEX)
        return 0;
    if (ch >= NUM_OUT_CHANNELS)
        return raw[ch + SRC_CH1] + get_trim(ch + SRC_CH1);
    return MIXER_ApplyLimits(ch, &Model.limits[ch], raw, Channels, flags);
}

s16 *MIXER_GetInputs(void) { return raw; }

// cache is indexed like raw and needs NUM_INPUTS + 1 entries. An entry is refreshed only when it
// differs by more than threshold, so slow drift adds up until it is reported.
u8 MIXER_GetCachedInputs(s16 *cache, u8 threshold)
{
    u8 changed = 0;
    for (int i = 1; i <= NUM_INPUTS; i++) {
        s32 d = raw[i] - cache[i];
        if (d > threshold || d < -threshold) {
            cache[i] = raw[i];
            changed = 1;
        }
    }
    return changed;
}

void MIXER_CalcChannels(void)
{
    // Model and Transmitter cannot change during the pass (the main thread is stopped),
    // so the trims are taken once, after the inputs their switches read.
    struct PassTrims trims;
    MIXER_UpdateRawInputs();
    MIXER_TakePassTrims(&trims);
    eval_mixers<true>(raw, &trims);
    for (int i = 0; i < NUM_OUT_CHANNELS; i++) {
        u8 t = Model.templates[i];
        if (t >= MIXERTEMPLATE_CYC1 && t <= MIXERTEMPLATE_CYC3)
            raw[SRC_CH1 + i] = MIXER_CreateCyclicOutput(raw, t - MIXERTEMPLATE_CYC1 + 1);
    }
    s8 ppm_of[NUM_OUT_CHANNELS];
    ppm_targets(PPM_IN_TRAIN1, ppm_of, NUM_OUT_CHANNELS);
    int trainer = switch_is_on(Model.ppmin_switch, raw);  // raw stays as it is from here
    for (u8 i = 0; i < NUM_OUT_CHANNELS; i++) {
        int j = ppm_of[i];
        if (j < 0 || !trainer)
            Channels[i] =
                (s16)apply_limits<true>(i, &Model.limits[i], raw, Channels, APPLY_ALL, &trims);
        else if (ppmSync)
            Channels[i] = ppmChannels[j];
    }
}
