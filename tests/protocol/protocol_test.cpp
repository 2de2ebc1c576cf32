// The protocol manager, with a small test protocol standing in for a module.
#include "core/clock.h"
#include "gui/gui.h"
#include "pages/dialogs.h"
#include "tests/support/radio_fixture.h"
#include <string.h>
#include <string>
#include <vector>

namespace {
// A test protocol: logs its commands with the time and whether the protocol timer was
// armed; its callback returns the delays of `delays` in turn.
struct TestProto {
    std::vector<std::string> log;
    std::vector<u32> calls;  // clock at each callback
    std::vector<u16> delays = {5, 7, 3};
    size_t next = 0;
    intptr_t num_channels = 8, default_channels = 6, autobind = 1, telem = 1;
    u32 id = 123456;
    u32 bind_ms = 0;  // INIT announces a bind of this length
} tp;

const char *const test_opts[] = {"Telemetry", "On", "Off", NULL, "Rate", "-500", "500", NULL,
                                 NULL};

u16 test_cb(void)
{
    tp.calls.push_back(CLOCK_getms());
    u16 d = tp.delays[tp.next % tp.delays.size()];
    tp.next++;
    return d;
}

intptr_t test_cmds(enum ProtoCmds cmd)
{
    static const char *const names[PROTO_CMD_COUNT] = {
        "init", "deinit", "bind", "autobind", "num", "default", "id", "power", "getopts",
        "setopts", "telem"};
    tp.log.push_back(std::string(names[cmd]) + ((CLOCK_TimerEnabled() & 4) ? "+armed" : ""));
    switch (cmd) {
    case PROTO_CMD_INIT:
        CLOCK_StopTimer();
        tp.next = 0;
        if (tp.bind_ms)
            PROTOCOL_SetBindState(tp.bind_ms);
        CLOCK_StartTimer(10, test_cb);
        return 0;
    case PROTO_CMD_BIND: PROTOCOL_SetBindState(3000); return 0;
    case PROTO_CMD_AUTOBIND: return tp.autobind;
    case PROTO_CMD_NUM_CHANNELS: return tp.num_channels;
    case PROTO_CMD_DEFAULT_CHANNELS: return tp.default_channels;
    case PROTO_CMD_CURRENT_ID: return tp.id;
    case PROTO_CMD_GET_OPTIONS: return PROTO_OPTS(test_opts);
    case PROTO_CMD_TELEM_STATE: return tp.telem;
    default: return 0;
    }
}

class Manager : public RadioTest {
  protected:
    void SetUp() override
    {
        RadioTest::SetUp();
        tp = TestProto();
    }
    // Puts the test protocol in row `row` and selects it.
    void UseTestProtocol(int row = PROTOCOL_DEVO)
    {
        PROTOCOL_SetTestEntry(row, test_cmds);
        Model.protocol = (enum Protocol)row;
    }
    void SlowPasses(int n)
    {
        for (int i = 0; i < n; i++) {
            RunMs(100);
            PROTOCOL_CheckDialogs();
        }
    }
    // Runs n slow passes and gives the system dialog's text each time it changed, one
    // line each with its newlines as blanks, "[closed]" when it closed.
    std::string DialogPasses(int n)
    {
        std::string log;
        for (int i = 0; i < n; i++) {
            SlowPasses(1);
            GUI_RefreshScreen();
            const char *t = PAGE_DialogText();
            std::string now = t ? t : "[closed]";
            for (char &c : now)
                c = c == '\n' ? ' ' : c;
            if (now != last_dialog)
                log += now + "\n";
            last_dialog = now;
        }
        return log;
    }
    std::string last_dialog = "[closed]";
};
}  // namespace

