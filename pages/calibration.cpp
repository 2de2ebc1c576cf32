#include "pages/calibration.h"

static u16 to_field(s32 r)
{
    if (r > 32767)
        r = 32767;
    if (r < -32768)
        r = -32768;
    return (u16)(s16)r;
}

s16 CALIB_Max(const struct StickCalibration *cal) { return (s16)cal->max; }
s16 CALIB_Min(const struct StickCalibration *cal) { return (s16)cal->min; }
s16 CALIB_Zero(const struct StickCalibration *cal) { return (s16)cal->zero; }

void CALIB_Start(struct StickCalibration *cal, s32 centre)
{
    cal->zero = to_field(centre);
    cal->max = to_field(-32768);
    cal->min = to_field(32767);
}

// Both ends are compared as signed readings: compared unsigned, every negative reading of
// this transmitter's -10000..10000 inputs would pass for a new minimum.
void CALIB_Sample(struct StickCalibration *cal, s32 r)
{
    u16 v = to_field(r);
    if ((s16)v > CALIB_Max(cal))
        cal->max = v;
    if ((s16)v < CALIB_Min(cal))
        cal->min = v;
}

u8 CALIB_Moved(const struct StickCalibration *cal)
{
    return CALIB_Max(cal) - CALIB_Min(cal) >= 2;
}

void CALIB_Finish(struct StickCalibration *cal)
{
    if (CALIB_Max(cal) > CALIB_Zero(cal) && CALIB_Min(cal) < CALIB_Zero(cal))
        return;
    cal->zero = to_field((CALIB_Max(cal) + CALIB_Min(cal)) / 2);
}
