// Key-driven flows through the real program, read with `print gui`: the menus, the quick
// pages, page changes refused under a dialog, the start-up safety dialog.
#include "tests/pages/page_scripts.h"
#include "tests/support/headless.h"
#include <gtest/gtest.h>

namespace {
// Runs the program headless with a script of keys and waits on a prepared data folder, then
// compares what it printed with the expected views. Each GUI_STEP sends its keys and prints the
// screen afterwards, so the expected text reads as one line per step: page number, page name and,
// in a menu, the selected entry. The exit status is checked before the views in most tests, so
// that a failed run reports its error output. The later tests also look at the log text and at the
// model file on disk.
TEST(MenuFlows, EnterOpensTheMenusAndExitClimbsBackToTheLastEntry)
{
    HeadlessResult r = run_headless(TO_MAIN GUI_STEP("key Return\n") GUI_STEP("key Return\n")
                                        GUI_STEP("key Down\nkey Down\n") GUI_STEP("key Return\n")
                                            GUI_STEP("key Escape\n") GUI_STEP("key Escape\n")
                                                GUI_STEP("key Escape\n"),
                                    model_data(1));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(gui_views(r.out), "1 Main menu | Model menu\n"
                                "1 Model menu | Mixer\n"
                                "1 Model menu | Timers\n"
                                "15 Timers\n"
                                "1 Model menu | Timers\n"
                                "1 Main menu | Model menu\n"
                                "0 Main page\n");
}

// Opens every entry of a menu in turn: Enter, look, Exit, Down to the next one.
std::string walk(int entries)
{
    // The view is printed between Enter and Escape, so each round gives one line for the page it
    // opened. The walk relies on Escape coming back to the same entry, from which Down reaches the
    // next.
    return repeat_script(GUI_STEP("key Return\n") "key Escape\nkey Down\n", entries);
}

TEST(MenuFlows, EveryMenuEntryOpensItsPage)
{
    struct Case {
        int model;
        const char *open;  // keys from the main page to the menu
        // Has to equal the number of lines in pages, because each entry visited prints one view.
        int entries;
        const char *pages;
    } cases[] = {
        {1, "key Return\n", 4,
         "1 Model menu | Mixer\n1 Transmitter menu | Transmitter config\n22 USB\n"
         "23 About Kestrix\n"},
        {1, "key Return\nkey Return\n", 6,
         "13 Mixer\n14 Model setup\n15 Timers\n16 Telemetry config\n17 Trims\n"
         "18 Main page config\n"},
        {2, "key Return\nkey Return\n", 15,
         "14 Model setup\n2 Reverse\n3 D/R & Exp\n4 Subtrim\n5 Travel adjust\n"
         "6 Throttle curves\n7 Pitch curves\n8 Throttle hold\n9 Gyro sense\n10 Swash\n"
         "11 Fail-safe\n12 Switch assignment\n15 Timers\n16 Telemetry config\n"
         "18 Main page config\n"},
        {1, "key Return\nkey Down\nkey Return\n", 3,
         "19 Transmitter config\n21 Channel monitor\n20 Telemetry monitor\n"},
    };
    for (const Case &c : cases) {
        // The std::string is needed because two plain character pointers cannot be joined with +.
        HeadlessResult r = run_headless(std::string(TO_MAIN) + c.open + walk(c.entries),
                                        model_data(c.model));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(gui_views(r.out), c.pages) << c.open;
    }
}

TEST(MenuFlows, LongUpAndDownCycleTheQuickPages)
{
    // Only quick pages 2 and 4 are set. The cycle skips the unset ones: Up goes Main, Timers,
    // Channel monitor, Main, and Down takes the same ring backwards.
    std::string model = "name=Quick\n[radio]\nprotocol=None\n[gui-128x64]\n"
                        "quickpage2=Timers\nquickpage4=Channel monitor\n";
    // Press and release are separate so that the button stays down for 600 ms and counts as a long
    // press.
    const std::string longup = "press Up\nwait 600\nrelease Up\n";
    const std::string longdown = "press Down\nwait 600\nrelease Down\n";
    HeadlessResult r =
        run_headless(TO_MAIN GUI_STEP("") + repeat_script(longup + GUI_STEP(""), 3) +
                         repeat_script(longdown + GUI_STEP(""), 3),
                     data_with_model(model));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(gui_views(r.out), "0 Main page\n15 Timers\n21 Channel monitor\n0 Main page\n"
                                "21 Channel monitor\n15 Timers\n0 Main page\n");
}

TEST(MenuFlows, NoPageChangeWhileADialogIsOpen)
{
    // A bind from the main page opens its dialog; a long Up and Enter do not leave the page.
    std::string model = "name=Quick\n[radio]\nprotocol=DEVO\n[gui-128x64]\nquickpage1=Timers\n";
    // quickpage1 gives the long Up a page to go to, so staying on the main page shows that the
    // dialog blocked it. The 200 and 600 ms waits also count towards the "11 seconds left" in the
    // expected text, so changing them may change that number.
    HeadlessResult r = run_headless(TO_MAIN "bind\nwait 200\n" STEP("press Up\nwait 600\nrelease Up\n")
                                        STEP("key Return\n") STEP("key Return\n"),
                                    data_with_model(model));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(page_views(r.out), "page: 0 Main page\ndialog: Binding... Press ENT to stop 11 seconds left\n"
                                 "page: 0 Main page\n"  // Enter stopped the bind
                                 "page: 1 Main menu\n");
}

TEST(MenuFlows, SafetyDialogAtStartUpClosesWhenTheThrottleChannelComesDown)
{
    // Ch3 follows the throttle stick reversed: with the stick at the bottom, as at power-on,
    // the throttle channel stands at +100 % and must come to its minimum before the start.
    std::string model = "name=Safe\n[radio]\nprotocol=DEVO\nnum_channels=4\n"
                        "[channel3]\ntemplate=simple\n[mixer]\nsrc=THR\ndest=Ch3\nscalar=-100\n"
                        "[safety]\nAuto=min\n";
    // Ten presses of q take the reversed channel over its whole range, from +100 % down to the
    // safe -100 %. The binding dialog can then take the place of the safety dialog.
    HeadlessResult r = run_headless(STEP("wait 200\n") STEP("wait 1000\n") +
                                        repeat_script("key q\n", 10) + STEP("") + "print channels\n",
                                    data_with_model(model));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(page_views(r.out),
              "page: 24 Welcome\ndialog: Ch3 is 100%, safe value = -100%\n"
              "page: 24 Welcome\ndialog: Binding... Press ENT to stop 11 seconds left\n");
    EXPECT_GT(r.out.find("Radio Channels:"), r.out.find("dialog: Ch3 is"))
        << "the radio starts only once the throttle channel is down";
    // Index 2 is Ch3, and -10000 is the printed form of -100 %.
    EXPECT_EQ(printed_values(r.out, "channels:").at(2), -10000);
}
}  // namespace

