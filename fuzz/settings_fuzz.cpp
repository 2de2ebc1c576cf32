// libFuzzer target for the emulator's settings file: the input is the file, then the USB
// joystick's settings are read from it, and a value is read, set and read back.
#include "emu/settings.h"
#include "emu/usb_joystick.h"
#include "fuzz/fuzz_file.h"
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet() || !fuzz_put_file("emulator.ini", data, size))
        return 0;
    SETTINGS_UseFile("emulator.ini");
    enum UsbJoyForm form;
    UsbJoyAxes axes;
    USBJOY_ReadSettings(&form, &axes, NULL, NULL, NULL);
    u32 seen = 0;
    for (int i = 0; i < USBJOY_AXES; i++)
        seen |= 1u << axes.channel[i];
    if (seen != (1u << USBJOY_AXES) - 1 || axes.min >= axes.max)
        abort();  // every channel on one axis, a real range
    int panel = SETTINGS_GetInt("window", "panel", 0);
    SETTINGS_SetInt("window", "panel", !panel);
    if (SETTINGS_GetInt("window", "panel", 0) != !panel)
        abort();  // a set must read back
    return 0;
}
