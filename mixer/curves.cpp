// Curve evaluation in integer arithmetic on the +/-10000 scale.
#include "mixer/curves.h"
#include <atomic>
#include <stdio.h>
#include <string.h>

static const char *const curve_names[] = {
    "1-to-1", "Fixed", "Min/Max", "Zero/Max", "> 0", "< 0", "ABSVAL", "EXPO",
    "Deadband", "3 Point", "5 Point", "7 Point", "9 Point", "11 Point", "13 Point",
};

static s32 clamp_pct100(s32 k) { return k > 100 ? 100 : k < -100 ? -100 : k; }

// (k t + (100 - k) u) / 100 with t = u^3 / 10^8: k = 100 is the pure cubic.
static u32 expou(u32 u, u32 k)
{
    u32 t = u * u / 10000;
    t = t * u / 10000;
    return (k * t + (100 - k) * u + 50) / 100;
}

static s32 expo(s32 x, const s8 *p)
{
    int neg = x < 0;
    // Parameters beyond +/-100 are never produced by the editors; clamping keeps the
    // unsigned arithmetic of expou meaningful.
    s32 k = clamp_pct100(neg ? p[1] : p[0]);
    if (k == 0)
        return x;
    u32 u = neg ? -x : x;
    s32 y = k < 0 ? 10000 - (s16)expou(10000 - u, -k) : (s16)expou(u, k);
    return neg ? -y : y;
}

// The ratio of the dead-banded value to the input, 0..10000 (does not follow the sign).
static s32 deadband(s32 x, const s8 *p)
{
    int neg = x < 0;
    s32 k = (u8)(neg ? p[1] : p[0]);
    if (k == 0)
        return 10000;
    s32 u = neg ? -x : x;
    if (k * 10 > u)
        return 0;
    return ((1000 * u - 10000 * k) / (1000 - k)) * 10000 / u;
}

// Breakpoints of the straight segments: the whole-percent value of k * s - 10000 (rounded
// toward zero), k = 0..N-1. Segment i runs from at[i] to at[i + 1].
template <int N> struct Breakpoints {
    s32 at[N];
};
template <int N> static constexpr Breakpoints<N> make_breakpoints()
{
    Breakpoints<N> b{};
    for (int k = 0; k < N; k++)
        b.at[k] = ((k * (20000 / (N - 1)) - 10000) / 100) * 100;
    return b;
}
template <int N> static constexpr Breakpoints<N> breakpoints = make_breakpoints<N>();

// Straight segments interpolated in whole percent between whole-percent breakpoints. The
// first segment holding x counts; above the last breakpoint (9900 for 7 points) the last
// point holds. The rounding moves a breakpoint by less than 1 %, so the segment is found
// from the even spacing and at most one step.
template <int N> static s32 points_straight(s32 x, const s8 *p)
{
    const s32 *bp = breakpoints<N>.at;
    int i = (x + 10000 - 1) / (20000 / (N - 1));  // -1 / s is 0
    if (i > N - 2)
        i = N - 2;
    if (i > 0 && x <= bp[i])
        i--;
    else if (i < N - 2 && x > bp[i + 1])
        i++;
    if (x > bp[i + 1])
        return p[N - 1] * 100;
    return ((x - bp[i]) * (p[i + 1] - p[i]) / (bp[i + 1] - bp[i]) + p[i]) * 100;
}

// Tangent at point k of N in 1024ths of a percent per percent: the mean of the
// neighbouring slopes, flat at a local extreme, at most three times either slope.
// N is a template parameter so the divisions by the point spacing are by constants.
template <int N> static s32 tangent(const s8 *p, int k)
{
    const s32 dx = 200 / (N - 1);
    if (k == 0)
        return ((p[1] - p[0]) * 1024) / dx;
    if (k == N - 1)
        return ((p[k] - p[k - 1]) * 1024) / dx;
    s32 a = ((p[k] - p[k - 1]) * 1024) / dx;
    s32 b = ((p[k + 1] - p[k]) * 1024) / dx;
    if (a == 0 || b == 0 || (a < 0) != (b < 0))
        return 0;
    s32 m = (a + b) / 2;
    if ((m * 1024) / a > 3072)
        return 3 * a;
    if ((m * 1024) / b > 3072)
        return 3 * b;
    return m;
}

