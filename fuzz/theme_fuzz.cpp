// The theme file is outside input: any media/config.ini must read without overflowing a
// style or colour table.
#include "config/display.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet() || !fuzz_put_file("media/config.ini", data, size))
        return 0;
    CONFIG_ReadDisplay();
    return 0;
}
