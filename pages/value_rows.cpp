// Value rows.
#include "pages/value_rows.h"
#include "core/model.h"
#include "gui/gui.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#define LIMIT_FIELD(f, w) (u16) offsetof(struct Limit, f), w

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

static int stored(const struct ValueRow *row, const void *record)
{
    const u8 *p = (const u8 *)record + row->offset;
    switch (row->width) {
    case VW_S8: return *(const s8 *)p;
    case VW_S16: {
        s16 v;
        memcpy(&v, p, sizeof(v));
        return v;
    }
    case VW_U16: {
        u16 v;
        memcpy(&v, p, sizeof(v));
        return v;
    }
    default: return *p;
    }
}

static void store(const struct ValueRow *row, void *record, int v)
{
    u8 *p = (u8 *)record + row->offset;
    switch (row->width) {
    case VW_S8: *(s8 *)p = (s8)v; break;
    case VW_S16: {
        s16 s = (s16)v;
        memcpy(p, &s, sizeof(s));
        break;
    }
    case VW_U16: {
        u16 u = (u16)v;
        memcpy(p, &u, sizeof(u));
        break;
    }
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
    if (changed)
        store(row, record, row->negated ? -v : v);
    return changed;
}

const char *VALROW_Text(const struct ValueRow *row, const void *record, char *out, int size)
{
    int v = VALROW_Get(row, record);
    int mag = v < 0 ? -v : v;
    switch (row->format) {
    case VF_TENTHS:
        snprintf(out, (size_t)size, "%s%d.%d", v < 0 ? "-" : "", mag / 10, mag % 10);
        break;
    case VF_PLUS: snprintf(out, (size_t)size, "+%d", v); break;
    default: snprintf(out, (size_t)size, "%d", v); break;
    }
    return out;
}
