// Stick calibration arithmetic: the sweep that records each stick's two ends and centre,
// and the check that refuses a calibration no reading could be scaled with.
#pragma once
#include "core/model.h"

// The records keep raw readings as signed 16-bit values in their unsigned fields (the
// transmitter file writes them as 0..65535); readings beyond 16 bits are limited to it.

// Starts a sweep: the centre is the reading now, and the ends start past each other so
// that the first reading sets both.
void CALIB_Start(struct StickCalibration *cal, s32 centre);
// Widens the recorded ends to take in reading r.
void CALIB_Sample(struct StickCalibration *cal, s32 r);
// Whether the stick travelled on both sides of its centre: the travel of each side is
// the divisor that scales a reading, so a side without travel would divide by zero.
u8 CALIB_IsUsable(const struct StickCalibration *cal);
// The readings as signed numbers.
s16 CALIB_Max(const struct StickCalibration *cal);
s16 CALIB_Min(const struct StickCalibration *cal);
s16 CALIB_Zero(const struct StickCalibration *cal);
