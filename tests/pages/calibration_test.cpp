// Stick calibration sweeps: recorded ends, 16-bit limits, the centre of a stick that was
// not centred at the start, and refusal of a stick that did not move.
#include "pages/calibration.h"
#include <gtest/gtest.h>
#include <vector>

TEST(Calibration, SweepRecordsEndsAndRefusesOnlyAStickThatDidNotMove)
{
    struct Case {
        const char *what;
        s32 centre;
        std::vector<s32> readings;
        s16 max, min;
        bool moved;
        s16 zero;  // after the sweep ends
    } cases[] = {
        {"full sweep", 0, {0, 4000, 10000, 2000, -6000, -10000, 0}, 10000, -10000, true, 0},
        {"never moved", 0, {0, 0, 0}, 0, 0, false, 0},
        {"one reading apart", 0, {0, 1}, 1, 0, false, 0},
        // not centred when the sweep began: the middle of the travel is the centre
        {"throttle low at the start", -10000, {-10000, 0, 10000}, 10000, -10000, true, 0},
        {"throttle high at the start", 10000, {10000, -8000}, 10000, -8000, true, 1000},
        {"off centre but swept past it", 9000, {9000, -9000, 10000}, 10000, -9000, true, 9000},
        {"one side only", 0, {0, 6000}, 6000, 0, true, 3000},
        {"ends of 16 bits", 0, {-32768, 32767}, 32767, -32768, true, 0},
        {"beyond 16 bits", 0, {-70000, 70000}, 32767, -32768, true, 0},
        {"no reading at all", 100, {}, -32768, 32767, false, 100},
    };
    for (const auto &c : cases) {
        struct StickCalibration cal = {1, 2, 3};
        CALIB_Start(&cal, c.centre);
        for (s32 r : c.readings)
            CALIB_Sample(&cal, r);
        EXPECT_EQ(CALIB_Max(&cal), c.max) << c.what;
        EXPECT_EQ(CALIB_Min(&cal), c.min) << c.what;
        EXPECT_EQ(CALIB_Zero(&cal), (s16)(c.centre > 32767 ? 32767 : c.centre)) << c.what;
        EXPECT_EQ(CALIB_Moved(&cal), c.moved) << c.what;
        if (c.moved) {
            CALIB_Finish(&cal);
            EXPECT_LT(CALIB_Min(&cal), CALIB_Zero(&cal)) << c.what << ": travel below the centre";
            EXPECT_GT(CALIB_Max(&cal), CALIB_Zero(&cal)) << c.what << ": travel above the centre";
        }
        EXPECT_EQ(CALIB_Zero(&cal), c.zero) << c.what;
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
