// Hubsan4: a two-way protocol on an A7105 for small quadcopters. Every start is a bind:
// a random session identifier and radio channel, bind packets exchanged with the model
// until it confirms, then a 16-byte data packet every 10000. Entered through HUBSAN_Cmds;
// runs from the protocol timer (hubsan_cb).
#include "core/util.h"
#include "protocol/a7105_setup.h"
#include "protocol/interface.h"
#include <string.h>

#define PACKET_LEN 16
#define CHIP_ID 0x55201041u
#define TXID 0xDB042679u
#define STARTUP_PACKETS 100   // data packets with the start-up flags
#define SECOND_CHANNEL 0x23   // the fifth packet of a data cycle goes out this much higher
#define TX_DONE_POLLS 20
#define WAITING 0x80          // state bit: waiting for the end of a bind transmission

// A7105 registers and strobes this module uses.
#define REG_MODE 0x00
#define MODE_BUSY 0x01  // transmitting, or nothing received
#define STROBE_STANDBY 0xA0
#define STROBE_RX 0xC0

static const u8 allowed_ch[12] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};
static const u8 init_regs[][2] = {
    {0x01, 0x63}, {0x03, 0x0F}, {0x0D, 0x05}, {0x0E, 0x04}, {0x15, 0x2B}, {0x18, 0x62},
    {0x19, 0x80}, {0x1C, 0x0A}, {0x1F, 0x07}, {0x20, 0x17}, {0x29, 0x47},
};
// Bind packet kind sent in states 0, 2, 4, 6.
static const u8 bind_kind[4] = {1, 3, 1, 9};

static u8 packet[PACKET_LEN];  // being built, sent or received
static u8 channel;             // radio channel in use, one of allowed_ch
static u32 sessionid;          // random session identifier
static u8 state;               // callback state, WAITING set while a bind packet goes out
static u8 packet_count;        // data packets sent with the start-up flags, up to 100

static u8 hubsan_init(void)
{
    A7105_WriteID(CHIP_ID);
    for (unsigned i = 0; i < ARRAY_SIZE(init_regs); i++)
        A7105_WriteReg(init_regs[i][0], init_regs[i][1]);
    A7105_Strobe(STROBE_STANDBY);

    A7105_WriteReg(A7105_CALIBRATION_REG, 0x01);  // IF filter bank
    if (!A7105_AwaitCalibration())
        return 0;
    u8 filter = A7105_ReadReg(0x22);
    A7105_ReadReg(0x24);
    if (filter & 0x10)
        return 0;

    A7105_WriteReg(0x0F, 0x00);  // VCO on channel 0
    A7105_WriteReg(A7105_CALIBRATION_REG, 0x02);
    if (!A7105_AwaitCalibration() || (A7105_ReadReg(0x25) & 0x08))
        return 0;

    A7105_WriteReg(0x0F, 0xA0);  // VCO on channel 0xA0
    A7105_WriteReg(A7105_CALIBRATION_REG, 0x02);
    if (!A7105_AwaitCalibration())
        return 0;
    A7105_ReadReg(0x25);

    A7105_SetPower(Model.tx_power);
    A7105_Strobe(STROBE_STANDBY);
    return 1;
}

static void put_be32(u8 *p, u32 v)
{
    p[0] = (u8)(v >> 24);
    p[1] = (u8)(v >> 16);
    p[2] = (u8)(v >> 8);
    p[3] = (u8)v;
}

// Byte 15: all sixteen bytes sum to 0.
static void update_crc(void)
{
    u8 sum = 0;
    for (int i = 0; i < 15; i++)
        sum += packet[i];
    packet[15] = (u8)(256 - sum);
}

static void hubsan_build_bind_packet(u8 kind)
{
    static const u8 fixed[5] = {0x08, 0xE4, 0xEA, 0x9E, 0x50};
    packet[0] = kind;
    packet[1] = channel;
    put_be32(packet + 2, sessionid);
    memcpy(packet + 6, fixed, sizeof(fixed));
    put_be32(packet + 11, TXID);
    update_crc();
}

static u8 get_channel(int ch)
{
    s32 v = (s32)Channels[ch] * 128 / CHAN_MAX_VALUE + 128;
    return (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
}

static void hubsan_build_packet(void)
{
    memset(packet, 0, sizeof(packet));
    packet[0] = 0x20;
    packet[2] = get_channel(2);
    packet[4] = (u8)(255 - get_channel(3));
    packet[6] = (u8)(255 - get_channel(1));
    packet[8] = get_channel(0);
    if (packet_count < STARTUP_PACKETS) {
        packet[9] = 0x0E;
        packet_count++;
    } else {
        packet[9] = 0x02 | (Channels[4] >= 0 ? 0x04 : 0) | (Channels[5] >= 0 ? 0x08 : 0);
    }
    packet[10] = 0x64;
    put_be32(packet + 11, TXID);
    update_crc();
}

static bool nothing_received(void) { return A7105_ReadReg(REG_MODE) & MODE_BUSY; }

static u16 hubsan_cb(void)
{
    switch (state) {
    case 0: case 2: case 4: case 6:
        hubsan_build_bind_packet(bind_kind[state / 2]);
        A7105_Strobe(STROBE_STANDBY);
        A7105_WriteData(packet, PACKET_LEN, channel);
        state |= WAITING;
        return 3000;
    case WAITING | 0: case WAITING | 2: case WAITING | 4: case WAITING | 6:
        for (int i = 0; i < TX_DONE_POLLS; i++)
            if (!(A7105_ReadReg(REG_MODE) & MODE_BUSY))
                break;
        A7105_Strobe(STROBE_RX);
        state = (u8)((state & ~WAITING) + 1);
        return 4500;
    case 1: case 3: case 5:
        if (nothing_received()) {
            state = 0;  // the model did not answer: start the handshake over
            return 4500;
        }
        A7105_ReadData(packet, PACKET_LEN);
        if (state == 3) {
            A7105_WriteID(((u32)packet[2] << 24) | ((u32)packet[3] << 16) |
                          ((u32)packet[4] << 8) | packet[5]);
        }
        state++;
        return 500;
    case 7:
        if (!nothing_received()) {
            A7105_ReadData(packet, PACKET_LEN);
            if (packet[1] == 9) {
                A7105_WriteReg(0x1F, 0x0F);
                PROTOCOL_SetBindState(0);
                state = 8;
                return 28000;
            }
        }
        state = 6;  // repeat the last exchange
        return 15000;
    case 8:
        A7105_SetPower(Model.tx_power);
        /* fall through */
    case 9: case 10: case 11: case 12:
        hubsan_build_packet();
        A7105_WriteData(packet, PACKET_LEN, state == 12 ? (u8)(channel + SECOND_CHANNEL) : channel);
        state = state == 12 ? 8 : state + 1;
        return 10000;
    default:
        return 0;
    }
}

static void initialize(void)
{
    CLOCK_StopTimer();
    if (!A7105_SetUpWithRetries(hubsan_init))
        return;
    sessionid = rand32();
    channel = allowed_ch[rand32() % ARRAY_SIZE(allowed_ch)];
    PROTOCOL_SetBindState(PROTO_BIND_ENDLESS);
    state = 0;
    packet_count = 0;
    CLOCK_StartTimer(10000, hubsan_cb);
}

intptr_t HUBSAN_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT:
    case PROTO_CMD_BIND: initialize(); return 0;
    case PROTO_CMD_AUTOBIND: return 1;
    case PROTO_CMD_NUM_CHANNELS: return 6;
    case PROTO_CMD_DEFAULT_CHANNELS: return 4;
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}
