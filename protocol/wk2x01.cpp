// WK2801 (8 channels, failsafe beacons, optional fixed identifier), WK2601 (6 or 7
// channels, helicopter and "6+1" modes) and WK2401 (4 channels, finer steps) on the
// CYRF6936: one module for three table rows, told apart by Model.protocol. A 16-byte
// packet every 2800 with XOR and sum check bytes, a hop over three channels every fourth.
#include "protocol/wk2x01.h"
#include "protocol/cyrf6936.h"
#include "protocol/cyrf_setup.h"
#include "protocol/interface.h"
#include <string.h>

#define NUM_RADIO_CH 3
#define PKTS_PER_CHANNEL 4
#define PKT_NUM_WRAP 12  // pkt_num runs 0..11: a multiple of the hop and the 2601 frames
#define BIND_PACKETS 3
#define BIND_PERIOD_MS 8344
#define BEACON_STATE 8  // WK2801 cycle: states 1..7 data, 8 beacon
#define TX_CFG_WK (CYRF_DATA_CODE_64 | CYRF_DATA_MODE_8DR)

static const u8 sopcodes[8] = {0xDF, 0xB1, 0xC0, 0x49, 0x62, 0xDF, 0xC1, 0x49};
// Bind packet bytes 0, 1, 4, 13 and the check byte seed of each variant.
static const u8 init_2801[5] = {0xC5, 0x34, 0x60, 0x00, 0x25};
static const u8 init_2601[5] = {0xB9, 0x45, 0xB0, 0xF1, 0x3A};
static const u8 init_2401[5] = {0xA5, 0x23, 0xD0, 0xF0, 0x00};
// Channels of the two beacon halves, in the order they travel.
static const u8 fail_map[8] = {2, 1, 0, 3, 4, 5, 6, 7};

const char *const wk2601_opts[] = {
    "Chan mode", "5+1", "Heli", "6+1", NULL,
    "COL Inv", "Normal", "Inverted", NULL,
    "COL Limit", "-100", "100", NULL,
    NULL,
};

// Chip set-up before the start-of-packet code; the power step is ORed into CYRF_TX_CFG.
static const u8 init_regs[][2] = {
    {CYRF_TX_CFG, TX_CFG_WK}, {CYRF_RX_CFG, 0x4A}, {CYRF_PWR_CTRL, 0x00},
    {CYRF_XTAL_CTRL, 0xC0}, {CYRF_IO_CFG, 0x04}, {CYRF_XACT_CFG, 0x2C},
    {CYRF_FRAMING_CFG, 0xEE}, {CYRF_TX_OFFSET_LSB, 0x55}, {CYRF_TX_OFFSET_MSB, 0x05},
    {CYRF_MODE_OVERRIDE, 0x18}, {CYRF_AUTO_CAL_TIME, 0x3C}, {CYRF_AUTO_CAL_OFFSET, 0x14},
    {CYRF_RX_OVERRIDE, 0x90}, {CYRF_TX_OVERRIDE, 0x00}, {CYRF_TX_LENGTH, 0x10},
    {CYRF_XACT_CFG, 0x2C}, {CYRF_CLK_EN, 0x02}, {CYRF_CLK_OFFSET, 0x02},
};
static const u8 post_sop_regs[][2] = {
    {CYRF_XACT_CFG, 0x28}, {CYRF_RX_OVERRIDE, 0x10}, {CYRF_GPIO_CTRL, 0x20},
    {CYRF_XACT_CFG, 0x2C},
};

static u8 packet[CYRF_PACKET_LEN];  // being built and sent
static u8 radio_ch[NUM_RADIO_CH];   // hopping channels
static u8 *radio_ch_ptr;            // channel in use
static u32 fixed_id;                // identifier in every packet, 20 bits used
static u8 pkt_num;                  // 0..11
static int state;                   // WK2801: 0 bind, 1..7 data, 8 beacon
static s16 bind_counter;            // bind packets or marked beacons left
static u8 txState;                  // 0: next call sends, 1: next call checks and hops
static u8 last_beacon;              // half of fail_map the last beacon carried, 0 or 1

static bool has_model_id(void) { return Model.fixed_id != 0; }

// Model identifier bits 8..17 move up to 10..19, bits 18..19 down to 8..9.
u32 WK2x01_EncodeFixedId(u32 f)
{
    return ((f << 2) & 0x0FFC00) | ((f >> 10) & 0x300) | (f & 0xFF);
}