namespace {
// Goes from the main page into the main menu and down two entries to USB, the third. A new menu
// entry above USB would need another Down here.
const char *const kUsbPage = TO_MAIN "key Return\nkey Down\nkey Down\nkey Return\n";

TEST(SmallPages, UsbPageSwitchesTheDriveOnUntilEnterIsPressedAgain)
{
    HeadlessResult r = run_headless(std::string(kUsbPage) + GUI_STEP("") +
                                        GUI_STEP("key Return\n") + GUI_STEP("key Return\n"),
                                    model_data(1));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string texts = lines_starting(r.out, "label 0 15 128 40");
    // The label names what the next Enter will do, not the present state: "Off" is shown while the
    // drive is on.
    EXPECT_EQ(texts, "label 0 15 128 40 - Press ENT to turn  / USB drive On\n"
                     "label 0 15 128 40 - Press ENT to turn  / USB drive Off\n"
                     "label 0 15 128 40 - Press ENT to turn  / USB drive On\n");
    // The log of the first Enter ends waiting for a press. The second search starts from that
    // position, so it finds the release that follows the next Enter and not something earlier.
    size_t wait = r.out.find("Wait Release\nReleased\nWait Press\n");
    ASSERT_NE(wait, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pressed\nWait Release\nReleased\n", wait), std::string::npos) << r.out;
}

TEST(SmallPages, PowerOffWhileTheUsbPageWaitsEndsWithoutSaving)
{
    // A nameless model counts as changed: a power-off from a page saves it as "Model1".
    for (bool in_wait : {false, true}) {
        // Built inside the loop because the first round saves its model, and the second has to
        // show that nothing was written.
        std::string dir = data_with_model("");
        std::string model = dir + "/filesystem/devo10/models/model1.ini";
        // The final print is a probe: a program still running after the power-off would answer it
        // with a "page:" line.
        std::string script = std::string(kUsbPage) + (in_wait ? "key Return\n" : "") +
                             "wait 200\npower-off\nwait 1000\nprint page\n";
        HeadlessResult r = run_headless(script, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines_starting(r.out, "page:"), "") << "the program ended";
        if (in_wait)
            EXPECT_EQ(read_file(model), "") << "nothing saved from the wait";
        else
            EXPECT_NE(read_file(model).find("name=Model1"), std::string::npos);
    }
}

TEST(SmallPages, WelcomePageStaysItsDelayUnlessAButtonIsPressed)
{
    // Brackets the delay: the welcome page is still there after 3.4 s and has gone by 3.7 s.
    HeadlessResult r = run_headless(STEP("wait 3400\n") STEP("wait 300\n"), model_data(3));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(page_views(r.out), "page: 24 Welcome\npage: 0 Main page\n");
    // Left comes after only 1 s, well inside that delay, so the main page can only be due to the
    // button.
    r = run_headless(STEP("wait 1000\nkey Left\n"), model_data(3));
    EXPECT_EQ(page_views(r.out), "page: 0 Main page\n");
}
}  // namespace
