// The protocol manager in the real program: the start-up safety hold and the bind dialog
// with its closing tune, on virtual time.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {
std::string data_with_model(const std::string &model)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini", model);
    return dir;
}

// Lines of out that are dialog lines, or the first line of the given prefix.
std::string dialog_lines(const std::string &out, const std::string &also = "")
{
    std::istringstream in(out);
    std::string line, result;
    bool seen = false;
    while (std::getline(in, line)) {
        bool also_line = !also.empty() && line.rfind(also, 0) == 0 && !seen;
        if (line.find(" dialog") != std::string::npos || also_line)
            result += line + "\n";
        seen = seen || also_line;
    }
    return result;
}
}  // namespace

TEST(ProtocolHeadless, StartHeldBySafetyBeginsOnceSticksAreCentred)
{
    // The sticks read -100 % until the first main-loop pass centres them, so a "zero"
    // requirement on AIL holds the first start back.
    std::string data =
        data_with_model("name=Safe\n[radio]\nprotocol=DEVO\nnum_channels=8\n[safety]\nAIL=zero\n");
    HeadlessResult r = run_headless("wait 400\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dialog_lines(r.out, "Radio Channels:"),
              "Safety dialog opened\n"
              "Safety dialog closed: sticks are safe\n"
              "Radio Channels: 04 08 0c\n"
              "Binding dialog opened: Binding... Press ENT to stop 11 seconds left\n");
}

TEST(ProtocolHeadless, UnsafeThrottleChannelKeepsTheRadioQuiet)
{
    // "Auto" is DEVO's throttle channel Ch3, at 0 % without mixers: never safe for "min".
    std::string data =
        data_with_model("name=Held\n[radio]\nprotocol=DEVO\nnum_channels=8\n[safety]\nAuto=min\n");
    HeadlessResult r = run_headless("wait 3000\nbind\nwait 300\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dialog_lines(r.out),
              "Safety dialog opened\n"
              "Safety dialog: Ch3 is 0%, safe value = -100%\n");
    EXPECT_EQ(r.out.find("Radio Channels:"), std::string::npos);  // not even after bind
    EXPECT_EQ(r.out.find("Transmit successful"), std::string::npos);
}

TEST(ProtocolHeadless, DsmBindShowsItsDialogAndPlaysDoneBindingOnce)
{
    std::string data = data_with_model("name=Dsm\n[radio]\nprotocol=DSM2\nnum_channels=7\n");
    HeadlessResult r =
        run_headless("wait 1000\nprint sound\nbind\nwait 30000\nprint sound\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    // Announced as 2 s, the bind lasts until the protocol ends it; the dialog stays at 0.
    EXPECT_EQ(dialog_lines(r.out),
              "Binding dialog opened: Binding... Press ENT to stop 1 seconds left\n"
              "Binding dialog: Binding... Press ENT to stop 0 seconds left\n"
              "Binding dialog closed\n");
    size_t second = r.out.rfind("sound:\n");
    ASSERT_NE(second, std::string::npos);
    // The last command: nothing prints after it. "done_binding", once.
    EXPECT_EQ(r.out.substr(second), "sound:\n1047 80\n1319 80\n1568 80\n2093 200\n");
}
