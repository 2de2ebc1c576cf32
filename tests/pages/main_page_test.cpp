// The main page in process: box styles of timers and telemetry, toggles, the voltage rule.
#include "tests/gui/gui_fixture.h"
#include "emu/devices.h"
#include "pages/pages.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <string.h>

namespace {
// Fixture for the tests that open the main page. Boxes are described with Element() before
// PAGE_ChangeByID() opens the page, and Pass() then moves time on. The members are public because
// the captureless feed lambda below calls Pass() through a MainPage pointer, which protected
// access from a test's derived class would not allow.
class MainPage : public GuiTest {
public:
    struct mainpage_obj *const obj = &gui_objs.u.mainpage;
    void SetUp() override
    {
        GuiTest::SetUp();
        // Start with no configured boxes, so that a test sees only those it adds itself.
        memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    }
    void Element(int i, unsigned type, unsigned src, unsigned x, unsigned y, u8 e0 = 0, u8 e1 = 0,
                 u8 e2 = 0)
    {
        struct Element &e = Model.pagecfg[i];
        e.type = type;
        e.src = src;
        e.x = x;
        e.y = y;
        e.extra[0] = e0;
        e.extra[1] = e1;
        e.extra[2] = e2;
    }
    // One 100 ms pass of the main loop's slow half, as far as the main page cares.
    void Pass()
    {
        // The order matters: time moves first, then the timers and the telemetry alarm are brought
        // up to date, and the page comes last so that it shows the state of this same pass.
        hold(100);
        TIMER_Update();
        TELEMETRY_Alarm();
        PAGE_MainEvent();
    }
    // Asks the label's own callback, so the text is the current one even if the screen has not
    // been redrawn.
    const char *Text(struct guiLabel *l) { return l->strCallback(&l->header, l->cb_data); }
    // Compares the whole description byte for byte, so a box that differs from the negative style
    // in a single field counts as not negative.
    bool Negative(int i)
    {
        return !memcmp(&obj->elem[i].box.desc, &Display.styles[STYLE_BIGBOXNEG],
                       sizeof(struct LabelDesc));
    }
};

TEST_F(MainPage, CountdownSwitchesToTheNegativeStyleTheMomentItPassesZero)
{
    Model.timer[0].type = TIMER_COUNTDOWN;
    Model.timer[0].timer = 2;
    Element(0, ELEM_SMALLBOX, 1, 40, 30);
    TIMER_Init();
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    TIMER_StartStop(0);
    ASSERT_FALSE(Negative(0));
    bool seen_one_second = false;
    // 30 passes are 3 s, enough for the 2 s countdown. The loop leaves on the first pass with a
    // negative value, so the style is checked on that very pass and not a later one.
    for (int pass = 0; pass < 30; pass++) {
        Pass();
        if (TIMER_GetValue(0) < 0)
            break;
        seen_one_second |= !strcmp(Text(&obj->elem[0].box), "00:01");
        EXPECT_FALSE(Negative(0)) << TIMER_GetValue(0);
    }
    ASSERT_TRUE(seen_one_second);
    ASSERT_LT(TIMER_GetValue(0), 0);
    // The whole seconds are still 0 here, so the style has to follow the sign of the milliseconds;
    // the text shows it as "-00:00".
    ASSERT_GT(TIMER_GetValue(0), -1000) << "still within the first negative second";
    EXPECT_TRUE(Negative(0));
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&obj->elem[0].obj));
    EXPECT_STREQ(Text(&obj->elem[0].box), "-00:00");
}

TEST_F(MainPage, TelemetryBoxUnderAlarmIsNegativeUntilTheAlarmEndsAndTheValueChanges)
{
    Model.telem_alarm[0] = TELEM_DEVO_VOLT1;
    Model.telem_alarm_val[0] = 100;  // sounds at 10.0 V and above
    Element(0, ELEM_SMALLBOX, 5, 40, 30);
    // Marks the value as updated on each pass, since a box without recent telemetry turns negative
    // too and would hide the effect of the alarm. 40 passes give the alarm 4 s to start or end.
    auto feed = [](int value, int passes, MainPage *t) {
        for (int i = 0; i < passes; i++) {
            TELEMETRY_SetValue(TELEM_DEVO_VOLT1, value);
            TELEMETRY_SetUpdated(TELEM_DEVO_VOLT1);
            t->Pass();
        }
    };
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    feed(80, 3, this);
    EXPECT_FALSE(Negative(0));
    feed(120, 40, this);
    ASSERT_TRUE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    EXPECT_TRUE(Negative(0));
    feed(90, 40, this);
    ASSERT_FALSE(TELEMETRY_HasAlarm(TELEM_DEVO_VOLT1));
    EXPECT_FALSE(Negative(0));
    EXPECT_STREQ(Text(&obj->elem[0].box), "9.0V");
}

