// Model file reader: one key of a model or template file into Model.
#include "config/model.h"
#include "config/ini.h"
#include "config/layout.h"
#include "config/model_keys.h"
#include "config/names.h"
#include "core/console.h"
#include "mixer/inputs.h"
#include "mixer/mixer_config.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

// Turns the keys of a model or template file into changes of the global Model.
// CONFIG_ModelIniHandler gets one name = value pair per call and passes it by section to a key
// function, which returns 1 for an accepted line, 0 for an error line or -2 for a key it does not
// take. Nothing is reset here: a key absent from the file leaves its field alone, so the callers
// clear Model first. What must last between lines is in ModelReadCtx, set by CONFIG_ModelReadStart
// before the read. Line order matters: mixer keys follow their src, and the PPM map follows its
// mode.
void CONFIG_ModelReadStart(struct ModelReadCtx *ctx)
{
    ctx->auto_map = 0;
    ctx->mixer = -1;
}

// Cuts src to size - 1 characters and always terminates it. strncpy also fills the rest of the
// field with zeros, which matters because the model CRC covers every byte of Model: bytes left
// behind a shorter name would count as a change.
static void copy_text(char *dest, size_t size, const char *src)
{
    strncpy(dest, src, size - 1);
    dest[size - 1] = '\0';
}

// Number after a section prefix; the section's messages for 0 (or negative: no such
// number either) and for numbers above max. Returns the 1-based number, 0 for a rejected
// line (*result 0) or an ignored one (*result 1).
static int section_number(const char *section, size_t prefix, int max, const char *unknown_fmt,
                          const char *only_fmt, int *result)
{
    // The number is whatever digits follow the prefix: "12" gives 12, and no digits give 0, which
    // is rejected below.
    s32 n = ini_atoi(section + prefix);
    if (n <= 0) {
        CONSOLE_Printf(unknown_fmt, section);
        *result = 0;
        // *result is set only on the paths that return 0, so callers may read it only then and
        // hand it on as their own return value.
        return 0;
    }
    // A number above max is no error: the line is skipped with result 1, so a file made for more
    // channels or timers still counts as parsed. A null only_fmt skips it without a message.
    if (n > max) {
        if (only_fmt)
            CONSOLE_Printf(only_fmt, section, max);
        *result = 1;
        return 0;
    }
    return n;
}

// A number of the file for a field that holds lo..hi. A plain cast would wrap a
// hand-edited value past either end (scalar=150 turning into -106), so it is held at
// the nearest end instead, with a message.
static s32 ranged(const char *section, const char *name, const char *value, s32 lo, s32 hi)
{
    // Parsed in 64 bits, and strtoll saturates beyond that, so the comparison sees the real size
    // of the number. For a 0..65535 field "70000" is seen as 70000 and held at 65535, where a
    // 16-bit cast would give 4464. Text without digits reads as 0.
    long long v = strtoll(value, NULL, 10);
    if (v >= lo && v <= hi)
        return (s32)v;
    s32 used = v < lo ? lo : hi;
    // Keys ahead of the first section have an empty section name, so their message leaves out the
    // "section:" part.
    if (section[0])
        CONSOLE_Printf("%s: %s=%s is out of range; %d is used\n", section, name, value, (int)used);
    else
        CONSOLE_Printf("%s=%s is out of range; %d is used\n", name, value, (int)used);
    return used;
}

// Each of these expands to two arguments, the lo and hi of ranged, so a call that ends in S8_FIELD
// passes five arguments in all. The pair must match the type the result is cast to, or the cast
// wraps again.
#define S8_FIELD INT8_MIN, INT8_MAX
#define U8_FIELD 0, UINT8_MAX
#define S16_FIELD INT16_MIN, INT16_MAX
#define U16_FIELD 0, UINT16_MAX

// True when section begins with prefix, in any case; what follows, such as the number, is left for
// the key function to judge.
static int prefix_is(const char *section, const char *prefix)
{
    return strncasecmp(section, prefix, strlen(prefix)) == 0;
}

