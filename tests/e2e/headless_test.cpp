// The program run headless: command line, script errors, keys to inputs, start-up paths.
#include "tests/support/headless.h"
#include "tests/support/png_text.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <sstream>
#include <string.h>
#include <vector>

// The script is valid and the data folder is the source tree, so status 2 can only come from the
// option parser. The list covers an unknown option, a missing value, a value that is not a number
// and a negative one.
TEST(CommandLine, BadOptionsPrintUsageAndExit2)
{
    for (const char *args : {"--bogus", "--clock-start", "--clock-start abc", "--seed -1"}) {
        HeadlessResult r = run_headless("wait 1\n", KESTRIX_SOURCE_DIR, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage: kestrix"), std::string::npos) << args;
        EXPECT_EQ(r.out, "") << "nothing ran for " << args;
    }
}

TEST(CommandLine, VersionNamesTheProduct)
{
    // The script is empty because the option alone must produce the output. `rfind(..., 0)` can
    // match only at position 0, so the product name has to open the output.
    HeadlessResult r = run_headless("", KESTRIX_SOURCE_DIR, "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Kestrix ", 0), 0u) << r.out;
}

TEST(Script, MalformedLineStopsBeforeAnythingRuns)
{
    struct Case {
        std::string script;
        const char *err;
    } cases[] = {
        {"wait 10\nfrobnicate\n", "script:2: unknown command 'frobnicate'\n"},
        {"# comment\n\nwait ten\n", "script:3: not a number of milliseconds\n"},
        {"press Space\n", "script:1: unknown key\n"},
        {"wait 5\nclose maybe\n", "script:2: close needs 'save' or 'nosave'\n"},
        {"print inputs now\n", "script:1: unexpected argument\n"},
        {"screenshot shot.gif\n", "script:1: screenshot needs a .png or .pbm file name and a scale of 1 to 4\n"},
        {"screenshot shot.png 5\n", "script:1: screenshot needs a .png or .pbm file name and a scale of 1 to 4\n"},
        {"screenshot shot.png x\n", "script:1: screenshot needs a .png or .pbm file name and a scale of 1 to 4\n"},
        // numbers are digits only: no blank or plus before them, no wrap-around
        {"wait \t-18446744073709550616\n", "script:1: not a number of milliseconds\n"},
        {"wait +5\n", "script:1: not a number of milliseconds\n"},
        {"wait -0\n", "script:1: not a number of milliseconds\n"},
        {"wait 4294967296\n", "script:1: not a number of milliseconds\n"},
        {"wait 99999999999999999999999\n", "script:1: not a number of milliseconds\n"},
        {"wait 0x10\n", "script:1: not a number of milliseconds\n"},
        {"battery +4000\n", "script:1: battery needs a voltage in millivolts (0..65535)\n"},
        {"battery \t4000\n", "script:1: battery needs a voltage in millivolts (0..65535)\n"},
        {"telemetry 1 +5\n", "script:1: telemetry value is not a whole number\n"},
        {"telemetry 1  5\n", "script:1: telemetry value is not a whole number\n"},
        {"wait 5\nwait 5\nwait 5 ms\n", "script:3: not a number of milliseconds\n"},
        {"wait 1\n" + std::string(5000, ' ') + "wait 1\n",
         "script:2: line longer than 4096 characters\n"},
    };
    // Some values are chosen to look valid after wrapping: -18446744073709550616 is 1000 modulo
    // 2^64, and 4294967296 is 0 in 32 bits. The overlong line holds 5000 blanks before a good
    // command, so only its length can be at fault.
    for (const auto &c : cases) {
        HeadlessResult r = run_headless(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
        EXPECT_EQ(r.out, "") << c.script;
    }
}

TEST(Keys, SticksSwitchesAndUnknownKeys)
{
    // One `key q` moves the stick by 2000, so ten presses go from -10000 to 10000 and the eleventh
    // shows that the stick stops at its end. `key x` is pressed once, then five times more.
    std::string script = "wait 300\nprint inputs\n" + repeat_script("key q\n", 11) + "print inputs\n" +
                         "key a\nprint inputs\n" + "key x\nprint inputs\n" + repeat_script("key x\n", 5) +
                         "print inputs\nkey 7\nkey ~\nprint inputs\n";
    HeadlessResult r = run_headless(script);
    ASSERT_EQ(r.status, 0) << r.err;
    // stick mode 2: left vertical is the throttle and starts at the bottom
    EXPECT_EQ(printed_values(r.out, "inputs:", 0),
              (std::vector<int>{0, -10000, 0, 0, 10000, -10000, 10000, -10000, 10000, -10000, 10000, -10000}));
    // The third argument of `printed_values` picks the print, counted from 0, and the index after
    // it picks the input. Print 1 follows the eleven `key q`, and print 2 follows the one `key a`
    // that steps back to 8000.
    EXPECT_EQ(printed_values(r.out, "inputs:", 1)[1], 10000);
    EXPECT_EQ(printed_values(r.out, "inputs:", 2)[1], 8000);
    std::vector<int> ele = printed_values(r.out, "inputs:", 3);
    EXPECT_EQ(ele[8], -10000) << "ELE DR0";
    EXPECT_EQ(ele[9], 10000) << "ELE DR1";
    // Six presses of `key x` in all: an even number brings a two-position switch back to where it
    // began.
    std::vector<int> back = printed_values(r.out, "inputs:", 4);
    EXPECT_EQ(back[8], 10000);
    EXPECT_EQ(back[9], -10000);
    EXPECT_EQ(printed_values(r.out, "inputs:", 5), back) << "unmapped keys change nothing";
}

// A key let go before the firmware scanned the buttons (both events in one pass of a busy
// window) still presses its button once; one let go before power-on was never held.
TEST(Keys, TapShorterThanAScanStillPresses)
{
    // The quick form has no wait between press and release, so the firmware gets no time in the
    // script to see the key down. Its wait comes only after the release.
    auto tap = [](bool quick) { return quick ? "press Return\nrelease Return\nwait 100\n" : "key Return\n"; };
    std::string pages[2];
    for (bool quick : {false, true}) {
        // The first tap and the long wait lead from the welcome page to the main page, and the
        // next two taps open the model menu. A tap that is lost or counted twice would end the
        // script on another page.
        std::string script = std::string("wait 300\n") + tap(quick) + "wait 4000\n" + tap(quick) + tap(quick) +
                             "print page\n";
        HeadlessResult r = run_headless(script);
        ASSERT_EQ(r.status, 0) << r.err;
        pages[quick] = lines_starting(r.out, "page:");
    }
    // The slow run is checked against the literal page first; otherwise two runs that failed in
    // the same way would still compare equal.
    EXPECT_EQ(pages[0], "page: 1 Model menu\n");
    EXPECT_EQ(pages[1], pages[0]);
    // With no wait before them, both events come before start-up looks at the buttons. If the key
    // counted as held, the run would print `Wait Release`, as the held Enter case of the start-up
    // test does.
    HeadlessResult r = run_headless("press Return\nrelease Return\nwait 500\n");
    EXPECT_EQ(r.out.find("Wait Release"), std::string::npos) << "no USB screen";
}

// --quiet leaves out the radio chips' trace and nothing else, in the same order.
TEST(CommandLine, QuietLeavesOutTheRadioTrace)
{
    const std::string script = "wait 3000\nprint inputs\n";
    HeadlessResult full = run_headless(script), quiet = run_headless(script, KESTRIX_SOURCE_DIR, "--quiet");
    ASSERT_EQ(full.status, 0) << full.err;
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    // Each text must first be present in the full output, or its absence from the quiet one would
    // prove nothing.
    for (const char *radio : {"Changed channel to", "Radio Channels:", "SOPCode:", "Switching to"}) {
        EXPECT_NE(full.out.find(radio), std::string::npos) << radio;
        EXPECT_EQ(quiet.out.find(radio), std::string::npos) << radio;
    }
    std::istringstream lines(quiet.out);
    std::string line;
    // `at` moves past each line found, so every quiet line must turn up in the full output after
    // the one before it. Lines found only in the full output are skipped over.
    size_t at = 0;
    int kept = 0;
    while (std::getline(lines, line)) {
        at = full.out.find(line + "\n", at);
        ASSERT_NE(at, std::string::npos) << "not in the full output, or out of order: " << line;
        at += line.size() + 1;
        kept++;
    }
    EXPECT_NE(quiet.out.find("Contrast: 5\n"), std::string::npos);
    EXPECT_NE(quiet.out.find("inputs:"), std::string::npos);
    // Keeps the loop above from passing on an output that is empty or nearly so.
    EXPECT_GT(kept, 3);
}

TEST(Keys, EveryKeyIsSafe)
{
    std::string script = "wait 200\n";
    // Codes 33 to 126 are the printable ASCII characters without the blank; three are left out,
    // which leaves 91 keys.
    for (int c = 33; c < 127; c++)
        if (c != '#' && c != '\'' && c != '\\')
            script += std::string("key ") + (char)c + "\n";
    script += "key Left\nkey Right\nkey Up\nkey Down\nkey Escape\nkey Return\nprint inputs\n";
    HeadlessResult r = run_headless(script);
    EXPECT_EQ(r.status, 0) << r.err;
    // The print is the script's last command, so twelve values show that the program was still
    // running after every key.
    EXPECT_EQ(printed_values(r.out, "inputs:").size(), 12u);
}

TEST(Startup, HeldEnterOrMissingDataGoesThroughTheUsbWait)
{
    // The wait goes through release, press and release again. With Enter held, `release Return`
    // ends the first stage and `key Return` supplies the other two; without data no key is down,
    // so the first stage passes by itself.
    const char *const usb[] = {"Wait Release\n", "Released\n", "Wait Press\n", "Pressed\n",
                               "Wait Release\n", "Released\n"};
    struct Case {
        const char *name, *script;
        bool no_data;
    } cases[] = {
        {"Enter held", "press Return\nwait 200\nprint inputs\nrelease Return\nwait 200\nkey Return\nwait 300\nprint inputs\n", false},
        {"no data folder", "wait 200\nprint inputs\nkey Return\nwait 300\nprint inputs\n", true},
    };
    for (const auto &c : cases) {
        HeadlessResult r = run_headless(c.script, c.no_data ? "" : KESTRIX_SOURCE_DIR);
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        // `at` advances past each line, which checks the order and lets the repeated `Wait
        // Release` and `Released` match their second occurrence. After the loop it marks the end
        // of the whole USB wait, and the checks below compare positions with it.
        size_t at = 0;
        for (const char *line : usb) {
            at = r.out.find(line, at);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << line << " in " << r.out;
            at += strlen(line);
        }
        // the first print comes while start-up waits; configuration is read only after
        EXPECT_LT(r.out.find("inputs:"), at) << c.name;
        EXPECT_GT(r.out.find("Contrast: 5"), at) << c.name;
        EXPECT_EQ(printed_values(r.out, "inputs:", 0)[1], -10000) << "sticks not reset yet";
        EXPECT_EQ(printed_values(r.out, "inputs:", 1)[0], 0) << "reset once the main loop runs";
    }
}

TEST(Startup, PowerOffWhileWaitingOnUsbEndsTheProgram)
{
    // An empty data folder sends start-up into the USB wait, where no main loop is running yet.
    // The power switch has to end the program from there, before the later `print inputs` is
    // reached.
    HeadlessResult r = run_headless("wait 100\npower-off\nwait 100\nprint inputs\n", "");
    EXPECT_EQ(r.status, 0);
    // one line that names the folder
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("/filesystem/devo10' (No such file or directory)"), std::string::npos) << r.err;
    EXPECT_EQ(lines_starting(r.out, "inputs:"), "");
    // The contrast line appears once configuration is read, so its absence shows that start-up
    // never got past the wait.
    EXPECT_EQ(r.out.find("Contrast"), std::string::npos);
}

