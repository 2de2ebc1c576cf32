// Writing flight logs.
#include "host/log_writer.h"
#include "config/model.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/settings.h"
#include "host/log_columns.h"
#include "mixer/mixer.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

namespace {
// Appends telemetry, sticks, switches and channels as rows of a CSV file while the radio sends.
// LOGWRITE_Poll drives it: a change of model or telemetry layout closes the file and may open a
// new one through open_log, and a row is written once the clock reaches next_ms. The state is kept
// in the single writer below, where a non-null fh means that logging is running. header and row
// must produce the same fields in the same order, since only the position ties a number to its
// name.
struct Writer {
    FILE *fh;
    std::string path;
    int key = -1;       // model * 2 + layout the file is for; -1 none decided
    bool enabled;       // for that key
    u32 opened_ms, next_ms;
    u32 rows;
    s64 opened_wall_ms;  // local wall time at opening
};
// Static storage starts zeroed, so fh is NULL before the first poll.
Writer writer;

// Values a row holds for each layout, in column order, and their headers.
const u8 devo_values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const u8 dsm_values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const u8 gps_values[] = {TELEM_GPS_ALT, TELEM_GPS_SPEED};

// The reader checks this text with LOGCOL_UnitKnown, so a changed spelling must be one known for
// that kind.
const char *unit_of(LogKind kind)
{
    switch (kind) {
    case LOGK_VOLT: return "(V)";
    case LOGK_TEMP: return "(@C)";
    case LOGK_RPM: return "(rpm)";
    case LOGK_ALT: return "(m)";
    case LOGK_SPEED: return "(m/s)";
    default: return "";
    }
}

s64 wall_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    // Adding the zone's offset, 3600 s at UTC+1, lets date_time use gmtime_r and still print local
    // time.
    return ((s64)ts.tv_sec + tm.tm_gmtoff) * 1000 + ts.tv_nsec / 1000000;
}

// "YYYY-MM-DD,hh:mm:ss.sss" of ms since the epoch (already local).
std::string date_time(s64 ms)
{
    time_t secs = (time_t)(ms / 1000);
    struct tm tm;
    gmtime_r(&secs, &tm);
    char buf[48];
    snprintf(buf, sizeof(buf), "%04d-%02d-%02d,%02d:%02d:%02d.%03d", tm.tm_year + 1900,
             tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, (int)(ms % 1000));
    return buf;
}

// v / 10^decimals with all its decimals.
std::string fixed(s64 v, int decimals)
{
    s64 scale = 1;
    for (int i = 0; i < decimals; i++)
        scale *= 10;
    // The sign is written apart from the digits: -5 with one decimal has the whole part 0, which
    // alone would lose it, and becomes "-0.5".
    s64 a = v < 0 ? -v : v;
    char buf[48];
    if (decimals)
        snprintf(buf, sizeof(buf), "%s%lld.%0*lld", v < 0 ? "-" : "", (long long)(a / scale),
                 decimals, (long long)(a % scale));
    else
        snprintf(buf, sizeof(buf), "%lld", (long long)v);
    return buf;
}

// Scales to the unit named by unit_of: 52 steps of 0.1 V give 5.2, and 1500 mm give 1.500.
std::string value_text(int n, int layout)
{
    s32 v = TELEMETRY_GetValue(n);
    switch (LOGCOL_Kind(n, layout)) {
    case LOGK_VOLT: return fixed(v, 1);
    case LOGK_ALT:
    case LOGK_SPEED: return fixed(v, 3);
    default: return fixed(v, 0);
    }
}

// "YYYY-MM-DD hh:mm:ss" of the packed GPS time, empty when it is no date.
std::string gps_time_text(u32 t)
{
    // The day has five bits and cannot exceed 31, so only its lower end is checked below. A t of 0
    // has day 0 and gives a blank field.
    unsigned s = t & 63, mi = t >> 6 & 63, h = t >> 12 & 31, d = t >> 17 & 31, mo = t >> 22 & 15;
    if (s > 59 || mi > 59 || h > 23 || d < 1 || mo < 1 || mo > 12)
        return "";
    char buf[32];
    snprintf(buf, sizeof(buf), "%04u-%02u-%02u %02u:%02u:%02u", 2000 + (t >> 26), mo, d, h, mi, s);
    return buf;
}

