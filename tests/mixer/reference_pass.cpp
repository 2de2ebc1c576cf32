// The channel pass the slow, obvious way: segments searched in order, tangents and trims
// looked up at every use, the PPM map searched per input. It follows the firmware's own
// documented choices where the rules leave room (expo parameters clamped to +/-100, bad
// sources and destinations doing nothing, cyclic sums clamped, a trim switch read no
// further than source 42).
#include "tests/mixer/reference_pass.h"
#include "core/hardware.h"
#include "mixer/mixer.h"

namespace {

// Turns stick, switch and trainer readings into output channel values in one call, in units where
// 10000 is 100 %. Inputs land in raw first, the mixers then work in list order on the raw entries
// from 13 up, cyclic templates replace their outputs, and the last stage applies trim, safety,
// scaling and limits into channels. Each stage reads what the one before left in raw, so their
// order matters. Both arrays must survive between calls, because delay and servo speed measure
// from the previous pass.
s32 clamp16(s32 v) { return v > 32767 ? 32767 : v < -32768 ? -32768 : v; }

// '>> 10' rounding toward zero.
s32 shr10(s32 v) { return v / 1024; }

// Blends cubic and linear by k percent, for u in 0..10000 and k in 0..100. With u = 5000 and k =
// 50 the cube is 1250 and the result 3125.
u32 expou(u32 u, u32 k)
{
    u32 t = u * u / 10000;
    t = t * u / 10000;
    return (k * t + (100 - k) * u + 50) / 100;
}

s32 expo(s32 x, const s8 *p)
{
    bool neg = x < 0;
    s32 k = neg ? p[1] : p[0];
    k = k > 100 ? 100 : k < -100 ? -100 : k;
    if (k == 0)
        return x;
    u32 u = neg ? -x : x;
    // Negative expo mirrors the curve about its far end: u = 5000 with k = -50 gives 10000 - 3125
    // = 6875.
    s32 y = k < 0 ? 10000 - (s16)expou(10000 - u, -k) : (s16)expou(u, k);
    return neg ? -y : y;
}

// Returns a gain, not a position: 10000 is unity and the sign of x only selects the parameter.
// With k = 100 (10 %) and u = 5000, the rescaled travel is 4444 and the result 8888.
s32 deadband(s32 x, const s8 *p)
{
    bool neg = x < 0;
    s32 k = (u8)(neg ? p[1] : p[0]);
    if (k == 0)
        return 10000;
    s32 u = neg ? -x : x;
    // Also catches u = 0, since k is at least 1 here, so the division by u below cannot be by
    // zero.
    if (k * 10 > u)
        return 0;
    return ((1000 * u - 10000 * k) / (1000 - k)) * 10000 / u;
}

s32 straight(s32 x, const s8 *p, int n)
{
    s32 s = 20000 / (n - 1);
    for (int i = 0; i < n - 1; i++) {
        // Segment ends are cut to whole percents. With 13 points s is 1666, so the last segment
        // stops at 9900 and larger x takes the final return.
        s32 x0 = ((i * s - 10000) / 100) * 100;
        s32 x1 = ((i * s - 10000 + s) / 100) * 100;
        if (x0 <= x && x <= x1)
            return ((x - x0) * (p[i + 1] - p[i]) / (x1 - x0) + p[i]) * 100;
    }
    return p[n - 1] * 100;
}

// Slope at point k, times 1024: one-sided at the ends, otherwise the mean of both neighbours.
// Points 0, 10, 100 give slopes 102 and 921, mean 511, which is cut to 3 * 102 = 306.
s32 tangent(const s8 *p, int n, int k)
{
    s32 dx = 200 / (n - 1);
    if (k == 0)
        return ((p[1] - p[0]) * 1024) / dx;
    if (k == n - 1)
        return ((p[k] - p[k - 1]) * 1024) / dx;
    s32 a = ((p[k] - p[k - 1]) * 1024) / dx;
    s32 b = ((p[k + 1] - p[k]) * 1024) / dx;
    s32 m = (a + b) / 2;
    // A flat side or a change of direction gets a level tangent, which keeps the curve from
    // overshooting the point. It also keeps zero out of the divisions below.
    if (a == 0 || b == 0 || (a < 0) != (b < 0))
        m = 0;
    else if ((m * 1024) / a > 3072)
        m = 3 * a;
    else if ((m * 1024) / b > 3072)
        m = 3 * b;
    return m;
}

// Cubic Hermite interpolation, with t running from 0 to 1024 across the segment.
s32 smooth(s32 x, const s8 *p, int n)
{
    s32 s = 20000 / (n - 1);
    for (int i = 0; i < n - 1; i++) {
        s32 x0 = i * s - 10000;
        // The last segment is stretched to 10000 because s is truncated: with 13 points it would
        // otherwise end at 9992.
        s32 x1 = i == n - 2 ? 10000 : x0 + s;
        if (x < x0 || x > x1)
            continue;
        s32 m0 = tangent(p, n, i), m1 = tangent(p, n, i + 1);
        s32 h = x1 - x0;
        s32 t = ((x - x0) * 1024) / h;
        s32 t2 = shr10(t * t);
        s32 t3 = shr10(t2 * t);
        s32 h00 = 2 * t3 - 3 * t2 + 1024;
        s32 h10 = t3 - 2 * t2 + t;
        s32 h01 = 3 * t2 - 2 * t3;
        s32 h11 = t3 - t2;
        // The tangent terms are scaled down before multiplying by h. A three-point slope of 2048
        // times 152 times 10000 would overflow 32 bits.
        return shr10(p[i] * 100 * h00 + shr10(m0 * h10) * h + p[i + 1] * 100 * h01 +
                     shr10(m1 * h11) * h);
    }
    return 0;  // not reached: the segments cover -10000..10000
}

}  // namespace

