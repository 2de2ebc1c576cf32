// Flight logs are outside input: any bytes must read into rows or problems, and every
// cell a row names must exist.
#include "host/log_reader.h"
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FlightLog log;
    LOGREAD_Parse(std::string((const char *)data, size), &log);
    if (log.cells.size() != log.rows.size() * log.cells_per_row)
        abort();
    for (size_t r = 1; r < log.rows.size(); r++)
        if (log.rows[r].offset_ms < log.rows[r - 1].offset_ms)
            abort();
    return 0;
}
