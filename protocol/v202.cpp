// V202: a 16-byte packet every 4000 from an nRF24L01 (or BK2421) with four stick bytes, a
// 3-byte identifier, switch flags and a blinking light, each radio channel of 16 carrying
// two packets. A bind is 1000 bind packets. Entered through V202_Cmds; runs from the
// protocol timer (v202_callback).
#include "core/util.h"
#include "protocol/interface.h"
#include "services/music.h"
#include <string.h>

#define PACKET_LEN 16
#define PACKET_PERIOD 4000
#define LINK_START_DELAY 150
#define FIRST_DELAY 50000
#define BIND_PACKETS 1000
#define BIND_PERIOD_MS 4000
#define DATA_COUNTDOWN 250
#define NUM_HOPS 16
#define TX_DONE_POLLS 20

// nRF24L01 registers and bits this module uses.
#define REG_CONFIG 0x00
#define REG_RF_CH 0x05
#define REG_STATUS 0x07
#define STATUS_TX_DS 0x20
#define STATUS_BANK 0x80  // BK2421: the second bank is selected
#define ACTIVATE_BANKS 0x53

// Light periods (packets) from Ch5; above LIGHT_ON it stays on, at LIGHT_OFF or less off.
#define LIGHT_ON 512
#define LIGHT_OFF 63
#define FLAG_LIGHT 0x10
#define FLAGS_BIND 0xC0

enum { PHASE_BIND_START = 0, PHASE_DATA_START = 1, PHASE_BINDING = 3, PHASE_DATA = 4 };

static const u8 freq_hopping[4][NUM_HOPS] = {
    {0x27, 0x1B, 0x39, 0x28, 0x24, 0x22, 0x2E, 0x36, 0x19, 0x21, 0x29, 0x14, 0x1E, 0x12, 0x2D, 0x18},
    {0x2E, 0x33, 0x25, 0x38, 0x19, 0x12, 0x18, 0x16, 0x2A, 0x1C, 0x1F, 0x37, 0x2F, 0x23, 0x34, 0x10},
    {0x11, 0x1A, 0x35, 0x24, 0x28, 0x18, 0x25, 0x2A, 0x32, 0x2C, 0x14, 0x27, 0x36, 0x34, 0x1C, 0x17},
    {0x22, 0x27, 0x17, 0x39, 0x34, 0x28, 0x2B, 0x1D, 0x18, 0x2A, 0x21, 0x38, 0x10, 0x26, 0x20, 0x1F},
};

static const u8 init_regs[][2] = {
    {0x00, 0x0C}, {0x01, 0x00}, {0x02, 0x3F}, {0x03, 0x03}, {0x04, 0xFF}, {REG_RF_CH, 0x08},
};
static const u8 init_regs2[][2] = {
    {REG_STATUS, 0x70}, {0x0C, 0xC3}, {0x0D, 0xC4}, {0x0E, 0xC5}, {0x0F, 0xC6},
    {0x11, 0x10}, {0x12, 0x10}, {0x13, 0x10}, {0x14, 0x10}, {0x15, 0x10}, {0x16, 0x10},
    {0x17, 0x00},
};
static const u8 rx_addr0[5] = {0x66, 0x88, 0x68, 0x68, 0x68};
static const u8 rx_addr1[5] = {0x88, 0x66, 0x86, 0x86, 0x86};

// The BK2421's second register bank: registers 0..13 take four bytes each.
static const u8 bank1_regs[14][4] = {
    {0x40, 0x4B, 0x01, 0xE2}, {0xC0, 0x4B, 0x00, 0x00}, {0xD0, 0xFC, 0x8C, 0x02},
    {0xF9, 0x00, 0x39, 0x21}, {0xC1, 0x96, 0x9A, 0x1B}, {0x24, 0x06, 0x7F, 0xA6},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0x00, 0x12, 0x73, 0x00}, {0x46, 0xB4, 0x80, 0x00},
};
static const u8 bank1_reg14[11] = {0x41, 0x10, 0x04, 0x82, 0x20, 0x08, 0x08, 0xF2, 0x7D, 0xEF, 0xFF};
static const u8 bank1_reg4_toggle[4] = {0xC7, 0x96, 0x9A, 0x1B};

static u8 packet[PACKET_LEN];
static bool packet_sent;     // handed to the chip, its end not yet confirmed
static u8 tx_id[3];          // transmitter identifier bytes
static u8 rf_channels[NUM_HOPS];
static u8 rf_ch_num;         // hop counter 0..31; channel rf_channels[rf_ch_num / 2]
static u16 counter;          // bind packets left; afterwards the blink countdown
static u32 packet_counter;   // packets sent since the start
static u8 tx_power;          // power step last given to the chip
static u16 led_blink_count;  // blink period in packets, 63..513
static u8 throttle, rudder, elevator, aileron;  // stick bytes of the last data packet
static u8 flags;             // flag byte of the packets
static u8 phase;             // PHASE_*