TEST_F(Manager, NoneAnswersDefaultsAndStopsTheTimer)
{
    CLOCK_StartTimer(10, test_cb);  // something left running
    Model.protocol = PROTOCOL_NONE;
    PROTOCOL_Init(0);
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 12);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0u);
    EXPECT_EQ(PROTOCOL_GetOptions(), nullptr);
    EXPECT_EQ(PROTOCOL_Bind(), 0);
    EXPECT_EQ(CLOCK_TimerEnabled() & 4, 0);
    EXPECT_EQ(PROTOCOL_State(), PROTO_LOADED | PROTO_READY);
    RunMs(50);
    EXPECT_TRUE(tp.calls.empty());
}

TEST_F(Manager, QueriesGoToTheEntryAndChannelCountsClipAt12)
{
    UseTestProtocol();
    PROTOCOL_Load();
    EXPECT_EQ(PROTOCOL_NumChannels(), 8);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 6);
    EXPECT_EQ(PROTOCOL_CurrentID(), 123456u);
    EXPECT_EQ(PROTOCOL_GetOptions(), test_opts);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 1);
    tp.num_channels = 16;
    tp.default_channels = 13;
    tp.telem = PROTO_TELEM_UNSUPPORTED;
    tp.autobind = 0;
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 12);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
}

TEST_F(Manager, ProtocolNumbersOutsideTheTableBehaveLikeNone)
{
    for (int bad : {14, 15}) {  // what the enum can hold past the table
        UseTestProtocol();
        PROTOCOL_Init(0);  // loaded and running
        Model.protocol = (enum Protocol)bad;
        EXPECT_TRUE(PROTOCOL_HasModule(bad));
        EXPECT_FALSE(PROTOCOL_HasPowerAmp(bad));
        EXPECT_EQ(PROTOCOL_NumChannels(), 12) << bad;  // the stale entry is not asked
        EXPECT_EQ(PROTOCOL_MapChannel(3, 14), 14);
        tp.log.clear();
        PROTOCOL_Init(0);  // the entry loaded before hears DEINIT; nothing starts
        EXPECT_EQ(tp.log, std::vector<std::string>{"deinit"}) << bad;
        EXPECT_EQ(CLOCK_TimerEnabled() & 4, 0);
        EXPECT_EQ(PROTOCOL_State(), PROTO_LOADED | PROTO_READY);
        tp.log.clear();
        PROTOCOL_Init(0);
        EXPECT_TRUE(tp.log.empty()) << bad;
    }
    for (int bad : {200, -1, 1 << 20}) {
        EXPECT_TRUE(PROTOCOL_HasModule(bad));
        EXPECT_FALSE(PROTOCOL_HasPowerAmp(bad));
    }
}

TEST_F(Manager, DeInitReachesTheLoadedEntryAfterAProtocolChange)
{
    // The model page sets the new protocol, then DeInit must stop the old one's output.
    UseTestProtocol(PROTOCOL_PPM);
    PROTOCOL_Init(0);
    Model.protocol = PROTOCOL_NONE;
    tp.log.clear();
    PROTOCOL_DeInit();
    EXPECT_EQ(tp.log, std::vector<std::string>{"deinit"});
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);  // queries follow Model.protocol
}

TEST_F(Manager, ModuleNotWiredPrintsAndAnswersDefaults)
{
    UseTestProtocol(PROTOCOL_FLYSKY);  // needs the A7105, unwired by default
    EXPECT_FALSE(PROTOCOL_HasModule(PROTOCOL_FLYSKY));
    Capture();
    PROTOCOL_Init(0);
    EXPECT_EQ(Output(), "Module is not defined!\n");
    EXPECT_TRUE(tp.log.empty());
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
    EXPECT_EQ(CLOCK_TimerEnabled() & 4, 0);
    EXPECT_EQ(PROTOCOL_State(), PROTO_LOADED | PROTO_READY);

    MCU_SetPin(&Transmitter.module_enable[MODULE_A7105], "A13");
    EXPECT_TRUE(PROTOCOL_HasModule(PROTOCOL_FLYSKY));
    PROTOCOL_Init(0);
    EXPECT_EQ(tp.log.back(), "init");
}

