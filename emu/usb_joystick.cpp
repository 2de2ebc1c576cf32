// The USB joystick report's way out: the console line, or axis events for a device.
#include "emu/usb_joystick.h"
#include "core/console.h"
#include "emu/settings.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {
struct Axis {
    u16 code;
    const char *name;
};
// One per report byte: the joystick axes first, then what else the kernel names an axis
// (the hat codes are left out: simulators read them as hats).
const Axis axis_table[USBJOY_AXES] = {
    {0x00, "X"},     {0x01, "Y"},      {0x02, "Z"},        {0x03, "RX"},
    {0x04, "RY"},    {0x05, "RZ"},     {0x06, "THROTTLE"}, {0x07, "RUDDER"},
    {0x08, "WHEEL"}, {0x09, "GAS"},    {0x0a, "BRAKE"},    {0x28, "MISC"},
};

struct Range {
    const char *text;
    s32 min, max;
};
// The first entry is the default: USBJOY_DefaultAxes and USBJOY_ReadSettings both take element 0.
const Range range_table[] = {
    {"-32767..32767", -32767, 32767},
    {"0..65535", 0, 65535},
    {"0..1023", 0, 1023},
};

struct Form {
    const char *text;
    enum UsbJoyForm form;
};
const Form form_table[] = {{"console", USBJOY_CONSOLE}, {"uinput", USBJOY_UINPUT}};

const UsbJoyDevice *device;  // NULL: the console line
UsbJoyAxes axes;
// While this is 1, device is not NULL; USBJOY_Unplug calls through it without a test.
int plugged;                  // the device is open
s32 last[USBJOY_AXES];        // what each axis of the open device reads now

UsbJoyEvent recorded[USBJOY_MAX_RECORDED];
int recorded_count;
u32 recorded_dropped;

void print_report(const s8 *data, int length)
{
    // Room for 255 bytes of at most five characters (" -128") after the prefix; length must not
    // exceed that.
    char line[16 + 255 * 5];
    int len = snprintf(line, sizeof(line), "USB HID:");
    for (int i = 0; i < length; i++)
        len += snprintf(line + len, sizeof(line) - len, " %d", data[i]);
    CONSOLE_Printf("%s\n", line);
}

int record_check(char *, size_t) { return 1; }
int record_open(const UsbJoyAxes *, char *, size_t) { return 1; }
// Keeps the first events and counts the later ones, so a full recording still shows how the run
// began.
void record_write(const UsbJoyEvent *events, int count)
{
    for (int i = 0; i < count; i++) {
        if (recorded_count < USBJOY_MAX_RECORDED)
            recorded[recorded_count++] = events[i];
        else
            recorded_dropped++;
    }
}
// Leaves the events alone: they can be read after unplugging, until USBJOY_ClearRecorded.
void record_close(void) {}

// One bad value of the settings file: named, and the default taken.
void bad_setting(const char *key, const std::string &value, const char *expected,
                 const char *fallback)
{
    CONSOLE_Printf("USB joystick: %s [usb] %s=%s: expected %s; using %s\n", SETTINGS_FILE, key,
                   value.c_str(), expected, fallback);
}
}  // namespace

const UsbJoyDevice USBJOY_Recorder = {record_check, record_open, record_write, record_close};

// The index is not checked here or in USBJOY_AxisName; it must be 0..11.
u16 USBJOY_AxisCode(int axis) { return axis_table[axis].code; }
const char *USBJOY_AxisName(int axis) { return axis_table[axis].name; }

s32 USBJOY_AxisValue(const UsbJoyAxes *a, int byte)
{
    // A signed byte can be -128, which would land below the minimum; it reads as -127.
    if (byte < -127)
        byte = -127;
    if (byte > 127)
        byte = 127;
    // 64 bits, so neither the difference nor the product below overflows, whatever the s32 limits.
    s64 span = (s64)a->max - a->min;
    // The byte becomes a step 0..254 above the minimum, and adding 127, half the divisor, rounds
    // to the nearest. For -32767..32767, byte 100 gives (227 * 65534 + 127) / 254 = 58568, less
    // 32767 = 25801.
    return (s32)(a->min + ((byte + 127) * span + 127) / 254);
}

void USBJOY_DefaultAxes(UsbJoyAxes *a)
{
    a->min = range_table[0].min;
    a->max = range_table[0].max;
    for (int i = 0; i < USBJOY_AXES; i++)
        a->channel[i] = (u8)i;
}

// Exact match only. On failure the target is left as it was, which USBJOY_ReadSettings relies on
// to keep its default; USBJOY_ParseRange does the same.
int USBJOY_ParseForm(const char *text, enum UsbJoyForm *form)
{
    for (const Form &f : form_table)
        if (!strcmp(text, f.text)) {
            *form = f.form;
            return 1;
        }
    return 0;
}

int USBJOY_ParseRange(const char *text, UsbJoyAxes *a)
{
    for (const Range &r : range_table)
        if (!strcmp(text, r.text)) {
            a->min = r.min;
            a->max = r.max;
            return 1;
        }
    return 0;
}

