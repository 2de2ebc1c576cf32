// The virtual joystick on /dev/uinput. libevdev makes the device; each report's events go
// to its descriptor in one write, which takes no lock and allocates nothing (the tick).
#include "emu/uinput_joystick.h"
#include "core/console.h"
#include <errno.h>
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

// write_events copies type and code into the kernel's struct unchanged, so a mismatch has to stop
// the build here.
static_assert(USBJOY_EV_ABS == EV_ABS && USBJOY_EV_SYN == EV_SYN &&
                  USBJOY_SYN_REPORT == SYN_REPORT,
              "event numbers as the kernel has them");

namespace {
// Owned from a successful open_device until close_device. NULL means no device, and write_events,
// close_device and UINPUT_DevNode all test for it.
struct libevdev_uinput *uidev;
volatile u32 failed_writes;  // reports the device did not take, counted in the tick

struct Hint {
    int err;
    const char *text;
};
// What to do about the usual reasons /dev/uinput cannot be opened.
const Hint hints[] = {
    {ENOENT, "load the module with 'sudo modprobe uinput'"},
    {ENODEV, "load the module with 'sudo modprobe uinput'"},
    {ENXIO, "load the module with 'sudo modprobe uinput'"},
    {EACCES, "give yourself write access with a udev rule and the input group (see the README)"},
    {EPERM, "give yourself write access with a udev rule and the input group (see the README)"},
};

void explain(int err, const char *what, char *why, size_t size)
{
    // Stays in place for an errno that is not in the table.
    const char *hint = "see the README, USB joystick on Linux";
    for (const Hint &h : hints)
        if (h.err == err)
            hint = h.text;
    snprintf(why, size, "%s %s (%s): %s", what, UINPUT_PATH, strerror(err), hint);
}

// Opens the path and closes it at once: this proves access but creates nothing, so open_device can
// still fail later.
int check(char *why, size_t size)
{
    int fd = open(UINPUT_PATH, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        explain(errno, "cannot open", why, size);
        return 0;
    }
    close(fd);
    return 1;
}

int open_device(const UsbJoyAxes *axes, char *why, size_t size)
{
    // Only a description of the joystick; the kernel device is made from it below, after which it
    // is freed whatever the result.
    struct libevdev *dev = libevdev_new();
    if (!dev) {
        snprintf(why, size, "out of memory for the virtual joystick");
        return 0;
    }
    libevdev_set_name(dev, USBJOY_DEVICE_NAME);
    libevdev_set_id_bustype(dev, BUS_VIRTUAL);
    libevdev_set_id_version(dev, 1);
    libevdev_enable_event_type(dev, EV_ABS);
    for (int i = 0; i < USBJOY_AXES; i++) {
        struct input_absinfo info = {};
        // The value of a centred byte, 512 for the range 0..1023. USBJOY_Plug fills its last
        // values from the same call, and the two must agree because an unchanged axis gets no
        // event.
        info.value = USBJOY_AxisValue(axes, 0);
        info.minimum = axes->min;
        info.maximum = axes->max;
        libevdev_enable_event_code(dev, EV_ABS, USBJOY_AxisCode(i), &info);
    }
    libevdev_enable_event_type(dev, EV_KEY);
    libevdev_enable_event_code(dev, EV_KEY, BTN_TRIGGER, NULL);
    // In managed mode libevdev opens the uinput descriptor itself and closes it on destroy. Errors
    // come back as negative errno values, hence -err for the hint.
    int err = libevdev_uinput_create_from_device(dev, LIBEVDEV_UINPUT_OPEN_MANAGED, &uidev);
    libevdev_free(dev);
    if (err < 0) {
        uidev = NULL;
        explain(-err, "cannot create the virtual joystick on", why, size);
        return 0;
    }
    failed_writes = 0;
    const char *node = libevdev_uinput_get_devnode(uidev);
    CONSOLE_Printf("USB joystick: \"%s\" plugged in at %s\n", USBJOY_DEVICE_NAME,
                   node ? node : "(no event device yet)");
    return 1;
}

void write_events(const UsbJoyEvent *events, int count)
{
    struct input_event ev[USBJOY_AXES + 1];
    // The array holds one event per axis plus the sync; a longer batch is dropped whole.
    if (!uidev || count > (int)(sizeof(ev) / sizeof(ev[0])))
        return;
    memset(ev, 0, sizeof(ev));  // the kernel stamps the time
    for (int i = 0; i < count; i++) {
        ev[i].type = events[i].type;
        ev[i].code = events[i].code;
        ev[i].value = events[i].value;
    }
    size_t bytes = count * sizeof(ev[0]);
    // A short write counts as a failure too: three events of 24 bytes must return 72.
    if (write(libevdev_uinput_get_fd(uidev), ev, bytes) != (ssize_t)bytes)
        failed_writes = failed_writes + 1;
}

void close_device(void)
{
    if (!uidev)
        return;
    libevdev_uinput_destroy(uidev);
    uidev = NULL;
    // Printed here because write_events runs in the tick, where it only counts.
    if (failed_writes)
        CONSOLE_Printf("USB joystick: %u reports did not reach the virtual joystick\n",
                       (unsigned)failed_writes);
    CONSOLE_Printf("USB joystick: \"%s\" unplugged\n", USBJOY_DEVICE_NAME);
}
}  // namespace

const UsbJoyDevice UINPUT_Joystick = {check, open_device, write_events, close_device};

// The string belongs to libevdev and goes away with the device, so don't keep it past
// close_device.
const char *UINPUT_DevNode(void) { return uidev ? libevdev_uinput_get_devnode(uidev) : NULL; }
