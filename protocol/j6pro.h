// J6Pro (table row PROTOCOL_J6PRO), entered through J6PRO_Cmds (declared with the other
// entries in protocol/protocol.h). PROTO_CMD_BIND starts the bind handshake, which lasts
// until a receiver answers; PROTO_CMD_INIT starts sending data at once.
#pragma once
#include "core/common.h"

#define J6PRO_FIRST_DELAY 2400  // first call of the protocol timer after a start

// Builds the data packet from Channels (for measurements); J6PRO_Packet holds its bytes.
void J6PRO_BuildDataPacket(void);
const u8 *J6PRO_Packet(void);
