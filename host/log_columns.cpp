// Flight log column names and units.
#include "host/log_columns.h"
#include "emu/settings.h"
#include "services/telemetry.h"
#include <math.h>
#include <string.h>
#include <strings.h>
#include <sstream>

// Column names read by LOGCOL_Load, in file order. LOGCOL_Find looks here before the built-in
// names, so an entry can give a built-in name another meaning.
std::vector<LogColumnName> logcol_extra;

// LOGCOL_Find hands out the position in these two arrays as the column's index, so changing their
// order changes which input a column stands for.
const char *const logcol_stick_names[4] = {"Ail", "Ele", "Thr", "Rud"};
const char *const logcol_switch_names[4] = {"SwHOLD", "SwAILDR", "SwELEDR", "SwFMODE"};

namespace {
// Names common in hobby logs; the firmware's own short names are known besides these.
const struct { const char *name, *devo, *dsm; } builtin_names[] = {
    {"RxBt", "Volt1", "Volt1"}, {"A1", "Volt2", "Volt2"},   {"A2", "Volt3", "-"},
    {"Tmp1", "Temp1", "Temp"},  {"Tmp2", "Temp2", "-"},     {"Tmp3", "Temp3", "-"},
    {"Tmp4", "Temp4", "-"},     {"RPM", "RPM1", "RPM"},     {"RPM2", "RPM2", "-"},
    {"FdeA", "-", "FadesA"},    {"FdeB", "-", "FadesB"},    {"FdeL", "-", "FadesL"},
    {"FdeR", "-", "FadesR"},    {"FLss", "-", "Loss"},      {"Hold", "-", "Holds"},
    {"Alt", "Altitude", "Altitude"}, {"GAlt", "Altitude", "Altitude"},
    {"GSpd", "Speed", "Speed"}, {"GPS", "GPS", "GPS"},      {"Lat", "Latitude", "Latitude"},
    {"Lon", "Longitude", "Longitude"}, {"GPSTime", "Time", "Time"},
};

// A stored value is (number + offset) * scale, rounded. Rows of one kind must lead to the same
// stored unit: 7.4 V and 7400 mV both give 74, 36 km/h and 10 m/s both give 10000, and 68 F gives
// (68 - 32) * 5 / 9 = 20.
const struct { LogKind kind; const char *unit; double scale, offset; } units[] = {
    {LOGK_VOLT, "", 10, 0},        {LOGK_VOLT, "V", 10, 0},       {LOGK_VOLT, "mV", 0.01, 0},
    {LOGK_TEMP, "", 1, 0},         {LOGK_TEMP, "@C", 1, 0},       {LOGK_TEMP, "\u00b0C", 1, 0},
    {LOGK_TEMP, "C", 1, 0},        {LOGK_TEMP, "degC", 1, 0},     {LOGK_TEMP, "@F", 5.0 / 9, -32},
    {LOGK_TEMP, "\u00b0F", 5.0 / 9, -32}, {LOGK_TEMP, "F", 5.0 / 9, -32},
    {LOGK_TEMP, "degF", 5.0 / 9, -32},
    {LOGK_RPM, "", 1, 0},          {LOGK_RPM, "rpm", 1, 0},       {LOGK_COUNT, "", 1, 0},
    {LOGK_ALT, "", 1000, 0},       {LOGK_ALT, "m", 1000, 0},      {LOGK_ALT, "ft", 304.8, 0},
    {LOGK_SPEED, "", 1000 / 3.6, 0}, {LOGK_SPEED, "kmh", 1000 / 3.6, 0},
    {LOGK_SPEED, "km/h", 1000 / 3.6, 0}, {LOGK_SPEED, "m/s", 1000, 0},
    {LOGK_SPEED, "mps", 1000, 0},  {LOGK_SPEED, "kts", 1852 / 3.6, 0},
    {LOGK_SPEED, "kn", 1852 / 3.6, 0}, {LOGK_SPEED, "mph", 447.04, 0},
    {LOGK_LAT, "", 3600000, 0},    {LOGK_LON, "", 3600000, 0},    {LOGK_POSITION, "", 3600000, 0},
    {LOGK_GPSTIME, "", 1, 0},
    {LOGK_INPUT, "", 10000 / 1024.0, 0}, {LOGK_INPUT, "%", 100, 0},
    {LOGK_SWITCH, "", 1, 0},
    {LOGK_MILLIVOLT, "", 1000, 0}, {LOGK_MILLIVOLT, "V", 1000, 0}, {LOGK_MILLIVOLT, "mV", 1, 0},
};

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t");
    // For a string of blanks alone a would be npos, and substr would throw.
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool same(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

// A short name of the layout (or GPS, or -) as a target; false for a name it does not have.
bool short_name_target(const std::string &name, int layout, u8 *target)
{
    // A dash is a valid answer meaning that this layout has no such value; it is stored as target
    // 0. That is why the search below starts at 1.
    if (name == "-") {
        *target = 0;
        return true;
    }
    if (same(name, "GPS")) {
        *target = LOGCOL_POSITION;
        return true;
    }
    // Covers the layout's own values and the GPS values in one pass. Numbers without a name in
    // this layout are skipped, and *target stays untouched if nothing matches.
    for (int n = 1; n <= TELEM_GPS_LAST; n++) {
        char buf[16];
        const char *s = TELEMETRY_LayoutShortName(buf, n, layout);
        if (s && *s && same(name, s)) {  // Time here is the GPS time, not the row's
            *target = (u8)n;
            return true;
        }
    }
    return false;
}

// "Ch7" -> 6; -1 for anything else.
int channel_index(const std::string &name)
{
    if (name.size() < 3 || strncasecmp(name.c_str(), "Ch", 2) != 0)
        return -1;
    int n = 0;
    for (size_t i = 2; i < name.size(); i++) {
        // The n > 12 test comes before the multiplication, so a long row of digits cannot
        // overflow: n never gets beyond 12 * 10 + 9 = 129. The range check after the loop refuses
        // what is still too large, and "Ch0".
        if (name[i] < '0' || name[i] > '9' || n > 12)
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= NUM_OUT_CHANNELS ? n - 1 : -1;
}

void add_problem(std::vector<std::string> *problems, int line, const std::string &msg)
{
    // A caller that does not want the messages passes NULL.
    if (problems)
        problems->push_back(std::to_string(line) + ": " + msg);
}
}  // namespace

void LOGCOL_Load(const std::string &path, std::vector<std::string> *problems)
{
    // Entries of an earlier load go first, so they do not survive whatever the new file holds.
    logcol_extra.clear();
    std::string text;
    SETTINGS_ReadFile(path, &text);  // a FIFO or device there is refused, never waited on
    std::istringstream in(text);
    std::string line, section;
    for (int lineno = 1; std::getline(in, line); lineno++) {
        // getline cuts only at the newline, so a file with CRLF line ends would leave the CR in
        // the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string name, value;
        IniLineKind kind = SETTINGS_SplitLine(line, &name, &value);
        if (kind == INI_SECTION)
            section = name;
        if (kind == INI_BLANK || kind == INI_SECTION)
            continue;
        // An entry before the first section heading is refused too, as section does not match yet.
        if (kind == INI_BAD || !same(section, "columns")) {
            add_problem(problems, lineno, "not a column line, ignored");
            continue;
        }
        // The value is "DEVO name, DSM name". Without a comma the whole value is the DEVO name and
        // the DSM side becomes a dash: "Volt1" gives a target for DEVO and 0 for DSM.
        size_t comma = value.find(',');
        std::string devo = trim(value.substr(0, comma));
        std::string dsm = comma == std::string::npos ? "-" : trim(value.substr(comma + 1));
        LogColumnName entry = {name, {0, 0}};
        if (!short_name_target(devo, TELEM_DEVO, &entry.target[0]) ||
            !short_name_target(dsm, TELEM_DSM, &entry.target[1])) {
            add_problem(problems, lineno, "'" + value + "' names no DEVO and DSM value, ignored");
            continue;
        }
        // A column has one unit in its header, whichever layout is used, so both targets must be
        // of one kind. "Volt1, Temp" pairs a voltage with a temperature and is refused. A side
        // with target 0 has no kind to compare.
        if (entry.target[0] && entry.target[1] &&
            LOGCOL_Kind(entry.target[0], TELEM_DEVO) != LOGCOL_Kind(entry.target[1], TELEM_DSM)) {
            add_problem(problems, lineno, "'" + value + "' are values of different units, ignored");
            continue;
        }
        // Repeated names are all kept, but LOGCOL_Find stops at the first, so the earlier line
        // wins.
        logcol_extra.push_back(entry);
    }
}

void LOGCOL_SplitHeader(const std::string &field, std::string *name, std::string *unit)
{
    std::string f = trim(field);
    size_t open = f.find('(');
    // f.back() is valid here because finding a parenthesis proves f is not empty. For "Alt(m)"
    // open is 3 and the size 6, so the unit is the 6 - 3 - 2 = 1 character after the parenthesis.
    if (open != std::string::npos && f.back() == ')') {
        *name = trim(f.substr(0, open));
        *unit = trim(f.substr(open + 1, f.size() - open - 2));
    } else {
        *name = f;
        unit->clear();
    }
}

// Decides what a column holds; the first match wins, so the order of the tests is part of the
// result. target is filled for telemetry, DEVO first and DSM second, with 0 where a layout lacks
// the value. *index is set for sticks, switches and channels, counted from 0.
LogColumnUse LOGCOL_Find(const std::string &name, u8 target[2], u8 *index)
{
    target[0] = target[1] = 0;
    *index = 0;
    if (same(name, "Date"))
        return LOGCOL_DATE;
    // Tested before the short names, because Time is also the name of a GPS value; a plain Time
    // column is the row's own time. Loaded entries cannot change Date or Time either.
    if (same(name, "Time"))
        return LOGCOL_TIME;
    for (const LogColumnName &e : logcol_extra) {
        if (same(name, e.name.c_str())) {
            target[0] = e.target[0];
            target[1] = e.target[1];
            return LOGCOL_TELEMETRY;
        }
    }
    for (const auto &b : builtin_names) {
        if (same(name, b.name)) {
            short_name_target(b.devo, TELEM_DEVO, &target[0]);
            short_name_target(b.dsm, TELEM_DSM, &target[1]);
            return LOGCOL_TELEMETRY;
        }
    }
    for (u8 i = 0; i < 4; i++) {
        if (same(name, logcol_stick_names[i])) {
            *index = i;
            return LOGCOL_STICK;
        }
        if (same(name, logcol_switch_names[i])) {
            *index = i;
            return LOGCOL_SWITCH;
        }
    }
    int ch = channel_index(name);
    if (ch >= 0) {
        *index = (u8)ch;
        return LOGCOL_CHANNEL;
    }
    if (same(name, "TxBat"))
        return LOGCOL_TXBAT;
    // A column named "-" is found but gives target 0, so the second test keeps it from passing as
    // telemetry.
    bool devo = short_name_target(name, TELEM_DEVO, &target[0]) && target[0];
    bool dsm = short_name_target(name, TELEM_DSM, &target[1]) && target[1];
    if (!devo)
        target[0] = 0;
    if (!dsm)
        target[1] = 0;
    return devo || dsm ? LOGCOL_TELEMETRY : LOGCOL_UNKNOWN;
}

// Gives the kind of value number n, which selects the rows of the units table. The same number can
// differ by layout: 1 is a voltage for DEVO but a count for DSM. Numbers outside the tables give
// LOGK_NONE.
LogKind LOGCOL_Kind(int n, int layout)
{
    // Indexed by distance from TELEM_GPS_LAT, so the order must follow the GPS value numbers. Both
    // layouts share it, hence the test before the layout is looked at.
    static const LogKind gps[] = {LOGK_LAT, LOGK_LON, LOGK_ALT, LOGK_SPEED, LOGK_GPSTIME};
    static const LogKind devo[] = {LOGK_NONE, LOGK_VOLT, LOGK_VOLT, LOGK_VOLT, LOGK_TEMP,
                                   LOGK_TEMP, LOGK_TEMP, LOGK_TEMP, LOGK_RPM, LOGK_RPM};
    static const LogKind dsm[] = {LOGK_NONE,  LOGK_COUNT, LOGK_COUNT, LOGK_COUNT,
                                  LOGK_COUNT, LOGK_COUNT, LOGK_COUNT, LOGK_VOLT,
                                  LOGK_VOLT,  LOGK_RPM,   LOGK_TEMP};
    if (n == LOGCOL_POSITION)
        return LOGK_POSITION;
    if (n >= TELEM_GPS_LAT && n <= TELEM_GPS_LAST)
        return gps[n - TELEM_GPS_LAT];
    if (layout == TELEM_DSM)
        return n >= 0 && n <= TELEM_DSM_LAST ? dsm[n] : LOGK_NONE;
    return n >= 0 && n <= TELEM_DEVO_LAST ? devo[n] : LOGK_NONE;
}

LogKind LOGCOL_InputKind(LogColumnUse use)
{
    switch (use) {
    case LOGCOL_STICK:
    case LOGCOL_CHANNEL: return LOGK_INPUT;
    case LOGCOL_SWITCH: return LOGK_SWITCH;
    case LOGCOL_TXBAT: return LOGK_MILLIVOLT;
    // Telemetry ends up here as well, since its kind depends on the target and layout and comes
    // from LOGCOL_Kind.
    default: return LOGK_NONE;
    }
}

bool LOGCOL_UnitKnown(LogKind kind, const std::string &unit)
{
    for (const auto &u : units)
        if (u.kind == kind && unit == u.unit)
            return true;
    return false;
}

s64 LOGCOL_Convert(LogKind kind, const std::string &unit, double number)
{
    // Without a matching row the number is only rounded, not scaled, so a caller that must tell
    // the difference asks LOGCOL_UnitKnown first.
    double x = number;
    for (const auto &u : units) {
        if (u.kind == kind && unit == u.unit) {
            // The offset is in the column's own unit and so is added before scaling.
            x = (number + u.offset) * u.scale;
            break;
        }
    }
    const double limit = 1e15;  // far beyond any field, well inside s64
    // llround has no defined result for a number that does not fit, so x is limited first. 12.34 V
    // becomes 123.4 and is returned as 123.
    return llround(x > limit ? limit : x < -limit ? -limit : x);
}
