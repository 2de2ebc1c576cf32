// DSM2/DSMX protocol. Every code, map, word and delay here is what a receiver checks.
#include "protocol/dsm2.h"
#include "core/clock.h"
#include "core/model.h"
#include "core/util.h"
#include "protocol/cyrf6936.h"
#include "protocol/interface.h"
#include "services/telemetry.h"
#include <string.h>

// Runs the DSM2/DSMX transmitter as a state machine on the protocol timer. Starting sets up the
// radio chip, derives the CRC seed, code columns and radio channels from the identifier, and arms
// dsm2_cb, whose return value is the wait before its next call. A bind start sends one bind packet
// first; both starts then loop over data packets, each sent twice on successive radio channels.
// With telemetry on, the chip listens after the second copy and the reply is decoded into
// Telemetry. The builders and the callback share the file's statics, so initialize must run before
// either.
const u8 cyrfmfg_id[6] = {0xD4, 0x62, 0xD6, 0xAD, 0xD3, 0xFF};

// The title comes first, then the value names in the order of the enum below, so index 0 is "Off"
// and index 1 is "On".
const char *const dsm_opts[] = {"Telemetry", "Off", "On", NULL, NULL};
enum { TELEM_OFF = 0, TELEM_ON = 1 };

// [row][column]: byte order as the chip is given them.
static const u8 pncodes[5][9][8] = {
    {{0x03, 0xBC, 0x6E, 0x8A, 0xEF, 0xBD, 0xFE, 0xF8},
     {0x88, 0x17, 0x13, 0x3B, 0x2D, 0xBF, 0x06, 0xD6},
     {0xF1, 0x94, 0x30, 0x21, 0xA1, 0x1C, 0x88, 0xA9},
     {0xD0, 0xD2, 0x8E, 0xBC, 0x82, 0x2F, 0xE3, 0xB4},
     {0x8C, 0xFA, 0x47, 0x9B, 0x83, 0xA5, 0x66, 0xD0},
     {0x07, 0xBD, 0x9F, 0x26, 0xC8, 0x31, 0x0F, 0xB8},
     {0xEF, 0x03, 0x95, 0x89, 0xB4, 0x71, 0x61, 0x9D},
     {0x40, 0xBA, 0x97, 0xD5, 0x86, 0x4F, 0xCC, 0xD1},
     {0xD7, 0xA1, 0x54, 0xB1, 0x5E, 0x89, 0xAE, 0x86}},
    {{0x83, 0xF7, 0xA8, 0x2D, 0x7A, 0x44, 0x64, 0xD3},
     {0x3F, 0x2C, 0x4E, 0xAA, 0x71, 0x48, 0x7A, 0xC9},
     {0x17, 0xFF, 0x9E, 0x21, 0x36, 0x90, 0xC7, 0x82},
     {0xBC, 0x5D, 0x9A, 0x5B, 0xEE, 0x7F, 0x42, 0xEB},
     {0x24, 0xF5, 0xDD, 0xF8, 0x7A, 0x77, 0x74, 0xE7},
     {0x3D, 0x70, 0x7C, 0x94, 0xDC, 0x84, 0xAD, 0x95},
     {0x1E, 0x6A, 0xF0, 0x37, 0x52, 0x7B, 0x11, 0xD4},
     {0x62, 0xF5, 0x2B, 0xAA, 0xFC, 0x33, 0xBF, 0xAF},
     {0x40, 0x56, 0x32, 0xD9, 0x0F, 0xD9, 0x5D, 0x97}},
    {{0x40, 0x56, 0x32, 0xD9, 0x0F, 0xD9, 0x5D, 0x97},
     {0x8E, 0x4A, 0xD0, 0xA9, 0xA7, 0xFF, 0x20, 0xCA},
     {0x4C, 0x97, 0x9D, 0xBF, 0xB8, 0x3D, 0xB5, 0xBE},
     {0x0C, 0x5D, 0x24, 0x30, 0x9F, 0xCA, 0x6D, 0xBD},
     {0x50, 0x14, 0x33, 0xDE, 0xF1, 0x78, 0x95, 0xAD},
     {0x0C, 0x3C, 0xFA, 0xF9, 0xF0, 0xF2, 0x10, 0xC9},
     {0xF4, 0xDA, 0x06, 0xDB, 0xBF, 0x4E, 0x6F, 0xB3},
     {0x9E, 0x08, 0xD1, 0xAE, 0x59, 0x5E, 0xE8, 0xF0},
     {0xC0, 0x90, 0x8F, 0xBB, 0x7C, 0x8E, 0x2B, 0x8E}},
    {{0xC0, 0x90, 0x8F, 0xBB, 0x7C, 0x8E, 0x2B, 0x8E},
     {0x80, 0x69, 0x26, 0x80, 0x08, 0xF8, 0x49, 0xE7},
     {0x7D, 0x2D, 0x49, 0x54, 0xD0, 0x80, 0x40, 0xC1},
     {0xB6, 0xF2, 0xE6, 0x1B, 0x80, 0x5A, 0x36, 0xB4},
     {0x42, 0xAE, 0x9C, 0x1C, 0xDA, 0x67, 0x05, 0xF6},
     {0x9B, 0x75, 0xF7, 0xE0, 0x14, 0x8D, 0xB5, 0x80},
     {0xBF, 0x54, 0x98, 0xB9, 0xB7, 0x30, 0x5A, 0x88},
     {0x35, 0xD1, 0xFC, 0x97, 0x23, 0xD4, 0xC9, 0x88},
     {0x88, 0xE1, 0xD6, 0x31, 0x26, 0x5F, 0xBD, 0x40}},
    {{0xE1, 0xD6, 0x31, 0x26, 0x5F, 0xBD, 0x40, 0x93},
     {0xDC, 0x68, 0x08, 0x99, 0x97, 0xAE, 0xAF, 0x8C},
     {0xC3, 0x0E, 0x01, 0x16, 0x0E, 0x32, 0x06, 0xBA},
     {0xE0, 0x83, 0x01, 0xFA, 0xAB, 0x3E, 0x8F, 0xAC},
     {0x5C, 0xD5, 0x9C, 0xB8, 0x46, 0x9C, 0x7D, 0x84},
     {0xF1, 0xC6, 0xFE, 0x5C, 0x9D, 0xA5, 0x4F, 0xB7},
     {0x58, 0xB5, 0xB3, 0xDD, 0x0E, 0x28, 0xF1, 0xB0},
     {0x5F, 0x30, 0x3B, 0x56, 0x96, 0x45, 0xF4, 0xA1},
     {0x03, 0xBC, 0x6E, 0x8A, 0xEF, 0xBD, 0xFE, 0xF8}},
};

