// The headless script's commands. Later features add rows to script_commands.
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "config/model.h"
#include "config/tx.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "host/gui_view.h"
#include "host/input_script.h"
#include "host/radio_script.h"
#include "host/log_writer.h"
#include "host/replay.h"
#include "host/telemetry_script.h"
#include "host/script.h"
#include "protocol/protocol.h"
#include "pages/pages.h"
#include "host/service_commands.h"
#include "services/timer.h"
#include "core/clock.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sstream>
#include <string>

namespace {
// args must be a string, empty when the line has no arguments; NULL would be dereferenced.
const char *check_none(const char *args) { return *args ? "unexpected argument" : NULL; }

// The number has to end where the string ends, so "12x" is refused although it starts with digits.
// The upper bound is the largest u32, which lets run_wait narrow the value without loss.
const char *check_uint(const char *args)
{
    if (!*args)
        return "missing number";
    long long v;
    const char *end = SCRIPT_ParseNumber(args, 0, 0xFFFFFFFFll, &v);
    return end && !*end ? NULL : "not a number of milliseconds";
}

// Only the verdict counts here; the parsed key is dropped and parsed again when the line runs.
const char *check_key(const char *args)
{
    int t, k, s;
    return SCRIPT_ParseKey(args, &t, &k, &s) ? NULL : "unknown key";
}

void run_wait(const char *args)
{
    long long v = 0;
    SCRIPT_ParseNumber(args, 0, 0xFFFFFFFFll, &v);
    SCRIPT_Wait((u32)v);
}

// The parse result is not tested because check_key has accepted the same text at load time.
// Without that check t, k and s could reach EMU_KeyDown unset.
void run_press(const char *args)
{
    int t, k, s;
    SCRIPT_ParseKey(args, &t, &k, &s);
    EMU_KeyDown(t, k, s);
}

// Parses the name just as run_press does, so the key-up carries the same text, key code and shift
// as its key-down.
void run_release(const char *args)
{
    int t, k, s;
    SCRIPT_ParseKey(args, &t, &k, &s);
    EMU_KeyUp(t, k, s);
}

// Only raises the flag and returns; the process is not ended here, unlike in run_close.
void run_power_off(const char *) { gui.powerdown = 1; }

// The whole argument is compared, so "save" with anything after it is refused.
const char *check_close(const char *args)
{
    return strcmp(args, "save") == 0 || strcmp(args, "nosave") == 0
               ? NULL
               : "close needs 'save' or 'nosave'";
}

// Both saves come before HOST_Exit, which ends the run with status 0. With "nosave" changes to the
// model and the transmitter settings are not written here.
void run_close(const char *args)
{
    if (strcmp(args, "save") == 0) {
        CONFIG_SaveModelIfNeeded();
        CONFIG_SaveTxIfNeeded();
    }
    HOST_Exit(0);
}

// len adds up what snprintf wanted to write, so the finished line must stay below 512 characters.
// A value takes at most 7, as in " -32768"; a new caller has to keep label and count within that.
void print_values(const char *label, const s16 *values, int n)
{
    char buf[512];
    int len = snprintf(buf, sizeof(buf), "%s", label);
    for (int i = 0; i < n; i++)
        len += snprintf(buf + len, sizeof(buf) - len, " %d", values[i]);
    CONSOLE_Printf("%s\n", buf);
}

void run_print_inputs(const char *)
{
    s16 v[NUM_INPUTS];
    // Inputs are numbered from 1, so v[0] holds input 1.
    for (int i = 0; i < NUM_INPUTS; i++)
        v[i] = CHAN_ReadInput(i + 1);
    print_values("inputs:", v, NUM_INPUTS);
}

void run_bind(const char *) { PROTOCOL_BindPressed(); }

void run_print_channels(const char *) { print_values("channels:", Channels, NUM_OUT_CHANNELS); }
// Entry 0 is printed too, so a number's place on the line, counted from 0, is its index in raw.
void run_print_raw(const char *) { print_values("raw:", raw, NUM_SOURCES + 1); }
void run_print_screen(const char *) { SCRIPT_PrintScreen(); }
void run_print_page(const char *) { PAGE_PrintState(); }
void run_print_gui(const char *) { SCRIPT_PrintGui(); }

// n is the length to look at, so the caller can leave a scale at the end out of the test. Five
// characters are the least: "a.png" passes, a bare ".png" does not. Upper-case endings are
// refused.
static int is_picture_name(const char *name, size_t n)
{
    return n >= 5 && (!strncmp(name + n - 4, ".png", 4) || !strncmp(name + n - 4, ".pbm", 4));
}

// "FILE" or "FILE SCALE": the file name into path, the scale (1 when not given); 0 when
// the name is not a picture's or the scale is not 1..4.
static int screenshot_args(const char *args, std::string *path, int *scale)
{
    size_t n = strlen(args);
    *scale = 1;
    // "a.png 3" has 7 characters with the blank at index 5: the name is the first 5 and the scale
    // '3' - '0' = 3. In "a.png 10" the last but one character is '1', so the whole text is taken
    // as a name and fails on its ending. Blanks inside a name are fine, as in "my pic.png".
    if (n >= 7 && args[n - 2] == ' ' && is_picture_name(args, n - 2)) {
        *scale = args[n - 1] - '0';
        n -= 2;
    }
    *path = std::string(args, n);
    // The range test also catches a last character that is no digit: 'x' - '0' is 72.
    return is_picture_name(args, n) && *scale >= 1 && *scale <= SCREENSHOT_MAX_SCALE;
}

const char *check_screenshot(const char *args)
{
    std::string path;
    int scale;
    if (!screenshot_args(args, &path, &scale))
        return "screenshot needs a .png or .pbm file name and a scale of 1 to 4";
    return NULL;
}

// The model in memory as its file would hold it, between two marker lines.
void run_print_model(const char *)
{
    CONSOLE_Printf("model: %d\n", CONFIG_GetCurrentModel());
    // The model goes straight to stdout, past CONSOLE_Printf. Draining before it and flushing
    // after it keep the text between its two marker lines.
    CONSOLE_Drain();
    CONFIG_WriteModelTo(stdout);
    fflush(stdout);
    CONSOLE_Printf("model: end\n");
}

// The transmitter record as tx.ini would hold it, between two marker lines.
void run_print_tx(const char *)
{
    CONSOLE_Printf("tx:\n");
    // Same order as in run_print_model: marker out first, then the record, then the flush.
    CONSOLE_Drain();
    CONFIG_WriteTxTo(stdout);
    fflush(stdout);
    CONSOLE_Printf("tx: end\n");
}

// The clock and each timer's type and value (ms).
void run_print_timers(const char *)
{
    char buf[160];
    int len = snprintf(buf, sizeof(buf), "timers: %u", (unsigned)CLOCK_getms());
    for (u8 i = 0; i < NUM_TIMERS; i++)
        len += snprintf(buf + len, sizeof(buf) - len, " %d %d", (int)Model.timer[i].type,
                        (int)TIMER_GetValue(i));
    CONSOLE_Printf("%s\n", buf);
}

// FILE [SPEED] [inputs]: a file name has no blanks.
const char *split_replay(const char *args, std::string *file, u32 *speed, bool *inputs)
{
    std::istringstream words(args);
    std::string w;
    *speed = 0;
    *inputs = false;
    if (!(words >> *file))
        return "replay needs a log file";
    // The speed may come only once and only before "inputs": "log.csv 2 inputs" passes, "log.csv
    // inputs 2" and a repeated "inputs" are refused. A 0 from REPLAY_ParseSpeed means the word is
    // no speed, which is why 0 can also stand for "none given yet".
    while (words >> w) {
        if (w == "inputs" && !*inputs)
            *inputs = true;
        else if (!*speed && !*inputs && (*speed = REPLAY_ParseSpeed(w.c_str())) != 0)
            continue;
        else
            return "replay needs FILE [SPEED] [inputs], SPEED from 0.01 to 1000";
    }
    if (!*speed)
        *speed = 1000;
    return NULL;
}

// Checks the form of the line only; the log file is not opened here.
const char *check_replay(const char *args)
{
    std::string file;
    u32 speed;
    bool inputs;
    return split_replay(args, &file, &speed, &inputs);
}

// Splits the line again with the parser that check_replay used, so a problem cannot come up here
// and the result is not looked at.
void run_replay(const char *args)
{
    std::string file;
    u32 speed;
    bool inputs;
    split_replay(args, &file, &speed, &inputs);
    REPLAY_Start(file.c_str(), speed, inputs);
}

void run_print_replay(const char *) { REPLAY_Print(); }
void run_print_log(const char *) { LOGWRITE_Print(); }

// A picture that cannot be written gives a line of output and nothing more; the handler returns
// normally.
void run_screenshot(const char *args)
{
    std::string path;
    int scale;
    screenshot_args(args, &path, &scale);
    if (!SCRIPT_WriteScreenshot(path.c_str(), scale))
        CONSOLE_Printf("screenshot: cannot write '%s'\n", path.c_str());
}
}  // namespace