static void write_bk2421_bank(void)
{
    for (int r = 0; r < 14; r++)
        NRF24L01_WriteRegisterMulti((u8)r, bank1_regs[r], 4);
    NRF24L01_WriteRegisterMulti(14, bank1_reg14, sizeof(bank1_reg14));
    NRF24L01_WriteRegisterMulti(4, bank1_reg4_toggle, 4);
    NRF24L01_WriteRegisterMulti(4, bank1_regs[4], 4);
}

static void v202_init(void)
{
    NRF24L01_Initialize();
    for (unsigned i = 0; i < ARRAY_SIZE(init_regs); i++)
        NRF24L01_WriteReg(init_regs[i][0], init_regs[i][1]);
    NRF24L01_SetBitrate(0);
    NRF24L01_SetPower(tx_power);
    for (unsigned i = 0; i < ARRAY_SIZE(init_regs2); i++)
        NRF24L01_WriteReg(init_regs2[i][0], init_regs2[i][1]);
    NRF24L01_WriteRegisterMulti(0x0A, rx_addr0, 5);
    NRF24L01_WriteRegisterMulti(0x0B, rx_addr1, 5);
    NRF24L01_WriteRegisterMulti(0x10, rx_addr0, 5);
    NRF24L01_Activate(ACTIVATE_BANKS);
    CONSOLE_RadioPrintf("Trying to switch banks\n");
    if (NRF24L01_ReadReg(REG_STATUS) & STATUS_BANK) {
        CONSOLE_RadioPrintf("BK2421 detected\n");
        write_bk2421_bank();
    } else {
        CONSOLE_RadioPrintf("nRF24L01 detected\n");
    }
    NRF24L01_Activate(ACTIVATE_BANKS);
}

static void V202_init2(void)
{
    NRF24L01_FlushTx();
    packet_sent = false;
    rf_ch_num = 0;
    NRF24L01_WriteReg(REG_CONFIG, 0x0E);  // power up, transmit
}

static void set_tx_id(u32 id)
{
    tx_id[0] = (u8)(id >> 16);
    tx_id[1] = (u8)(id >> 8);
    tx_id[2] = (u8)id;
    u8 sum = (u8)(tx_id[0] + tx_id[1] + tx_id[2]);
    const u8 *row = freq_hopping[sum & 3];
    u8 offset = (sum & 0x1E) >> 2;
    for (int i = 0; i < NUM_HOPS; i++) {
        u8 c = (u8)(row[i] + offset);
        rf_channels[i] = (c & 0x0F) ? c : (u8)(c - 3);
    }
}

static s32 clamp_channel(int ch)
{
    s32 v = Channels[ch];
    return v < -CHAN_MAX_VALUE ? -CHAN_MAX_VALUE : v > CHAN_MAX_VALUE ? CHAN_MAX_VALUE : v;
}

// 0 at -100 %, 128 at 0 %, 255 at 100 %.
static u8 stick_byte(int ch) { return (u8)((clamp_channel(ch) * 255 / CHAN_MAX_VALUE + 256) >> 1); }

// The lower half runs the other way on these receivers.
static u8 mirrored(u8 v) { return v >= 128 ? v : (u8)(127 - v); }

static void update_blink_period(void)
{
    // Beyond +-100 % counts as +-100 %: the formula would leave 63..513 there (at 150 %
    // it goes negative and the light would come on).
    s32 x = clamp_channel(4);
    u16 period = x == -CHAN_MAX_VALUE ? LIGHT_ON + 1
               : x == CHAN_MAX_VALUE  ? LIGHT_OFF
                                      : (u16)(288 - x * 448 / 20000);
    if (period != led_blink_count) {
        if (counter > period)
            counter = period;
        led_blink_count = period;
    }
}

static void read_controls(void)
{
    throttle = stick_byte(2);
    rudder = mirrored(stick_byte(3));
    elevator = mirrored(stick_byte(1));
    aileron = mirrored(stick_byte(0));
    static const u8 switch_flags[5] = {0x04, 0x01, 0x02, 0x08, 0x20};  // Ch6..Ch10
    flags &= FLAG_LIGHT;
    for (int i = 0; i < 5; i++)
        if (Channels[5 + i] > 0)
            flags |= switch_flags[i];
    update_blink_period();
    if ((packet_counter & 0xFF) == 1) {
        CONSOLE_RadioPrintf("Raw channels: %d, %d, %d, %d, %d, %d, %d, %d\n", Channels[0],
                       Channels[1], Channels[2], Channels[3], Channels[4], Channels[5],
                       Channels[6], Channels[7]);
        CONSOLE_RadioPrintf("Aileron %d, elevator %d, throttle %d, rudder %d, led_blink_count %d\n",
                       aileron, elevator, throttle, rudder, led_blink_count);
    }
}