static const u8 pn_bind[8] = {0xC6, 0x94, 0x22, 0xFE, 0x48, 0xE6, 0x57, 0x4E};

// Channel index per packet slot: 7 for the lower packet, 7 for the upper; 255 = empty.
#define NO_CH 255
// Rows are picked by num_channels - 6. Rows 6 and 7 leave the upper half empty because the
// callback sends upper packets only from 8 channels on.
static const u8 ch_map[7][14] = {
    {1, 5, 2, 3, 0, 4, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH},  // 6
    {1, 5, 2, 4, 3, 6, 0, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH},      // 7
    {1, 5, 2, 3, 6, NO_CH, NO_CH, 4, 0, 7, NO_CH, NO_CH, NO_CH, NO_CH},          // 8
    {3, 2, 1, 5, 0, 4, 6, 7, 8, NO_CH, NO_CH, NO_CH, NO_CH, NO_CH},              // 9
    {3, 2, 1, 5, 0, 4, 6, 7, 8, 9, NO_CH, NO_CH, NO_CH, NO_CH},                  // 10
    {3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 10, NO_CH, NO_CH, NO_CH},                     // 11
    {3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 10, 11, NO_CH, NO_CH},                        // 12
};

struct RegWrite {
    u8 addr, value;
};

// Written from top to bottom. Several registers appear more than once with different values, such
// as CYRF_XACT_CFG with 0x24, 0x04 and 0x24, so the entries can't be sorted or merged without
// changing what the chip goes through. The final length, 0x10, equals DSM_PACKET_LEN.
static const struct RegWrite chip_setup[] = {
    {CYRF_MODE_OVERRIDE, 0x01}, {CYRF_CLK_EN, 0x02}, {CYRF_AUTO_CAL_TIME, 0x3C},
    {CYRF_AUTO_CAL_OFFSET, 0x14}, {CYRF_IO_CFG, 0x04}, {CYRF_GPIO_CTRL, 0x20},
    {CYRF_RX_CFG, 0x48}, {CYRF_TX_OFFSET_LSB, 0x55}, {CYRF_TX_OFFSET_MSB, 0x05},
    {CYRF_XACT_CFG, 0x24}, {CYRF_TX_CFG, 0x3F}, {CYRF_DATA64_THOLD, 0x0A},
    {CYRF_XTAL_CTRL, 0xC0}, {CYRF_XACT_CFG, 0x04}, {CYRF_ANALOG_CTRL, 0x01},
    {CYRF_XACT_CFG, 0x24}, {CYRF_RX_ABORT, 0x00}, {CYRF_DATA64_THOLD, 0x0A},
    {CYRF_FRAMING_CFG, 0x4A}, {CYRF_RX_ABORT, 0x0F}, {CYRF_TX_CFG, 0x3F},
    {CYRF_FRAMING_CFG, 0x4A}, {CYRF_TX_OVERRIDE, 0x04}, {CYRF_RX_OVERRIDE, 0x14},
    {CYRF_EOP_CTRL, 0x02}, {CYRF_TX_LENGTH, 0x10},
};

