/*
 * Stateless CRC and UTF-8 helpers, plus a random generator whose single state word advances with
 * each rand32 call.
 */
#include "core/util.h"

u32 Crc(const void *data, int len)
{
    const u8 *p = (const u8 *)data;
    u32 crc = 0xFFFFFFFF;
    for (int i = 0; i < len; i++) {
        crc ^= p[i];
        // One bit per round: 0u - (crc & 1) is all ones when the low bit is set, so the polynomial
        // is applied without a branch.
        for (int b = 0; b < 8; b++)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// Lead-byte masks by sequence length 1..6.
static const struct { u8 mask, match, valmask; } utf8_leads[] = {
    {0x80, 0x00, 0x7F}, {0xE0, 0xC0, 0x1F}, {0xF0, 0xE0, 0x0F},
    {0xF8, 0xF0, 0x07}, {0xFC, 0xF8, 0x03}, {0xFE, 0xFC, 0x01},
};

const char *utf8_to_u32(const char *str, s32 *out)
{
    const u8 *s = (const u8 *)str;
    for (unsigned n = 0; n < ARRAY_SIZE(utf8_leads); n++) {
        if ((s[0] & utf8_leads[n].mask) != utf8_leads[n].match)
            continue;
        // For the bytes C3 A9, n is 1 and v starts as 3; the loop then gives (3 << 6) | 0x29 =
        // 233.
        u32 v = s[0] & utf8_leads[n].valmask;
        unsigned i = 1;
        for (; i <= n && s[i]; i++)  // a sequence cut short stops at the terminator
            v = (v << 6) | (s[i] & 0x3F);
        *out = (s32)v;
        return (const char *)(s + i);
    }
    return NULL;
}

// xorshift32: no locks, so the tick may use it.
static u32 rand_state = 0x2545F491;

// A zero state would yield zero for ever, so seed 0 selects the built-in start value.
void rand32_seed(u32 seed) { rand_state = seed ? seed : 0x2545F491; }

u32 rand32(void)
{
    u32 x = rand_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rand_state = x;
    return x;
}
