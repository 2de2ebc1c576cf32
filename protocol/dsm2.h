// DSM2 and DSMX on the CYRF6936: one module for both protocol rows, told apart by
// Model.protocol. 6..12 channels of 10 bits (DSM2) or 11 bits (DSMX), each packet sent
// twice on two radio channels, a one-packet bind on channel 13, optional telemetry.
#pragma once
#include "core/common.h"
#include "protocol/protocol.h"

#define DSM_PACKET_LEN 16
#define DSM_MAX_CHANNELS 23  // radio channels of the DSMX hopping list
#define DSM2_CANDIDATES 10   // quiet channels DSM2 picks its two radio channels from

// The fixed transmitter identifier used in place of the chip's manufacturing data.
extern const u8 cyrfmfg_id[6];
// Option list: "Telemetry" Off/On in Model.proto_opts[0].
extern const char *const dsm_opts[];

// The command entry for rows "DSM2" and "DSMX".
intptr_t DSM2_Cmds(enum ProtoCmds cmd);
// The protocol timer callback; returns the delay to its next call.
u16 dsm2_cb(void);

// What the identifier gives: CRC seed, code-table columns, data packet identifier bytes.
struct DsmIdent {
    u16 crc;       // CRC seed (complemented for every second packet)
    u8 sop_col;    // 0..7, start-of-packet code column
    u8 data_col;   // 7 - sop_col, first data code column
    u8 id[2];      // identifier bytes of the variant's data packets
};
void DSM2_DeriveIdent(const u8 mfg[4], u8 dsmx, u8 model, struct DsmIdent *out);

// The 23 DSMX radio channels (3..75) an identifier hops over, in hopping order.
void DSM2_CalcDsmxChannels(const u8 mfg[4], u8 channels[DSM_MAX_CHANNELS]);

// DSM2's two radio channels from the chip's candidates: each drawn at random, the second
// again until it differs from the first (the same one when all candidates are alike).
void DSM2_PickChannels(const u8 candidates[DSM2_CANDIDATES], u8 out[2]);

// Channel word of Channels[index] at value: 10 bits (DSM2) or 11 bits (DSMX) of value,
// clamped to the word's range, with the channel index above them.
u16 DSM2_ChannelWord(s16 value, u8 index, u8 bits);

// Packet builders over the state of the last start (identifier, variant, channel count,
// telemetry option) and the current Channels.
void DSM2_BuildBindPacket(u8 pkt[DSM_PACKET_LEN]);
void DSM2_BuildDataPacket(u8 pkt[DSM_PACKET_LEN], u8 upper);

// Decodes one received packet into the DSM layout of Telemetry and marks what arrived.
// Unknown packet types change nothing.
void DSM2_ParseTelemetry(const u8 pkt[DSM_PACKET_LEN]);
