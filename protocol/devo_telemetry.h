// DEVO packet scrambling and the decoding of the telemetry packets a DEVO receiver sends
// back (voltages, RPM, temperatures, GPS) into the Telemetry record.
#pragma once
#include "core/common.h"

#define DEVO_PKT_LEN 16

// XORs bytes 1..15 in place with mfg_id[0], [1], [2], [3], [0], ... (byte k with
// mfg_id[(k - 1) % 4]). Its own inverse: it scrambles and unscrambles.
void DEVO_Scramble(u8 *packet, const u8 *mfg_id);

// A received packet (scrambled, 16 bytes): ignored unless byte 0 is 0x30..0x3F; otherwise
// unscrambled in place and its values stored in Telemetry and marked updated. 0x37..0x3F
// change nothing. Never reads outside the 16 bytes, whatever they hold.
void DEVO_ParseTelemetry(u8 *packet, const u8 *mfg_id);

// A text number of at most 7 characters ("12.5" -> 12500, "0.001" -> 1, "123" -> 123):
// a point scales by 1000 and at most three decimals follow; a leading '-' negates; NUL or
// any other character ends it.
s32 DEVO_TextNumber(const u8 *text);
