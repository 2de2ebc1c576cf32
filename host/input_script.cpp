/*
 * Checks and carries out the script commands that set sticks and switches and drive virtual
 * joysticks. Each command has a Check function, which returns NULL or a message saying what is
 * wrong with the arguments, and a Run function, which parses the same arguments again and passes
 * them to the emulator or joystick code. The Run functions do not test their parsing and index the
 * words directly, so Check must have accepted the same text first. Whether a joystick device
 * exists is found out only when the command runs.
 */
#include "host/input_script.h"
#include "core/console.h"
#include "emu/emu.h"
#include "emu/joystick.h"
#include <stdlib.h>
#include <string.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Splits at any white space, so repeated blanks make no empty words and blank arguments give an
// empty list.
std::vector<std::string> words_of(const char *args)
{
    std::istringstream in(args);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// A whole decimal number lo..hi, nothing else.
bool parse_int(const std::string &text, long lo, long hi, long *out)
{
    const char *s = text.c_str();
    char *end;
    long v = strtol(s, &end, 10);
    // strtol skips leading blanks, takes a plus sign and stops at the first foreign character, so
    // these are refused here: "7x" leaves end at the x. A number too big for long comes back as
    // the largest or smallest long and fails the range test. *out is written only on success.
    if (!*s || *end || s[0] == '+' || s[0] == ' ' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// NAME is everything before the last word ("AIL DR 1").
bool split_last(const char *args, std::string *name, std::string *last)
{
    std::vector<std::string> w = words_of(args);
    if (w.size() < 2)
        return false;
    *last = w.back();
    w.pop_back();
    *name = w[0];
    // Rejoined with single blanks, so extra blanks inside a switch name do not matter.
    for (size_t i = 1; i < w.size(); i++)
        *name += " " + w[i];
    return true;
}

// Each direction is a bit of its own, so a diagonal is the OR of two.
const struct { const char *name; u8 mask; } hat_words[] = {
    {"centre", 0}, {"up", 1}, {"right", 2}, {"down", 4}, {"left", 8},
};

// Takes the words between plus signs one by one: "up+right" gives 1 | 2 = 3. *mask may hold a
// partial result when this returns false.
bool parse_hat(const std::string &text, u8 *mask)
{
    *mask = 0;
    std::string rest = text;
    while (!rest.empty()) {
        size_t plus = rest.find('+');
        std::string part = rest.substr(0, plus);
        bool found = false;
        for (const auto &h : hat_words)
            if (part == h.name) {
                *mask |= h.mask;
                found = true;
            }
        // A plus at the very end is refused here, since the loop would otherwise stop after it and
        // accept "up+".
        if (!found || (plus != std::string::npos && plus + 1 == rest.size()))
            return false;
        rest = plus == std::string::npos ? "" : rest.substr(plus + 1);
    }
    return !text.empty();
}

const char *const JOY_USAGE =
    "joystick needs attach gamepad|joystick, detach N, axis N AXIS VALUE, button N BUTTON 0|1 "
    "or hat N HAT DIR";

// The numbers of a joystick line: device, part and value (hat: its mask).
const char *parse_joystick(const std::vector<std::string> &w, long *n, long *part, long *value)
{
    if (w.empty())
        return JOY_USAGE;
    const std::string &verb = w[0];
    if (verb == "attach")
        return w.size() == 2 && (w[1] == "gamepad" || w[1] == "joystick")
                   ? NULL
                   : "joystick attach needs gamepad or joystick";
    if (verb == "detach")
        return w.size() == 2 && parse_int(w[1], 1, 99, n) ? NULL : "joystick detach needs a device number";
    if (verb != "axis" && verb != "button" && verb != "hat")
        return JOY_USAGE;
    // These are limits of the syntax only; a number within them may still name no attached device.
    if (w.size() != 4 || !parse_int(w[1], 1, 99, n) || !parse_int(w[2], 0, 255, part))
        return "joystick axis, button and hat need a device number, a part number and a value";
    u8 mask;
    if (verb == "axis" && !parse_int(w[3], -32768, 32767, value))
        return "axis value must be -32768..32767";
    if (verb == "button" && !parse_int(w[3], 0, 1, value))
        return "button value must be 0 or 1";
    if (verb == "hat") {
        if (!parse_hat(w[3], &mask))
            return "hat direction must be centre, up, down, left, right or two joined by +";
        *value = mask;
    }
    return NULL;
}
}  // namespace

const char *SCRIPT_CheckStick(const char *args)
{
    std::vector<std::string> w = words_of(args);
    s32 v;
    if (w.size() != 2 || !EMU_FindStick(w[0].c_str()))
        return "stick needs a stick name (AIL ELE THR RUD RIGHT_H LEFT_V RIGHT_V LEFT_H) and a percentage";
    if (!EMU_ParsePercent(w[1].c_str(), &v))
        return "stick value must be a percentage -100..100 with at most two decimals";
    return NULL;
}

void SCRIPT_RunStick(const char *args)
{
    std::vector<std::string> w = words_of(args);
    s32 v = 0;
    // v keeps its 0 if the text does not parse, which SCRIPT_CheckStick rules out.
    EMU_ParsePercent(w[1].c_str(), &v);
    EMU_SetStick(EMU_StickInput(EMU_FindStick(w[0].c_str())), v);
}

const char *SCRIPT_CheckSwitch(const char *args)
{
    std::string name, pos;
    long p;
    // The switch name may have several words, so the position is taken from the end of the line.
    if (!split_last(args, &name, &pos) || EMU_FindSwitch(name.c_str()) < 0)
        return "switch needs a switch name (HOLD FMODE AIL DR ELE DR) and a position";
    if (!parse_int(pos, 0, 1, &p))
        return "switch position must be 0 or 1";
    return NULL;
}

void SCRIPT_RunSwitch(const char *args)
{
    std::string name, pos;
    split_last(args, &name, &pos);
    // atoi is enough because SCRIPT_CheckSwitch let through only 0 or 1.
    EMU_SetSwitch(EMU_FindSwitch(name.c_str()), atoi(pos.c_str()));
}

const char *SCRIPT_CheckJoystick(const char *args)
{
    long n, part, value;
    return parse_joystick(words_of(args), &n, &part, &value);
}

void SCRIPT_RunJoystick(const char *args)
{
    std::vector<std::string> w = words_of(args);
    // Attach sets none of these and detach only n, so they start from a known value.
    long n = 0, part = 0, value = 0;
    parse_joystick(w, &n, &part, &value);
    int ok = 1;
    // Attach reports failure as 0; the comparison brings it to the same ok flag as the other
    // calls.
    if (w[0] == "attach")
        ok = JOY_AttachVirtual(w[1].c_str()) != 0;
    else if (w[0] == "detach")
        ok = JOY_DetachVirtual((int)n);
    else if (w[0] == "axis")
        ok = JOY_SetVirtualAxis((int)n, (int)part, (int)value);
    else if (w[0] == "button")
        ok = JOY_SetVirtualButton((int)n, (int)part, (int)value);
    else
        ok = JOY_SetVirtualHat((int)n, (int)part, (u8)value);
    if (!ok)
        CONSOLE_Printf("joystick: no such device or part: %s\n", args);
    JOY_Poll();  // seen at once, not only at the next poll
}
