// Telemetry record, value names and texts, the update window and the telemetry alarms.
#include "services/telemetry.h"
#include "core/clock.h"
#include "core/model.h"
#include "services/music.h"
#include <stdio.h>
#include <string.h>

// Keeps the latest received values in one global record and turns them into numbers, names, texts
// and alarm tunes. A flag in the record selects the DSM or Devo layout, and with it the meaning of
// the low value numbers; GPS numbers mean the same in both. Storing a value does not mark it
// fresh: TELEMETRY_SetUpdated does that separately. TELEMETRY_Alarm has to be called regularly,
// because it alone ages the freshness marks and moves the alarms on, one alarm per call.
struct Telemetry Telemetry;

#define UPDATE_WINDOW_MS 5000   // a value counts as fresh for 5..10 s after it arrived
#define ALARM_CONFIRM_MS 500    // an alarm changes after two sightings this far apart
#define ALARM_SPACING_MS 2000   // at most one telemetry alarm tune per 2 s

static u8 alarm;                              // bit i: alarm i is sounding
static u32 alarm_duration[NUM_TELEM_ALARMS];  // ms when alarm i's change was first seen, 0 = none
static u32 alarm_time;                        // ms when the last alarm tune started
static u8 telem_idx;                          // 0..5, alarm examined by the last call
static u8 last_updated[TELEM_NUM_UPDATED];    // update bits of the previous window
static u32 last_time;                         // ms, start of the current window

enum ValueKind { KIND_NONE, KIND_VOLT, KIND_TEMP, KIND_NUMBER };

struct ValueDesc {
    const char *name;
    const char *short_name;
    u8 kind;  // enum ValueKind
    u16 max;  // alarm threshold bound
};

// Layout-specific values 0..10.
#define NUM_LAYOUT_VALUES 11
// The row index is the value number, so rows must stay in numbering order. The last row only pads
// this table to the length of the DSM one, which lets value_in use one bound for both.
static const struct ValueDesc devo_values[NUM_LAYOUT_VALUES] = {
    {"", "None", KIND_NONE, 0},
    {"TelemV1", "Volt1", KIND_VOLT, 255},
    {"TelemV2", "Volt2", KIND_VOLT, 255},
    {"TelemV3", "Volt3", KIND_VOLT, 255},
    {"TelemT1", "Temp1", KIND_TEMP, 255},
    {"TelemT2", "Temp2", KIND_TEMP, 255},
    {"TelemT3", "Temp3", KIND_TEMP, 255},
    {"TelemT4", "Temp4", KIND_TEMP, 255},
    {"TelemRPM1", "RPM1", KIND_NUMBER, 20000},
    {"TelemRPM2", "RPM2", KIND_NUMBER, 20000},
    {"", "", KIND_NONE, 0},
};
static const struct ValueDesc dsm_values[NUM_LAYOUT_VALUES] = {
    {"", "None", KIND_NONE, 0},
    {"FadesA", "FadesA", KIND_NUMBER, 255},
    {"FadesB", "FadesB", KIND_NUMBER, 255},
    {"FadesL", "FadesL", KIND_NUMBER, 255},
    {"FadesR", "FadesR", KIND_NUMBER, 255},
    {"Loss", "Loss", KIND_NUMBER, 255},
    {"Holds", "Holds", KIND_NUMBER, 255},
    {"TelemV1", "Volt1", KIND_VOLT, 255},
    {"TelemV2", "Volt2", KIND_VOLT, 255},
    {"TelemRPM", "RPM", KIND_NUMBER, 20000},
    {"TelemT", "Temp", KIND_TEMP, 255},
};
static const char *const gps_short_names[] = {"Latitude", "Longitude", "Altitude", "Speed",
                                              "Time"};

static int is_dsm(const struct Telemetry *t) { return t->flags & TELEMFLAG_DSM; }

