// The real window under Xvfb, driven with real X key events (xdotool) and captured with
// ImageMagick's import.
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include "host/telemetry_panel.h"
#include <chrono>
#include <iostream>
#include <gtest/gtest.h>
#include <sstream>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
std::string sh(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

bool have(const char *tool) { return system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// FLTK windows on the display, in stacking order.
std::vector<std::string> fltk_windows(const std::string &env)
{
    std::vector<std::string> ids;
    std::string out = sh(env + " xwininfo -root -children 2>/dev/null | grep '\"FLTK\"'");
    size_t p = 0;
    while ((p = out.find("0x", p)) != std::string::npos) {
        size_t e = out.find(' ', p);
        ids.push_back(out.substr(p, e - p));
        p = out.find('\n', e);
    }
    return ids;
}

class Window : public TestBase {
protected:
    pid_t xvfb = 0, prog = 0;
    std::string env, dir;

    void SetUp() override
    {
        TestBase::SetUp();
        if (!have("Xvfb") || !have("xdotool") || !have("import") || !have("xwininfo"))
            GTEST_SKIP() << "Xvfb, xdotool, xwininfo or import missing";
        // The server picks a free display and names it on a pipe: other test runs on the
        // machine may hold any number we would guess.
        int named[2];
        ASSERT_EQ(pipe(named), 0);
        xvfb = fork();
        if (xvfb == 0) {
            close(named[0]);
            std::string fd = std::to_string(named[1]);
            if (!freopen("/dev/null", "w", stderr))
                _exit(126);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                   "-nolisten", "tcp", (char *)NULL);
            _exit(127);
        }
        close(named[1]);
        std::string number;
        char c;
        while (read(named[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(named[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        env = "DISPLAY=:" + number;
        dir = make_temp_dir();
        copy_shipped_data(dir);
        write_file(dir + "/filesystem/devo10/models/model1.ini", "");  // nameless: counts as changed
    }

    void TearDown() override
    {
        if (prog > 0) {
            kill(prog, SIGKILL);
            waitpid(prog, NULL, 0);
        }
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, NULL, 0);
        }
        TestBase::TearDown();
    }

    // The main window's id; option and option2 (if not NULL) go on the command line after
    // the test's data folder.
    std::string start_program(const char *option, const char *option2 = NULL)
    {
        std::vector<std::string> args = {"--data", dir, option};
        if (option2)
            args.push_back(option2);
        return start_program(args);
    }

    // Starts the program on the test's data folder, or with the given arguments from the
    // directory cwd; its output goes to out.txt and err.txt in the data folder.
    std::string start_program(std::vector<std::string> args = {}, const std::string &cwd = "")
    {
        if (args.empty())
            args = {"--data", dir};
        bool display_refused = false;
        std::string win = launch(args, cwd, &display_refused);
        if (display_refused) {
            // Rarely, on a loaded machine, the fresh server turns the first client away; the
            // window's behaviour is what is tested, so start once more when it answers.
            std::string status = server_status();
            std::cerr << "Xvfb refused the program (" << status << "); starting it again\n";
            win = launch(args, cwd, NULL);
        }
        return win;
    }

    // Whether the test's server still runs and takes a client now.
    std::string server_status()
    {
        bool alive = waitpid(xvfb, NULL, WNOHANG) == 0;
        for (int i = 0; i < 50; i++) {
            if (sh(env + " xwininfo -root >/dev/null 2>&1 && echo up") == "up\n")
                return std::string(alive ? "running" : "gone") + ", answers after " +
                       std::to_string(i * 100) + " ms";
            usleep(100000);
        }
        return std::string(alive ? "running" : "gone") + ", does not answer";
    }

    std::string launch(const std::vector<std::string> &args, const std::string &cwd,
                       bool *display_refused)
    {
        prog = fork();
        if (prog == 0) {
            setenv("DISPLAY", env.substr(8).c_str(), 1);
            if (!freopen((dir + "/out.txt").c_str(), "w", stdout) ||
                !freopen((dir + "/err.txt").c_str(), "w", stderr) ||
                (!cwd.empty() && chdir(cwd.c_str()) != 0))
                _exit(126);
            std::vector<char *> argv = {(char *)KESTRIX_BINARY};
            for (auto &a : args)
                argv.push_back((char *)a.c_str());
            argv.push_back(NULL);
            execv(KESTRIX_BINARY, argv.data());
            _exit(127);
        }
        for (int i = 0; i < 600; i++) {  // up to 30 s on a busy machine
            int st;
            if (waitpid(prog, &st, WNOHANG) == prog) {  // say why, rather than wait on
                prog = 0;
                std::string err = read_file(dir + "/err.txt");
                if (display_refused && err.find("Can't open display") != std::string::npos) {
                    *display_refused = true;
                    return "";
                }
                ADD_FAILURE() << "the program ended before its window showed (status " << st
                              << "):\n" << err << read_file(dir + "/out.txt");
                return "";
            }
            for (const auto &w : fltk_windows(env)) {  // not a panel
                std::string info = sh(env + " xwininfo -id " + w);
                if (info.find("\"Kestrix sticks\"") == std::string::npos &&
                    info.find("\"" TPANEL_TITLE "\"") == std::string::npos)
                    return w;
            }
            usleep(50000);
        }
        return "";
    }

    // Exit status of the program, or -1 if it is still running after timeout_ms.
    int wait_exit(int timeout_ms)
    {
        for (int i = 0; i < timeout_ms / 20; i++) {
            int st;
            if (waitpid(prog, &st, WNOHANG) == prog) {
                prog = 0;
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            usleep(20000);
        }
        return -1;
    }

    // The window's LCD area as 64 rows of 128 '#' (ink) and '.', from the top-left pixel
    // of each 2 x 2 block; "" when a block is not one colour or a pixel is neither.
    std::string lcd_rows(const std::string &win)
    {
        const size_t all = 256u * 128 * 3;
        std::string ppm =
            sh(env + " import -window " + win + " -crop 256x128+0+45 -depth 8 ppm:-");
        if (ppm.size() < all)
            return "";
        const unsigned char *px = (const unsigned char *)ppm.data() + ppm.size() - all;
        std::string rows;
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 128; x++) {
                unsigned char v = px[(2 * y * 256 + 2 * x) * 3];
                for (int d : {0, 3, 256 * 3, 256 * 3 + 3})
                    for (int c = 0; c < 3; c++)
                        if (px[(2 * y * 256 + 2 * x) * 3 + d + c] != v)
                            return "";
                if (v != 0 && v != 0xAA)
                    return "";
                rows += v ? '.' : '#';
            }
            rows += '\n';
        }
        return rows;
    }

    // Polls the window until its LCD shows want (up to timeout_ms); the last picture seen.
    std::string wait_lcd(const std::string &win, const std::string &want, int timeout_ms)
    {
        std::string got;
        for (int i = 0; i < timeout_ms / 250 && got != want; i++) {
            usleep(250000);
            got = lcd_rows(win);
        }
        return got;
    }

    void key(const std::string &win, const std::string &k)
    {
        // no window manager: the pointer over a window sends it the keys; the window must
        // hold the keyboard focus itself, without a click
        sh(env + " xdotool mousemove --window " + win + " 20 20 key " + k + " 2>/dev/null");
    }
};
}  // namespace

TEST_F(Window, ShowsTheScreenAndEndsWithThePowerKey)
{
    std::string win = start_program();
    ASSERT_FALSE(win.empty()) << "no window appeared";
    std::string geo = sh(env + " xwininfo -id " + win);
    EXPECT_NE(geo.find("Width: 576"), std::string::npos) << geo;
    EXPECT_NE(geo.find("Height: 218"), std::string::npos) << geo;

    // the picture is black until start-up clears it and draws the first page in grey
    // and ink: poll for a while on a busy machine
    const size_t all = 256u * 128 * 3;
    size_t grey = 0, ink = 0;
    for (int tries = 0; tries < 40 && !(grey + ink == all && grey > all / 2); tries++) {
        usleep(250000);
        std::string ppm = sh(env + " import -window " + win + " -crop 256x128+0+45 ppm:-");
        ASSERT_GT(ppm.size(), all);
        const unsigned char *px = (const unsigned char *)ppm.data() + ppm.size() - all;
        grey = ink = 0;
        for (size_t i = 0; i < all; i++) {
            grey += px[i] == 0xAA;
            ink += px[i] == 0x00;
        }
    }
    EXPECT_EQ(grey + ink, all) << "the LCD area holds only background grey and ink";
    EXPECT_GT(grey, all / 2) << "start-up cleared the LCD and drew a page on it";

    key(win, "q");
    key(win, "apostrophe");
    EXPECT_EQ(wait_exit(10000), 0);
    std::string out = read_file(dir + "/out.txt");
    // tx.ini's module wiring line comes between the two brightness settings
    size_t first = out.find("Brightness: 1\n");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("Brightness: 5\nContrast: 5\n", first), std::string::npos) << out;
}

TEST_F(Window, CloseQuestionSavesOnlyWithSaveAndExit)
{
    // Return is the default button, "Save & Exit"; Escape is "Exit".
    for (const char *answer : {"Return", "Escape"}) {
        write_file(dir + "/filesystem/devo10/models/model1.ini", "");
        std::string win = start_program();
        ASSERT_FALSE(win.empty());
        usleep(300000);
        sh(env + " " X11_CLOSE " " + win);
        std::string dialog;
        for (int i = 0; i < 100 && dialog.empty(); i++) {
            for (const auto &w : fltk_windows(env))
                if (w != win)
                    dialog = w;
            usleep(50000);
        }
        ASSERT_FALSE(dialog.empty()) << "no close question";
        key(dialog, answer);
        EXPECT_EQ(wait_exit(10000), 0) << answer;
        std::string model = read_file(dir + "/filesystem/devo10/models/model1.ini");
        if (std::string(answer) == "Escape")
            EXPECT_EQ(model, "") << "Exit saves nothing";
        else
            EXPECT_NE(model.find("name=Model1"), std::string::npos) << model;
    }
}

// Processor time (user + system, s) the process has used so far.
double cpu_seconds(pid_t pid)
{
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    size_t p = stat.rfind(')');
    if (p == std::string::npos)
        return -1;
    std::istringstream in(stat.substr(p + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; i++) {  // fields 14 and 15 of stat(5)
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return (double)(utime + stime) / sysconf(_SC_CLK_TCK);
}

TEST_F(Window, StillMainPageLeavesTheProcessorAlmostIdle)
{
    std::string win = start_program();
    ASSERT_FALSE(win.empty()) << "no window appeared";
    sleep(3);  // start-up and the first pages
    double cpu0 = cpu_seconds(prog);
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_GE(cpu0, 0);
    sleep(60);
    double used = cpu_seconds(prog) - cpu0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A spinning loop takes a whole core; sleeping takes a few per cent (more under the
    // sanitizers or on a loaded machine).
    EXPECT_LT(used / wall, 0.15) << used << " s of processor in " << wall << " s";
    std::string before = lcd_rows(win);
    key(win, "Return");
    std::string after;
    for (int i = 0; i < 20 && (after.empty() || after == before); i++) {
        usleep(250000);
        after = lcd_rows(win);
    }
    EXPECT_NE(after, before) << "the window still answers a key after the quiet minute";
    EXPECT_FALSE(before.empty());
}

// Started by hand outside the checkout, the program uses the pilot's data folder and
// fills it from the shipped files; --data keeps naming the start directory.
TEST_F(Window, WithoutDataUsesThePilotsFolderFilledFromTheShippedFiles)
{
    std::string xdg = make_temp_dir(), elsewhere = make_temp_dir();
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    std::string win = start_program({"--seed", "1"}, elsewhere);
    unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(win.empty()) << "no window appeared";
    std::string user = xdg + "/kestrix/filesystem/devo10";
    EXPECT_EQ(read_file(user + "/tx.ini"), read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/tx.ini"));
    EXPECT_EQ(read_file(user + "/models/model2.ini"),
              read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/model2.ini"));
    std::string out;
    for (int i = 0; i < 60 && out.find("Contrast:") == std::string::npos; i++) {
        usleep(100000);
        out = read_file(dir + "/out.txt");
    }
    EXPECT_NE(out.find("Contrast:"), std::string::npos) << "the transmitter settings were read";
    EXPECT_EQ(out.find("Failed to parse"), std::string::npos) << out;
    EXPECT_EQ(out.find("Wait Release"), std::string::npos) << "no USB screen: " << out;
    EXPECT_EQ(read_file(dir + "/err.txt").find("data folder"), std::string::npos);
    EXPECT_NE(access((elsewhere + "/filesystem").c_str(), F_OK), 0) << "nothing written where it started";
}

// The rows of a plain PBM (P1) as '#' and '.'.
std::string pbm_rows(const std::string &pbm)
{
    std::string rows;
    size_t n = 0;
    for (size_t i = pbm.find("128 64") + 6; i < pbm.size(); i++) {
        if (pbm[i] != '0' && pbm[i] != '1')
            continue;
        rows += pbm[i] == '1' ? '#' : '.';
        if (++n % 128 == 0)
            rows += '\n';
    }
    return rows;
}

TEST_F(Window, LcdEqualsTheHeadlessScreenAndEnterOpensTheMenu)
{
    std::string shots = make_temp_dir();
    HeadlessResult h = run_headless("wait 5000\nscreenshot " + shots + "/main.pbm\nkey Return\n"
                                    "wait 300\nscreenshot " + shots + "/menu.pbm\n", dir);
    ASSERT_EQ(h.status, 0) << h.err;
    std::string main_page = pbm_rows(read_file(shots + "/main.pbm"));
    std::string menu = pbm_rows(read_file(shots + "/menu.pbm"));
    ASSERT_EQ(main_page.size(), 129u * 64);
    ASSERT_NE(main_page, menu);

    std::string win = start_program();
    ASSERT_FALSE(win.empty()) << "no window appeared";
    EXPECT_EQ(wait_lcd(win, main_page, 15000), main_page) << "the main page after start-up";
    std::string title = sh(env + " xwininfo -id " + win);
    EXPECT_NE(title.find("\"Kestrix - Model1\""), std::string::npos) << title;
    key(win, "Return");
    EXPECT_EQ(wait_lcd(win, menu, 5000), menu) << "Enter opens the main menu";
}

namespace {
// A model whose twelve channels stand at the widest values the fields must show.
std::string extreme_channels_model()
{
    const int values[12] = {-150, -100, 150, 100, -100, -150, 150, -99, -150, 100, -150, 150};
    std::string m = "name=Fields\n[radio]\nprotocol=None\nnum_channels=12\n\n";
    for (int i = 0; i < 12; i++) {
        std::string ch = "Ch" + std::to_string(i + 1);
        // HOLD0 is on at start-up: two thirds, plus one third added, reach 150 %
        if (values[i] == 150 || values[i] == -150)
            m += "[mixer]\nsrc=HOLD0\ndest=" + ch + "\nscalar=" + std::to_string(values[i] * 2 / 3) +
                 "\n\n[mixer]\nsrc=HOLD0\ndest=" + ch + "\nscalar=" + std::to_string(values[i] / 3) +
                 "\nmuxtype=add\n\n";
        else
            m += "[mixer]\nsrc=HOLD0\ndest=" + ch + "\nscalar=" + std::to_string(values[i]) + "\n\n";
    }
    for (int i = 0; i < 12; i++)
        m += "[channel" + std::to_string(i + 1) + "]\ntemplate=complex\n\n";
    return m;
}
}  // namespace

// Every field's text ends clear of the field's right edge: a cut "%" leaves ink in the
// last inner columns. The fields are found as the white runs of their top inner row.
TEST_F(Window, ValueFieldsShowTheirWidestTextsWhole)
{
    write_file(dir + "/filesystem/devo10/models/model1.ini", extreme_channels_model());
    HeadlessResult h = run_headless("wait 300\nprint channels\n", dir);
    ASSERT_NE(h.out.find("channels: -15000 -10000 15000 10000 -10000 -15000 15000 -9900 -15000"),
              std::string::npos) << h.out;
    std::string win = start_program();
    ASSERT_FALSE(win.empty()) << "no window appeared";
    usleep(3000000);  // the fields follow the channels on the window's event checks
    std::string ppm = sh(env + " import -window " + win + " -depth 8 ppm:-");
    const size_t all = 576u * 218 * 3;
    ASSERT_GE(ppm.size(), all);
    const unsigned char *px = (const unsigned char *)ppm.data() + ppm.size() - all;
    auto white = [&](int x, int y) { return px[(y * 576 + x) * 3] > 250; };
    // top inner rows: six rows of input fields, then four rows of channel fields
    const int rows[10] = {7, 27, 47, 67, 87, 107, 135, 155, 175, 195};
    int fields = 0, long_texts = 0;
    for (int top : rows) {
        for (int x = 256; x < 576;) {
            int a = x;
            while (x < 576 && white(x, top))
                x++;
            if (x - a < 30) {
                x++;
                continue;
            }
            int b = x - 1;  // the field's last inner column
            fields++;
            int first_ink = -1, last_ink = -1;
            for (int cx = a; cx <= b; cx++)
                for (int y = top; y < top + 10; y++)
                    if (px[(y * 576 + cx) * 3] < 100) {
                        if (first_ink < 0)
                            first_ink = cx;
                        last_ink = cx;
                    }
            EXPECT_GT(first_ink, 0) << "a field at (" << a << ", " << top << ") shows nothing";
            long_texts += last_ink - first_ink >= 40;
            EXPECT_LE(last_ink, b - 2) << "text cut at the right edge of the field at (" << a
                                       << ", " << top << ")";
        }
    }
    EXPECT_EQ(fields, 24);
    EXPECT_GE(long_texts, 12) << "the channels' -100.00% and +-150.00% are on show";
}

namespace {
// The centre of the stick's red dot in the left gimbal pad of the panel window (pixels of
// the window), or (-1, -1) when none shows.
std::pair<int, int> left_dot(const std::string &env, const std::string &panel)
{
    const int W = 200, H = 200;
    std::string ppm = sh(env + " import -window " + panel + " -crop 200x200+0+0 -depth 8 ppm:-");
    if (ppm.size() < (size_t)W * H * 3)
        return {-1, -1};
    const unsigned char *px = (const unsigned char *)ppm.data() + ppm.size() - W * H * 3;
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const unsigned char *p = px + (y * W + x) * 3;
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) {
                sx += x;
                sy += y;
                n++;
            }
        }
    if (!n)
        return {-1, -1};
    return {(int)((sx + n / 2) / n), (int)((sy + n / 2) / n)};
}
}  // namespace

TEST_F(Window, StickPanelDragsTheSticksAndIsRememberedOpen)
{
    std::string win = start_program("--panel");
    ASSERT_FALSE(win.empty()) << "no window appeared";
    std::string panel;
    for (int i = 0; i < 100 && panel.empty(); i++) {
        for (const auto &w : fltk_windows(env))
            if (sh(env + " xwininfo -id " + w).find("\"Kestrix sticks\"") != std::string::npos)
                panel = w;
        usleep(50000);
    }
    ASSERT_FALSE(panel.empty()) << "no panel";
    EXPECT_NE(sh(env + " xwininfo -id " + win).find("Width: 576"), std::string::npos)
        << "the transmitter's window stays as it is";

    // The left pad's travel spans x 10..170, y 10..170: LEFT_H across, LEFT_V (the
    // throttle in mode 2) up, 125 units (1.25 %) per pixel.
    auto dot_at = [&](int x, int y) {
        std::pair<int, int> d;
        for (int i = 0; i < 60; i++) {
            d = left_dot(env, panel);
            if (abs(d.first - x) <= 1 && abs(d.second - y) <= 1)
                break;
            usleep(100000);
        }
        return d;
    };
    auto field = [&](int y) {  // the input field LEFT_V (y 25) or LEFT_H (y 65)
        return sh(env + " import -window " + win + " -crop 60x15+346+" + std::to_string(y) + " ppm:-");
    };
    std::pair<int, int> rest = dot_at(90, 170);
    ASSERT_EQ(rest, std::make_pair(90, 170)) << "centred, the throttle low";
    usleep(300000);
    std::string h_rest = field(65), v_rest = field(25);

    std::string p = " mousemove --window " + panel;
    sh(env + " xdotool" + p + " 60 150 mousedown 1" + p + " 76 126" + p + " 92 102");
    EXPECT_EQ(dot_at(122, 122), std::make_pair(122, 122)) << "moved by the dragged 32 and -48 pixels";
    usleep(300000);
    std::string h_drag = field(65), v_drag = field(25);
    EXPECT_NE(h_drag, h_rest) << "the field shows the new value";
    EXPECT_NE(v_drag, v_rest);
    sh(env + " xdotool mouseup 1");
    EXPECT_EQ(dot_at(90, 122), std::make_pair(90, 122)) << "LEFT_H springs back, the throttle stays";
    usleep(300000);
    EXPECT_EQ(field(65), h_rest);
    EXPECT_EQ(field(25), v_drag);

    // The fields read what the keys give for the same values: +40 % and -40 %.
    key(win, "w");
    key(win, "w");
    key(win, "a");  // from -40 % the next mark down, -60 %
    key(win, "q");
    usleep(500000);
    EXPECT_EQ(field(65), h_drag) << "the drag gave LEFT_H +40 %";
    EXPECT_EQ(field(25), v_drag) << "the drag gave the throttle -40 %";

    std::string ini = dir + "/filesystem/devo10/emulator.ini";
    key(win, "F2");
    usleep(500000);
    EXPECT_EQ(read_file(ini), "[window]\npanel=0\n") << "F2 closed it";
    key(win, "F2");
    usleep(500000);
    EXPECT_EQ(read_file(ini), "[window]\npanel=1\n");
    key(win, "apostrophe");
    EXPECT_EQ(wait_exit(10000), 0);

    win = start_program();  // no option: the panel opens as it was left
    ASSERT_FALSE(win.empty());
    bool shown = false;
    for (int i = 0; i < 100 && !shown; i++) {
        shown = sh(env + " xwininfo -root -children").find("\"Kestrix sticks\"") != std::string::npos;
        usleep(50000);
    }
    EXPECT_TRUE(shown);
}

namespace {
// The window titled title, waiting up to 5 s for it; "" when none shows.
std::string window_titled(const std::string &env, const std::string &title)
{
    for (int i = 0; i < 100; i++) {
        for (const auto &w : fltk_windows(env))
            if (sh(env + " xwininfo -id " + w).find("\"" + title + "\"") != std::string::npos)
                return w;
        usleep(50000);
    }
    return "";
}

// Whether the "Shown as" field of the panel's first row (Volt1) is red: an alarm on the
// value sounds. Polls until it is as wanted, up to timeout_ms.
bool volt1_alarm(const std::string &env, const std::string &panel, bool want, int timeout_ms)
{
    bool red = !want;
    for (int i = 0; i <= timeout_ms / 100 && red != want; i++) {
        if (i)
            usleep(100000);
        std::string ppm = sh(env + " import -window " + panel + " -crop 1x1+300+36 -depth 8 ppm:-");
        const unsigned char *p = (const unsigned char *)ppm.data() + ppm.size() - 3;
        red = ppm.size() >= 3 && p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
    return red;
}

const char *const alarm_model = "name=Alarmy\n[radio]\nprotocol=None\n"
                                "[telemalarm1]\nsource=Volt1\nabove=1\nvalue=100\n";
}  // namespace

TEST_F(Window, TelemetryPanelSetsValuesThatSoundTheModelsAlarm)
{
    write_file(dir + "/filesystem/devo10/models/model1.ini", alarm_model);  // Volt1 <= 10.0 V
    std::string win = start_program("--telemetry-panel");
    ASSERT_FALSE(win.empty()) << "no window appeared";
    std::string panel = window_titled(env, TPANEL_TITLE);
    ASSERT_FALSE(panel.empty()) << "no panel";
    EXPECT_NE(sh(env + " xwininfo -id " + win).find("Width: 576"), std::string::npos)
        << "the transmitter's window stays as it is";
    EXPECT_FALSE(volt1_alarm(env, panel, true, 1500)) << "no alarm before a value";

    // Volt1's editor: type 9.5 V and Enter, as `telemetry 1 95` would
    sh(env + " xdotool mousemove --window " + panel + " 150 36 click 1 key ctrl+a type 95");
    sh(env + " xdotool key Return");
    EXPECT_TRUE(volt1_alarm(env, panel, true, 5000)) << "the alarm sounds";
    // Send keeps the value arriving; unticked, it goes stale within 10 s and the alarm stops
    EXPECT_TRUE(volt1_alarm(env, panel, true, 0));
    sh(env + " xdotool mousemove --window " + panel + " 17 36 click 1");
    EXPECT_FALSE(volt1_alarm(env, panel, false, 15000)) << "the alarm ends with the link";

    std::string ini = dir + "/filesystem/devo10/emulator.ini";
    EXPECT_EQ(read_file(ini), "[telemetry]\npanel=1\n");
    key(win, "F3");
    usleep(500000);
    EXPECT_EQ(read_file(ini), "[telemetry]\npanel=0\n") << "F3 closed it";
    EXPECT_EQ(sh(env + " xwininfo -root -children").find("\"" TPANEL_TITLE "\""),
              std::string::npos);
}

TEST_F(Window, ReplayPlaysTheLogOnRealTime)
{
    write_file(dir + "/filesystem/devo10/models/model1.ini", alarm_model);
    write_file(dir + "/filesystem/devo10/emulator.ini", "[telemetry]\npanel=1\n");
    write_file(dir + "/low.csv", "Date,Time,RxBt(V)\n2022-06-26,13:00:00.000,12.0\n"
                                 "2022-06-26,13:00:04.000,9.5\n");
    std::string log = dir + "/low.csv";
    std::string win = start_program("--replay", log.c_str());
    ASSERT_FALSE(win.empty()) << "no window appeared";
    std::string panel = window_titled(env, TPANEL_TITLE);
    ASSERT_FALSE(panel.empty()) << "the panel opens as it was left";
    // the 9.5 V row comes 4 s after the radio started, which is after the window opened
    EXPECT_FALSE(volt1_alarm(env, panel, true, 2000)) << "not before its row";
    EXPECT_TRUE(volt1_alarm(env, panel, true, 10000)) << "from the 9.5 V row on";
    EXPECT_NE(read_file(dir + "/out.txt").find("replay: " + log + " ended\n"), std::string::npos);
}
