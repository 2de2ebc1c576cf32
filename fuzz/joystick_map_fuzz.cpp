// libFuzzer target for the joystick mapping file: the input is parsed and each kind of
// device picks its section.
#include "emu/joystick_map.h"
#include "fuzz/fuzz_file.h"
#include <stdint.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet())
        return 0;
    std::vector<JoySection> map = JOYMAP_Parse(std::string((const char *)data, size));
    JOYMAP_Select(map, "Kestrix virtual gamepad", 1);
    JOYMAP_Select(map, "Kestrix virtual joystick", 0);
    return 0;
}
