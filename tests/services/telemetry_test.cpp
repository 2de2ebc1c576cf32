/*
 * Checks how telemetry values are stored, named, written as text, aged and turned into alarms. The
 * value numbers depend on the live layout, DEVO or DSM, so the table tests select it before each
 * question. The alarm tests describe an alarm in Model, feed values, move the virtual clock and
 * call TELEMETRY_Alarm, which comes round to the same alarm on every sixth call; the outcome shows
 * in TELEMETRY_HasAlarm and in the tunes played. The same calls also turn the window that decides
 * how long a value counts as updated.
 */
#include "core/clock.h"
#include "core/model.h"
#include "host/service_commands.h"
#include "services/music.h"
#include "services/telemetry.h"
#include "tests/services/service_fixture.h"
#include <algorithm>
#include <string.h>
#include <string>

namespace {
using Telem = ServiceTest;

// The buffer starts with a marker, so a number that the DEVO layout lacks shows as text left
// untouched, while DSM writes "Unknown" for its own.
std::string text(int n, s32 value)
{
    char buf[32] = "unchanged";
    return TELEMETRY_GetValueStrByValue(buf, n, value);
}

// One call every 100 ms, as the main loop does.
void alarm_passes(ServiceTest *t, int passes)
{
    for (int i = 0; i < passes; i++) {
        t->advance(100);
        TELEMETRY_Alarm();
    }
}

// Volts are in tenths, GPS heights in millimetres and positions in thousandths of an arc second:
// 55 * 3600000 + 1800000 is 55 degrees 30 minutes. 25 C becomes 25 * 9 / 5 + 32 = 77 F, and a
// temperature of 0 reads as dashes in either unit. The height of 99000000 also tries the range:
// times 328 it no longer fits 32 bits.
TEST_F(Telem, ValueTexts)
{
    struct Case {
        int layout;
        u8 units;  // Transmitter.telem_flags
        int n;
        s32 value;
        const char *expect;
    } cases[] = {
        {TELEM_DEVO, 0, TELEM_DEVO_VOLT1, 123, "12.3V"},
        {TELEM_DEVO, 0, TELEM_DEVO_VOLT3, 0, "0.0V"},
        {TELEM_DEVO, 0, TELEM_DEVO_TEMP1, 0, "----"},
        {TELEM_DEVO, 0, TELEM_DEVO_TEMP2, 25, "25C"},
        {TELEM_DEVO, TELEMUNIT_FAREN, TELEM_DEVO_TEMP2, 25, "77F"},
        {TELEM_DEVO, TELEMUNIT_FAREN, TELEM_DEVO_TEMP4, -40, "-40F"},
        {TELEM_DEVO, TELEMUNIT_FAREN, TELEM_DEVO_TEMP4, 0, "----"},
        {TELEM_DEVO, 0, TELEM_DEVO_RPM2, 12000, "12000"},
        {TELEM_DEVO, 0, 10, 5, "unchanged"},
        {TELEM_DEVO, 0, 0, 5, "unchanged"},
        {TELEM_DSM, 0, TELEM_DSM_FADESA, 17, "17"},
        {TELEM_DSM, 0, TELEM_DSM_HOLDS, 3, "3"},
        {TELEM_DSM, 0, TELEM_DSM_VOLT2, 51, "5.1V"},
        {TELEM_DSM, 0, TELEM_DSM_RPM, 3000, "3000"},
        {TELEM_DSM, TELEMUNIT_FAREN, TELEM_DSM_TEMP, 100, "212F"},
        {TELEM_DSM, 0, 11, 5, "Unknown"},
        {TELEM_DEVO, 0, TELEM_GPS_LAT, 55 * 3600000 + 1800000, "055 30 00.000"},
        {TELEM_DSM, 0, TELEM_GPS_LONG, 8 * 3600000 + 7 * 60000 + 6 * 1000 + 5, "008 07 06.005"},
        {TELEM_DEVO, 0, TELEM_GPS_LAT, -(55 * 3600000 + 1800000), "-055 30 00.000"},
        {TELEM_DEVO, 0, TELEM_GPS_ALT, 12345, "12.345m"},
        {TELEM_DEVO, TELEMUNIT_FEET, TELEM_GPS_ALT, 12345, "40.491ft"},
        {TELEM_DEVO, 0, TELEM_GPS_ALT, -1500, "-1.500m"},
        {TELEM_DEVO, TELEMUNIT_FEET, TELEM_GPS_ALT, 99000000, "324720.000ft"},
        {TELEM_DEVO, 0, TELEM_GPS_SPEED, 2500, "2.500m/s"},
        {TELEM_DEVO, TELEMUNIT_FEET, TELEM_GPS_SPEED, 10000, "22.37mph"},
    };
    for (const Case &c : cases) {
        TELEMETRY_SetType(c.layout);
        Transmitter.telem_flags = c.units;
        EXPECT_EQ(text(c.n, c.value), c.expect) << "value " << c.n << " = " << c.value;
    }
}

TEST_F(Telem, GpsTimeComesFromTheRecord)
{
    // The value passed through text is 0 and plays no part; the packed record supplies date and
    // time.
    Telemetry.gps.time = TELEM_GPS_TIME_PACK(13, 12, 21, 12, 34, 56);
    EXPECT_EQ(text(TELEM_GPS_TIME, 0), "12:34:56 2013-12-21");
    char buf[32];
    EXPECT_STREQ(TELEMETRY_GetValueStr(buf, TELEM_GPS_TIME), "12:34:56 2013-12-21");
}

TEST_F(Telem, ValuesByLayout)
{
    TELEMETRY_SetType(TELEM_DEVO);
    EXPECT_EQ(TELEMETRY_Type(), 0);
    // The sensor names count from 1 and the arrays from 0, so temp[3] is TEMP4 and rpm[1] is RPM2.
    Telemetry.devo.temp[3] = -7;
    Telemetry.devo.rpm[1] = 20000;
    Telemetry.gps.altitude = -5;
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_DEVO_TEMP4), -7);
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_DEVO_RPM2), 20000);
    EXPECT_EQ(TELEMETRY_GetValue(10), 0);
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_ALT), -5);

    TELEMETRY_SetType(TELEM_DSM);
    EXPECT_EQ(TELEMETRY_Type(), 1);
    EXPECT_EQ(Telemetry.flags & TELEMFLAG_DSM, 1);
    ASSERT_TRUE(TELEMETRY_SetValue(TELEM_DSM_TEMP, -12));
    // A plain cast to 8 bits would leave 300 - 256 = 44.
    ASSERT_TRUE(TELEMETRY_SetValue(TELEM_DSM_FADESR, 300));  // limited to its 8 bits
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_DSM_TEMP), -12);
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_DSM_FADESR), 255);
    EXPECT_EQ(TELEMETRY_GetValue(11), 999);
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_ALT), -5);
    EXPECT_FALSE(TELEMETRY_SetValue(11, 1));
    TELEMETRY_SetType(7);  // anything but 1 is DEVO
    EXPECT_EQ(TELEMETRY_Type(), 0);
    EXPECT_FALSE(TELEMETRY_SetValue(10, 1));
}

