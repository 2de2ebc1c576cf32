// DEVO: up to 12 channels from a CYRF6936 on three hopping radio channels, with in-band
// failsafe and optional telemetry heard between packets. Entered through DEVO_Cmds; runs
// from the protocol timer (devo_cb, or devo_telemetry_cb when telemetry is on).
#include "protocol/devo.h"
#include "core/util.h"
#include "protocol/devo_telemetry.h"
#include "protocol/cyrf6936.h"
#include "protocol/cyrf_setup.h"
#include "protocol/interface.h"
#include "services/telemetry.h"
#include <string.h>

#define PKTS_PER_CHANNEL 4
#define NUM_RADIO_CH 3
#define BIND_PACKETS 4
#define BIND_PERIOD_MS 12000
#define BEACON_STATE 12  // last state of the bound cycle 3..12
#define DEVO_FULL_SCALE 1600  // +/-100 % on air

static const char *const devo_opts[] = {"Telemetry", "On", "Off", NULL, NULL};

// Chip set-up; the power step is ORed into CYRF_TX_CFG.
static const u8 init_regs[][2] = {
    {CYRF_MODE_OVERRIDE, 0x39}, {CYRF_TX_CFG, CYRF_DATA_MODE_8DR}, {CYRF_RX_CFG, 0x4A},
    {CYRF_PWR_CTRL, 0x00}, {CYRF_IO_CFG, 0x04}, {CYRF_GPIO_CTRL, 0x20},
    {CYRF_FRAMING_CFG, 0xA4}, {CYRF_DATA32_THOLD, 0x05}, {CYRF_DATA64_THOLD, 0x0E},
    {CYRF_TX_OFFSET_LSB, 0x55}, {CYRF_TX_OFFSET_MSB, 0x05}, {CYRF_AUTO_CAL_TIME, 0x3C},
    {CYRF_AUTO_CAL_OFFSET, 0x14}, {CYRF_ANALOG_CTRL, 0x01}, {CYRF_RX_OVERRIDE, 0x10},
    {CYRF_TX_OVERRIDE, 0x00}, {CYRF_TX_LENGTH, 0x10}, {CYRF_XTAL_CTRL, 0xC0},
    {CYRF_XACT_CFG, 0x10}, {CYRF_CLK_OFFSET, 0x02}, {CYRF_CLK_EN, 0x02},
    {CYRF_XACT_CFG, 0x28},
};

static u8 packet[DEVO_PKT_LEN];      // being built, sent or received
static u8 cyrfmfg_id[6];             // the chip's manufacturing identifier
static u8 radio_ch[NUM_RADIO_CH + 2];  // hopping channels; [3], [4] repeat [0], [1]
static u8 *radio_ch_ptr;             // the channel in use, radio_ch[0..2]
static u32 fixed_id;                 // identifier in every packet, 24 bits used
static bool use_fixed_id;            // fixed_id is the model's
static u8 num_channels;              // channels sent: 4, 8 or 12
static u8 ch_idx;                    // group of four the next data packet carries, 0..2
static u8 pkt_num;                   // packets sent on this radio channel, 0..3
static int state;                    // 0, 1 bind; 2 bind over; 3..12 bound cycle
static u8 txState;                   // step within one packet period, 0..16
static s16 bind_counter;             // packets left in the current bind
static bool failsafe_pkt;            // next beacon carries the upper half

static void write_power(void)
{
    CYRF_WriteRegister(CYRF_TX_CFG, Model.tx_power | CYRF_DATA_MODE_8DR);
}

static void cyrf_init(void)
{
    CYRF_WriteRegisterTable(init_regs, ARRAY_SIZE(init_regs));
}

static void set_radio_channels(void)
{
    CYRF_FindBestChannels(radio_ch, NUM_RADIO_CH, 4, 4, 80);
    CONSOLE_RadioPrintf("Radio Channels: %02x %02x %02x\n", radio_ch[0], radio_ch[1], radio_ch[2]);
    radio_ch[3] = radio_ch[0];
    radio_ch[4] = radio_ch[1];
}

static void cyrf_set_bound_sop_code(void)
{
    u8 seed = (u8)(cyrfmfg_id[0] + (cyrfmfg_id[1] >> 6) + cyrfmfg_id[2]);
    if (seed == 0)
        seed = 1;
    // DEVO uses only the first ten codes.
    u8 code = (u8)(4 * cyrfmfg_id[0] + cyrfmfg_id[1] + cyrfmfg_id[2]) % 10;
    CYRF_ConfigRxTx(1);
    CYRF_ConfigCRCSeed((u16)(seed * 0x101));
    CYRF_ConfigSOPCode(CYRF_SopCodes[code]);
    write_power();
}