// sizeof equals the number of values only because each one takes a single byte.
void layout_values(int layout, const u8 **values, size_t *count)
{
    *values = layout == TELEM_DSM ? dsm_values : devo_values;
    *count = layout == TELEM_DSM ? sizeof(dsm_values) : sizeof(devo_values);
}

std::string header(int layout)
{
    std::string h = "Date,Time";
    const u8 *values;
    size_t count;
    layout_values(layout, &values, &count);
    char name[16];
    for (size_t i = 0; i < count; i++)
        h += std::string(",") + TELEMETRY_LayoutShortName(name, values[i], layout) +
             unit_of(LOGCOL_Kind(values[i], layout));
    h += ",GPS,Alt(m),GSpd(m/s),GPSTime";
    for (const char *s : {"Rud", "Ele", "Thr", "Ail"})
        h += std::string(",") + s + "(%)";
    for (const char *s : logcol_switch_names)
        h += std::string(",") + s;
    for (int c = 0; c < NUM_OUT_CHANNELS; c++)
        h += ",Ch" + std::to_string(c + 1) + "(%)";
    return h + ",TxBat(V)\n";
}

// A field of a value received lately; blank otherwise (the replay keeps the value).
std::string received(int n, const std::string &text) { return TELEMETRY_IsUpdated(n) ? text : ""; }

std::string row(u32 now, int layout)
{
    // Time is the wall time at opening plus the clock's progress since, so a changed system clock
    // does not make rows jump. The unsigned difference stays right when now wraps.
    std::string r = date_time(writer.opened_wall_ms + (u32)(now - writer.opened_ms));
    const u8 *values;
    size_t count;
    layout_values(layout, &values, &count);
    for (size_t i = 0; i < count; i++)
        r += "," + received(values[i], value_text(values[i], layout));
    char pos[64];
    snprintf(pos, sizeof(pos), "%.7f %.7f", Telemetry.gps.latitude / 3600000.0,
             Telemetry.gps.longitude / 3600000.0);
    // Nested so that the field is blank unless both latitude and longitude are recent.
    r += "," + received(TELEM_GPS_LAT, received(TELEM_GPS_LONG, pos));
    for (u8 n : gps_values)
        r += "," + received(n, value_text(n, layout));
    r += "," + received(TELEM_GPS_TIME, gps_time_text(Telemetry.gps.time));
    // sticks in the log's order Rud Ele Thr Ail; raw[1..4] are AIL ELE THR RUD
    for (int s : {4, 2, 3, 1})
        r += "," + fixed(raw[s], 2);
    for (int s = 0; s < 4; s++)  // position 1 of HOLD, AIL DR, ELE DR, FMODE
        r += raw[6 + 2 * s] > 0 ? ",1" : ",-1";
    // Full scale is 10000, so two decimals give percent: 100.00.
    for (int c = 0; c < NUM_OUT_CHANNELS; c++)
        r += "," + fixed(Channels[c], 2);
    return r + "," + fixed(PWR_ReadVoltage(), 3) + "\n";
}

bool wanted(int model)
{
    // The general setting is the default for the model's own: with enabled at 1 and model3 at 0,
    // model 3 alone is not logged.
    int all = SETTINGS_GetInt("log", "enabled", 0);
    return SETTINGS_GetInt("log", ("model" + std::to_string(model)).c_str(), all) != 0;
}

// Leaves writer.key alone, so after a failed write the poll does not open another file for the
// same model and layout.
void close_log(void)
{
    if (writer.fh)
        fclose(writer.fh);
    writer.fh = NULL;
    writer.path.clear();
}

