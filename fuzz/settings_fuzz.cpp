// libFuzzer target for the emulator's settings file: the input is the file, then a value
// is read, set and read back.
#include "emu/settings.h"
#include "fuzz/fuzz_file.h"
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet() || !fuzz_put_file("emulator.ini", data, size))
        return 0;
    SETTINGS_UseFile("emulator.ini");
    int panel = SETTINGS_GetInt("window", "panel", 0);
    SETTINGS_SetInt("window", "panel", !panel);
    if (SETTINGS_GetInt("window", "panel", 0) != !panel)
        abort();  // a set must read back
    return 0;
}