TEST_F(Manager, ModulesAndPowerAmpsByRow)
{
    // Wire every chip and give only the A7105 and the nRF24L01 an amplifier.
    for (int m = 0; m < NUM_TX_MODULES; m++)
        Transmitter.module_enable[m].port = 0;
    Transmitter.module_poweramp = 0x0A;
    const u8 needs_chip[PROTOCOL_COUNT] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    const u8 amp[PROTOCOL_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0};
    for (int p = 0; p < PROTOCOL_COUNT; p++) {
        EXPECT_EQ(PROTOCOL_HasModule(p), !needs_chip[p]) << ProtocolNames[p];
        EXPECT_EQ(PROTOCOL_HasPowerAmp(p), amp[p]) << ProtocolNames[p];
    }
    EXPECT_STREQ(ProtocolNames[PROTOCOL_USBHID], "USB HID");
    EXPECT_STREQ(ProtocolNames[PROTOCOL_HUBSAN], "Hubsan4");
}

TEST_F(Manager, MapChannelFollowsTheChannelOrder)
{
    // PROTOCOL_MapChannel(3, 14): throttle's output channel, or the default.
    const int throttle[PROTOCOL_COUNT] = {14, 14, 14, 14, 14, 12, 12, 14, 14, 14, 14, 14, 14, 14};
    for (int p = 0; p < PROTOCOL_COUNT; p++) {
        Model.protocol = (enum Protocol)p;
        EXPECT_EQ(PROTOCOL_MapChannel(3, 14), throttle[p]) << ProtocolNames[p];
    }
    Model.protocol = PROTOCOL_DEVO;  // EATRG
    EXPECT_EQ(PROTOCOL_MapChannel(2, 0), 12);
    EXPECT_EQ(PROTOCOL_MapChannel(6, 0), 16);
    EXPECT_EQ(PROTOCOL_MapChannel(5, 7), 7);
    Model.protocol = PROTOCOL_V202;  // AETRG
    EXPECT_EQ(PROTOCOL_MapChannel(1, 0), 12);
    EXPECT_EQ(PROTOCOL_MapChannel(4, 0), 15);
}

TEST_F(Manager, TimerHandOverOnVirtualTime)
{
    UseTestProtocol();
    u32 t0 = test_clock;
    PROTOCOL_Init(0);
    ASSERT_EQ(tp.log, std::vector<std::string>{"init"});
    EXPECT_EQ(CLOCK_TimerEnabled() & 4, 4);
    RunMs(40);
    // First call 10 ms after INIT, then the returned delays 5, 7, 3, 5, ...
    std::vector<u32> expect = {t0 + 10, t0 + 15, t0 + 22, t0 + 25, t0 + 30, t0 + 37, t0 + 40};
    EXPECT_EQ(tp.calls, expect);

    // DeInit disarms the slot before the module hears DEINIT; nothing runs afterwards.
    tp.log.clear();
    PROTOCOL_DeInit();
    EXPECT_EQ(tp.log, std::vector<std::string>{"deinit"});
    EXPECT_EQ(PROTOCOL_State(), 0);
    size_t n = tp.calls.size();
    RunMs(50);
    EXPECT_EQ(tp.calls.size(), n);

    // A restart while running: the old timer is off before the new INIT.
    PROTOCOL_Init(0);
    RunMs(12);
    tp.log.clear();
    PROTOCOL_Init(0);
    EXPECT_EQ(tp.log, (std::vector<std::string>{"deinit", "init"}));
}

TEST_F(Manager, BindAndBindPressedFollowAutobind)
{
    UseTestProtocol();
    tp.autobind = 0;
    EXPECT_EQ(PROTOCOL_Bind(), 0);  // not loaded yet: starts first, then binds
    EXPECT_EQ(tp.log, (std::vector<std::string>{"init", "bind+armed"}));
    EXPECT_EQ(PROTOCOL_Binding(), 3000u);

    tp.log.clear();
    PROTOCOL_BindPressed();  // a "Bind" button binds the running protocol
    EXPECT_EQ(tp.log.back(), "bind+armed");
    EXPECT_EQ(tp.log.size(), 2u);  // autobind asked, then bind

    tp.autobind = 1;
    tp.log.clear();
    PROTOCOL_BindPressed();  // "Re-Init" restarts
    EXPECT_EQ(tp.log, (std::vector<std::string>{"autobind+armed", "deinit", "init"}));
    EXPECT_EQ(PROTOCOL_Binding(), 0u);  // the restart forgot the bind
}