// Expects writer.fh to be NULL, which the poll ensures by calling close_log first; otherwise the
// loop would not open a new file.
void open_log(int model, int layout, u32 now)
{
    std::string folder = SETTINGS_DataPath(LOGWRITE_FOLDER);
    mkdir(folder.c_str(), 0755);
    writer.opened_wall_ms = wall_ms();
    std::string stamp = date_time(writer.opened_wall_ms);  // "YYYY-MM-DD,hh:mm:ss.sss"
    // Picks the digits out of the stamp by position: model 3 at 2024-05-06,07:08:09 gives
    // model3-20240506-070809.
    std::string base = folder + "/model" + std::to_string(model) + "-" + stamp.substr(0, 4) +
                       stamp.substr(5, 2) + stamp.substr(8, 2) + "-" + stamp.substr(11, 2) +
                       stamp.substr(14, 2) + stamp.substr(17, 2);
    // Mode x makes fopen fail on an existing file; the names ending in -2 to -99 are then tried.
    for (int i = 1; i < 100 && !writer.fh; i++) {
        writer.path = base + (i > 1 ? "-" + std::to_string(i) : "") + ".csv";
        writer.fh = fopen(writer.path.c_str(), "wx");  // never over an earlier flight
    }
    if (!writer.fh) {
        CONSOLE_Printf("log: cannot write in '%s'\n", folder.c_str());
        writer.path.clear();
        return;
    }
    // next_ms is rounded up to a multiple of the interval: if that is 100, 1234 gives 1300, while
    // 1300 stays, as the outer remainder turns 100 into 0.
    writer.opened_ms = now;
    // rows at whole tenths of the clock: scripts know when they come
    writer.next_ms = now + (LOGWRITE_INTERVAL_MS - now % LOGWRITE_INTERVAL_MS) % LOGWRITE_INTERVAL_MS;
    writer.rows = 0;
    fputs(header(layout).c_str(), writer.fh);
    fflush(writer.fh);
}
}  // namespace

void LOGWRITE_Poll(void)
{
    // A file already open stays open meanwhile, and later rows continue in it if the key is still
    // the same.
    if (Model.protocol == PROTOCOL_NONE || !(PROTOCOL_State() & PROTO_READY))
        return;  // the radio does not send
    int model = CONFIG_GetCurrentModel(), layout = TELEMETRY_Type();
    // Distinct for each pair as long as layout is 0 or 1.
    int key = model * 2 + layout;
    u32 now = CLOCK_getms();
    // Settings are read only on a change of key, and a failed open is not tried again at each
    // poll.
    if (key != writer.key) {
        close_log();
        writer.key = key;
        writer.enabled = wanted(model);
        if (writer.enabled)
            open_log(model, layout, now);
    }
    if (!writer.fh || (s32)(now - writer.next_ms) < 0)
        return;
    std::string r = row(now, layout);
    // Flushing each row keeps it from being lost in the buffer if the program ends abruptly.
    if (fputs(r.c_str(), writer.fh) < 0 || fflush(writer.fh) != 0) {
        CONSOLE_Printf("log: cannot write '%s'; logging stops\n", writer.path.c_str());
        close_log();
        return;
    }
    writer.rows++;
    // Skips the times missed: with an interval of 100, next_ms 1300 and now 1570 lead to 1600, so
    // a late poll writes one row, not three.
    while ((s32)(now - writer.next_ms) >= 0)
        writer.next_ms += LOGWRITE_INTERVAL_MS;
}

void LOGWRITE_Print(void)
{
    if (writer.fh)
        CONSOLE_Printf("log: %s, %u rows\n", writer.path.c_str(), (unsigned)writer.rows);
    else
        CONSOLE_Printf("log: none\n");
}

void LOGWRITE_Reset(void)
{
    // Must come before the assignment, which overwrites fh. The key returns to -1, so the next
    // poll with the radio sending reads the settings afresh.
    close_log();
    writer = Writer();
}