// Keys that stand before any section. Only automap goes to the context instead of Model, because
// it is acted on after the whole file is read.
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
        // ini_atoi keeps the low 32 bits, so the cast restores the upper half of the u32 range:
        // "3000000000" comes back as a negative s32 and is stored as 3000000000 again.
        m->permanent_timer = (u32)ini_atoi(value);
    } else if (!strcasecmp(name, MODEL_TYPE)) {
        int i = FIND_WORD(MODEL_TYPE_VAL, value);
        // An unknown type keeps the current one and marks the line as an error, while
        // CONFIG_ParseModelType falls back to heli. In a template such an error makes
        // CONFIG_ReadTemplate return 0, though the remaining lines are still read.
        if (i < 0) {
            CONSOLE_Printf("Unknown model type: %s\n", value);
            return 0;
        }
        m->type = (enum ModelType)i;
    } else if (!strcasecmp(name, MODEL_AUTOMAP)) {
        // Only zero or non-zero matters later. Holding the value at 255 keeps 256 non-zero; a
        // plain cast would turn it into 0 and switch the mapping off.
        ctx->auto_map = (u8)ranged("", name, value, U8_FIELD);
    } else if (!strcasecmp(name, MODEL_MIXERMODE)) {
        // The mode may be written as a digit or as a word. Only exactly "0" or "1" takes the digit
        // path, where '1' - '0' gives 1; an unknown word leaves the mode unchanged without a
        // message.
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

// An unknown protocol or power word only prints a message and keeps the current setting, with the
// line accepted; an unknown key is an error line.
static int radio_key(const char *section, const char *name, const char *value)
{
    if (!strcasecmp(name, RADIO_PROTOCOL)) {
        int i = CONFIG_FindWord(ProtocolNames, PROTOCOL_COUNT, value);
        if (i < 0) {
            CONSOLE_Printf("Unknown protocol: %s\n", value);
            return 1;
        }
        Model.protocol = (enum Protocol)i;
        // Loaded as soon as the key is read, not after the file, so the lines that follow are
        // handled with this protocol in place. The protocol options of the file therefore belong
        // after this key.
        PROTOCOL_Load();
    } else if (!strcasecmp(name, RADIO_NUM_CHANNELS)) {
        Model.num_channels = (u8)ranged(section, name, value, 0, NUM_OUT_CHANNELS);
    } else if (!strcasecmp(name, RADIO_FIXED_ID)) {
        Model.fixed_id = (u32)ini_atoi(value);
    } else if (!strcasecmp(name, RADIO_TX_POWER)) {
        int i = CONFIG_FindWord(RADIO_TX_POWER_VAL, TXPOWER_LAST, value);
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

// Finds the option called name in the current protocol's list and stores its value at the same
// index in Model.proto_opts. A protocol without options accepts and ignores every line; a name not
// in the list is an error line without a message of its own.
static int proto_opts_key(const char *section, const char *name, const char *value)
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
        // A numeric option stores the number itself. Any other stores the position of the matching
        // word, so the third word in values is stored as 2.
        if (PROTOCOL_OptionRange(opts, i, &range) && range.numeric) {
            Model.proto_opts[i] = (s16)ranged(section, name, value, S16_FIELD);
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

// The number in the section name plays no part: a src key claims the first free slot, and the keys
// after it go to that slot until the next src. That is why src has to come first in each mixer.
static int mixer_key(struct ModelReadCtx *ctx, const char *section, const char *name, const char *value)
{
    if (!strcasecmp(name, MIXER_SOURCE)) {
        ctx->mixer = -1;  // keys of a mixer that found no slot go nowhere
        for (int i = 0; i < NUM_MIXERS; i++) {
            // A slot is free while its source number is 0. A src that reads as 0 therefore leaves
            // its slot free, and the next src key takes the same one.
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
        // Stored as an index counted from SRC_CH1, so SRC_CH1 itself becomes 0.
        m->dest = (u8)(get_source(section, value) - SRC_CH1);
    } else if (!strcasecmp(name, MIXER_SWITCH)) {
        m->sw = get_source(section, value);
    } else if (!strcasecmp(name, MIXER_SCALAR)) {
        m->scalar = (s8)ranged(section, name, value, S8_FIELD);
    } else if (!strcasecmp(name, MIXER_OFFSET)) {
        m->offset = (s8)ranged(section, name, value, S8_FIELD);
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

// Shared by real and virtual channels. An unknown word leaves *tmpl as it was, and the line is
// accepted either way.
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
    // Section numbers start at 1 and the arrays at 0, so n - 1 is within limits once
    // section_number has returned non-zero.
    struct Limit *l = &Model.limits[n - 1];
    if (!strcasecmp(name, CHAN_LIMIT_REVERSE)) {
        // The flags of a channel share one field, so only the reverse bit is set or cleared and
        // the failsafe bit survives.
        l->flags = ini_atoi(value) ? (l->flags | CH_REVERSE) : (l->flags & ~CH_REVERSE);
    } else if (!strcasecmp(name, CHAN_LIMIT_FAILSAFE)) {
        // "off" clears only the enable bit. A number stores the value and sets the bit, so
        // failsafe=0 means an enabled failsafe at 0, which is not the same as off.
        if (!strcasecmp(value, "off")) {
            l->flags &= ~CH_FAILSAFE_EN;
        } else {
            l->failsafe = (s8)ranged(section, name, value, S8_FIELD);
            l->flags |= CH_FAILSAFE_EN;
        }
    } else if (!strcasecmp(name, CHAN_LIMIT_SAFETYSW)) {
        l->safetysw = get_source(section, value);
    } else if (!strcasecmp(name, CHAN_LIMIT_SAFETYVAL)) {
        l->safetyval = (s16)ranged(section, name, value, S16_FIELD);
    } else if (!strcasecmp(name, CHAN_LIMIT_MAX)) {
        l->max = (u8)ranged(section, name, value, U8_FIELD);
    } else if (!strcasecmp(name, CHAN_LIMIT_MIN)) {
        // With the file holding -150, ranged passes -150 and the minus stores 150. A positive
        // number is held at 0, and anything below -255 is stored as 255.
        l->min = (u8)-ranged(section, name, value, -UINT8_MAX, 0);  // the file holds it negated
    } else if (!strcasecmp(name, CHAN_LIMIT_SPEED)) {
        l->speed = (u8)ranged(section, name, value, U8_FIELD);
    } else if (!strcasecmp(name, MIXER_SCALAR)) {
        l->servoscale = (u8)ranged(section, name, value, U8_FIELD);
    } else if (!strcasecmp(name, CHAN_SCALAR_NEG)) {
        l->servoscale_neg = (u8)ranged(section, name, value, U8_FIELD);
    } else if (!strcasecmp(name, CHAN_SUBTRIM)) {
        l->subtrim = (s16)ranged(section, name, value, S16_FIELD);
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
    // Virtual channels share the templates array with the real ones and come after them: virtual
    // channel 1 is at index NUM_OUT_CHANNELS.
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
        // The switch is found by building the name of each source in turn, from 0 to NUM_SOURCES
        // inclusive, and comparing it with the text. If none matches, t->sw keeps its value and no
        // message is printed.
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
        t->step = (u8)ranged(section, name, value, U8_FIELD);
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
    // The two tables differ in order. Here the position is the bit number in swash_invert, with
    // SWASH_ELE_INV at bit 0; in mix_keys it is the index into swashmix, with SWASH_AILMIX at 0.
    // Reordering either changes what existing files mean.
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
            // A non-zero value sets the bit, for SWASH_COL_INV 1 << 2 = 4. Zero does not clear it,
            // so an inversion goes away only through the reset before the read.
            if (ini_atoi(value))
                Model.swash_invert |= 1 << i;
            return 1;
        }
        if (!strcasecmp(name, mix_keys[i])) {
            Model.swashmix[i] = (u8)ranged(section, name, value, U8_FIELD);
            return 1;
        }
    }
    return -2;
}

// A key it does not know gives -2, so the unknown-section message names the timer's section.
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
        t->timer = (u16)ranged(section, name, value, U16_FIELD);
    } else if (!strcasecmp(name, TIMER_VAL)) {
        // Read through ini_atoi rather than ranged because the field is a full u32: values above
        // the s32 range keep their bits.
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
        // Where the search ends depends on the telemetry layout. It starts at 1, so this key never
        // stores 0.
        int last = layout == TELEM_DSM ? (int)TELEM_GPS_LAT : (int)TELEM_DSM_LAST;
        char buf[24];
        for (int i = 1; i <= last; i++) {
            const char *short_name = CONFIG_TelemShortName(buf, i, layout);
            // Indexes with an empty short name are skipped, otherwise an empty value in the file
            // would match the first of them.
            if (short_name[0] && !strcasecmp(short_name, value)) {
                Model.telem_alarm[n - 1] = (u8)i;
                return 1;
            }
        }
        CONSOLE_Printf("%s: Unknown telemetry src: %s\n", section, value);
        // Unlike an unknown timer type or template word, an unknown telemetry source marks the
        // line as an error.
        return 0;
    }
    if (!strcasecmp(name, TELEM_ABOVE)) {
        // One bit for each alarm, with n counted from 1: alarm 3 uses bit 2, value 4. A zero
        // clears the bit, so the last line for an alarm decides.
        if (ini_atoi(value))
            Model.telem_flags |= 1 << (n - 1);
        else
            Model.telem_flags &= ~(1 << (n - 1));
        return 1;
    }
    if (!strcasecmp(name, TELEM_VALUE)) {
        Model.telem_alarm_val[n - 1] = (u16)ranged(section, name, value, U16_FIELD);
        return 1;
    }
    return -2;
}

// The key is itself a source name and the value is the safety word. "auto" is no source and uses
// entry 0, so any other name that get_source turns into 0 is refused with -2 and cannot overwrite
// that entry.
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
        Model.num_ppmin_channels = (u8)ranged(section, name, value, 0, 63);  // 6-bit field
    } else if (!strcasecmp(name, PPMIN_MODE)) {
        // An unknown word leaves ppmin_mode unchanged without a message.
        for (unsigned i = 0; i < ARRAY_SIZE(PPMIN_MODE_VALUE); i++)
            if (!mapstrcasecmp(PPMIN_MODE_VALUE[i], value))
                Model.ppmin_mode = i;
    } else if (!strcasecmp(name, PPMIN_CENTERPW)) {
        Model.ppmin_centerpw = (u16)ranged(section, name, value, U16_FIELD);
    } else if (!strcasecmp(name, PPMIN_DELTAPW)) {
        Model.ppmin_deltapw = (u16)ranged(section, name, value, U16_FIELD);
    } else if (!strncasecmp(name, PPMIN_MAP, strlen(PPMIN_MAP))) {
        // The input channel number is the rest of the key name, counted from 1. A number outside
        // 1..MAX_PPM_IN_CHANNELS, or none at all, is skipped as an accepted line.
        s32 n = ini_atoi(name + strlen(PPMIN_MAP));
        if (n < 1 || n > MAX_PPM_IN_CHANNELS)
            return 1;
        u8 src = get_source(section, value);
        // The map has two meanings. In PPM_IN_TRAIN1 it holds a channel index counted from
        // SRC_CH1, or -1 for a source not above NUM_INPUTS; in the other modes it holds the source
        // number. The mode key must therefore come before the map keys in the file.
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

// The first matching test wins, so a section whose name begins with another's prefix has to be
// tested before it. Branches that assign result can yield -2 and go on to the message at the end;
// the key functions returned directly report their own unknown keys or give a plain 0 or 1.
int CONFIG_ModelIniHandler(void *user, const char *section, const char *name, const char *value)
{
    struct ModelReadCtx *ctx = (struct ModelReadCtx *)user;
    int result = -2;  // -2: not taken by any section
    if (section[0] == '\0')
        result = unnamed_key(ctx, name, value);
    else if (!strcasecmp(section, SECTION_RADIO))
        return radio_key(section, name, value);
    else if (!strcasecmp(section, SECTION_PROTO_OPTS))
        return proto_opts_key(section, name, value);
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
    // Also reached for an unknown key in a known section, so the name printed may be a valid one,
    // or empty for a key before the first section. The 0 marks the line as an error, and the
    // reader goes on with the next.
    CONSOLE_Printf("Unknown Section: '%s'\n", section);
    return 0;
}
