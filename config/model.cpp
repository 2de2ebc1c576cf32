// Model file reader and writer.
#include "config/model.h"
#include "config/ini.h"
#include "config/layout.h"
#include "config/safe_file.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/util.h"
#include "mixer/curves.h"
#include "mixer/inputs.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "mixer/trims.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <ctype.h>
#include <string.h>
#include <strings.h>

// Physical stick names 1..4, as the trim sections write them.
static const char *const tx_stick_names[NUM_STICKS] = {"RIGHT_H", "LEFT_V", "RIGHT_V", "LEFT_H"};

static u32 crc32;  // CRC of Model at the end of the last read, before the default name
static u8 loaded;  // 1 once a model was read: before that Model holds nothing to save

// Keys and section names.
static const char MODEL_NAME[] = "name";
static const char MODEL_ICON[] = "icon";
static const char MODEL_TYPE[] = "type";
static const char MODEL_TEMPLATE[] = "template";
static const char MODEL_AUTOMAP[] = "automap";
static const char MODEL_MIXERMODE[] = "mixermode";
static const char PERMANENT_TIMER[] = "permanent_timer";
static const char SECTION_RADIO[] = "radio";
static const char RADIO_PROTOCOL[] = "protocol";
static const char RADIO_NUM_CHANNELS[] = "num_channels";
static const char RADIO_FIXED_ID[] = "fixed_id";
static const char RADIO_TX_POWER[] = "tx_power";
static const char SECTION_PROTO_OPTS[] = "protocol_opts";
static const char SECTION_MIXER[] = "mixer";
static const char MIXER_SOURCE[] = "src";
static const char MIXER_DEST[] = "dest";
static const char MIXER_SWITCH[] = "switch";
static const char MIXER_SCALAR[] = "scalar";
static const char MIXER_OFFSET[] = "offset";
static const char MIXER_USETRIM[] = "usetrim";
static const char MIXER_MUXTYPE[] = "muxtype";
static const char MIXER_CURVETYPE[] = "curvetype";
static const char MIXER_CURVE_POINTS[] = "points";
static const char MIXER_CURVE_SMOOTH[] = "smooth";
static const char SECTION_CHANNEL[] = "channel";
static const char CHAN_LIMIT_REVERSE[] = "reverse";
static const char CHAN_LIMIT_SAFETYSW[] = "safetysw";
static const char CHAN_LIMIT_SAFETYVAL[] = "safetyval";
static const char CHAN_LIMIT_FAILSAFE[] = "failsafe";
static const char CHAN_LIMIT_MAX[] = "max";
static const char CHAN_LIMIT_MIN[] = "min";
static const char CHAN_LIMIT_SPEED[] = "speed";
static const char CHAN_SUBTRIM[] = "subtrim";
static const char CHAN_SCALAR_NEG[] = "scalar-";
static const char SECTION_VIRTCHAN[] = "virtchan";
static const char SECTION_PPMIN[] = "ppm-in";
static const char PPMIN_MAP[] = "map";
static const char PPMIN_MODE[] = "mode";
static const char PPMIN_CENTERPW[] = "centerpw";
static const char PPMIN_DELTAPW[] = "deltapw";
static const char SECTION_TRIM[] = "trim";
static const char TRIM_SOURCE[] = "src";
static const char TRIM_SWITCH[] = "switch";
static const char TRIM_POS[] = "pos";
static const char TRIM_NEG[] = "neg";
static const char TRIM_STEP[] = "step";
static const char TRIM_VALUE[] = "value";
static const char SECTION_SWASH[] = "swash";
static const char SWASH_TYPE[] = "type";
static const char SWASH_AIL_INV[] = "ail_inv";
static const char SWASH_ELE_INV[] = "ele_inv";
static const char SWASH_COL_INV[] = "col_inv";
static const char SWASH_AILMIX[] = "ail_mix";
static const char SWASH_ELEMIX[] = "ele_mix";
static const char SWASH_COLMIX[] = "col_mix";
static const char SECTION_TIMER[] = "timer";
static const char TIMER_TYPE[] = "type";
static const char TIMER_SOURCE[] = "src";
static const char TIMER_RESETSRC[] = "resetsrc";
static const char TIMER_TIME[] = "time";
static const char TIMER_VAL[] = "val";
static const char SECTION_SAFETY[] = "safety";
static const char SECTION_TELEMALARM[] = "telemalarm";
static const char TELEM_SRC[] = "source";
static const char TELEM_ABOVE[] = "above";
static const char TELEM_VALUE[] = "value";

// Value words; the index is the stored value.
static const char *const MODEL_TYPE_VAL[] = {"heli", "plane"};
static const char *const MIXER_MUXTYPE_VAL[MUX_LAST] = {"replace", "multiply", "add", "max", "min", "delay"};
static const char *const MIXER_CURVETYPE_VAL[CURVE_MAX + 1] = {
    "none", "fixed", "min/max", "zero/max", "greater-than-0", "less-than-0", "absval", "expo",
    "deadband", "3point", "5point", "7point", "9point", "11point", "13point"};
static const char *const CHAN_TEMPLATE_VAL[MIXERTEMPLATE_MAX + 1] = {
    "none", "simple", "expo_dr", "complex", "cyclic1", "cyclic2", "cyclic3"};
static const char *const TIMER_TYPE_VAL[TIMER_LAST] = {"stopwatch", "stop-prop", "countdown",
                                                       "cntdn-prop", "permanent"};
