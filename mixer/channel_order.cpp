// Moving a model's channel functions to another channel order.
#include "mixer/channel_order.h"
#include "core/model.h"
#include "mixer/mixer_config.h"
#include <string.h>

#define BOX_CH1 14  // main-page box sources: timers, telemetry, then Ch1..
#define BAR_CH1 1   // main-page bar sources: Ch1..

void CHORDER_Positions(const u8 *from, const u8 *to, u8 newpos[PROTO_MAP_LEN])
{
    for (int i = 0; i < PROTO_MAP_LEN; i++) {
        newpos[i] = (u8)i;
        for (int p = 0; p < PROTO_MAP_LEN; p++)
            if (to[p] == from[i]) {
                newpos[i] = (u8)p;
                break;
            }
    }
}

u8 CHORDER_Differ(const u8 *from, const u8 *to)
{
    return from && to && memcmp(from, to, PROTO_MAP_LEN) != 0;
}

// pos is the newpos table of CHORDER_Positions throughout.

static u8 move_index(const u8 *pos, u8 ch) { return ch < PROTO_MAP_LEN ? pos[ch] : ch; }

// A channel counted from base (a source number or an element's own numbering).
static u8 move_from(const u8 *pos, u8 value, u8 base)
{
    return value >= base && value < base + PROTO_MAP_LEN ? (u8)(base + pos[value - base]) : value;
}

// A source number; the inversion bit stays.
static u8 move_source(const u8 *pos, u8 src)
{
    return (u8)(SRC_IS_INV(src) | move_from(pos, (u8)SRC_NUM(src), SRC_CH1));
}

// Records indexed by channel: entry pos[i] takes the old entry i.
template <typename T> static void permute(const u8 *pos, T *table)
{
    T old[PROTO_MAP_LEN];
    memcpy(old, table, sizeof(old));
    for (int i = 0; i < PROTO_MAP_LEN; i++)
        table[pos[i]] = old[i];
}

static void move_mixers(const u8 *pos)
{
    for (int i = 0; i < NUM_MIXERS; i++) {
        struct Mixer *m = &Model.mixers[i];
        if (SRC_NUM(m->src) == SRC_NONE)
            continue;
        m->dest = move_index(pos, m->dest);
        m->src = move_source(pos, m->src);
        m->sw = move_source(pos, m->sw);
    }
    permute(pos, Model.templates);
}

static void move_limits(const u8 *pos)
{
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Model.limits[i].safetysw = move_source(pos, Model.limits[i].safetysw);
    permute(pos, Model.limits);
    permute(pos, &Model.safety[SRC_CH1]);
}

static void move_other_sources(const u8 *pos)
{
    for (int i = 0; i < NUM_TRIMS; i++) {
        Model.trims[i].src = move_source(pos, Model.trims[i].src);
        Model.trims[i].sw = move_source(pos, Model.trims[i].sw);
    }
    for (int i = 0; i < NUM_TIMERS; i++) {
        Model.timer[i].src = move_source(pos, Model.timer[i].src);
        Model.timer[i].resetsrc = move_source(pos, Model.timer[i].resetsrc);
    }
    Model.ppmin_switch = move_source(pos, Model.ppmin_switch);
    if (Model.ppmin_mode == PPM_IN_TRAIN1)  // the map names output channels
        for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++)
            if (Model.ppm_map[i] >= 0)
                Model.ppm_map[i] = (s8)move_index(pos, (u8)Model.ppm_map[i]);
    for (int i = 0; i < NUM_ELEMS; i++) {
        struct Element *e = &Model.pagecfg[i];
        switch (e->type) {
        case ELEM_SMALLBOX:
        case ELEM_BIGBOX: e->src = move_from(pos, (u8)e->src, BOX_CH1); break;
        case ELEM_BAR: e->src = move_from(pos, (u8)e->src, BAR_CH1); break;
        case ELEM_TOGGLE: e->src = move_source(pos, (u8)e->src); break;
        default: break;  // trim bars name trims, the picture nothing
        }
    }
}

void CHORDER_MoveModel(const u8 *from, const u8 *to)
{
    if (!CHORDER_Differ(from, to))
        return;
    u8 newpos[PROTO_MAP_LEN];
    CHORDER_Positions(from, to, newpos);
    move_mixers(newpos);
    move_limits(newpos);
    move_other_sources(newpos);
    MIXER_SetMixers(NULL, 0);
}