// Channels[ch] scaled, around centre, limited to centre +/- range.
static s32 get_channel(int ch, s32 scale, s32 centre, s32 range)
{
    s32 v = (s32)Channels[ch] * scale / CHAN_MAX_VALUE + centre;
    if (v > centre + range)
        v = centre + range;
    if (v < centre - range)
        v = centre - range;
    return v;
}

static s32 magnitude(s32 v) { return v < 0 ? -v : v; }

static void cyrf_init(void)
{
    CYRF_WriteRegisterTable(init_regs, ARRAY_SIZE(init_regs));
    CYRF_ConfigSOPCode(sopcodes);
    CYRF_WriteRegisterTable(post_sop_regs, ARRAY_SIZE(post_sop_regs));
}

// Bytes 11, 12 and the check bytes 14, 15 (XOR and 8-bit sum of bytes 0..13).
static void add_tail(u8 seed)
{
    packet[11] = (u8)(fixed_id >> 8);
    packet[12] = (u8)(((fixed_id >> 12) & 0xF0) | pkt_num);
    u8 x = seed, sum = seed;
    for (int i = 0; i < 14; i++) {
        x ^= packet[i];
        sum = (u8)(sum + packet[i]);
    }
    packet[14] = x;
    packet[15] = sum;
}

static void build_bind_pkt(const u8 init[5])
{
    packet[0] = init[0];
    packet[1] = init[1];
    packet[2] = radio_ch[0];
    packet[3] = radio_ch[1];
    packet[4] = init[2];
    packet[5] = radio_ch[2];
    packet[6] = 0xFF;
    packet[7] = 0x00;
    packet[8] = 0x00;
    packet[9] = 0x32;
    if (Model.protocol == PROTOCOL_WK2401)
        packet[10] = (u8)((fixed_id & 0x0E) | 0x10);
    else
        packet[10] = (u8)fixed_id;
    packet[13] = init[3];
    add_tail(init[4]);
}

static void build_data_pkt_2801(void)
{
    u16 high = 0;  // bits 8..9 of each magnitude, Ch1 in bits 15..14
    u8 sign = 0;
    for (int i = 0; i < 8; i++) {
        s32 v = get_channel(i, 400, 0, 1023);
        s32 a = magnitude(v);
        packet[i < 4 ? i : i + 1] = (u8)a;
        high |= (u16)(((a >> 8) & 3) << (14 - 2 * i));
        if (v < 0)
            sign |= 1 << i;
    }
    packet[4] = (u8)(high >> 8);
    packet[9] = (u8)high;
    packet[10] = (u8)fixed_id;
    packet[13] = sign;
    add_tail(0x25);
}

static void build_beacon_pkt_2801(void)
{
    last_beacon ^= 1;
    u8 f[4], mask = 0;
    for (int k = 0; k < 4; k++) {
        const struct Limit *limit = &Model.limits[fail_map[4 * last_beacon + k]];
        f[k] = 0;
        if (limit->flags & CH_FAILSAFE_EN) {
            s32 v = limit->failsafe + 128;
            f[k] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
            mask |= 1 << k;
        }
    }
    packet[0] = mask;
    packet[1] = f[0];
    packet[2] = f[1];
    packet[3] = f[2];
    packet[4] = (u8)(last_beacon << 6);
    packet[5] = f[3];
    packet[6] = radio_ch[0];
    packet[7] = radio_ch[1];
    packet[8] = radio_ch[2];
    packet[9] = !has_model_id() ? 0x99 : bind_counter ? 0xE4 : 0x1B;
    packet[10] = (u8)fixed_id;
    packet[13] = 0x00;
    add_tail(0x1C);
}

static s16 option(int i) { return PROTOCOL_ClampOption(wk2601_opts, i, Model.proto_opts[i]); }

// The two 10-bit values p (byte 6) and q (byte 5) and bytes 7, 8 of a 2601 frame.
struct Wk2601Extra {
    s32 p, q;
    u8 b7, b8;
};

static void heli_mode(int frame, struct Wk2601Extra *e)
{
    s32 c = get_channel(5, 1024, 0, 1024);
    if (frame == 1) {
        e->p = magnitude(c);
        e->q = option(WK2601_OPT_COL_LIMIT) * 1024 / 100 + 1024;
    }
    e->b7 = option(WK2601_OPT_COL_INV) == WK2601_COL_INVERTED ? 0x04 : 0;
    e->b8 = c >= 0 ? 0x02 : 0;
}

