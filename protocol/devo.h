// The DEVO protocol (table row PROTOCOL_DEVO): its command entry DEVO_Cmds is declared
// with the other entries in protocol/protocol.h. Packet scrambling and telemetry decoding
// are in protocol/devo_telemetry.h.
#pragma once

// Option 0, "Telemetry", in Model.proto_opts[DEVO_OPT_TELEMETRY]: 0 "On", 1 "Off".
#define DEVO_OPT_TELEMETRY 0
#define DEVO_TELEM_ON 0
#define DEVO_TELEM_OFF 1

// One packet every 2400 units of the protocol timer (ms under emulation), both modes.
#define DEVO_PACKET_PERIOD 2400
