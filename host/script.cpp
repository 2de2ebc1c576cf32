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
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Line {
    const ScriptCommand *cmd;
    std::string args;
};
std::vector<Line> lines;
size_t pos;
u32 wait_left;  // ms the script still waits

const struct { const char *name; int keycode; int text; } named_keys[] = {
    {"Left", KEY_LEFT, 0},      {"Right", KEY_RIGHT, 0},      {"Up", KEY_UP, 0},
    {"Down", KEY_DOWN, 0},      {"Return", KEY_RETURN, '\r'}, {"Escape", KEY_ESCAPE, 27},
};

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

bool SCRIPT_Parse(const std::string &script, std::string *error)
{
    std::istringstream in(script);
    std::string text;
    int lineno = 0;
    while (std::getline(in, text)) {
        lineno++;
        size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        while (!text.empty() && isspace((unsigned char)text.back()))
            text.pop_back();
        size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        text = text.substr(first);
        std::string args, msg;
        const ScriptCommand *c = find_command(text, &args);
        if (!c)
            msg = "unknown command '" + text + "'";
        else if (c->check && c->check(args.c_str()))
            msg = c->check(args.c_str());
        if (!msg.empty()) {
            *error = "script:" + std::to_string(lineno) + ": " + msg;
            return false;
        }
        if (strcmp(c->name, "key") == 0) {  // press, wait 50, release, wait 50
            const char *const parts[] = {"press", "wait", "release", "wait"};
            for (const char *p : parts) {
                std::string a = strcmp(p, "wait") == 0 ? "50" : args;
                lines.push_back({find_command(std::string(p) + " " + a, &a), a});
            }
            continue;
        }
        lines.push_back({c, args});
    }
    return true;
}

void SCRIPT_Reset(void)
{
    lines.clear();
    pos = 0;
    wait_left = 0;
}

void SCRIPT_Load(const char *file)
{
    std::ifstream fh;
    if (strcmp(file, "-") != 0) {
        fh.open(file, std::ios::binary);
        if (!fh) {
            fprintf(stderr, "script: cannot open '%s'\n", file);
            exit(2);
        }
    }
    std::stringstream text;
    text << (strcmp(file, "-") == 0 ? std::cin.rdbuf() : fh.rdbuf());
    std::string error;
    if (!SCRIPT_Parse(text.str(), &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        exit(2);
    }
}

void SCRIPT_ApplyLeading(void)
{
    while (pos < lines.size() && (strcmp(lines[pos].cmd->name, "press") == 0 ||
                                  strcmp(lines[pos].cmd->name, "release") == 0)) {
        lines[pos].cmd->run(lines[pos].args.c_str());
        pos++;
    }
}

void SCRIPT_Wait(u32 ms) { wait_left += ms; }

void SCRIPT_Step(void)
{
    REPLAY_Poll();
    LOGWRITE_Poll();
    while (wait_left == 0) {
        if (pos >= lines.size())
            HOST_Exit(0);
        const Line &l = lines[pos++];
        l.cmd->run(l.args.c_str());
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

const struct HeadlessDriver script_driver = {SCRIPT_Step, SCRIPT_TickDone, SCRIPT_ApplyLeading};