// Applied in state 2, after any bind packet has gone out under chip_setup. Order matters here too:
// CYRF_FRAMING_CFG passes through 0xFF before it ends at 0xEA.
static const struct RegWrite data_setup[] = {
    {CYRF_RX_CTRL, 0x83}, {CYRF_RX_ABORT, 0x20}, {CYRF_XACT_CFG, 0x24},
    {CYRF_RX_ABORT, 0x00}, {CYRF_TX_CFG, 0x0F}, {CYRF_FRAMING_CFG, 0xEA},
    {CYRF_TX_OVERRIDE, 0x00}, {CYRF_RX_OVERRIDE, 0x00}, {CYRF_TX_CFG, 0x2F},
    {CYRF_DATA64_THOLD, 0x3F}, {CYRF_FRAMING_CFG, 0xFF}, {CYRF_XACT_CFG, 0x24},
    {CYRF_RX_ABORT, 0x00}, {CYRF_DATA64_THOLD, 0x0A}, {CYRF_FRAMING_CFG, 0xEA},
};

#define BIND_CHANNEL 13
#define BIND_PERIOD_MS 2000

// States 0 and 1 send the bind packet, 2 enters the data phase, 3 to 7 handle the lower packet and
// 8 to 12 the upper one. State 12 doubles as the second listening window when there is no upper
// packet.
static u16 state;                      // packet state 0..12
static u8 packet[DSM_PACKET_LEN];      // packet being sent; also receives telemetry
static u16 crc;                        // CRC seed from the identifier
static u8 crcidx;                      // 1: the next packet uses ~crc
static u8 channels[DSM_MAX_CHANNELS];  // radio channels: 0..1 DSM2, 0..22 DSMX
static u8 chidx;                       // index of the next radio channel
static u8 sop_col;                     // 0..7
static u8 data_col;                    // 7 - sop_col
static u8 num_channels;                // 6..12
static u8 model;                       // mixed into the identifier bytes; always 0
static s32 altitude;                   // mm, GPS altitude's high part (speed packet)

