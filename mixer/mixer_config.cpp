// Mixer list operations: compaction, group replacement and dependency order.
#include "mixer/mixer_config.h"
#include "core/console.h"
#include "mixer/channel_order.h"
#include "protocol/protocol.h"
#include <string.h>

// Maintains Model.mixers as a packed list in which a group, the mixers sharing one destination,
// comes after the groups whose channels it reads. Edits work on copies: MIXER_GetMixers extracts a
// group and MIXER_SetMixers puts it back, compacting the list and then reordering it. Templates
// steer this, since compaction drops mixers whose destination has a template without mixers, so a
// template has to be set before its group is stored.
#define SRC_USED(src) (SRC_NUM(src) != 0)

// An out-of-range dest reads as MIXERTEMPLATE_NONE, so its mixers are dropped too.
static int dest_keeps_mixers(u8 dest)
{
    u8 t = MIXER_GetTemplate(dest);
    return t == MIXERTEMPLATE_SIMPLE || t == MIXERTEMPLATE_EXPO_DR || t == MIXERTEMPLATE_COMPLEX;
}

// Removes free slots and mixers of destinations without mixers, keeping the order.
// Returns the number kept; the slots after them are zeroed.
static int compact_mixers(void)
{
    // The evaluation pass stops at the first free slot, so a gap would silence every mixer behind
    // it. Copying forward in place works because kept never passes i.
    struct Mixer *m = Model.mixers;
    int kept = 0;
    for (int i = 0; i < NUM_MIXERS; i++) {
        if (!SRC_USED(m[i].src) || !dest_keeps_mixers(m[i].dest))
            continue;
        if (kept != i)
            m[kept] = m[i];
        kept++;
    }
    memset(&m[kept], 0, sizeof(struct Mixer) * (NUM_MIXERS - kept));
    return kept;
}

// Bit set of the destinations (channels, virtual channels) that the group of dest reads,
// through its sources or switches.
static u32 find_dependencies(int dest, int n)
{
    u32 needed = 0;
    for (int i = 0; i < n; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (m->dest != dest)
            continue;
        // SRC_NUM strips the inversion bit, so an inverted source counts as the same dependency.
        u8 srcs[2] = {(u8)SRC_NUM(m->src), (u8)SRC_NUM(m->sw)};
        // Bit d stands for destination d: source 14 sets bit 1. A group reading its own channel is
        // left out, as it would otherwise wait for itself for ever.
        for (u8 s : srcs)
            if (s >= SRC_CH1 && s < SRC_PPM1 && s != dest + SRC_CH1)
                needed |= 1u << (s - SRC_CH1);
    }
    return needed;
}

// Lays the groups out so that each follows the groups it reads; on a cycle prints a
// message and leaves the list as it is.
static void fix_mixer_dependencies(int n)
{
    // Built aside so that Model.mixers stays intact if the ordering fails.
    struct Mixer out[NUM_MIXERS];
    memset(out, 0, sizeof(out));
    u32 needed[NUM_CHANNELS];
    u8 has_group[NUM_CHANNELS] = {0};
    for (int i = 0; i < n; i++)
        if (Model.mixers[i].dest < NUM_CHANNELS)
            has_group[Model.mixers[i].dest] = 1;
    for (int d = 0; d < NUM_CHANNELS; d++)
        needed[d] = has_group[d] ? find_dependencies(d, n) : 0;
    u32 placed = 0;
    int count = 0;
    int remaining = n;
    int progress = 1;
    // Sweeps repeat until one places nothing. If channel 0 reads Virt1 (index 12), the first sweep
    // skips 0 and places 12, and the second places 0 behind it. Two groups reading each other are
    // never placed and leave remaining above zero.
    while (remaining && progress) {
        progress = 0;
        for (int d = 0; d < NUM_CHANNELS; d++) {
            if (placed & (1u << d))
                continue;
            if (!has_group[d]) {
                // Placing it counts as progress: a group reading this later channel
                // follows in the next sweep instead of being taken for a cycle.
                placed |= 1u << d;
                progress = 1;
            } else if ((needed[d] & ~placed) == 0) {
                int got = MIXER_GetMixers(d, &out[count], NUM_MIXERS - count);
                count += got;
                remaining -= got;
                placed |= 1u << d;
                progress = 1;
            }
        }
    }
    if (remaining) {
        CONSOLE_Printf("Could not place all mixers!\n");
        return;
    }
    memcpy(Model.mixers, out, sizeof(out));
}

int MIXER_GetMixers(int dest, struct Mixer *out, int max)
{
    int count = 0;
    for (int i = 0; i < NUM_MIXERS && count < max; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (SRC_USED(m->src) && m->dest == dest)
            out[count++] = *m;
    }
    return count;
}

