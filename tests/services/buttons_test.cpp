#include "emu/host.h"
#include "services/buttons.h"
#include "core/clock.h"
#include "emu/emu.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>


namespace {
struct Event {
    int who;
    u32 buttons;
    u8 flags;
    u32 at;  // ms since the fixture's start
};
std::vector<Event> events;
u32 t0, now;
int accept[4];  // per handler: consume the event?

u8 record(u32 buttons, u8 flags, void *data)
{
    int who = (int)(intptr_t)data;
    events.push_back({who, buttons, flags, now - t0});
    return accept[who];
}

const u32 BTN1 = 1u << 0, BTN2 = 1u << 1;
const u8 ALL_EVENTS = BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS;

class Buttons : public TestBase {
protected:
    ButtonAction actions[4];
    void start(u32 at)
    {
        BUTTON_Reset();
        events.clear();
        gui.buttons = 0;
        for (int &a : accept)
            a = 1;
        t0 = now = at;
        HEADLESS_SetClock(now);
    }
    void SetUp() override
    {
        TestBase::SetUp();
        start(1000000000u);
    }
    void TearDown() override
    {
        gui.buttons = 0;
        BUTTON_Reset();
        TestBase::TearDown();
    }
    // Main-loop passes: one scan every 5 ms for ms milliseconds.
    void run(u32 ms)
    {
        for (u32 i = 0; i < ms; i += 5) {
            BUTTON_Handler();
            now += 5;
            HEADLESS_SetClock(now);
        }
    }
    void reg(int who, u32 buttons, u8 flags)
    {
        BUTTON_RegisterCallback(&actions[who], buttons, flags, record, (void *)(intptr_t)who);
    }
};

std::vector<u32> times_of(u8 flags)
{
    std::vector<u32> t;
    for (const auto &e : events)
        if (e.flags == flags)
            t.push_back(e.at);
    return t;
}
}  // namespace

TEST_F(Buttons, HoldOneSecondGivesPressLongPressesAndFlaggedRelease)
{
    for (u32 start_at : {1000000000u, 0xFFFFFF00u}) {  // the second run crosses the wrap
        start(start_at);
        reg(0, BTN1, ALL_EVENTS);
        gui.buttons = BTN1;
        run(1000);
        gui.buttons = 0;
        run(10);
        EXPECT_EQ(times_of(BUTTON_PRESS), std::vector<u32>({0}));
        EXPECT_EQ(times_of(BUTTON_LONGPRESS), std::vector<u32>({505, 605, 705, 805, 905}));
        EXPECT_EQ(times_of(BUTTON_RELEASE | BUTTON_HAD_LONGPRESS), std::vector<u32>({1000}));
        EXPECT_EQ(events.size(), 7u);
    }
}

TEST_F(Buttons, ShortPressReleaseHasNoLongPressFlag)
{
    reg(0, BTN1, ALL_EVENTS);
    gui.buttons = BTN1;
    run(300);
    gui.buttons = 0;
    run(10);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].flags, BUTTON_RELEASE);
    EXPECT_EQ(events[1].buttons, BTN1);
}

TEST_F(Buttons, InterruptStopsRepeatsButReleaseKeepsFlag)
{
    reg(0, BTN1, ALL_EVENTS);
    gui.buttons = BTN1;
    run(510);  // first long press at 505
    BUTTON_InterruptLongPress();
    run(490);
    gui.buttons = 0;
    run(10);
    EXPECT_EQ(times_of(BUTTON_LONGPRESS), std::vector<u32>({505}));
    EXPECT_EQ(times_of(BUTTON_RELEASE | BUTTON_HAD_LONGPRESS), std::vector<u32>({1000}));
}

TEST_F(Buttons, SecondButtonDuringLongPressGivesNoPress)
{
    reg(0, BTN1 | BTN2, ALL_EVENTS);
    gui.buttons = BTN1;
    run(600);
    gui.buttons = BTN1 | BTN2;
    run(300);
    EXPECT_EQ(times_of(BUTTON_PRESS), std::vector<u32>({0}));
    // Repeats pause on the change, then go on with the set of the last press.
    for (const auto &e : events) {
        if (e.flags == BUTTON_LONGPRESS) {
            EXPECT_EQ(e.buttons, BTN1);
        }
    }
    EXPECT_EQ(times_of(BUTTON_LONGPRESS), std::vector<u32>({505, 605, 705, 805}));
}

TEST_F(Buttons, OrderWarningAndReleaseGoesToTheConsumer)
{
    Capture();
    reg(0, BTN1, BUTTON_PRESS | BUTTON_RELEASE);
    reg(1, BTN1 | BTN2, BUTTON_PRESS | BUTTON_RELEASE);  // overlaps handler 0: warning
    reg(2, BTN2, BUTTON_PRIORITY | BUTTON_PRESS);          // priority: no warning, first
    reg(3, BTN2, BUTTON_LONGPRESS);                        // other event: no warning
    fflush(stdout);
    std::string out = Output();
    EXPECT_EQ(out, "WARNING: Button 00000003 with flags 3 is already assigned\n");

    // Handler 0 declines the press, handler 1 takes it and alone sees the release.
    accept[0] = 0;
    gui.buttons = BTN1;
    run(5);
    gui.buttons = 0;
    run(5);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].who, 0);
    EXPECT_EQ(events[1].who, 1);
    EXPECT_EQ(events[2].who, 1);
    EXPECT_EQ(events[2].flags, BUTTON_RELEASE);

    // Button 2: the priority handler runs first and consumes; it did not ask for
    // releases, so nobody gets this release (handler 1 is no longer the consumer).
    events.clear();
    gui.buttons = BTN2;
    run(5);
    gui.buttons = 0;
    run(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].who, 2);
}

TEST_F(Buttons, ReRegistrationMovesTheRecordAndUnregisterRemovesIt)
{
    reg(0, BTN1, BUTTON_PRESS);
    reg(1, BTN1, BUTTON_PRESS);
    reg(0, BTN1, BUTTON_PRESS);  // now after handler 1, and only once
    accept[1] = 0;
    accept[0] = 0;
    gui.buttons = BTN1;
    run(5);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].who, 1);
    EXPECT_EQ(events[1].who, 0);
    BUTTON_UnregisterCallback(&actions[1]);
    BUTTON_UnregisterCallback(&actions[1]);  // not registered: nothing
    events.clear();
    gui.buttons = 0;
    run(5);
    gui.buttons = BTN1;
    run(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].who, 0);
}