int USBJOY_ParseOrder(const char *text, UsbJoyAxes *a)
{
    // Filled locally and copied at the end, so a text that fails halfway leaves the caller's order
    // whole.
    u8 channel[USBJOY_AXES];
    int named = 0;
    u32 seen = 0;
    // Text "3,1" stores 2 and 0 here; the loop below appends 1, 3, 4 .. 11. Separators may repeat,
    // and an empty text gives the plain order.
    for (const char *p = text; *p;) {
        if (*p == ',' || *p == ' ' || *p == '\t') {
            p++;
            continue;
        }
        char *end;
        long n = strtol(p, &end, 10);
        // Refuses a missing number, trailing characters as in "3x", a number outside 1..12 and a
        // repeat. The range test must come before the shift, and refusing repeats keeps named
        // within the array.
        if (end == p || (*end && !strchr(", \t", *end)) || n < 1 || n > USBJOY_AXES ||
            (seen & (1u << (n - 1))))
            return 0;
        seen |= 1u << (n - 1);
        channel[named++] = (u8)(n - 1);
        p = end;
    }
    for (int c = 0; c < USBJOY_AXES; c++)
        if (!(seen & (1u << c)))
            channel[named++] = (u8)c;
    memcpy(a->channel, channel, sizeof(channel));
    return 1;
}

void USBJOY_ReadSettings(enum UsbJoyForm *form, UsbJoyAxes *a, const char *form_text,
                         const char *range_text, const char *order_text)
{
    *form = USBJOY_CONSOLE;
    // Defaults go in first because a failed parse changes nothing; each setting thus falls back on
    // its own, without spoiling the others.
    USBJOY_DefaultAxes(a);
    std::string text = form_text ? form_text : SETTINGS_Get("usb", "joystick", "console");
    if (!USBJOY_ParseForm(text.c_str(), form))
        bad_setting("joystick", text, "console or uinput", "console");
    text = range_text ? range_text : SETTINGS_Get("usb", "range", range_table[0].text);
    if (!USBJOY_ParseRange(text.c_str(), a))
        bad_setting("range", text, USBJOY_RANGES, range_table[0].text);
    text = order_text ? order_text : SETTINGS_Get("usb", "order");
    if (!USBJOY_ParseOrder(text.c_str(), a))
        bad_setting("order", text, "channel numbers 1..12, each at most once", "1..12");
}

int USBJOY_Use(const UsbJoyDevice *d, const UsbJoyAxes *a)
{
    // Must come before device changes, since closing goes through the old pointer. The new device
    // is only checked here; USBJOY_Plug opens it.
    USBJOY_Unplug();
    device = NULL;
    axes = *a;
    char why[256] = "";
    if (d && !d->check(why, sizeof(why))) {
        CONSOLE_Printf("USB joystick: %s; the reports stay on the console\n", why);
        return 0;
    }
    device = d;
    return 1;
}

void USBJOY_Plug(void)
{
    if (!device || plugged)
        return;
    char why[256] = "";
    if (!device->open(&axes, why, sizeof(why))) {
        CONSOLE_Printf("USB joystick: %s; the reports go to the console from now on\n", why);
        // Later reports now take the console branch, and further calls of USBJOY_Plug return at
        // once until USBJOY_Use sets a device again.
        device = NULL;
        return;
    }
    // The device starts with its axes at rest, so a first report with centred sticks sends
    // nothing.
    for (int i = 0; i < USBJOY_AXES; i++)
        last[i] = USBJOY_AxisValue(&axes, 0);
    // Set last, once the device is open and the rest values are in place, as USBJOY_Report tests
    // it before using either.
    plugged = 1;
}

void USBJOY_Unplug(void)
{
    if (!plugged)
        return;
    // Cleared before the close, so a report that comes from the tick meanwhile is dropped instead
    // of written to a closing device.
    plugged = 0;
    device->close();
}

int USBJOY_DeviceOpen(void) { return plugged; }

void USBJOY_Report(const s8 *data, int length)
{
    if (!device) {
        print_report(data, length);
        return;
    }
    if (!plugged)
        return;  // no host to take it
    UsbJoyEvent events[USBJOY_AXES + 1];
    int n = 0;
    for (int i = 0; i < USBJOY_AXES; i++) {
        int c = axes.channel[i];
        // A report shorter than 12 bytes leaves the missing channels at rest.
        s32 v = USBJOY_AxisValue(&axes, c < length ? data[c] : 0);
        // Compares scaled values, not bytes: going from -127 to -128 sends nothing.
        if (v == last[i])
            continue;
        last[i] = v;
        events[n++] = {USBJOY_EV_ABS, axis_table[i].code, v};
    }
    if (!n)
        return;
    // The sync closes the group, so a reader takes the changed axes as one moment.
    events[n++] = {USBJOY_EV_SYN, USBJOY_SYN_REPORT, 0};
    device->write(events, n);
}

// Points into the static array, which later reports go on filling; nothing is copied.
int USBJOY_Recorded(const UsbJoyEvent **events)
{
    *events = recorded;
    return recorded_count;
}

u32 USBJOY_RecordDropped(void) { return recorded_dropped; }

void USBJOY_ClearRecorded(void)
{
    recorded_count = 0;
    recorded_dropped = 0;
}

void USBJOY_Reset(void)
{
    UsbJoyAxes a;
    USBJOY_DefaultAxes(&a);
    // Unplugs first, closing a device that is still open, and then selects the console.
    USBJOY_Use(NULL, &a);
    USBJOY_ClearRecorded();
}