// Replaces the whole group of list[0].dest, so all entries should share that destination. Returns
// 0 with the model untouched if they do not fit; a count of 0 only compacts and reorders. list
// must not point into Model.mixers, which is rewritten before list is read.
int MIXER_SetMixers(struct Mixer *list, int count)
{
    if (count > 0) {
        u8 dest = list[0].dest;
        int others = 0;
        for (int i = 0; i < NUM_MIXERS; i++)
            if (SRC_USED(Model.mixers[i].src) && Model.mixers[i].dest != dest)
                others++;
        if (count + others > NUM_MIXERS) {
            CONSOLE_Printf("Need %d free mixers, but only %d are available\n", count, NUM_MIXERS - others);
            return 0;
        }
        // Clearing src frees the slot; compact_mixers then closes the gap.
        for (int i = 0; i < NUM_MIXERS; i++)
            if (SRC_USED(Model.mixers[i].src) && Model.mixers[i].dest == dest)
                Model.mixers[i].src = 0;
    }
    int n = compact_mixers();
    for (int i = 0; i < count && n < NUM_MIXERS; i++) {
        if (!SRC_USED(list[i].src))
            continue;
        struct Mixer *m = &Model.mixers[n++];
        *m = list[i];
        // Only the complex template leaves the trim choice to the caller.
        if (MIXER_GetTemplate(m->dest) != MIXERTEMPLATE_COMPLEX)
            m->usetrim = 1;
    }
    fix_mixer_dependencies(n);
    return 1;
}

void MIXER_GetLimit(int ch, struct Limit *out)
{
    if (ch >= 0 && ch < NUM_OUT_CHANNELS)
        *out = Model.limits[ch];
    else
        memset(out, 0, sizeof(*out));
}

void MIXER_SetLimit(int ch, const struct Limit *in)
{
    if (ch >= 0 && ch < NUM_OUT_CHANNELS)
        Model.limits[ch] = *in;
}

// Channel 0 gets source 1, and so on. An expo curve with zero points returns its input unchanged,
// so only the default scalar shapes the value.
void MIXER_InitMixer(struct Mixer *mixer, int ch)
{
    mixer->src = (u8)(ch + 1);
    mixer->dest = (u8)ch;
    mixer->sw = 0;
    mixer->scalar = MIXER_DEFAULT_SCALAR;
    mixer->offset = 0;
    mixer->curve.type = CURVE_EXPO;
    memset(mixer->curve.points, 0, sizeof(mixer->curve.points));
}

u8 MIXER_GetTemplate(int dest)
{
    return dest >= 0 && dest < NUM_CHANNELS ? Model.templates[dest] : (u8)MIXERTEMPLATE_NONE;
}

void MIXER_SetTemplate(int dest, u8 tmpl)
{
    if (dest >= 0 && dest < NUM_CHANNELS)
        Model.templates[dest] = tmpl;
}

const char *MIXER_TemplateName(int tmpl)
{
    static const char *const names[] = {"None", "Simple", "Expo&DR", "Complex",
                                        "Cyclic1", "Cyclic2", "Cyclic3"};
    return tmpl >= 0 && tmpl < (int)ARRAY_SIZE(names) ? names[tmpl] : "Unknown";
}

const char *MIXER_SwashType(int type)
{
    // Sized by SWASH_TYPE_LAST, so a new type without a string here would yield a null pointer.
    static const char *const names[SWASH_TYPE_LAST] = {"None", "120", "120X", "140", "90"};
    return type >= 0 && type < SWASH_TYPE_LAST ? names[type] : "";
}

void MIXER_AdjustForProtocol(void)
{
    if ((unsigned)Model.protocol >= PROTOCOL_COUNT)
        return;
    const u8 *map = ProtocolChannelMap[Model.protocol];
    // Without a channel order, or with EATRG itself, there is nothing to move and the list is not
    // compacted either.
    if (!map || map == EATRG)
        return;
    u8 newpos[PROTO_MAP_LEN];
    CHORDER_Positions(EATRG, map, newpos);
    for (int i = 0; i < NUM_MIXERS && Model.mixers[i].src != 0; i++)
        if (Model.mixers[i].dest < PROTO_MAP_LEN)
            Model.mixers[i].dest = newpos[Model.mixers[i].dest];
    // The templates are permuted from a copy, since writing in place would overwrite entries not
    // yet moved.
    u8 old[PROTO_MAP_LEN];
    memcpy(old, Model.templates, sizeof(old));
    for (int i = 0; i < PROTO_MAP_LEN; i++)
        Model.templates[newpos[i]] = old[i];
    // Has to come after both moves: compaction checks each mixer's new destination against the
    // template there.
    MIXER_SetMixers(NULL, 0);
}
