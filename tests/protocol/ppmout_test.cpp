// PPM output and the USB joystick on a test clock: pulse widths and report bytes for
// known channel values, their periods, options, restarts and protocol changes.
#include "core/clock.h"
#include "core/hardware.h"
#include "emu/devices.h"
#include "protocol/ppmout.h"
#include "tests/support/radio_fixture.h"
#include <string.h>
#include <string>

namespace {
// Tests here set the options or Channels as needed, call Start, then move the test clock with Run
// and compare the printed text. Start never touches Channels, so values may be set before or after
// it.
class PpmUsb : public RadioTest {
  protected:
    // Takes the channel count as a plain int and narrows it to u8, so 0 to 255 reach the protocol
    // unchanged. The model is filled in before PROTOCOL_Init because the start works from it.
    void Start(enum Protocol protocol, int num_channels)
    {
        Model.protocol = protocol;
        Model.num_channels = (u8)num_channels;
        PROTOCOL_Init(1);
    }
    // Fills from Channels[0] upward without a bounds check, so pass no more values than there are
    // output channels. Channels past the list keep what they held.
    void SetChannels(std::initializer_list<s16> values)
    {
        int i = 0;
        for (s16 v : values)
            Channels[i++] = v;
    }
    // What the protocol prints during the next ms milliseconds.
    std::string Run(u32 ms)
    {
        // Capturing starts just before the clock moves, so text printed by an earlier Start or
        // Bind is not part of the result.
        Capture();
        RunMs(ms);
        return Output();
    }
    // Call this before Start. A centre other than 0 also keeps the start from replacing these
    // values with the defaults.
    void SetOptions(s16 center, s16 delta, s16 notch)
    {
        Model.proto_opts[PPM_OPT_CENTER_PW] = center;
        Model.proto_opts[PPM_OPT_DELTA_PW] = delta;
        Model.proto_opts[PPM_OPT_NOTCH_PW] = notch;
        Model.proto_opts[PPM_OPT_FRAME_SIZE] = 22500;
    }
};

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    // The search resumes one character after each hit, so it ends after the last match and would
    // count overlapping ones too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}
}  // namespace

TEST_F(PpmUsb, PpmPulseWidthsForKnownChannelValues)
{
    // width = value * delta / 10000 (toward zero) + centre, kept within 1..65535.
    struct Case {
        s16 center, delta, notch;
        s16 ch[6];
        const char *frame;
    } cases[] = {
        // centre, both ends, beyond the ends; -26 is -1.04 us, truncated to -1
        {1100, 400, 400, {0, 10000, -10000, 15000, -15000, -26},
         "PPM: low=400 1100 1500 0700 1700 0500 1099 \n"},
        // 16-bit extremes: 32767 -> +1310 us; -32768 -> -1310 + 1100 = -210, held at 1
        {1100, 400, 400, {32767, -32768, 1, -24, 5000, -2500},
         "PPM: low=400 2410 0001 1100 1100 1300 1000 \n"},
        {1500, 500, 300, {0, 10000, -10000, 15000, -15000, 32767},
         "PPM: low=300 1500 2000 1000 2250 0750 3138 \n"},
        // the widest delta on the lowest centre goes below zero within +-150 %
        {1000, 700, 100, {-15000, -10000, 32767, -32768, 10000, 0},
         "PPM: low=100 0001 0300 3293 0001 1700 1000 \n"},
        // options typed into the model file far outside their ranges
        {30000, 32767, 400, {32767, -32768, 0, 0, 0, 0},
         "PPM: low=400 65535 0001 30000 30000 30000 30000 \n"},
    };
    // Worked example from the first row: 15000 * 400 / 10000 = 600, plus 1100 gives 1700. In the
    // last row 32767 * 32767 / 10000 is 107367, plus 30000 is far above 65535 and is held there.
    for (const Case &c : cases) {
        SetOptions(c.center, c.delta, c.notch);
        Start(PROTOCOL_PPM, 6);
        // The channels are written after the start on purpose: the frame takes the values it finds
        // when it is sent.
        for (int i = 0; i < 6; i++)
            Channels[i] = c.ch[i];
        EXPECT_EQ(Run(PPMOUT_FIRST_DELAY), c.frame) << c.center << "/" << c.delta;
        PROTOCOL_DeInit();
    }
}

