// Curves: the shaping a mixer applies to its source value, on the +/-10000 scale.
#pragma once
#include "core/model.h"

// Screen name buffer: "EXPO -128" and the terminator.
#define CURVE_NAME_LEN 10

// What a curve keeps between evaluations: the tangents of a smooth point curve, how to
// evaluate it, and the curve bytes both were derived from. All zero is right for the
// all-zero curve (1-to-1).
struct CurveCache {
    struct Curve curve;
    s16 m[MAX_POINTS];  // 1024ths of a percent per percent
    u8 kind;            // 0: from the points alone; 1..6: smooth, 3..13 points
};

// The curve's output for value (taken as signed 16-bit, clamped to +/-10000).
// Unknown types (above 14) pass the clamped input through.
s16 CURVE_Evaluate(s32 value, const struct Curve *curve);
// As CURVE_Evaluate; a smooth point curve takes its tangents from cache, which is derived
// again first whenever the curve's bytes differ from those it was derived from.
s16 CURVE_EvaluateCached(s32 value, const struct Curve *curve, struct CurveCache *cache);
// Screen name; expo is formatted into buf (CURVE_NAME_LEN bytes), others are constants.
const char *CURVE_GetName(char *buf, const struct Curve *curve);
// Number of points the type uses: 0, 1, 2, or 3..13 for the point curves; 0 if unknown.
u8 CURVE_NumPoints(const struct Curve *curve);