static u8 is_dsmx(void) { return Model.protocol == PROTOCOL_DSMX; }
static u8 telemetry_on(void) { return Model.proto_opts[0] == TELEM_ON; }
// The radio channel picks the code row. Channel 13 gives row 3 for DSM2 (13 % 5) and row 1 for
// DSMX (11 % 5). DSMX channels start at 3, so the subtraction stays positive.
static u8 pncode_row(u8 ch) { return is_dsmx() ? (u8)((ch - 2) % 5) : (u8)(ch % 5); }

// With the built-in identifier, crc is ~0xD462 = 0x2B9D. The column sum is 212 + 98 + 214 + 2 =
// 526, and 526 & 7 gives sop_col 6 and data_col 1. DSM2 complements the last two identifier bytes,
// giving 0x29 and 0x52 for mdl 0, while DSMX sends them as they are.
void DSM2_DeriveIdent(const u8 mfg[4], u8 dsmx, u8 mdl, struct DsmIdent *out)
{
    out->crc = (u16)~((mfg[0] << 8) | mfg[1]);
    out->sop_col = (u8)((mfg[0] + mfg[1] + mfg[2] + 2) & 0x07);
    out->data_col = (u8)(7 - out->sop_col);
    out->id[0] = dsmx ? mfg[2] : (u8)~mfg[2];
    out->id[1] = (u8)((dsmx ? mfg[3] : (u8)~mfg[3]) + mdl);
}

// Bands 3..27, 28..51, 52..75 and how many channels each may hold.
static int dsmx_band(u8 c) { return c < 28 ? 0 : c < 52 ? 1 : 2; }
// The limits add up to 23, exactly DSM_MAX_CHANNELS, so a finished list fills every band. Changing
// one limit without the others would leave the search endless or the spread uneven.
static const u8 dsmx_band_max[3] = {8, 7, 8};

// Draws candidates from a linear congruential generator seeded with the complemented identifier,
// so the same identifier yields the same list in the same order. A candidate is dropped for wrong
// parity, for being listed already or for falling in a full band; the generator advances
// regardless.
void DSM2_CalcDsmxChannels(const u8 mfg[4], u8 out[DSM_MAX_CHANNELS])
{
    u32 id = ~(((u32)mfg[0] << 24) | ((u32)mfg[1] << 16) | ((u32)mfg[2] << 8) | mfg[3]);
    u32 x = id;
    u8 in_band[3] = {0, 0, 0};
    int count = 0;
    while (count < DSM_MAX_CHANNELS) {
        x = x * 0x0019660D + 0x3C6EF35F;
        // The remainder is 0..72, which puts c in 3..75. The low eight bits of x are skipped.
        u8 c = (u8)(((x >> 8) % 73) + 3);
        if (((c ^ id) & 1) == 0)
            continue;  // parity must differ from the identifier's
        int seen = 0;
        for (int i = 0; i < count && !seen; i++)
            seen = out[i] == c;
        int band = dsmx_band(c);
        if (seen || in_band[band] >= dsmx_band_max[band])
            continue;
        in_band[band]++;
        out[count++] = c;
    }
}

// For 10 bits the scale is 1024 * 100 / 150 / 2 = 341, so value 10000 gives 341 + 512 = 853 and
// -10000 gives 171. For 11 bits the same values give 1706 and 342. Larger values are clamped so
// that they can't spill into the index bits.
u16 DSM2_ChannelWord(s16 value, u8 index, u8 bits)
{
    s32 m = 1 << bits;
    s32 v = value * ((m * 100 / 150) / 2) / 10000 + m / 2;
    if (v < 0)
        v = 0;
    else if (v > m - 1)
        v = m - 1;
    // The highest index, 11, shifted by 11 bits still leaves bit 15 clear, which the data packet
    // uses as its upper mark.
    return (u16)(v | (index << bits));
}

static void put16(u8 *p, u16 v)
{
    p[0] = (u8)(v >> 8);
    p[1] = (u8)v;
}

