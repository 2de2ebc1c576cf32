// Value rows.
#include "pages/value_rows.h"
#include "core/model.h"
#include "gui/gui.h"
#include "services/timer.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>

// Reads, steps and prints one number of a record as a table row describes it. VALROW_Get and
// VALROW_Step go through stored and store, which turn the record's form into the shown one and
// back, so ranges and steps apply to shown values. Nothing is cached: VALROW_Text prints what the
// record holds at that moment.
#define LIMIT_FIELD(f, w) (u16) offsetof(struct Limit, f), w

// The min row is negated: a shown -100 is stored as 100, which lets it fit an unsigned byte.
const struct ValueRow LimitRows[NUM_LIMIT_ROWS] = {
    {LIMIT_FIELD(failsafe, VW_S8), 0, -125, 125, 1, 5, VF_PLAIN},
    {LIMIT_FIELD(safetyval, VW_S16), 0, -150, 150, 1, 5, VF_PLAIN},
    {LIMIT_FIELD(min, VW_U8), 1, -250, 0, 1, 5, VF_PLAIN},
    {LIMIT_FIELD(max, VW_U8), 0, 0, 250, 1, 5, VF_PLAIN},
    {LIMIT_FIELD(servoscale, VW_U8), 0, 1, 250, 1, 5, VF_PLAIN},
    {LIMIT_FIELD(subtrim, VW_S16), 0, -500, 500, 1, 5, VF_TENTHS},
    {LIMIT_FIELD(speed, VW_U8), 0, 0, 250, 1, 5, VF_PLAIN},
    // standard mode keeps the travel within what its servos take
    {LIMIT_FIELD(servoscale, VW_U8), 0, 1, 175, 1, 5, VF_PLUS},
};

template <typename T> static T load(const u8 *p)
{
    T v;
    memcpy(&v, p, sizeof(v));
    return v;
}
template <typename T> static void save(u8 *p, T v) { memcpy(p, &v, sizeof(v)); }

static s32 stored(const struct ValueRow *row, const void *record)
{
    const u8 *p = (const u8 *)record + row->offset;
    s32 v;
    switch (row->width) {
    case VW_S8: v = *(const s8 *)p; break;
    case VW_S16: v = load<s16>(p); break;
    case VW_U16: v = load<u16>(p); break;
    // Divided while unsigned, so a large stored value does not turn negative first.
    case VW_U32: return (s32)(load<u32>(p) / row->scale);
    default: v = *p; break;
    }
    if (row->mask)
        return (v & row->mask) ? 1 : 0;
    // Rounds toward zero: 1500 at scale 1000 shows 1, and the record keeps 1500 until a step.
    return v / row->scale;
}

static void store(const struct ValueRow *row, void *record, s32 v)
{
    u8 *p = (u8 *)record + row->offset;
    // Only the mask's bits change. Just one old byte is read, so a masked row must be one byte
    // wide.
    if (row->mask)
        v = v ? (*p | row->mask) : (*p & ~row->mask);
    else
        v *= row->scale;
    // The scaled value must fit the width: 60 at scale 1000 is 60000, still within a u16.
    switch (row->width) {
    case VW_S8: *(s8 *)p = (s8)v; break;
    case VW_S16: save(p, (s16)v); break;
    case VW_U16: save(p, (u16)v); break;
    case VW_U32: save(p, (u32)v); break;
    default: *p = (u8)v; break;
    }
}

int VALROW_Get(const struct ValueRow *row, const void *record)
{
    int v = stored(row, record);
    return row->negated ? -v : v;
}

u8 VALROW_Step(const struct ValueRow *row, void *record, int dir)
{
    u8 changed;
    int v = GUI_TextSelectHelper(VALROW_Get(row, record), row->min, row->max, (s8)dir, row->step,
                                 row->big, &changed);
    if (changed) {
        // Stored before the hook runs, so the hook can read the new record; it gets the shown
        // value, not the stored one.
        store(row, record, row->negated ? -v : v);
        if (row->changed)
            row->changed(v);
    }
    return changed;
}

const char *VALROW_Text(const struct ValueRow *row, const void *record, char *out, int size)
{
    int v = VALROW_Get(row, record);
    // The sign is printed apart because -5 / 10 is 0: in tenths -5 reads -0.5.
    int mag = v < 0 ? -v : v;
    // The result may be a constant string instead of out, so callers must use the returned
    // pointer.
    if (v == 0 && row->off)
        return "Off";
    switch (row->format) {
    case VF_TENTHS:
        snprintf(out, (size_t)size, "%s%d.%d", v < 0 ? "-" : "", mag / 10, mag % 10);
        break;
    case VF_PLUS: snprintf(out, (size_t)size, "+%d", v); break;
    // The last digit is cut, not rounded: 3705 gives 3 and 70, so it reads 3.70V.
    case VF_VOLTS: snprintf(out, (size_t)size, "%2d.%02dV", v / 1000, v % 1000 / 10); break;
    case VF_TIME: TIMER_SetString(out, v * 1000); break;
    case VF_NAMES:  // a number beyond the names (a hand-edited file) reads as the nearest
        return row->names[(v < row->min ? row->min : v > row->max ? row->max : v) - row->min];
    default: snprintf(out, (size_t)size, row->fmt ? row->fmt : "%d", v); break;
    }
    return out;
}
