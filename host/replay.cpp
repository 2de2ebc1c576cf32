// Flight log replay on the firmware's clock (virtual in headless runs, real in the window).
#include "host/replay.h"
#include "core/clock.h"
#include "core/console.h"
#include "emu/devices.h"
#include "emu/emu.h"
#include "emu/settings.h"
#include "host/log_reader.h"
#include "host/options.h"
#include "host/service_commands.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include <ctype.h>
#include <string.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Plays a parsed flight log against the firmware's clock. REPLAY_Start loads it and notes the
// start time, then REPLAY_Poll passes each row that is due to play_row, which sends telemetry
// through set_value and, if asked, inputs through play_input. Values set are also kept in held,
// and REPLAY_AfterTick writes them back after the tick until the log ends or the telemetry layout
// changes. REPLAY_StartWhenReady only stores a request, which REPLAY_Poll carries out once the
// protocol is ready.
struct Replay {
    bool loaded, running;
    bool inputs;               // sticks, switches and the battery too
    std::string file;
    FlightLog log;
    size_t next;               // row to play next
    u32 start_ms, speed_milli;
    std::vector<u8> layout_reported;  // per column: bit L = its missing value in layout L told
};
Replay replay;
std::string waiting_file;  // REPLAY_StartWhenReady
u32 waiting_speed;
bool waiting_inputs;

// The values the replay played last, which the tick puts back (bit n of held_mask).
s32 held[TELEM_GPS_LAST + 1];
// One bit per telemetry number, so TELEM_GPS_LAST must stay below 64.
u64 held_mask;
int held_layout;

void hold(int n, s32 v)
{
    // The same number can mean another value in another layout, so a change of layout drops
    // everything held so far.
    if (held_layout != TELEMETRY_Type()) {
        held_mask = 0;
        held_layout = TELEMETRY_Type();
    }
    held[n] = v;
    held_mask |= 1ull << n;
}

void set_value(int n, s64 v)
{
    // Values outside s32 are clamped, except the GPS time, which uses all 32 bits unsigned:
    // 3000000000 is stored as the bit pattern of -1294967296 instead of being cut to 2147483647.
    s32 value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (s32)v;
    if (n == TELEM_GPS_TIME)
        value = (s32)(u32)(v < 0 ? 0 : v > UINT32_MAX ? UINT32_MAX : v);
    // Holds what the telemetry reads back, not the value passed in, so REPLAY_AfterTick compares
    // like with like.
    if (SCRIPT_SetTelemetry(n, value))
        hold(n, TELEMETRY_GetValue(n));
}

// The switches as the log names them (SwHOLD ...) and as the emulated hardware does.
const char *const switch_names[4] = {"HOLD", "AIL DR", "ELE DR", "FMODE"};

// A stick, switch or battery column's value of a row.
void play_input(const LogColumn &c, s64 v)
{
    switch (c.use) {
    case LOGCOL_STICK:  // Ail Ele Thr Rud: wherever the stick mode puts them
        EMU_SetStick(EMU_StickInput(EMU_FUNCTION + 1 + c.index),
                     (s32)(v < -10000 ? -10000 : v > 10000 ? 10000 : v));
        break;
    case LOGCOL_SWITCH:
        EMU_SetSwitch(EMU_FindSwitch(switch_names[c.index]), v > 0);
        break;
    case LOGCOL_TXBAT:
        EMU_SetBatteryVoltage((u16)(v < 0 ? 0 : v > 65535 ? 65535 : v));
        break;
    default:
        break;
    }
}