s16 REF_CurveEvaluate(s32 value, const Curve *c)
{
    s32 x = (s16)value;
    x = x > 10000 ? 10000 : x < -10000 ? -10000 : x;
    const s8 *p = c->points;
    s32 p0 = p[0] * 100, d;
    switch (c->type) {
    case CURVE_NONE: return (s16)x;
    case CURVE_FIXED: return 10000;
    case CURVE_MIN_MAX: return x < p0 ? -10000 : 10000;
    case CURVE_ZERO_MAX: return x < p0 ? 0 : 10000;
    case CURVE_GT_ZERO:
        d = 10000 - p0;
        if (d <= 0 || x < p0)
            return 0;
        return (s16)((x - p0) * 10000 / d);
    // d is negative here, which gives the result its sign: p0 = -2000 and x = -6000 yield 4000 *
    // 10000 / -8000 = -5000.
    case CURVE_LT_ZERO:
        d = -p0 - 10000;
        if (d >= 0 || x > p0)
            return 0;
        return (s16)((p0 - x) * 10000 / d);
    // A V with its zero at p0, each side stretched separately to reach 10000 at full travel.
    case CURVE_ABSVAL:
        if (x < p0) {
            d = -p0 - 10000;
            return d >= 0 ? 0 : (s16)((x - p0) * 10000 / d);
        }
        d = 10000 - p0;
        return d <= 0 ? 0 : (s16)((x - p0) * 10000 / d);
    case CURVE_EXPO: return (s16)expo(x, p);
    case CURVE_DEADBAND: return (s16)deadband(x, p);
    default:
        if (c->type > CURVE_13POINT)
            return (s16)x;
        // Type value 9 gives 3 points and 14 gives 13, so renumbering the curve types breaks this.
        int n = 2 * c->type - 15;
        return (s16)(c->smooth ? smooth(x, p, n) : straight(x, p, n));
    }
}

