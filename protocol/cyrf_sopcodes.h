// Start-of-packet codes for CYRF6936 protocols. DEVO picks among the first ten; J6Pro uses
// all of them (rows 10..18 are rows 0..8 with their halves swapped).
#pragma once
#include "core/common.h"

#define CYRF_NUM_SOPCODES 19

extern const u8 CYRF_SopCodes[CYRF_NUM_SOPCODES][8];