TEST_F(PpmUsb, PpmSendsAFrameEveryPeriodReadingTheOptionsAfresh)
{
    Start(PROTOCOL_PPM, 2);  // fresh options: the defaults are filled in at start
    EXPECT_EQ(Model.proto_opts[PPM_OPT_CENTER_PW], 1100);
    EXPECT_TRUE(PWM_OutputOn());
    // One millisecond short of the delay must stay silent, so this call and the next pin the first
    // frame to an exact time.
    EXPECT_EQ(Run(PPMOUT_FIRST_DELAY - 1), "");
    EXPECT_EQ(Run(1), "PPM: low=400 1100 1100 \n");
    EXPECT_EQ(Run(PPMOUT_PERIOD - 1), "");
    // Changed between two frames with no restart: the next frame must show 1100 + 400 = 1500 and
    // the new notch.
    Channels[1] = 10000;
    Model.proto_opts[PPM_OPT_NOTCH_PW] = 250;
    Model.proto_opts[PPM_OPT_FRAME_SIZE] = 20000;  // kept, but the period stays
    EXPECT_EQ(Run(1), "PPM: low=250 1100 1500 \n");
    EXPECT_EQ(Run(PPMOUT_PERIOD - 1), "");
    // The frame size of 20000 would show up here as a frame at some other time.
    EXPECT_EQ(count(Run(1), "PPM:"), 1u);
}

TEST_F(PpmUsb, PpmChannelCountIsHeldToTen)
{
    const struct {
        int model;
        size_t pulses;
    } cases[] = {{0, 0}, {1, 1}, {6, 6}, {10, 10}, {11, 10}, {12, 10}, {255, 10}};
    for (const auto &c : cases) {
        Start(PROTOCOL_PPM, c.model);
        std::string frame = Run(PPMOUT_FIRST_DELAY);
        // rfind from position 0 can only match at the start of the text. It proves that a frame
        // goes out even with 0 channels, where the pulse count alone would also accept silence.
        ASSERT_EQ(frame.rfind("PPM: low=400 ", 0), 0u) << frame;
        // A centred channel prints as "1100 " under the default options, and the low=400 part
        // cannot match, so the hits equal the pulses.
        EXPECT_EQ(count(frame, "1100 "), c.pulses) << c.model;
        PROTOCOL_DeInit();
    }
    EXPECT_EQ(PROTOCOL_NumChannels(), 10);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 6);
}

TEST_F(PpmUsb, PpmOptionListAndItsDefaults)
{
    Model.protocol = PROTOCOL_PPM;
    PROTOCOL_Load();
    // Nothing is started here: loading the protocol and asking for its options must be enough to
    // have the defaults in the model.
    const char *const *opts = PROTOCOL_GetOptions();
    ASSERT_NE(opts, nullptr);
    const struct {
        const char *name;
        s16 min, max, fresh;
    } want[] = {{"Center PW", 1000, 1800, 1100},
                {"Delta PW", 100, 700, 400},
                {"Notch PW", 100, 500, 400},
                {"Frame Size", 20000, 22500, 22500}};
    EXPECT_EQ(PROTOCOL_NumOptions(opts), 4);
    for (int i = 0; i < 4; i++) {
        ProtoOptionRange r;
        ASSERT_TRUE(PROTOCOL_OptionRange(opts, i, &r));
        EXPECT_STREQ(PROTOCOL_OptionName(opts, i, NULL), want[i].name);
        EXPECT_TRUE(r.numeric);
        EXPECT_EQ(r.min, want[i].min);
        EXPECT_EQ(r.max, want[i].max);
        EXPECT_EQ(Model.proto_opts[i], want[i].fresh) << want[i].name;  // a fresh model
    }
    // Only a "Center PW" of 0 brings the defaults back.
    SetOptions(1500, 0, 0);
    // Asking for the list is a chance to fill in defaults. With the centre at 1500 it must leave
    // the zero delta and notch alone.
    PROTOCOL_GetOptions();
    EXPECT_EQ(Model.proto_opts[PPM_OPT_DELTA_PW], 0);
    Start(PROTOCOL_PPM, 1);
    Channels[0] = 10000;
    // The listed minimum of 100 is not applied when sending: a delta of 0 leaves full deflection
    // at the centre, and the notch goes out as 0.
    EXPECT_EQ(Run(PPMOUT_FIRST_DELAY), "PPM: low=0 1500 \n");
}