static const char *const SAFETY_VAL[] = {"none", "min", "zero", "max"};
static const char *const PPMIN_MODE_VALUE[] = {"none", "channel", "stick", "extend"};
static const char *const MIXER_MODE_VAL[] = {"Advanced", "Standard"};

#define WORD(table, i) ((unsigned)(i) < ARRAY_SIZE(table) ? (table)[i] : "")

// Index of word in table (strcasecmp), -1 if absent.
static int find_word(const char *const *table, int count, const char *word)
{
    for (int i = 0; i < count; i++)
        if (strcasecmp(table[i], word) == 0)
            return i;
    return -1;
}
#define FIND_WORD(table, word) find_word(table, ARRAY_SIZE(table), word)

static void copy_text(char *dest, size_t size, const char *src)
{
    strncpy(dest, src, size - 1);
    dest[size - 1] = '\0';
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
        if ((x > 0x60 && x - 32 == y) || (y > 0x60 && y - 32 == x))
            continue;
        if ((x == ' ' && y == '_') || (x == '_' && y == ' '))
            continue;
        return 1;
    }
}

// The unabbreviated names of sources 0..42; they never change, so they are built once.
static const char *source_name_real(unsigned src)
{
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
    for (unsigned i = 0; i <= NUM_SOURCES; i++)
        if (mapstrcasecmp(source_name_real(i), name) == 0)
            return (u8)(i | inv);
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
        if (c == ',' || c == '\0') {
            store_list_value(target, count++, neg ? -value : value, kind);
            value = 0;
            neg = 0;
            if (c == '\0')
                break;
        } else if (c == '-') {
            neg = 1;
        } else if (c >= '0' && c <= '9') {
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

// The names come from the telemetry module, which answers for its current layout.
static const char *telem_name(char *buf, int n, int layout, int short_name)
{
    int saved = TELEMETRY_Type();
    TELEMETRY_SetType(layout);
    const char *name = short_name ? TELEMETRY_ShortName(buf, n) : TELEMETRY_Name(buf, n);
    TELEMETRY_SetType(saved);
    return name;
}
const char *CONFIG_TelemShortName(char *buf, int n, int layout) { return telem_name(buf, n, layout, 1); }
const char *CONFIG_TelemName(char *buf, int n, int layout) { return telem_name(buf, n, layout, 0); }

const char *CONFIG_ParseIconName(char *buffer, const char *name)
{
    snprintf(buffer, sizeof(Model.icon), "%s%.*s", MODEL_ICON_PREFIX,
             (int)(sizeof(Model.icon) - sizeof(MODEL_ICON_PREFIX)), name);
    return buffer;
}

const char *CONFIG_GetIcon(enum ModelType type)
{
    return type == MODELTYPE_PLANE ? "modelico/plane.bmp" : "modelico/heli.bmp";
}

const char *CONFIG_GetCurrentIcon(void)
{
    return Model.icon[0] ? Model.icon : CONFIG_GetIcon(Model.type);
}

enum ModelType CONFIG_ParseModelType(const char *text)
{
    int i = FIND_WORD(MODEL_TYPE_VAL, text);
    if (i < 0) {
        CONSOLE_Printf("Unknown model type: %s\n", text);
        return MODELTYPE_HELI;
    }
    return (enum ModelType)i;
}

u8 CONFIG_GetCurrentModel(void)
{
    return Transmitter.current_model;
}

const char *CONFIG_ModelFile(char *buf, u8 model_num)
{
    if (model_num)
        sprintf(buf, "models/model%d.ini", model_num);
    else
        strcpy(buf, "models/default.ini");
    return buf;
}

void CONFIG_ModelReadStart(struct ModelReadCtx *ctx)
{
    ctx->auto_map = 0;
    ctx->mixer = -1;
}

/* ---- reading ---- */

// Number after a section prefix; the section's messages for 0 (or negative: no such
// number either) and for numbers above max. Returns the 1-based number, 0 for a rejected
// line (*result 0) or an ignored one (*result 1).
static int section_number(const char *section, size_t prefix, int max, const char *unknown_fmt,
                          const char *only_fmt, int *result)
{
    s32 n = ini_atoi(section + prefix);
    if (n <= 0) {
        CONSOLE_Printf(unknown_fmt, section);
        *result = 0;
        return 0;
    }
    if (n > max) {
        if (only_fmt)
            CONSOLE_Printf(only_fmt, section, max);
        *result = 1;
        return 0;
    }
    return n;
}

static int prefix_is(const char *section, const char *prefix)
{
    return strncasecmp(section, prefix, strlen(prefix)) == 0;
}

static int unnamed_key(struct ModelReadCtx *ctx, const char *name, const char *value)
{
    struct Model *m = &Model;
    if (!strcasecmp(name, MODEL_NAME)) {
        copy_text(m->name, sizeof(m->name), value);
    } else if (!strcasecmp(name, MODEL_TEMPLATE)) {
        // the template's title, read by the load page
    } else if (!strcasecmp(name, MODEL_ICON)) {
        CONFIG_ParseIconName(m->icon, value);
    } else if (!strcasecmp(name, PERMANENT_TIMER)) {
        m->permanent_timer = (u32)ini_atoi(value);
    } else if (!strcasecmp(name, MODEL_TYPE)) {
        int i = FIND_WORD(MODEL_TYPE_VAL, value);
        if (i < 0) {
            CONSOLE_Printf("Unknown model type: %s\n", value);
            return 0;
        }
        m->type = (enum ModelType)i;
    } else if (!strcasecmp(name, MODEL_AUTOMAP)) {
        ctx->auto_map = (u8)ini_atoi(value);
    } else if (!strcasecmp(name, MODEL_MIXERMODE)) {
        if (!strcmp(value, "0") || !strcmp(value, "1")) {
            m->mixer_mode = (enum MixerMode)(value[0] - '0');
        } else {
            int i = FIND_WORD(MIXER_MODE_VAL, value);
            if (i >= 0)
                m->mixer_mode = (enum MixerMode)i;
        }
    } else {
        return -2;  // falls through to the unknown-section message
    }
    return 1;
}

static int radio_key(const char *name, const char *value)
{
    if (!strcasecmp(name, RADIO_PROTOCOL)) {
        int i = find_word(ProtocolNames, PROTOCOL_COUNT, value);
        if (i < 0) {
            CONSOLE_Printf("Unknown protocol: %s\n", value);
            return 1;
        }
        Model.protocol = (enum Protocol)i;
        PROTOCOL_Load();
    } else if (!strcasecmp(name, RADIO_NUM_CHANNELS)) {
        Model.num_channels = (u8)ini_atoi(value);
    } else if (!strcasecmp(name, RADIO_FIXED_ID)) {
        Model.fixed_id = (u32)ini_atoi(value);
    } else if (!strcasecmp(name, RADIO_TX_POWER)) {
        int i = find_word(RADIO_TX_POWER_VAL, TXPOWER_LAST, value);
        if (i < 0)
            CONSOLE_Printf("Unknown Tx power: %s\n", value);
        else
            Model.tx_power = (enum TxPower)i;
    } else {
        CONSOLE_Printf("Unknown Radio Key: %s\n", name);
        return 0;
    }
    return 1;
}

static int proto_opts_key(const char *name, const char *value)
{
    const char *const *opts = PROTOCOL_GetOptions();
    if (!opts)
        return 1;
    const char *opt;
    const char *const *values;
    for (int i = 0; (opt = PROTOCOL_OptionName(opts, i, &values)) != NULL; i++) {
        if (mapstrcasecmp(opt, name) != 0)
            continue;
        struct ProtoOptionRange range;
        if (PROTOCOL_OptionRange(opts, i, &range) && range.numeric) {
            Model.proto_opts[i] = (s16)ini_atoi(value);
            return 1;
        }
        for (int j = 0; values[j]; j++) {
            if (mapstrcasecmp(values[j], value) == 0) {
                Model.proto_opts[i] = (s16)j;
                return 1;
            }
        }
        CONSOLE_Printf("Unknown protocol option '%s' for '%s'\n", value, name);
        return 1;
    }
    return 0;
}

static int mixer_key(struct ModelReadCtx *ctx, const char *section, const char *name, const char *value)
{
    if (!strcasecmp(name, MIXER_SOURCE)) {
        ctx->mixer = -1;  // keys of a mixer that found no slot go nowhere
        for (int i = 0; i < NUM_MIXERS; i++) {
            if (SRC_NUM(Model.mixers[i].src) == 0) {
                ctx->mixer = i;
                break;
            }
        }
        if (ctx->mixer < 0) {
            CONSOLE_Printf("%s: Only %d mixers are supported\n", section, NUM_MIXERS);
            return 1;
        }
        Model.mixers[ctx->mixer].src = get_source(section, value);
        return 1;
    }
    if (ctx->mixer < 0)
        return 1;  // no mixer started yet
    struct Mixer *m = &Model.mixers[ctx->mixer];
    int i;
    if (!strcasecmp(name, MIXER_DEST)) {
        m->dest = (u8)(get_source(section, value) - SRC_CH1);
    } else if (!strcasecmp(name, MIXER_SWITCH)) {
        m->sw = get_source(section, value);
    } else if (!strcasecmp(name, MIXER_SCALAR)) {
        m->scalar = (s8)ini_atoi(value);
    } else if (!strcasecmp(name, MIXER_OFFSET)) {
        m->offset = (s8)ini_atoi(value);
    } else if (!strcasecmp(name, MIXER_USETRIM)) {
        m->usetrim = ini_atoi(value) ? 1 : 0;
    } else if (!strcasecmp(name, MIXER_MUXTYPE)) {
        if ((i = FIND_WORD(MIXER_MUXTYPE_VAL, value)) < 0)
            CONSOLE_Printf("%s: Unknown Mux type: %s\n", section, value);
        else
            m->muxtype = i;
    } else if (!strcasecmp(name, MIXER_CURVETYPE)) {
        if ((i = FIND_WORD(MIXER_CURVETYPE_VAL, value)) < 0)
            CONSOLE_Printf("%s: Unknown Curve type: %s\n", section, value);
        else
            m->curve.type = i;
    } else if (!strcasecmp(name, MIXER_CURVE_POINTS)) {
        parse_int_list(value, m->curve.points, MAX_POINTS, 0);
    } else if (!strcasecmp(name, MIXER_CURVE_SMOOTH)) {
        m->curve.smooth = ini_atoi(value) ? 1 : 0;
    } else {
        CONSOLE_Printf("%s: Couldn't parse key: %s\n", section, name);
        return 0;
    }
    return 1;
}

static int template_value(const char *section, const char *value, u8 *tmpl)
{
    int i = FIND_WORD(CHAN_TEMPLATE_VAL, value);
    if (i < 0)
        CONSOLE_Printf("%s: Unknown template: %s\n", section, value);
    else
        *tmpl = (u8)i;
    return 1;
}

static int channel_key(const char *section, const char *name, const char *value)
{
    int result;
    int n = section_number(section, strlen(SECTION_CHANNEL), NUM_OUT_CHANNELS, "Unknown Channel: %s\n",
                           "%s: Only %d channels are supported\n", &result);
    if (!n)
        return result;
    struct Limit *l = &Model.limits[n - 1];
    s32 v = ini_atoi(value);
    if (!strcasecmp(name, CHAN_LIMIT_REVERSE)) {
        l->flags = v ? (l->flags | CH_REVERSE) : (l->flags & ~CH_REVERSE);
    } else if (!strcasecmp(name, CHAN_LIMIT_FAILSAFE)) {
        if (!strcasecmp(value, "off")) {
            l->flags &= ~CH_FAILSAFE_EN;
        } else {
            l->failsafe = (s8)v;
            l->flags |= CH_FAILSAFE_EN;
        }
    } else if (!strcasecmp(name, CHAN_LIMIT_SAFETYSW)) {
        l->safetysw = get_source(section, value);
    } else if (!strcasecmp(name, CHAN_LIMIT_SAFETYVAL)) {
        l->safetyval = (s16)v;
    } else if (!strcasecmp(name, CHAN_LIMIT_MAX)) {
        l->max = (u8)v;
    } else if (!strcasecmp(name, CHAN_LIMIT_MIN)) {
        l->min = (u8)-v;
    } else if (!strcasecmp(name, CHAN_LIMIT_SPEED)) {
        l->speed = (u8)v;
    } else if (!strcasecmp(name, MIXER_SCALAR)) {
        l->servoscale = (u8)v;
    } else if (!strcasecmp(name, CHAN_SCALAR_NEG)) {
        l->servoscale_neg = (u8)v;
    } else if (!strcasecmp(name, CHAN_SUBTRIM)) {
        l->subtrim = (s16)v;
    } else if (!strcasecmp(name, MODEL_TEMPLATE)) {
        return template_value(section, value, &Model.templates[n - 1]);
    } else {
        CONSOLE_Printf("%s: Unknown key: %s\n", section, name);
        return 0;
    }
    return 1;
}

static int virtchan_key(const char *section, const char *name, const char *value)
{
    int result;
    int n = section_number(section, strlen(SECTION_VIRTCHAN), NUM_VIRT_CHANNELS,
                           "Unknown Virtual Channel: %s\n", "%s: Only %d virtual channels are supported\n",
                           &result);
    if (!n)
        return result;
    if (!strcasecmp(name, MODEL_TEMPLATE))
        return template_value(section, value, &Model.templates[NUM_OUT_CHANNELS + n - 1]);
    if (!strcasecmp(name, MODEL_NAME)) {
        copy_text(Model.virtname[n - 1], sizeof(Model.virtname[0]), value);
        return 1;
    }
    CONSOLE_Printf("%s: Unknown key: %s\n", section, name);
    return 0;
}

static int trim_key(const char *section, const char *name, const char *value)
{
    int result;
    int n = section_number(section, strlen(SECTION_TRIM), NUM_TRIMS, "Unknown Trim: %s\n",
                           "%s: Only %d trims are supported\n", &result);
    if (!n)
        return result;
    struct Trim *t = &Model.trims[n - 1];
    if (!strcasecmp(name, TRIM_SOURCE)) {
        t->src = get_source(section, value);
    } else if (!strcasecmp(name, TRIM_SWITCH)) {
        char buf[INPUT_NAME_LEN];
        for (unsigned i = 0; i <= NUM_SOURCES; i++) {
            if (mapstrcasecmp(INPUT_SourceNameAbbrevSwitchReal(buf, i), value) == 0) {
                t->sw = (u8)i;
                break;
            }
        }
    } else if (!strcasecmp(name, TRIM_POS)) {
        t->pos = get_button(section, value);
    } else if (!strcasecmp(name, TRIM_NEG)) {
        t->neg = get_button(section, value);
    } else if (!strcasecmp(name, TRIM_STEP)) {
        t->step = (u8)ini_atoi(value);
    } else if (!strcasecmp(name, TRIM_VALUE)) {
        parse_int_list(value, t->value, 3, 0);
    } else {
        CONSOLE_Printf("%s: Unknown trim setting: %s\n", section, name);
        return 0;
    }
    return 1;
}

// -2: the key falls through to the unknown-section message.
static int swash_key(const char *section, const char *name, const char *value)
{
    static const char *const inv_keys[3] = {SWASH_ELE_INV, SWASH_AIL_INV, SWASH_COL_INV};
    static const char *const mix_keys[3] = {SWASH_AILMIX, SWASH_ELEMIX, SWASH_COLMIX};
    if (!strcasecmp(name, SWASH_TYPE)) {
        for (int i = 0; i < SWASH_TYPE_LAST; i++) {
            if (!strcasecmp(MIXER_SwashType(i), value)) {
                Model.swash_type = (enum SwashType)i;
                return 1;
            }
        }
        CONSOLE_Printf("%s: Unknown swash_type: %s\n", section, value);
        return 1;
    }
    for (int i = 0; i < 3; i++) {
        if (!strcasecmp(name, inv_keys[i])) {
            if (ini_atoi(value))
                Model.swash_invert |= 1 << i;
            return 1;
        }
        if (!strcasecmp(name, mix_keys[i])) {
            Model.swashmix[i] = (u8)ini_atoi(value);
            return 1;
        }
    }
    return -2;
}

static int timer_key(const char *section, const char *name, const char *value)
{
    int result;
    int n = section_number(section, strlen(SECTION_TIMER), NUM_TIMERS, "Unknown Timer: %s\n",
                           "%s: Only %d timers are supported\n", &result);
    if (!n)
        return result;
    struct Timer *t = &Model.timer[n - 1];
    if (!strcasecmp(name, TIMER_TYPE)) {
        int i = FIND_WORD(TIMER_TYPE_VAL, value);
        if (i < 0)
            CONSOLE_Printf("%s: Unknown timer type: %s\n", section, value);
        else
            t->type = (enum TimerType)i;
    } else if (!strcasecmp(name, TIMER_SOURCE)) {
        t->src = get_source(section, value);
    } else if (!strcasecmp(name, TIMER_RESETSRC)) {
        t->resetsrc = get_source(section, value);
    } else if (!strcasecmp(name, TIMER_TIME)) {
        t->timer = (u16)ini_atoi(value);
    } else if (!strcasecmp(name, TIMER_VAL)) {
        t->val = (u32)ini_atoi(value);
    } else {
        return -2;
    }
    return 1;
}

static int telemalarm_key(const char *section, const char *name, const char *value)
{
    int result;
    int n = section_number(section, strlen(SECTION_TELEMALARM), NUM_TELEM_ALARMS,
                           "Unknown Telem-alarm: %s\n", NULL, &result);
    if (!n)
        return result;
    if (!strcasecmp(name, TELEM_SRC)) {
        int layout = CONFIG_ModelTelemLayout();
        int last = layout == TELEM_DSM ? (int)TELEM_GPS_LAT : (int)TELEM_DSM_LAST;
        char buf[24];
        for (int i = 1; i <= last; i++) {
            const char *short_name = CONFIG_TelemShortName(buf, i, layout);
            if (short_name[0] && !strcasecmp(short_name, value)) {
                Model.telem_alarm[n - 1] = (u8)i;
                return 1;
            }
        }
        CONSOLE_Printf("%s: Unknown telemetry src: %s\n", section, value);
        return 0;
    }
    if (!strcasecmp(name, TELEM_ABOVE)) {
        if (ini_atoi(value))
            Model.telem_flags |= 1 << (n - 1);
        else
            Model.telem_flags &= ~(1 << (n - 1));
        return 1;
    }
    if (!strcasecmp(name, TELEM_VALUE)) {
        Model.telem_alarm_val[n - 1] = (u16)ini_atoi(value);
        return 1;
    }
    return -2;
}

static int safety_key(const char *section, const char *name, const char *value)
{
    u8 src = strcasecmp(name, "auto") == 0 ? 0 : get_source(section, name);
    if (src == 0 && strcasecmp(name, "auto") != 0)
        return -2;
    int i = FIND_WORD(SAFETY_VAL, value);
    if (i < 0)
        return -2;
    Model.safety[SRC_NUM(src)] = (u8)i;  // an inverted name counts as the plain source
    return 1;
}

static int ppmin_key(const char *section, const char *name, const char *value)
{
    if (!strcasecmp(name, RADIO_NUM_CHANNELS)) {
        Model.num_ppmin_channels = (u8)ini_atoi(value);  // 6-bit field: never reaches the mode
    } else if (!strcasecmp(name, PPMIN_MODE)) {
        for (unsigned i = 0; i < ARRAY_SIZE(PPMIN_MODE_VALUE); i++)
            if (!mapstrcasecmp(PPMIN_MODE_VALUE[i], value))
                Model.ppmin_mode = i;
    } else if (!strcasecmp(name, PPMIN_CENTERPW)) {
        Model.ppmin_centerpw = (u16)ini_atoi(value);
    } else if (!strcasecmp(name, PPMIN_DELTAPW)) {
        Model.ppmin_deltapw = (u16)ini_atoi(value);
    } else if (!strncasecmp(name, PPMIN_MAP, strlen(PPMIN_MAP))) {
        s32 n = ini_atoi(name + strlen(PPMIN_MAP));
        if (n < 1 || n > MAX_PPM_IN_CHANNELS)
            return 1;
        u8 src = get_source(section, value);
        if (Model.ppmin_mode == PPM_IN_TRAIN1)
            Model.ppm_map[n - 1] = src > NUM_INPUTS ? (s8)(src - SRC_CH1) : -1;
        else
            Model.ppm_map[n - 1] = (s8)src;
    } else if (!strcasecmp(name, MIXER_SWITCH)) {
        Model.ppmin_switch = get_source(section, value);
    } else {
        return -2;
    }
    return 1;
}

int CONFIG_ModelIniHandler(void *user, const char *section, const char *name, const char *value)
{
    struct ModelReadCtx *ctx = (struct ModelReadCtx *)user;
    int result = -2;  // -2: not taken by any section
    if (section[0] == '\0')
        result = unnamed_key(ctx, name, value);
    else if (!strcasecmp(section, SECTION_RADIO))
        return radio_key(name, value);
    else if (!strcasecmp(section, SECTION_PROTO_OPTS))
        return proto_opts_key(name, value);
    else if (prefix_is(section, SECTION_MIXER))
        return mixer_key(ctx, section, name, value);
    else if (prefix_is(section, SECTION_CHANNEL))
        return channel_key(section, name, value);
    else if (prefix_is(section, SECTION_VIRTCHAN))
        return virtchan_key(section, name, value);
    else if (prefix_is(section, SECTION_TRIM))
        return trim_key(section, name, value);
    else if (!strcasecmp(section, SECTION_SWASH))
        result = swash_key(section, name, value);
    else if (prefix_is(section, SECTION_TIMER))
        result = timer_key(section, name, value);
    else if (prefix_is(section, SECTION_TELEMALARM))
        result = telemalarm_key(section, name, value);
    else if (prefix_is(section, SECTION_SAFETY))
        result = safety_key(section, name, value);
    else if (prefix_is(section, "gui-"))
        return layout_ini_handler(user, section, name, value);
    else if (!strcasecmp(section, SECTION_PPMIN))
        result = ppmin_key(section, name, value);
    if (result != -2)
        return result;
    CONSOLE_Printf("Unknown Section: '%s'\n", section);
    return 0;
}

u8 CONFIG_ReadModel(u8 model_num)
{
    char file[24];
    struct ModelReadCtx ctx;
    crc32 = 0;
    Transmitter.current_model = model_num;
    clear_model(1);
    CONFIG_ModelReadStart(&ctx);
    CONFIG_ModelFile(file, model_num);
    if (CONFIG_IniParse(file, CONFIG_ModelIniHandler, &ctx))
        CONSOLE_Printf("Failed to parse Model file: %s\n", file);
    if (Model.pagecfg[0].y == 0)
        CONFIG_ReadLayout("layout/default.ini");
    if (!PROTOCOL_HasPowerAmp(Model.protocol))
        Model.tx_power = TXPOWER_150mW;
    MIXER_SetMixers(NULL, 0);
    if (ctx.auto_map)
        MIXER_AdjustForProtocol();
    TIMER_Init();
    MIXER_RegisterTrimButtons();
    crc32 = Crc(&Model, sizeof(Model));
    loaded = 1;
    if (Model.name[0] == '\0')
        snprintf(Model.name, sizeof(Model.name), "Model%d", model_num);
    if (Model.ppmin_mode)
        PPMin_Start();
    else
        PPMin_Stop();
    STDMIXER_Preset();
    return 1;
}

void CONFIG_ResetModel(void)
{
    u8 model_num = Transmitter.current_model;
    CONFIG_ReadModel(0);
    Transmitter.current_model = model_num;
    snprintf(Model.name, sizeof(Model.name), "Model%d", model_num);
}

/* ---- writing ---- */

static void write_word(FILE *fh, const char *key, const char *word) { fprintf(fh, "%s=%s\n", key, word); }
static void write_int(FILE *fh, const char *key, int value) { fprintf(fh, "%s=%d\n", key, value); }
// A text field of the record: never read past the field, even when it lacks its terminator.
static void write_text(FILE *fh, const char *key, const char *text, size_t size)
{
    fprintf(fh, "%s=%.*s\n", key, (int)strnlen(text, size - 1), text);
}
static void write_source(FILE *fh, const char *key, u8 src)
{
    char buf[INPUT_NAME_LEN];
    write_word(fh, key, INPUT_SourceNameReal(buf, src));
}

static void write_mixer(FILE *fh, const struct Mixer *m)
{
    fprintf(fh, "[%s]\n", SECTION_MIXER);
    write_source(fh, MIXER_SOURCE, m->src);
    write_source(fh, MIXER_DEST, (u8)(m->dest + SRC_CH1));
    if (m->sw)
        write_source(fh, MIXER_SWITCH, m->sw);
    if (m->scalar != 100)
        write_int(fh, MIXER_SCALAR, m->scalar);
    if (m->offset)
        write_int(fh, MIXER_OFFSET, m->offset);
    if (!m->usetrim)
        write_int(fh, MIXER_USETRIM, 0);
    if (m->muxtype)
        write_word(fh, MIXER_MUXTYPE, WORD(MIXER_MUXTYPE_VAL, m->muxtype));
    if (m->curve.type) {
        write_word(fh, MIXER_CURVETYPE, WORD(MIXER_CURVETYPE_VAL, m->curve.type));
        int n = CURVE_NumPoints(&m->curve);
        fprintf(fh, "%s=", MIXER_CURVE_POINTS);
        for (int i = 0; i < n; i++)
            fprintf(fh, i ? ",%d" : "%d", m->curve.points[i]);
        fprintf(fh, "\n");
        if (m->curve.smooth)
            write_int(fh, MIXER_CURVE_SMOOTH, 1);
    }
}

// Writes the mixers of dest; returns how many.
static int write_mixers(FILE *fh, int dest)
{
    int count = 0;
    for (int i = 0; i < NUM_MIXERS; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (SRC_NUM(m->src) && m->dest == dest) {
            write_mixer(fh, m);
            count++;
        }
    }
    return count;
}

static int limit_is_default(const struct Limit *l)
{
    return l->flags == 0 && l->safetysw == 0 && l->safetyval == 0 && l->max == 150 && l->min == 150 &&
           l->servoscale == 100 && l->servoscale_neg == 0 && l->speed == 0 && l->subtrim == 0;
}

static void write_channels(FILE *fh)
{
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++) {
        const struct Limit *l = &Model.limits[ch];
        if (limit_is_default(l) && Model.templates[ch] == 0) {
            if (write_mixers(fh, ch))
                fprintf(fh, "\n");
            continue;
        }
        fprintf(fh, "[%s%d]\n", SECTION_CHANNEL, ch + 1);
        if (l->flags & CH_REVERSE)
            write_int(fh, CHAN_LIMIT_REVERSE, 1);
        if (l->safetysw)
            write_source(fh, CHAN_LIMIT_SAFETYSW, l->safetysw);
        if (l->flags & CH_FAILSAFE_EN)
            write_int(fh, CHAN_LIMIT_FAILSAFE, l->failsafe);
        if (l->safetyval)
            write_int(fh, CHAN_LIMIT_SAFETYVAL, l->safetyval);
        if (l->max != 150)
            write_int(fh, CHAN_LIMIT_MAX, l->max);
        if (l->min != 150)
            write_int(fh, CHAN_LIMIT_MIN, -(int)l->min);
        if (l->speed)
            write_int(fh, CHAN_LIMIT_SPEED, l->speed);
        if (l->subtrim)
            write_int(fh, CHAN_SUBTRIM, l->subtrim);
        if (l->servoscale != 100)
            write_int(fh, MIXER_SCALAR, l->servoscale);
        if (l->servoscale_neg)
            write_int(fh, CHAN_SCALAR_NEG, l->servoscale_neg);
        if (Model.templates[ch])
            write_word(fh, MODEL_TEMPLATE, WORD(CHAN_TEMPLATE_VAL, Model.templates[ch]));
        write_mixers(fh, ch);
        fprintf(fh, "\n");
    }
}

static void write_virtchans(FILE *fh)
{
    for (int i = 0; i < NUM_VIRT_CHANNELS; i++) {
        u8 tmpl = Model.templates[NUM_OUT_CHANNELS + i];
        if (tmpl || Model.virtname[i][0]) {
            fprintf(fh, "[%s%d]\n", SECTION_VIRTCHAN, i + 1);
            if (Model.virtname[i][0])
                write_text(fh, MODEL_NAME, Model.virtname[i], sizeof(Model.virtname[i]));
            if (tmpl)
                write_word(fh, MODEL_TEMPLATE, WORD(CHAN_TEMPLATE_VAL, tmpl));
        }
        if (write_mixers(fh, NUM_OUT_CHANNELS + i))
            fprintf(fh, "\n");
    }
}

static void write_ppmin(FILE *fh)
{
    if (!Model.ppmin_mode)
        return;
    fprintf(fh, "[%s]\n", SECTION_PPMIN);
    write_word(fh, PPMIN_MODE, WORD(PPMIN_MODE_VALUE, Model.ppmin_mode));
    write_int(fh, RADIO_NUM_CHANNELS, Model.num_ppmin_channels);
    int extend = Model.ppmin_mode == PPM_IN_SOURCE;
    if (!extend)
        write_source(fh, MIXER_SWITCH, Model.ppmin_switch);
    write_int(fh, PPMIN_CENTERPW, Model.ppmin_centerpw);
    write_int(fh, PPMIN_DELTAPW, Model.ppmin_deltapw);
    if (!extend) {
        char buf[INPUT_NAME_LEN];
        for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++) {
            if (Model.ppm_map[i] == -1)
                continue;
            u8 src = (u8)(Model.ppmin_mode == PPM_IN_TRAIN1 ? Model.ppm_map[i] + SRC_CH1 : Model.ppm_map[i]);
            fprintf(fh, "%s%d=%s\n", PPMIN_MAP, i + 1, INPUT_SourceNameReal(buf, src));
        }
    }
    fprintf(fh, "\n");
}

