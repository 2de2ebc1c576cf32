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

TEST(BindCommand, EnterMeetingTheBindingDialogOnTheMixerListLeavesThePageAlone)
{
    // Enter pressed on a channel's "Expo&DR" button as the bind starts: the dialog opens
    // between press and release. The release must not open the mixer editor under it (the
    // editor rebuilt the screen, took the dialog along, and the end of the bind then
    // selected an object of the gone page: a crash).
    const std::string to_mixer_list =
        "wait 20150\npress Return\nwait 100\npress Down\nwait 50\nrelease Down\nwait 100\n"
        "press Escape\nwait 50\nrelease Return\nwait 50\nkey Return\nkey Up\nkey Return\n"
        "press Return\nwait 50\nrelease Return\nrelease Escape\nwait 50\npress Down\n"
        "wait 100\nkey Return\nwait 100\nrelease Down\nwait 50\nkey Return\nprint gui\n";
    const std::string bind_under_enter =
        "bind\npress Return\nwait 50\nrelease Return\nwait 50\nprint gui\n"
        "wait 150\npress Escape\nwait 500\nprint gui\npress Up\nwait 8101\nkey Right\n"
        "key Return\nwait 650\nprint gui\n";
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    HeadlessResult r = run_headless(to_mixer_list + bind_under_enter, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> views;
    for (size_t at = 0; (at = r.out.find("gui: ", at)) != std::string::npos; at++)
        views.push_back(r.out.substr(at, r.out.find("\ngui: ", at + 1) - at));
    ASSERT_EQ(views.size(), 4u) << r.out;
    EXPECT_NE(views[0].find("* Expo&DR"), std::string::npos) << views[0];
    EXPECT_NE(views[1].find("dialog 2 2 124 60 -  | Binding..."), std::string::npos)
        << "the dialog still stands after the release:\n" << views[1];
    EXPECT_EQ(views[1].find("textselect"), std::string::npos) << "no mixer editor";
    EXPECT_EQ(views[2].find("dialog"), std::string::npos) << "Exit ended the bind";
    EXPECT_NE(views[2].find("* Expo&DR"), std::string::npos) << "its selection is back:\n" << views[2];
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
}
