// The emulated CYRF6936: register writes go to the test hook, the configuration and the
// packets are printed, reads answer what the protocols poll for.
#include "protocol/interface.h"
#include "core/util.h"
#include "protocol/cyrf6936.h"
#include <string.h>

#define TX_STATUS_ANSWER 0x9A  // includes CYRF_TXC_IRQ: every transmission completes

static const u8 mfg_id[6] = {0xF8, 0xA4, 0x79, 0x00, 0x00, 0x00};

static u8 power_step(u32 power) { return power < TXPOWER_LAST ? (u8)power : TXPOWER_LAST - 1; }

void CYRF_Reset(void) {}
void CYRF_Initialize(void) {}
void CYRF_StartReceive(void) {}

void CYRF_WriteRegister(u8 address, u8 data)
{
    RADIO_ReportWrite(CHIP_CYRF6936, RADIO_WRITE_REG, address, data, NULL, 0);
}

// Packets handed in as a receiver would send them (headless `radio`), oldest first.
#define RX_QUEUE_LEN 8
static u8 rx_queue[RX_QUEUE_LEN][CYRF_PACKET_LEN];
static u8 rx_len[RX_QUEUE_LEN];  // bytes of each packet, 1..CYRF_PACKET_LEN
static u8 rx_first;  // index of the oldest queued packet, 0..RX_QUEUE_LEN-1
static u8 rx_count;  // packets queued, 0..RX_QUEUE_LEN

u8 CYRF_QueueReceivedPacketLen(const u8 *data, u8 length)
{
    if (rx_count == RX_QUEUE_LEN || length == 0 || length > CYRF_PACKET_LEN)
        return 0;
    u8 slot = (rx_first + rx_count) % RX_QUEUE_LEN;
    memset(rx_queue[slot], 0, CYRF_PACKET_LEN);
    memcpy(rx_queue[slot], data, length);
    rx_len[slot] = length;
    rx_count++;
    return 1;
}

u8 CYRF_QueueReceivedPacket(const u8 data[16])
{
    return CYRF_QueueReceivedPacketLen(data, CYRF_PACKET_LEN);
}

void CYRF_ResetEmulation(void) { rx_first = rx_count = 0; }

// The receive status of a real chip once the oldest queued packet is in whole.
static u8 rx_status(void)
{
    u8 len = rx_len[rx_first];
    u8 status = CYRF_RXC_IRQ | CYRF_RXB1_IRQ;
    if (len >= 8)
        status |= CYRF_RXB8_IRQ;
    if (len == CYRF_PACKET_LEN)
        status |= CYRF_RXB16_IRQ;
    return status;
}

u8 CYRF_ReadRegister(u8 address)
{
    switch (address) {
    case CYRF_TX_IRQ_STATUS:
        CONSOLE_RadioPrintf("Transmit successful\n");
        return TX_STATUS_ANSWER;
    case CYRF_RX_IRQ_STATUS: return rx_count ? rx_status() : 0;
    case CYRF_RX_COUNT:
    case CYRF_RX_LENGTH: return rx_count ? rx_len[rx_first] : 0;
    default: return 0;
    }
}

u8 CYRF_WaitTxStatus(u8 bits, int polls)
{
    for (int i = 0; i < polls; i++)
        if (CYRF_ReadRegister(CYRF_TX_IRQ_STATUS) & bits)
            return 1;
    return 0;
}

// Bytes past a short packet keep what data held, as a read past the end would.
void CYRF_ReadDataPacket(u8 data[16])
{
    if (!rx_count)
        return;
    memcpy(data, rx_queue[rx_first], rx_len[rx_first]);
    rx_first = (rx_first + 1) % RX_QUEUE_LEN;
    rx_count--;
}

void CYRF_GetMfgData(u8 data[6]) { memcpy(data, mfg_id, sizeof(mfg_id)); }

void CYRF_ConfigRxTx(u32 transmit)
{
    CONSOLE_RadioPrintf("Switching to %s mode\n", transmit ? "transmit" : "receive");
}

void CYRF_ConfigRFChannel(u8 channel) { CONSOLE_RadioPrintf("Changed channel to %02x\n", channel); }

void CYRF_ConfigCRCSeed(u16 seed)
{
    CONSOLE_RadioPrintf("CRC: LSB=%02x MSB=%02x\n", seed & 0xFF, seed >> 8);
}

void CYRF_ConfigSOPCode(const u8 code[8])
{
    char line[64];
    line[0] = 0;
    CONSOLE_RadioPrintf("SOPCode:%s\n", RADIO_FormatHex(line, sizeof(line), " %02x", code, 8, 1));
}

void CYRF_ConfigDataCode(const u8 *code, u8 length)
{
    char line[800];
    line[0] = 0;
    CONSOLE_RadioPrintf("DATACode:%s\n",
                   RADIO_FormatHex(line, sizeof(line), " %02x", code, length, 1));
}

void CYRF_WritePreamble(u32 preamble)
{
    CONSOLE_RadioPrintf("Preamble: %02x %02x %02x\n", (unsigned)(preamble & 0xFF),
                   (unsigned)((preamble >> 8) & 0xFF), (unsigned)((preamble >> 16) & 0xFF));
}

void CYRF_SetPower(u8 power)
{
    CONSOLE_RadioPrintf("Set Tx Power to %s\n", RADIO_TX_POWER_VAL[power_step(power)]);
}

void CYRF_WriteDataPacketLen(const u8 *data, u8 length)
{
    char line[800];
    line[0] = 0;
    CONSOLE_RadioPrintf("%s\n", RADIO_FormatHex(line, sizeof(line), "%02x ", data, length, 0));
}

void CYRF_WriteDataPacket(const u8 data[16]) { CYRF_WriteDataPacketLen(data, 16); }

u8 CYRF_ReadRSSI(u32 dummy_read)
{
    (void)dummy_read;
    return (u8)rand32();
}

u8 CYRF_MaxPower(void) { return 0; }

void CYRF_FindBestChannels(u8 *channels, u8 count, u8 min_spacing, u8 min_channel,
                           u8 max_channel)
{
    // The emulator hears no noise: the lowest channels at the given spacing.
    int lo = min_channel < 4 ? 4 : min_channel;
    int hi = max_channel > 80 ? 80 : max_channel;
    memset(channels, 0, count);
    int c = lo;
    for (int i = 0; i < count; i++) {
        channels[i] = (u8)c;
        c += min_spacing;
        if (c > hi)
            break;
    }
}
