// Flight log columns: what a column name of a log stands for (a telemetry value in each
// layout, the row's date and time, a stick, a switch, a channel, the transmitter battery)
// and the units a value may be written in. Built-in names, extended by the pilot's file
// logcolumns.ini in the data folder: "NAME = DEVO VALUE, DSM VALUE" lines under
// [columns], each VALUE a short telemetry name (Volt1, Temp, ...), GPS or -.
#pragma once
#include "core/common.h"
#include <string>
#include <vector>

#define LOGCOL_FILE "logcolumns.ini"
#define LOGCOL_POSITION 255  // target GPS: latitude and longitude in one field, "LAT LON"

enum LogColumnUse {
    LOGCOL_UNKNOWN, LOGCOL_DATE, LOGCOL_TIME, LOGCOL_TELEMETRY,
    LOGCOL_STICK, LOGCOL_SWITCH, LOGCOL_CHANNEL, LOGCOL_TXBAT,
};
// What a number of a telemetry column measures; its unit says how to convert it.
enum LogKind {
    LOGK_NONE, LOGK_VOLT, LOGK_TEMP, LOGK_RPM, LOGK_COUNT, LOGK_LAT, LOGK_LON,
    LOGK_ALT, LOGK_SPEED, LOGK_GPSTIME, LOGK_POSITION,
    LOGK_INPUT,     // sticks and channels: -1024..1024, or % (kept on the +/-10000 scale)
    LOGK_SWITCH,    // -1 or 1 (any other number: the nearer)
    LOGK_MILLIVOLT, // the transmitter battery, kept in mV
};

struct LogColumnName {
    std::string name;
    u8 target[2];  // value number in the DEVO and the DSM layout, 0 none, LOGCOL_POSITION
};

// The pilot's names, read by LOGCOL_Load (before the built-in ones when looking up).
extern std::vector<LogColumnName> logcol_extra;

// Reads path (usually the data folder's LOGCOL_FILE) into logcol_extra; a missing file is
// no names. Each bad line goes into *problems as "LINE: message".
void LOGCOL_Load(const std::string &path, std::vector<std::string> *problems);
// Splits a header field "NAME(UNIT)" (blanks around both dropped).
void LOGCOL_SplitHeader(const std::string &field, std::string *name, std::string *unit);
// What name stands for: its use, and for a telemetry column its targets, for a stick,
// switch or channel its index (stick 0..3 AIL ELE THR RUD, switch 0..3, channel 0..11).
LogColumnUse LOGCOL_Find(const std::string &name, u8 target[2], u8 *index);
// The kind of value number n (or LOGCOL_POSITION) in layout (TELEM_DEVO, TELEM_DSM).
LogKind LOGCOL_Kind(int n, int layout);
// The kind of a column that is no telemetry value (LOGK_NONE for date, time, unknown).
LogKind LOGCOL_InputKind(LogColumnUse use);
// Whether unit is one a number of kind may be written in.
bool LOGCOL_UnitKnown(LogKind kind, const std::string &unit);
// A number written in unit as value of kind, in the firmware's own unit (0.1 V, degC,
// mm, mm/s, ms of arc), rounded to the nearest.
s64 LOGCOL_Convert(LogKind kind, const std::string &unit, double number);

// The log's own names for the writer: sticks, switches (as the inputs' HOLD, AIL DR ...).
extern const char *const logcol_stick_names[4];   // Ail Ele Thr Rud
extern const char *const logcol_switch_names[4];  // SwHOLD SwAILDR SwELEDR SwFMODE
