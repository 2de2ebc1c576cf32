// Loading and stepping the headless script.
#include "host/script.h"
#include "core/clock.h"
#include "core/console.h"
#include "emu/emu.h"
#include "emu/host.h"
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
u32 run_on;     // ms the firmware still needs for the commands run since the last wait
bool ending;    // the script is over; the firmware runs on for run_on ms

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
    run_on = 0;
    ending = false;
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

void SCRIPT_Wait(u32 ms)
{
    wait_left += ms;
    run_on = ms < run_on ? run_on - ms : 0;
}

void SCRIPT_Step(void)
{
    while (wait_left == 0) {
        if (pos >= lines.size()) {
            if (ending || run_on == 0)
                HOST_Exit(0);
            ending = true;
            wait_left = run_on;
            return;
        }
        const Line &l = lines[pos++];
        u32 needs = effect_time(l.cmd);
        if (needs > run_on)
            run_on = needs;
        l.cmd->run(l.args.c_str());
    }
}

// Called once per virtual millisecond by the headless host.
void SCRIPT_TickDone(void) { wait_left--; }

const struct HeadlessDriver script_driver = {SCRIPT_Step, SCRIPT_TickDone, SCRIPT_ApplyLeading};