TEST_F(MainPage, TelemetryBoxWithoutRecentTelemetryIsNegative)
{
    Element(0, ELEM_SMALLBOX, 5, 40, 30);
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    Pass();
    EXPECT_TRUE(Negative(0));
}

TEST_F(MainPage, TogglesFollowTheirSwitchOrStick)
{
    // The extra bytes are the icons by position; 0 in the first one means that nothing is shown
    // while HOLD0 is on.
    Element(0, ELEM_TOGGLE, SRC_SWITCH1, 10, 20, 0, 7, 0);  // HOLD0, icon 7 for HOLD1
    Element(1, ELEM_TOGGLE, 3, 30, 20, 3, 4, 0);            // THR, icon 3 down, 4 up
    struct Case {
        s16 hold0, hold1, thr;
        bool hold_shown;
        // The stick changes icon just above the centre: 0 still gives icon 3, 1 gives icon 4.
        int thr_icon;
    } cases[] = {
        {10000, -10000, -10000, false, 3},
        {-10000, 10000, 0, true, 3},
        {-10000, 10000, 1, true, 4},
    };
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    for (const Case &c : cases) {
        raw[SRC_SWITCH1] = c.hold0;
        raw[SRC_SWITCH1 + 1] = c.hold1;
        raw[3] = c.thr;
        PAGE_MainEvent();
        struct guiImage &hold = obj->elem[0].img, &thr = obj->elem[1].img;
        EXPECT_EQ(!(hold.header.flags & OBJ_HIDDEN), c.hold_shown) << c.hold1;
        if (c.hold_shown) {
            EXPECT_EQ(hold.x_off, 7 * TOGGLE_ICON_W);
        }
        EXPECT_FALSE(thr.header.flags & OBJ_HIDDEN);
        EXPECT_EQ(thr.x_off, c.thr_icon * TOGGLE_ICON_W) << c.thr;
    }
}

// Voltages are in millivolts. A rise of 10 from 7400 is ignored and the text stays at 7.40V, while
// a drop of 10 or a rise of 20 is shown.
TEST_F(MainPage, VoltageShowsOnlyRealChangesAndNothingAtOrBelowOneVolt)
{
    struct Case {
        u16 start, next;
        const char *shown;
    } cases[] = {
        {7400, 7410, " 7.40V"}, {7400, 7390, " 7.39V"}, {7400, 7420, " 7.42V"},
        {7400, 7400, " 7.40V"}, {1000, 1000, ""},       {12340, 12340, "12.34V"},
    };
    Transmitter.batt_alarm = 0;
    for (const Case &c : cases) {
        EMU_SetBatteryVoltage(c.start);
        PAGE_ChangeByID(PAGEID_MAIN, 0);
        EMU_SetBatteryVoltage(c.next);
        for (int i = 0; i < 21; i++)
            Pass();  // past the two-second scan
        EXPECT_STREQ(Text(&obj->battery), c.shown) << c.start << " -> " << c.next;
    }
}

TEST_F(MainPage, VoltageBelowTheAlarmLevelBlinks)
{
    Transmitter.batt_alarm = 4100;
    EMU_SetBatteryVoltage(4000);
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    // The voltage is already below the level, but the label does not blink until a later scan,
    // which the 2.1 s of passes below cover.
    EXPECT_NE(obj->battery.desc.style, LABEL_BLINK);
    for (int i = 0; i < 21; i++)
        Pass();
    EXPECT_EQ(obj->battery.desc.style, LABEL_BLINK);
}

TEST_F(MainPage, ButtonsWorkTheMenuAndTheTimers)
{
    Model.timer[0].type = TIMER_STOPWATCH;
    TIMER_Init();
    PAGE_Init();  // the page dispatcher; the welcome page has no delay here
    Transmitter.splash_delay = 0;
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    tap(BUT_RIGHT);  // start
    // 1.5 s of passes, leaving a margin over the 1000 ms expected.
    for (int i = 0; i < 15; i++)
        Pass();
    EXPECT_GE(TIMER_GetValue(0), 1000);
    tap(BUT_LEFT);  // reset
    EXPECT_EQ(TIMER_GetValue(0), 0);
    tap(BUT_ENTER);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
}
}  // namespace
