// Game controllers and joysticks (SDL's joystick API; its game-controller API only names
// the axes and buttons of pads it knows). Devices come and go while the program runs, a
// console line each; their mapped axes, buttons and hats move the same sticks, switches
// and buttons the keyboard does. Main thread only: the window polls at 100 Hz, the
// headless runner every 10 ms of virtual time.
#pragma once
#include "core/common.h"
#include <string>

#define JOY_POLL_MS 10

// Which devices JOY_Poll opens. The headless runner takes only the virtual devices a
// script attaches, so its output never depends on the machine, unless asked for all.
enum JoyDevices { JOY_OFF, JOY_VIRTUAL_ONLY, JOY_ALL };
void JOY_Enable(enum JoyDevices which);
enum JoyDevices JOY_Enabled(void);

// Starts SDL on the first call (JOY_OFF: does nothing), then takes plug-ins and unplugs
// and applies every device's mapping. An unplugged device's sticks go back to rest
// (centre, the throttle at its low end) unless something else moved them since; its
// buttons are let go; switches stay where they are.
void JOY_Poll(void);
int JOY_DeviceCount(void);  // devices open now

// Virtual devices (SDL's virtual joystick) for scripts and tests. kind "gamepad": a pad
// SDL knows, 6 axes, 15 buttons, 1 hat; "joystick": 4 axes, 8 buttons, 1 hat, unknown to
// SDL; "usb": one named like the program's own USB joystick, which JOY_Poll never opens.
// Returns its number (1, 2 .. in the order attached), 0 on failure. The plug-in is
// seen at the next JOY_Poll.
int JOY_AttachVirtual(const char *kind);
// 0 when n is no attached virtual device or the part does not exist.
int JOY_DetachVirtual(int n);
int JOY_SetVirtualAxis(int n, int axis, int value);  // -32768..32767
int JOY_SetVirtualButton(int n, int button, int down);
int JOY_SetVirtualHat(int n, int hat, u8 mask);  // SDL_HAT_* bits: 1 up, 2 right, 4 down, 8 left

// The mapping file read at each plug-in (empty: joystick.ini of the data folder). Tests
// and benchmarks.
void JOY_SetMappingFile(const std::string &path);
// Detaches the virtual devices, closes every device and forgets all state (SDL stays up).
void JOY_Reset(void);
