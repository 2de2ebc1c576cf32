// Reading joystick.ini: targets are the emulated sticks, switches and buttons; sources
// are axes, buttons and hat directions of a device, by number or by SDL's pad names.
#include "emu/joystick_map.h"
#include "core/console.h"
#include "emu/emu.h"
#include "emu/settings.h"
#include <SDL.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sstream>

// Turns the text of a mapping file into sections of entries that the device code can poll, and
// holds the default text used when the file can't be read. JOYMAP_Parse splits the text into
// lines, and parse_entry finds the target a line names and hands its words to the parser for a
// stick, a switch or a button. The parsers return NULL on success or a message, which JOYMAP_Parse
// prints with the line number before it goes on with the next line. JOYMAP_Select then picks a
// section for a device. Pad names stay symbolic here and become real axes, buttons and hats when a
// device is plugged in.
const char JOYMAP_DEFAULT_TEXT[] =
    "; How game controllers and joysticks drive the transmitter. Edit it, then unplug and\n"
    "; plug in the device again. A device uses the section with its own name (as the\n"
    "; console prints it when it is plugged in), else [gamepad] when SDL knows it as a\n"
    "; pad, else [joystick].\n"
    ";\n"
    "; Sticks (RIGHT_H LEFT_V RIGHT_V LEFT_H, or AIL ELE THR RUD through the stick mode):\n"
    ";   an axis, then `invert` and `deadband=PERCENT` if wanted.\n"
    "; Switches (HOLD FMODE AIL_DR ELE_DR): a button or hat direction, `toggle` (each press\n"
    ";   moves the switch) or `hold` (position 1 while held); or an axis threshold such as\n"
    ";   axis4>0 (position 1 while the axis is above 0 %).\n"
    "; Buttons (Up Down Left Right Enter Exit, trims TRIMLV- TRIMLV+ TRIMRV- TRIMRV+ TRIMLH-\n"
    ";   TRIMLH+ TRIMRH- TRIMRH+): one or more buttons, hat directions or axis thresholds.\n"
    "; Sources: axis0.., button0.., hat0up hat0down hat0left hat0right, and on a pad SDL\n"
    ";   knows its names: leftx lefty rightx righty lefttrigger righttrigger, a b x y back\n"
    ";   guide start leftstick rightstick leftshoulder rightshoulder dpup dpdown dpleft\n"
    ";   dpright. `none` leaves the target to the keyboard and the mouse.\n"
    "\n"
    "[gamepad]\n"
    "LEFT_H = leftx\n"
    "LEFT_V = lefty invert\n"
    "RIGHT_H = rightx\n"
    "RIGHT_V = righty invert\n"
    "HOLD = leftshoulder toggle\n"
    "FMODE = rightshoulder toggle\n"
    "AIL_DR = x toggle\n"
    "ELE_DR = y toggle\n"
    "Up = dpup\n"
    "Down = dpdown\n"
    "Left = dpleft\n"
    "Right = dpright\n"
    "Enter = a start\n"
    "Exit = b back\n"
    "TRIMLV- = lefttrigger>0\n"  // a trigger rests at -100 %
    "TRIMLV+ = righttrigger>0\n"
    "\n"
    "[joystick]\n"
    "AIL = axis0\n"
    "ELE = axis1\n"
    "THR = axis2\n"
    "RUD = axis3\n"
    "HOLD = button0 hold\n"
    "FMODE = button1 hold\n"
    "AIL_DR = button2 hold\n"
    "ELE_DR = button3 hold\n"
    "Up = hat0up\n"
    "Down = hat0down\n"
    "Left = hat0left\n"
    "Right = hat0right\n"
    "Enter = button4\n"
    "Exit = button5\n";