// Bytes 10..15, common to every packet.
static void add_pkt_suffix(void)
{
    u8 mode = 0;
    if (use_fixed_id)
        mode = bind_counter > 0 ? 0xC0 : 0x80;
    packet[10] = mode | (u8)(PKTS_PER_CHANNEL - 1 - pkt_num);
    packet[11] = radio_ch_ptr[1];
    packet[12] = radio_ch_ptr[2];
    packet[13] = (u8)fixed_id;
    packet[14] = (u8)(fixed_id >> 8);
    packet[15] = (u8)(fixed_id >> 16);
}

// Lower half: channels 1..8 in bytes 1..8; upper half: 9..12 in bytes 1..4, bytes 5..8
// keep what the buffer held.
static void build_beacon_pkt(int upper)
{
    int first = upper ? 8 : 0;
    int count = upper ? 4 : 8;
    u8 enabled = 0;
    packet[0] = (u8)((num_channels << 4) | (upper ? 0x08 : 0x07));
    for (int i = 0; i < count; i++) {
        int ch = first + i;
        u8 value = 0;
        if (ch < Model.num_channels && (Model.limits[ch].flags & CH_FAILSAFE_EN)) {
            value = (u8)Model.limits[ch].failsafe;
            enabled |= 0x80 >> i;
        }
        packet[1 + i] = value;
    }
    packet[9] = enabled;
    add_pkt_suffix();
}

static void build_bind_pkt(void)
{
    packet[0] = (u8)((num_channels << 4) | 0x0A);
    packet[1] = (u8)bind_counter;
    packet[2] = (u8)((u16)bind_counter >> 8);
    packet[3] = radio_ch_ptr[0];
    packet[4] = radio_ch_ptr[1];
    packet[5] = radio_ch_ptr[2];
    memcpy(packet + 6, cyrfmfg_id, 4);
    add_pkt_suffix();
    for (int i = 0; i < 3; i++)
        packet[13 + i] ^= cyrfmfg_id[i];
}

static void build_data_pkt(void)
{
    packet[0] = (u8)((num_channels << 4) | (0x0B + ch_idx));
    u8 sign = 0x0B;
    for (int i = 0; i < 4; i++) {
        s32 value = (s32)Channels[ch_idx * 4 + i] * DEVO_FULL_SCALE / CHAN_MAX_VALUE;
        if (value < 0) {
            value = -value;
            sign |= 0x80 >> i;
        }
        packet[1 + 2 * i] = (u8)value;
        packet[2 + 2 * i] = (u8)(value >> 8);
    }
    packet[9] = sign;
    add_pkt_suffix();
    ch_idx++;
    if (ch_idx * 4 >= num_channels)
        ch_idx = 0;
}

static void count_down_bind(void)
{
    if (bind_counter > 0 && --bind_counter == 0)
        PROTOCOL_SetBindState(0);
}

static void DEVO_BuildPacket(void)
{
    switch (state) {
    case 0:
        bind_counter--;
        build_bind_pkt();
        state = 1;
        break;
    case 1:
        bind_counter--;
        build_data_pkt();
        DEVO_Scramble(packet, cyrfmfg_id);
        if (bind_counter > 0) {
            state = 0;
        } else {
            state = 2;
            PROTOCOL_SetBindState(0);
        }
        break;
    case BEACON_STATE:
        build_beacon_pkt(num_channels > 8 && failsafe_pkt);
        failsafe_pkt = !failsafe_pkt;
        DEVO_Scramble(packet, cyrfmfg_id);
        state = 3;
        break;
    default:  // 2..11
        build_data_pkt();
        DEVO_Scramble(packet, cyrfmfg_id);
        count_down_bind();
        state++;
        break;
    }
    pkt_num = (pkt_num + 1) % PKTS_PER_CHANNEL;
}

static void send_packet(void)
{
    DEVO_BuildPacket();
    CYRF_WriteDataPacket(packet);
}

static bool transmit_done(void) { return CYRF_WaitTxStatus(CYRF_TXC_IRQ, CYRF_TX_POLLS); }

// After a completed transmission: the end of a bind switches to the bound codes.
static void after_transmit(void)
{
    if (state == 2) {
        state = 5;
        cyrf_set_bound_sop_code();
    }
}

// After the fourth packet on a channel, move to the next of the three.
static void hop_if_due(void)
{
    if (pkt_num != 0)
        return;
    write_power();
    radio_ch_ptr = radio_ch_ptr == &radio_ch[NUM_RADIO_CH - 1] ? radio_ch : radio_ch_ptr + 1;
    CYRF_ConfigRFChannel(*radio_ch_ptr);
}

static u16 devo_cb(void)
{
    if (txState == 0) {
        txState = 1;
        send_packet();
        return 1200;
    }
    txState = 0;
    if (!transmit_done())
        return 1200;
    after_transmit();
    hop_if_due();
    return 1200;
}

// The emulated chip hears nothing on air: it makes up a telemetry packet on every
// listening step, so the telemetry displays have something to show.
static void make_up_telemetry(void)
{
    packet[0] = (u8)(0x30 + rand32() % 7);
    for (int i = 1; i <= 12; i++)
        packet[i] = (u8)rand32();
}

