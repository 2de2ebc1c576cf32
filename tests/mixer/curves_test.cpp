/*
 * Checks the evaluation, names and point counts of curves, partly with tables of worked values and
 * partly with properties that must hold over the whole input range. Inputs and outputs use 10000
 * for 100 %, while curve points are whole percent. Each test builds its curve with make and passes
 * it to the CURVE functions. Straight and smooth point curves have separate tests because the
 * smooth flag changes the values between the points. The last test holds the smooth curves to
 * REF_CurveEvaluate exactly, so a change in rounding on one side alone makes it fail.
 */
#include "mixer/curves.h"
#include "tests/mixer/reference_pass.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <string.h>
#include <algorithm>
#include <vector>

// Clears the record first, so points that are not given are 0. No more than MAX_POINTS may be
// passed. Each is narrowed to a signed byte, which is why the deadband of 200 is written as -56 in
// the table below.
static Curve make(int type, std::initializer_list<int> points, int smooth = 0)
{
    Curve c;
    memset(&c, 0, sizeof(c));
    c.type = type;
    c.smooth = smooth;
    int i = 0;
    for (int p : points)
        c.points[i++] = (s8)p;
    return c;
}

TEST(Curve, OneParameterTypesExpoAndDeadband)
{
    struct Case {
        int type;
        std::initializer_list<int> points;
        s32 in;
        s16 out;
    } cases[] = {
        {CURVE_NONE, {}, 12000, 10000},      // clamped before any type
        {CURVE_NONE, {}, -20000, -10000},
        {CURVE_NONE, {}, 70000, 4464},       // input taken as signed 16-bit first
        {CURVE_FIXED, {}, -5000, 10000},
        {CURVE_MIN_MAX, {0}, -1, -10000},
        {CURVE_MIN_MAX, {0}, 0, 10000},
        {CURVE_ZERO_MAX, {50}, 4999, 0},
        {CURVE_ZERO_MAX, {50}, 5000, 10000},
        {CURVE_GT_ZERO, {100}, 10000, 0},    // no ramp left
        {CURVE_GT_ZERO, {100}, -10000, 0},
        {CURVE_GT_ZERO, {0}, 5000, 5000},
        {CURVE_GT_ZERO, {0}, -1, 0},
        {CURVE_GT_ZERO, {-50}, 0, 3333},
        {CURVE_LT_ZERO, {0}, -5000, -5000},
        {CURVE_LT_ZERO, {0}, 1, 0},
        {CURVE_LT_ZERO, {-100}, -10000, 0},
        {CURVE_ABSVAL, {0}, -5000, 5000},
        {CURVE_ABSVAL, {0}, 5000, 5000},
        {CURVE_ABSVAL, {50}, -10000, 10000},
        {CURVE_ABSVAL, {50}, 5000, 0},
        {CURVE_EXPO, {0, 0}, 1234, 1234},
        {CURVE_EXPO, {100, 0}, 5000, 1250},  // x^3 / 10^8
        {CURVE_EXPO, {100, 0}, -5000, -5000},  // negative side has its own parameter
        {CURVE_EXPO, {0, 100}, -5000, -1250},
        {CURVE_EXPO, {-100, 0}, 5000, 8750},
        {CURVE_EXPO, {50, 0}, 5000, 3125},
        {CURVE_EXPO, {-50, -50}, -2000, -3440},
        {CURVE_EXPO, {100, 100}, 10000, 10000},
        {CURVE_DEADBAND, {10, 0}, 99, 0},
        {CURVE_DEADBAND, {10, 0}, 200, 5050},
        {CURVE_DEADBAND, {10, 0}, 10000, 10000},
        {CURVE_DEADBAND, {10, 10}, -10000, 10000},  // a ratio: no sign
        {CURVE_DEADBAND, {0, 0}, 0, 10000},
        {CURVE_DEADBAND, {10, 0}, 0, 0},
        {CURVE_DEADBAND, {-56, 0}, 5000, 7500},  // read as 200 = 20 %
    };
    // Some rows worked out: 70000 - 65536 = 4464. Greater than zero with -50 maps 0 to 5000 /
    // 15000, or 3333. Expo 50 is midway between 5000 and its cube value 1250, so 3125. Deadband 10
    // means 1 %, or 100: input 200 leaves 100 of the remaining 9900, about 101, and 101 / 200
    // gives the ratio 5050.
    for (const auto &c : cases) {
        Curve cv = make(c.type, c.points);
        EXPECT_EQ(CURVE_Evaluate(c.in, &cv), c.out) << "type " << c.type << " in " << c.in;
    }
}