// Needs crc and num_channels from initialize. Bytes 0 to 3 are repeated in 4 to 7, followed by a
// checksum, the settings and a second checksum.
void DSM2_BuildBindPacket(u8 pkt[DSM_PACKET_LEN])
{
    struct DsmIdent ident;
    DSM2_DeriveIdent(cyrfmfg_id, 0, model, &ident);  // DSM2 bytes for both variants
    put16(pkt, crc);
    pkt[2] = ident.id[0];
    pkt[3] = ident.id[1];
    memcpy(pkt + 4, pkt, 4);
    // The sum starts at 0x170. With the built-in identifier the first eight bytes add 646, so the
    // first checksum is 368 + 646 = 1014, or 0x03F6. It is not reset afterwards: the second
    // checksum also covers the first one's bytes and the settings.
    u16 sum = 0x170;
    for (int i = 0; i < 8; i++)
        sum += pkt[i];
    put16(pkt + 8, sum);
    pkt[10] = 0x01;
    pkt[11] = num_channels;
    // The value depends on whether an upper packet will follow (8 channels or more); for DSMX,
    // telemetry also selects 0xB2.
    if (is_dsmx())
        pkt[12] = num_channels < 8 && !telemetry_on() ? 0xA2 : 0xB2;
    else
        pkt[12] = num_channels < 8 ? 0x01 : 0x02;
    pkt[13] = 0x00;
    for (int i = 8; i < 14; i++)
        sum += pkt[i];
    put16(pkt + 14, sum);
}

// Needs num_channels in 6..12, since it indexes ch_map. Empty slots are sent as 0xFFFF, and bit 15
// of the first word tells an upper packet from a lower one.
void DSM2_BuildDataPacket(u8 pkt[DSM_PACKET_LEN], u8 upper)
{
    struct DsmIdent ident;
    u8 dsmx = is_dsmx();
    DSM2_DeriveIdent(cyrfmfg_id, dsmx, model, &ident);
    pkt[0] = ident.id[0];
    pkt[1] = ident.id[1];
    const u8 *map = ch_map[num_channels - 6] + (upper ? 7 : 0);
    u8 bits = dsmx ? 11 : 10;
    for (int k = 0; k < 7; k++) {
        u16 word = 0xFFFF;
        if (map[k] != NO_CH) {
            word = DSM2_ChannelWord(Channels[map[k]], map[k], bits);
            if (upper && k == 0)
                word |= 0x8000;
        }
        put16(pkt + 2 + 2 * k, word);
    }
}

static u16 field16(const u8 *pkt, int at) { return (u16)((pkt[at] << 8) | pkt[at + 1]); }
static u8 limit255(u16 v) { return v > 255 ? 255 : (u8)v; }
static s32 bcd(u8 x) { return 10 * (x >> 4) + (x & 0x0F); }

// Each byte holds two decimal digits and the result is in ms of arc. Bytes 0x78, 0x56, 0x34, 0x12
// give 43200000 + 2040000 + 33600 + 468 = 45274068.
static s32 bcd_angle(const u8 *p)  // p[3] degrees, p[2] minutes, p[1..0] fractions
{
    return bcd(p[3]) * 3600000 + bcd(p[2]) * 60000 + bcd(p[1]) * 600 + bcd(p[0]) * 6;
}

static void parse_flight_log(const u8 *pkt)
{
    for (int i = 0; i < 4; i++)
        Telemetry.dsm.fades[i] = limit255(field16(pkt, 2 + 2 * i));
    Telemetry.dsm.frameloss = limit255(field16(pkt, 10));
    Telemetry.dsm.holds = limit255(field16(pkt, 12));
    // Adding 5 before dividing rounds to the nearest: 1234 becomes 123 and 1235 becomes 124.
    Telemetry.dsm.volt[1] = (u16)((field16(pkt, 14) + 5) / 10);
    static const u8 marks[] = {TELEM_DSM_FADESA, TELEM_DSM_FADESB, TELEM_DSM_FADESL,
                              TELEM_DSM_FADESR, TELEM_DSM_FRAMELOSS, TELEM_DSM_HOLDS,
                              TELEM_DSM_VOLT2};
    for (u8 n : marks)
        TELEMETRY_SetUpdated(n);
}

