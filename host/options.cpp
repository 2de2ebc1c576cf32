// Command line and back-end choice.
#include "host/options.h"
#include "core/console.h"
#include "core/util.h"
#include "core/version.h"
#include "emu/host.h"
#include "host/data_folder.h"
#include "host/data_lock.h"
#include "host/replay.h"
#include "emu/joystick.h"
#include "emu/stick_panel.h"
#include "emu/uinput_joystick.h"
#include "emu/usb_joystick.h"
#include "host/script.h"
#include "host/telemetry_panel.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// Turns the command line into host_options and acts on it: HOST_Configure reads the options,
// checks that they fit together, picks the windowed or headless back end, enters the data folder
// and sets up console and USB joystick. Bad input leaves through bad_usage with status 2. The
// order around chdir matters: the start directory, the lock and the script are dealt with before
// it, the joystick settings after it. HOST_UserPath later resolves relative paths against the
// remembered start directory.
struct HostOptions host_options;
// Taken before the chdir into the data folder; stays empty when getcwd fails, and HOST_UserPath
// then returns paths unchanged.
static std::string invocation_dir;


static void usage(FILE *fh)
{
    // USBJOY_RANGES is joined into the format string itself, so a literal percent sign there or in
    // this text would have to be doubled.
    fprintf(fh,
            "Usage: kestrix [OPTIONS]\n"
            "Runs the %s transmitter firmware in a window, or headless from a script.\n"
            "\n"
            "  --headless          run without window or sound, on virtual time\n"
            "  --script FILE       script of commands for --headless (- = standard input)\n"
            "  --data DIR          start directory; the data lives in DIR/filesystem/devo10\n"
            "  --clock-start MS    first value of the virtual clock (default 1000000000)\n"
            "  --seed N            seed of the pseudo-random generator\n"
            "  --quiet             leave the radio chips' trace off the console\n"
            "  --replay FILE       replay a flight log's telemetry once the radio has started\n"
            "  --replay-speed X    play it X times as fast (0.01 to 1000, default 1)\n"
            "  --replay-inputs     replay the log's sticks, switches and battery too\n"
            "  --telemetry-panel   open the telemetry panel (the window; F3 opens and closes it)\n"
            "  --panel             open the stick panel (the window; F2 opens and closes it)\n"
            "  --no-joystick       ignore game controllers and joysticks (the window)\n"
            "  --joystick          use real game controllers too in a --headless run\n"
            "  --usb-joystick FORM USB HID reports to the console or a virtual joystick (uinput)\n"
            "  --usb-range RANGE   its axes' range: " USBJOY_RANGES "\n"
            "  --usb-order LIST    the channels of its axes in axis order, e.g. 3,1,2,4\n"
            "  --help              show this text\n"
            "  --version           show the version\n",
            KESTRIX_NAME);
}

// Does not return, so callers carry on after it as if the value were good.
[[noreturn]] static void bad_usage(const char *msg, const char *arg)
{
    fprintf(stderr, "kestrix: %s '%s'\n", msg, arg);
    usage(stderr);
    exit(2);
}

// Base 0 takes decimal, 0x hex and leading-zero octal, so 010 is 8. The end pointer catches
// trailing characters, and a number too big for strtoull comes back as its maximum, which the
// range test refuses. A leading minus needs its own test because strtoull negates it modulo 2^64
// instead of failing.
static u32 parse_u32(const char *opt, const char *text)
{
    char *end;
    unsigned long long v = strtoull(text, &end, 0);
    if (!*text || *end || text[0] == '-' || v > 0xFFFFFFFFull)
        bad_usage("bad number for", opt);
    return (u32)v;
}

// The USB joystick's settings: the command line over emulator.ini (readable now that the
// start directory is entered).
static void use_usb_joystick(void)
{
    enum UsbJoyForm form;
    UsbJoyAxes axes;
    USBJOY_ReadSettings(&form, &axes, host_options.usb_joystick, host_options.usb_range,
                        host_options.usb_order);
    // NULL stands for no virtual device; only the uinput form passes one.
    USBJOY_Use(form == USBJOY_UINPUT ? &UINPUT_Joystick : NULL, &axes);
}

