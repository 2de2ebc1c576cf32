// The USB joystick's reports as a device sees them, on the recorder: axis events for known
// channel values in each range and order, nothing for a report that changes nothing, the
// report rate, plugging in and out, the settings and what happens when a device fails.
#include "core/hardware.h"
#include "emu/joystick.h"
#include "emu/settings.h"
#include "emu/usb_joystick.h"
#include "protocol/ppmout.h"
#include "tests/support/headless.h"
#include "tests/support/radio_fixture.h"
#include <string>
#include <vector>

namespace {
// An axis event as "CODE=VALUE", a sync as "|".
std::string show(const UsbJoyEvent &e)
{
    if (e.type == USBJOY_EV_SYN && e.code == USBJOY_SYN_REPORT)
        return "|";
    return std::to_string(e.code) + "=" + std::to_string(e.value);
}

// Runs the protocol against the in-memory recorder. A test calls Start, sets channels with
// SetPercent and lets time pass with Run, which returns the events of that stretch alone.
class UsbJoystick : public RadioTest {
  protected:
    UsbJoyAxes axes;
    void SetUp() override
    {
        RadioTest::SetUp();
        USBJOY_DefaultAxes(&axes);
    }
    // The recorder with these axes, and the USB HID protocol with 12 channels started.
    void Start()
    {
        // The recorder must be chosen before PROTOCOL_Init, which is what plugs the device in. A
        // failed ASSERT here leaves Start, not the calling test.
        ASSERT_TRUE(USBJOY_Use(&USBJOY_Recorder, &axes));
        Model.protocol = PROTOCOL_USBHID;
        Model.num_channels = 12;
        PROTOCOL_Init(1);
    }
    void SetPercent(std::vector<int> percent)
    {
        // 100 % is 10000, so -150 % becomes -15000 and still fits an s16. Channels past the end of
        // the list keep their values.
        for (size_t i = 0; i < percent.size(); i++)
            Channels[i] = (s16)(percent[i] * 100);
    }
    // The events recorded during the next ms milliseconds, joined by blanks.
    std::string Run(u32 ms)
    {
        // Emptying the recorder first keeps events of earlier stretches out of the result.
        USBJOY_ClearRecorded();
        RunMs(ms);
        const UsbJoyEvent *ev;
        int n = USBJOY_Recorded(&ev);
        std::string text;
        for (int i = 0; i < n; i++)
            text += (text.empty() ? "" : " ") + show(ev[i]);
        return text;
    }
};
}  // namespace

TEST_F(UsbJoystick, KnownChannelValuesGiveTheAxisValuesOfEachRange)
{
    // Channels -100 %, 0, +100 %, 150 % and -150 % (the report's 127 and -127, the range's
    // ends). Axes start at the value of 0 %, so the 0 % channel gives no event.
    struct Case {
        const char *range;
        // first is the opening report, to_zero the one after channel 1 goes back to 0 %. The
        // report's -127..127 is stretched over the range and rounded: -100 in 0..65535 is 27 *
        // 65535 / 254 = 6966, and 0 is 32767.5, rounded to 32768.
        const char *first, *to_zero;
    } cases[] = {
        {"-32767..32767", "0=-25801 2=25801 3=32767 4=-32767 |", "0=0 |"},
        {"0..65535", "0=6966 2=58569 3=65535 4=0 |", "0=32768 |"},
        {"0..1023", "0=109 2=914 3=1023 4=0 |", "0=512 |"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range);
        ASSERT_TRUE(USBJOY_ParseRange(c.range, &axes));
        Start();
        SetPercent({-100, 0, 100, 150, -150});
        EXPECT_EQ(Run(USBHID_FIRST_DELAY), c.first);
        EXPECT_EQ(Run(USBHID_DEVICE_PERIOD), "") << "nothing changed";
        // Only channel 1 is written; the other four stay where they were, so a single axis event
        // is due.
        SetPercent({0});
        EXPECT_EQ(Run(USBHID_DEVICE_PERIOD), c.to_zero);
        EXPECT_EQ(Run(10 * USBHID_DEVICE_PERIOD), "");
        // Unplugging here lets the next range start with a new device whose axes are at rest.
        PROTOCOL_DeInit();
    }
}

