// Curves: the shaping a mixer applies to its source value, on the +/-10000 scale.
#pragma once
#include "core/model.h"

// Screen name buffer: "EXPO -128" and the terminator.
#define CURVE_NAME_LEN 10

// A smooth point curve's tangents and the curve bytes they were derived from; all zero
// holds none (no smooth point curve has a zero type byte).
struct CurveTangents {
    struct Curve curve;
    s16 m[MAX_POINTS];  // 1024ths of a percent per percent
};

// The curve's output for value (taken as signed 16-bit, clamped to +/-10000).
// Unknown types (above 14) pass the clamped input through.
s16 CURVE_Evaluate(s32 value, const struct Curve *curve);
// As CURVE_Evaluate; a smooth point curve takes its tangents from cache, derived again
// first whenever the curve's bytes differ from those cache holds them for.
s16 CURVE_EvaluateCached(s32 value, const struct Curve *curve, struct CurveTangents *cache);
// Screen name; expo is formatted into buf (CURVE_NAME_LEN bytes), others are constants.
const char *CURVE_GetName(char *buf, const struct Curve *curve);
// Number of points the type uses: 0, 1, 2, or 3..13 for the point curves; 0 if unknown.
u8 CURVE_NumPoints(const struct Curve *curve);
