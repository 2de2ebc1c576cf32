// J6Pro on the CYRF6936: 12 slots of 10 bits, each packet sent four times over three
// radio channels. A bind announces the identifier on channel 0x52, listens on 0x53 for
// the receiver's answer carrying it back, then confirms six times on 0x54.
#include "protocol/j6pro.h"
#include "protocol/cyrf6936.h"
#include "protocol/cyrf_setup.h"
#include "protocol/interface.h"
#include <string.h>

#define BIND_CHANNEL 0x52
#define LISTEN_CHANNEL 0x53
#define CONFIRM_CHANNEL 0x54
#define BIND_PKT_LEN 9
#define CONFIRM_LEN 15  // also the length of the receiver's answer
#define NUM_SLOTS 12
#define FILLED_SLOTS 8
#define TX_CFG_J6 (CYRF_DATA_CODE_64 | CYRF_DATA_MODE_8DR)

enum {
    ST_BIND_SETUP = 0,
    ST_ANNOUNCE = 1,
    ST_LISTEN = 2,
    ST_ANSWER = 3,
    ST_CONFIRM_FIRST = 4,
    ST_CONFIRM_LAST = 9,
    ST_DATA_SETUP = 10,
    ST_DATA_BUILD = 11,
    ST_DATA_LAST = 14,
};

static const u8 bind_sop_code[8] = {0x62, 0xDF, 0xC1, 0x49, 0xDF, 0xB1, 0xC0, 0x49};
static const u8 data_code[16] = {0x02, 0xF9, 0x93, 0x97, 0x02, 0xFA, 0x5C, 0xE3,
                                 0x01, 0x2B, 0xF1, 0xDB, 0x01, 0x32, 0xBE, 0x6F};

// Chip set-up; the power step is ORed into both writes of CYRF_TX_CFG.
static const u8 init_regs[][2] = {
    {CYRF_CLK_EN, 0x02}, {CYRF_AUTO_CAL_TIME, 0x3C}, {CYRF_AUTO_CAL_OFFSET, 0x14},
    {CYRF_TX_OFFSET_MSB, 0x05}, {CYRF_TX_OFFSET_LSB, 0x55}, {CYRF_IO_CFG, 0x04},
    {CYRF_GPIO_CTRL, 0x20}, {CYRF_XTAL_CTRL, 0xC0}, {CYRF_XACT_CFG, 0x25},
    {CYRF_TX_CFG, 0x05}, {CYRF_RX_CFG, 0x8A}, {CYRF_TX_CFG, TX_CFG_J6},
    {CYRF_DATA64_THOLD, 0x0E}, {CYRF_FRAMING_CFG, 0xEE}, {CYRF_TX_OVERRIDE, 0x00},
    {CYRF_RX_OVERRIDE, 0x00},
};

static int state;                  // 0..14, see the enum above
static u8 packet[CYRF_PACKET_LEN]; // being built, sent or received
static u8 radio_ch[4];             // data channels; [3] repeats [0]
static u8 num_channels;            // slots filled with values: always 8
static u8 cyrfmfg_id[6];           // the chip's identifier, model identifier mixed in

static void cyrf_init(void)
{
    CYRF_WriteRegisterTable(init_regs, ARRAY_SIZE(init_regs));
    CYRF_ConfigDataCode(data_code, sizeof(data_code));
    CYRF_WritePreamble(0x023333);
    CYRF_GetMfgData(cyrfmfg_id);
    for (int i = 0; i < 4; i++)
        cyrfmfg_id[i] ^= (u8)(Model.fixed_id >> (8 * i));
}

static void build_bind_pkt(void)
{
    packet[0] = 0x01;
    packet[1] = 0x01;
    packet[2] = 0x56;
    memcpy(packet + 3, cyrfmfg_id, 6);
}

static void cyrf_bindinit(void)
{
    CYRF_WriteRegister(CYRF_TX_CFG, 0x2F);
    CYRF_ConfigRFChannel(BIND_CHANNEL);
    CYRF_ConfigSOPCode(bind_sop_code);
    CYRF_ConfigCRCSeed(0);
    CYRF_WriteRegister(CYRF_RX_CFG, 0x4A);
    CYRF_WriteRegister(CYRF_RX_CTRL, 0x83);
    CYRF_ConfigRFChannel(BIND_CHANNEL);
    CYRF_WriteRegister(CYRF_XACT_CFG, 0x25);
    CYRF_WriteRegister(CYRF_TX_CTRL, 0x40);
    build_bind_pkt();
}

static void cyrf_datainit(void)
{
    const u8 *m = cyrfmfg_id;
    CYRF_FindBestChannels(radio_ch, 3, 5, 8, 77);
    radio_ch[3] = radio_ch[0];
    CYRF_WriteRegister(CYRF_XACT_CFG, 0x25);
    u8 code = (u8)(m[0] + m[1] + m[2] + m[3] - m[5]) % CYRF_NUM_SOPCODES;
    CYRF_ConfigSOPCode(CYRF_SopCodes[code]);
    u8 hi = (u8)(m[2] + m[3] - m[4] + m[5]);
    u8 lo = (u8)(m[1] - m[4] + m[5]);
    CYRF_ConfigCRCSeed((u16)((hi << 8) | lo));
}