// The segment of x (-10000..10000): the first i with x0 <= x <= x1, x0 = i * s - 10000,
// so a point between two segments belongs to the lower one; the last ends at 10000.
template <int N> static inline int segment(s32 x)
{
    const s32 s = 20000 / (N - 1);
    int i = (x + 10000 - 1) / s;  // -1 / s is 0: x = -10000 is in segment 0
    return i > N - 2 ? N - 2 : i;
}

// The Hermite basis by t (0..1024 = 0..1.0) in 10-bit fixed point, with t2 = t * t >> 10
// and t3 = t2 * t >> 10: h01 = 3 t2 - 2 t3, h10 = t3 - 2 t2 + t, h11 = t3 - t2. h00 is
// 1024 - h01. A constant table: it lives in flash.
struct Basis {
    s16 h01, h10, h11;
};
struct BasisTable {
    Basis at[1025];
};
static constexpr BasisTable make_basis()
{
    BasisTable b{};
    for (s32 t = 0; t <= 1024; t++) {
        s32 t2 = t * t / 1024, t3 = t2 * t / 1024;
        b.at[t] = {(s16)(3 * t2 - 2 * t3), (s16)(t3 - 2 * t2 + t), (s16)(t3 - t2)};
    }
    return b;
}
static constexpr BasisTable basis = make_basis();

// Cubic Hermite spline on segment i in 10-bit fixed point (1024 = 1.0), tangents m0 and
// m1 at its ends. P0 h00 + P1 h01 is computed as P0 * 1024 + (P1 - P0) h01, the same
// integer with fewer products; '/ 1024' truncates toward 0.
template <int N> static inline s32 spline(s32 x, const s8 *p, int i, s32 m0, s32 m1)
{
    const s32 s = 20000 / (N - 1);
    const s32 h_last = 20000 - (N - 2) * s;  // the last segment takes the remainder
    s32 x0 = i * s - 10000;
    s32 h = i == N - 2 ? h_last : s;
    const Basis &b = basis.at[(u32)((x - x0) * 1024) / (u32)h];
    s32 p0 = p[i] * 100, p1 = p[i + 1] * 100;
    return (p0 * 1024 + (p1 - p0) * b.h01 + ((m0 * b.h10) / 1024 + (m1 * b.h11) / 1024) * h) / 1024;
}

template <int N> static s32 points_smooth(s32 x, const s8 *p)
{
    int i = segment<N>(x);
    return spline<N>(x, p, i, tangent<N>(p, i), tangent<N>(p, i + 1));
}

template <int N> static void derive_tangents(const s8 *p, s16 *m)
{
    for (int k = 0; k < N; k++)
        m[k] = (s16)tangent<N>(p, k);  // |m| <= 16320: at most the larger neighbouring slope
}

static s32 clamp_input(s32 value)
{
    s32 x = (s16)value;
    return x > CHAN_MAX_VALUE ? CHAN_MAX_VALUE : x < CHAN_MIN_VALUE ? CHAN_MIN_VALUE : x;
}

template <int N>
static s16 points_smooth_cached(s32 value, const struct Curve *curve,
                                const struct CurveCache *cache)
{
    s32 x = clamp_input(value);
    int i = segment<N>(x);
    return (s16)spline<N>(x, curve->points, i, cache->m[i], cache->m[i + 1]);
}

static s16 evaluate_plain(s32 value, const struct Curve *curve, const struct CurveCache *)
{
    return CURVE_Evaluate(value, curve);
}

// By CurveCache.kind: 0 any curve from its points alone, 1.. the smooth point curves
// from 3 points (type CURVE_3POINT) up.
static s16 (*const evaluate_kind[])(s32, const struct Curve *, const struct CurveCache *) = {
    evaluate_plain,          points_smooth_cached<3>,  points_smooth_cached<5>,
    points_smooth_cached<7>, points_smooth_cached<9>,  points_smooth_cached<11>,
    points_smooth_cached<13>,
};
static void (*const derive_kind[])(const s8 *, s16 *) = {
    NULL,               derive_tangents<3>, derive_tangents<5>,  derive_tangents<7>,
    derive_tangents<9>, derive_tangents<11>, derive_tangents<13>,
};