static u16 listen_step(void)
{
    u8 status = CYRF_ReadRegister(CYRF_RX_IRQ_STATUS);
    if (status & CYRF_RXB16_IRQ) {
        CYRF_ReadDataPacket(packet);
        DEVO_ParseTelemetry(packet, cyrfmfg_id);
    } else {
        if (status & CYRF_RXC_IRQ) {  // shorter than any telemetry packet: dropped
            u8 other[DEVO_PKT_LEN];
            CYRF_ReadDataPacket(other);
        }
        make_up_telemetry();
        DEVO_ParseTelemetry(packet, cyrfmfg_id);
        memset(Telemetry.updated, 0xFF, sizeof(Telemetry.updated));
    }
    u16 delay = (u16)(1600 - 100 * txState);
    txState = 15;
    return delay;
}

// One send, then up to fifteen listening steps of 100 within the 2400 period.
static u16 devo_telemetry_cb(void)
{
    if (txState == 0) {
        txState = 1;
        send_packet();
        return 900;
    }
    u16 delay;
    if (txState == 1) {
        // No listening when the transmission failed, a hop is due or a bind runs.
        delay = 1500;
        txState = 15;
        if (transmit_done()) {
            after_transmit();
            if (pkt_num != 0 && bind_counter <= 0) {
                CYRF_ConfigRxTx(0);
                CYRF_WriteRegister(CYRF_RX_IRQ_STATUS, CYRF_RXOW_IRQ);
                CYRF_WriteRegister(CYRF_RX_CTRL, CYRF_RX_GO | 0x07);
                delay = 100;
                txState = 1;
            }
        }
    } else {
        delay = listen_step();
    }
    if (++txState == 16) {
        CYRF_ConfigRxTx(1);
        hop_if_due();
        txState = 0;
    }
    return delay;
}

static void initialize(void)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_init();
    CYRF_GetMfgData(cyrfmfg_id);
    CYRF_ConfigRxTx(1);
    CYRF_ConfigCRCSeed(0);
    CYRF_ConfigSOPCode(CYRF_SopCodes[0]);
    set_radio_channels();
    use_fixed_id = false;
    failsafe_pkt = false;
    radio_ch_ptr = radio_ch;
    memset(&Telemetry, 0, sizeof(Telemetry));
    TELEMETRY_SetType(TELEM_DEVO);
    CYRF_ConfigRFChannel(*radio_ch_ptr);
    // A count above 12 from a model file must not send channels Channels does not hold.
    u8 count = Model.num_channels < NUM_OUT_CHANNELS ? Model.num_channels : NUM_OUT_CHANNELS;
    num_channels = (u8)((count + 3) / 4 * 4);
    pkt_num = 0;
    ch_idx = 0;
    txState = 0;
    if (!Model.fixed_id) {
        fixed_id = ((u32)(radio_ch[0] ^ cyrfmfg_id[0] ^ cyrfmfg_id[3]) << 16) |
                   ((u32)(radio_ch[1] ^ cyrfmfg_id[1] ^ cyrfmfg_id[4]) << 8) |
                   (u32)(radio_ch[2] ^ cyrfmfg_id[2] ^ cyrfmfg_id[5]);
        fixed_id %= 1000000;
        bind_counter = BIND_PACKETS;
        state = 0;
        PROTOCOL_SetBindState(BIND_PERIOD_MS);
    } else {
        fixed_id = Model.fixed_id;
        use_fixed_id = true;
        state = 3;
        bind_counter = 0;
        cyrf_set_bound_sop_code();
    }
    if (Model.proto_opts[DEVO_OPT_TELEMETRY] == DEVO_TELEM_ON)
        CLOCK_StartTimer(DEVO_PACKET_PERIOD, devo_telemetry_cb);
    else
        CLOCK_StartTimer(DEVO_PACKET_PERIOD, devo_cb);
}

static void bind(void)
{
    fixed_id = Model.fixed_id;
    bind_counter = BIND_PACKETS;
    use_fixed_id = true;
    PROTOCOL_SetBindState(BIND_PERIOD_MS);
}

intptr_t DEVO_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT: initialize(); return 0;
    case PROTO_CMD_BIND: bind(); return 0;
    case PROTO_CMD_AUTOBIND: return Model.fixed_id == 0;
    case PROTO_CMD_NUM_CHANNELS: return 12;
    case PROTO_CMD_DEFAULT_CHANNELS: return 8;
    case PROTO_CMD_CURRENT_ID: return fixed_id;
    case PROTO_CMD_GET_OPTIONS: return PROTO_OPTS(devo_opts);
    case PROTO_CMD_SET_OPTIONS: PROTOCOL_Init(0); return 0;
    case PROTO_CMD_TELEM_STATE:
        return Model.proto_opts[DEVO_OPT_TELEMETRY] == DEVO_TELEM_ON ? PROTO_TELEM_ON
                                                                      : PROTO_TELEM_OFF;
    default: return 0;
    }
}