TEST_F(Telem, NamesAndMaxima)
{
    struct Case {
        int layout, n;
        const char *name, *short_name;
        int max;
    } cases[] = {
        {TELEM_DEVO, 0, "", "None", 0},
        {TELEM_DEVO, 1, "TelemV1", "Volt1", 255},
        {TELEM_DEVO, 7, "TelemT4", "Temp4", 255},
        {TELEM_DEVO, 9, "TelemRPM2", "RPM2", 20000},
        {TELEM_DEVO, 10, "", "", 0},
        {TELEM_DSM, 1, "FadesA", "FadesA", 255},
        {TELEM_DSM, 4, "FadesR", "FadesR", 255},
        {TELEM_DSM, 5, "Loss", "Loss", 255},
        {TELEM_DSM, 6, "Holds", "Holds", 255},
        {TELEM_DSM, 8, "TelemV2", "Volt2", 255},
        {TELEM_DSM, 9, "TelemRPM", "RPM", 20000},
        {TELEM_DSM, 10, "TelemT", "Temp", 255},
        {TELEM_DSM, 36, "", "Latitude", 0},
        {TELEM_DEVO, 40, "", "Time", 0},
        {TELEM_DEVO, 20, "", "", 0},
    };
    for (const Case &c : cases) {
        TELEMETRY_SetType(c.layout);
        char a[16], b[16];
        EXPECT_STREQ(TELEMETRY_Name(a, c.n), c.name) << c.n;
        EXPECT_STREQ(TELEMETRY_ShortName(b, c.n), c.short_name) << c.n;
        EXPECT_EQ(TELEMETRY_GetMaxValue(c.n), c.max) << c.n;
        // Asked by layout, with the other layout live (model files name DSM alarms while
        // DEVO runs): the same names, and the live layout stays.
        int other = c.layout == TELEM_DSM ? TELEM_DEVO : TELEM_DSM;
        TELEMETRY_SetType(other);
        EXPECT_STREQ(TELEMETRY_LayoutName(a, c.n, c.layout), c.name) << c.n;
        EXPECT_STREQ(TELEMETRY_LayoutShortName(b, c.n, c.layout), c.short_name) << c.n;
        EXPECT_EQ(TELEMETRY_Type(), other) << c.n;
    }
}

