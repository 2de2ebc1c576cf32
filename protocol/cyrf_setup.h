// What the CYRF6936 protocols share in their set-up: the start-of-packet codes (DEVO picks
// among the first ten; J6Pro uses all of them, rows 10..18 being rows 0..8 with their
// halves swapped) and writing a table of register values.
#pragma once
#include "core/common.h"

#define CYRF_NUM_SOPCODES 19

extern const u8 CYRF_SopCodes[CYRF_NUM_SOPCODES][8];

// Writes count {register, value} pairs in order, the model's power step ORed into every
// write of CYRF_TX_CFG.
void CYRF_WriteRegisterTable(const u8 (*regs)[2], unsigned count);
