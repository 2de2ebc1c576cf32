// The protocol manager in the real program: the start-up safety hold and the bind dialog
// with its closing tune, on virtual time.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {
// `print page` every 100 ms, n times.
std::string watch(int n) { return repeat_script("wait 100\nprint page\n", n); }
}  // namespace

TEST(ProtocolHeadless, StartHeldBySafetyBeginsOnceSticksAreCentred)
{
    // The sticks read -100 % until the first main-loop pass centres them, so a "zero"
    // requirement on AIL holds the first start back.
    std::string data =
        data_with_model("name=Safe\n[radio]\nprotocol=DEVO\nnum_channels=8\n[safety]\nAIL=zero\n");
    HeadlessResult r = run_headless(watch(4), data);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(page_views(r.out),
              "page: 24 Welcome\ndialog: \n"  // the safety dialog, filled on its next pass
              "page: 24 Welcome\n"             // closed by itself: AIL is centred now
              "page: 24 Welcome\ndialog: Binding... Press ENT to stop 11 seconds left\n");
    size_t radio = r.out.find("Radio Channels: 04 08 0c\n");
    EXPECT_LT(r.out.find("dialog: \n"), radio);
    EXPECT_GT(r.out.find("dialog: Binding"), radio) << "the radio starts on closing";
}

TEST(ProtocolHeadless, UnsafeThrottleChannelKeepsTheRadioQuiet)
{
    // "Auto" is DEVO's throttle channel Ch3, at 0 % without mixers: never safe for "min".
    std::string data =
        data_with_model("name=Held\n[radio]\nprotocol=DEVO\nnum_channels=8\n[safety]\nAuto=min\n");
    HeadlessResult r = run_headless(watch(30) + "bind\n" + watch(3), data);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(page_views(r.out),
              "page: 24 Welcome\ndialog: \n"
              "page: 24 Welcome\ndialog: Ch3 is 0%, safe value = -100%\n");
    EXPECT_EQ(r.out.find("Radio Channels:"), std::string::npos);  // not even after bind
    EXPECT_EQ(r.out.find("Transmit successful"), std::string::npos);
}

TEST(ProtocolHeadless, DsmBindShowsItsDialogAndPlaysDoneBindingOnce)
{
    std::string data = data_with_model("name=Dsm\n[radio]\nprotocol=DSM2\nnum_channels=7\n");
    HeadlessResult r = run_headless(
        "wait 1000\nprint sound\nbind\n" + watch(300) + "print sound\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    // Announced as 2 s, the bind lasts until the protocol ends it; past the announced
    // time the dialog shows no seconds.
    std::string views = page_views(r.out);
    // The welcome page waits while the dialog stands, then gives way to the main page.
    EXPECT_EQ(views,
              "page: 24 Welcome\ndialog: Binding... Press ENT to stop 1 seconds left\n"
              "page: 24 Welcome\ndialog: Binding... Press ENT to stop 0 seconds left\n"
              "page: 24 Welcome\ndialog: Binding... Press ENT to stop\n"
              "page: 24 Welcome\n"
              "page: 0 Main page\n");
    size_t second = r.out.rfind("sound:\n");
    ASSERT_NE(second, std::string::npos);
    // The last command: nothing prints after it. "done_binding", once.
    EXPECT_EQ(r.out.substr(second), "sound:\n1047 80\n1319 80\n1568 80\n2093 200\n");
}
