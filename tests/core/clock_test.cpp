#include "core/clock.h"
#include "core/startup.h"
#include "tests/support/test_base.h"
#include "tests/support/test_host.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
std::vector<u32> slot0_at, slot1_at, proto_at;
std::vector<u16> proto_returns;  // what the protocol callback returns, in turn

void record_slots(void)
{
    if (priority_ready & PRIORITY_MEDIUM_DONE)
        slot0_at.push_back(test_clock);
    if (priority_ready & PRIORITY_LOW_DUE)
        slot1_at.push_back(test_clock);
    priority_ready = 0;
}

u16 proto_cb(void)
{
    proto_at.push_back(test_clock);
    size_t n = proto_at.size() - 1;
    return n < proto_returns.size() ? proto_returns[n] : 1000;
}

class Tick : public TestBase, public ::testing::WithParamInterface<u32> {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        slot0_at.clear();
        slot1_at.clear();
        proto_at.clear();
        proto_returns.clear();
        TEST_UseVirtualHost(GetParam());
        test_after_tick = record_slots;
    }
};
}  // namespace

// The same behaviour far from and just below the 32-bit wrap of the clock.
INSTANTIATE_TEST_SUITE_P(ClockStarts, Tick, ::testing::Values(1000000000u, 0xFFFFFF00u));

TEST_P(Tick, SlotsFireEvery5And100Ms)
{
    u32 start = test_clock;
    CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    TEST_AdvanceMs(1000);
    ASSERT_EQ(slot0_at.size(), 200u);
    ASSERT_EQ(slot1_at.size(), 10u);
    for (size_t i = 0; i < slot0_at.size(); i++)
        EXPECT_EQ((u32)(slot0_at[i] - start), 5 * (i + 1));
    for (size_t i = 0; i < slot1_at.size(); i++)
        EXPECT_EQ((u32)(slot1_at[i] - start), 100 * (i + 1));
}

TEST_P(Tick, ProtocolCallbackDelaysCountFromThePreviousDeadline)
{
    u32 start = test_clock;
    proto_returns = {0, 0, 7, 3};
    CLOCK_StartTimer(10, proto_cb);
    TEST_AdvanceMs(30);
    // 0 runs it again on the next tick; 7 and 3 count from the deadline (10), not from now
    std::vector<u32> expected = {10, 11, 12, 17, 20};
    ASSERT_EQ(proto_at.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ((u32)(proto_at[i] - start), expected[i]);
    CLOCK_StopTimer();
    size_t n = proto_at.size();
    TEST_AdvanceMs(2000);
    EXPECT_EQ(proto_at.size(), n) << "a stopped timer stays quiet";
}

TEST_P(Tick, StallIsMadeUpOnePeriodPerTick)
{
    u32 start = test_clock;
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    TEST_AdvanceMs(5);
    ASSERT_EQ(slot0_at.size(), 1u);
    test_clock += 50;  // the timer thread was held up for 50 ms
    TEST_AdvanceMs(20);
    // deadlines 10, 15, ... are behind: one period per tick, none skipped, until the
    // deadline (70) is ahead of the clock again
    std::vector<u32> expected = {5, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 70, 75};
    ASSERT_EQ(slot0_at.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ((u32)(slot0_at[i] - start), expected[i]) << i;
}

TEST_P(Tick, StartupWaitsForTheFirst100MsPeriod)
{
    u32 start = test_clock;
    test_after_tick = nullptr;
    int computed = 0;
    static int *count;
    count = &computed;
    test_after_tick = [] {
        if (priority_ready & PRIORITY_MEDIUM_DONE) {
            ++*count;
            priority_ready &= ~PRIORITY_MEDIUM_DONE;
        }
    };
    STARTUP_WaitFirstPeriod();
    EXPECT_EQ((u32)(test_clock - start), 100u);
    EXPECT_EQ(computed, 20);
}