TEST(Screen, PrintAndScreenshotShowTheSameLcd)
{
    std::string dir = make_temp_dir();
    std::string script = "wait 200\nprint screen\nscreenshot " + dir + "/s.pbm\nscreenshot " + dir + "/s.png\n";
    HeadlessResult r = run_headless(script);
    ASSERT_EQ(r.status, 0);
    std::string pbm = read_file(dir + "/s.pbm");
    ASSERT_EQ(pbm.rfind("P1\n128 64\n", 0), 0u);
    // The header takes 10 bytes. Each of the 64 rows is written as two lines of 64 digits plus a
    // newline, 2 * 65 = 130 bytes, so the file has 10 + 8320 = 8330 bytes.
    EXPECT_EQ(pbm.size(), 10u + 64 * 2 * 65);
    // the PBM's digits, 128 a row, are the printed rows with # for 1 and . for 0
    std::string rows;
    // Starting at 10 matters because the header itself contains a 1. Newlines in the file are
    // skipped, and `n` counts digits only, so `rows` breaks after 128 pixels and not after the
    // file's 64.
    for (size_t i = 10, n = 0; i < pbm.size(); i++) {
        if (pbm[i] != '0' && pbm[i] != '1')
            continue;
        rows += pbm[i] == '1' ? '#' : '.';
        if (++n % 128 == 0)
            rows += '\n';
    }
    EXPECT_NE(r.out.find(rows), std::string::npos) << rows;
    EXPECT_NE(rows.find('#'), std::string::npos) << "the welcome page is drawn";
    std::string png = read_file(dir + "/s.png");
    // Byte 0 of the PNG signature is not a letter; the three letters follow it.
    ASSERT_EQ(png.substr(1, 3), "PNG");
    // Decoded, it is the same picture: dark pixels black, the others the window's grey.
    unsigned w = 0, h = 0;
    std::string decoded = png_as_text(png, &w, &h);
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 64u);
    EXPECT_EQ(rows, decoded);
    EXPECT_LT(png.size(), 128u * 64u) << "compressed, not stored";
}

