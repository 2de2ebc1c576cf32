// Source and button names, switch helpers.
#include "mixer/inputs.h"
#include "core/model.h"
#include <stdio.h>
#include <string.h>

// Physical inputs 1..12: name and switch position (-1 for the sticks).
static const struct {
    // Neighbouring entries with the same name form one switch. INPUT_NumSwitchPos relies on that,
    // so a switch's positions must stay adjacent and ascending.
    const char *name;
    s8 pos;
} inputs[NUM_INPUTS] = {
    {"AIL", -1}, {"ELE", -1}, {"THR", -1}, {"RUD", -1},
    {"HOLD", 0}, {"HOLD", 1}, {"AIL DR", 0}, {"AIL DR", 1},
    {"ELE DR", 0}, {"ELE DR", 1}, {"FMODE", 0}, {"FMODE", 1},
};

static const char *const button_names[NUM_TX_BUTTONS + 1] = {
    "None", "TRIMLV-", "TRIMLV+", "TRIMRV-", "TRIMRV+", "TRIMLH-", "TRIMLH+",
    "TRIMRH-", "TRIMRH+", "Left", "Right", "Down", "Up", "Enter", "Exit",
};

// Names other transmitters give their switches, mapped onto this one's.
static const struct {
    const char *name;
    // Source number counted from 1, so 5 and 6 are HOLD 0 and 1, and 11 and 12 are FMODE 0 and 1.
    u8 src;
} aliases[] = {
    {"DR", 6}, {"RUD DR", 6}, {"ELE_DR", 6}, {"AIL_DR", 6}, {"GEAR", 6},
    {"RUD DR0", 5}, {"RUD DR1", 6}, {"ELE DR0", 5}, {"ELE DR1", 6},
    {"AIL DR0", 5}, {"AIL DR1", 6}, {"FMODE2", 12}, {"MIX0", 11}, {"MIX1", 12},
    {"GEAR0", 5}, {"GEAR1", 6}, {"MIX2", 12},
};

// Common worker of the four public name functions. The ranges are tested in ascending order, so
// each branch needs only its upper bound. buf must hold INPUT_NAME_LEN bytes.
static const char *source_name(char *buf, unsigned src, int show_pos, int user_names)
{
    const char *inv = (src & SRC_INVERT) ? "!" : "";
    unsigned b = SRC_NUM(src);
    if (b == SRC_NONE) {
        strcpy(buf, "None");
    } else if (b <= NUM_INPUTS) {
        // Source 5 becomes "HOLD0" with show_pos and "HOLD" without; sticks have position -1 and
        // get no digit.
        if (show_pos && inputs[b - 1].pos >= 0)
            snprintf(buf, INPUT_NAME_LEN, "%s%s%d", inv, inputs[b - 1].name, inputs[b - 1].pos);
        else
            snprintf(buf, INPUT_NAME_LEN, "%s%s", inv, inputs[b - 1].name);
    } else if (b < SRC_VIRT1) {
        snprintf(buf, INPUT_NAME_LEN, "%sCh%u", inv, b - SRC_CH1 + 1);
    } else if (b < SRC_PPM1) {
        const char *name = Model.virtname[b - SRC_VIRT1];
        // An empty user name falls back to "Virt" and the number.
        if (user_names && name[0])
            snprintf(buf, INPUT_NAME_LEN, "%s%.9s", inv, name);
        else
            snprintf(buf, INPUT_NAME_LEN, "%sVirt%u", inv, b - SRC_VIRT1 + 1);
    } else {
        snprintf(buf, INPUT_NAME_LEN, "%sPPM%u", inv, b - SRC_PPM1 + 1);
    }
    return buf;
}

const char *INPUT_SourceName(char *buf, unsigned src) { return source_name(buf, src, 1, 1); }
const char *INPUT_SourceNameReal(char *buf, unsigned src) { return source_name(buf, src, 1, 0); }
const char *INPUT_SourceNameAbbrevSwitch(char *buf, unsigned src)
{
    return source_name(buf, src, 0, 1);
}
const char *INPUT_SourceNameAbbrevSwitchReal(char *buf, unsigned src)
{
    return source_name(buf, src, 0, 0);
}

int INPUT_SwitchPos(unsigned src)
{
    unsigned b = SRC_NUM(src);
    if (b < 1 || b > NUM_INPUTS)
        return -1;
    return inputs[b - 1].pos;
}

// Walks to the last entry with the same name and adds one to its position. Sources 5 and 6 both
// end at HOLD 1 and give 2.
unsigned INPUT_NumSwitchPos(unsigned src)
{
    if (INPUT_SwitchPos(src) < 0)
        return 0;
    unsigned i = SRC_NUM(src) - 1;
    while (i + 1 < NUM_INPUTS && strcmp(inputs[i + 1].name, inputs[i].name) == 0)
        i++;
    return inputs[i].pos + 1;
}

// Subtracting from src itself keeps the inversion bit.
unsigned INPUT_GetFirstSwitch(unsigned src)
{
    int pos = INPUT_SwitchPos(src);
    return pos > 0 ? src - pos : src;
}

// Stepping up from 5 to 6 gives 5 + 2 = 7, the next switch; stepping down from 7 to 6 gives 5.
unsigned INPUT_GetAbbrevSource(unsigned old_src, unsigned new_src, int dir)
{
    if (new_src == old_src || new_src == 0)
        return new_src;
    if (INPUT_SwitchPos(new_src) > 0) {
        unsigned first = INPUT_GetFirstSwitch(new_src);
        return dir <= 0 ? first : first + INPUT_NumSwitchPos(first);
    }
    return new_src;
}

// Callers can count i up until NULL comes back; *out is then left alone.
const char *INPUT_MapSourceName(unsigned i, u8 *out)
{
    if (i >= ARRAY_SIZE(aliases))
        return NULL;
    *out = aliases[i].src;
    return aliases[i].name;
}

const char *INPUT_ButtonName(unsigned button)
{
    // The bound is inclusive because entry 0 is "None" and the buttons start at 1.
    return button <= NUM_TX_BUTTONS ? button_names[button] : "";
}