// An update is marked in the current window and looked for in the current and the previous one, so
// it lasts for the rest of its window plus one whole window.
TEST_F(Telem, UpdatedCountsForFiveToTenSeconds)
{
    TELEMETRY_Alarm();  // opens the first window now
    EXPECT_FALSE(TELEMETRY_IsUpdated(TELEM_UPDATED_ANY));
    TELEMETRY_SetUpdated(TELEM_GPS_LONG);
    TELEMETRY_SetUpdated(200);  // beyond the bits: ignored
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_GPS_LONG));
    EXPECT_FALSE(TELEMETRY_IsUpdated(TELEM_GPS_LAT));
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_UPDATED_ANY));
    alarm_passes(this, 51);  // 5.1 s: the window turned, the bit is in the previous one
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_GPS_LONG));
    // The first turn came at 5100 ms; the next needs more than 5000 ms after it and so falls at
    // 10200 ms, one pass before this ends.
    alarm_passes(this, 52);  // 10.3 s: two windows turned (each a little over 5 s)
    EXPECT_FALSE(TELEMETRY_IsUpdated(TELEM_GPS_LONG));
    EXPECT_FALSE(TELEMETRY_IsUpdated(TELEM_UPDATED_ANY));
}

struct AlarmSetup {
    ServiceTest *t;
    // The flag bit chooses the direction: set for at or below, clear for at or above. It is never
    // cleared here, so an "above" alarm relies on the slot coming from the cleared model.
    void watch(int i, int value_number, u16 threshold, bool at_or_below)
    {
        Model.telem_alarm[i] = (u8)value_number;
        Model.telem_alarm_val[i] = threshold;
        if (at_or_below)
            Model.telem_flags |= 1 << i;
    }
    // Both calls are needed: a stored value without the update mark raises no alarm.
    void feed(int n, s32 v)
    {
        TELEMETRY_SetValue(n, v);
        TELEMETRY_SetUpdated(n);
    }
};

TEST_F(Telem, AlarmNeedsTwoSightingsMoreThan500msApart)
{
    AlarmSetup s{this};
    s.watch(0, TELEM_DEVO_VOLT1, 100, true);  // Volt1 <= 10.0 V
    s.feed(TELEM_DEVO_VOLT1, 100);
    // alarm 0 is examined on every sixth pass: first sighting, then 600 ms later on
    alarm_passes(this, 6);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    alarm_passes(this, 6);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT2));
    advance(20);
    EXPECT_EQ(events(), std::vector<int>{MUSIC_TELEMALARM1});

    s.feed(TELEM_DEVO_VOLT1, 101);  // one sighting above is not enough
    alarm_passes(this, 6);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    s.feed(TELEM_DEVO_VOLT1, 90);   // back in: the off-timing starts afresh
    alarm_passes(this, 6);
    // This is again a first sighting outside the range; the switch-off comes with the second, 600
    // ms later.
    s.feed(TELEM_DEVO_VOLT1, 101);
    alarm_passes(this, 6);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    alarm_passes(this, 6);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
}