TEST_F(PpmUsb, PpmInputOnTheTrainerPortStartsNoOutput)
{
    for (u8 mode : {PPM_IN_TRAIN1, PPM_IN_TRAIN2, PPM_IN_SOURCE}) {
        Model.ppmin_mode = mode;
        Start(PROTOCOL_PPM, 6);
        // Bit 4 is the protocol timer, slot 2. Unarmed, it can never call the protocol.
        EXPECT_EQ(CLOCK_TimerEnabled() & 4, 0) << (int)mode;
        EXPECT_FALSE(PWM_OutputOn());
        // Long enough for several frames, had the output been started.
        EXPECT_EQ(Run(10000), "") << (int)mode;
    }
}

TEST_F(PpmUsb, BindRestartsWithTheModelAsItIsNow)
{
    const struct {
        enum Protocol protocol;
        const char *before, *after;  // 6 channels at 100 %, then 2
    } cases[] = {
        {PROTOCOL_PPM, "PPM: low=400 1500 1500 1500 1500 1500 1500 \n",
         "PPM: low=400 1500 1500 \n"},
        {PROTOCOL_USBHID, "USB HID: 100 100 100 100 100 100 0 0 0 0 0 0\n",
         "USB HID: 100 100 0 0 0 0 0 0 0 0 0 0\n"},
    };
    for (const auto &c : cases) {
        for (s16 &v : Channels)
            v = 10000;
        Start(c.protocol, 6);
        EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
        // 255 is the answer for a protocol without telemetry.
        EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
        EXPECT_EQ(PROTOCOL_CurrentID(), 0u);
        EXPECT_EQ(PROTOCOL_GetOptions() != nullptr, c.protocol == PROTOCOL_PPM);
        EXPECT_EQ(Run(1500), c.before);  // sent at 1000
        Model.num_channels = 2;
        PROTOCOL_Bind();
        EXPECT_EQ(PROTOCOL_Binding(), 0u);  // nothing to wait for
        // The bind comes 500 ms after the first output, so the new one is due 1000 ms from the
        // bind, not at the time left over from the old schedule.
        EXPECT_EQ(Run(999), "");  // the schedule starts over
        EXPECT_EQ(Run(1), c.after);
        PROTOCOL_DeInit();
    }
}

TEST_F(PpmUsb, UsbReportBytesForKnownChannelValues)
{
    // byte = value / 100 (toward zero), within -127..127; channels past the count are 0.
    SetChannels({0, 10000, -10000, 15000, -15000, 32767, -32768, 12699, -199, 99, 5050, -5050});
    // The rows cut the same twelve values at different counts. A count of 255 gives the same
    // report as 12, and a count of 0 still sends all twelve bytes.
    const struct {
        int model;
        const char *report;
    } cases[] = {
        {12, "USB HID: 0 100 -100 127 -127 127 -127 126 -1 0 50 -50\n"},
        {6, "USB HID: 0 100 -100 127 -127 127 0 0 0 0 0 0\n"},
        {255, "USB HID: 0 100 -100 127 -127 127 -127 126 -1 0 50 -50\n"},
        {0, "USB HID: 0 0 0 0 0 0 0 0 0 0 0 0\n"},
    };
    for (const auto &c : cases) {
        Start(PROTOCOL_USBHID, c.model);
        EXPECT_EQ(Run(USBHID_FIRST_DELAY), c.report) << c.model;
        PROTOCOL_DeInit();
    }
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 6);
}

