// Trims: the trim buttons, the stored trim positions, and the trim value that the
// channel computation adds to mixers and channels.
#pragma once
#include "core/model.h"
#include <stdint.h>

// (Re-)registers the trim handler for every pos/neg button of the model's trims.
// Call after a model or template is loaded and when the trim editor saves.
void MIXER_RegisterTrimButtons(void);
// Button callback: moves, stops or switches the trims on those buttons; beeps at most
// once per 150 ms. Always returns 1.
u8 MIXER_UpdateTrim(u32 buttons, u8 flags, void *data);
// Address of trim i's active stored position (chosen by its switch). For i above 9 a
// scratch byte that reads 0.
s8 *MIXER_GetTrim(unsigned i);
// Trim i's value on the +/-10000 scale; 0 for i above 9.
s32 MIXER_GetTrimValue(unsigned i);
// Value of the first trim whose stick-mapped src is src; 0 if none (or src is 0).
s32 get_trim(u8 src);
// The trims of one channel pass, taken once after its inputs are read. A trim whose
// switch may read a channel the pass itself writes is read again at each use: its entry
// holds TRIM_AT_USE plus the trim's index (far below any trim value).
#define TRIM_AT_USE INT32_MIN
struct PassTrims {
    s32 value[NUM_SOURCES + 1];  // get_trim(src) by source
};
void MIXER_TakePassTrims(struct PassTrims *t);
// get_trim(src) during the pass, src 0..42.
static inline s32 MIXER_PassTrim(const struct PassTrims *t, u8 src)
{
    s32 v = t->value[src];
    return v >= TRIM_AT_USE + NUM_TRIMS ? v : MIXER_GetTrimValue((unsigned)(v - TRIM_AT_USE));
}
// 1 if some trim maps to src as in get_trim.
u8 MIXER_SourceHasTrim(u8 src);
// Tests: forget the time of the last trim beep.
void MIXER_ResetTrimBeep(void);
