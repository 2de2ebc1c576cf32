// Received telemetry: the global record the protocols fill, value numbers, names, text
// formats, the recently-updated window and the six telemetry alarms of a model.
#pragma once
#include "core/common.h"

// Value numbers (0 = none). 1..10 depend on the layout, GPS values are common.
enum {
    TELEM_DEVO_VOLT1 = 1, TELEM_DEVO_VOLT2, TELEM_DEVO_VOLT3,
    TELEM_DEVO_TEMP1, TELEM_DEVO_TEMP2, TELEM_DEVO_TEMP3, TELEM_DEVO_TEMP4,
    TELEM_DEVO_RPM1, TELEM_DEVO_RPM2,
    TELEM_DEVO_LAST = TELEM_DEVO_RPM2,
};
enum {
    TELEM_DSM_FADESA = 1, TELEM_DSM_FADESB, TELEM_DSM_FADESL, TELEM_DSM_FADESR,
    TELEM_DSM_FRAMELOSS, TELEM_DSM_HOLDS,
    TELEM_DSM_VOLT1, TELEM_DSM_VOLT2, TELEM_DSM_RPM, TELEM_DSM_TEMP,
    TELEM_DSM_LAST = TELEM_DSM_TEMP,
};
enum {
    TELEM_GPS_LAT = 36, TELEM_GPS_LONG, TELEM_GPS_ALT, TELEM_GPS_SPEED, TELEM_GPS_TIME,
    TELEM_GPS_LAST = TELEM_GPS_TIME,
};
#define TELEM_UPDATED_ANY 255  // TELEMETRY_IsUpdated: any value at all
#define TELEM_NUM_UPDATED 6    // bytes of update bits (values 0..47)

enum { TELEM_DEVO = 0, TELEM_DSM = 1 };  // layouts (TELEMETRY_SetType)
#define TELEMFLAG_DSM 0x01                 // Telemetry.flags bit 0

struct TelemetryDevo {
    u16 volt[3];  // 0.1 V
    s16 temp[4];  // degC, 0 = no sensor
    u16 rpm[2];   // 1/min
};
struct TelemetryDsm {
    u8 fades[4];  // fade counters of receivers A, B, L, R
    u8 frameloss;
    u8 holds;
    u16 volt[2];  // 0.1 V
    u16 rpm;      // 1/min
    s16 temp;     // degC
};
struct TelemetryGps {
    s32 latitude;   // ms of arc, negative south
    s32 longitude;  // ms of arc, negative west
    s32 altitude;   // mm
    s32 velocity;   // mm/s
    u32 time;       // sec bits 0..5, min 6..11, hour 12..16, day 17..21, month 22..25,
                    // year - 2000 bits 26..31
};
struct Telemetry {
    union {  // selected by flags bit 0
        struct TelemetryDevo devo;
        struct TelemetryDsm dsm;
    };
    struct TelemetryGps gps;
    u16 flags;                      // TELEMFLAG_DSM
    u8 updated[TELEM_NUM_UPDATED];  // bit n % 8 of byte n / 8: value n arrived this window
};
extern struct Telemetry Telemetry;

// Packs a GPS time as gps.time stores it.
#define TELEM_GPS_TIME_PACK(y, mo, d, h, mi, s) \
    (((u32)(y) << 26) | (((u32)(mo) & 15) << 22) | (((u32)(d) & 31) << 17) | \
     (((u32)(h) & 31) << 12) | (((u32)(mi) & 63) << 6) | ((u32)(s) & 63))

// Layout: 1 selects DSM, anything else DEVO. TELEMETRY_Type returns 1 for DSM, 0 for DEVO.
void TELEMETRY_SetType(int type);
int TELEMETRY_Type(void);

// Value n of the current layout: GPS 36..40; DEVO 1..9 (others 0); DSM 1..10 (others 999).
s32 TELEMETRY_GetValue(int n);
// The same on a stored copy of the record (pages compare snapshots).
s32 _TELEMETRY_GetValue(const struct Telemetry *t, int n);
// Value texts; buffers of at least 24 bytes. A DEVO number without a value leaves the
// buffer unchanged.
char *TELEMETRY_GetValueStr(char *buffer, int n);
char *TELEMETRY_GetValueStrByValue(char *buffer, int n, s32 value);
// Names for the main-page boxes and layouts, short names for alarms and the model file;
// buffers of at least 12 bytes. Unknown numbers give the empty text.
const char *TELEMETRY_Name(char *buffer, int n);
const char *TELEMETRY_ShortName(char *buffer, int n);
// The same for a given layout (TELEM_DEVO, TELEM_DSM), whatever the live one is.
const char *TELEMETRY_LayoutName(char *buffer, int n, int layout);
const char *TELEMETRY_LayoutShortName(char *buffer, int n, int layout);
// Upper bound of an alarm threshold for value n (0 = not an alarm source).
int TELEMETRY_GetMaxValue(int n);

// Stores value n of the current layout, limited to its field's range; 0 if the layout has
// no value n. For the headless runner and tests (protocols write the fields directly).
int TELEMETRY_SetValue(int n, s32 value);

// Protocols (from the tick): value n arrived. Numbers above 47 are ignored.
void TELEMETRY_SetUpdated(int n);
// Whether value n arrived in this or the previous 5 s window; TELEM_UPDATED_ANY: any value.
bool TELEMETRY_IsUpdated(int n);

// Every 100 ms from the main loop: turns the update window, then examines one alarm
// (they take turns) and plays its tune while it sounds, at most one tune every 2 s.
void TELEMETRY_Alarm(void);
// Whether a sounding alarm watches value n.
bool TELEMETRY_HasAlarm(int n);
// Test fixtures: forget the alarm and window state, as at start-up.
void TELEMETRY_ResetAlarms(void);