TEST_F(PpmUsb, UsbReportsOnlyWhenTheHostTookTheLastOne)
{
    usb_xfer_complete = 0;  // a transfer left pending: the start forgets it
    Start(PROTOCOL_USBHID, 1);
    EXPECT_EQ(EMU_UsbState(), 1);  // the joystick
    EXPECT_EQ(count(Run(USBHID_FIRST_DELAY), "USB HID:"), 1u);
    // Plays a host that has not yet taken the report, so the next one finds the transfer still
    // pending.
    usb_xfer_complete = 0;
    EXPECT_EQ(Run(USBHID_PERIOD), "");  // skipped, and the period is kept
    usb_xfer_complete = 1;
    // Completing the transfer does not send the skipped report late: the next try comes a full
    // period after the skipped one.
    EXPECT_EQ(Run(USBHID_PERIOD - 1), "");
    EXPECT_EQ(Run(1), "USB HID: 0 0 0 0 0 0 0 0 0 0 0 0\n");
    PROTOCOL_DeInit();
    EXPECT_EQ(EMU_UsbState(), -1);
}

TEST_F(PpmUsb, ProtocolChangeLeavesNothingOfTheOldOneRunning)
{
    // As the model page does it: stop, load the new protocol, start it on Re-Init.
    struct Step {
        enum Protocol protocol;
        const char *mine;  // what only this protocol prints
    } steps[] = {{PROTOCOL_PPM, "PPM:"},
                 {PROTOCOL_USBHID, "USB HID:"},
                 {PROTOCOL_DEVO, "Transmit successful"},
                 {PROTOCOL_PPM, "PPM:"},
                 {PROTOCOL_DEVO, "Transmit successful"},
                 {PROTOCOL_USBHID, "USB HID:"}};
    const char *const all[] = {"PPM:", "USB HID:", "Transmit successful"};
    for (const Step &s : steps) {
        // Stop comes before the new protocol is put in the model and loaded. Loading alone must
        // start nothing, which the checks before PROTOCOL_Init confirm.
        PROTOCOL_DeInit();
        Model.protocol = s.protocol;
        PROTOCOL_Load();
        Model.num_channels = (u8)PROTOCOL_DefaultNumChannels();
        // The options array is shared by all protocols. Cleared, it holds a centre of 0, so PPM
        // takes its defaults instead of numbers left by another protocol.
        memset(Model.proto_opts, 0, sizeof(Model.proto_opts));
        EXPECT_FALSE(PWM_OutputOn());
        EXPECT_EQ(EMU_UsbState(), -1);
        // 60000 ms exceeds the longest period here, the 50000 ms between USB reports, so a timer
        // left over from the old protocol would show itself.
        EXPECT_EQ(Run(60000), "") << ProtocolNames[s.protocol];  // not started yet
        // Run is not used here because what PROTOCOL_Init itself prints has to be captured as
        // well.
        Capture();
        PROTOCOL_Init(0);
        RunMs(60000);
        std::string out = Output();
        for (const char *line : all)
            EXPECT_EQ(count(out, line) > 0, line == s.mine) << ProtocolNames[s.protocol] << ": " << line;
        EXPECT_EQ(PWM_OutputOn(), s.protocol == PROTOCOL_PPM);
        EXPECT_EQ(EMU_UsbState(), s.protocol == PROTOCOL_USBHID ? 1 : -1);
    }
}
