// Rows that edit one number of a record: the field and its width, the range, the small
// and big step, and how the number reads. One stepping routine serves every such row, so
// a range or a format is written once; the rows of a channel's limits are here too.
#pragma once
#include "core/common.h"

enum ValueWidth { VW_U8, VW_S8, VW_S16 };
enum ValueFormat {
    VF_PLAIN,   // "12"
    VF_TENTHS,  // "-1.5": the field counts tenths
    VF_PLUS,    // "+12"
};

struct ValueRow {
    u8 offset;  // of the field in its record
    u8 width;   // enum ValueWidth
    u8 negated; // shown and stepped as minus the stored magnitude
    s16 min, max;  // as shown
    u8 step, big;
    u8 format;  // enum ValueFormat
};

// The field as shown.
int VALROW_Get(const struct ValueRow *row, const void *record);
// Steps the field by dir within the range and stores it; nonzero when it changed.
u8 VALROW_Step(const struct ValueRow *row, void *record, int dir);
// The field as the row reads, written into out.
const char *VALROW_Text(const struct ValueRow *row, const void *record, char *out, int size);

// The numbers of struct Limit as the limits editor and the standard-mode pages edit them.
enum LimitRow {
    LIMIT_FAILSAFE, LIMIT_SAFEVAL, LIMIT_MIN, LIMIT_MAX, LIMIT_SCALE, LIMIT_SUBTRIM,
    LIMIT_SPEED, LIMIT_STD_TRAVEL, NUM_LIMIT_ROWS
};
extern const struct ValueRow LimitRows[NUM_LIMIT_ROWS];