// Layout value n (1..10) of a layout, or NULL for GPS and unknown numbers.
static const struct ValueDesc *value_in(int n, int layout)
{
    // Number 0 passes as well and gives the "None" row, which has no kind and a bound of 0.
    if (n < 0 || n >= NUM_LAYOUT_VALUES)
        return NULL;
    return layout == TELEM_DSM ? &dsm_values[n] : &devo_values[n];
}

static const struct ValueDesc *layout_value(int n) { return value_in(n, TELEMETRY_Type()); }

// Only the flag changes; stored values are not converted. Set the type before storing or reading
// layout values.
void TELEMETRY_SetType(int type)
{
    if (type == TELEM_DSM)
        Telemetry.flags |= TELEMFLAG_DSM;
    else
        Telemetry.flags &= ~TELEMFLAG_DSM;
}

int TELEMETRY_Type(void) { return is_dsm(&Telemetry) ? TELEM_DSM : TELEM_DEVO; }

static s32 gps_value(const struct Telemetry *t, int n)
{
    switch (n) {
    case TELEM_GPS_LAT: return t->gps.latitude;
    case TELEM_GPS_LONG: return t->gps.longitude;
    case TELEM_GPS_ALT: return t->gps.altitude;
    case TELEM_GPS_SPEED: return t->gps.velocity;
    default: return (s32)t->gps.time;
    }
}

// Expects n already checked by _TELEMETRY_GetValue, since any number not matched here reads as the
// temperature. The index arithmetic needs the fades, and likewise the two voltages, to be numbered
// consecutively.
static s32 dsm_value(const struct TelemetryDsm *d, int n)
{
    if (n <= TELEM_DSM_FADESR)
        return d->fades[n - TELEM_DSM_FADESA];
    switch (n) {
    case TELEM_DSM_FRAMELOSS: return d->frameloss;
    case TELEM_DSM_HOLDS: return d->holds;
    case TELEM_DSM_VOLT1:
    case TELEM_DSM_VOLT2: return d->volt[n - TELEM_DSM_VOLT1];
    case TELEM_DSM_RPM: return d->rpm;
    default: return d->temp;
    }
}

// The tests run in ascending order, so each needs only an upper bound: a number that gets past the
// voltages and temperatures must be an RPM.
static s32 devo_value(const struct TelemetryDevo *d, int n)
{
    if (n <= TELEM_DEVO_VOLT3)
        return d->volt[n - TELEM_DEVO_VOLT1];
    if (n <= TELEM_DEVO_TEMP4)
        return d->temp[n - TELEM_DEVO_TEMP1];
    return d->rpm[n - TELEM_DEVO_RPM1];
}

// GPS numbers are tested first because they are valid in both layouts. A number outside the layout
// reads as 999 under DSM and as 0 under Devo.
s32 _TELEMETRY_GetValue(const struct Telemetry *t, int n)
{
    if (n >= TELEM_GPS_LAT && n <= TELEM_GPS_LAST)
        return gps_value(t, n);
    if (is_dsm(t))
        return n >= 1 && n <= TELEM_DSM_LAST ? dsm_value(&t->dsm, n) : 999;
    return n >= 1 && n <= TELEM_DEVO_LAST ? devo_value(&t->devo, n) : 0;
}

s32 TELEMETRY_GetValue(int n) { return _TELEMETRY_GetValue(&Telemetry, n); }

char *TELEMETRY_GetValueStr(char *buffer, int n)
{
    return TELEMETRY_GetValueStrByValue(buffer, n, TELEMETRY_GetValue(n));
}

// Texts of signed fixed-point values carry the sign once, in front ("-12.345m").
static const char *sign_of(s64 v) { return v < 0 ? "-" : ""; }
// Works in 64 bits because the lowest s32 value has no positive counterpart in 32 bits.
static s64 abs64(s64 v) { return v < 0 ? -v : v; }

