// Skyartec: 7 channels one way from a CC2500. A 20-byte data packet every other step of a
// 3000 cycle; for the first 10000 cycles after a start the first packet of each cycle is
// a bind packet on a fixed address. Entered through SKYARTEC_Cmds; runs from the protocol
// timer (skyartec_cb).
#include "core/util.h"
#include "protocol/interface.h"

#define DATA_LEN 20
#define BIND_LEN 12
#define SKY_CHANNELS 7
#define STEP_PERIOD 3000
#define FIRST_DELAY 10000
#define LAST_STATE 11
#define BIND_PACKETS 10000
#define BIND_ADDRESS 0x7D
#define DEFAULT_ID 0xB2C54A2Fu
#define STROBE_IDLE 0x36
#define REG_PARTNUM 0xF0
#define REG_VERSION 0xF1

// Chip set-up, in this order.
static const u8 init_regs[][2] = {
    {0x16, 0x07}, {0x17, 0x30}, {0x1E, 0x87}, {0x1F, 0x6B}, {0x20, 0xF8}, {0x2A, 0x7F},
    {0x2B, 0x3F}, {0x0B, 0x09}, {0x0C, 0x00}, {0x0D, 0x5D}, {0x0E, 0x93}, {0x0F, 0xB1},
    {0x10, 0x2D}, {0x11, 0x20}, {0x12, 0x73}, {0x13, 0x22}, {0x14, 0xF8}, {0x0A, 0xCD},
    {0x15, 0x50}, {0x21, 0xB6}, {0x22, 0x10}, {0x18, 0x18}, {0x19, 0x1D}, {0x1A, 0x1C},
    {0x1B, 0xC7}, {0x1C, 0x00}, {0x1D, 0xB2}, {0x23, 0xEA}, {0x24, 0x0A}, {0x25, 0x00},
    {0x26, 0x11}, {0x29, 0x59}, {0x2C, 0x88}, {0x2D, 0x31}, {0x2E, 0x0B}, {0x00, 0x0B},
    {0x02, 0x06}, {0x07, 0x05}, {0x08, 0x05}, {0x09, 0x43}, {0x06, 0xFF}, {0x04, 0x13},
    {0x05, 0x18},
};
static const u8 init_strobes[] = {0x3B, 0x3A, 0x32, STROBE_IDLE};
// Registers holding the address (0x04, 0x05, 0x09) and the channel (0x0A), in the order
// of the identifier's bytes, lowest first.
static const u8 address_regs[4] = {0x04, 0x05, 0x09, 0x0A};

static u8 packet[DATA_LEN];
static int state;        // step 0..11 of the cycle
static u32 fixed_id;     // transmitter identifier
static int bind_count;   // bind packets still to send

static void skyartec_init(void)
{
    CC2500_Reset();
    for (unsigned i = 0; i < ARRAY_SIZE(init_regs); i++)
        CC2500_WriteReg(init_regs[i][0], init_regs[i][1]);
    for (unsigned i = 0; i < ARRAY_SIZE(init_strobes); i++)
        CC2500_Strobe(init_strobes[i]);
}

static u8 xor_of(int first, int last)
{
    u8 x = 0;
    for (int i = first; i <= last; i++)
        x ^= packet[i];
    return x;
}

static void send_data_packet(void)
{
    packet[0] = 0x13;
    packet[1] = (u8)(fixed_id >> 16);
    packet[2] = 0x01;
    for (int i = 0; i < SKY_CHANNELS; i++) {
        s32 v = (s32)Channels[i] * 640 / CHAN_MAX_VALUE + 640;
        v = v < 0 ? 0 : v > 1280 ? 1280 : v;
        packet[3 + 2 * i] = (u8)(v >> 8);
        packet[4 + 2 * i] = (u8)v;
    }
    packet[17] = xor_of(3, 16);
    packet[18] = xor_of(3, 14);
    u8 sum = 0;
    for (int i = 3; i <= 13; i += 2)
        sum += packet[i];
    packet[19] = sum;
    for (int i = 0; i < 4; i++)
        CC2500_WriteReg(address_regs[i], (u8)(fixed_id >> (8 * i)));
    CC2500_WriteData(packet, DATA_LEN);
}

static void send_bind_packet(void)
{
    static const u8 head[4] = {0x0B, BIND_ADDRESS, 0x01, 0x01};
    for (int i = 0; i < 4; i++)
        packet[i] = head[i];
    for (int i = 0; i < 4; i++)
        packet[4 + i] = (u8)(fixed_id >> (24 - 8 * i));
    packet[8] = 0x00;
    packet[9] = 0x00;
    packet[10] = (u8)(fixed_id >> 16);
    packet[11] = xor_of(3, 10);
    for (int i = 0; i < 4; i++)
        CC2500_WriteReg(address_regs[i], BIND_ADDRESS);
    CC2500_WriteData(packet, BIND_LEN);
}

static u16 skyartec_cb(void)
{
    if (state & 1) {
        CC2500_Strobe(STROBE_IDLE);
        state = state == LAST_STATE ? 0 : state + 1;
        return STEP_PERIOD;
    }
    if (state == 0 && bind_count) {
        send_bind_packet();
        if (--bind_count == 0)
            CONSOLE_Printf("Done binding\n");
    } else {
        send_data_packet();
    }
    state++;
    return STEP_PERIOD;
}

static u32 make_id(void)
{
    u32 id = DEFAULT_ID;
    if (Model.fixed_id) {
        u32 f = Model.fixed_id;
        id ^= f + (f << 16);
    } else {
        u32 p = CC2500_ReadReg(REG_PARTNUM);
        u32 v = CC2500_ReadReg(REG_VERSION);
        id ^= p << 24;
        id ^= v << 16;
        id ^= ((v << 4) | (p >> 4)) << 8;
        id ^= ((p << 4) | (v >> 4)) << 8;
    }
    // A zero byte would leave part of the address unset: use the default's byte there.
    for (int shift = 0; shift < 32; shift += 8)
        if (((id >> shift) & 0xFF) == 0)
            id |= DEFAULT_ID & (0xFFu << shift);
    return id;
}

static void initialize(void)
{
    CLOCK_StopTimer();
    skyartec_init();
    fixed_id = make_id();
    bind_count = BIND_PACKETS;
    state = 0;
    CLOCK_StartTimer(FIRST_DELAY, skyartec_cb);
}

intptr_t SKYARTEC_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT:
    case PROTO_CMD_BIND: initialize(); return 0;
    case PROTO_CMD_NUM_CHANNELS:
    case PROTO_CMD_DEFAULT_CHANNELS: return SKY_CHANNELS;
    case PROTO_CMD_CURRENT_ID: return Model.fixed_id;
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}
