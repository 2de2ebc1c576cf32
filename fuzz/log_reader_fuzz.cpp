// Flight logs and the pilot's column table are outside input: any bytes must read into
// rows, names or problems, and every cell a row names must exist. The same bytes serve as
// both, so table names meet log headers.
#include "fuzz/fuzz_file.h"
#include "host/log_reader.h"
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> problems;
    if (fuzz_put_file("logcolumns.ini", data, size))
        LOGCOL_Load("logcolumns.ini", &problems);
    FlightLog log;
    LOGREAD_Parse(std::string((const char *)data, size), &log);
    if (log.cells.size() != log.rows.size() * log.cells_per_row)
        abort();
    for (size_t r = 1; r < log.rows.size(); r++)
        if (log.rows[r].offset_ms < log.rows[r - 1].offset_ms)
            abort();
    return 0;
}
