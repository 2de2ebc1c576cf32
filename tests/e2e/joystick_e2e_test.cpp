// Game controllers, headless: SDL's virtual joystick through the mapping to the inputs and
// channels, plugged in and out in mid-run; and the exact stick and switch commands.
#include "emu/joystick_map.h"
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Ch1..Ch4 = AIL, ELE at half, THR, RUD.
const char SWEEP_MODEL[] = "name=Sweep\n"
                           "[channel1]\ntemplate=simple\n[channel2]\ntemplate=simple\n"
                           "[channel3]\ntemplate=simple\n[channel4]\ntemplate=simple\n"
                           "[mixer]\nsrc=AIL\ndest=Ch1\n[mixer]\nsrc=ELE\ndest=Ch2\nscalar=50\n"
                           "[mixer]\nsrc=THR\ndest=Ch3\n[mixer]\nsrc=RUD\ndest=Ch4\n";

// The shipped data with the sweep model and, unless empty, this joystick.ini.
std::string data_with_mapping(const std::string &mapping)
{
    std::string dir = data_with_model(SWEEP_MODEL);
    // With an empty mapping no joystick.ini is written here, so the program finds none at the
    // first attach and writes its defaults there. The tests that pass "" rely on that.
    if (!mapping.empty())
        write_file(dir + "/filesystem/devo10/joystick.ini", mapping);
    return dir;
}

// nth counts the "inputs:" prints of a run from 0. The print has more values after the sticks,
// which resize cuts off; it also fixes the length at four, so an index such as sticks(...)[2]
// stays in range.
std::vector<int> sticks(const std::string &out, int nth)
{
    std::vector<int> v = printed_values(out, "inputs:", nth);
    v.resize(4);
    return v;
}
}  // namespace