namespace {
// A number 0..255 that is the whole rest of text.
int small_number(const char *text, u8 *out)
{
    // At most three characters, so atoi can't overflow; an empty text is no number.
    if (!*text || strlen(text) > 3)
        return 0;
    for (const char *p = text; *p; p++)
        if (*p < '0' || *p > '9')
            return 0;
    int v = atoi(text);
    // Three digits still reach 999, and the index has to fit a u8: "255" passes, "256" does not.
    if (v > 255)
        return 0;
    *out = (u8)v;
    return 1;
}

// The masks are tested with & when a hat is read, so a hat held diagonally makes two directions
// active at once.
const struct { const char *name; u8 mask; } hat_dirs[] = {
    {"up", SDL_HAT_UP}, {"down", SDL_HAT_DOWN}, {"left", SDL_HAT_LEFT}, {"right", SDL_HAT_RIGHT},
};

// An axis alone: axisN or a pad's axis name.
int parse_axis(const std::string &word, JoySource *src)
{
    // SDL's name lookup skips a leading sign, so "-lefty" would otherwise pass as plain lefty and
    // its sign would be lost without a message.
    if (word.empty() || word[0] == '+' || word[0] == '-')
        return 0;
    if (strncasecmp(word.c_str(), "axis", 4) == 0 && small_number(word.c_str() + 4, &src->index)) {
        src->kind = JOY_AXIS;
        return 1;
    }
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(word.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID)
        return 0;
    // The index is SDL's axis number, not the device's; resolve() in the joystick code swaps it
    // for the device's own axis.
    src->kind = JOY_NAMED_AXIS;
    src->index = (u8)a;
    return 1;
}

// Something that is on or off: a button, a hat direction or an axis threshold.
const char *parse_switch_source(const std::string &word, JoySource *src)
{
    *src = JoySource();
    // The threshold must be written without blanks, as the line is already split into words:
    // axis4>0 gives axis 4, compare 1, threshold 0, and axis2<-50 gives compare -1, threshold
    // -5000.
    size_t cmp = word.find_first_of("<>");
    if (cmp != std::string::npos) {
        s32 t;
        if (!parse_axis(word.substr(0, cmp), src))
            return "unknown axis";
        if (!EMU_ParsePercent(word.c_str() + cmp + 1, &t))
            return "threshold must be a percentage -100..100";
        src->compare = word[cmp] == '>' ? 1 : -1;
        src->threshold = (s16)t;
        return NULL;
    }
    const char *w = word.c_str();
    if (strncasecmp(w, "button", 6) == 0 && small_number(w + 6, &src->index)) {
        src->kind = JOY_BUTTON;
        return NULL;
    }
    // "hat0up" splits into the number "0" and the direction "up". Without digits or with another
    // direction the word falls through to the pad names below.
    if (strncasecmp(w, "hat", 3) == 0) {
        const char *p = w + 3;
        std::string num;
        while (*p >= '0' && *p <= '9')
            num += *p++;
        for (const auto &d : hat_dirs)
            if (strcasecmp(p, d.name) == 0 && small_number(num.c_str(), &src->index)) {
                src->kind = JOY_HAT;
                src->hat_mask = d.mask;
                return NULL;
            }
    }
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(w);
    if (b != SDL_CONTROLLER_BUTTON_INVALID) {
        src->kind = JOY_NAMED_BUTTON;
        src->index = (u8)b;
        return NULL;
    }
    // A valid axis is still an error here, since it has no on or off state by itself; it is parsed
    // just to give a more helpful message.
    if (parse_axis(word, src))
        return "an axis needs a threshold here, such as axis2>50";
    return "unknown source";
}

// Commas and tabs count as blanks, so "a, start" and "a start" give the same two words. A blank
// value gives an empty list.
std::vector<std::string> words_of(const std::string &value)
{
    std::vector<std::string> words;
    std::string v = value;
    for (char &c : v)
        if (c == ',' || c == '\t')
            c = ' ';
    std::istringstream in(v);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// Needs at least one word, which parse_entry checks first. On an error the entry may be half
// filled; the caller then drops it.
const char *parse_stick(const std::vector<std::string> &words, JoyEntry *e)
{
    JoySource src;
    if (!parse_axis(words[0], &src))
        return "a stick needs an axis";
    e->sources.push_back(src);
    for (size_t i = 1; i < words.size(); i++) {
        // In hundredths of a percent: deadband=5 gives 500. It must stay below 10000, because
        // stick_value divides by 10000 - deadband. With 500, a reading of 5250 becomes 4750 *
        // 10000 / 9500 = 5000.
        s32 d;
        if (strcasecmp(words[i].c_str(), "invert") == 0)
            e->invert = 1;
        else if (strncasecmp(words[i].c_str(), "deadband=", 9) == 0 &&
                 EMU_ParsePercent(words[i].c_str() + 9, &d) && d >= 0 && d < 10000)
            e->deadband = (s16)d;
        else
            return "expected `invert` or `deadband=PERCENT` (0..99.99)";
    }
    return NULL;
}

const char *parse_switch(const std::vector<std::string> &words, JoyEntry *e)
{
    JoySource src;
    if (const char *err = parse_switch_source(words[0], &src))
        return err;
    e->sources.push_back(src);
    // A button or hat direction has compare 0 and so steps the switch at each press unless `hold`
    // follows. If both words are given, the last one wins.
    e->follow = src.compare != 0;  // a threshold follows the axis unless told to toggle
    for (size_t i = 1; i < words.size(); i++) {
        if (strcasecmp(words[i].c_str(), "toggle") == 0)
            e->follow = 0;
        else if (strcasecmp(words[i].c_str(), "hold") == 0)
            e->follow = 1;
        else
            return "expected `toggle` or `hold`";
    }
    return NULL;
}

const char *parse_button(const std::vector<std::string> &words, JoyEntry *e)
{
    // The sources are alternatives: the button is held while at least one of them is active.
    for (const std::string &w : words) {
        JoySource src;
        if (const char *err = parse_switch_source(w, &src))
            return err;
        e->sources.push_back(src);
    }
    return NULL;
}

// NULL when name = value is a mapping line, with the entry in *e.
const char *parse_entry(const std::string &name, const std::string &value, JoyEntry *e)
{
    std::vector<std::string> words = words_of(value);
    if (words.empty())
        return "missing source";
    // Not found is 0 for sticks and buttons but -1 for switches, whose index 0 is a real switch
    // (ELE DR).
    int stick = EMU_FindStick(name.c_str()), sw = EMU_FindSwitch(name.c_str());
    int button = EMU_FindButton(name.c_str());
    e->target_kind = stick ? JOYMAP_STICK : sw >= 0 ? JOYMAP_SWITCH : JOYMAP_BUTTON;
    e->target = stick ? stick : sw >= 0 ? sw : button;
    if (!stick && sw < 0 && !button)
        return "unknown stick, switch or button";
    // The entry stays without sources but is still stored, so it replaces an earlier line for the
    // same target; polling then leaves that target alone.
    if (words.size() == 1 && strcasecmp(words[0].c_str(), "none") == 0)
        return NULL;
    return stick ? parse_stick(words, e) : sw >= 0 ? parse_switch(words, e) : parse_button(words, e);
}

// One entry per target in a section: a later line takes the place of the earlier one instead of
// adding to it.
void put_entry(JoySection *s, const JoyEntry &e)
{
    for (JoyEntry &old : s->entries)
        if (old.target_kind == e.target_kind && old.target == e.target) {
            old = e;
            return;
        }
    s->entries.push_back(e);
}
}  // namespace

std::vector<JoySection> JOYMAP_Parse(const std::string &text)
{
    std::vector<JoySection> map;
    std::istringstream in(text);
    std::string line;
    // The largest size_t is never below map.size(), so the check for a value line refuses mappings
    // that come before the first section.
    size_t current = (size_t)-1;  // the section lines go to; none yet
    for (int lineno = 1; std::getline(in, line); lineno++) {
        std::string name, value;
        const char *err = NULL;
        // The blank is part of the match: a `;` directly after a word does not start a comment
        // here.
        size_t comment = line.find(" ;");
        if (comment != std::string::npos)
            line.erase(comment);
        switch (SETTINGS_SplitLine(line, &name, &value)) {
        case INI_BLANK: break;
        case INI_BAD: err = "expected [section] or NAME = SOURCE"; break;
        case INI_SECTION:  // a name seen before goes on with that section
            // When no name matches, the loop ends with current == map.size(), which is the index
            // the new section gets from push_back.
            for (current = 0; current < map.size(); current++)
                if (strcasecmp(map[current].name.c_str(), name.c_str()) == 0)
                    break;
            if (current == map.size())
                map.push_back(JoySection{name, {}});
            break;
        case INI_VALUE: {
            // A fresh entry for each line, stored only once it has parsed, so a bad line leaves an
            // earlier good one for the same target in force.
            JoyEntry e = JoyEntry();
            if (current >= map.size())
                err = "mapping outside a section";
            else if (!(err = parse_entry(name, value, &e)))
                put_entry(&map[current], e);
            break;
        }
        }
        if (err)
            CONSOLE_Printf("%s:%d: %s\n", JOYMAP_FILE, lineno, err);
    }
    return map;
}

// The result points into map and is valid only while map lives unchanged; plug_in copies the
// entries out of it.
const JoySection *JOYMAP_Select(const std::vector<JoySection> &map, const char *device_name,
                                int is_gamepad)
{
    // The outer loop runs over the names, so a section with the device's own name wins even if the
    // general one comes first in the file. A pad does not fall back to [joystick]; without a match
    // the result is NULL and the device moves nothing.
    const char *wanted[] = {device_name, is_gamepad ? "gamepad" : "joystick"};
    for (const char *w : wanted)
        for (const JoySection &s : map)
            if (strcasecmp(s.name.c_str(), w) == 0)
                return &s;
    return NULL;
}
