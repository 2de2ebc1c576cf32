#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "protocol/protocol.h"
#include "services/music.h"
#include "services/timer.h"
#include "tests/services/service_fixture.h"
#include <string.h>
#include <string>
#include <utility>

namespace {
class Timers : public ServiceTest {
public:
    void SetUp() override
    {
        ServiceTest::SetUp();
        Transmitter.countdown_timer_settings = {30000, 10000, 10000};
        memset(&gui, 0, sizeof(gui));
        set_stick_positions();  // centred, throttle low
        TIMER_ResetPower();
        TIMER_Init();
    }
    void TearDown() override
    {
        PROTOCOL_DeInit();
        PROTOCOL_SetTestEntry(PROTOCOL_PPM, NULL);
        Model.protocol = PROTOCOL_NONE;
        PROTOCOL_Load();
        ServiceTest::TearDown();
    }
    void set_timer(u8 i, TimerType type, u8 src = 0, u16 seconds = 0)
    {
        Model.timer[i].type = type;
        Model.timer[i].src = src;
        Model.timer[i].timer = seconds;
        TIMER_Reset(i);
    }
    // Slow passes of 100 ms; returns (pass number counted from 1, event) of each tune start.
    std::vector<std::pair<int, int>> passes(int n)
    {
        std::vector<std::pair<int, int>> out;
        for (int p = 1; p <= n; p++) {
            advance(100);
            TIMER_Update();
            advance(20);  // the fixture's 10 ms tune has played
            for (int e : events())
                out.push_back({p, e});
            rewind_20();
        }
        return out;
    }

private:
    // keeps the slow passes exactly 100 ms apart although the tunes were let play
    void rewind_20() { HEADLESS_SetClock(now -= 20); }
};

intptr_t idle_cmds(enum ProtoCmds) { return 0; }

TEST_F(Timers, CountdownPreAlertsAndTimeUps)
{
    struct Case {
        u8 timer;
        int timeup_event;
    } cases[] = {{0, MUSIC_ALARM1}, {1, MUSIC_ALARM2}, {2, MUSIC_BATT_ALARM},
                 {3, MUSIC_DONE_BINDING}};
    for (const Case &c : cases) {
        set_timer(c.timer, TIMER_COUNTDOWN, 0, 60);
        TIMER_StartStop(c.timer);
        // pass p ends at p * 100 ms: 30 s left after pass 300, 0 s after pass 600
        std::vector<std::pair<int, int>> expect = {
            {300, MUSIC_TIMER_WARNING}, {400, MUSIC_TIMER_WARNING}, {500, MUSIC_TIMER_WARNING},
            {601, c.timeup_event}, {700, c.timeup_event}, {800, c.timeup_event},
            {900, c.timeup_event}};
        EXPECT_EQ(passes(900), expect) << "timer " << (int)c.timer;
        EXPECT_EQ(TIMER_GetValue(c.timer), -30000);
        set_timer(c.timer, TIMER_STOPWATCH);
    }
}

TEST_F(Timers, CountdownAlertSettingsOff)
{
    Transmitter.countdown_timer_settings = {30000, 0, 0};
    set_timer(0, TIMER_COUNTDOWN, 0, 20);
    TIMER_StartStop(0);
    std::vector<std::pair<int, int>> expect = {{201, MUSIC_ALARM1}};
    EXPECT_EQ(passes(500), expect);
}

TEST_F(Timers, TimeStrings)
{
    struct Case {
        s32 ms;
        const char *text;
    } cases[] = {
        {-5000, "-00:05"},        {3723000, "01:02:03"}, {0, "00:00"},
        {59999, "00:59"},         {-999, "-00:00"},      {-3600000, "-01:00:00"},
        {359999899, "99:59:59"},  {INT32_MIN, "-596:31:23"},
    };
    for (const Case &c : cases) {
        char buf[TIMER_STRING_SIZE];
        EXPECT_STREQ(TIMER_SetString(buf, c.ms), c.text) << c.ms;
    }
    char buf[TIMER_STRING_SIZE];
    EXPECT_STREQ(TIMER_Name(buf, 0), "Timer1");
    EXPECT_STREQ(TIMER_Name(buf, 3), "Timer4");
}

TEST_F(Timers, ProportionalRate)
{
    struct Case {
        u8 src;
        s16 value;
        s32 after_10s;
    } cases[] = {
        {3, 10000, 10000}, {3, 5000, 5000}, {3, -5000, 5000}, {3, 0, 0},
        {SRC_CH1 + 2, 32767, 10000}, {SRC_CH1 + 2, -32767, 10000}, {0, 0, 10000},
    };
    for (const Case &c : cases) {
        raw[SRC_NUM(c.src)] = c.value;
        set_timer(1, TIMER_STOPWATCH_PROP, c.src);
        TIMER_StartStop(1);  // ignored: always running
        passes(100);
        EXPECT_EQ(TIMER_GetValue(1), c.after_10s) << (int)c.src << " = " << c.value;
        set_timer(1, TIMER_COUNTDOWN_PROP, c.src, 60);
        passes(100);
        EXPECT_EQ(TIMER_GetValue(1), 60000 - c.after_10s) << (int)c.src << " = " << c.value;
    }
}

TEST_F(Timers, StopwatchCountsOnlyWhileItsSourceIsOn)
{
    set_timer(0, TIMER_STOPWATCH, 3);  // throttle
    set_timer(1, TIMER_STOPWATCH, 3 | SRC_INVERT);
    raw[3] = -8900;  // above -90 %: on
    passes(10);
    raw[3] = -9000;  // off
    passes(50);
    raw[3] = 10000;
    passes(10);
    // a pass that sees the source come on starts the count from there
    EXPECT_EQ(TIMER_GetValue(0), 900 + 900);
    EXPECT_EQ(TIMER_GetValue(1), 5900);  // inverted: on until the throttle went high
}

TEST_F(Timers, StartStopPausesAndResetRestarts)
{
    set_timer(2, TIMER_COUNTDOWN, 0, 90);
    TIMER_StartStop(2);
    passes(10);
    TIMER_StartStop(2);
    passes(30);
    TIMER_StartStop(2);
    passes(5);
    EXPECT_EQ(TIMER_GetValue(2), 88500);
    TIMER_Reset(2);
    EXPECT_EQ(TIMER_GetValue(2), 90000);
    passes(5);
    EXPECT_EQ(TIMER_GetValue(2), 90000);  // a reset stops it
}

TEST_F(Timers, ResetSourceHoldsTheStartValue)
{
    set_timer(0, TIMER_COUNTDOWN, 0, 30);
    Model.timer[0].resetsrc = SRC_SWITCH1;
    TIMER_StartStop(0);
    raw[SRC_SWITCH1] = 10000;
    passes(20);
    EXPECT_EQ(TIMER_GetValue(0), 30000);
    raw[SRC_SWITCH1] = -10000;
    TIMER_StartStop(0);
    passes(20);
    EXPECT_EQ(TIMER_GetValue(0), 28000);
}

TEST_F(Timers, PermanentTimerKeepsItsCountInTheModelAndWraps)
{
    Model.timer[3].val = 359999700;
    set_timer(3, TIMER_PERMANENT);
    EXPECT_EQ(TIMER_GetValue(3), 359999700);
    TIMER_StartStop(3);
    passes(2);
    EXPECT_EQ(TIMER_GetValue(3), 0);  // 359999900 is past 99:59:59.899
    EXPECT_EQ(Model.timer[3].val, 0u);
    passes(3);
    EXPECT_EQ(Model.timer[3].val, 300u);
    Model.timer[3].val = 359999799;
    TIMER_Reset(3);
    TIMER_StartStop(3);
    passes(1);
    EXPECT_EQ(Model.timer[3].val, (u32)TIMER_PERMANENT_MAX);  // the last value before the wrap
}

TEST_F(Timers, NothingRunsWhileTheSafetyCheckWaits)
{
    PROTOCOL_SetTestEntry(PROTOCOL_PPM, idle_cmds);
    Model.protocol = PROTOCOL_PPM;
    Model.safety[SRC_STICK1] = SAFE_ZERO;
    raw[SRC_STICK1] = -10000;
    Transmitter.power_alarm = 1;
    set_timer(0, TIMER_STOPWATCH_PROP);  // always running
    set_timer(1, TIMER_COUNTDOWN, 0, 5);
    TIMER_StartStop(1);
    PROTOCOL_Init(0);
    ASSERT_TRUE(PROTOCOL_WaitingForSafe());
    EXPECT_TRUE(passes(1200).empty());  // 2 minutes: no time-up, no inactivity alarm
    EXPECT_EQ(TIMER_GetValue(0), 0);
    EXPECT_EQ(TIMER_GetValue(1), 5000);
    raw[SRC_STICK1] = 0;
    PROTOCOL_Init(0);
    ASSERT_FALSE(PROTOCOL_WaitingForSafe());
    passes(10);  // the wait is not counted afterwards either
    EXPECT_EQ(TIMER_GetValue(0), 1000);
    EXPECT_EQ(TIMER_GetValue(1), 4000);
}

TEST_F(Timers, InactivityAlarmRepeatsUntilSomethingMoves)
{
    Transmitter.power_alarm = 1;
    std::vector<std::pair<int, int>> got = passes(700);  // 70 s untouched
    // due after 60 s (first seen at pass 1), then again 2 s after each alarm; a pass must
    // be past the due time
    std::vector<std::pair<int, int>> expect = {{602, MUSIC_SHUTDOWN}, {623, MUSIC_SHUTDOWN},
                                               {644, MUSIC_SHUTDOWN}, {665, MUSIC_SHUTDOWN},
                                               {686, MUSIC_SHUTDOWN}};
    EXPECT_EQ(got, expect);
    gui.buttons = 1;  // a button held
    passes(1);
    gui.buttons = 0;
    EXPECT_TRUE(passes(590).empty());
    EXPECT_EQ(passes(20).size(), 1u);
    // moving the throttle counts, holding it anywhere does not
    gui.axis[2] = 8;  // input 2, the left vertical stick: throttle in mode 2
    EXPECT_TRUE(passes(600).empty());
    EXPECT_EQ(passes(20).size(), 1u);
    gui.axis[3] = 6;  // input 1 moved 20 %: not idle while it stays off centre
    EXPECT_TRUE(passes(1000).empty());
}
}  // namespace
