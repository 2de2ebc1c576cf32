// The headless bind command, end to end.
#include "tests/support/headless.h"
#include <gtest/gtest.h>

namespace {
std::string data_with_protocol(const char *protocol)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini",
               std::string("name=Bind\n[radio]\nprotocol=") + protocol + "\nnum_channels=8\n");
    return dir;
}
}  // namespace

TEST(BindCommand, ReInitsAnAutoBinderAndBindsTheOthers)
{
    // DEVO binds at every start: the button restarts it (a second channel choice).
    HeadlessResult devo = run_headless("wait 300\nbind\nwait 300\n", data_with_protocol("DEVO"));
    ASSERT_EQ(devo.status, 0) << devo.err;
    EXPECT_EQ(count_of(devo.out, "Radio Channels:"), 2);

    // DSM2 binds on request only: the bind goes to the bind channel 0x0d.
    HeadlessResult dsm = run_headless("wait 300\nbind\nwait 300\n", data_with_protocol("DSM2"));
    ASSERT_EQ(dsm.status, 0) << dsm.err;
    EXPECT_EQ(count_of(dsm.out, "Changed channel to 0d\n"), 1);
    HeadlessResult plain = run_headless("wait 600\n", data_with_protocol("DSM2"));
    EXPECT_EQ(count_of(plain.out, "Changed channel to 0d\n"), 0);
}

TEST(BindCommand, RefusesArguments)
{
    HeadlessResult bad = run_headless("wait 200\nbind now\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("script:2:"), std::string::npos) << bad.err;
}