static void parse_rpm_volt_temp(const u8 *pkt)
{
    u16 period = field16(pkt, 2);
    // A period of 6000 gives 10000 rpm. 0xFFFF and periods below 200 count as no reading and give
    // 0, which also keeps zero out of the division.
    u32 rpm = (period == 0xFFFF || period < 200) ? 0 : 60000000u / period;
    Telemetry.dsm.rpm = rpm > 0xFFFF ? 0xFFFF : (u16)rpm;  // short periods exceed the field
    Telemetry.dsm.volt[0] = (u16)((field16(pkt, 4) + 5) / 10);
    s32 temp = (5 * (s32)(s16)field16(pkt, 6) - 160) / 9;  // reading is in Fahrenheit
    // A reading of 212 becomes 100. Results outside -100..500 are stored as 0, so 0 can also mean
    // an implausible reading.
    Telemetry.dsm.temp = (s16)(temp > 500 || temp < -100 ? 0 : temp);
    TELEMETRY_SetUpdated(TELEM_DSM_RPM);
    TELEMETRY_SetUpdated(TELEM_DSM_VOLT1);
    TELEMETRY_SetUpdated(TELEM_DSM_TEMP);
}

static void parse_gps_position(const u8 *pkt)
{
    // The speed packet brings the high part; keep it so repeats do not pile up.
    Telemetry.gps.altitude = altitude + (bcd(pkt[3]) * 100 + bcd(pkt[2])) * 100;
    s32 lat = bcd_angle(pkt + 4);
    Telemetry.gps.latitude = (pkt[15] & 0x01) ? lat : -lat;
    // Two BCD digits stop at 99 degrees, so a flag bit adds the missing 100 degrees, 360000000 ms
    // of arc.
    s32 lon = bcd_angle(pkt + 8) + ((pkt[15] & 0x04) ? 360000000 : 0);
    Telemetry.gps.longitude = (pkt[15] & 0x02) ? lon : -lon;
    TELEMETRY_SetUpdated(TELEM_GPS_ALT);
    TELEMETRY_SetUpdated(TELEM_GPS_LAT);
    TELEMETRY_SetUpdated(TELEM_GPS_LONG);
}

static void parse_gps_speed_time(const u8 *pkt)
{
    // Digits 1000 give 1000 * 5556 / 108 = 51444. Multiplying first keeps the precision, and even
    // bytes of 0xFF stay within 32 bits.
    Telemetry.gps.velocity = (bcd(pkt[3]) * 100 + bcd(pkt[2])) * 5556 / 108;
    // The packing keeps each field to its width: a bad digit cannot reach the date.
    Telemetry.gps.time = TELEM_GPS_TIME_PACK(0, 0, 0, bcd(pkt[7]), bcd(pkt[6]), bcd(pkt[5]));
    // Only kept here; it reaches Telemetry with the next position packet.
    altitude = bcd(pkt[9]) * 1000000;
    TELEMETRY_SetUpdated(TELEM_GPS_SPEED);
    TELEMETRY_SetUpdated(TELEM_GPS_TIME);
}

void DSM2_ParseTelemetry(const u8 pkt[DSM_PACKET_LEN])
{
    switch (pkt[0]) {
    case 0x7F: case 0xFF: parse_flight_log(pkt); break;
    case 0x7E: case 0xFE: parse_rpm_volt_temp(pkt); break;
    case 0x16: parse_gps_position(pkt); break;
    case 0x17: parse_gps_speed_time(pkt); break;
    default: break;
    }
}

static void write_regs(const struct RegWrite *regs, size_t n)
{
    for (size_t i = 0; i < n; i++)
        CYRF_WriteRegister(regs[i].addr, regs[i].value);
}

static void cyrf_config(void)
{
    write_regs(chip_setup, ARRAY_SIZE(chip_setup));
    CYRF_WritePreamble(0x333304);
    CYRF_ConfigRFChannel(0x61);
}

static void cyrf_configdata(void) { write_regs(data_setup, ARRAY_SIZE(data_setup)); }