TEST_F(Manager, BindIsRefusedWhileWaitingForSafe)
{
    UseTestProtocol();
    Model.safety[1] = SAFE_ZERO;
    raw[1] = -10000;
    PROTOCOL_Init(0);
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    EXPECT_EQ(PROTOCOL_Bind(), 0);
    EXPECT_EQ(tp.log, std::vector<std::string>{});
}

TEST_F(Manager, SafetyThresholds)
{
    struct Case {
        u8 requirement;
        s16 value;  // raw, -10000..10000
        bool held;
    } cases[] = {
        {SAFE_MIN, -10000, false}, {SAFE_MIN, -9999, false}, {SAFE_MIN, -9900, false},
        {SAFE_MIN, -9899, true},   // -98.99 % truncates to -98
        {SAFE_MIN, -9800, true},   {SAFE_MIN, 0, true},
        {SAFE_ZERO, -199, false},  {SAFE_ZERO, -100, false}, {SAFE_ZERO, 0, false},
        {SAFE_ZERO, 199, false},   {SAFE_ZERO, -200, true},  {SAFE_ZERO, 200, true},
        {SAFE_MAX, 9900, false},   {SAFE_MAX, 10000, false}, {SAFE_MAX, 9899, true},
        {SAFE_MAX, 9800, true},    {SAFE_MAX, -10000, true},
    };
    UseTestProtocol();
    for (const auto &c : cases) {
        memset(Model.safety, 0, sizeof(Model.safety));
        Model.safety[SRC_STICK1 + 2] = c.requirement;  // THR stick source
        raw[SRC_STICK1 + 2] = c.value;
        bool held = (PROTOCOL_CheckSafe() >> 3) & 1;
        EXPECT_EQ(held, c.held) << "requirement " << (int)c.requirement << " at " << c.value;
        PROTOCOL_Init(0);
        EXPECT_EQ(PROTOCOL_WaitingForSafe(), c.held);
        EXPECT_EQ((CLOCK_TimerEnabled() & 4) != 0, !c.held);
    }
}

TEST_F(Manager, ThrottleEntryFollowsTheProtocolsThrottleChannel)
{
    // Entry 0 reads the output channel carrying throttle: Ch3 for DEVO, Ch1 for DSM2.
    Model.safety[0] = SAFE_MIN;
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++) {
        Channels[ch] = 5000;
        raw[SRC_CH1 + ch] = 5000;
    }
    Channels[2] = raw[SRC_CH1 + 2] = -10000;
    Model.protocol = PROTOCOL_DEVO;
    EXPECT_EQ(PROTOCOL_CheckSafe(), 0u);
    int index;
    EXPECT_EQ(PROTOCOL_SafetyValue(0, &index), -100);
    EXPECT_EQ(index, 14);
    Model.protocol = PROTOCOL_DSM2;
    EXPECT_EQ(PROTOCOL_CheckSafe(), 1u);
    EXPECT_EQ(PROTOCOL_SafetyValue(0, &index), 50);
    EXPECT_EQ(index, 12);
    // Sources past the inputs are channels too: source 13 is Ch1.
    Model.safety[0] = 0;
    Model.safety[SRC_CH1] = SAFE_MAX;
    EXPECT_EQ(PROTOCOL_CheckSafe(), (u64)1 << SRC_CH1);
}