// The value is in thousandths of an arc second, 3600000 to the degree: 163815250 gives "045 30
// 15.250".
static void position_str(char *buffer, s32 value)
{
    s64 v = abs64(value);
    sprintf(buffer, "%s%03d %02d %02d.%03d", sign_of(value), (int)(v / 3600000),
            (int)(v % 3600000 / 60000), (int)(v % 3600000 % 60000 / 1000), (int)(v % 1000));
}

static void altitude_str(char *buffer, s32 value)
{
    // 64-bit: feet of a large altitude overflow 32 bits
    int feet = Transmitter.telem_flags & TELEMUNIT_FEET;
    // Multiplies before dividing to keep the precision: 12345 (12.345 m) becomes 40491 and prints
    // as "40.491ft".
    s64 x = feet ? (s64)value * 328 / 100 : value;
    sprintf(buffer, "%s%d.%03d%s", sign_of(x), (int)(abs64(x) / 1000), (int)(abs64(x) % 1000),
            feet ? "ft" : "m");
}

static void speed_str(char *buffer, s32 value)
{
    if (Transmitter.telem_flags & TELEMUNIT_FEET) {
        // Turns thousandths of a metre per second into hundredths of a mile per hour: 10000
        // becomes 2237, printed as "22.37mph".
        s64 x = (s64)value * 2237 / 10000;
        sprintf(buffer, "%s%d.%02dmph", sign_of(x), (int)(abs64(x) / 100), (int)(abs64(x) % 100));
    } else {
        sprintf(buffer, "%s%d.%03dm/s", sign_of(value), (int)(abs64(value) / 1000),
                (int)(abs64(value) % 1000));
    }
}

static void time_str(char *buffer)
{
    // The packed time holds, from the lowest bit, seconds (6 bits), minutes (6), hours (5), day
    // (5), month (4) and years since 2000 (6). It is shifted as unsigned, since from 2032 on the
    // top bit is set and a signed shift would give a negative year.
    u32 t = Telemetry.gps.time;
    sprintf(buffer, "%02d:%02d:%02d %04d-%02d-%02d", (int)((t >> 12) & 31), (int)((t >> 6) & 63),
            (int)(t & 63), (int)(2000 + (t >> 26)), (int)((t >> 22) & 15), (int)((t >> 17) & 31));
}

static void layout_str(char *buffer, int n, s32 value)
{
    const struct ValueDesc *d = layout_value(n);
    switch (d ? d->kind : (u8)KIND_NONE) {
    case KIND_VOLT:
        // Voltages are in tenths: 111 prints as "11.1V".
        sprintf(buffer, "%d.%dV", (int)(value / 10), (int)(value % 10));
        break;
    case KIND_TEMP:
        // Zero stands for no reading. For Fahrenheit the 32 degree offset is added as 160 before
        // the division by 5, so 25 gives 385 / 5 = 77.
        if (value == 0)
            strcpy(buffer, "----");
        else if (Transmitter.telem_flags & TELEMUNIT_FAREN)
            sprintf(buffer, "%dF", (int)(((s64)value * 9 + 160) / 5));
        else
            sprintf(buffer, "%dC", (int)value);
        break;
    case KIND_NUMBER:
        sprintf(buffer, "%d", (int)value);
        break;
    default:
        if (is_dsm(&Telemetry))
            strcpy(buffer, "Unknown");
        break;
    }
}

char *TELEMETRY_GetValueStrByValue(char *buffer, int n, s32 value)
{
    switch (n) {
    case TELEM_GPS_LAT:
    case TELEM_GPS_LONG: position_str(buffer, value); break;
    case TELEM_GPS_ALT: altitude_str(buffer, value); break;
    case TELEM_GPS_SPEED: speed_str(buffer, value); break;
    case TELEM_GPS_TIME: time_str(buffer); break;
    default: layout_str(buffer, n, value); break;
    }
    return buffer;
}

const char *TELEMETRY_Name(char *buffer, int n) { return TELEMETRY_LayoutName(buffer, n, TELEMETRY_Type()); }

const char *TELEMETRY_ShortName(char *buffer, int n)
{
    return TELEMETRY_LayoutShortName(buffer, n, TELEMETRY_Type());
}