static void write_trims(FILE *fh)
{
    char buf[INPUT_NAME_LEN];
    for (int i = 0; i < NUM_TRIMS; i++) {
        const struct Trim *t = &Model.trims[i];
        if (!t->src)
            continue;
        fprintf(fh, "[%s%d]\n", SECTION_TRIM, i + 1);
        if (t->src <= NUM_STICKS)
            write_word(fh, TRIM_SOURCE, tx_stick_names[t->src - 1]);
        else
            write_source(fh, TRIM_SOURCE, t->src);
        write_word(fh, TRIM_POS, INPUT_ButtonName(t->pos));
        write_word(fh, TRIM_NEG, INPUT_ButtonName(t->neg));
        if (t->sw)
            write_word(fh, TRIM_SWITCH, INPUT_SourceNameAbbrevSwitchReal(buf, t->sw));
        if (t->step != 1)
            write_int(fh, TRIM_STEP, t->step);
        if (t->value[0] || t->value[1] || t->value[2])
            fprintf(fh, "%s=%d,%d,%d\n", TRIM_VALUE, t->value[0], t->value[1], t->value[2]);
    }
}

static void write_swash(FILE *fh)
{
    static const char *const inv_keys[3] = {SWASH_ELE_INV, SWASH_AIL_INV, SWASH_COL_INV};
    static const char *const mix_keys[3] = {SWASH_AILMIX, SWASH_ELEMIX, SWASH_COLMIX};
    if (!Model.swash_type)
        return;
    fprintf(fh, "[%s]\n", SECTION_SWASH);
    write_word(fh, SWASH_TYPE, MIXER_SwashType(Model.swash_type));
    for (int i = 0; i < 3; i++)
        if (Model.swash_invert & (1 << i))
            fprintf(fh, "%s=1\n", inv_keys[i]);
    for (int i = 0; i < 3; i++)
        if (Model.swashmix[i] != 60)
            write_int(fh, mix_keys[i], Model.swashmix[i]);
}

