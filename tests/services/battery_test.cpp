#include "core/model.h"
#include "emu/devices.h"
#include "emu/emu.h"
#include "services/autodimmer.h"
#include "services/battery.h"
#include "services/buttons.h"
#include "services/dialog_hook.h"
#include "services/music.h"
#include "pages/dialogs.h"
#include "tests/services/service_fixture.h"
#include <string.h>
#include <string>

namespace {
class Battery : public ServiceTest {
public:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Clears the warning state an earlier test may have left, and starts well above both
        // thresholds.
        BATTERY_Reset();
        EMU_SetBatteryVoltage(5100);
    }
    void TearDown() override
    {
        EMU_SetBatteryVoltage(5100);
        ServiceTest::TearDown();
    }
    // n slow passes at voltage mv; returns the pass numbers (from 1) that started the alarm.
    std::vector<int> passes(int n, u16 mv)
    {
        std::vector<int> alarms;
        EMU_SetBatteryVoltage(mv);
        for (int p = 1; p <= n; p++) {
            advance(100);
            for (int e : events())
                if (e == MUSIC_BATT_ALARM)
                    alarms.push_back(p - 1);  // heard during this pass: started in the last
            last = BATTERY_Check();
        }
        // One more step is needed to hear an alarm started by pass n. The clock is then put back
        // by the same 100 ms, so that the next call goes on as if the passes had never been
        // interrupted.
        advance(100);
        for (int e : events())
            if (e == MUSIC_BATT_ALARM)
                alarms.push_back(n);
        HEADLESS_SetClock(now -= 100);
        return alarms;
    }
    u8 last = 0;
};

TEST_F(Battery, WarningAtOnceThenEveryIntervalWithHysteresis)
{
    EXPECT_TRUE(passes(10, 5100).empty());
    EXPECT_EQ(passes(700, 4099), (std::vector<int>{1, 301, 601}));  // 30 s interval
    EXPECT_EQ(last, BATTERY_WARNING);
    // hovering up to the threshold + 200 keeps the warning; no fresh first alarm
    EXPECT_TRUE(passes(50, 4300).empty());
    EXPECT_TRUE(passes(50, 4050).empty());
    EXPECT_EQ(last, BATTERY_WARNING);
    EXPECT_TRUE(passes(10, 4301).empty());
    EXPECT_EQ(last, 0);
    EXPECT_EQ(passes(10, 4000), std::vector<int>{1});
}

TEST_F(Battery, ThresholdsAreStrictlyBelow)
{
    struct Case {
        u16 mv;
        u8 warned;
    } cases[] = {{4100, 0}, {4099, BATTERY_WARNING}, {3900, BATTERY_WARNING},
                 {3899, BATTERY_WARNING | BATTERY_CRITICAL}};
    // The reset keeps one case from affecting the next: within the hysteresis an earlier warning
    // would persist, and 4100 is expected to give none.
    for (const Case &c : cases) {
        BATTERY_Reset();
        EMU_SetBatteryVoltage(c.mv);
        u8 warned = BATTERY_Check();
        EXPECT_EQ(warned, c.warned) << c.mv;
    }
}

TEST_F(Battery, IntervalZeroSoundsOncePerWarning)
{
    Transmitter.batt_warning_interval = 0;
    EXPECT_EQ(passes(600, 4000), std::vector<int>{1});
    // 4400 is above 4300, the end of the hysteresis, so the warning ends and the next fall may
    // sound again.
    passes(5, 4400);
    EXPECT_EQ(passes(600, 4000), std::vector<int>{1});
}

TEST_F(Battery, CriticalSavesOnceAndShowsTheDialogOnce)
{
    passes(50, 3899);
    EXPECT_EQ(last, BATTERY_CRITICAL | BATTERY_WARNING);
    ASSERT_STREQ(PAGE_DialogText(), "Battery too low,\ncan't save!");
    PAGE_CloseBindingDialog();  // the pilot read it
    passes(50, 4000);  // above critical, within its hysteresis
    passes(50, 3800);
    EXPECT_EQ(last, BATTERY_CRITICAL | BATTERY_WARNING);
    EXPECT_EQ(PAGE_DialogText(), nullptr) << "not shown again";
    // Critical ends above 3900 + 200 = 4100, while the warning holds up to 4300, so 4101 clears
    // only the first of the two.
    passes(5, 4101);  // recovered: writes allowed, a new fall is handled again
    EXPECT_EQ(last, BATTERY_WARNING);
    passes(5, 3000);
    EXPECT_STREQ(PAGE_DialogText(), "Battery too low,\ncan't save!");
}