// Row r: its telemetry in the live layout, with inputs on its sticks, switches, battery.
void play_row(size_t r)
{
    int layout = TELEMETRY_Type();
    for (size_t i = 0; i < replay.log.columns.size(); i++) {
        const LogColumn &c = replay.log.columns[i];
        if (c.use != LOGCOL_TELEMETRY) {
            s64 v = LOGREAD_Cell(replay.log, r, c);
            if (replay.inputs && v != LOG_NO_VALUE)
                play_input(c, v);
            continue;
        }
        u8 target = c.target[layout == TELEM_DSM];
        if (!target) {
            // One bit per layout, so the message appears once per column and layout instead of at
            // every row.
            if (!(replay.layout_reported[i] & (1 << layout)))
                CONSOLE_Printf("replay: column '%s' has no value in the %s layout\n",
                               c.header.c_str(), layout == TELEM_DSM ? "DSM" : "DEVO");
            replay.layout_reported[i] |= (u8)(1 << layout);
            continue;
        }
        s64 v = LOGREAD_Cell(replay.log, r, c);
        if (v == LOG_NO_VALUE)
            continue;
        // A position column fills two telemetry values: the cell's first part is the latitude,
        // part 1 the longitude.
        if (target == LOGCOL_POSITION) {
            set_value(TELEM_GPS_LAT, v);
            set_value(TELEM_GPS_LONG, LOGREAD_Cell(replay.log, r, c, 1));
        } else {
            set_value(target, v);
        }
    }
}

// Log time reached by now, in ms since the first row.
u64 log_elapsed(void)
{
    // The u32 subtraction survives a wrap of the clock: from 4294967000 to 200 is 496 ms. Widening
    // comes before the multiplication, which at speed 1000 would overflow 32 bits after about 4.3
    // s.
    return (u64)(u32)(CLOCK_getms() - replay.start_ms) * replay.speed_milli / 1000;
}

void print_ms(char *buf, size_t size, s64 ms)
{
    snprintf(buf, size, "%lld.%03lld", (long long)(ms / 1000), (long long)(ms % 1000));
}
}  // namespace

// 2.5 gives whole 2 and frac 5, padded to 500, so 2500. A fourth decimal is left unread and
// refused as trailing text; 0.009 gives 9, below the minimum.
u32 REPLAY_ParseSpeed(const char *text)
{
    // digits with an optional fraction of up to three digits
    u64 whole = 0, frac = 0;
    int frac_digits = 0;
    const char *p = text;
    if (!isdigit((unsigned char)*p))
        return 0;
    // Stopping once whole passes the maximum keeps it from overflowing on a long run of digits;
    // the checks below then refuse it.
    for (; isdigit((unsigned char)*p) && whole <= REPLAY_SPEED_MAX; p++)
        whole = whole * 10 + (u64)(*p - '0');
    if (*p == '.') {
        for (p++; isdigit((unsigned char)*p) && frac_digits < 3; p++, frac_digits++)
            frac = frac * 10 + (u64)(*p - '0');
        if (frac_digits == 0)
            return 0;
    }
    if (*p)
        return 0;
    for (; frac_digits < 3; frac_digits++)
        frac *= 10;
    u64 milli = whole * 1000 + frac;
    return milli >= REPLAY_SPEED_MIN && milli <= REPLAY_SPEED_MAX ? (u32)milli : 0;
}

bool REPLAY_Start(const char *path, u32 speed_milli, bool inputs)
{
    REPLAY_Reset();
    std::ifstream in(HOST_UserPath(path), std::ios::binary);
    std::stringstream text;
    if (in)
        text << in.rdbuf();
    // An empty file gets past this, as inserting nothing marks text as failed and not in; the
    // replay then ends in its first poll.
    if (!in) {
        CONSOLE_Printf("replay: cannot read '%s'\n", path);
        return false;
    }
    std::vector<std::string> table_problems;
    LOGCOL_Load(SETTINGS_DataPath(LOGCOL_FILE), &table_problems);
    for (const std::string &p : table_problems)
        CONSOLE_Printf("replay: %s:%s\n", LOGCOL_FILE, p.c_str());
    replay.file = path;
    LOGREAD_Parse(text.str(), &replay.log);
    for (const std::string &p : replay.log.problems)
        CONSOLE_Printf("replay: %s:%s\n", path, p.c_str());
    replay.layout_reported.assign(replay.log.columns.size(), 0);
    replay.loaded = replay.running = true;
    replay.speed_milli = speed_milli;
    replay.inputs = inputs;
    // Read after parsing, so the time spent loading does not make the first rows late.
    replay.start_ms = CLOCK_getms();
    REPLAY_Poll();
    return true;
}