TEST_F(Manager, ChannelSafetyAppliesOnlyTheSafetySwitch)
{
    // DEVO's throttle channel is Ch3; "min" passes only at -99 % or below. The channel is
    // the mixer's value with its safety switch and nothing else of the limit stage.
    struct Case {
        const char *what;
        s16 ch3;         // mixer value of Ch3
        s16 switch1;     // raw of the first switch position
        bool held;
        void (*limit)(struct Limit *);
    } cases[] = {
        {"plain", -10000, 0, false, [](struct Limit *) {}},
        {"reverse ignored", -10000, 0, false, [](struct Limit *l) { l->flags |= CH_REVERSE; }},
        {"subtrim ignored", -10000, 0, false, [](struct Limit *l) { l->subtrim = 50; }},
        {"scale ignored", -10000, 0, false, [](struct Limit *l) { l->servoscale = 50; }},
        {"travel ignored", -10000, 0, false, [](struct Limit *l) { l->min = 50; }},
        {"safety switch on", 0, 10000, false,
         [](struct Limit *l) { l->safetysw = SRC_SWITCH1; l->safetyval = -100; }},
        {"safety switch off", 0, -10000, true,
         [](struct Limit *l) { l->safetysw = SRC_SWITCH1; l->safetyval = -100; }},
    };
    Model.protocol = PROTOCOL_DEVO;
    Model.safety[0] = SAFE_MIN;
    for (const auto &c : cases) {
        MIXER_SetDefaultLimit(&Model.limits[2]);
        c.limit(&Model.limits[2]);
        raw[SRC_CH1 + 2] = c.ch3;
        raw[SRC_SWITCH1] = c.switch1;
        Channels[2] = 0;  // the last pass's output is not what the check reads
        EXPECT_EQ(PROTOCOL_CheckSafe() != 0, c.held) << c.what;
    }
}

TEST_F(Manager, BindTimeCountsDownAndStaysAtOne)
{
    PROTOCOL_SetBindState(12000);
    RunMs(11500);
    EXPECT_EQ(PROTOCOL_Binding(), 500u);
    RunMs(500);
    EXPECT_EQ(PROTOCOL_Binding(), 1u);
    RunMs(60000);
    EXPECT_EQ(PROTOCOL_Binding(), 1u);
    PROTOCOL_SetBindState(0);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    PROTOCOL_SetBindState(PROTO_BIND_ENDLESS);
    RunMs(100000);
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
}

TEST_F(Manager, BindTimeAcrossTheClockWrap)
{
    test_clock = 0xFFFFFFFFu - 1000;
    PROTOCOL_SetBindState(2000);
    RunMs(1500);
    EXPECT_EQ(PROTOCOL_Binding(), 500u);
    RunMs(1000);
    EXPECT_EQ(PROTOCOL_Binding(), 1u);
    // A finite bind that happens to end at 0xFFFFFFFF is not taken for an endless one.
    test_clock = 0xFFFFFFFFu - 300;
    PROTOCOL_SetBindState(300);
    EXPECT_NE(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
    RunMs(400);
    EXPECT_EQ(PROTOCOL_Binding(), 1u);
}

TEST_F(Manager, BindEndingUnderItsDialogClosesItOnce)
{
    UseTestProtocol();
    tp.bind_ms = 12000;
    PROTOCOL_Init(0);
    EXPECT_EQ(DialogPasses(2), "Binding... Press ENT to stop 11 seconds left\n");
    EXPECT_EQ(PROTOCOL_State() & PROTO_BINDDLG, PROTO_BINDDLG);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(objDIALOG)) << "the same text is not drawn again";
    PROTOCOL_SetBindState(0);  // the protocol finished its bind
    Capture();
    EXPECT_EQ(DialogPasses(3), "[closed]\n");
    // The test has no data folder, so the done_binding tune reports its missing file once.
    EXPECT_EQ(Output(), "ERROR: Could not read media/sound.ini\n");
    EXPECT_EQ(PROTOCOL_State(), PROTO_LOADED | PROTO_READY);
    EXPECT_EQ(GUI_IsModal(), nullptr);
}