TEST(Joystick, PadAxesReachInputsAndChannelsWithInversionAndDeadband)
{
    // The deadband is taken off first and the rest stretched over the full range. On rightx, 2000
    // is about 6.1 %, inside the 10 %, and gives 0; 3600 is about 10.98 %, so 98 of the remaining
    // 9000 gives 108. Without a deadband the value passes straight through, as leftx does.
    std::string dir = data_with_mapping("[gamepad]\n"
                                        "AIL = leftx\n"
                                        "ELE = lefty invert deadband=10\n"
                                        "THR = righty invert\n"
                                        "RUD = rightx deadband=10\n");
    // mode 2: AIL, ELE, THR, RUD are inputs 1, 3, 2, 4; the pad's axes: leftx 0, lefty 1,
    // rightx 2, righty 3
    HeadlessResult r = run_headless("wait 300\n"
                                    "joystick attach gamepad\n"
                                    "joystick axis 1 0 16384\n"
                                    "joystick axis 1 1 -16384\n"
                                    "joystick axis 1 3 32767\n"
                                    "joystick axis 1 2 2000\n"
                                    "print inputs\n"
                                    "wait 20\n"
                                    "print channels\n"
                                    "joystick axis 1 0 -32768\n"
                                    "joystick axis 1 1 -32768\n"
                                    "joystick axis 1 2 3600\n"
                                    "print inputs\n",
                                    dir);
    // The status is asserted first so that a script that failed shows its error text and not a row
    // of wrong numbers.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Joystick plugged in: \"Kestrix virtual gamepad\" (6 axes, 15 buttons, 1 hat), "
                         "mapping [gamepad]\n"),
              std::string::npos)
        << r.out;
    // 16384 is 50 %; inverted -50 % past a 10 % deadband is 4000 / 9000 of the rest
    EXPECT_EQ(sticks(r.out, 0), (std::vector<int>{5000, -10000, 4444, 0}));
    // The channels come from the first set of axis values, printed after a wait that lets the
    // mixer run. Ch2 is the 4444 of the elevator at scalar 50, so 2222; the other three mixers
    // pass their stick on unchanged.
    EXPECT_EQ(printed_values(r.out, "channels:"),
              (std::vector<int>{5000, 2222, -10000, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // full deflection stays 100 % with a deadband; just past it the value starts from 0
    EXPECT_EQ(sticks(r.out, 1), (std::vector<int>{-10000, -10000, 10000, 108}));
}

TEST(Joystick, UnpluggedDeviceLeavesItsSticksAtRestAndLetsGoOfItsButtons)
{
    std::string dir = data_with_mapping("");  // the default mapping
    HeadlessResult r = run_headless("wait 5000\n"  // the main page takes Enter
                                    "joystick attach gamepad\n"
                                    "joystick attach gamepad\n"
                                    "joystick axis 1 0 -16384\n"  // LEFT_H -50 %
                                    "joystick axis 1 1 -16384\n"  // LEFT_V (throttle) +50 %
                                    "joystick axis 1 2 16384\n"   // RIGHT_H, moved on by a key
                                    "key r\n"
                                    "joystick axis 2 3 -32768\n"  // second pad: RIGHT_V +100 %
                                    "print inputs\n"
                                    "joystick button 1 0 1\n"  // Enter held on the first pad
                                    "wait 100\n"
                                    "joystick detach 1\n"
                                    "print inputs\n"
                                    "wait 400\n"
                                    "print page\n"
                                    "joystick axis 1 0 0\n"
                                    "joystick axis 2 3 16384\n"
                                    "print inputs\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The inputs stand in the order RIGHT_H, LEFT_V, RIGHT_V, LEFT_H. Both vertical axes are
    // inverted by the default mapping, so -16384 becomes +5000 and -32768 becomes +10000. The key
    // takes RIGHT_H from 50 % to the next 20 % step, 6000, which makes the keyboard the last to
    // have moved that stick.
    EXPECT_EQ(sticks(r.out, 0), (std::vector<int>{6000, 5000, 10000, -5000}));
    EXPECT_NE(r.out.find("Joystick unplugged: \"Kestrix virtual gamepad\"\n"), std::string::npos) << r.out;
    // its sticks at rest (the throttle low), the one a key moved since kept, the other pad's kept
    EXPECT_EQ(sticks(r.out, 1), (std::vector<int>{6000, -10000, 10000, 0}));
    // Enter was let go with the unplug: a press and release opens the main menu
    EXPECT_NE(r.out.find("page: 1 Main menu"), std::string::npos) << page_views(r.out);
    // Device numbers are not handed on: after the detach, 1 names nothing and 2 is still the
    // second pad. The line for the missing device is reported in the normal output and the run
    // goes on, which is why the status above is still 0.
    EXPECT_NE(r.out.find("joystick: no such device or part: axis 1 0 0\n"), std::string::npos) << r.out;
    // Index 2 is RIGHT_V, and the inverted 16384 gives -5000.
    EXPECT_EQ(sticks(r.out, 2)[2], -5000) << "the second pad still works";
}

TEST(Joystick, DefaultMappingIsWrittenOnFirstUseAndAnEditedOneKept)
{
    std::string dir = data_with_mapping("");
    std::string file = dir + "/filesystem/devo10/joystick.ini";
    // The mapping is needed only once a device is attached, so the attach line is what brings the
    // file into being.
    HeadlessResult r = run_headless("wait 300\njoystick attach joystick\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Joystick mapping: wrote the defaults to " + file + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(file), JOYMAP_DEFAULT_TEXT);

    // The second run starts on the same folder, so it meets a file that is already there. This one
    // maps a single stick to an axis the defaults use for another, which shows that the values
    // come from the file and are not mixed with the defaults.
    write_file(file, "[joystick]\nTHR = axis3\n");
    r = run_headless("wait 300\njoystick attach joystick\njoystick axis 1 3 32767\nprint inputs\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("wrote the defaults"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(file), "[joystick]\nTHR = axis3\n");
    // THR is input 2 in mode 2, hence the second place. The three sticks without a mapping line
    // stay at 0.
    EXPECT_EQ(sticks(r.out, 0), (std::vector<int>{0, 10000, 0, 0}));
}

TEST(Joystick, BadMappingLinesAreReportedAndTheRestIsUsed)
{
    std::string dir = data_with_mapping("[joystick]\n"
                                        "THR = axis2\n"
                                        "RUD = axis9 invert twice\n"
                                        "HOLD = hat0up\n"
                                        "Flaps = button1\n");
    HeadlessResult r = run_headless("wait 300\n"
                                    "joystick attach joystick\n"
                                    "joystick axis 1 2 -32768\n"
                                    "joystick hat 1 0 up+left\n"
                                    "print inputs\n",
                                    dir);
    // A bad mapping line is a message and no more; the run must still end with status 0.
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole text is compared, so a third report, or the same one twice, fails here too.
    EXPECT_EQ(lines_starting(r.out, "joystick.ini:"),
              "joystick.ini:3: expected `invert` or `deadband=PERCENT` (0..99.99)\n"
              "joystick.ini:5: unknown stick, switch or button\n");
    // Switches follow the four sticks, one input for each position: HOLD0 is index 4 and HOLD1
    // index 5. The hat is pushed to up+left, and hat0up must react although left is pressed as
    // well.
    std::vector<int> in = printed_values(r.out, "inputs:");
    EXPECT_EQ(in[1], -10000) << "THR";
    EXPECT_EQ(in[5], 10000) << "HOLD1: the hat pressed up toggled it";
}

TEST(Joystick, RcJoystickMapsByFunctionThroughTheStickMode)
{
    // the default [joystick] section: AIL ELE THR RUD on axes 0..3, switches following
    // buttons 0..3
    for (int mode : {1, 2}) {
        // Each mode gets its own folder, since tx.ini is edited below and the search there expects
        // the shipped mode=2.
        std::string dir = data_with_mapping("");
        std::string tx = read_file(dir + "/filesystem/devo10/tx.ini");
        size_t at = tx.find("mode=2");
        // Without this check a changed tx.ini would make replace throw std::out_of_range in place
        // of a readable failure.
        ASSERT_NE(at, std::string::npos);
        // 6 is the length of "mode=2"; the pass for mode 2 writes the same text back.
        tx.replace(at, 6, "mode=" + std::to_string(mode));
        write_file(dir + "/filesystem/devo10/tx.ini", tx);
        HeadlessResult r = run_headless("wait 300\n"
                                        "joystick attach joystick\n"
                                        "joystick axis 1 0 3277\n"
                                        "joystick axis 1 1 6554\n"
                                        "joystick axis 1 2 -32768\n"
                                        "joystick axis 1 3 -9831\n"
                                        "joystick button 1 0 1\n"  // HOLD follows
                                        "joystick button 1 2 1\n"  // AIL DR follows
                                        "print inputs\n"
                                        "joystick button 1 0 0\n"
                                        "print inputs\n"
                                        "wait 20\n"
                                        "print channels\n",
                                        dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<int> in = printed_values(r.out, "inputs:", 0);
        // The axes are moved by 10 %, 20 %, -100 % and -30 %, all different, so a swapped pair
        // shows at once. 3277 of 32767 is 1000 and 6554 is 2000. Mode 2 puts the throttle on input
        // 2 and the elevator on input 3, so just these two change places.
        if (mode == 1)  // inputs 1..4 are AIL, ELE, THR, RUD
            EXPECT_EQ(sticks(r.out, 0), (std::vector<int>{1000, 2000, -10000, -3000}));
        else  // ELE and THR change sticks
            EXPECT_EQ(sticks(r.out, 0), (std::vector<int>{1000, -10000, 2000, -3000}));
        EXPECT_EQ(in[5], 10000) << "HOLD1 while held";
        EXPECT_EQ(in[7], 10000) << "AIL DR1 while held";
        // This is the second print, after the button's release: a switch that follows its button
        // goes back, where a toggling one would stay on.
        EXPECT_EQ(printed_values(r.out, "inputs:", 1)[5], -10000) << "HOLD back with the button";
        // One expected row serves both modes, because the mixers take their sources by function
        // and not by stick. The elevator's 2000 at scalar 50 gives 1000 on Ch2.
        EXPECT_EQ(printed_values(r.out, "channels:"),
                  (std::vector<int>{1000, 1000, -10000, -3000, 0, 0, 0, 0, 0, 0, 0, 0}))
            << "mode " << mode;
    }
}

TEST(Joystick, LastMovedWinsBetweenKeyboardDeviceAndScript)
{
    // LEFT_H names the stick itself, input 4, so the checks below read index 3. With toggle a
    // press flips the switch and the release does nothing. The flip starts from the switch as it
    // stands: after the key turned HOLD off, the next press must turn it on.
    std::string dir = data_with_mapping("[gamepad]\nLEFT_H = leftx\nHOLD = a toggle\n");
    HeadlessResult r = run_headless("wait 300\n"
                                    "joystick attach gamepad\n"
                                    "joystick axis 1 0 16384\n"
                                    "key s\n"                    // the key takes it: 40 %
                                    "joystick axis 1 0 16450\n"  // a twitch of the pad does not
                                    "print inputs\n"
                                    "joystick axis 1 0 20000\n"  // a real move does
                                    "print inputs\n"
                                    "stick LEFT_H -12.5\n"
                                    "print inputs\n"
                                    "joystick button 1 0 1\n"
                                    "joystick button 1 0 0\n"
                                    "key z\n"
                                    "joystick button 1 0 1\n"
                                    "print inputs\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The pad's 50 % goes down to 40 % with the key. The axis then moves from 16384 to 16450,
    // about 0.2 %, too little to take the stick back.
    EXPECT_EQ(printed_values(r.out, "inputs:", 0)[3], 4000);
    // 20000 of 32767 is 61.03 %, cut to 6103.
    EXPECT_EQ(printed_values(r.out, "inputs:", 1)[3], 6103);
    EXPECT_EQ(printed_values(r.out, "inputs:", 2)[3], -1250);
    // the pad toggled HOLD on, the key off again, the next press on
    EXPECT_EQ(printed_values(r.out, "inputs:", 3)[5], 10000);
}

TEST(Joystick, WithoutAJoystickLineNoDeviceIsSeen)
{
    // a headless run opens real devices only with --joystick, so this holds on any machine
    HeadlessResult r = run_headless("wait 300\nprint inputs\n", data_with_mapping(""));
    ASSERT_EQ(r.status, 0) << r.err;
    // The plug-in message and the one about writing the defaults both begin with this word, so one
    // search rules out both.
    EXPECT_EQ(r.out.find("Joystick"), std::string::npos) << r.out;
}

TEST(ScriptInputs, StickAndSwitchSetExactValuesForASweep)
{
    std::string script = "wait 300\n";
    // The numbers are kept as text so that the script gets them as typed. 0.01 is the finest step
    // the command takes and one unit of the 10000 that stand for 100 %.
    for (const char *v : {"-100", "-37.5", "0", "0.01", "99.99", "100"})
        script += std::string("stick THR ") + v + "\nwait 10\nprint channels\n";
    // Names are taken in lower case and with a space or an underscore. The second HOLD 1 must
    // leave the switch on, since the command sets a position and does not toggle.
    script += "stick RIGHT_H 12.34\nstick left_h -0.5\nswitch AIL DR 1\nswitch FMODE 1\n"
              "switch ELE_DR 0\nswitch HOLD 1\nswitch HOLD 1\nprint inputs\n";
    HeadlessResult r = run_headless(script, data_with_mapping(""));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> ch3;
    // The six prints belong to the six values above; a value added there needs the count and the
    // expected row changed too.
    for (int i = 0; i < 6; i++)
        ch3.push_back(printed_values(r.out, "channels:", i)[2]);
    EXPECT_EQ(ch3, (std::vector<int>{-10000, -3750, 0, 1, 9999, 10000}));
    // THR keeps the last value of the sweep, 10000 at index 1. After the sticks come pairs for
    // HOLD, AIL DR, ELE DR and FMODE, where the chosen position reads 10000 and the other -10000:
    // ELE_DR 0 gives 10000, -10000.
    EXPECT_EQ(printed_values(r.out, "inputs:"),
              (std::vector<int>{1234, 10000, 0, -50, -10000, 10000, -10000, 10000, 10000, -10000, -10000, 10000}));
}

TEST(ScriptInputs, MalformedLinesStopTheRun)
{
    // err is only the start of the expected message, so the rest of its wording may change freely.
    // A word too many, as in "stick THR 5 6", gets the same message as a missing name.
    const struct { const char *line, *err; } cases[] = {
        {"stick THR", "stick needs a stick name"},
        {"stick THROTTLE 10", "stick needs a stick name"},
        {"stick THR 100.5", "stick value must be a percentage"},
        {"stick THR 1.234", "stick value must be a percentage"},
        {"stick THR 5 6", "stick needs a stick name"},
        {"switch HOLD 2", "switch position must be 0 or 1"},
        {"switch GEAR 1", "switch needs a switch name"},
        {"switch HOLD", "switch needs a switch name"},
        {"joystick attach wheel", "joystick attach needs gamepad or joystick"},
        {"joystick detach x", "joystick detach needs a device number"},
        {"joystick axis 1 0 40000", "axis value must be -32768..32767"},
        {"joystick axis 1 0", "joystick axis, button and hat need"},
        {"joystick button 1 3 2", "button value must be 0 or 1"},
        {"joystick hat 1 0 up+", "hat direction must be"},
        {"joystick hat 1 0 north", "hat direction must be"},
        {"joystick shake", "joystick needs attach"},
    };
    for (const auto &c : cases) {
        HeadlessResult r = run_headless(std::string("wait 10\n") + c.line + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        // The valid wait comes first so that the reported line number, 2, is really counted. rfind
        // with position 0 asks whether the error text starts with this prefix.
        EXPECT_EQ(r.err.rfind(std::string("script:2: ") + c.err, 0), 0u) << c.line << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.line;
    }
}

TEST(Joystick, PluggedInAtPowerOnKeepsItsSticksThroughTheStickReset)
{
    // the first lines run before the main loop's first pass, which puts the sticks to rest
    HeadlessResult r = run_headless("joystick attach gamepad\n"
                                    "joystick axis 1 0 16384\n"
                                    "joystick axis 1 1 -32768\n"
                                    "wait 300\n"
                                    "print inputs\n",
                                    data_with_mapping(""));
    ASSERT_EQ(r.status, 0) << r.err;
    // At rest the throttle would read -10000 and LEFT_H 0. The values sent before the reset must
    // win: the inverted -32768 gives 10000 and the 16384 gives 5000.
    EXPECT_EQ(sticks(r.out, 0), (std::vector<int>{0, 10000, 0, 5000}));
}
