// A plain channel pass written straight from the rules, with nothing kept between calls:
// the reference the firmware's faster pass must match value for value.
#pragma once
#include "core/model.h"

// The curve's output, with every tangent derived afresh from the points.
s16 REF_CurveEvaluate(s32 value, const struct Curve *curve);

// One pass over its own arrays (raw[NUM_SOURCES + 1], channels[NUM_OUT_CHANNELS]), reading
// Model, Transmitter.mode, the inputs and the PPM input like the firmware's pass.
void REF_CalcChannels(s16 *raw, s16 *channels);
