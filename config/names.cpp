/*
 * Turns the numbers stored in a model into the words its files use, and back again. Value words
 * come from fixed tables indexed by the stored number, while source and button names are found by
 * comparing text with each known name in turn. Sources go through mapstrcasecmp, which ignores
 * case and treats blank and underscore alike. The lookups for sources and buttons report an
 * unknown name on the console and return 0, so a bad line does not stop the reading.
 */
#include "config/names.h"
#include "core/console.h"
#include "mixer/inputs.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include <string.h>
#include <strings.h>

const char *const tx_stick_names[NUM_STICKS] = {"RIGHT_H", "LEFT_V", "RIGHT_V", "LEFT_H"};

// In these tables the position is the stored value and the text is what the files hold, so
// reordering or respelling an entry changes how existing files are read. Every position needs a
// word: a gap would be a null pointer, which CONFIG_FindWord would hand to strcasecmp.
const char *const MODEL_TYPE_VAL[2] = {"heli", "plane"};
const char *const MIXER_MUXTYPE_VAL[MUX_LAST] = {"replace", "multiply", "add", "max", "min", "delay"};
const char *const MIXER_CURVETYPE_VAL[CURVE_MAX + 1] = {
    "none", "fixed", "min/max", "zero/max", "greater-than-0", "less-than-0", "absval", "expo",
    "deadband", "3point", "5point", "7point", "9point", "11point", "13point"};
const char *const CHAN_TEMPLATE_VAL[MIXERTEMPLATE_MAX + 1] = {
    "none", "simple", "expo_dr", "complex", "cyclic1", "cyclic2", "cyclic3"};
const char *const TIMER_TYPE_VAL[TIMER_LAST] = {"stopwatch", "stop-prop", "countdown",
                                                       "cntdn-prop", "permanent"};
const char *const SAFETY_VAL[4] = {"none", "min", "zero", "max"};
const char *const PPMIN_MODE_VALUE[4] = {"none", "channel", "stick", "extend"};
const char *const MIXER_MODE_VAL[2] = {"Advanced", "Standard"};

int CONFIG_FindWord(const char *const *table, int count, const char *word)
{
    for (int i = 0; i < count; i++)
        if (strcasecmp(table[i], word) == 0)
            return i;
    return -1;
}

int mapstrcasecmp(const char *a, const char *b)
{
    for (;; a++, b++) {
        unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
        if (x == y) {
            if (!x)
                return 0;
            continue;
        }
        // Lower and upper case lie 32 apart: 'a' is 0x61 and 'A' is 0x41. The lower bound of 0x60
        // also stops a blank, 0x20, from matching the terminator, which would carry the loop past
        // the end of the string.
        if ((x > 0x60 && x - 32 == y) || (y > 0x60 && y - 32 == x))
            continue;
        if ((x == ' ' && y == '_') || (x == '_' && y == ' '))
            continue;
        return 1;
    }
}

// The names never change, so they are built once.
const char *CONFIG_SourceNameReal(unsigned src)
{
    // The table is static, so returned pointers stay valid and must not be freed. src is used as
    // an index unchecked and must not exceed NUM_SOURCES.
    static char names[NUM_SOURCES + 1][INPUT_NAME_LEN];
    static u8 built;
    if (!built) {
        for (unsigned i = 0; i <= NUM_SOURCES; i++)
            INPUT_SourceNameReal(names[i], i);
        built = 1;
    }
    return names[src];
}

u8 get_source(const char *section, const char *text)
{
    const char *name = text;
    u8 inv = 0;
    if (*name == '!') {
        inv = SRC_INVERT;
        name++;
    }
    // The first match wins, so a source name takes precedence over a stick name or alias spelled
    // the same.
    for (unsigned i = 0; i <= NUM_SOURCES; i++)
        if (mapstrcasecmp(CONFIG_SourceNameReal(i), name) == 0)
            return (u8)(i | inv);
    // Stick i is source i + 1: "!LEFT_V" matches index 1 and gives 2 with SRC_INVERT set.
    for (unsigned i = 0; i < NUM_STICKS; i++)
        if (mapstrcasecmp(tx_stick_names[i], name) == 0)
            return (u8)((i + 1) | inv);
    u8 src;
    const char *alias;
    for (unsigned i = 0; (alias = INPUT_MapSourceName(i, &src)) != NULL; i++)
        if (mapstrcasecmp(alias, name) == 0)
            return (u8)(src | inv);
    CONSOLE_Printf("%s: Could not parse Source %s\n", section, text);
    return 0;
}

u8 get_button(const char *section, const char *text)
{
    for (unsigned i = 0; i <= BUT_LAST; i++)
        if (strcasecmp(INPUT_ButtonName(i), text) == 0)
            return (u8)i;
    CONSOLE_Printf("%s: Could not parse Button %s\n", section, text);
    return 0;
}

static void store_list_value(void *target, int i, s32 v, int kind)
{
    // Signed bytes stop at -127, not -128, so the range is symmetric: -200 becomes -127. Kind 2 is
    // not clamped and keeps the low 16 bits.
    if (kind == 0)
        ((s8 *)target)[i] = (s8)(v < -127 ? -127 : v > 127 ? 127 : v);
    else if (kind == 1)
        ((u8 *)target)[i] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
    else
        ((s16 *)target)[i] = (s16)v;
}

int parse_int_list(const char *text, void *target, int max, int kind, const char **end)
{
    int count = 0;
    s32 value = 0;
    int neg = 0;
    const char *p = text;
    while (count < max) {
        char c = *p;
        // A number is stored only at a comma or the end of the text. So "5,,7" gives 5, 0, 7 and
        // an empty text gives a single 0, while in "12,34x" the x ends the reading and only 12 is
        // stored.
        if (c == ',' || c == '\0') {
            store_list_value(target, count++, neg ? -value : value, kind);
            value = 0;
            neg = 0;
            if (c == '\0')
                break;
        } else if (c == '-') {
            neg = 1;
        } else if (c >= '0' && c <= '9') {
            // The largest value that still grows is 99999999, giving at most 999999999, which fits
            // in 32 bits. Further digits are dropped.
            if (value < 100000000)  // large enough for every field, small enough not to overflow
                value = value * 10 + (c - '0');
        } else {
            break;
        }
        p++;
    }
    if (end)
        *end = p;
    return count;
}

int CONFIG_ModelTelemLayout(void)
{
    return Model.protocol == PROTOCOL_DSM2 || Model.protocol == PROTOCOL_DSMX ? TELEM_DSM : TELEM_DEVO;
}

const char *CONFIG_TelemShortName(char *buf, int n, int layout)
{
    return TELEMETRY_LayoutShortName(buf, n, layout);
}
const char *CONFIG_TelemName(char *buf, int n, int layout) { return TELEMETRY_LayoutName(buf, n, layout); }
