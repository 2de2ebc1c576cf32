// Headless scripts are outside input: any bytes must parse or fail cleanly.
#include "host/script.h"
#include <stddef.h>
#include <stdint.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string error;
    SCRIPT_Parse(std::string((const char *)data, size), &error);
    SCRIPT_Reset();
    return 0;
}