// GPS numbers have no long name and give an empty string; only the short-name lookup knows them.
const char *TELEMETRY_LayoutName(char *buffer, int n, int layout)
{
    const struct ValueDesc *d = value_in(n, layout);
    strcpy(buffer, d ? d->name : "");
    return buffer;
}

const char *TELEMETRY_LayoutShortName(char *buffer, int n, int layout)
{
    const struct ValueDesc *d = value_in(n, layout);
    if (d)
        strcpy(buffer, d->short_name);
    else if (n >= TELEM_GPS_LAT && n <= TELEM_GPS_LAST)
        strcpy(buffer, gps_short_names[n - TELEM_GPS_LAT]);
    else
        buffer[0] = '\0';
    return buffer;
}

// GPS and unknown numbers have no table row and give 0.
int TELEMETRY_GetMaxValue(int n)
{
    const struct ValueDesc *d = layout_value(n);
    return d ? d->max : 0;
}

void TELEMETRY_SetUpdated(int n)
{
    // Eight values share a byte: number 10 is bit 2 of byte 1. Numbers outside the array are
    // ignored.
    if (n >= 0 && n < TELEM_NUM_UPDATED * 8)
        Telemetry.updated[n / 8] |= (u8)(1 << (n % 8));
}

bool TELEMETRY_IsUpdated(int n)
{
    // This number asks about the whole record rather than one bit, so it is handled before the
    // range check.
    if (n == TELEM_UPDATED_ANY) {
        for (int i = 0; i < TELEM_NUM_UPDATED; i++)
            if (Telemetry.updated[i] | last_updated[i])
                return true;
        return false;
    }
    if (n < 0 || n >= TELEM_NUM_UPDATED * 8)
        return false;
    return (Telemetry.updated[n / 8] | last_updated[n / 8]) & (1 << (n % 8));
}

// A mark moves to last_updated at one turn and is overwritten at the next. One set just before a
// turn therefore lasts about one window, and one set just after a turn about two.
static void turn_window(u32 now)
{
    if ((u32)(now - last_time) <= UPDATE_WINDOW_MS)
        return;
    last_time = now;
    memcpy(last_updated, Telemetry.updated, sizeof(last_updated));
    memset(Telemetry.updated, 0, sizeof(Telemetry.updated));
}

static void alarm_step(u8 i, u32 now)
{
    u8 bit = (u8)(1 << i);
    // An unassigned alarm slot reads as 0 and so takes the silent path below.
    s32 v = Model.telem_alarm[i] ? TELEMETRY_GetValue(Model.telem_alarm[i]) : 0;
    if (v == 0 || !TELEMETRY_IsUpdated(TELEM_UPDATED_ANY)) {
        // a missing value silences at once; timing starts afresh when it comes back
        alarm &= ~bit;
        alarm_duration[i] = 0;
        return;
    }
    s32 t = Model.telem_alarm_val[i];
    // The alarm's flag bit chooses the direction: set means at or below the threshold, clear means
    // at or above it. A value equal to the threshold meets both.
    int holds = (Model.telem_flags & bit) ? v <= t : v >= t;
    int sounding = (alarm & bit) != 0;
    // Start and end of an alarm are confirmed alike. If the disagreement is first seen at 1000 ms,
    // a look at 1500 changes nothing, while one at 1501 or later flips the bit.
    if (holds != sounding) {
        if (alarm_duration[i] == 0) {
            alarm_duration[i] = now;
        } else if ((u32)(now - alarm_duration[i]) > ALARM_CONFIRM_MS) {
            alarm_duration[i] = 0;
            alarm ^= bit;
        }
    } else {
        // Agreement cancels a pending change, so a brief spike must start its timing over.
        alarm_duration[i] = 0;
    }
    // alarm_time is shared by all alarms, so a tune for one also delays the others.
    if ((alarm & bit) && (u32)(now - alarm_time) >= ALARM_SPACING_MS) {
        alarm_time = now;
        MUSIC_Play(MUSIC_TELEMALARM1 + i);
    }
}