// A row's check and run must agree on the form of the arguments, since most run handlers here
// parse again without testing the result. "key" has no run handler and must be expanded before
// anything is run. The NULL row marks the end, so new rows go above it.
const struct ScriptCommand script_commands[] = {
    {"wait", check_uint, run_wait},
    {"press", check_key, run_press},
    {"release", check_key, run_release},
    {"key", check_key, NULL},  // expanded when loading
    {"power-off", check_none, run_power_off},
    {"close", check_close, run_close},
    {"bind", check_none, run_bind},
    {"radio", SCRIPT_CheckRadio, SCRIPT_RunRadio},
    {"print inputs", check_none, run_print_inputs},
    {"print channels", check_none, run_print_channels},
    {"print raw", check_none, run_print_raw},
    {"print screen", check_none, run_print_screen},
    {"print page", check_none, run_print_page},
    {"print gui", check_none, run_print_gui},
    {"print model", check_none, run_print_model},
    {"print timers", check_none, run_print_timers},
    {"print tx", check_none, run_print_tx},
    {"screenshot", check_screenshot, run_screenshot},
    {"print sound", SCRIPT_CheckPrintSound, SCRIPT_RunPrintSound},
    {"print telemetry", check_none, SCRIPT_RunPrintTelemetry},
    {"telemetry", SCRIPT_CheckTelemetry, SCRIPT_RunTelemetry},
    {"battery", SCRIPT_CheckBattery, SCRIPT_RunBattery},
    {"replay", check_replay, run_replay},
    {"print replay", check_none, run_print_replay},
    {"print log", check_none, run_print_log},
    {"stick", SCRIPT_CheckStick, SCRIPT_RunStick},
    {"switch", SCRIPT_CheckSwitch, SCRIPT_RunSwitch},
    {"joystick", SCRIPT_CheckJoystick, SCRIPT_RunJoystick},
    {NULL, NULL, NULL},
};