void REPLAY_StartWhenReady(const char *path, u32 speed_milli, bool inputs)
{
    waiting_file = path;
    waiting_speed = speed_milli;
    waiting_inputs = inputs;
}

void REPLAY_Poll(void)
{
    if (!waiting_file.empty() && (PROTOCOL_State() & PROTO_READY)) {
        // Copied because REPLAY_Start resets waiting_file, which would otherwise empty the path it
        // was given.
        std::string file = waiting_file;
        waiting_file.clear();
        REPLAY_Start(file.c_str(), waiting_speed, waiting_inputs);
    }
    if (!replay.running)
        return;
    u64 reached = log_elapsed();
    const std::vector<LogRow> &rows = replay.log.rows;
    // A late poll plays all overdue rows in order, so the newest value of each column stands.
    while (replay.next < rows.size() && (u64)rows[replay.next].offset_ms <= reached)
        play_row(replay.next++);
    if (replay.next >= rows.size()) {
        replay.running = false;
        // Lets the emulated radio's own values through again; loaded stays set for REPLAY_Print.
        held_mask = 0;
        CONSOLE_Printf("replay: %s ended\n", replay.file.c_str());
    }
}

long REPLAY_NextDueMs(void)
{
    if (!replay.running)
        return -1;
    // In range because REPLAY_Poll clears running as soon as the last row is played.
    u64 offset = (u64)replay.log.rows[replay.next].offset_ms;
    // Rounded up so that the row really is due then: offset 100 at speed 3 gives 34 ms, where the
    // log has reached 102; at 33 it is only at 99.
    u64 due = (offset * 1000 + replay.speed_milli - 1) / replay.speed_milli;  // ms of clock
    u32 elapsed = CLOCK_getms() - replay.start_ms;
    return due > elapsed ? (long)(due - elapsed) : 0;
}

void REPLAY_AfterTick(void)
{
    if (!held_mask || held_layout != TELEMETRY_Type())
        return;
    for (int n = 1; n <= TELEM_GPS_LAST; n++)
        if ((held_mask >> n & 1) && TELEMETRY_GetValue(n) != held[n])
            TELEMETRY_SetValue(n, held[n]);
}

void REPLAY_Print(void)
{
    if (!replay.loaded) {
        CONSOLE_Printf("replay: none\n");
        return;
    }
    const FlightLog &log = replay.log;
    char at[32], total[32], speed[32];
    print_ms(at, sizeof(at), replay.next ? log.rows[replay.next - 1].offset_ms : 0);
    print_ms(total, sizeof(total), log.rows.empty() ? 0 : log.rows.back().offset_ms);
    snprintf(speed, sizeof(speed), "%u.%03u", replay.speed_milli / 1000, replay.speed_milli % 1000);
    // The point stops the loop, so 10.000 becomes 10 and not 1.
    char *end = speed + strlen(speed) - 1;  // 2.500 -> 2.5, 1.000 -> 1
    while (*end == '0')
        *end-- = 0;
    if (*end == '.')
        *end = 0;
    CONSOLE_Printf("replay: %s row %u of %u, line %u, %s s of %s s, speed %s%s%s\n",
                   replay.file.c_str(), (unsigned)replay.next, (unsigned)log.rows.size(),
                   replay.next ? (unsigned)log.rows[replay.next - 1].line : 0u, at, total, speed,
                   replay.inputs ? ", inputs" : "", replay.running ? "" : ", ended");
}

void REPLAY_Reset(void)
{
    replay = Replay();
    waiting_file.clear();
    held_mask = 0;
}
