// The kernel's virtual joystick, where /dev/uinput opens: the device as a simulator finds
// it and the events read back from its event device. Elsewhere the fallback to the console.
#include "emu/uinput_joystick.h"
#include "protocol/ppmout.h"
#include "tests/support/radio_fixture.h"
#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <poll.h>
#include <string.h>
#include <string>
#include <unistd.h>

namespace {
// errno of opening /dev/uinput as the device does, 0 when it opens.
int uinput_error(void)
{
    // Opening the node creates no joystick by itself, so this probe leaves nothing behind once the
    // descriptor is closed.
    int fd = open(UINPUT_PATH, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
}

class UinputJoystick : public RadioTest {
  protected:
    UsbJoyAxes axes;
    // -1 stands for not opened, because 0 is a valid descriptor.
    int fd = -1;
    struct libevdev *dev = nullptr;
    void SetUp() override
    {
        RadioTest::SetUp();
        USBJOY_DefaultAxes(&axes);
    }
    void TearDown() override
    {
        // libevdev_free does not close the descriptor it was given, so both are released here, the
        // reader first. A test that skips early leaves dev null and fd at -1.
        if (dev)
            libevdev_free(dev);
        if (fd >= 0)
            close(fd);
        RadioTest::TearDown();
    }
    // Axis events as "CODE=VALUE" up to the next sync, "" when none come within ms.
    std::string ReadReport(int ms)
    {
        std::string text;
        // Takes one event per pass. An empty queue gives -EAGAIN, and then poll waits up to ms for
        // more; the limit holds for each wait, not for the whole call.
        for (;;) {
            struct input_event ev;
            int rc = libevdev_next_event(dev, LIBEVDEV_READ_FLAG_NORMAL, &ev);
            if (rc == -EAGAIN) {
                struct pollfd p = {fd, POLLIN, 0};
                // A timeout (0) and a poll error (-1) both return what was collected so far, so a
                // report that lacks its sync shows up without the closing bar.
                if (poll(&p, 1, ms) <= 0)
                    return text;
                continue;
            }
            // Any other status goes into the text, so the test's comparison fails and shows the
            // number.
            if (rc != LIBEVDEV_READ_STATUS_SUCCESS)
                return text + " (read " + std::to_string(rc) + ")";
            if (ev.type == EV_SYN && ev.code == SYN_REPORT)
                return text + "|";
            if (ev.type == EV_ABS)
                text += std::to_string(ev.code) + "=" + std::to_string(ev.value) + " ";
        }
    }
};
}  // namespace

TEST_F(UinputJoystick, WithoutUinputOneLineAndTheConsole)
{
    int err = uinput_error();
    if (!err)
        GTEST_SKIP() << UINPUT_PATH << " opens here";
    std::string out = console([&] { EXPECT_FALSE(USBJOY_Use(&UINPUT_Joystick, &axes)); });
    std::string start = std::string("USB joystick: cannot open /dev/uinput (") + strerror(err) + "): ";
    EXPECT_EQ(out.substr(0, start.size()), start);
    // The hint follows the cause: missing permission points to a udev rule, any other error to
    // loading the module.
    EXPECT_NE(out.find(err == EACCES ? "udev rule" : "modprobe uinput"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    Model.protocol = PROTOCOL_USBHID;
    Model.num_channels = 1;
    // Channel values are hundredths of a percent, so -5000 comes out as -50 in the console line.
    Channels[0] = -5000;
    PROTOCOL_Init(1);
    EXPECT_EQ(console([&] { RunMs(USBHID_FIRST_DELAY); }), "USB HID: -50 0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST_F(UinputJoystick, EventsReadBackFromTheEventDevice)
{
    if (int err = uinput_error())
        GTEST_SKIP() << "cannot open " << UINPUT_PATH << ": " << strerror(err);
    // Range and order are set before USBJOY_Use gets the axes, since the limits checked below are
    // fixed when the device is created.
    ASSERT_TRUE(USBJOY_ParseRange("0..1023", &axes));
    ASSERT_TRUE(USBJOY_ParseOrder("3,1", &axes));
    ASSERT_TRUE(USBJOY_Use(&UINPUT_Joystick, &axes));
    Model.protocol = PROTOCOL_USBHID;
    Model.num_channels = 12;
    PROTOCOL_Init(1);
    ASSERT_TRUE(USBJOY_DeviceOpen());
    const char *node = UINPUT_DevNode();
    ASSERT_TRUE(node);
    // Up to 300 tries 10 ms apart, so about 3 s before giving up.
    for (int wait = 0; wait < 300 && fd < 0; wait++) {  // udev may still be setting it up
        fd = open(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            usleep(10000);
    }
    if (fd < 0)
        GTEST_SKIP() << "cannot read " << node << ": " << strerror(errno);
    ASSERT_EQ(libevdev_new_from_fd(fd, &dev), 0);
    EXPECT_STREQ(libevdev_get_name(dev), USBJOY_DEVICE_NAME);
    EXPECT_TRUE(libevdev_has_event_code(dev, EV_KEY, BTN_TRIGGER));
    const int codes[USBJOY_AXES] = {ABS_X,     ABS_Y,      ABS_Z,     ABS_RX,  ABS_RY,    ABS_RZ,
                                    ABS_THROTTLE, ABS_RUDDER, ABS_WHEEL, ABS_GAS, ABS_BRAKE, ABS_MISC};
    // The first eleven codes are 0 to 10 but ABS_MISC is 40, hence a list and not a count.
    for (int code : codes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(libevdev_has_event_code(dev, EV_ABS, code));
        EXPECT_EQ(libevdev_get_abs_minimum(dev, code), 0);
        EXPECT_EQ(libevdev_get_abs_maximum(dev, code), 1023);
        EXPECT_EQ(libevdev_get_abs_flat(dev, code), 0);
    }
    // Channel 3 on X, channel 1 on Y, channel 2 on Z.
    Channels[0] = 10000;
    // 0 % is where an axis rests, so Z (code 2) is absent from the first report.
    Channels[1] = 0;
    Channels[2] = -10000;
    Channels[3] = 15000;
    RunMs(USBHID_FIRST_DELAY);
    // Channel 3 at -100 % gives 27 * 1023 / 254 = 109 on X, channel 1 at 100 % gives 914 on Y, and
    // channel 4 at 150 % stops at 1023.
    EXPECT_EQ(ReadReport(1000), "0=109 1=914 3=1023 |");
    RunMs(USBHID_DEVICE_PERIOD);
    // No event is expected, so this wait runs its full length and is kept short.
    EXPECT_EQ(ReadReport(200), "") << "a report that changes nothing";
    Channels[1] = 10000;
    RunMs(USBHID_DEVICE_PERIOD);
    EXPECT_EQ(ReadReport(1000), "2=914 |");
    PROTOCOL_DeInit();
    EXPECT_FALSE(USBJOY_DeviceOpen());
}