TEST_F(Telem, ConfirmationIsTimeNotExaminationCount)
{
    AlarmSetup s{this};
    s.watch(0, TELEM_DEVO_VOLT1, 100, true);
    s.feed(TELEM_DEVO_VOLT1, 80);
    // called every 10 ms, alarm 0 is examined every 60 ms
    auto fast = [this](int calls) {
        for (int i = 0; i < calls; i++) {
            advance(10);
            TELEMETRY_Alarm();
        }
    };
    fast(6);  // first sighting
    // The first sighting fell at 60 ms, and eight more examinations follow up to 480 ms later.
    // Counting sightings would have switched the alarm on at the second; the one 540 ms on is the
    // first past 500 ms.
    fast(48);  // 480 ms later
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    fast(6);  // 540 ms
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
}

TEST_F(Telem, AboveAlarmComparesSigned)
{
    AlarmSetup s{this};
    s.watch(0, TELEM_DEVO_TEMP1, 5, false);  // Temp1 >= 5 C
    // Compared as unsigned, -20 would be a huge number and set the alarm off.
    s.feed(TELEM_DEVO_TEMP1, -20);
    alarm_passes(this, 12);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_TEMP1));
    s.feed(TELEM_DEVO_TEMP1, 5);
    alarm_passes(this, 12);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_TEMP1));
}

TEST_F(Telem, ZeroValueClearsAtOnceAndTimingRestarts)
{
    AlarmSetup s{this};
    s.watch(0, TELEM_DEVO_TEMP1, 60, false);  // Temp1 >= 60 C
    s.feed(TELEM_DEVO_TEMP1, 80);
    alarm_passes(this, 12);
    ASSERT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_TEMP1));
    // Zero counts as no reading, so one examination is enough, without the 500 ms wait of an
    // ordinary switch-off.
    s.feed(TELEM_DEVO_TEMP1, 0);  // sensor gone
    alarm_passes(this, 6);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_TEMP1));
    events();
    // it comes back: one sighting does not switch the alarm on again
    s.feed(TELEM_DEVO_TEMP1, 80);
    alarm_passes(this, 6);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_TEMP1));
    alarm_passes(this, 6);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_TEMP1));
}

TEST_F(Telem, NoTelemetryNoAlarm)
{
    AlarmSetup s{this};
    s.watch(2, TELEM_DEVO_VOLT2, 100, true);
    TELEMETRY_SetValue(TELEM_DEVO_VOLT2, 50);  // stored, but never marked as received
    // Five examinations over 3 s would be plenty to confirm the alarm; the missing update mark
    // alone holds it back.
    alarm_passes(this, 30);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT2));
    EXPECT_TRUE(events().empty());
}