// Prepares the chip for the next transmission, then advances the channel and flips the CRC choice.
// Call it once per transmission: an extra or missing call would shift both sequences. DSM2 thus
// pairs its first channel with crc and its second with ~crc, while the odd DSMX count of 23 swaps
// the pairing on every pass through the list.
static void set_sop_data_crc(void)
{
    u8 c = channels[chidx];
    u8 row = pncode_row(c);
    CYRF_ConfigRFChannel(c);
    CYRF_ConfigCRCSeed(crcidx ? (u16)~crc : crc);
    CYRF_ConfigSOPCode(pncodes[row][sop_col]);
    CYRF_ConfigDataCode(pncodes[row][data_col], 16);  // columns data_col, data_col + 1
    chidx = (u8)((chidx + 1) % (is_dsmx() ? DSM_MAX_CHANNELS : 2));
    crcidx = !crcidx;
}

// Builds a 32-byte data code from two adjacent table columns, the last column of row 0 and
// pn_bind. Uses the seed without complement and leaves chidx and crcidx alone.
static void bind_setup(void)
{
    u8 row = pncode_row(BIND_CHANNEL);
    u8 data_code[32];
    CYRF_ConfigRFChannel(BIND_CHANNEL);
    CYRF_ConfigCRCSeed(crc);
    CYRF_ConfigSOPCode(pncodes[row][sop_col]);
    memcpy(data_code, pncodes[row][data_col], 16);
    memcpy(data_code + 16, pncodes[0][8], 8);
    memcpy(data_code + 24, pn_bind, 8);
    CYRF_ConfigDataCode(data_code, 32);
    DSM2_BuildBindPacket(packet);
}

// The redraw runs only if some candidate differs from the first pick; ten equal candidates give
// the same channel twice.
void DSM2_PickChannels(const u8 candidates[DSM2_CANDIDATES], u8 out[2])
{
    out[0] = candidates[rand32() % DSM2_CANDIDATES];
    // A scan that found a single channel would otherwise keep the redraw going forever.
    u8 other = 0;
    for (int i = 0; i < DSM2_CANDIDATES; i++)
        other |= candidates[i] != out[0];
    do
        out[1] = candidates[rand32() % DSM2_CANDIDATES];
    while (other && out[1] == out[0]);
}

static void choose_dsm2_channels(void)
{
    u8 candidates[DSM2_CANDIDATES];
    CYRF_FindBestChannels(candidates, DSM2_CANDIDATES, 5, 3, 75);
    DSM2_PickChannels(candidates, channels);
}

// Stops the timer first so that the callback can't run against a half-configured chip or
// half-updated state. The identifier values and num_channels must be set before bind_setup, which
// builds the bind packet from them.
static void initialize(u8 bind)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_config();
    if (is_dsmx())
        DSM2_CalcDsmxChannels(cyrfmfg_id, channels);
    else
        choose_dsm2_channels();
    struct DsmIdent ident;
    DSM2_DeriveIdent(cyrfmfg_id, is_dsmx(), 0, &ident);
    crc = ident.crc;
    crcidx = 0;
    sop_col = ident.sop_col;
    data_col = ident.data_col;
    model = 0;
    altitude = 0;
    num_channels = Model.num_channels < 6 ? 6 : Model.num_channels > 12 ? 12 : Model.num_channels;
    memset(&Telemetry, 0, sizeof(Telemetry));
    TELEMETRY_SetType(TELEM_DSM);
    CYRF_ConfigRxTx(1);
    if (bind) {
        state = 0;
        PROTOCOL_SetBindState(BIND_PERIOD_MS);
        bind_setup();
    } else {
        state = 2;
    }
    CLOCK_StartTimer(10000, dsm2_cb);
}

static void wait_tx_done(void) { CYRF_WaitTxStatus(CYRF_TXC_IRQ, CYRF_TX_POLLS); }

static void start_receive(void)
{
    CYRF_WriteRegister(CYRF_RX_IRQ_STATUS, CYRF_RXOW_IRQ);
    CYRF_WriteRegister(CYRF_RX_CTRL, CYRF_RX_GO | 0x07);
}

