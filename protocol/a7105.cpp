// The emulated A7105: writes go to the test hook, transmissions are printed. Received
// packets come from a queue the host fills (headless `radio`); register reads answer 0
// unless a test set another answer.
#include "protocol/interface.h"
#include <string.h>

#define A7105_MODE_REG 0x00
#define RX_QUEUE_LEN 8
#define RX_PACKET_LEN 16

static u8 rx_queue[RX_QUEUE_LEN][RX_PACKET_LEN];
static u8 rx_first;  // index of the oldest queued packet, 0..RX_QUEUE_LEN-1
static u8 rx_count;  // packets queued, 0..RX_QUEUE_LEN
static u8 answers[256];       // register reads, by address (tests only; 0 otherwise)

void A7105_Reset(void) {}

void A7105_WriteID(u32 id) { RADIO_ReportWrite(CHIP_A7105, RADIO_WRITE_ID, 0, id, NULL, 0); }

void A7105_WriteReg(u8 address, u8 data)
{
    RADIO_ReportWrite(CHIP_A7105, RADIO_WRITE_REG, address, data, NULL, 0);
}

u8 A7105_ReadReg(u8 address)
{
    u8 value = answers[address];
    // Bit 0 of the mode register clear: a packet is in (or the transmission is over).
    if (address == A7105_MODE_REG && rx_count)
        value &= (u8)~0x01;
    return value;
}

void A7105_Strobe(u8 command) { RADIO_ReportWrite(CHIP_A7105, RADIO_STROBE, command, 0, NULL, 0); }

void A7105_SetPower(int power)
{
    int step = power < 0 ? 0 : power >= TXPOWER_LAST ? TXPOWER_LAST - 1 : power;
    CONSOLE_RadioPrintf("Set Tx Power to %s\n", RADIO_TX_POWER_VAL[step]);
}

void A7105_WriteData(const u8 *data, u8 length, u8 channel)
{
    char line[800];
    line[0] = 0;
    CONSOLE_RadioPrintf("%02x:%s\n", channel,
                   RADIO_FormatHex(line, sizeof(line), " %02x", data, length, 0));
}

void A7105_ReadData(u8 *data, u8 length)
{
    if (!rx_count)
        return;
    memcpy(data, rx_queue[rx_first], length < RX_PACKET_LEN ? length : RX_PACKET_LEN);
    rx_first = (rx_first + 1) % RX_QUEUE_LEN;
    rx_count--;
}

u8 A7105_QueueReceivedPacket(const u8 *data, u8 length)
{
    if (rx_count == RX_QUEUE_LEN || length == 0 || length > RX_PACKET_LEN)
        return 0;
    u8 *slot = rx_queue[(rx_first + rx_count) % RX_QUEUE_LEN];
    memset(slot, 0, RX_PACKET_LEN);
    memcpy(slot, data, length);
    rx_count++;
    return 1;
}

void A7105_SetRegisterAnswer(u8 address, u8 value) { answers[address] = value; }

void A7105_ResetEmulation(void)
{
    memset(answers, 0, sizeof(answers));
    rx_first = rx_count = 0;
}