static void write_timers(FILE *fh)
{
    for (int i = 0; i < NUM_TIMERS; i++) {
        const struct Timer *t = &Model.timer[i];
        if (!t->src && !t->type)
            continue;
        fprintf(fh, "[%s%d]\n", SECTION_TIMER, i + 1);
        if (t->type)
            write_word(fh, TIMER_TYPE, WORD(TIMER_TYPE_VAL, t->type));
        if (t->src)
            write_source(fh, TIMER_SOURCE, t->src);
        if (t->resetsrc)
            write_source(fh, TIMER_RESETSRC, t->resetsrc);
        if ((t->type == TIMER_COUNTDOWN || t->type == TIMER_COUNTDOWN_PROP) && t->timer)
            write_int(fh, TIMER_TIME, t->timer);
        if (t->type == TIMER_PERMANENT && t->val)
            write_int(fh, TIMER_VAL, (int)t->val);
    }
}

static void write_telemalarms(FILE *fh)
{
    int layout = CONFIG_ModelTelemLayout();
    char buf[24];
    for (int i = 0; i < NUM_TELEM_ALARMS; i++) {
        if (!Model.telem_alarm[i])
            continue;
        fprintf(fh, "[%s%d]\n", SECTION_TELEMALARM, i + 1);
        write_word(fh, TELEM_SRC, CONFIG_TelemShortName(buf, Model.telem_alarm[i], layout));
        if (Model.telem_flags & (1 << i))
            write_int(fh, TELEM_ABOVE, 1);
        write_int(fh, TELEM_VALUE, Model.telem_alarm_val[i]);
    }
}