// Throttle mapped onto channel 3's range above 218; the pitch follows channel 6.
static void six_plus_one_mode(int frame, struct Wk2601Extra *e)
{
    s32 t = get_channel(2, 1000, 0, 1000);
    s32 n = magnitude(t);
    s32 thr, d;
    if (n > 779) {
        thr = (293 * n - 228540) / 220 + 218;
        if (thr > 511)
            thr = 511;
        d = t > 0 ? 0 : 1023;
    } else {
        thr = 218;
        d = t > 0 ? 1023 - 1023 * n / 780 : 1023 * n / 780;
    }
    packet[2] = (u8)thr;
    packet[4] = (u8)((packet[4] & ~0x0C) | (((thr >> 8) & 1) << 2));
    s32 c = get_channel(5, 1024, 0, 1024);
    s32 m = magnitude(c);
    if (frame == 1) {
        e->p = 0;
        e->q = thr <= 218 ? m : m - m * 16 * (thr - 218) / 29300;
    } else if (frame == 2) {
        e->p = d;
        e->q = 512;
    }
    e->b7 = (u8)((t <= 0 ? 0x20 : 0) | (c < 0 ? 0x04 : 0));
    e->b8 = 0;
}

static s32 ten_bits(s32 v) { return v < 0 ? 0 : v > 1023 ? 1023 : v; }

static void build_data_pkt_2601(void)
{
    int frame = pkt_num % 3;
    u8 pairs = 0;  // per channel: bit 8 of the magnitude, 2 if negative; Ch1 on top
    for (int i = 0; i < 4; i++) {
        s32 v = get_channel(i, 400, 0, 511);
        s32 a = magnitude(v);
        packet[i] = (u8)a;
        pairs = (u8)((pairs << 2) | ((a >> 8) & 1) | (v < 0 ? 2 : 0));
    }
    packet[4] = pairs;
    struct Wk2601Extra e = {512, 512, 0, 0};
    if (frame == 0) {
        e.p = get_channel(6, 512, 512, 512);
        e.q = 0;
    }
    switch (option(WK2601_OPT_CHAN_MODE)) {
    case WK2601_MODE_HELI: heli_mode(frame, &e); break;
    case WK2601_MODE_6PLUS1: six_plus_one_mode(frame, &e); break;
    default:  // "5+1"
        if (frame == 1)
            e.q = 0;
        break;
    }
    // A limit read from a file is clamped to its option range; 0..1023 keeps the bytes.
    s32 p = ten_bits(e.p), q = ten_bits(e.q);
    packet[5] = (u8)q;
    packet[6] = (u8)p;
    packet[7] = e.b7;
    packet[8] = (u8)(e.b8 | (get_channel(4, 400, 0, 511) > 0 ? 0x01 : 0));
    packet[9] = (u8)((((q >> 8) & 3) << 6) | (((p >> 8) & 3) << 4) | 0x04 | frame);
    packet[10] = (u8)fixed_id;
    packet[13] = 0xFF;
    add_tail(0x3A);
}

static void build_data_pkt_2401(void)
{
    static const u8 at[4] = {0, 2, 5, 7};  // first byte of each channel
    u16 high = 0;  // a nibble per channel: bits 8..9 of u' then of l'; Ch1 on top
    for (int i = 0; i < 4; i++) {
        s32 v = get_channel(i, 2048, 0, 2560);
        s32 a = magnitude(v);
        s32 u = a >> 2, l = a & 3;
        if (u > 511) {
            l = (u - 512) * 4;
            u = 511;
        }
        u16 hi = (u16)(v >= 0 ? 512 + u : 512 - u);
        u16 lo = (u16)(v >= 0 ? 512 + l : 512 - l);
        packet[at[i]] = (u8)hi;
        packet[at[i] + 1] = (u8)lo;
        high |= (u16)((((hi >> 8) & 3) << 2 | ((lo >> 8) & 3)) << (12 - 4 * i));
    }
    packet[4] = (u8)(high >> 8);
    packet[9] = (u8)high;
    packet[10] = (u8)((fixed_id & 0x0E) | 0xE0);
    packet[13] = 0xF0;
    add_tail(0x00);
}

static void count_down_bind(void)
{
    if (bind_counter && --bind_counter == 0)
        PROTOCOL_SetBindState(0);
}