TEST_F(UsbJoystick, OrderPutsTheNamedChannelsOnTheFirstAxes)
{
    // Channel n at n %: 0..1023 shows which channel each axis carries.
    struct Case {
        // Channels not named follow in rising order on the remaining axes: "3,1" puts channel 2 on
        // the third axis and channel 4 on the fourth. Commas and runs of blanks both separate.
        const char *order;
        const char *events;
    } cases[] = {
        {"", "0=516 1=520 2=524 3=528 4=532 5=536 6=540 7=544 8=548 9=552 10=556 40=560 |"},
        {"3,1", "0=524 1=516 2=520 3=528 4=532 5=536 6=540 7=544 8=548 9=552 10=556 40=560 |"},
        {"12 11  10,9", "0=560 1=556 2=552 3=548 4=516 5=520 6=524 7=528 8=532 9=536 10=540 40=544 |"},
    };
    ASSERT_TRUE(USBJOY_ParseRange("0..1023", &axes));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        // Each parse replaces the whole order; nothing of "3,1" may linger when the third case is
        // read into the same axes.
        ASSERT_TRUE(USBJOY_ParseOrder(c.order, &axes));
        Start();
        SetPercent({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // Channel n at n % gives (127 + n) * 1023 / 254, so channel 1 shows as 516 and channel 12
        // as 560. The twelfth axis has code 40, not 11.
        EXPECT_EQ(Run(USBHID_FIRST_DELAY), c.events);
        PROTOCOL_DeInit();
    }
}

TEST_F(UsbJoystick, ChannelsPastTheModelsCountStayAtRest)
{
    Start();
    Model.num_channels = 4;
    PROTOCOL_Init(1);  // Re-Init takes the new count
    // Channels 5 and 6 are set as well, but with a count of 4 they must give no event. 10 % on
    // channel 1 is 10 * 32767 / 127 = 2580.
    SetPercent({10, 20, 30, 40, 50, 60});
    EXPECT_EQ(Run(USBHID_FIRST_DELAY), "0=2580 1=5160 2=7740 3=10320 |");
}

TEST_F(UsbJoystick, BadOrdersAreRefusedAndLeaveTheOrder)
{
    const char *bad[] = {"1,1", "0", "13", "-1", "3,x", "3;1", "2.5", "1 2 3 4 5 6 7 8 9 10 11 12 1"};
    // Channel 2 is stored as 1, which differs from the default 0, so the check below tells an
    // untouched order from one reset to the default.
    ASSERT_TRUE(USBJOY_ParseOrder("2", &axes));
    for (const char *text : bad) {
        EXPECT_FALSE(USBJOY_ParseOrder(text, &axes)) << text;
        // "3,x" starts with a valid number; had it been stored before the error was found, this
        // would read 2.
        EXPECT_EQ(axes.channel[0], 1) << text;
    }
    // Just the three known ranges are accepted, letter for letter: even a leading blank is
    // refused.
    const char *ranges[] = {"", "0..1024", "-32768..32767", " 0..1023", "signed"};
    for (const char *text : ranges)
        EXPECT_FALSE(USBJOY_ParseRange(text, &axes)) << text;
    EXPECT_EQ(axes.max, 32767);
}

TEST_F(UsbJoystick, ReportsEvery50msToADeviceAndEvery50sOnTheConsole)
{
    Start();
    // Gets the first report out of the way, so that the loop below starts right on a report and
    // can measure whole periods.
    RunMs(USBHID_FIRST_DELAY);
    for (int step = 1; step <= 3; step++) {
        SetPercent({step});
        // Silence up to the last millisecond and the event within it pin the period exactly,
        // neither shorter nor longer.
        EXPECT_EQ(Run(USBHID_DEVICE_PERIOD - 1), "") << step;
        EXPECT_EQ(Run(1), "0=" + std::to_string(USBJOY_AxisValue(&axes, step)) + " |") << step;
    }
    PROTOCOL_DeInit();
    // Puts the reports back on the console, which has the longer period. Channel 1 still holds the
    // 3 % of the last step, hence the 3 in the line.
    USBJOY_Reset();
    Model.protocol = PROTOCOL_USBHID;
    PROTOCOL_Init(1);
    // Stops 1 ms before the second console report is due, so exactly one line may appear.
    EXPECT_EQ(console([&] { RunMs(USBHID_FIRST_DELAY + USBHID_PERIOD - 1); }),
              "USB HID: 3 0 0 0 0 0 0 0 0 0 0 0\n");
    EXPECT_EQ(Run(1), "") << "the console form records nothing";
}

TEST_F(UsbJoystick, PluggedInOnlyWhileTheJoystickRuns)
{
    Start();
    EXPECT_TRUE(USBJOY_DeviceOpen());
    SetPercent({50});
    EXPECT_EQ(Run(USBHID_FIRST_DELAY), "0=12900 |");
    PROTOCOL_DeInit();
    EXPECT_FALSE(USBJOY_DeviceOpen());
    // The first byte is -50 and the rest are zero. Plugged in, it would move an axis; after
    // PROTOCOL_DeInit it must reach neither the console nor the recorder.
    s8 report[USBHID_REPORT_LEN] = {-50};
    EXPECT_EQ(console([&] { HID_Write(report, sizeof(report)); }), "") << "no host, no line";
    EXPECT_EQ(Run(1), "");
    USB_Enable(0, 1);  // the USB drive is no joystick
    EXPECT_FALSE(USBJOY_DeviceOpen());
    // Plugged in again, the device is new: its axes start at rest.
    Model.protocol = PROTOCOL_USBHID;
    PROTOCOL_Init(1);
    // The channel never left 50 %, so this event appears again only because the new device's axes
    // were put back to rest. Had the old axis values been kept, the report would have changed
    // nothing.
    EXPECT_EQ(Run(USBHID_FIRST_DELAY), "0=12900 |");
}

namespace {
// A device reports failure by returning 0 and filling why with the cause and the remedy; the
// caller adds the prefix and what becomes of the reports.
int fail_check(char *why, size_t size)
{
    snprintf(why, size, "cannot open /dev/test (No such device): load it");
    return 0;
}
int ok_check(char *, size_t) { return 1; }
int fail_open(const UsbJoyAxes *, char *why, size_t size)
{
    snprintf(why, size, "cannot create it (Permission denied): allow it");
    return 0;
}
// ADD_FAILURE marks the test as failed without stopping it, so a wrong call is noticed even though
// the callback returns nothing.
void no_write(const UsbJoyEvent *, int) { ADD_FAILURE() << "written to a device that failed"; }
void no_close(void) { ADD_FAILURE() << "closed a device that never opened"; }
}  // namespace

TEST_F(UsbJoystick, AFailingDeviceSaysSoOnceAndTheConsoleTakesOver)
{
    // missing fails its check, so USBJOY_Use refuses it at once. refused passes the check and
    // fails when PROTOCOL_Init opens it, which is why its message has another ending.
    const UsbJoyDevice missing = {fail_check, fail_open, no_write, no_close};
    const UsbJoyDevice refused = {ok_check, fail_open, no_write, no_close};
    EXPECT_EQ(console([&] { EXPECT_FALSE(USBJOY_Use(&missing, &axes)); }),
              "USB joystick: cannot open /dev/test (No such device): load it; the reports stay "
              "on the console\n");
    ASSERT_TRUE(USBJOY_Use(&refused, &axes));
    Model.protocol = PROTOCOL_USBHID;
    Model.num_channels = 2;
    Channels[0] = 10000;
    std::string out = console([&] {
        PROTOCOL_Init(1);
        RunMs(USBHID_FIRST_DELAY);
        PROTOCOL_Init(1);  // plugged in again: no second attempt, no second line
        RunMs(USBHID_FIRST_DELAY);
    });
    // Two starts give two report lines but a single failure message, which comes before the first
    // of them.
    EXPECT_EQ(out, "USB joystick: cannot create it (Permission denied): allow it; the reports go to "
                   "the console from now on\n"
                   "USB HID: 100 0 0 0 0 0 0 0 0 0 0 0\n"
                   "USB HID: 100 0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST_F(UsbJoystick, SettingsFileAndCommandLine)
{
    std::string path = make_temp_dir() + "/emulator.ini";
    struct Case {
        const char *file;
        // A value given here wins over the file's; NULL leaves the choice to the file, and then to
        // the default.
        const char *form, *range, *order;  // the command line's, or NULL
        UsbJoyForm want_form;
        s32 want_min, want_max;
        u8 want_first;  // the channel (0-based) of the first axis
        // What must be printed: nothing for good settings, one line for each bad one, naming the
        // value and the default used instead. Section and key names match in either case, as the
        // second entry shows.
        const char *lines;
    } cases[] = {
        {"", NULL, NULL, NULL, USBJOY_CONSOLE, -32767, 32767, 0, ""},
        {"[USB]\nJoystick = uinput\nrange=0..1023\norder=4\n", NULL, NULL, NULL, USBJOY_UINPUT, 0,
         1023, 3, ""},
        {"[usb]\njoystick=uinput\nrange=0..1023\norder=4\n", "console", "0..65535", "2",
         USBJOY_CONSOLE, 0, 65535, 1, ""},
        {"[usb]\njoystick=hid\nrange=0..100\norder=1,1\n", NULL, NULL, NULL, USBJOY_CONSOLE,
         -32767, 32767, 0,
         "USB joystick: emulator.ini [usb] joystick=hid: expected console or uinput; using console\n"
         "USB joystick: emulator.ini [usb] range=0..100: expected -32767..32767, 0..65535 or "
         "0..1023; using -32767..32767\n"
         "USB joystick: emulator.ini [usb] order=1,1: expected channel numbers 1..12, each at "
         "most once; using 1..12\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        write_file(path, c.file);
        SETTINGS_UseFile(path);
        UsbJoyForm form;
        // axes carries over from the case before. The last case follows one that set 0..65535 and
        // channel 2, so its defaults prove that they are written afresh.
        std::string out =
            console([&] { USBJOY_ReadSettings(&form, &axes, c.form, c.range, c.order); });
        EXPECT_EQ(out, c.lines);
        EXPECT_EQ(form, c.want_form);
        EXPECT_EQ(axes.min, c.want_min);
        EXPECT_EQ(axes.max, c.want_max);
        EXPECT_EQ(axes.channel[0], c.want_first);
    }
}

TEST_F(UsbJoystick, TheProgramsOwnJoystickIsNeverTakenAsInput)
{
    // Its channels would move the sticks that make them.
    JOY_SetMappingFile(make_temp_dir() + "/joystick.ini");
    JOY_Enable(JOY_VIRTUAL_ONLY);
    // Attaching succeeds, so the count of 0 below comes from JOY_Poll passing the device over, not
    // from its absence.
    ASSERT_TRUE(JOY_AttachVirtual("usb"));
    std::string out = console([] { JOY_Poll(); });
    EXPECT_EQ(JOY_DeviceCount(), 0) << out;
    EXPECT_EQ(out.find("plugged in"), std::string::npos) << out;
    ASSERT_TRUE(JOY_AttachVirtual("joystick"));
    console([] { JOY_Poll(); });
    // Both devices are attached now; the count of 1 shows that the program's own is still left
    // out.
    EXPECT_EQ(JOY_DeviceCount(), 1) << "another device is opened as before";
}

TEST_F(UsbJoystick, TheRecorderKeepsTheOldestEventsAndCountsTheRest)
{
    ASSERT_TRUE(USBJOY_Use(&USBJOY_Recorder, &axes));
    // Plugs the joystick in directly. No protocol runs, so the only reports are those written
    // below.
    USB_Enable(1, 1);
    // The two reports differ in every axis, so each write changes all twelve and gives 12 axis
    // events and a sync.
    s8 report[2][USBHID_REPORT_LEN] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0}};
    for (int i = 0; i < 100; i++)  // 13 events each: 1300
        HID_Write(report[i & 1], USBHID_REPORT_LEN);
    const UsbJoyEvent *ev;
    ASSERT_EQ(USBJOY_Recorded(&ev), USBJOY_MAX_RECORDED);
    EXPECT_EQ(USBJOY_RecordDropped(), 1300u - USBJOY_MAX_RECORDED);
    // The first report's 1 is 32767 / 127 = 258. Finding it at index 0 shows that later events
    // were dropped rather than written over the oldest.
    EXPECT_EQ(show(ev[0]), "0=258");
    // Index 13 is the first event of the second report, after twelve axes and a sync, and that
    // report is all zeros.
    EXPECT_EQ(show(ev[13]), "0=0");
}
