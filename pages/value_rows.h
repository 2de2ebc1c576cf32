// Rows that edit one number of a record: the field and its width, the range, the small
// and big step, and how the number reads. One stepping routine serves every such row, so
// a range or a format is written once; the rows of a channel's limits are here too.
#pragma once
#include "core/common.h"

enum ValueWidth { VW_U8, VW_S8, VW_S16, VW_U16, VW_U32 };
enum ValueFormat {
    VF_PLAIN,   // "12", or by the row's printf format
    VF_TENTHS,  // "-1.5": the field counts tenths
    VF_PLUS,    // "+12"
    VF_VOLTS,   // " 4.10V": the field counts millivolts
    VF_TIME,    // "01:30": the number counts seconds
    VF_NAMES,   // the row's names, from the minimum up
};

struct ValueRow {
    u16 offset;  // of the field in its record
    u8 width;    // enum ValueWidth
    u8 negated; // shown and stepped as minus the stored magnitude
    s16 min, max;  // as shown
    u16 step, big;
    u8 format;  // enum ValueFormat
    // Rows of a plain number leave the rest out.
    u8 off = 0;       // 0 reads "Off"
    u16 scale = 1;    // stored = shown x scale: milliseconds shown in seconds
    u8 mask = 0;      // nonzero: the field is this bit of a flag byte, shown 0 or 1
    const char *const *names = nullptr;  // VF_NAMES
    const char *fmt = nullptr;           // VF_PLAIN: printf format of the number
    void (*changed)(int shown) = nullptr;  // after a step changed the field
};

// The field as shown.
int VALROW_Get(const struct ValueRow *row, const void *record);
// Steps the field by dir within the range and stores it; nonzero when it changed
// (after the row's changed hook ran).
u8 VALROW_Step(const struct ValueRow *row, void *record, int dir);
// The field as the row reads, written into out.
const char *VALROW_Text(const struct ValueRow *row, const void *record, char *out, int size);

// The numbers of struct Limit as the limits editor and the standard-mode pages edit them.
enum LimitRow {
    LIMIT_FAILSAFE, LIMIT_SAFEVAL, LIMIT_MIN, LIMIT_MAX, LIMIT_SCALE, LIMIT_SUBTRIM,
    LIMIT_SPEED, LIMIT_STD_TRAVEL, NUM_LIMIT_ROWS
};
extern const struct ValueRow LimitRows[NUM_LIMIT_ROWS];