namespace {

// Each row is its own inverse, so the same lookup serves for reading inputs and for matching
// trims.
const u8 stick_of[4][4] = {{1, 2, 3, 4}, {1, 3, 2, 4}, {4, 2, 3, 1}, {4, 3, 2, 1}};

u8 map_channel(u8 input)
{
    u8 mode = Transmitter.mode;
    if (input >= 1 && input <= 4 && mode >= 1 && mode <= 4)
        return stick_of[mode - 1][input - 1];
    return input;
}

// Source 0 counts as on, with or without the invert bit. A raw value of exactly 0 is off in both
// senses.
bool on(u8 sw, const s16 *raw)
{
    u8 s = sw & 0x7F;
    if (s == 0)
        return true;
    if (s > NUM_SOURCES)
        return false;
    s16 v = (sw & 0x80) ? (s16)-raw[s] : raw[s];
    return v > 0;
}

s32 trim_value(const Trim &t, const s16 *raw)
{
    s32 p = t.value[0];
    // The first active source of three consecutive ones picks the value; with none active,
    // value[0] stays.
    if (t.sw) {
        for (int k = 0; k < 3 && t.sw + k <= NUM_SOURCES; k++)
            if (raw[t.sw + k] > 0) {
                p = t.value[k];
                break;
            }
    }
    // Steps of 10 and more all count as a full percent per unit: p = 20 gives 1000 at step 5 and
    // 2000 from step 10 up.
    return t.step <= 9 ? (s16)(p * t.step) * 10 : p * 100;
}

s32 get_trim(u8 src, const s16 *raw)
{
    if (src == 0)
        return 0;
    for (const Trim &t : Model.trims)
        if (map_channel(t.src) == src)
            return trim_value(t, raw);
    return 0;
}

// The PPM channel that stands in for target while the trainer switch is on, or -1.
int ppm_for(u8 mode, int target, const s16 *raw)
{
    // The zero test is needed because on() reports source 0 as on, which would engage the trainer
    // with no switch set.
    if (Model.ppmin_mode != mode || !(Model.ppmin_switch & 0x7F) || !on(Model.ppmin_switch, raw))
        return -1;
    for (int j = 0; j < MAX_PPM_IN_CHANNELS; j++)
        if (Model.ppm_map[j] == target)
            return j;
    return -1;
}

// Moves from o towards t by at most 1000 / p per pass, p being v in whole percents: 10 % allows
// 100. Below 1 % there is no delay.
s32 delay(s32 v, s32 t, s32 o)
{
    if (v == 0)
        return t;
    s32 p = (s16)v / 100;
    if (p < 0)
        p = -p;
    if (p == 0)
        return t;
    s32 step = 50000 / (p * 50);
    if (t - o > step)
        return o + step;
    if (t - o < -step)
        return o - step;
    return t;
}

void mixer(const Mixer &m, s16 *raw, s32 orig)
{
    u8 src = m.src & 0x7F;
    bool inv = m.src & 0x80;
    if (src == 0 || src > NUM_SOURCES || m.dest >= NUM_CHANNELS || !on(m.sw, raw))
        return;
    s32 v = inv ? (s16)-raw[src] : raw[src];
    v = REF_CurveEvaluate(v, &m.curve);
    v = v * m.scalar / 100 + m.offset * 100;
    s32 d = raw[m.dest + 13];
    switch (m.muxtype) {
    case MUX_MULTIPLY: v = v * d / 10000; break;
    case MUX_ADD: v = v + d; break;
    case MUX_MAX: v = v > d ? v : d; break;
    case MUX_MIN: v = v < d ? v : d; break;
    // The mixer's own value is the delay time; the target is what earlier mixers built up in d.
    case MUX_DELAY: v = delay(v, d, orig); break;
    default: break;
    }
    // Trim comes after the mux, so it is neither multiplied nor delayed, and it follows the
    // source's inversion.
    if (m.usetrim)
        v += (inv ? -1 : 1) * get_trim(src, raw);
    raw[m.dest + 13] = (s16)clamp16(v);
}

s16 cyclic(const s16 *raw, int n)
{
    if (Model.swash_type == SWASH_TYPE_NONE || Model.swash_type >= SWASH_TYPE_LAST)
        return raw[24 + n];
    s16 ail = raw[25], ele = raw[26], col = raw[27];
    // The invert bits start with elevator, while swashmix starts with aileron.
    if (Model.swash_invert & 1)
        ele = -ele;
    if (Model.swash_invert & 2)
        ail = -ail;
    if (Model.swash_invert & 4)
        col = -col;
    ail = (s16)(ail * Model.swashmix[0] / 100);
    ele = (s16)(ele * Model.swashmix[1] / 100);
    col = (s16)(col * Model.swashmix[2] / 100);
    s32 out[3];
    switch (Model.swash_type) {
    case SWASH_TYPE_120:
        out[0] = col - ele, out[1] = col + ele / 2 + ail, out[2] = col + ele / 2 - ail;
        break;
    case SWASH_TYPE_120X:
        out[0] = col - ail, out[1] = col + ail / 2 + ele, out[2] = col + ail / 2 - ele;
        break;
    case SWASH_TYPE_140:
        out[0] = col - ele, out[1] = col + ele + ail, out[2] = col + ele - ail;
        break;
    default:
        out[0] = col - ele, out[1] = col + ail, out[2] = col - ail;
        break;
    }
    return (s16)clamp16(out[n - 1]);
}

s32 limit(int ch, const s16 *raw, const s16 *channels)
{
    const Limit &l = Model.limits[ch];
    s32 v = raw[ch + 13] + get_trim((u8)(ch + 13), raw);
    bool safety = false;
    // A safety value replaces the trimmed value but still passes through scaling, reverse and
    // subtrim. It skips the speed limit, so it takes effect at once.
    if ((l.safetysw & 0x7F) && on(l.safetysw, raw)) {
        v = l.safetyval * 100;
        safety = true;
    }
    v = v * (v < 0 && l.servoscale_neg ? l.servoscale_neg : l.servoscale) / 100;
    if (l.flags & CH_REVERSE)
        v = -v;
    v += l.subtrim * 10;
    if (!safety && l.speed) {
        s32 step = ((l.speed * 10000) / 60) * 5 / 100;
        // The output of the previous pass; speed 60 allows a move of 500 from it.
        s32 o = channels[ch];
        if (v - o > step)
            v = o + step;
        else if (v - o < -step)
            v = o - step;
    }
    // Limits come last so that subtrim cannot push past them. min is stored as a positive
    // magnitude.
    if (v > l.max * 100)
        v = l.max * 100;
    else if (v < -(l.min * 100))
        v = -(l.min * 100);
    return v;
}

}  // namespace