TEST_F(Manager, BindingDialogCountsSecondsAndShowsEndlessBinds)
{
    UseTestProtocol();
    tp.bind_ms = 2500;
    PROTOCOL_Init(0);
    EXPECT_EQ(DialogPasses(30),
              "Binding... Press ENT to stop 2 seconds left\n"
              "Binding... Press ENT to stop 1 seconds left\n"
              "Binding... Press ENT to stop 0 seconds left\n"
              "Binding... Press ENT to stop\n");  // time up, but still binding: no seconds
    EXPECT_EQ(PROTOCOL_Binding(), 1u);

    PROTOCOL_DeInit();
    tp.bind_ms = PROTO_BIND_ENDLESS;
    PROTOCOL_Init(0);
    DialogPasses(2);
    EXPECT_STREQ(PAGE_DialogText(), "Binding...\nPress ENT to stop");  // reuses the open dialog
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
}

TEST_F(Manager, SafetyHoldEndsWhenTheSticksBecomeSafe)
{
    // At start-up the sticks read -100 % until the first main-loop pass centres them.
    UseTestProtocol();
    Model.safety[SRC_STICK1] = SAFE_ZERO;  // AIL
    Model.safety[SRC_STICK1 + 3] = SAFE_ZERO;  // RUD
    raw[SRC_STICK1] = raw[SRC_STICK1 + 3] = -10000;
    PROTOCOL_Init(0);
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    EXPECT_TRUE(tp.log.empty());
    std::string log = DialogPasses(3);
    raw[SRC_STICK1 + 3] = 0;
    log += DialogPasses(2);
    raw[SRC_STICK1] = 50;  // 0.5 % is "zero"
    log += DialogPasses(1);
    EXPECT_EQ(log,
              "\n"  // opened, filled on the next pass
              "AIL is -100%, safe value = 0% RUD is -100%, safe value = 0%\n"
              "AIL is -100%, safe value = 0%\n"
              "[closed]\n");
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
    // The held start loaded the entry, so the restart tells it DEINIT first.
    EXPECT_EQ(tp.log, (std::vector<std::string>{"deinit", "init"}));
    EXPECT_EQ(CLOCK_TimerEnabled() & 4, 4);
}

TEST_F(Manager, SafetyDialogNamesTheThrottleChannelOfTheProtocol)
{
    Model.safety[0] = SAFE_MIN;  // "Auto": the protocol's throttle channel, here at 0 %
    const struct {
        int protocol;
        const char *line;
    } cases[] = {
        {PROTOCOL_DEVO, "Ch3 is 0%, safe value = -100%\n"},
        {PROTOCOL_DSM2, "Ch1 is 0%, safe value = -100%\n"},
    };
    for (const auto &c : cases) {
        UseTestProtocol(c.protocol);
        PROTOCOL_Init(0);
        EXPECT_EQ(DialogPasses(2), std::string("\n") + c.line);
        PAGE_CloseBindingDialog();
        last_dialog = "[closed]";
    }
}

TEST_F(Manager, SafetyDialogListsTheFirstTwoSources)
{
    Model.protocol = PROTOCOL_NONE;
    for (int s = 1; s <= 6; s++) {
        Model.safety[s] = SAFE_MAX;
        raw[s] = 0;
    }
    PROTOCOL_Init(0);
    EXPECT_EQ(DialogPasses(2), "\nAIL is 0%, safe value = 100% ELE is 0%, safe value = 100%\n");
    PAGE_DisableSafetyDialog(1);  // stick calibration: nothing shown or started
    for (int s = 1; s <= 6; s++)
        raw[s] = 10000;
    EXPECT_EQ(DialogPasses(2), "");
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    PAGE_DisableSafetyDialog(0);
    EXPECT_EQ(DialogPasses(1), "[closed]\n");
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
}

