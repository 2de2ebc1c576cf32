// The USB joystick's settings in the program: the command line over emulator.ini, bad
// values, and a virtual joystick asked for where none can be made.
#include "tests/support/headless.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {
const char USB_MODEL[] = "name=Sim\n[radio]\nprotocol=USB HID\nnum_channels=4\n"
                         "[channel1]\ntemplate=simple\n[mixer]\nsrc=AIL\ndest=Ch1\n";

bool uinput_opens(void)
{
    int fd = open("/dev/uinput", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}
}  // namespace

TEST(UsbJoystickProgram, BadCommandLineValuesExit2)
{
    for (const char *args : {"--usb-joystick hid", "--usb-range 0..255", "--usb-order 1,13",
                             "--usb-order"}) {
        HeadlessResult r = run_headless("wait 1\n", KESTRIX_SOURCE_DIR, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage: kestrix"), std::string::npos) << args;
    }
}

TEST(UsbJoystickProgram, ConsoleByDefaultAndWhereUinputIsMissing)
{
    std::string dir = data_with_model(USB_MODEL);
    const char script[] = "wait 200\nstick AIL 50\nwait 1200\n";
    HeadlessResult plain = run_headless(script, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(lines_starting(plain.out, "USB"), "USB HID: 50 0 0 0 0 0 0 0 0 0 0 0\n");
    if (uinput_opens())
        GTEST_SKIP() << "/dev/uinput opens here: no fallback to see";
    // Asked for by the settings file, and by the command line over a file that says console.
    struct Case {
        const char *ini, *args;
    } cases[] = {{"[usb]\njoystick=uinput\n", ""},
                 {"[usb]\njoystick=console\nrange=0..1023\n", "--usb-joystick uinput"}};
    for (const Case &c : cases) {
        write_file(dir + "/filesystem/devo10/emulator.ini", c.ini);
        HeadlessResult r = run_headless(script, dir, c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string usb = lines_starting(r.out, "USB");
        EXPECT_EQ(usb.rfind("USB joystick: cannot open /dev/uinput (", 0), 0u) << usb;
        EXPECT_EQ(usb.substr(usb.find('\n') + 1), "USB HID: 50 0 0 0 0 0 0 0 0 0 0 0\n") << usb;
    }
}
