// Loading and stepping the headless script.
#include "host/script.h"
#include "core/clock.h"
#include "core/console.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "host/log_writer.h"
#include "emu/joystick.h"
#include "host/replay.h"
#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>

namespace {
struct Line {
    const ScriptCommand *cmd;
    std::string args;
};
// The script is read a line at a time as it runs, after a first pass checked every line.
FILE *source;        // NULL: no script (or an empty one)
std::string memory;  // the text SCRIPT_Parse was given, which source reads
int lineno;          // of the last line read from source
bool have_next;      // next holds a command read ahead
Line next;
std::string key_up;  // the key of a `key` command whose release is due after its wait
u32 wait_left;       // ms the script still waits
u32 run_on;          // ms the firmware still needs for the commands run since the last wait
bool ending;         // the script is over; the firmware runs on for run_on ms

#define MAX_LINE 4096  // characters; a longer line is an error, not a reason to fill memory

// Commands the firmware carries out on a later pass, and how long (virtual ms) it needs
// for them at most: keys are read every 5 ms, the battery and the alarms every 100 ms. A
// script that ends with one runs on so that it takes effect; after a power-off the
// firmware ends the run itself once it has saved and shut down.
const struct { const char *name; u32 ms; } later_effects[] = {
    {"power-off", 10000}, {"press", 10}, {"release", 10}, {"battery", 100}, {"telemetry", 100},
};

u32 effect_time(const ScriptCommand *cmd)
{
    for (const auto &e : later_effects)
        if (strcmp(cmd->name, e.name) == 0)
            return e.ms;
    return 0;
}

const struct { const char *name; int keycode; int text; } named_keys[] = {
    {"Left", KEY_LEFT, 0},      {"Right", KEY_RIGHT, 0},      {"Up", KEY_UP, 0},
    {"Down", KEY_DOWN, 0},      {"Return", KEY_RETURN, '\r'}, {"Escape", KEY_ESCAPE, 27},
};

// Takes the first table row whose name starts the text and is followed by a space or the end, so
// "waits 5" does not match "wait". *args gets the rest without its leading spaces, or "" if there
// is none.
const ScriptCommand *find_command(const std::string &text, std::string *args)
{
    for (const ScriptCommand *c = script_commands; c->name; c++) {
        size_t n = strlen(c->name);
        if (text.compare(0, n, c->name) == 0 && (text.size() == n || text[n] == ' ')) {
            size_t a = text.find_first_not_of(' ', n);
            *args = a == std::string::npos ? "" : text.substr(a);
            return c;
        }
    }
    return NULL;
}

}  // namespace

// Tries the named keys first, then a single printable character other than space. 'A' gives text
// 65, keycode 97 and shift 1. On failure the outputs stay unset.
int SCRIPT_ParseKey(const char *name, int *text, int *keycode, int *shift)
{
    for (const auto &k : named_keys) {
        if (strcmp(name, k.name) == 0) {
            *text = k.text;
            *keycode = k.keycode;
            *shift = 0;
            return 1;
        }
    }
    if (strlen(name) != 1 || !isprint((unsigned char)name[0]) || name[0] == ' ')
        return 0;
    int c = (unsigned char)name[0];
    *text = c;
    *shift = isupper(c) ? 1 : 0;
    *keycode = tolower(c);
    return 1;
}

const char *SCRIPT_ParseNumber(const char *s, long long lo, long long hi, long long *out)
{
    // Digits only, after an optional minus: no blanks, no plus, no wrap-around.
    int negative = *s == '-' && lo < 0;
    const char *p = s + negative;
    if (!isdigit((unsigned char)*p))
        return NULL;
    unsigned long long v = 0;
    for (; isdigit((unsigned char)*p); p++) {
        if (v > (ULLONG_MAX - 9) / 10)
            return NULL;
        v = v * 10 + (unsigned)(*p - '0');
    }
    if (v > (unsigned long long)LLONG_MAX + negative)
        return NULL;
    long long value = negative ? (v ? -(long long)(v - 1) - 1 : 0) : (long long)v;
    if (value < lo || value > hi)
        return NULL;
    *out = value;
    return p;
}

