#include "host/radio_script.h"
#include "core/console.h"
#include "protocol/interface.h"
#include <ctype.h>

#define PACKET_LEN 16

static int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = (char)tolower((unsigned char)c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Number of hex digits in args written into packet (at most 2 x PACKET_LEN are kept),
// or -1 when a character is neither a hex digit nor a blank.
static int parse_packet(const char *args, u8 *packet)
{
    int digits = 0;
    for (const char *p = args; *p; p++) {
        if (*p == ' ' || *p == '\t')
            continue;
        int v = hex_value(*p);
        if (v < 0)
            return -1;
        if (digits < 2 * PACKET_LEN)
            packet[digits / 2] = (u8)(digits % 2 ? (packet[digits / 2] << 4) | v : v);
        digits++;
    }
    return digits;
}

const char *SCRIPT_CheckRadio(const char *args)
{
    u8 packet[PACKET_LEN];
    int digits = parse_packet(args, packet);
    if (digits < 0)
        return "radio needs hex digits";
    if (digits == 0 || digits > 2 * PACKET_LEN || digits % 2)
        return "radio needs 2 to 32 hex digits (1 to 16 bytes)";
    return NULL;
}

void SCRIPT_RunRadio(const char *args)
{
    u8 packet[PACKET_LEN];
    int digits = parse_packet(args, packet);
    u8 length = (u8)(digits / 2), queued;
    switch (Model.protocol) {
    case PROTOCOL_HUBSAN:
        queued = A7105_QueueReceivedPacket(packet, length);
        break;
    case PROTOCOL_DEVO:
    case PROTOCOL_DSM2:
    case PROTOCOL_DSMX:
    case PROTOCOL_J6PRO:
        queued = CYRF_QueueReceivedPacketLen(packet, length);
        break;
    default:
        // One-way protocols: a packet kept for later would reach the next protocol instead.
        CONSOLE_Printf("radio: %s never listens, packet dropped\n",
                       ProtocolNames[Model.protocol < PROTOCOL_COUNT ? Model.protocol : 0]);
        return;
    }
    if (!queued)
        CONSOLE_Printf("radio: receive queue full\n");
}
