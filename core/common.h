// Basic integer types, the value scale and the fixed counts shared by every module.
#pragma once
#include <stdint.h>
#include <stddef.h>

typedef uint8_t u8;
typedef int8_t s8;
typedef uint16_t u16;
typedef int16_t s16;
typedef uint32_t u32;
typedef int32_t s32;
typedef uint64_t u64;
typedef int64_t s64;

#define CHAN_MAX_VALUE 10000   // +100 %
#define CHAN_MIN_VALUE -10000  // -100 %
// The product is cut to 16 bits: 150 gives 15000, but a percentage beyond +/-327 no longer fits.
#define PCT_TO_RANGE(x) ((s16)((x) * 100))
// Integer division drops the fraction towards zero: 199 gives 1 and -199 gives -1.
#define RANGE_TO_PCT(x) ((x) / 100)

#define NUM_STICKS 4
#define NUM_INPUTS 12
#define NUM_OUT_CHANNELS 12
#define NUM_VIRT_CHANNELS 10
#define NUM_CHANNELS (NUM_OUT_CHANNELS + NUM_VIRT_CHANNELS)
#define MAX_PPM_IN_CHANNELS 8
// 12 + 22 + 8; source 0 means none, so an array indexed by source number needs NUM_SOURCES + 1
// entries.
#define NUM_SOURCES (NUM_INPUTS + NUM_CHANNELS + MAX_PPM_IN_CHANNELS)  // 42
#define NUM_MIXERS 88
#define NUM_TRIMS 10
#define NUM_TIMERS 4
#define MAX_POINTS 13
#define NUM_TELEM_ALARMS 6
#define NUM_ELEMS 27
#define NUM_QUICKPAGES 4
#define NUM_PROTO_OPTS 4
#define NUM_TX_MODULES 4
#define NUM_CALIBRATIONS 4

#define NUM_TX_BUTTONS 14

#ifndef ARRAY_SIZE
#define ARRAY_SIZE(x) (sizeof(x) / sizeof((x)[0]))
#endif
