// Where the USB joystick report (12 signed bytes, whole percent -127..127) goes: the
// console line "USB HID: ..." (the default), or a joystick device with one absolute axis
// per report byte. A device gets only the axes that changed, one event each, then one
// sync; a report that changes nothing gives no events. Devices: the recorder below (tests,
// benchmarks) and the kernel's virtual joystick (emu/uinput_joystick.h).
#pragma once
#include "core/common.h"
#include "core/version.h"
#include <stddef.h>

#define USBJOY_AXES 12
#define USBJOY_DEVICE_NAME KESTRIX_NAME " USB joystick"

// Event types and codes as the kernel numbers them.
#define USBJOY_EV_SYN 0
#define USBJOY_EV_ABS 3
#define USBJOY_SYN_REPORT 0

struct UsbJoyEvent {
    u16 type, code;
    s32 value;
};

// How the axes look: their range (the report's -127..127 spans all of it) and which report
// byte (channel - 1) each axis carries, in axis order.
struct UsbJoyAxes {
    s32 min, max;
    u8 channel[USBJOY_AXES];
};

// A joystick device the events go to.
struct UsbJoyDevice {
    // Main thread. Whether the device can be made here; else a one-line reason and hint.
    int (*check)(char *why, size_t size);
    // Main thread. Creates the device with these axes, each at its rest value; 0 and a
    // reason on failure.
    int (*open)(const struct UsbJoyAxes *axes, char *why, size_t size);
    // From the tick: no allocation, no lock.
    void (*write)(const struct UsbJoyEvent *events, int count);
    void (*close)(void);
};

enum UsbJoyForm { USBJOY_CONSOLE, USBJOY_UINPUT };

// The axis codes in axis order, and their names for the pilot (X, Y, .. MISC).
u16 USBJOY_AxisCode(int axis);
const char *USBJOY_AxisName(int axis);
// The axis value a report byte gives in this range (-127 the minimum, 127 the maximum,
// rounded to the nearest).
s32 USBJOY_AxisValue(const struct UsbJoyAxes *axes, int byte);

// The texts of the settings, 1 when valid. Forms "console", "uinput"; ranges
// "-32767..32767" (the default), "0..65535", "0..1023"; an order is channel numbers
// separated by commas or blanks, each at most once: the first axis carries the first
// channel named, and so on; the channels not named follow in their own order.
int USBJOY_ParseForm(const char *text, enum UsbJoyForm *form);
int USBJOY_ParseRange(const char *text, struct UsbJoyAxes *axes);
int USBJOY_ParseOrder(const char *text, struct UsbJoyAxes *axes);
#define USBJOY_RANGES "-32767..32767, 0..65535 or 0..1023"
void USBJOY_DefaultAxes(struct UsbJoyAxes *axes);

// The [usb] section of emulator.ini (joystick, range, order), each overridden by a text
// that is not NULL (the command line's, already checked). A bad value in the file is one
// console line, and the default is used.
void USBJOY_ReadSettings(enum UsbJoyForm *form, struct UsbJoyAxes *axes, const char *form_text,
                         const char *range_text, const char *order_text);

// From now on reports go to device with these axes (NULL: the console). A device whose
// check fails prints one line and leaves the console form in place; 0 then.
int USBJOY_Use(const struct UsbJoyDevice *device, const struct UsbJoyAxes *axes);
// The host has the joystick plugged in (USB_Enable) or out (USB_Disable). Plugging in
// creates the device; if that fails, one line and the console form for the rest of the run.
void USBJOY_Plug(void);
void USBJOY_Unplug(void);
int USBJOY_DeviceOpen(void);  // 1 while a device takes the reports
// One report (HID_Write, from the tick).
void USBJOY_Report(const s8 *data, int length);

// The recorder: keeps the events in memory (the oldest USBJOY_MAX_RECORDED; the rest are
// counted as dropped).
#define USBJOY_MAX_RECORDED 1024
extern const struct UsbJoyDevice USBJOY_Recorder;
int USBJOY_Recorded(const struct UsbJoyEvent **events);  // count, and where they are
u32 USBJOY_RecordDropped(void);
void USBJOY_ClearRecorded(void);

// The console form, default axes, no device, nothing recorded (tests).
void USBJOY_Reset(void);
