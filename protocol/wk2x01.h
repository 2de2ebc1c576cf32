// WK2801, WK2601 and WK2401 (table rows PROTOCOL_WK2801..PROTOCOL_WK2401): one module,
// entered through WK2x01_Cmds (declared with the other entries in protocol/protocol.h).
#pragma once
#include "core/common.h"

// WK2601's options, in Model.proto_opts[WK2601_OPT_*].
#define WK2601_OPT_CHAN_MODE 0  // "Chan mode": "5+1", "Heli", "6+1"
#define WK2601_OPT_COL_INV 1    // "COL Inv": "Normal", "Inverted"
#define WK2601_OPT_COL_LIMIT 2  // "COL Limit": -100..100
#define WK2601_MODE_5PLUS1 0
#define WK2601_MODE_HELI 1
#define WK2601_MODE_6PLUS1 2
#define WK2601_COL_INVERTED 1
extern const char *const wk2601_opts[];

// First call of the protocol timer after a start; a packet every 1600 + 1200 after it.
#define WK_PACKET_PERIOD 2800

// A model identifier as it goes on air (bits 8..17 up by two, bits 18..19 down to 8..9).
u32 WK2x01_EncodeFixedId(u32 model_id);
// Builds the variant's next packet as the protocol timer would (advancing its state);
// WK2x01_Packet then holds its 16 bytes. For measurements.
void WK2x01_BuildPacket(void);
const u8 *WK2x01_Packet(void);