class Dimmer : public ServiceTest {
public:
    void SetUp() override
    {
        ServiceTest::SetUp();
        Transmitter.brightness = 5;
        Transmitter.auto_dimmer.timer = 20000;
        Transmitter.auto_dimmer.backlight_dim_value = 1;
        memset(&gui, 0, sizeof(gui));
        BUTTON_Reset();
        AUTODIMMER_Init();
    }
    void TearDown() override
    {
        BUTTON_Reset();
        ServiceTest::TearDown();
    }
    // n slow passes with a button scan every 5 ms; returns the console output.
    std::string passes(int n)
    {
        // Capturing starts anew in each call, so the result holds only what these n passes
        // printed.
        Capture();
        for (int p = 0; p < n; p++) {
            for (int k = 0; k < 20; k++) {
                advance(5);
                BUTTON_Handler();
            }
            AUTODIMMER_Update();
        }
        return Output();
    }
};

// Counts through data, which must point to an int, and returns 1 to consume the event.
u8 count_press(u32, u8 flags, void *data)
{
    if (flags == BUTTON_PRESS)
        ++*(int *)data;
    return 1;
}

TEST_F(Dimmer, DimsAfterTheIdleTimeAndThePressWakesIt)
{
    int presses = 0;
    struct ButtonAction action;
    BUTTON_RegisterCallback(&action, CHAN_ButtonMask(BUT_ENTER), BUTTON_PRESS, count_press,
                            &presses);
    EXPECT_EQ(passes(199), "");
    EXPECT_EQ(passes(1), "Brightness: 1\n");  // 20 s after start-up
    EXPECT_TRUE(AUTODIMMER_IsDimmed());
    // Once dimmed, the service must not print again on later passes.
    EXPECT_EQ(passes(300), "");
    gui.buttons = CHAN_ButtonMask(BUT_ENTER);
    EXPECT_EQ(passes(1), "Brightness: 5\n");
    gui.buttons = 0;
    EXPECT_EQ(presses, 1);  // the waking press reached its handler
    EXPECT_FALSE(AUTODIMMER_IsDimmed());
    // The first scan of the waking pass sees the press, 95 ms before that pass ends. Counted from
    // there, 198 more passes make 19895 ms, still short of the limit, and two more make 20095 ms.
    EXPECT_EQ(passes(198), "");  // the press restarted the idle time
    EXPECT_EQ(passes(2), "Brightness: 1\n");
}

TEST_F(Dimmer, NeverTouchesTheBacklightWhenOff)
{
    struct Case {
        u8 brightness, dim;
        u32 timer;
    } cases[] = {{5, 5, 20000}, {3, 7, 20000}, {5, 1, 0}};
    for (const Case &c : cases) {
        Transmitter.brightness = c.brightness;
        Transmitter.auto_dimmer = {c.timer, c.dim};
        AUTODIMMER_Init();
        EXPECT_EQ(passes(300), "") << (int)c.brightness << " " << (int)c.dim;
        gui.buttons = CHAN_ButtonMask(BUT_EXIT);
        EXPECT_EQ(passes(2), "");
        gui.buttons = 0;
    }
}

TEST_F(Battery, CriticalIsHandledWhenNoDialogsAreRegistered)
{
    SYSDLG_Register(NULL);  // the battery watch runs before any page exists
    passes(5, 3000);
    EXPECT_EQ(last, BATTERY_CRITICAL | BATTERY_WARNING);
    EXPECT_EQ(PAGE_DialogText(), nullptr);
    DIALOG_Init();
    passes(5, 3000);
    EXPECT_EQ(PAGE_DialogText(), nullptr) << "handled once, not asked again";
}

}  // namespace