TEST(ProtocolOptions, ListConventions)
{
    static const char *const opts[] = {
        "Center PW", "1000", "1800", NULL,  // numeric, above 200: big steps
        "Trim", "-200", "200", NULL,        // numeric, small steps
        "Telemetry", "On", "Off", NULL,     // enumerated
        "Zero", "0", "0", NULL,             // both 0: enumerated
        "Fifth", "a", NULL,                 // past the four options used
        NULL};
    static const char *const empty[] = {NULL};
    struct Case {
        int i;
        const char *name;
        int numeric, min, max, step, long_step;
    } cases[] = {
        {0, "Center PW", 1, 1000, 1800, 10, 50},
        {1, "Trim", 1, -200, 200, 1, 1},
        {2, "Telemetry", 0, 0, 1, 1, 1},
        {3, "Zero", 0, 0, 1, 1, 1},
    };
    EXPECT_EQ(PROTOCOL_NumOptions(opts), 4);
    EXPECT_EQ(PROTOCOL_NumOptions(empty), 0);
    EXPECT_EQ(PROTOCOL_NumOptions(NULL), 0);
    EXPECT_EQ(PROTOCOL_OptionName(opts, 4, NULL), nullptr);
    EXPECT_EQ(PROTOCOL_OptionName(opts, -1, NULL), nullptr);
    for (const auto &c : cases) {
        struct ProtoOptionRange r;
        ASSERT_TRUE(PROTOCOL_OptionRange(opts, c.i, &r));
        EXPECT_STREQ(PROTOCOL_OptionName(opts, c.i, NULL), c.name);
        EXPECT_EQ(r.numeric, c.numeric) << c.name;
        EXPECT_EQ(r.min, c.min) << c.name;
        EXPECT_EQ(r.max, c.max) << c.name;
        EXPECT_EQ(r.step, c.step) << c.name;
        EXPECT_EQ(r.long_step, c.long_step) << c.name;
    }
    struct ProtoOptionRange r;
    EXPECT_FALSE(PROTOCOL_OptionRange(empty, 0, &r));

    // Values out of range are clamped, never used as an index.
    char buf[8];
    EXPECT_EQ(PROTOCOL_ClampOption(opts, 0, 900), 1000);
    EXPECT_EQ(PROTOCOL_ClampOption(opts, 0, 30000), 1800);
    EXPECT_EQ(PROTOCOL_ClampOption(opts, 1, -201), -200);
    EXPECT_EQ(PROTOCOL_ClampOption(opts, 2, -5), 0);
    EXPECT_EQ(PROTOCOL_ClampOption(opts, 2, 7), 1);
    EXPECT_EQ(PROTOCOL_ClampOption(opts, 9, 7), 0);
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 0, 1500, buf), "1500");
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 1, -32768, buf), "-200");
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 2, 1, buf), "Off");
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 2, 32767, buf), "Off");
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 2, -32768, buf), "On");
    EXPECT_STREQ(PROTOCOL_OptionValueText(empty, 0, 0, buf), "");
}

TEST(ProtocolOptions, StepBoundariesAndOddLists)
{
    static const char *const opts[] = {
        "Low", "-201", "0", NULL,      // just below -200: big steps
        "High", "0", "201", NULL,      // just above 200: big steps
        "Three", "1", "2", "3", NULL,  // numbers, but three texts: enumerated
        "Bare", NULL,                  // no value texts at all
        NULL};
    struct Case {
        int numeric, min, max, step, long_step;
    } cases[] = {
        {1, -201, 0, 10, 50},
        {1, 0, 201, 10, 50},
        {0, 0, 2, 1, 1},
        {0, 0, 0, 1, 1},
    };
    for (int i = 0; i < 4; i++) {
        struct ProtoOptionRange r;
        ASSERT_TRUE(PROTOCOL_OptionRange(opts, i, &r)) << i;
        EXPECT_EQ(r.numeric, cases[i].numeric) << i;
        EXPECT_EQ(r.min, cases[i].min) << i;
        EXPECT_EQ(r.max, cases[i].max) << i;
        EXPECT_EQ(r.step, cases[i].step) << i;
        EXPECT_EQ(r.long_step, cases[i].long_step) << i;
    }
    char buf[8];
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 2, 9, buf), "3");  // index 2, not the number
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 3, 0, buf), "");
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 3, 5, buf), "");
}
