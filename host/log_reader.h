// Flight logs as CSV text: a header line of column names ("Date,Time,RxBt(V),..."), then
// one row per line. The reader keeps what it can use: each row's time since the first
// row and each known column's numbers in the firmware's own units. Every problem (an
// unknown column or unit, a value or time it cannot read, a short or cut-off line) is
// noted once, with the line where it was first seen.
#pragma once
#include "core/common.h"
#include "host/log_columns.h"
#include <string>
#include <vector>

#define LOG_NO_VALUE INT64_MIN  // a blank field: the row leaves the value as it was
#define LOG_ROW_GAP_MS 100      // rows of a log without times are this far apart
#define LOG_MAX_COLUMNS 64      // used columns of one log; a row keeps numbers for each

struct LogColumn {
    std::string header;  // as written, e.g. "RxBt(V)"
    LogColumnUse use;
    u8 target[2];        // telemetry: value number in the DEVO, DSM layout
    u8 index;            // stick, switch or channel
    u8 cells;            // numbers per row: 2 for a GPS position, else 1
    u32 first_cell;      // of its numbers within a row
};

struct LogRow {
    s64 offset_ms;  // since the first row, never less than the row before
    u32 line;
};

struct FlightLog {
    std::vector<LogColumn> columns;  // the used ones, in file order
    u32 cells_per_row;
    std::vector<LogRow> rows;
    std::vector<s64> cells;  // row r's numbers from r * cells_per_row; LOG_NO_VALUE blank
    std::vector<std::string> problems;  // "LINE: message"
};

// Reads a whole log. Never fails: a text it cannot use gives no rows and a problem.
void LOGREAD_Parse(const std::string &text, FlightLog *log);
// The number of column c in row r (its second one with part 1), or LOG_NO_VALUE.
s64 LOGREAD_Cell(const FlightLog &log, size_t r, const LogColumn &c, int part = 0);