void REF_CalcChannels(s16 *raw, s16 *channels)
{
    for (int i = 1; i <= NUM_INPUTS; i++) {
        int j = ppm_for(PPM_IN_TRAIN2, i, raw);
        if (j < 0)
            raw[i] = CHAN_ReadInput(map_channel((u8)i));
        else if (ppmSync)
            raw[i] = ppmChannels[j];
    }
    if (Model.ppmin_mode == PPM_IN_SOURCE && ppmSync)
        for (int j = 0; j < Model.num_ppmin_channels && j < MAX_PPM_IN_CHANNELS; j++)
            raw[SRC_PPM1 + j] = ppmChannels[j];

    // Taken before any mixer runs, since mixers sharing a destination overwrite raw and a delay
    // must start from the previous pass's value.
    s16 orig[NUM_CHANNELS];
    for (int d = 0; d < NUM_CHANNELS; d++)
        orig[d] = raw[d + 13];
    for (const Mixer &m : Model.mixers) {
        if (!(m.src & 0x7F))
            break;
        mixer(m, raw, m.dest < NUM_CHANNELS ? orig[m.dest] : 0);
    }

    for (int i = 0; i < NUM_OUT_CHANNELS; i++) {
        u8 t = Model.templates[i];
        if (t >= MIXERTEMPLATE_CYC1 && t <= MIXERTEMPLATE_CYC3)
            raw[13 + i] = cyclic(raw, t - MIXERTEMPLATE_CYC1 + 1);
    }

    for (int i = 0; i < NUM_OUT_CHANNELS; i++) {
        int j = ppm_for(PPM_IN_TRAIN1, i, raw);
        // A channel taken over by the trainer bypasses trim, safety and limits altogether.
        if (j < 0)
            channels[i] = (s16)limit(i, raw, channels);
        else if (ppmSync)
            channels[i] = ppmChannels[j];
    }
}