namespace {
// One line of in, without its line break, into text; 0 at the end of in, -1 for a line
// longer than MAX_LINE.
int read_line(FILE *in, std::string *text)
{
    text->clear();
    int c = EOF;
    while ((c = getc(in)) != EOF && c != '\n') {
        if (text->size() >= MAX_LINE)
            return -1;
        text->push_back((char)c);
    }
    return c == EOF && text->empty() ? 0 : 1;
}

// 1 with the command in *line, 0 for a blank or comment line, -1 with *msg for a bad one.
int parse_line(std::string text, Line *line, std::string *msg)
{
    size_t hash = text.find('#');
    if (hash != std::string::npos)
        text.erase(hash);
    while (!text.empty() && isspace((unsigned char)text.back()))
        text.pop_back();
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    text = text.substr(first);
    line->cmd = find_command(text, &line->args);
    if (!line->cmd)
        *msg = "unknown command '" + text + "'";
    else if (line->cmd->check && line->cmd->check(line->args.c_str()))
        *msg = line->cmd->check(line->args.c_str());
    return msg->empty() ? 1 : -1;
}

// Reads lines of in up to the next command (copying each to copy when given): 1 with it
// in *line, 0 at the end, -1 with "script:LINE: message" in *error for a bad line.
int next_command(FILE *in, FILE *copy, int *number, Line *line, std::string *error)
{
    std::string text, msg;
    for (int got; (got = read_line(in, &text)) != 0;) {
        ++*number;
        int kind = got < 0 ? (msg = "line longer than 4096 characters", -1)
                           : parse_line(text, line, &msg);
        if (kind < 0) {
            *error = "script:" + std::to_string(*number) + ": " + msg;
            return -1;
        }
        if (copy)
            fprintf(copy, "%s\n", text.c_str());
        if (kind > 0)
            return 1;
    }
    return 0;
}

// The first pass: every line of in checked.
bool check_all(FILE *in, FILE *copy, std::string *error)
{
    int number = 0, got;
    Line line;
    while ((got = next_command(in, copy, &number, &line, error)) > 0) {
    }
    return got == 0;
}

bool take_command(Line *line)
{
    if (have_next) {
        have_next = false;
        *line = next;
        return true;
    }
    std::string error;
    int got = source ? next_command(source, NULL, &lineno, line, &error) : 0;
    if (got > 0)
        return true;
    if (got < 0) {  // the file changed after it was checked
        fprintf(stderr, "%s\n", error.c_str());
        exit(2);
    }
    return false;
}

const ScriptCommand *command_named(const char *name)
{
    std::string args;
    return find_command(name, &args);
}

// `key` is press, wait 50, release, wait 50: the release comes when its wait is over.
void run_line(const Line &line)
{
    if (strcmp(line.cmd->name, "key") == 0) {
        command_named("press")->run(line.args.c_str());
        key_up = line.args;
        SCRIPT_Wait(50);
        return;
    }
    line.cmd->run(line.args.c_str());
}

void use_source(FILE *in)
{
    source = in;
    lineno = 0;
    if (source)
        rewind(source);
}
}  // namespace

bool SCRIPT_Parse(const std::string &script, std::string *error)
{
    SCRIPT_Reset();
    memory = script;
    FILE *in = memory.empty() ? NULL : fmemopen(&memory[0], memory.size(), "r");
    if (!memory.empty() && !in) {
        *error = "script: cannot read it";
        return false;
    }
    if (in && !check_all(in, NULL, error)) {
        fclose(in);
        return false;
    }
    use_source(in);
    return true;
}

void SCRIPT_Reset(void)
{
    if (source && source != stdin)
        fclose(source);
    source = NULL;
    memory.clear();
    lineno = 0;
    have_next = false;
    key_up.clear();
    wait_left = 0;
    run_on = 0;
    ending = false;
}

void SCRIPT_Load(const char *file)
{
    SCRIPT_Reset();
    FILE *in = strcmp(file, "-") == 0 ? stdin : fopen(file, "rb");
    if (!in) {
        fprintf(stderr, "script: cannot open '%s'\n", file);
        exit(2);
    }
    // A file is read again as it runs; a pipe or terminal only once, so its lines are kept
    // in a temporary file (on the disk, not in memory).
    struct stat st;
    bool regular = fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode);
    FILE *copy = regular ? NULL : tmpfile();
    std::string error = "script: cannot make a temporary copy of it";
    if ((!regular && !copy) || !check_all(in, copy, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        exit(2);
    }
    if (copy && in != stdin)
        fclose(in);
    use_source(copy ? copy : in);
}

void SCRIPT_ApplyLeading(void)
{
    Line line;
    while (take_command(&line)) {
        const char *name = line.cmd->name;
        if (strcmp(name, "press") == 0 || strcmp(name, "release") == 0) {
            line.cmd->run(line.args.c_str());
            continue;
        }
        if (strcmp(name, "key") == 0) {
            run_line(line);  // its press, before start-up; the release after its wait
            return;
        }
        next = line;
        have_next = true;
        return;
    }
}

void SCRIPT_Wait(u32 ms)
{
    wait_left += ms;
    run_on = ms < run_on ? run_on - ms : 0;
}

void SCRIPT_Step(void)
{
    REPLAY_Poll();
    LOGWRITE_Poll();
    while (wait_left == 0) {
        if (!key_up.empty()) {
            std::string key = key_up;
            key_up.clear();
            command_named("release")->run(key.c_str());
            SCRIPT_Wait(50);
            continue;
        }
        Line line;
        if (!take_command(&line)) {
            if (ending || run_on == 0)
                HOST_Exit(0);
            ending = true;
            wait_left = run_on;
            return;
        }
        u32 needs = effect_time(line.cmd);
        if (needs > run_on)
            run_on = needs;
        run_line(line);
    }
}

// Called once per virtual millisecond by the headless host; the game controllers are
// polled as often as in the window.
void SCRIPT_TickDone(void)
{
    wait_left--;
    if (CLOCK_getms() % JOY_POLL_MS == 0)
        JOY_Poll();
}

// Step must run before each TickDone: it returns with wait_left above 0, so the unsigned decrement
// cannot wrap.
const struct HeadlessDriver script_driver = {SCRIPT_Step, SCRIPT_TickDone, SCRIPT_ApplyLeading};