static void build_packet_2801(void)
{
    switch (state) {
    case 0:
        build_bind_pkt(init_2801);
        count_down_bind();
        state = bind_counter ? 0 : 1;
        break;
    case BEACON_STATE:
        build_beacon_pkt_2801();
        count_down_bind();
        state = 1;
        break;
    default:  // 1..7
        build_data_pkt_2801();
        state++;
        break;
    }
}

void WK2x01_BuildPacket(void)
{
    switch (Model.protocol) {
    case PROTOCOL_WK2801: build_packet_2801(); break;
    case PROTOCOL_WK2601:
        if (bind_counter) {
            count_down_bind();
            build_bind_pkt(init_2601);
        } else {
            build_data_pkt_2601();
        }
        break;
    default:  // WK2401
        if (bind_counter) {
            count_down_bind();
            build_bind_pkt(init_2401);
        } else {
            build_data_pkt_2401();
        }
        break;
    }
    pkt_num = (pkt_num + 1) % PKT_NUM_WRAP;
}

static u16 wk_cb(void)
{
    if (txState == 0) {
        txState = 1;
        WK2x01_BuildPacket();
        CYRF_WriteDataPacket(packet);
        return 1600;
    }
    txState = 0;
    CYRF_WaitTxStatus(CYRF_TXC_IRQ, CYRF_TX_POLLS);
    if (pkt_num % PKTS_PER_CHANNEL == 0) {
        radio_ch_ptr = radio_ch_ptr == &radio_ch[NUM_RADIO_CH - 1] ? radio_ch : radio_ch_ptr + 1;
        CYRF_ConfigRFChannel(*radio_ch_ptr);
        CYRF_WriteRegister(CYRF_TX_CFG, Model.tx_power | TX_CFG_WK);
    }
    return 1200;
}

static void initialize(void)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_init();
    CYRF_ConfigRxTx(1);
    CYRF_FindBestChannels(radio_ch, NUM_RADIO_CH, 4, 4, 80);
    CONSOLE_RadioPrintf("Radio Channels: %02x %02x %02x\n", radio_ch[0], radio_ch[1], radio_ch[2]);
    radio_ch_ptr = radio_ch;
    CYRF_ConfigRFChannel(*radio_ch_ptr);
    pkt_num = 0;
    txState = 0;
    last_beacon = 0;
    if (has_model_id()) {
        fixed_id = WK2x01_EncodeFixedId(Model.fixed_id);
    } else {
        u8 m[6];
        CYRF_GetMfgData(m);
        fixed_id = ((u32)(radio_ch[0] ^ m[0] ^ m[3]) << 16) |
                   ((u32)(radio_ch[1] ^ m[1] ^ m[4]) << 8) | (u32)(radio_ch[2] ^ m[2] ^ m[5]);
    }
    if (Model.protocol == PROTOCOL_WK2401)
        fixed_id |= 1;
    if (Model.protocol == PROTOCOL_WK2801 && has_model_id()) {
        state = 1;
        bind_counter = 0;
    } else {
        bind_counter = BIND_PACKETS;
        state = 0;
        PROTOCOL_SetBindState(BIND_PERIOD_MS);
    }
    CYRF_ConfigRFChannel(*radio_ch_ptr);
    CLOCK_StartTimer(WK_PACKET_PERIOD, wk_cb);
}

// Only WK2801 with a model identifier binds on request; the others bind at every start,
// and without an identifier there is nothing to mark (the derived one stays).
static void bind(void)
{
    if (Model.protocol != PROTOCOL_WK2801 || !has_model_id())
        return;
    fixed_id = WK2x01_EncodeFixedId(Model.fixed_id);
    bind_counter = 1;
    PROTOCOL_SetBindState(BIND_PERIOD_MS);
}

static intptr_t by_variant(intptr_t wk2801, intptr_t wk2601, intptr_t wk2401)
{
    switch (Model.protocol) {
    case PROTOCOL_WK2801: return wk2801;
    case PROTOCOL_WK2601: return wk2601;
    default: return wk2401;
    }
}

intptr_t WK2x01_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT: initialize(); return 0;
    case PROTO_CMD_BIND: bind(); return 0;
    case PROTO_CMD_AUTOBIND: return by_variant(!has_model_id(), 1, 1);
    case PROTO_CMD_NUM_CHANNELS: return by_variant(8, 7, 4);
    case PROTO_CMD_DEFAULT_CHANNELS: return by_variant(8, 6, 4);
    case PROTO_CMD_GET_OPTIONS: return by_variant(0, PROTO_OPTS(wk2601_opts), 0);
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}

const u8 *WK2x01_Packet(void) { return packet; }