void HOST_Configure(int argc, char **argv)
{
    // Set before the loop so that --clock-start can replace it; the other fields start as zero or
    // NULL because host_options is static.
    host_options.clock_start = 1000000000u;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        // Moves i on to the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: --script --quiet names a file called --quiet.
        auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                bad_usage("missing value for", a);
            return argv[++i];
        };
        if (!strcmp(a, "--help")) {
            usage(stdout);
            exit(0);
        } else if (!strcmp(a, "--version")) {
            printf("%s %s\n", KESTRIX_NAME, KestrixVersion);
            exit(0);
        } else if (!strcmp(a, "--headless")) {
            host_options.headless = 1;
        } else if (!strcmp(a, "--script")) {
            host_options.script = value();
        } else if (!strcmp(a, "--data")) {
            host_options.data_dir = value();
        } else if (!strcmp(a, "--clock-start")) {
            host_options.clock_start = parse_u32(a, value());
        } else if (!strcmp(a, "--quiet")) {
            host_options.quiet = 1;
        } else if (!strcmp(a, "--seed")) {
            host_options.seed = parse_u32(a, value());
            host_options.seed_set = 1;
        } else if (!strcmp(a, "--replay")) {
            host_options.replay = value();
        } else if (!strcmp(a, "--replay-speed")) {
            // Kept in a variable because a second value() call for the message would consume
            // another argument.
            const char *v = value();
            host_options.replay_speed = REPLAY_ParseSpeed(v);
            if (!host_options.replay_speed)
                bad_usage("speed from 0.01 to 1000 needed for --replay-speed, not", v);
        } else if (!strcmp(a, "--replay-inputs")) {
            host_options.replay_inputs = 1;
        } else if (!strcmp(a, "--telemetry-panel")) {
            TPANEL_OpenAtStart();
        } else if (!strcmp(a, "--joystick")) {
            host_options.joystick = 1;
        } else if (!strcmp(a, "--no-joystick")) {
            host_options.no_joystick = 1;
        } else if (!strcmp(a, "--panel")) {
            host_options.panel = 1;
        } else if (!strcmp(a, "--usb-joystick")) {
            host_options.usb_joystick = value();
            enum UsbJoyForm form;
            // Only checks the text, so that a typing error ends in the usage text; the parsed form
            // is dropped and use_usb_joystick reads the string again. --usb-range and --usb-order
            // do the same.
            if (!USBJOY_ParseForm(host_options.usb_joystick, &form))
                bad_usage("console or uinput needed for --usb-joystick, not", host_options.usb_joystick);
        } else if (!strcmp(a, "--usb-range")) {
            host_options.usb_range = value();
            UsbJoyAxes axes;
            if (!USBJOY_ParseRange(host_options.usb_range, &axes))
                bad_usage(USBJOY_RANGES " needed for --usb-range, not", host_options.usb_range);
        } else if (!strcmp(a, "--usb-order")) {
            host_options.usb_order = value();
            UsbJoyAxes axes;
            if (!USBJOY_ParseOrder(host_options.usb_order, &axes))
                bad_usage("channel numbers 1..12, each at most once, needed for --usb-order, not",
                          host_options.usb_order);
        } else {
            bad_usage("unknown option", a);
        }
    }
    // Done after the loop so that the order of the replay options does not matter. A speed of 0
    // means --replay-speed was not given and becomes 1000, normal speed. The file is not opened
    // yet.
    if (host_options.replay)
        REPLAY_StartWhenReady(host_options.replay,
                              host_options.replay_speed ? host_options.replay_speed : 1000,
                              host_options.replay_inputs != 0);
    if (host_options.headless && !host_options.script)
        bad_usage("--headless needs", "--script FILE");
    if (!host_options.headless && host_options.script)
        bad_usage("--script needs", "--headless");
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)))
        invocation_dir = cwd;
    // Static because data_dir keeps a pointer into this string after the function returns.
    static std::string user_folder;
    if (!host_options.headless && !host_options.data_dir) {
        user_folder = DATA_UserFolder();
        DATA_Sync(user_folder);  // a folder it cannot make is reported below
        host_options.data_dir = user_folder.c_str();
    }
    // Called before chdir, while a relative --data still counts from the start directory.
    HOST_LockDataFolder(host_options.data_dir ? host_options.data_dir : ".");
    if (host_options.headless) {
        // Has to come before chdir, since SCRIPT_Load opens the name as given, relative to the
        // current directory.
        SCRIPT_Load(host_options.script);
        HEADLESS_SetDriver(&script_driver);
        host = &HOST_Headless;
        HEADLESS_SetClock(host_options.clock_start);
        // The fixed seed 1 makes headless runs repeatable, where the window seeds from the time of
        // day. seed_set tells --seed 0 from no seed at all.
        rand32_seed(host_options.seed_set ? host_options.seed : 1);
        JOY_Enable(host_options.joystick ? JOY_ALL : JOY_VIRTUAL_ONLY);
    } else {
        host = &HOST_Window;
        JOY_Enable(host_options.no_joystick ? JOY_OFF : JOY_ALL);
        if (host_options.panel)
            PANEL_OpenAtStart();
        rand32_seed(host_options.seed_set ? host_options.seed : (u32)time(NULL));
    }
    if (host_options.data_dir && chdir(host_options.data_dir) != 0) {
        fprintf(stderr, "kestrix: cannot enter data directory '%s'\n", host_options.data_dir);
        exit(2);
    }
    // By now the current directory is the data folder, so its full path is checked; a problem is
    // printed but does not stop the start.
    std::string problem = DATA_CheckFolder(getcwd(cwd, sizeof(cwd)) ? cwd : ".");
    if (!problem.empty())
        fprintf(stderr, "%s\n", problem.c_str());
    CONSOLE_MuteRadio(host_options.quiet);
    // A pilot watches the window's console as it comes; a headless run's output is read
    // when it ends, and a write per line costs it much of its time.
    if (host_options.headless)
        setvbuf(stdout, NULL, _IOFBF, 1 << 16);
    else
        setvbuf(stdout, NULL, _IOLBF, 0);
    use_usb_joystick();
}

std::string HOST_UserPath(const char *path)
{
    // Started in /work, logs/a.csv becomes /work/logs/a.csv, while /tmp/a.csv stays as it is.
    if (path[0] == '/' || invocation_dir.empty())
        return path;
    return invocation_dir + "/" + path;
}
