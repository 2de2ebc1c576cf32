// The CSV flight log reader.
#include "host/log_reader.h"
#include "services/telemetry.h"
#include <ctype.h>
#include <stdlib.h>
#include <set>

namespace {
// Turns the text of a CSV log into a FlightLog in one pass. LOGREAD_Parse cuts the text into
// lines; the first that is not blank goes through read_header, which settles the columns and the
// width of a row, and later ones go through read_row, which appends to rows and cells. Both share
// this Reader, whose field_column leads from a field of a line to its column, so the header has to
// come before the rows. The small parsers report bad text by their return value; their callers
// note it through problem and carry on.
struct Reader {
    FlightLog *log;
    std::set<std::string> reported;  // problem keys already noted
    s64 first_time = 0, last_offset = 0;
    bool has_time = false, has_date = false;
    size_t time_field = 0, date_field = 0;
    std::vector<int> field_column;  // per header field: index in log->columns, -1 unused
    size_t fields = 0;

    // Notes msg at line once per key.
    void problem(u32 line, const std::string &key, const std::string &msg)
    {
        // The key, not the message, decides whether a problem is new: with "v" plus the header as
        // key, a column with a hundred bad numbers gives one entry, at the line of the first.
        if (reported.insert(key).second)
            log->problems.push_back(std::to_string(line) + ": " + msg);
    }
};

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// One CSV line into fields: commas split, "..." quotes a field ("" is a quote in it).
std::vector<std::string> split_fields(const std::string &line)
{
    // Starts with one empty field, so a line has one field more than it has separating commas, and
    // a trailing comma gives an empty last field.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                out.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                out.back() += c;
        } else if (c == '"') {
            // Without a closing quote, the commas up to the end of the line belong to this field.
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    for (std::string &f : out)
        f = trim(f);
    return out;
}

// A plain decimal number: sign, digits, an optional fraction (no exponent, no inf).
bool parse_number(const std::string &s, double *out)
{
    // For an empty s, s[0] is the terminating zero: no digit is counted and the text is refused
    // below.
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0, digits = 0;
    for (; i < s.size() && isdigit((unsigned char)s[i]); i++)
        digits++;
    if (i < s.size() && s[i] == '.')
        for (i++; i < s.size() && isdigit((unsigned char)s[i]); i++)
            digits++;
    // Having to reach the end of s is what refuses 12V or 1e5. "5." and ".5" pass, a lone "." has
    // no digit. *out is left alone on failure.
    if (!digits || i != s.size() || s.size() > 40)
        return false;
    *out = strtod(s.c_str(), NULL);
    return true;
}

// Exactly n digits at s[at..]: their value, or -1.
int digits_at(const std::string &s, size_t at, size_t n)
{
    // Checked before reading, so callers may ask for digits beyond the end of a short text.
    if (at + n > s.size())
        return -1;
    int v = 0;
    for (size_t i = at; i < at + n; i++) {
        if (!isdigit((unsigned char)s[i]))
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD": days since 2000-01-01 into *days, and the parts.
bool parse_date(const std::string &s, size_t at, int *y, int *m, int *d, s64 *days)
{
    *y = digits_at(s, at, 4);
    *m = digits_at(s, at + 5, 2);
    *d = digits_at(s, at + 8, 2);
    // The number checks must stand before the dashes: once the day was read, s is known to reach
    // at + 10, so s[at + 4] and s[at + 7] exist.
    if (*y < 0 || *m < 1 || *m > 12 || *d < 1 || *d > 31 || s[at + 4] != '-' || s[at + 7] != '-')
        return false;
    // civil date to a day count (March-based year, so leap days fall at the end)
    int yy = *y - (*m <= 2), era = yy / 400, yoe = yy - era * 400;
    // Days since 1 March, with March as month 0. For 2000-01-01 the month is 10 of year 1999: doy
    // is 1532 / 5 = 306, yoe 399 makes doe 146037, and 4 * 146097 + 146037 - 730425 = 0.
    int doy = (153 * (*m + (*m > 2 ? -3 : 9)) + 2) / 5 + *d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *days = (s64)era * 146097 + doe - 730425;  // 730425: 2000-01-01
    return true;
}

// "hh:mm:ss" with an optional fraction ".f..." from s[at]: ms of the day, or -1.
s64 parse_clock(const std::string &s, size_t at, int *h, int *mi, int *sec)
{
    *h = digits_at(s, at, 2);
    *mi = digits_at(s, at + 3, 2);
    *sec = digits_at(s, at + 6, 2);
    if (*h < 0 || *h > 23 || *mi < 0 || *mi > 59 || *sec < 0 || *sec > 59 || s[at + 2] != ':' ||
        s[at + 5] != ':')
        return -1;
    s64 ms = ((s64)*h * 3600 + *mi * 60 + *sec) * 1000;
    size_t i = at + 8;
    if (i < s.size()) {
        if (s[i] != '.' || i + 1 == s.size())
            return -1;
        // ".25" adds 2 * 100 + 5 * 10 = 250 ms. From the fourth digit on scale is 0, but the
        // character must still be a digit.
        s64 scale = 100;
        for (i++; i < s.size(); i++, scale /= 10) {
            if (!isdigit((unsigned char)s[i]))
                return -1;
            ms += (s[i] - '0') * scale;  // digits past milliseconds count for nothing
        }
    }
    return ms;
}

// "YYYY-MM-DD hh:mm:ss" as gps.time packs it.
bool parse_gps_time(const std::string &s, s64 *packed)
{
    int y, m, d, h, mi, sec;
    s64 days;
    // The length of 19 rules out a fraction of a second. The year is packed as an offset from
    // 2000, at most 63.
    if (s.size() != 19 || s[10] != ' ' || !parse_date(s, 0, &y, &m, &d, &days) ||
        parse_clock(s, 11, &h, &mi, &sec) < 0 || y < 2000 || y > 2063)
        return false;
    *packed = TELEM_GPS_TIME_PACK(y - 2000, m, d, h, mi, sec);
    return true;
}

LogKind column_kind(const LogColumn &c)
{
    if (c.use != LOGCOL_TELEMETRY)
        return LOGCOL_InputKind(c.use);
    // both targets are of one kind (the table makes sure); DEVO's when it has one
    return c.target[0] ? LOGCOL_Kind(c.target[0], TELEM_DEVO) : LOGCOL_Kind(c.target[1], TELEM_DSM);
}

// Each field either becomes a column or keeps -1 in field_column, which makes read_row pass over
// it without another message.
void read_header(Reader *rd, const std::string &line)
{
    std::vector<std::string> fields = split_fields(line);
    rd->fields = fields.size();
    rd->field_column.assign(fields.size(), -1);
    FlightLog *log = rd->log;
    for (size_t f = 0; f < fields.size(); f++) {
        std::string name, unit;
        LOGCOL_SplitHeader(fields[f], &name, &unit);
        LogColumn c = {fields[f], LOGCOL_UNKNOWN, {0, 0}, 0, 1, 0};
        c.use = LOGCOL_Find(name, c.target, &c.index);
        if (c.use == LOGCOL_DATE || c.use == LOGCOL_TIME) {
            // has refers to the flag in rd, so the first Date or Time field fixes the position and
            // a second one is passed over. Neither takes a place in log->columns.
            bool &has = c.use == LOGCOL_DATE ? rd->has_date : rd->has_time;
            if (!has)
                (c.use == LOGCOL_DATE ? rd->date_field : rd->time_field) = f;
            has = true;
            continue;
        }
        if (c.use == LOGCOL_UNKNOWN) {
            rd->problem(1, "u" + fields[f], "column '" + fields[f] + "' is unknown, ignored");
            continue;
        }
        LogKind kind = column_kind(c);
        // Only accepted columns count towards the limit, so unknown ones do not use it up.
        if (log->columns.size() >= LOG_MAX_COLUMNS) {
            rd->problem(1, "m", "more than " + std::to_string(LOG_MAX_COLUMNS) +
                                    " columns; from '" + fields[f] + "' on ignored");
            continue;
        }
        if (!LOGCOL_UnitKnown(kind, unit)) {
            rd->problem(1, "n" + fields[f],
                        "column '" + fields[f] + "': unit '" + unit + "' is unknown, ignored");
            continue;
        }
        // Cells are handed out in order: after a one-number column and a position, the next column
        // has first_cell 3.
        c.cells = kind == LOGK_POSITION ? 2 : 1;
        c.first_cell = log->cells_per_row;
        log->cells_per_row += c.cells;
        rd->field_column[f] = (int)log->columns.size();
        log->columns.push_back(c);
    }
    if (!rd->has_time)
        rd->problem(1, "t", "no Time column: rows are played " + std::to_string(LOG_ROW_GAP_MS) +
                                " ms apart");
}

// The row's time in ms (days since 2000 included when there is a date), -1 if unreadable.
s64 row_time(Reader *rd, const std::vector<std::string> &fields, u32 line)
{
    // A row too short to hold the Time field gives an empty text, which parse_clock refuses.
    const std::string &t = rd->time_field < fields.size() ? fields[rd->time_field] : "";
    int h, mi, sec;
    s64 ms = parse_clock(t, 0, &h, &mi, &sec);
    if (ms < 0) {
        rd->problem(line, "T", "'" + t + "' is not a time (hh:mm:ss.sss); row skipped");
        return -1;
    }
    if (rd->has_date) {
        const std::string &d = rd->date_field < fields.size() ? fields[rd->date_field] : "";
        int y, m, day;
        s64 days;
        if (d.size() != 10 || !parse_date(d, 0, &y, &m, &day, &days)) {
            rd->problem(line, "D", "'" + d + "' is not a date (YYYY-MM-DD); row skipped");
            return -1;
        }
        // With the date added, the time keeps rising past midnight: from 23:59:59.900 to
        // 00:00:00.000 of the next day is 100 ms.
        ms += days * 86400000;
    }
    return ms;
}

// One number of column c from field text into *out; false (noted) when unreadable.
bool read_value(Reader *rd, const LogColumn &c, const std::string &text, u32 line, s64 *out)
{
    std::string name, unit;
    LOGCOL_SplitHeader(c.header, &name, &unit);
    LogKind kind = column_kind(c);
    double a, b;
    bool ok;
    if (kind == LOGK_GPSTIME) {
        ok = parse_gps_time(text, out);
    } else if (kind == LOGK_POSITION) {
        // The field is already trimmed, so the first blank stands between the two numbers. This
        // kind writes two results, so out must have room for both.
        size_t blank = text.find(' ');
        ok = blank != std::string::npos && parse_number(text.substr(0, blank), &a) &&
             parse_number(trim(text.substr(blank)), &b);
        if (ok) {
            out[0] = LOGCOL_Convert(kind, unit, a);
            out[1] = LOGCOL_Convert(kind, unit, b);
        }
    } else {
        ok = parse_number(text, &a);
        if (ok)
            *out = LOGCOL_Convert(kind, unit, a);
    }
    if (!ok)
        rd->problem(line, "v" + c.header,
                    "'" + text + "' in column '" + c.header + "' is not a value, ignored");
    return ok;
}

void read_row(Reader *rd, const std::string &line, u32 lineno, bool cut_off)
{
    FlightLog *log = rd->log;
    if (cut_off) {
        // Without its newline the last number may be half written, 12 of 125, and still look
        // valid, so the whole line is dropped.
        rd->problem(lineno, "c", "the last line is cut off; row skipped");
        return;
    }
    std::vector<std::string> fields = split_fields(line);
    if (fields.size() < rd->fields)
        rd->problem(lineno, "s",
                    "the line has " + std::to_string(fields.size()) + " of " +
                        std::to_string(rd->fields) + " fields; the others keep their values");
    else if (fields.size() > rd->fields)
        rd->problem(lineno, "l", "the line has more fields than the header; the rest ignored");
    s64 offset = rd->log->rows.empty() ? 0 : rd->last_offset + LOG_ROW_GAP_MS;
    if (rd->has_time) {
        s64 t = row_time(rd, fields, lineno);
        if (t < 0)
            return;
        // The first row that is kept sets the zero; rows skipped before it for a bad time do not
        // count.
        if (log->rows.empty())
            rd->first_time = t;
        offset = t - rd->first_time;
        // Keeps offset_ms from falling: times of 10.0, 10.5 and 10.2 s give 0, 500 and 500.
        if (offset < rd->last_offset) {
            rd->problem(lineno, "b", "the time goes back; row played at once");
            offset = rd->last_offset;
        }
    }
    rd->last_offset = offset;
    // The skips above return before this point, so rows and cells grow together and row r starts
    // at r * cells_per_row.
    log->rows.push_back({offset, lineno});
    size_t base = log->cells.size();
    log->cells.resize(base + log->cells_per_row, LOG_NO_VALUE);
    for (size_t f = 0; f < fields.size() && f < rd->fields; f++) {
        int ci = rd->field_column[f];
        if (ci < 0 || fields[f].empty())
            continue;
        const LogColumn &c = log->columns[ci];
        // Values go through v so that an unreadable field leaves its cells at LOG_NO_VALUE, just
        // like a blank one.
        s64 v[2];
        if (read_value(rd, c, fields[f], lineno, v))
            for (int k = 0; k < c.cells; k++)
                log->cells[base + c.first_cell + k] = v[k];
    }
}
}  // namespace

// Lines are cut before quotes are looked at, so a quoted field cannot run over a line end. Blank
// lines are skipped but counted, which keeps the row numbers in messages true to the text.
void LOGREAD_Parse(const std::string &text, FlightLog *log)
{
    *log = FlightLog();
    Reader rd;
    rd.log = log;
    bool header = false;
    u32 lineno = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // A text ending in a newline leaves no further line, so this is true only for an
        // unfinished last one. A header is read even then.
        bool cut_off = end == std::string::npos;
        std::string line = text.substr(at, cut_off ? std::string::npos : end - at);
        at = cut_off ? text.size() : end + 1;
        lineno++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trim(line).empty())
            continue;
        if (!header) {
            read_header(&rd, line);
            header = true;
        } else {
            read_row(&rd, line, lineno, cut_off);
        }
    }
    if (!header)
        rd.problem(1, "h", "no header line");
}

// Nothing is checked here: r must be below rows.size(), c a column of this log and part below
// c.cells, or another column's number is read. With 5 cells per row, row 2 and first_cell 3 read
// cells[13].
s64 LOGREAD_Cell(const FlightLog &log, size_t r, const LogColumn &c, int part)
{
    return log.cells[r * log.cells_per_row + c.first_cell + part];
}
