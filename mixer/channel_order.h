// Moving a model to another channel order: every use of the first five output channels
// (mixers, templates, limits with safety and fail-safe, trims, timers, start-up safety,
// trainer map, main-page boxes) follows its function to the channel that carries it in
// the new order, so each function keeps its control.
#pragma once
#include "core/common.h"
#include "protocol/protocol.h"

// newpos[i]: the channel (0..4) of to that carries what channel i carries in from.
void CHORDER_Positions(const u8 *from, const u8 *to, u8 newpos[PROTO_MAP_LEN]);
// Nonzero when both orders exist and put some control on another channel.
u8 CHORDER_Differ(const u8 *from, const u8 *to);
// Moves the model from one order to the other (nothing when they do not differ), then
// compacts and orders the mixer list.
void CHORDER_MoveModel(const u8 *from, const u8 *to);
