// Loading and stepping the headless script.
#include "emu/script.h"
#include "core/clock.h"
#include "core/console.h"
#include "emu/emu.h"
#include "emu/host.h"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
// SCRIPT_Load checks the whole script and queues it as these entries before anything runs;
// SCRIPT_ApplyLeading and SCRIPT_Step then consume the queue through the shared pos. cmd points
// into script_commands, while args is the entry's own copy.
struct Line {
    const ScriptCommand *cmd;
    std::string args;
};
std::vector<Line> lines;
size_t pos;
// SCRIPT_Step returns only while this is nonzero, so SCRIPT_TickDone must follow a step or the
// unsigned count would wrap.
u32 wait_left;  // ms the script still waits

// Return is found by its text, since keymap holds 13 and not KEY_RETURN; the arrows have no text
// and match by key code.
const struct { const char *name; int keycode; int text; } named_keys[] = {
    {"Left", KEY_LEFT, 0},      {"Right", KEY_RIGHT, 0},      {"Up", KEY_UP, 0},
    {"Down", KEY_DOWN, 0},      {"Return", KEY_RETURN, '\r'}, {"Escape", KEY_ESCAPE, 27},
};

// The name must end at a space or the end of the text, so "waits" does not match "wait". Leading
// spaces are stripped from the arguments.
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

[[noreturn]] void fail(int lineno, const char *msg)
{
    fprintf(stderr, "script:%d: %s\n", lineno, msg);
    exit(2);
}
}  // namespace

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
    // "A" gives text 65, key code 97 and shift 1, which EMU_KeyDown takes as a button; "a" has no
    // shift and moves a stick.
    int c = (unsigned char)name[0];
    *text = c;
    *shift = isupper(c) ? 1 : 0;
    *keycode = tolower(c);
    return 1;
}

void SCRIPT_Load(const char *file)
{
    FILE *fh = strcmp(file, "-") == 0 ? stdin : fopen(file, "r");
    if (!fh) {
        fprintf(stderr, "script: cannot open '%s'\n", file);
        exit(2);
    }
    char buf[1024];
    int lineno = 0;
    while (fgets(buf, sizeof(buf), fh)) {
        lineno++;
        std::string text(buf);
        // A '#' starts a comment anywhere in the line, so it cannot be part of an argument.
        size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        while (!text.empty() && isspace((unsigned char)text.back()))
            text.pop_back();
        size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        text = text.substr(first);
        std::string args;
        const ScriptCommand *c = find_command(text, &args);
        if (!c) {
            std::string msg = "unknown command '" + text + "'";
            fail(lineno, msg.c_str());
        }
        if (c->check) {
            const char *err = c->check(args.c_str());
            if (err)
                fail(lineno, err);
        }
        if (strcmp(c->name, "key") == 0) {  // press, wait 50, release, wait 50
            const char *const parts[] = {"press", "wait", "release", "wait"};
            for (const char *p : parts) {
                std::string a = strcmp(p, "wait") == 0 ? "50" : args;
                // Braces evaluate left to right, so find_command has rewritten a before it is
                // copied. Its result is not tested: press, wait and release must be in
                // script_commands.
                lines.push_back({find_command(std::string(p) + " " + a, &a), a});
            }
            continue;
        }
        lines.push_back({c, args});
    }
    if (fh != stdin)
        fclose(fh);
}

void SCRIPT_ApplyLeading(void)
{
    // Stops at the first other command. An expanded "key" line therefore has its press applied
    // here, and its wait is left to SCRIPT_Step.
    while (pos < lines.size() && (strcmp(lines[pos].cmd->name, "press") == 0 ||
                                  strcmp(lines[pos].cmd->name, "release") == 0)) {
        lines[pos].cmd->run(lines[pos].args.c_str());
        pos++;
    }
}

void SCRIPT_Wait(u32 ms) { wait_left += ms; }

void SCRIPT_Step(void)
{
    // Commands run back to back until one adds a wait: after "wait 50", the next runs once 50
    // ticks are counted off. The process ends only when the last wait has elapsed.
    while (wait_left == 0) {
        if (pos >= lines.size())
            HOST_Exit(0);
        const Line &l = lines[pos++];
        l.cmd->run(l.args.c_str());
    }
}

// Called once per virtual millisecond by the headless host.
void SCRIPT_TickDone(void) { wait_left--; }