void TELEMETRY_Alarm(void)
{
    u32 now = CLOCK_getms();
    // The window turns first, so the alarm step judges freshness by the current marks.
    turn_window(now);
    telem_idx = (u8)((telem_idx + 1) % NUM_TELEM_ALARMS);
    alarm_step(telem_idx, now);
}

bool TELEMETRY_HasAlarm(int n)
{
    // Several alarms may watch the same value; one that is sounding is enough.
    for (int i = 0; i < NUM_TELEM_ALARMS; i++)
        if (Model.telem_alarm[i] == n && (alarm & (1 << i)))
            return true;
    return false;
}

// Marks in Telemetry.updated are kept, so a value that has just arrived still counts as fresh.
void TELEMETRY_ResetAlarms(void)
{
    alarm = 0;
    memset(alarm_duration, 0, sizeof(alarm_duration));
    alarm_time = 0;
    telem_idx = 0;
    memset(last_updated, 0, sizeof(last_updated));
    last_time = 0;
}

static s32 clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

static int set_gps(int n, s32 value)
{
    struct TelemetryGps *g = &Telemetry.gps;
    switch (n) {
    case TELEM_GPS_LAT: g->latitude = value; break;
    case TELEM_GPS_LONG: g->longitude = value; break;
    case TELEM_GPS_ALT: g->altitude = value; break;
    case TELEM_GPS_SPEED: g->velocity = value; break;
    // The time is a bit pattern, so it is cast, not clamped.
    default: g->time = (u32)value; break;
    }
    return 1;
}

static int set_dsm(int n, s32 value)
{
    struct TelemetryDsm *d = &Telemetry.dsm;
    // Clamping pins an oversized value at the field's limit: 300 is stored as 255, where a bare
    // cast would leave 44.
    if (n <= TELEM_DSM_FADESR)
        d->fades[n - TELEM_DSM_FADESA] = (u8)clamp(value, 0, 255);
    else if (n == TELEM_DSM_FRAMELOSS)
        d->frameloss = (u8)clamp(value, 0, 255);
    else if (n == TELEM_DSM_HOLDS)
        d->holds = (u8)clamp(value, 0, 255);
    else if (n <= TELEM_DSM_VOLT2)
        d->volt[n - TELEM_DSM_VOLT1] = (u16)clamp(value, 0, 65535);
    else if (n == TELEM_DSM_RPM)
        d->rpm = (u16)clamp(value, 0, 65535);
    else
        d->temp = (s16)clamp(value, -32768, 32767);
    return 1;
}

// As in set_dsm, the final branch takes whatever is left, so n must have been checked by
// TELEMETRY_SetValue.
static int set_devo(int n, s32 value)
{
    struct TelemetryDevo *d = &Telemetry.devo;
    if (n <= TELEM_DEVO_VOLT3)
        d->volt[n - TELEM_DEVO_VOLT1] = (u16)clamp(value, 0, 65535);
    else if (n <= TELEM_DEVO_TEMP4)
        d->temp[n - TELEM_DEVO_TEMP1] = (s16)clamp(value, -32768, 32767);
    else
        d->rpm[n - TELEM_DEVO_RPM1] = (u16)clamp(value, 0, 65535);
    return 1;
}

int TELEMETRY_SetValue(int n, s32 value)
{
    if (n >= TELEM_GPS_LAT && n <= TELEM_GPS_LAST)
        return set_gps(n, value);
    // The same number names different fields: 1 is FadesA under DSM and the first voltage under
    // Devo. A number beyond the current layout is refused with 0 and nothing is stored.
    int last = is_dsm(&Telemetry) ? (int)TELEM_DSM_LAST : (int)TELEM_DEVO_LAST;
    if (n < 1 || n > last)
        return 0;
    return is_dsm(&Telemetry) ? set_dsm(n, value) : set_devo(n, value);
}