// Ends the second copy of either packet. Without telemetry the waits add up to a 22000 cycle: 1550
// + 2460 + 1550 + 16440 with fewer than 8 channels, or two halves ending in 5440 instead, 11000
// each.
static u16 after_second_send(void)
{
    wait_tx_done();
    // Transmit power is read from the model once per cycle, after the lower packet, so a change
    // takes effect while running.
    if (state == 6)
        CYRF_WriteRegister(CYRF_TX_CFG,
                           (u8)(Model.tx_power | CYRF_DATA_CODE_64 | CYRF_DATA_MODE_8DR));
    if (telemetry_on()) {
        CYRF_ConfigRxTx(0);
        start_receive();
        state++;
        return 5040;
    }
    set_sop_data_crc();
    if (state == 6 && num_channels < 8) {
        state = 3;
        return 16440;
    }
    state = state == 6 ? 8 : 3;
    return 5440;
}

// Ends a listening window, decoding a packet only if one arrived. The waits 5040 and 400 add up to
// the same 5440 as without telemetry, which keeps the cycle length unchanged.
static u16 telemetry_window(void)
{
    if (CYRF_ReadRegister(CYRF_RX_IRQ_STATUS) & CYRF_RXC_IRQ) {
        CYRF_ReadDataPacket(packet);
        DSM2_ParseTelemetry(packet);
    }
    // No upper packet is due, so the chip listens again for the 11000 that half would have taken.
    if (state == 7 && num_channels < 8) {
        start_receive();
        state = 12;
        return 11000;
    }
    CYRF_ConfigRxTx(1);
    set_sop_data_crc();
    state = state == 7 ? 8 : 3;
    return 400;
}

u16 dsm2_cb(void)
{
    switch (state) {
    case 0:
        CYRF_WriteDataPacket(packet);
        state = 1;
        return 8500;
    case 1:
        CYRF_ReadRegister(CYRF_TX_IRQ_STATUS);
        state = 2;
        return 1500;
    case 2:
        cyrf_configdata();
        CYRF_ConfigRxTx(1);
        // Both must be reset before set_sop_data_crc, so that the data phase starts on the first
        // channel with the plain seed.
        chidx = 0;
        crcidx = 0;
        PROTOCOL_SetBindState(0);
        set_sop_data_crc();
        state = 3;
        return 10000;
    case 3:
    case 8:
        // Built afresh each time because a telemetry reply may have overwritten the buffer. States
        // 5 and 10 resend these bytes without rebuilding, so both copies carry the same channel
        // values.
        DSM2_BuildDataPacket(packet, state == 8);
        CYRF_WriteDataPacket(packet);
        state++;
        return 1550;
    case 4:
    case 9:
        wait_tx_done();
        set_sop_data_crc();
        state++;
        return 2460;
    case 5:
    case 10:
        CYRF_WriteDataPacket(packet);
        state++;
        return 1550;
    case 6:
    case 11:
        return after_second_send();
    case 7:
    case 12:
        return telemetry_window();
    }
    state = 2;  // never reached: restart the data phase
    return 10000;
}

intptr_t DSM2_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT: initialize(0); return 0;
    case PROTO_CMD_BIND: initialize(1); return 0;
    case PROTO_CMD_AUTOBIND: return 0;  // binding is always on request
    // Matches the upper clamp in initialize and the last row of ch_map; raising it means extending
    // both.
    case PROTO_CMD_NUM_CHANNELS: return 12;
    case PROTO_CMD_DEFAULT_CHANNELS: return 7;
    case PROTO_CMD_CURRENT_ID: return Model.fixed_id;
    case PROTO_CMD_GET_OPTIONS: return PROTO_OPTS(dsm_opts);
    case PROTO_CMD_TELEM_STATE: return telemetry_on() ? PROTO_TELEM_ON : PROTO_TELEM_OFF;
    default: return 0;  // the telemetry option is read live by the callback
    }
}
