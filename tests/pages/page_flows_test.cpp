// The transmitter, timer, telemetry, monitor and layout pages driven by keys in the
// headless program, checked in the files it saves and through its print commands.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <stdio.h>
#include <string>

namespace {
// From power-on to a page through the menus. The trainer (DEVO without a fixed id) binds
// for 12 s at start, and its binding dialog holds the buttons until then.
const std::string kStart = "wait 13000\n";
const std::string kTxConfig = kStart + "key Return\nkey Down\nkey Return\nkey Return\n";
const std::string kChanMon = kStart + "key Return\nkey Down\nkey Return\nkey Down\nkey Return\n";
const std::string kTelemMon =
    kStart + "key Return\nkey Down\nkey Return\nkey Down\nkey Down\nkey Return\n";
// Model menu rows: Mixer, Model setup, Timers, Telemetry config, Trims, Main page config.
std::string model_page(int row)
{
    std::string s = kStart + "key Return\nkey Return\n";
    for (int i = 0; i < row; i++)
        s += "key Down\n";
    return s + "key Return\n";
}

// tx.ini value of key in section ("" for the keys before any section).
std::string ini_value(const std::string &text, const std::string &section, const std::string &key)
{
    std::string current;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        size_t a = line.find_first_not_of(' ');
        if (a == std::string::npos)
            continue;
        line = line.substr(a);
        if (line[0] == '[') {
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        if (current == section && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

// Notes "HZ MS" printed by the nth `print sound`.
std::vector<std::pair<int, int>> sound_notes(const std::string &out, int nth)
{
    std::vector<std::pair<int, int>> notes;
    size_t pos = 0;
    for (int i = 0; i <= nth; i++) {
        pos = out.find("sound:\n", pos);
        if (pos == std::string::npos)
            return notes;
        pos += 7;
    }
    int hz, ms;
    while (pos < out.size() && sscanf(out.c_str() + pos, "%d %d\n", &hz, &ms) == 2) {
        notes.push_back({hz, ms});
        pos = out.find('\n', pos) + 1;
    }
    return notes;
}

// Whether a note of hz (and of ms, unless 0) was heard.
bool has_note(const std::vector<std::pair<int, int>> &notes, int hz, int ms = 0)
{
    for (auto &n : notes)
        if (n.first == hz && (!ms || n.second == ms))
            return true;
    return false;
}

// Row y of the nth `print screen` (64 lines of 128 '#' / '.').
std::string screen_row(const std::string &out, int nth, int y)
{
    std::regex row("^[#.]{128}$");
    int seen = 0, screen = -1, line_in_screen = 0;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        if (!std::regex_match(line, row)) {
            line_in_screen = 0;
            continue;
        }
        if (line_in_screen == 0)
            screen = seen++;
        if (screen == nth && line_in_screen == y)
            return line;
        line_in_screen = (line_in_screen + 1) % 64;  // screens may follow each other directly
    }
    return "";
}

int dark_in(const std::string &row, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1 && x < (int)row.size(); x++)
        n += row[x] == '#';
    return n;
}

// The nth `print screen` of out as 64 lines.
std::string screen_text(const std::string &out, int nth)
{
    std::string s;
    for (int y = 0; y < 64; y++)
        s += screen_row(out, nth, y) + "\n";
    return s;
}

// Compares a printed screen with tests/fixtures/golden/NAME.txt (KESTRIX_UPDATE_GOLDEN=1
// writes it); on a mismatch NAME.actual.txt is written beside it.
::testing::AssertionResult screen_matches(const std::string &screen, const std::string &name)
{
    std::string base = std::string(KESTRIX_SOURCE_DIR) + "/tests/fixtures/golden/" + name;
    const char *update = getenv("KESTRIX_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        write_file(base + ".txt", screen);
        return ::testing::AssertionSuccess();
    }
    if (read_file(base + ".txt") == screen)
        return ::testing::AssertionSuccess();
    write_file(base + ".actual.txt", screen);
    return ::testing::AssertionFailure() << "screen differs from " << base << ".txt";
}

TEST(TxConfigFlow, StickModeMovesThrottleToTheOtherStick)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    // Mode 2: the left vertical stick (q) is the throttle; in mode 1 it is the elevator.
    HeadlessResult r = run_headless(kTxConfig + "key q\nprint raw\nkey Left\nwait 100\nkey q\n"
                                    "print raw\npower-off\nwait 100\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> mode2 = printed_values(r.out, "raw:", 0);
    std::vector<int> mode1 = printed_values(r.out, "raw:", 1);
    ASSERT_EQ(mode2.size(), 43u);
    ASSERT_EQ(mode1.size(), 43u);
    EXPECT_EQ(mode2[3], -8000) << "THR";
    EXPECT_EQ(mode2[2], 0) << "ELE";
    EXPECT_EQ(mode1[2], -6000) << "ELE follows the left stick";
    EXPECT_EQ(mode1[3], 0) << "THR on the right stick, at centre";
    std::string tx = read_file(dir + "/filesystem/devo10/tx.ini");
    EXPECT_EQ(ini_value(tx, "", "mode"), "1");
}

// Centre (throttle up 5 steps), then every stick to both ends and back.
const std::string kCentre = repeat_script("key q\n", 5);
const std::string kSweep = repeat_script("key q\n", 5) + repeat_script("key a\n", 10) + repeat_script("key q\n", 5) +
                           repeat_script("key w\n", 5) + repeat_script("key s\n", 10) + repeat_script("key w\n", 5) +
                           repeat_script("key e\n", 5) + repeat_script("key d\n", 10) + repeat_script("key e\n", 5) +
                           repeat_script("key r\n", 5) + repeat_script("key f\n", 10) + repeat_script("key r\n", 5);
const std::string kCalibrate = kTxConfig + "key Down\nkey Return\nwait 200\n";

TEST(TxConfigFlow, CalibrationIsStoredOrRestored)
{
    struct Case {
        const char *what;
        std::string keys;
        const char *max, *min, *zero;
        const char *console;
    } cases[] = {
        {"kept", kCentre + "key Return\n" + kSweep + "key Return\nkey Return\n", "10000",
         "55536", "0", "Input 1: Max: 10000 Min: 55536 Zero: 0\n"},
        {"Exit after done", kCentre + "key Return\n" + kSweep + "key Return\nkey Escape\n",
         "10000", "55536", "0", nullptr},
        {"Exit during the sweep", kCentre + "key Return\n" + kSweep + "key Escape\n", "0", "0",
         "0", nullptr},
        {"a stick that never moved", kCentre + "key Return\nkey Return\nkey Escape\n", "0", "0",
         "0", "Calibration refused: input 1 did not move\n"},
        // the throttle left low at the start, then swept up and down: it moved
        {"throttle not centred at the start",
         "key Return\n" + repeat_script("key q\n", 10) + kSweep + "key Return\nkey Return\n",
         "10000", "55536", "0", "Input 2: Max: 10000 Min: 55536 Zero: 0\nInput 3"},
    };
    for (const Case &c : cases) {
        std::string dir = make_temp_dir();
        copy_shipped_data(dir);
        HeadlessResult r = run_headless(kCalibrate + c.keys + "wait 200\npower-off\nwait 100\n", dir);
        ASSERT_EQ(r.status, 0) << c.what << r.err;
        std::string tx = read_file(dir + "/filesystem/devo10/tx.ini");
        for (const char *sec : {"calibrate1", "calibrate2", "calibrate3", "calibrate4"}) {
            EXPECT_EQ(ini_value(tx, sec, "max"), c.max) << c.what << " " << sec;
            EXPECT_EQ(ini_value(tx, sec, "min"), c.min) << c.what << " " << sec;
            EXPECT_EQ(ini_value(tx, sec, "zero"), c.zero) << c.what << " " << sec;
        }
        if (c.console) {
            EXPECT_NE(r.out.find(c.console), std::string::npos) << c.what << "\n" << r.out;
        }
        if (c.max[0] != '0') {
            EXPECT_EQ(r.out.find("refused"), std::string::npos) << c.what;
        }
    }
}

TEST(TxConfigFlow, PowerOffDuringCalibrationSavesNothing)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    std::string before = read_file(dir + "/filesystem/devo10/tx.ini");
    // Stick mode changed on the page, then the power switch during the sweep.
    HeadlessResult r = run_headless(kTxConfig + "key Right\n" + "key Down\nkey Return\nwait 200\n" +
                                    kCentre + "key Return\nkey q\npower-off\nwait 100\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir + "/filesystem/devo10/tx.ini"), before);
}

// The text printed between the nth and the next "page:" line.
std::string between_pages(const std::string &out, int nth)
{
    size_t pos = 0;
    for (int i = 0; i <= nth; i++) {
        pos = out.find("page: ", pos);
        if (pos == std::string::npos)
            return "";
        pos = out.find('\n', pos) + 1;
    }
    size_t end = out.find("page: ", pos);
    return out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

TEST(TxConfigFlow, RadioIsSilentWhileTheSticksAreCalibrated)
{
    // The trainer's DEVO traces the packets it sends; a fresh start prints its SOP code.
    HeadlessResult r = run_headless(kTxConfig + "print page\nwait 5000\nprint page\n" +
                                    "key Down\nkey Return\nwait 200\nprint page\nwait 5000\n"
                                    "print page\nkey Escape\nwait 1000\nprint page\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find("page: 19 Transmitter config (modal)"), std::string::npos) << r.out;
    EXPECT_NE(between_pages(r.out, 0).find("Transmit successful"), std::string::npos)
        << "the radio sends before the calibration\n" << r.out;
    std::string calibrating = between_pages(r.out, 2);
    EXPECT_EQ(calibrating.find("Transmit"), std::string::npos) << calibrating;
    EXPECT_EQ(calibrating.find("Switching to"), std::string::npos) << calibrating;
    EXPECT_NE(between_pages(r.out, 3).find("SOPCode:"), std::string::npos)
        << "the protocol starts again after it\n" << r.out;
}

TEST(TxConfigFlow, CalibrationPromptsAndRefusal)
{
    HeadlessResult r = run_headless(kCalibrate + "print screen\n" + kCentre +
                                    "key Return\nprint screen\nkey Return\nprint screen\n" +
                                    "key Escape\nwait 200\nprint page\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(screen_matches(screen_text(r.out, 0), "flow_calibrate_centre"));
    EXPECT_TRUE(screen_matches(screen_text(r.out, 1), "flow_calibrate_sweep"));
    EXPECT_TRUE(screen_matches(screen_text(r.out, 2), "flow_calibrate_refused"));
    EXPECT_NE(r.out.find("page: 19 Transmitter config"), std::string::npos) << r.out;
}

TEST(ChannelMonitorFlow, ThrottleBarFollowsTheStick)
{
    // Ch3 (THR of the trainer) is the left bar of the second row: its inside is x 1..57 on
    // row 33. -100 % fills 5 columns of the +-125 % range, 0 % fills 28.
    HeadlessResult r = run_headless(kChanMon + "wait 200\nprint screen\n" + kCentre +
                                    "wait 200\nprint screen\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dark_in(screen_row(r.out, 0, 33), 1, 57), 5) << r.out;
    EXPECT_EQ(dark_in(screen_row(r.out, 1, 33), 1, 57), 28) << r.out;
}

TEST(TimerFlow, CountdownSetOnThePageSoundsItsAlerts)
{
    // The trainer's Timer1 counts down from 05:00 while the throttle is above -90 %: its
    // start set to 00:35 on the page, the pre-alert comes after 5 s, the time-up after 35 s.
    std::string script = model_page(2) + "key Down\nkey Down\nkey Down\n" +
                         repeat_script("key Left\n", 53) + "key Escape\nkey Escape\nkey Escape\n" +
                         "wait 200\nprint sound\nkey q\nwait 6000\nprint sound\nwait 30000\n" +
                         "print sound\n";
    HeadlessResult r = run_headless(script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto prealert = sound_notes(r.out, 1);
    auto timeup = sound_notes(r.out, 2);
    EXPECT_TRUE(has_note(prealert, 880, 120)) << "timer_warning: a1 for 120 ms\n" << r.out;
    EXPECT_FALSE(has_note(prealert, 1319, 140)) << r.out;
    EXPECT_TRUE(has_note(timeup, 1319, 140)) << "alarm1: e2 for 140 ms\n" << r.out;
}

// A DSM2 model with telemetry on: DSM hears only the packets queued with `radio`.
std::string dsm_model_dir()
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini",
               "name=Telly\n[radio]\nprotocol=DSM2\nnum_channels=6\n"
               "[protocol_opts]\nTelemetry=On\n");
    return dir;
}

TEST(TelemetryFlow, AlarmSetOnThePageSoundsOnInjectedTelemetry)
{
    // Alarm 1: Volt1 (DSM value 7) >= 0.1 V; telem_alarm1 begins with e1 for 150 ms.
    std::string script = model_page(3) + repeat_script("key Right\n", 7) + "key Down\nkey Down\n" +
                         "key Right\nkey Escape\nkey Escape\nkey Escape\nwait 3000\n" +
                         "print sound\ntelemetry 7 50\nwait 3000\nprint sound\npower-off\n"
                         "wait 100\n";
    std::string dir = dsm_model_dir();
    HeadlessResult r = run_headless(script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(has_note(sound_notes(r.out, 0), 659, 150)) << r.out;
    EXPECT_TRUE(has_note(sound_notes(r.out, 1), 659, 150)) << r.out;
    std::string model = read_file(dir + "/filesystem/devo10/models/model1.ini");
    EXPECT_NE(model.find("[telemalarm1]\nsource=Volt1\nvalue=1\n"), std::string::npos) << model;
}

TEST(TelemetryFlow, MonitorShowsValuesFromTheTelemetryCommandAndFromPackets)
{
    // Bat (Volt1) 7.4 V by command; then a flight-log packet: fades A 5, frame loss 18,
    // receiver (Volt2) 5.0 V, heard at a listening step about 17 s later.
    std::string script = kTelemMon + "telemetry 7 74\nwait 300\nprint screen\n"
                         "radio 7F 00 00 05 00 00 00 00 00 00 00 12 00 00 01 F4\nwait 19000\n"
                         "print telemetry\nprint screen\n";
    HeadlessResult r = run_headless(script, dsm_model_dir());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" 5=18 "), std::string::npos) << "the packet arrived\n" << r.out;
    EXPECT_TRUE(screen_matches(screen_text(r.out, 0), "flow_telemmon_command"));
    EXPECT_TRUE(screen_matches(screen_text(r.out, 1), "flow_telemmon_packet"));
}
// The nth `print gui`: its "gui:" line and the object lines after it.
std::string gui_block(const std::string &out, int nth)
{
    std::regex object("^ *(label|button|image|textselect|scrollable|scrollbar|bargraph|rect|"
                      "listbox|dialog|xygraph|keyboard) .*");
    std::istringstream in(out);
    std::string line, block;
    int seen = -1;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("gui: ", 0) == 0) {
            inside = ++seen == nth;
            if (inside)
                block = line + "\n";
            continue;
        }
        if (inside && std::regex_match(line, object))
            block += line + "\n";
        else
            inside = false;
    }
    return block;
}

TEST(LayoutFlow, DeleteABoxShowAToggleSetAQuickPage)
{
    // The trainer's layout: two timer boxes, four toggles showing nothing in their
    // switches' first positions, quick pages Timers and Channel monitor.
    std::string script = kStart + "print gui\n" + model_page(5).substr(kStart.size()) +
                         // Box1 (Timer1): Left to None, to Delete, Enter deletes it
                         "key Left\nkey Left\nkey Return\n"
                         // Toggle1: the chooser, which starts on HOLD0's icon (0), then
                         // two steps to the third icon
                         "key Down\nkey Return\nkey Right\nkey Right\n"
                         "key Return\nkey Escape\n"
                         // up past the top to Menu 1, from Timers to Telemetry config
                         + repeat_script("key Up\n", 6) + "key Right\n" +
                         "key Escape\nkey Escape\nkey Escape\nwait 200\nprint gui\n"
                         "press Up\nwait 800\nrelease Up\nwait 200\nprint page\n"
                         "power-off\nwait 100\n";
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    HeadlessResult r = run_headless(script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string before = gui_block(r.out, 0), after = gui_block(r.out, 1);
    ASSERT_EQ(before.rfind("gui: 0 Main page", 0), 0u) << r.out;
    ASSERT_EQ(after.rfind("gui: 0 Main page", 0), 0u) << r.out;
    EXPECT_NE(before.find("label 68 22 48 9 - 05:00"), std::string::npos) << before;
    EXPECT_EQ(before.find("image 68 45"), std::string::npos) << before;
    EXPECT_EQ(after.find("label 68 22"), std::string::npos) << after;
    EXPECT_NE(after.find("label 68 33 48 9 - 00:00"), std::string::npos) << after;
    EXPECT_NE(after.find("image 68 45 8 11 - media/toggle0.bmp"), std::string::npos) << after;
    EXPECT_NE(r.out.find("page: 16 Telemetry config"), std::string::npos) << r.out;
    std::string model = read_file(dir + "/filesystem/devo10/models/model1.ini");
    EXPECT_EQ(model.find("Small-box=68,22"), std::string::npos) << model;
    EXPECT_NE(model.find("Toggle=68,45,2,1,0,HOLD\n"), std::string::npos) << model;
    EXPECT_NE(model.find("quickpage1=Telemetry config\n"), std::string::npos) << model;
}
TEST(LayoutFlow, LoadReplacesTheElementsWithALayoutFile)
{
    // Up from the first row wraps to "Load"; the list starts with the one layout file left.
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    remove((dir + "/filesystem/devo10/layout/default.ini").c_str());
    remove((dir + "/filesystem/devo10/layout/channels.ini").c_str());
    std::string script = model_page(5) + "key Up\nkey Return\nkey Return\nprint gui\n";
    HeadlessResult r = run_headless(script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string editor = gui_block(r.out, 0);
    EXPECT_EQ(editor.rfind("gui: 18 Main page config", 0), 0u) << r.out;
    EXPECT_NE(editor.find("  textselect 56 13 68 12 * TelemV1\n"), std::string::npos) << editor;
    EXPECT_NE(editor.find("  label 0 52 56 12 - Box4\n"), std::string::npos) << editor;
}

}  // namespace
