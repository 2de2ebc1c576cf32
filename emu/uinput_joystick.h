// The kernel's virtual joystick (uinput, through libevdev): one device named
// USBJOY_DEVICE_NAME with the report's 12 absolute axes and one button, which simulators
// and SDL need to take it for a joystick. Linux only; not in the browser build.
#pragma once
#include "emu/usb_joystick.h"

#define UINPUT_PATH "/dev/uinput"

extern const struct UsbJoyDevice UINPUT_Joystick;
// The event device (/dev/input/eventN) of the open joystick, NULL when there is none.
const char *UINPUT_DevNode(void);