static void write_safety(FILE *fh)
{
    fprintf(fh, "[%s]\n", SECTION_SAFETY);
    for (int i = 0; i <= NUM_SOURCES; i++) {
        if (!Model.safety[i])
            continue;
        if (i == 0)
            write_word(fh, "Auto", WORD(SAFETY_VAL, Model.safety[i]));
        else
            write_word(fh, source_name_real(i), WORD(SAFETY_VAL, Model.safety[i]));
    }
}

void CONFIG_WriteModelTo(FILE *fh)
{
    const struct Model *m = &Model;
    write_text(fh, MODEL_NAME, m->name, sizeof(m->name));
    if (m->permanent_timer)
        write_int(fh, PERMANENT_TIMER, (int)m->permanent_timer);
    write_word(fh, MODEL_MIXERMODE, STDMIXER_ModeName(m->mixer_mode));
    if (m->icon[0]) {
        size_t pre = strlen(MODEL_ICON_PREFIX);
        size_t skip = strncmp(m->icon, MODEL_ICON_PREFIX, pre) ? 0 : pre;
        write_text(fh, MODEL_ICON, m->icon + skip, sizeof(m->icon) - skip);
    }
    if (m->type != MODELTYPE_HELI)
        write_word(fh, MODEL_TYPE, WORD(MODEL_TYPE_VAL, m->type));
    fprintf(fh, "[%s]\n", SECTION_RADIO);
    write_word(fh, RADIO_PROTOCOL, (unsigned)m->protocol < PROTOCOL_COUNT ? ProtocolNames[m->protocol] : "");
    write_int(fh, RADIO_NUM_CHANNELS, m->num_channels);
    if (m->fixed_id)
        write_int(fh, RADIO_FIXED_ID, (int)m->fixed_id);
    write_word(fh, RADIO_TX_POWER, (unsigned)m->tx_power < TXPOWER_LAST ? RADIO_TX_POWER_VAL[m->tx_power] : "");
    fprintf(fh, "\n");
    const char *const *opts = m->protocol ? PROTOCOL_GetOptions() : NULL;
    if (opts && PROTOCOL_NumOptions(opts)) {
        fprintf(fh, "[%s]\n", SECTION_PROTO_OPTS);
        char buf[16];
        for (int i = 0; i < PROTOCOL_NumOptions(opts); i++)
            write_word(fh, PROTOCOL_OptionName(opts, i, NULL), PROTOCOL_OptionValueText(opts, i, m->proto_opts[i], buf));
        fprintf(fh, "\n");
    }
    write_channels(fh);
    write_virtchans(fh);
    write_ppmin(fh);
    write_trims(fh);
    write_swash(fh);
    write_timers(fh);
    write_telemalarms(fh);
    write_safety(fh);
    CONFIG_WriteLayout(fh);
}

int CONFIG_WriteModel(u8 model_num)
{
    char file[24];
    struct SafeFile sf;
    CONFIG_ModelFile(file, model_num);
    CONFIG_EnableLanguage();
    FILE *fh = SAFEFILE_Open(&sf, file);
    if (!fh) {
        CONSOLE_Printf("Couldn't open file: %s\n", file);
        return 0;
    }
    CONFIG_WriteModelTo(fh);
    return SAFEFILE_Commit(&sf);
}

u8 CONFIG_SaveModelIfNeeded(void)
{
    if (!loaded || Crc(&Model, sizeof(Model)) == crc32)
        return 0;
    return CONFIG_WriteModel(Transmitter.current_model) ? 1 : 0;
}
