// Headless script commands of the transmitter services.
#include "host/service_commands.h"
#include "core/console.h"
#include "emu/devices.h"
#include "emu/sound.h"
#include "host/script.h"
#include "services/telemetry.h"
#include <stdlib.h>

namespace {

// Returns the end of the digits, so callers must still look at what follows the number.
const char *parse_s32(const char *s, long long *out)
{
    return SCRIPT_ParseNumber(s, INT32_MIN, INT32_MAX, out);
}

// The packed GPS time is unsigned: years from 2032 on set its top bit.
long long value_max(long long n) { return n == TELEM_GPS_TIME ? UINT32_MAX : INT32_MAX; }

// Accepts the numbers of either layout; whether the active one has the value shows only when the
// command runs.
int is_value_number(long long n)
{
    return (n >= 1 && n <= TELEM_DSM_LAST) || (n >= TELEM_GPS_LAT && n <= TELEM_GPS_LAST);
}
}  // namespace

const char *SCRIPT_CheckPrintSound(const char *args)
{
    return *args ? "unexpected argument" : NULL;
}

void SCRIPT_RunPrintSound(const char *)
{
    // Static, so the array does not sit on the stack.
    static struct RecordedNote notes[SOUND_MAX_RECORDED];
    int n = SOUND_TakeRecorded(notes, SOUND_MAX_RECORDED);
    CONSOLE_Printf("sound:\n");
    for (int i = 0; i < n; i++)
        CONSOLE_Printf("%u %u\n", (unsigned)notes[i].frequency, (unsigned)notes[i].duration);
}

const char *SCRIPT_CheckTelemetry(const char *args)
{
    long long n, v;
    const char *p = parse_s32(args, &n);
    if (!p || *p != ' ' || !is_value_number(n))
        return "telemetry needs a value number (1..10, 36..40) and a value";
    // Exactly one blank may separate the numbers: the value starts at p + 1 and SCRIPT_ParseNumber
    // takes no blanks.
    p = SCRIPT_ParseNumber(p + 1, INT32_MIN, value_max(n), &v);
    if (!p || *p)
        return "telemetry value is not a whole number";
    return NULL;
}

void SCRIPT_RunTelemetry(const char *args)
{
    char *end;
    long n = strtol(args, &end, 10);
    long long v = strtoll(end, NULL, 10);
    // Going through u32 keeps the 32 bits of a large GPS time: 4294967295 is stored as -1.
    if (!SCRIPT_SetTelemetry((int)n, (s32)(u32)v))
        CONSOLE_Printf("telemetry: no value %ld in the %s layout\n", n,
                       TELEMETRY_Type() == TELEM_DSM ? "DSM" : "DEVO");
}

// The value is marked updated only after it was stored, so a number the layout lacks leaves no
// mark.
int SCRIPT_SetTelemetry(int n, s32 value)
{
    if (!TELEMETRY_SetValue(n, value))
        return 0;
    TELEMETRY_SetUpdated(n);
    return 1;
}

// The range is that of u16, so the cast in SCRIPT_RunBattery loses nothing.
const char *SCRIPT_CheckBattery(const char *args)
{
    long long v;
    const char *p = parse_s32(args, &v);
    if (!p || *p || v < 0 || v > 65535)
        return "battery needs a voltage in millivolts (0..65535)";
    return NULL;
}

void SCRIPT_RunBattery(const char *args) { EMU_SetBatteryVoltage((u16)strtol(args, NULL, 10)); }