TEST_F(Telem, SoundingAlarmsShareTwoSecondTuneSpacing)
{
    AlarmSetup s{this};
    s.watch(0, TELEM_DEVO_VOLT1, 100, true);
    s.watch(3, TELEM_DEVO_VOLT2, 100, true);
    s.feed(TELEM_DEVO_VOLT1, 50);
    s.feed(TELEM_DEVO_VOLT2, 50);
    std::vector<u32> starts;
    std::vector<int> which;
    for (int pass = 0; pass < 100; pass++) {  // 10 s, updates kept fresh
        // Fed again on each pass, since an update mark can fade before the 10 s are over.
        s.feed(TELEM_DEVO_VOLT1, 50);
        s.feed(TELEM_DEVO_VOLT2, 50);
        advance(100);
        for (int e : events()) {  // the 10 ms fixture tune of the previous pass
            // The tune was started by TELEMETRY_Alarm at the end of the previous pass, 100 ms
            // before the present clock.
            starts.push_back(now - 100);
            which.push_back(e);
        }
        TELEMETRY_Alarm();
    }
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); i++)
        EXPECT_GE(starts[i] - starts[i - 1], 2000u) << "tune " << i;
    // Both alarms must get a turn; the shared spacing may not let one silence the other.
    EXPECT_NE(std::find(which.begin(), which.end(), MUSIC_TELEMALARM1), which.end());
    EXPECT_NE(std::find(which.begin(), which.end(), MUSIC_TELEMALARM1 + 3), which.end());
}
// The three clock limits: a change needs more than 500 ms between sightings, a tune may
// start 2000 ms after the last one, and the window turns after more than 5000 ms.
TEST_F(Telem, AlarmAndWindowTimeLimits)
{
    AlarmSetup s{this};
    s.watch(0, TELEM_DEVO_VOLT1, 100, true);
    // alarm 0 is examined on every sixth call; the clock moves only before that call
    auto examine = [this](u32 ms) {
        // These five calls pass over the other alarms without moving time, so alarm 0 is examined
        // exactly ms after its previous examination.
        for (int k = 0; k < 5; k++)
            TELEMETRY_Alarm();
        advance(ms);
        TELEMETRY_Alarm();
    };
    struct Case {
        u32 gap;
        bool on;
    } cases[] = {{500, false}, {501, true}};
    for (const Case &c : cases) {
        TELEMETRY_ResetAlarms();
        s.feed(TELEM_DEVO_VOLT1, 50);
        examine(0);  // first sighting
        examine(c.gap);
        EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1), c.on) << c.gap;
    }
    advance(20);  // the alarm's first tune has played
    ASSERT_EQ(events(), std::vector<int>{MUSIC_TELEMALARM1});
    // The tune started at the 501 ms examination. 20 + 1979 puts this one at 1999 ms, too early;
    // the extra millisecond would let a tune started too soon be heard and brings the clock to
    // 2000 ms.
    examine(1979);  // 1999 ms after that tune
    advance(1);
    EXPECT_TRUE(events().empty()) << "a tune 1999 ms on";
    examine(0);
    advance(20);
    EXPECT_EQ(events(), std::vector<int>{MUSIC_TELEMALARM1}) << "one tune, 2000 ms on";

    // With a gap of 5000 the call at 5000 ms does not turn the window and the one at 10000 ms
    // does, so the mark is in the previous window and still counts. With 5001 both calls turn it
    // and the mark is gone.
    struct Window {
        u32 gap;
        bool updated;  // after calls at 0, gap and 2 * gap
    } windows[] = {{5000, true}, {5001, false}};
    for (const Window &w : windows) {
        TELEMETRY_ResetAlarms();
        // Marks from the alarm cases or the previous round must not reach the new windows.
        memset(Telemetry.updated, 0, sizeof(Telemetry.updated));
        TELEMETRY_Alarm();  // the first window opens
        TELEMETRY_SetUpdated(TELEM_DEVO_RPM1);
        advance(w.gap);
        TELEMETRY_Alarm();
        advance(w.gap);
        TELEMETRY_Alarm();
        EXPECT_EQ(TELEMETRY_IsUpdated(TELEM_DEVO_RPM1), w.updated) << w.gap;
    }
}

TEST_F(Telem, ScriptCommandStoresAPackedTimeOfAnyYear)
{
    std::string line = "40 " + std::to_string(TELEM_GPS_TIME_PACK(40, 1, 2, 3, 4, 5));
    // The check returns null for a good line and a message otherwise; value 40 is held to 32
    // unsigned bits, value 38 to the signed range ending at 2147483647.
    ASSERT_EQ(SCRIPT_CheckTelemetry(line.c_str()), nullptr);
    SCRIPT_RunTelemetry(line.c_str());
    EXPECT_EQ(text(TELEM_GPS_TIME, 0), "03:04:05 2040-01-02");
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_GPS_TIME));
    EXPECT_NE(SCRIPT_CheckTelemetry("40 4294967296"), nullptr);
    EXPECT_NE(SCRIPT_CheckTelemetry("38 2147483648"), nullptr);  // a signed field
}
}  // namespace
