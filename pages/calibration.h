// Stick calibration arithmetic: the sweep that records each stick's two ends and centre,
// and the check that refuses a stick that did not move.
#pragma once
#include "core/model.h"

// The records keep raw readings as signed 16-bit values in their unsigned fields (the
// transmitter file writes them as 0..65535); readings beyond 16 bits are limited to it.

// Starts a sweep: the centre is the reading now, and the ends start past each other so
// that the first reading sets both.
void CALIB_Start(struct StickCalibration *cal, s32 centre);
// Widens the recorded ends to take in reading r.
void CALIB_Sample(struct StickCalibration *cal, s32 r);
// Whether the stick travelled during the sweep (two readings apart at least, so that a
// centre fits between the ends), wherever it stood when the sweep began.
u8 CALIB_Moved(const struct StickCalibration *cal);
// Ends a sweep of a stick that moved: the travel of each side of the centre is the
// divisor that scales a reading, so a centre taken at or beyond an end (a throttle left
// low) becomes the middle of the travel.
void CALIB_Finish(struct StickCalibration *cal);
// The readings as signed numbers.
s16 CALIB_Max(const struct StickCalibration *cal);
s16 CALIB_Min(const struct StickCalibration *cal);
s16 CALIB_Zero(const struct StickCalibration *cal);