TEST(Clock, StartValueAndWrapRunTheSameScript)
{
    // 4294967000 is 296 below 2^32, so the clock wraps during the first wait, before the key is
    // pressed. One `key e` must still give a single step of 2000.
    for (const char *start : {"", "--clock-start 4294967000"}) {
        HeadlessResult r = run_headless("wait 1000\nkey e\nwait 500\nprint inputs\n", KESTRIX_SOURCE_DIR, start);
        EXPECT_EQ(r.status, 0) << start;
        EXPECT_EQ(printed_values(r.out, "inputs:")[2], 2000) << start;
    }
}

namespace {
// A copy of the shipped data folder whose tx.ini has the line `from` replaced by `to`;
// empty if tx.ini has no such line.
std::string shipped_data_with(const std::string &from, const std::string &to)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    std::string path = dir + "/filesystem/devo10/tx.ini";
    std::string tx = read_file(path);
    // The newline in the search keeps `mode=2` from matching a longer value such as `mode=25`.
    // Only `from.size()` characters are replaced, so the line end stays in place.
    size_t at = tx.find(from + "\n");
    if (at == std::string::npos)
        return "";
    write_file(path, tx.replace(at, from.size(), to));
    return dir;
}

}  // namespace

TEST(Startup, StickModeDecidesWhichStickIsThrottle)
{
    // For mode 2 the replacement changes nothing, so the shipped setting is tested along with the
    // other three.
    for (int mode = 1; mode <= 4; mode++) {
        std::string dir = shipped_data_with("mode=2", "mode=" + std::to_string(mode));
        ASSERT_FALSE(dir.empty());
        HeadlessResult r = run_headless("wait 300\nprint inputs\n", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<int> in = printed_values(r.out, "inputs:");
        int throttle = mode == 1 || mode == 3 ? 2 : 1;  // RIGHT_V or LEFT_V
        // The throttle alone rests at the bottom; the other three sticks rest at the centre. In
        // mode 1, for example, the four values are 0, 0, -10000, 0.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(in[i], i == throttle ? -10000 : 0) << "mode " << mode << " input " << i + 1;
    }
}

TEST(PowerOff, ShutdownTuneHoldsTheExitFor700Ms)
{
    for (int music : {0, 1}) {
        std::string dir = shipped_data_with("music_shutdown=0", "music_shutdown=" + std::to_string(music));
        ASSERT_FALSE(dir.empty());
        // The prints fall 20, 680 and 720 ms after the power switch. With the tune the exit comes
        // between the last two, so two lines appear; without it the program is gone before the
        // first.
        HeadlessResult r = run_headless("wait 300\npower-off\nwait 20\nprint inputs\nwait 660\nprint inputs\n"
                                        "wait 40\nprint inputs\n", dir);
        EXPECT_EQ(r.status, 0);
        // printed while the program still runs: 20 ms and 680 ms after the power switch
        int expected = music ? 2 : 0;
        std::string printed = lines_starting(r.out, "inputs:");
        EXPECT_EQ((int)std::count(printed.begin(), printed.end(), '\n'), expected) << "music_shutdown=" << music;
    }
}

// The firmware carries out a power-off or a critical battery on its next pass: a script
// that ends right after one still runs until the save is done.
TEST(ScriptEnd, LastCommandTakesEffect)
{
    // `saved` tells whether the run must write the model. The last two cases are the counterpart:
    // neither the end of a script nor a battery at 4200 mV causes a save.
    const struct {
        const char *script;
        bool saved;
    } cases[] = {
        {"wait 300\npower-off\n", true},
        {"wait 300\npower-off\nprint inputs\n", true},
        {"wait 300\npower-off\nwait 1\n", true},
        {"wait 300\nbattery 3800\n", true},
        {"wait 300\n", false},
        {"wait 300\nbattery 4200\n", false},
    };
    // Each case gets its own copy of the data, because a saved model would no longer be empty for
    // the next one.
    for (const auto &c : cases) {
        std::string dir = make_temp_dir();
        copy_shipped_data(dir);
        std::string model = dir + "/filesystem/devo10/models/model1.ini";
        write_file(model, "");  // nameless: the loader names it, so it counts as changed
        HeadlessResult r = run_headless(c.script, dir);
        EXPECT_EQ(r.status, 0) << c.script;
        std::string text = read_file(model);
        if (c.saved)
            EXPECT_NE(text.find("name=Model1"), std::string::npos) << c.script << text;
        else
            EXPECT_EQ(text, "") << c.script;
    }
}

TEST(CloseQuestion, SaveWritesWhatChangedNosaveKeepsTheFile)
{
    for (const char *answer : {"save", "nosave"}) {
        std::string dir = make_temp_dir();
        copy_shipped_data(dir);
        std::string model = dir + "/filesystem/devo10/models/model1.ini";
        write_file(model, "");  // nameless: the loader names it, so it counts as changed
        HeadlessResult r = run_headless(std::string("wait 300\nclose ") + answer + "\n", dir);
        EXPECT_EQ(r.status, 0) << answer;
        std::string text = read_file(model);
        if (std::string(answer) == "save")
            EXPECT_NE(text.find("name=Model1"), std::string::npos) << text;
        else
            EXPECT_EQ(text, "");
    }
}

namespace {
// Peak memory (KiB) of one headless run on script (a file, or standard input with "-").
long peak_kib(const std::string &script, bool from_stdin)
{
    std::string dir = make_temp_dir(), path = dir + "/script.txt";
    write_file(path, script);
    // The program is started directly, without a shell, so that `wait4` reports the memory of this
    // very process. On Linux `ru_maxrss` is in KiB.
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (from_stdin)
            dup2(open(path.c_str(), O_RDONLY), 0);
        execl(KESTRIX_BINARY, KESTRIX_BINARY, "--headless", "--script",
              from_stdin ? "-" : path.c_str(), "--data", dir.c_str(), (char *)NULL);
        // Reached only when `execl` fails; status 127 then fails the exit check in the parent.
        _exit(127);
    }
    int status = -1;
    struct rusage ru = {};
    wait4(pid, &status, 0, &ru);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return ru.ru_maxrss;
}
}  // namespace

TEST(Script, ALongScriptIsReadAsItRunsNotHeldInMemory)
{
    // 12 MB of `key` lines, checked in full before anything runs (the first line ends the
    // run): the program's size must not grow with the script.
    std::string keys;
    // Two million lines of 6 bytes make the 12 MB.
    for (int i = 0; i < 2000000; i++)
        keys += "key a\n";
    for (bool from_stdin : {false, true}) {
        SCOPED_TRACE(from_stdin ? "standard input" : "file");
        // The one-line run is the baseline for the program's own memory, taken through the same
        // input path as the long run it is compared with.
        long small = peak_kib("close nosave\n", from_stdin);
        long big = peak_kib("close nosave\n" + keys, from_stdin);
        EXPECT_LT(big, small + 16 * 1024) << "KiB: " << small << " for one line, " << big << " for 12 MB";
    }
}