static void build_packet(bool bind)
{
    memset(packet, 0, sizeof(packet));
    if (bind) {
        flags = FLAGS_BIND;
    } else {
        read_controls();
        packet[0] = throttle;
        packet[1] = rudder;
        packet[2] = elevator;
        packet[3] = aileron;
        packet[4] = packet[5] = packet[6] = 0x40;
    }
    memcpy(packet + 7, tx_id, 3);
    packet[14] = flags;
    u8 sum = 0;
    for (int i = 0; i < 15; i++)
        sum += packet[i];
    packet[15] = sum;
}

// The emulated chip never reports the end of a transmission, so the wait is bounded; the
// payload goes out after it either way (FlushTx drops one still pending).
static void wait_tx_done(void)
{
    for (int i = 0; i < TX_DONE_POLLS; i++) {
        if (NRF24L01_ReadReg(REG_STATUS) & STATUS_TX_DS) {
            NRF24L01_WriteReg(REG_STATUS, STATUS_TX_DS);
            return;
        }
    }
}

static void send_packet(bool bind)
{
    build_packet(bind);
    if (packet_sent)
        wait_tx_done();
    packet_sent = false;
    u8 c = rf_channels[rf_ch_num / 2];
    rf_ch_num = (rf_ch_num + 1) % (2 * NUM_HOPS);
    NRF24L01_WriteReg(REG_RF_CH, c);
    NRF24L01_FlushTx();
    NRF24L01_WritePayload(packet, PACKET_LEN);
    packet_counter++;
    packet_sent = true;
    if (rf_ch_num == 0 && Model.tx_power != tx_power) {
        tx_power = (u8)Model.tx_power;
        NRF24L01_SetPower(tx_power);
    }
}

static void blink_light(void)
{
    if (led_blink_count > LIGHT_ON) {
        flags |= FLAG_LIGHT;
    } else if (led_blink_count <= LIGHT_OFF) {
        flags &= (u8)~FLAG_LIGHT;
    } else if (--counter == 0) {
        counter = led_blink_count;
        flags ^= FLAG_LIGHT;
    }
}

static u16 v202_callback(void)
{
    switch (phase) {
    case PHASE_BIND_START:
        V202_init2();
        MUSIC_Play(MUSIC_TELEMALARM1);
        phase = PHASE_BINDING;
        return LINK_START_DELAY;
    case PHASE_DATA_START:
        V202_init2();
        phase = PHASE_DATA;
        return LINK_START_DELAY;
    case PHASE_BINDING:
        send_packet(true);
        if (--counter == 0) {
            counter = led_blink_count;
            flags = 0;
            PROTOCOL_SetBindState(0);
            MUSIC_Play(MUSIC_DONE_BINDING);
            phase = PHASE_DATA;
        }
        return PACKET_PERIOD;
    case PHASE_DATA:
        blink_light();
        send_packet(false);
        return PACKET_PERIOD;
    default:
        return PACKET_PERIOD;
    }
}

static u32 derived_id(void)
{
    if (Model.fixed_id) {
        u32 f = Model.fixed_id;
        return (f + (f << 16)) ^ 0xB2C54A2Fu;
    }
    return (Crc(&Model, sizeof(Model)) + Crc(&Transmitter, sizeof(Transmitter))) % 999999;
}

static void initialize(bool bind)
{
    CLOCK_StopTimer();
    tx_power = (u8)Model.tx_power;
    packet_counter = 0;
    led_blink_count = LIGHT_ON;
    flags = 0;
    v202_init();
    if (bind) {
        phase = PHASE_BIND_START;
        counter = BIND_PACKETS;
        PROTOCOL_SetBindState(BIND_PERIOD_MS);
    } else {
        phase = PHASE_DATA_START;
        counter = DATA_COUNTDOWN;
    }
    set_tx_id(derived_id());
    CLOCK_StartTimer(FIRST_DELAY, v202_callback);
}

intptr_t V202_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT: initialize(false); return 0;
    case PROTO_CMD_BIND: initialize(true); return 0;
    case PROTO_CMD_NUM_CHANNELS: return 10;
    case PROTO_CMD_DEFAULT_CHANNELS: return 6;
    case PROTO_CMD_CURRENT_ID: return Model.fixed_id;
    case PROTO_CMD_SET_POWER:
        tx_power = (u8)Model.tx_power;
        NRF24L01_SetPower(tx_power);
        return 0;
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}
