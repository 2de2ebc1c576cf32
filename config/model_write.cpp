// Model file writer: the Model record in model-file form, keys at their defaults left out.
#include "config/model.h"
#include "config/layout.h"
#include "config/model_keys.h"
#include "config/names.h"
#include "mixer/curves.h"
#include "mixer/inputs.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "protocol/protocol.h"
#include <string.h>

static void write_word(FILE *fh, const char *key, const char *word) { fprintf(fh, "%s=%s\n", key, word); }
static void write_int(FILE *fh, const char *key, int value) { fprintf(fh, "%s=%d\n", key, value); }
// A text field of the record: never read past the field, even when it lacks its terminator.
static void write_text(FILE *fh, const char *key, const char *text, size_t size)
{
    // The precision caps what is printed at size - 1 characters, so a 24-byte field gives at most
    // 23. The size must be at least 1, because size - 1 is unsigned and would wrap at 0.
    fprintf(fh, "%s=%.*s\n", key, (int)strnlen(text, size - 1), text);
}
static void write_source(FILE *fh, const char *key, u8 src)
{
    char buf[INPUT_NAME_LEN];
    write_word(fh, key, INPUT_SourceNameReal(buf, src));
}

// Writes one mixer as its own section. Source and destination are written unconditionally; the
// other keys appear only when they differ from the default, so a short section is normal.
static void write_mixer(FILE *fh, const struct Mixer *m)
{
    fprintf(fh, "[%s]\n", SECTION_MIXER);
    write_source(fh, MIXER_SOURCE, m->src);
    // A destination is a channel index counted from 0, while names belong to source numbers.
    // Adding SRC_CH1 turns index 0 into the first channel's source, so the file shows a channel
    // name instead of a number.
    write_source(fh, MIXER_DEST, (u8)(m->dest + SRC_CH1));
    if (m->sw)
        write_source(fh, MIXER_SWITCH, m->sw);
    if (m->scalar != MIXER_DEFAULT_SCALAR)
        write_int(fh, MIXER_SCALAR, m->scalar);
    if (m->offset)
        write_int(fh, MIXER_OFFSET, m->offset);
    if (m->usetrim != MIXER_DEFAULT_USETRIM)
        write_int(fh, MIXER_USETRIM, m->usetrim);
    if (m->muxtype)
        write_word(fh, MIXER_MUXTYPE, WORD(MIXER_MUXTYPE_VAL, m->muxtype));
    // Type 0 means no curve, and then points and smoothing are left out even if the record still
    // holds some.
    if (m->curve.type) {
        write_word(fh, MIXER_CURVETYPE, WORD(MIXER_CURVETYPE_VAL, m->curve.type));
        // The curve type decides how many points are in use, so only those are written and
        // leftovers in the rest of the array stay out of the file.
        int n = CURVE_NumPoints(&m->curve);
        fprintf(fh, "%s=", MIXER_CURVE_POINTS);
        // The comma goes in front of each point but the first: points 10, 0, -10 come out as
        // "10,0,-10", a form parse_int_list can read.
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
    // The whole table is scanned for each destination, so mixers come out grouped by channel and
    // in table order within it. A slot whose source number is 0 counts as unused and is skipped.
    for (int i = 0; i < NUM_MIXERS; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (SRC_NUM(m->src) && m->dest == dest) {
            write_mixer(fh, m);
            count++;
        }
    }
    return count;
}

// Decides whether write_channels may leave out a channel's section. A field that gets a key there
// must be tested here too, or a change to that field alone would never reach the file. The
// failsafe value needs no test of its own: it is written only when its flag is set, and then flags
// is not 0.
static int limit_is_default(const struct Limit *l)
{
    return l->flags == 0 && l->safetysw == 0 && l->safetyval == 0 && l->max == LIMIT_DEFAULT_MAX &&
           l->min == LIMIT_DEFAULT_MIN && l->servoscale == LIMIT_DEFAULT_SCALE &&
           l->servoscale_neg == 0 && l->speed == 0 && l->subtrim == 0;
}

static void write_channels(FILE *fh)
{
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++) {
        const struct Limit *l = &Model.limits[ch];
        // A channel with default limits and no template gets no section of its own, but its mixers
        // must still be written. The blank line follows only if there were some, so an unused
        // channel leaves no trace.
        if (limit_is_default(l) && Model.templates[ch] == 0) {
            if (write_mixers(fh, ch))
                fprintf(fh, "\n");
            continue;
        }
        // Section numbers count from 1, so channel index 0 is written as 1. The channel's own keys
        // must all come before write_mixers, which opens new sections; a key written later would
        // belong to the last mixer.
        fprintf(fh, "[%s%d]\n", SECTION_CHANNEL, ch + 1);
        if (l->flags & CH_REVERSE)
            write_int(fh, CHAN_LIMIT_REVERSE, 1);
        if (l->safetysw)
            write_source(fh, CHAN_LIMIT_SAFETYSW, l->safetysw);
        // The flag decides, not the value: a failsafe of 0 is a real setting and is written when
        // enabled.
        if (l->flags & CH_FAILSAFE_EN)
            write_int(fh, CHAN_LIMIT_FAILSAFE, l->failsafe);
        if (l->safetyval)
            write_int(fh, CHAN_LIMIT_SAFETYVAL, l->safetyval);
        if (l->max != LIMIT_DEFAULT_MAX)
            write_int(fh, CHAN_LIMIT_MAX, l->max);
        // The file holds the lower limit with the opposite sign from the record: a stored 150 is
        // written as -150. The cast makes the negation a signed one.
        if (l->min != LIMIT_DEFAULT_MIN)
            write_int(fh, CHAN_LIMIT_MIN, -(int)l->min);
        if (l->speed)
            write_int(fh, CHAN_LIMIT_SPEED, l->speed);
        if (l->subtrim)
            write_int(fh, CHAN_SUBTRIM, l->subtrim);
        // The same key as a mixer's scalar; only the section it stands in tells the two apart.
        if (l->servoscale != LIMIT_DEFAULT_SCALE)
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
        // Templates and mixer destinations number the virtual channels after the output channels,
        // while virtname starts at 0 for the first virtual channel. Hence the offset here and in
        // the write_mixers call, but not for the name.
        u8 tmpl = Model.templates[NUM_OUT_CHANNELS + i];
        // The heading is written only for a template or a name. Mixers are written either way,
        // since each names its own destination.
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
    // Mode 0 is "none" and drops the whole section, including any channel map still in the record.
    if (!Model.ppmin_mode)
        return;
    fprintf(fh, "[%s]\n", SECTION_PPMIN);
    write_word(fh, PPMIN_MODE, WORD(PPMIN_MODE_VALUE, Model.ppmin_mode));
    write_int(fh, RADIO_NUM_CHANNELS, Model.num_ppmin_channels);
    // In this mode neither the switch nor the channel map is written. In the others the switch is
    // written even when it is 0.
    int extend = Model.ppmin_mode == PPM_IN_SOURCE;
    if (!extend)
        write_source(fh, MIXER_SWITCH, Model.ppmin_switch);
    write_int(fh, PPMIN_CENTERPW, Model.ppmin_centerpw);
    write_int(fh, PPMIN_DELTAPW, Model.ppmin_deltapw);
    if (!extend) {
        char buf[INPUT_NAME_LEN];
        for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++) {
            // -1 marks an input with no target. It is skipped without renumbering, so the key
            // keeps the input's number: index 2 is always written with the suffix 3.
            if (Model.ppm_map[i] == -1)
                continue;
            // In PPM_IN_TRAIN1 mode the map holds channel indexes from 0, which need SRC_CH1 added
            // to become sources. In the other mode that gets here it already holds source numbers.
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
        // Sources 1 to NUM_STICKS are written by physical stick name, so source 1 becomes
        // "RIGHT_H". get_source turns these names back into the same numbers.
        if (t->src <= NUM_STICKS)
            write_word(fh, TRIM_SOURCE, tx_stick_names[t->src - 1]);
        else
            write_source(fh, TRIM_SOURCE, t->src);
        write_word(fh, TRIM_POS, INPUT_ButtonName(t->pos));
        write_word(fh, TRIM_NEG, INPUT_ButtonName(t->neg));
        if (t->sw)
            write_word(fh, TRIM_SWITCH, INPUT_SourceNameAbbrevSwitchReal(buf, t->sw));
        if (t->step != TRIM_DEFAULT_STEP)
            write_int(fh, TRIM_STEP, t->step);
        // The three values share one key, so a single non-zero value brings all of them out: 0, 5,
        // 0 is written as "0,5,0".
        if (t->value[0] || t->value[1] || t->value[2])
            fprintf(fh, "%s=%d,%d,%d\n", TRIM_VALUE, t->value[0], t->value[1], t->value[2]);
    }
}

static void write_swash(FILE *fh)
{
    // The position in inv_keys is the bit number in swash_invert, and the position in mix_keys is
    // the index in swashmix. The two tables are ordered differently: ELE comes first in one, AIL
    // in the other. An invert value of 5 has bits 0 and 2 set and writes the ELE and COL keys.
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
        if (Model.swashmix[i] != SWASH_DEFAULT_MIX)
            write_int(fh, mix_keys[i], Model.swashmix[i]);
}

static void write_timers(FILE *fh)
{
    for (int i = 0; i < NUM_TIMERS; i++) {
        const struct Timer *t = &Model.timer[i];
        // A timer is unused only when both are 0. Type 0 is the stopwatch, so a stopwatch without
        // a source is not written, while any other type is kept even without one.
        if (!t->src && !t->type)
            continue;
        fprintf(fh, "[%s%d]\n", SECTION_TIMER, i + 1);
        if (t->type)
            write_word(fh, TIMER_TYPE, WORD(TIMER_TYPE_VAL, t->type));
        if (t->src)
            write_source(fh, TIMER_SOURCE, t->src);
        if (t->resetsrc)
            write_source(fh, TIMER_RESETSRC, t->resetsrc);
        // The start time matters to the two countdown types and the saved count to the permanent
        // one, so a value left over from another type is not written.
        if ((t->type == TIMER_COUNTDOWN || t->type == TIMER_COUNTDOWN_PROP) && t->timer)
            write_int(fh, TIMER_TIME, t->timer);
        if (t->type == TIMER_PERMANENT && t->val)
            write_int(fh, TIMER_VAL, (int)t->val);
    }
}

static void write_telemalarms(FILE *fh)
{
    // The layout follows the model's protocol and is the same for all alarms, so it is looked up
    // once.
    int layout = CONFIG_ModelTelemLayout();
    char buf[24];
    for (int i = 0; i < NUM_TELEM_ALARMS; i++) {
        // A value the protocol's telemetry does not have (the protocol changed since) has
        // no name the reader could take: such an alarm can never sound and is left out.
        if (!Model.telem_alarm[i] || !CONFIG_TelemShortName(buf, Model.telem_alarm[i], layout)[0])
            continue;
        fprintf(fh, "[%s%d]\n", SECTION_TELEMALARM, i + 1);
        // buf was filled by the name lookup in the test above, so that test must run before this
        // line in each round.
        write_word(fh, TELEM_SRC, buf);
        if (Model.telem_flags & (1 << i))
            write_int(fh, TELEM_ABOVE, 1);
        // Written even when 0, since 0 is a valid threshold.
        write_int(fh, TELEM_VALUE, Model.telem_alarm_val[i]);
    }
}

static void write_safety(FILE *fh)
{
    fprintf(fh, "[%s]\n", SECTION_SAFETY);
    // The bound is inclusive: entry 0 is a setting of its own, written as "Auto", and entries 1 to
    // NUM_SOURCES go by source name. The section heading is written even when no entry is set.
    for (int i = 0; i <= NUM_SOURCES; i++) {
        if (!Model.safety[i])
            continue;
        if (i == 0)
            write_word(fh, "Auto", WORD(SAFETY_VAL, Model.safety[i]));
        else
            write_word(fh, CONFIG_SourceNameReal(i), WORD(SAFETY_VAL, Model.safety[i]));
    }
}

// Writes the global Model to fh, which stays open for the caller; no write is checked here. The
// order matters: keys without a section have to come before the first heading, and each later
// helper opens its own sections.
void CONFIG_WriteModelTo(FILE *fh)
{
    const struct Model *m = &Model;
    write_text(fh, MODEL_NAME, m->name, sizeof(m->name));
    if (m->permanent_timer)
        write_int(fh, PERMANENT_TIMER, (int)m->permanent_timer);
    write_word(fh, MODEL_MIXERMODE, STDMIXER_ModeName(m->mixer_mode));
    if (m->icon[0]) {
        size_t pre = strlen(MODEL_ICON_PREFIX);
        // strncmp gives 0 when the icon starts with the prefix, and then the prefix is left out of
        // the file. The size passed on shrinks by the same amount, so the bound still ends at the
        // field's last byte.
        size_t skip = strncmp(m->icon, MODEL_ICON_PREFIX, pre) ? 0 : pre;
        write_text(fh, MODEL_ICON, m->icon + skip, sizeof(m->icon) - skip);
    }
    if (m->type != MODELTYPE_HELI)
        write_word(fh, MODEL_TYPE, WORD(MODEL_TYPE_VAL, m->type));
    fprintf(fh, "[%s]\n", SECTION_RADIO);
    // The cast to unsigned makes a negative number huge, so one comparison rejects both ends of
    // the range. An unknown protocol gives an empty value instead of a read outside the table. The
    // power level below is handled the same way.
    write_word(fh, RADIO_PROTOCOL, (unsigned)m->protocol < PROTOCOL_COUNT ? ProtocolNames[m->protocol] : "");
    write_int(fh, RADIO_NUM_CHANNELS, m->num_channels);
    if (m->fixed_id)
        write_int(fh, RADIO_FIXED_ID, (int)m->fixed_id);
    write_word(fh, RADIO_TX_POWER, (unsigned)m->tx_power < TXPOWER_LAST ? RADIO_TX_POWER_VAL[m->tx_power] : "");
    fprintf(fh, "\n");
    // Protocol 0 is not asked for options. The section is also left out when the option list is
    // missing or empty.
    const char *const *opts = m->protocol ? PROTOCOL_GetOptions() : NULL;
    if (opts && PROTOCOL_NumOptions(opts)) {
        fprintf(fh, "[%s]\n", SECTION_PROTO_OPTS);
        char buf[16];
        // Option i of the protocol takes its value from proto_opts[i], so the stored numbers make
        // sense only together with the protocol they were set for.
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
