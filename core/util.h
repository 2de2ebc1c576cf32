// Small shared helpers: CRC-32, UTF-8 decoding and the firmware's pseudo-random generator.
#pragma once
#include "core/common.h"

// CRC-32 (IEEE 802.3, reflected 0xEDB88320, init 0xFFFFFFFF, complemented result).
u32 Crc(const void *data, int len);
// Decodes one UTF-8 sequence at str into *out; returns the next character or NULL for an
// invalid lead byte (then *out is untouched). Never reads past the terminator.
const char *utf8_to_u32(const char *str, s32 *out);

// Pseudo-random numbers: deterministic for a seed, safe to call from the tick (no locks).
// Use rand32() wherever the firmware needs rand().
void rand32_seed(u32 seed);
u32 rand32(void);
