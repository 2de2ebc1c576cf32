// DEVO telemetry decoding. The packet is outside input: every field sits at a fixed place
// within the 16 bytes and all arithmetic wraps in 32 bits, so any byte pattern gives a
// defined value.
#include "protocol/devo_telemetry.h"
#include "services/telemetry.h"

void DEVO_Scramble(u8 *packet, const u8 *mfg_id)
{
    for (int i = 1; i < DEVO_PKT_LEN; i++)
        packet[i] ^= mfg_id[(i - 1) & 3];
}

s32 DEVO_TextNumber(const u8 *text)
{
    s32 value = 0;
    s32 weight = 0;  // 0 before the point, then 100, 10, 1
    int i = 0;
    bool negative = text[0] == '-';
    if (negative)
        i = 1;
    for (; i < 7; i++) {
        u8 c = text[i];
        if (c == '.' && weight == 0) {
            value *= 1000;
            weight = 100;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (weight == 0) {
            value = value * 10 + (c - '0');
            continue;
        }
        value += weight * (c - '0');
        if (weight == 1)
            break;
        weight /= 10;
    }
    return negative ? -value : value;
}

// Degrees, minutes, point, decimal minutes as fixed-place ASCII digits, in ms of arc. A
// zero weight marks the point, which is skipped unread.
static const u32 longitude_weights[] = {360000000, 36000000, 3600000, 600000, 60000, 0,
                                        6000, 600, 60, 6};
static const u32 latitude_weights[] = {36000000, 3600000, 600000, 60000, 0,
                                       6000, 600, 60, 6};

static s32 gps_position(const u8 *text, const u32 *weights, int count, u8 negative_mark)
{
    u32 sum = 0;
    for (int i = 0; i < count; i++)
        sum += (u32)(text[i] - '0') * weights[i];
    if (text[count] == negative_mark)
        sum = 0u - sum;
    return (s32)sum;
}

// hh mm ss dd MM yy as ASCII pairs, packed the way gps.time stores it.
static u32 gps_time(const u8 *text)
{
    u8 f[6];
    for (int i = 0; i < 6; i++)
        f[i] = (u8)(10 * (text[2 * i] - '0') + (text[2 * i + 1] - '0'));
    return ((u32)f[5] << 26) | ((u32)(f[4] & 15) << 22) | ((u32)(f[3] & 31) << 17) |
           ((u32)(f[0] & 31) << 12) | ((u32)(f[1] & 63) << 6) | (u32)(f[2] & 63);
}

static s16 temperature(u8 byte) { return byte == 0xFF ? 0 : (s16)(byte - 20); }

static void set_updated(int first, int last)
{
    for (int n = first; n <= last; n++)
        TELEMETRY_SetUpdated(n);
}

void DEVO_ParseTelemetry(u8 *packet, const u8 *mfg_id)
{
    if ((packet[0] & 0xF0) != 0x30)
        return;
    DEVO_Scramble(packet, mfg_id);
    struct TelemetryDevo *d = &Telemetry.devo;
    switch (packet[0]) {
    case 0x30:
        for (int i = 0; i < 3; i++)
            d->volt[i] = packet[1 + 2 * i];
        d->rpm[0] = packet[7] * 120;
        d->rpm[1] = packet[9] * 120;
        set_updated(TELEM_DEVO_VOLT1, TELEM_DEVO_VOLT3);
        set_updated(TELEM_DEVO_RPM1, TELEM_DEVO_RPM2);
        break;
    case 0x31:
        for (int i = 0; i < 4; i++)
            d->temp[i] = temperature(packet[1 + i]);
        set_updated(TELEM_DEVO_TEMP1, TELEM_DEVO_TEMP4);
        break;
    case 0x32:
        Telemetry.gps.longitude = gps_position(packet + 1, longitude_weights,
                                               ARRAY_SIZE(longitude_weights), 'W');
        TELEMETRY_SetUpdated(TELEM_GPS_LONG);
        break;
    case 0x33:
        Telemetry.gps.latitude = gps_position(packet + 1, latitude_weights,
                                              ARRAY_SIZE(latitude_weights), 'S');
        TELEMETRY_SetUpdated(TELEM_GPS_LAT);
        break;
    case 0x34:
        Telemetry.gps.altitude = DEVO_TextNumber(packet + 1);
        TELEMETRY_SetUpdated(TELEM_GPS_ALT);
        break;
    case 0x35:
        Telemetry.gps.velocity = DEVO_TextNumber(packet + 7);
        TELEMETRY_SetUpdated(TELEM_GPS_SPEED);
        break;
    case 0x36:
        Telemetry.gps.time = gps_time(packet + 1);
        TELEMETRY_SetUpdated(TELEM_GPS_TIME);
        break;
    default:  // 0x37..0x3F: types this receiver family does not define
        break;
    }
}