void J6PRO_BuildDataPacket(void)
{
    u32 high = 0;  // bits 8..9 of slot i in bits 2i..2i+1
    packet[0] = 0xAA;
    for (int i = 0; i < NUM_SLOTS; i++) {
        if (i >= num_channels) {
            packet[1 + i] = 0xFF;
            continue;
        }
        s32 v = (s32)Channels[i] * 512 / CHAN_MAX_VALUE + 512;
        v = v < 0 ? 0 : v > 1023 ? 1023 : v;
        packet[1 + i] = (u8)v;
        high |= (u32)((v >> 8) & 3) << (2 * i);
    }
    packet[13] = (u8)high;
    packet[14] = (u8)(high >> 8);
    packet[15] = (u8)(high >> 16);
}

// The receiver's answer: 0x03, two bytes, then our identifier back, 15 bytes in all.
static bool answer_heard(const u8 *answer)
{
    const u8 whole = CYRF_RXB8_IRQ | CYRF_RXB1_IRQ | CYRF_RXC_IRQ;
    u8 status = CYRF_ReadRegister(CYRF_RX_IRQ_STATUS);
    if ((status & whole) == whole && CYRF_ReadRegister(CYRF_RX_LENGTH) == CONFIRM_LEN &&
        CYRF_ReadRegister(CYRF_RX_COUNT) == CONFIRM_LEN) {
        CYRF_ReadDataPacket((u8 *)answer);
        return answer[0] == 0x03 && memcmp(answer + 3, cyrfmfg_id, 6) == 0;
    }
    // A packet of another length is no answer; taken out so that the next one is heard.
    if (status & CYRF_RXC_IRQ)
        CYRF_ReadDataPacket((u8 *)answer);
    return false;
}

// Read into a buffer of its own: a refused answer must not become the next announcement.
static u16 answer_step(void)
{
    u8 answer[CYRF_PACKET_LEN];
    memcpy(answer, packet, sizeof(answer));
    if (!answer_heard(answer)) {
        state = ST_ANNOUNCE;
        return 500;
    }
    memcpy(packet, answer, sizeof(packet));
    packet[0] = 0x05;
    CYRF_ConfigRFChannel(CONFIRM_CHANNEL);
    CYRF_ConfigRxTx(1);
    state = ST_CONFIRM_FIRST;
    return 2000;
}

static void send_data_packet(u8 channel)
{
    CYRF_ConfigRFChannel(channel);
    CYRF_ConfigRxTx(1);
    CYRF_WriteDataPacket(packet);
}

static u16 j6pro_cb(void)
{
    switch (state) {
    case ST_BIND_SETUP:
        cyrf_bindinit();
        /* fall through */
    case ST_ANNOUNCE:
        CYRF_ConfigRFChannel(BIND_CHANNEL);
        CYRF_ConfigRxTx(1);
        CYRF_WriteRegister(CYRF_XACT_CFG, 0x25);
        CYRF_WriteDataPacketLen(packet, BIND_PKT_LEN);
        state = ST_LISTEN;
        return 3000;
    case ST_LISTEN:
        CYRF_WaitTxStatus(CYRF_TXC_IRQ | CYRF_TXBERR_IRQ, CYRF_TX_POLLS);
        CYRF_ConfigRFChannel(LISTEN_CHANNEL);
        CYRF_ConfigRxTx(0);
        CYRF_WriteRegister(CYRF_RX_CFG, 0x4A);
        CYRF_WriteRegister(CYRF_RX_CTRL, 0x83);
        state = ST_ANSWER;
        return 30000;
    case ST_ANSWER:
        return answer_step();
    case ST_DATA_SETUP:
        PROTOCOL_SetBindState(0);
        cyrf_datainit();
        /* fall through */
    case ST_DATA_BUILD:
        CYRF_SetPower(Model.tx_power);
        J6PRO_BuildDataPacket();
        state = ST_DATA_BUILD;
        /* fall through */
    case ST_DATA_BUILD + 1:
    case ST_DATA_BUILD + 2:
        send_data_packet(radio_ch[state - ST_DATA_BUILD]);
        state++;
        return 3550;
    case ST_DATA_LAST:
        send_data_packet(radio_ch[3]);
        state = ST_DATA_BUILD;
        return 13900;
    default:  // ST_CONFIRM_FIRST..ST_CONFIRM_LAST
        CYRF_WriteRegister(CYRF_XACT_CFG, 0x25);
        CYRF_WriteDataPacketLen(packet, CONFIRM_LEN);
        state++;
        return 4600;
    }
}

static void initialize(u8 bind)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_init();
    num_channels = FILLED_SLOTS;
    if (bind) {
        state = ST_BIND_SETUP;
        PROTOCOL_SetBindState(PROTO_BIND_ENDLESS);
    } else {
        state = ST_DATA_SETUP;
    }
    CLOCK_StartTimer(J6PRO_FIRST_DELAY, j6pro_cb);
}

intptr_t J6PRO_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT: initialize(0); return 0;
    case PROTO_CMD_BIND: initialize(1); return 0;
    case PROTO_CMD_NUM_CHANNELS: return NUM_SLOTS;
    case PROTO_CMD_DEFAULT_CHANNELS: return 6;
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}

const u8 *J6PRO_Packet(void) { return packet; }