// Kept out of CURVE_EvaluateCached, which then needs no registers saved for a call.
__attribute__((noinline)) static s16 derive_and_evaluate(s32 value, const struct Curve *curve,
                                                         struct CurveCache *cache)
{
    unsigned n = curve->type - CURVE_3POINT;
    u8 kind = curve->smooth && n <= CURVE_13POINT - CURVE_3POINT ? (u8)(n + 1) : 0;
    if (kind)
        derive_kind[kind](curve->points, cache->m);
    cache->kind = kind;
    // The curve bytes are stored last: a pass that interrupts this one half-way finds them
    // unequal and derives the tangents again itself.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    cache->curve = *curve;
    return evaluate_kind[kind](value, curve, cache);
}

static s32 points_curve(s32 x, const struct Curve *c)
{
    const s8 *p = c->points;
    if (!c->smooth) {
        switch (c->type) {
        case CURVE_3POINT: return points_straight<3>(x, p);
        case CURVE_5POINT: return points_straight<5>(x, p);
        case CURVE_7POINT: return points_straight<7>(x, p);
        case CURVE_9POINT: return points_straight<9>(x, p);
        case CURVE_11POINT: return points_straight<11>(x, p);
        default: return points_straight<13>(x, p);
        }
    }
    switch (c->type) {
    case CURVE_3POINT: return points_smooth<3>(x, p);
    case CURVE_5POINT: return points_smooth<5>(x, p);
    case CURVE_7POINT: return points_smooth<7>(x, p);
    case CURVE_9POINT: return points_smooth<9>(x, p);
    case CURVE_11POINT: return points_smooth<11>(x, p);
    default: return points_smooth<13>(x, p);
    }
}

s16 CURVE_Evaluate(s32 value, const struct Curve *curve)
{
    s32 x = clamp_input(value);
    const s8 *p = curve->points;
    s32 p0 = p[0] * 100, d;
    switch (curve->type) {
    case CURVE_FIXED: return CHAN_MAX_VALUE;
    case CURVE_MIN_MAX: return x < p0 ? CHAN_MIN_VALUE : CHAN_MAX_VALUE;
    case CURVE_ZERO_MAX: return x < p0 ? 0 : CHAN_MAX_VALUE;
    case CURVE_GT_ZERO:
        d = 10000 - p0;
        return d <= 0 || x < p0 ? 0 : (x - p0) * 10000 / d;
    case CURVE_LT_ZERO:
        d = -p0 - 10000;
        return d >= 0 || x > p0 ? 0 : (p0 - x) * 10000 / d;
    case CURVE_ABSVAL:
        d = x < p0 ? -p0 - 10000 : 10000 - p0;
        if (x < p0 ? d >= 0 : d <= 0)
            return 0;
        return (x - p0) * 10000 / d;
    case CURVE_EXPO: return (s16)expo(x, p);
    case CURVE_DEADBAND: return (s16)deadband(x, p);
    case CURVE_3POINT: case CURVE_5POINT: case CURVE_7POINT:
    case CURVE_9POINT: case CURVE_11POINT: case CURVE_13POINT:
        return (s16)points_curve(x, curve);
    default: return x;  // CURVE_NONE, and unknown types pass through
    }
}

s16 CURVE_EvaluateCached(s32 value, const struct Curve *curve, struct CurveCache *cache)
{
    // The whole record is compared, so any change (an edit, a load, a copy into the slot)
    // derives the tangents again before they are used.
    if (memcmp(&cache->curve, curve, sizeof(*curve)) != 0)
        return derive_and_evaluate(value, curve, cache);
    return evaluate_kind[cache->kind](value, curve, cache);
}

const char *CURVE_GetName(char *buf, const struct Curve *curve)
{
    if (curve->type == CURVE_EXPO) {
        snprintf(buf, CURVE_NAME_LEN, "EXPO %d", curve->points[0]);
        return buf;
    }
    return curve->type <= CURVE_MAX ? curve_names[curve->type] : "Unknown";
}

u8 CURVE_NumPoints(const struct Curve *curve)
{
    u8 t = curve->type;
    if (t <= CURVE_FIXED || t > CURVE_MAX)
        return 0;
    if (t < CURVE_EXPO)
        return 1;
    if (t <= CURVE_DEADBAND)
        return 2;
    return 2 * t - 15;
}
