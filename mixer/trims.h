// Trims: the trim buttons, the stored trim positions, and the trim value that the
// channel computation adds to mixers and channels.
#pragma once
#include "core/model.h"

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
// Fills table[src] (src = 0..42) with the index of the trim get_trim would use, or -1:
// the channel pass looks trims up once per pass instead of once per use.
void MIXER_TrimSourceTable(s8 *table);
// 1 if some trim maps to src as in get_trim.
u8 MIXER_SourceHasTrim(u8 src);
// Tests: forget the time of the last trim beep.
void MIXER_ResetTrimBeep(void);
