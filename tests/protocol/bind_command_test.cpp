// The headless bind command, end to end.
#include "tests/support/headless.h"
#include <gtest/gtest.h>

TEST(BindCommand, RunsAndRefusesArguments)
{
    HeadlessResult ok = run_headless("wait 200\nbind\nwait 200\nbind\nprint channels\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("channels:"), std::string::npos);

    HeadlessResult bad = run_headless("wait 200\nbind now\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("script:2:"), std::string::npos) << bad.err;
}
