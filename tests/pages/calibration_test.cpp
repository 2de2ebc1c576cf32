// Stick calibration sweeps: recorded ends, 16-bit limits, and refusal of a stick that
// has no travel on a side of its centre.
#include "pages/calibration.h"
#include <gtest/gtest.h>
#include <vector>

// Drives the calibration calls in the order they need: CALIB_Start with the centre, CALIB_Sample
// for each reading, then the getters. One table covers ordinary sweeps, readings clamped to 16
// bits, and sticks that must be refused.
TEST(Calibration, SweepRecordsEndsAndRefusesSidesWithoutTravel)
{
    struct Case {
        const char *what;
        s32 centre;
        std::vector<s32> readings;
        s16 max, min;
        bool usable;
    } cases[] = {
        {"full sweep", 0, {0, 4000, 10000, 2000, -6000, -10000, 0}, 10000, -10000, true},
        {"never moved", 0, {0, 0, 0}, 0, 0, false},
        {"throttle low at centre", -10000, {-10000, 0, 10000}, 10000, -10000, false},
        {"one side only", 0, {0, 6000}, 6000, 0, false},
        {"ends of 16 bits", 0, {-32768, 32767}, 32767, -32768, true},
        {"beyond 16 bits", 0, {-70000, 70000}, 32767, -32768, true},
        {"no reading at all", 100, {}, -32768, 32767, false},
    };
    for (const auto &c : cases) {
        // The junk 1, 2, 3 would reach the checks if CALIB_Start left a field as it was.
        struct StickCalibration cal = {1, 2, 3};
        CALIB_Start(&cal, c.centre);
        // Without readings the ends stay inverted, max -32768 and min 32767, so the first reading
        // can replace both.
        for (s32 r : c.readings)
            CALIB_Sample(&cal, r);
        EXPECT_EQ(CALIB_Max(&cal), c.max) << c.what;
        EXPECT_EQ(CALIB_Min(&cal), c.min) << c.what;
        EXPECT_EQ(CALIB_Zero(&cal), (s16)(c.centre > 32767 ? 32767 : c.centre)) << c.what;
        // A full range is not enough: with the centre at -10000 the minimum equals the centre, so
        // that side has no travel.
        EXPECT_EQ(CALIB_IsUsable(&cal), c.usable) << c.what;
    }
}

TEST(Calibration, FieldsHoldTheReadingsAsTheFileWritesThem)
{
    struct StickCalibration cal;
    CALIB_Start(&cal, 0);
    CALIB_Sample(&cal, -10000);
    CALIB_Sample(&cal, 10000);
    // 65536 - 10000 = 55536; a signed field would compare as -10000 and fail.
    EXPECT_EQ(cal.min, 55536);  // -10000 in 16 bits, 0..65535 in tx.ini
    EXPECT_EQ(cal.max, 10000);
}