TEST(Curve, StraightPointCurves)
{
    // 3 points -100, 0, 100: identity in 1 % steps.
    Curve id = make(CURVE_3POINT, {-100, 0, 100});
    // The step of 37 lands between whole percents most of the time, so the loop sees the rounding:
    // outputs are multiples of 100 and less than 1 % away from the input.
    for (s32 x = -10000; x <= 10000; x += 37) {
        s16 y = CURVE_Evaluate(x, &id);
        EXPECT_EQ(y % 100, 0) << x;
        EXPECT_LT(abs(y - x), 100) << x;
    }
    // 7 points: the breakpoints are rounded to whole percent, the last lies at 9900.
    Curve c7 = make(CURVE_7POINT, {-100, -80, -50, 0, 20, 40, 90});
    EXPECT_EQ(CURVE_Evaluate(-10000, &c7), -10000);
    // The second breakpoint, which must give the second point, -80, exactly.
    EXPECT_EQ(CURVE_Evaluate(-6600, &c7), -8000);
    EXPECT_EQ(CURVE_Evaluate(0, &c7), 0);
    EXPECT_EQ(CURVE_Evaluate(9900, &c7), 9000);
    // Beyond the last breakpoint the curve stays at its last point, 90, instead of continuing the
    // slope.
    EXPECT_EQ(CURVE_Evaluate(9950, &c7), 9000);
    EXPECT_EQ(CURVE_Evaluate(10000, &c7), 9000);
    EXPECT_EQ(CURVE_Evaluate(8250, &c7), 6500);  // (1650 * 50 / 3300 + 40) * 100
    EXPECT_EQ(CURVE_Evaluate(8251, &c7), 6500);  // interpolation in whole percent
    Curve c13 = make(CURVE_13POINT, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    // The input is limited to 10000 but the output is not: a point of 120 comes out as 12000.
    EXPECT_EQ(CURVE_Evaluate(10000, &c13), 12000);
    EXPECT_EQ(CURVE_Evaluate(-10000, &c13), 0);
}

TEST(Curve, SmoothPointCurves)
{
    struct Case {
        int type;
        std::initializer_list<int> points;
        s32 in;
        s16 out;
    } cases[] = {
        {CURVE_3POINT, {-100, 0, 100}, 5000, 5000},
        {CURVE_3POINT, {0, 100, 0}, -5000, 6250},
        {CURVE_3POINT, {0, 100, 0}, 5000, 6250},
        {CURVE_3POINT, {0, -100, 0}, -2500, -8906},  // '>> 10' rounds toward zero
        {CURVE_3POINT, {0, 100, 0}, -2500, 8906},
        {CURVE_3POINT, {0, 1, 100}, -5000, 30},      // tangent limited to 3x the slope
        {CURVE_5POINT, {-100, -50, 0, 50, 100}, 10000, 10000},
    };
    // For {0, 100, 0} the cubic is flat at the peak and starts with the slope of its segment, 100.
    // Halfway up that gives 100 / 2 + 100 / 8 = 62.5 %, or 6250, where a straight line would give
    // 5000. The falling side mirrors it.
    for (const auto &c : cases) {
        Curve cv = make(c.type, c.points, 1);
        EXPECT_EQ(CURVE_Evaluate(c.in, &cv), c.out) << "type " << c.type << " in " << c.in;
    }
    // Through every point, flat at a local maximum (no overshoot around it).
    Curve peak = make(CURVE_3POINT, {0, 100, 0}, 1);
    EXPECT_EQ(CURVE_Evaluate(0, &peak), 10000);
    EXPECT_LE(CURVE_Evaluate(-50, &peak), 10000);
    EXPECT_LE(CURVE_Evaluate(50, &peak), 10000);
}

TEST(Curve, SmoothMonotonePointsNeverOvershoot)
{
    const std::initializer_list<int> sets[] = {
        {-100, -95, -90, 0, 90, 95, 100},
        {-100, -100, -100, -100, 100, 100, 100, 100, 100},
        {0, 1, 2, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
        {-100, 0, 1, 2, 3, 90, 91, 92, 93, 94, 95, 96, 127},
        {100, 60, 59, 58, -100},
    };
    for (const auto &pts : sets) {
        int n = (int)pts.size();
        // Turns the number of points into the curve type: 3 points give 9, 5 give 10 and 13 give
        // 14. It works for the odd counts from 3 to 13 only.
        Curve c = make((n + 15) / 2, pts, 1);
        std::vector<int> p(pts);
        s32 s = 20000 / (n - 1);
        s16 prev = CURVE_Evaluate(-10000, &c);
        bool rising = p[n - 1] >= p[0];
        for (s32 x = -10000; x <= 10000; x += 7) {
            s16 y = CURVE_Evaluate(x, &c);
            // Finds the segment that x lies in. The cap is needed at the upper end: with 5 points,
            // x = 10000 gives 20000 / 5000 = 4, but the last segment is 3.
            int i = std::min((x + 10000) / s, n - 2);
            int lo = std::min(p[i], p[i + 1]) * 100, hi = std::max(p[i], p[i + 1]) * 100;
            // The 10-bit basis and the tangent terms truncated before the multiplication by
            // the segment width let the curve step back by a few 1024ths of the segment.
            s32 slack = 3 * (hi - lo) / 1024 + 2 * (s / 1024 + 1);
            ASSERT_GE(y, lo - 1) << "n " << n << " x " << x;
            ASSERT_LE(y, hi + 1) << "n " << n << " x " << x;
            if (rising)
                ASSERT_GE(y, prev - slack) << "n " << n << " x " << x;
            else
                ASSERT_LE(y, prev + slack) << "n " << n << " x " << x;
            // Kept across segment borders, so a step back where two segments meet is caught as
            // well.
            prev = y;
        }
    }
}

TEST(Curve, NamesAndPointCounts)
{
    char buf[CURVE_NAME_LEN];
    struct Case {
        int type;
        int p0;
        const char *name;
        int points;
    } cases[] = {
        {0, 0, "1-to-1", 0},    {1, 0, "Fixed", 0},     {2, 0, "Min/Max", 1},
        {3, 0, "Zero/Max", 1},  {4, 0, "> 0", 1},       {5, 0, "< 0", 1},
        {6, 0, "ABSVAL", 1},    {7, -128, "EXPO -128", 2}, {7, 35, "EXPO 35", 2},
        {8, 0, "Deadband", 2},  {9, 0, "3 Point", 3},   {12, 0, "9 Point", 9},
        {14, 0, "13 Point", 13}, {15, 0, "Unknown", 0}, {127, 0, "Unknown", 0},
    };
    for (const auto &c : cases) {
        // Only the first point is set. That is enough for the names, as the expo name shows just
        // the first of its two parameters.
        Curve cv = make(c.type, {c.p0});
        EXPECT_STREQ(CURVE_GetName(buf, &cv), c.name) << c.type;
        EXPECT_EQ(CURVE_NumPoints(&cv), c.points) << c.type;
    }
}

TEST(Curve, UnknownTypesPassTheInputThrough)
{
    Curve c = make(127, {100, 100, 100});
    EXPECT_EQ(CURVE_Evaluate(4321, &c), 4321);
    EXPECT_EQ(CURVE_Evaluate(-40000, &c), 10000);  // -40000 as 16-bit is 25536, clamped
}

TEST(Curve, SmoothMatchesTheStepByStepSpline)
{
    // A fixed start value makes the random curves the same on every run, so a failure can be
    // repeated.
    u32 seed = 12345;
    // Steps a linear congruential generator and returns bits 16 to 23, a value from 0 to 255; the
    // low bits of such a generator are much less random.
    auto next = [&]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
    for (int type = CURVE_3POINT; type <= CURVE_13POINT; type++) {
        for (int round = 0; round < 20; round++) {
            Curve c = make(type, {}, 1);
            // Fills all the points, even those past the count of the type. Round 0 is an even rise
            // from -60 in steps of 10; later rounds take values from -100 to 100.
            for (int i = 0; i < MAX_POINTS; i++)
                c.points[i] = round == 0 ? (s8)(i * 10 - 60) : (s8)(next() % 201 - 100);
            // The even curve is compared at every input, the random ones at every 13th, which
            // keeps 19 rounds for each type affordable.
            for (s32 x = -10000; x <= 10000; x += round ? 13 : 1)
                ASSERT_EQ(CURVE_Evaluate(x, &c), REF_CurveEvaluate(x, &c))
                    << "type " << type << " round " << round << " x " << x;
        }
    }
}
