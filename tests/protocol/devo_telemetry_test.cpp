#include "protocol/devo_telemetry.h"
#include "services/telemetry.h"
#include "tests/protocol/devo_packets.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <memory>
#include <string.h>
#include <vector>

namespace {
const u8 mfg[4] = {0x11, 0x22, 0x44, 0x88};

// A packet as the receiver sends it: type, text at offset, zeros elsewhere, scrambled.
// Lives in a heap block of exactly 16 bytes so a read past its end is caught.
std::unique_ptr<u8[]> receiver_packet(u8 type, int offset = 1, const char *text = "")
{
    std::unique_ptr<u8[]> p(new u8[DEVO_PKT_LEN]());
    p[0] = type;
    memcpy(p.get() + offset, text, strnlen(text, DEVO_PKT_LEN - offset));
    for (int k = 1; k < DEVO_PKT_LEN; k++)
        p[k] ^= mfg[(k - 1) % 4];
    return p;
}

class DevoTelemetry : public TestBase {
protected:
};
}  // namespace

TEST(DevoScramble, XorsBytes1To15WithTheFirstFourIdBytes)
{
    u8 p[DEVO_PKT_LEN] = {0x8B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                          0x0B, 0x02, 0x08, 0x0C, 0x75, 0x88, 0x08};
    const u8 chip_id[6] = {0xF8, 0xA4, 0x79, 0x00, 0x55, 0x66};  // bytes 4, 5 unused
    const u8 expect[DEVO_PKT_LEN] = {0x8B, 0xF8, 0xA5, 0x7B, 0x03, 0xFC, 0xA1, 0x7F, 0x07,
                                     0xF3, 0xA6, 0x71, 0x0C, 0x8D, 0x2C, 0x71};
    DEVO_Scramble(p, chip_id);
    EXPECT_EQ(0, memcmp(p, expect, sizeof(p)));
    DEVO_Scramble(p, chip_id);
    EXPECT_EQ(p[2], 0x01) << "its own inverse";
}

TEST(DevoTextNumber, ReadsTheReceiversNumberTexts)
{
    struct Case {
        const char *text;
        s32 value;
    } cases[] = {
        {"12.5", 12500},     {"0.001", 1},         {"123", 123},  // no point: not scaled
        {"12.3456", 12345},  // three decimals at most
        {"1234567.5", 1234567},  // seven characters at most
        {"999999.9", 999999000}, {".5", 500},      {"7.", 7000},
        {"-5.2", -5200},     {"", 0},              {"1.2.3", 1200},
        {"12a4", 12},        {"\xff\xff", 0},       {"- 3", 0},
    };
    for (const auto &c : cases) {
        u8 buf[16] = {};
        memcpy(buf, c.text, strlen(c.text));
        EXPECT_EQ(DEVO_TextNumber(buf), c.value) << c.text;
    }
}

TEST_F(DevoTelemetry, EachPacketTypeSetsItsValuesAndMarksThem)
{
    const auto &cases = devo_packet_cases();
    for (const auto &c : cases) {
        memset(&Telemetry, 0, sizeof(Telemetry));
        auto p = receiver_packet(c.type, c.offset, c.text.c_str());
        DEVO_ParseTelemetry(p.get(), mfg);
        EXPECT_EQ(updated_values(), c.updated) << std::hex << (int)c.type;
    }
    // The fields, from the last packet of each kind (the record is not cleared between).
    memset(&Telemetry, 0, sizeof(Telemetry));
    for (const auto &c : cases)
        DEVO_ParseTelemetry(receiver_packet(c.type, c.offset, c.text.c_str()).get(), mfg);
    expect_devo_packet_values();
}

TEST_F(DevoTelemetry, PositionsWithoutHemisphereMarkArePositive)
{
    DEVO_ParseTelemetry(receiver_packet(0x32, 1, "00815.1234E").get(), mfg);
    DEVO_ParseTelemetry(receiver_packet(0x33, 1, "4807.0380N").get(), mfg);
    EXPECT_EQ(Telemetry.gps.longitude, 8 * 3600000 + 15 * 60000 + 1234 * 6);
    EXPECT_EQ(Telemetry.gps.latitude, 48 * 3600000 + 7 * 60000 + 380 * 6);
}

TEST_F(DevoTelemetry, OtherTypesChangeNothing)
{
    for (u8 type : {0x37, 0x3F, 0x2F, 0x40, 0x00, 0xFF}) {
        memset(&Telemetry, 0x5A, sizeof(Telemetry));
        struct Telemetry before;  // a byte copy: a struct copy need not copy the padding
        memcpy(&before, &Telemetry, sizeof(before));
        auto p = receiver_packet(type, 1, "\x7b\x01\x2d\x02");
        u8 sent[DEVO_PKT_LEN];
        memcpy(sent, p.get(), sizeof(sent));
        DEVO_ParseTelemetry(p.get(), mfg);
        EXPECT_EQ(0, memcmp(&Telemetry, &before, sizeof(before))) << (int)type;
        if ((type & 0xF0) != 0x30) {
            EXPECT_EQ(0, memcmp(p.get(), sent, sizeof(sent))) << "left scrambled";
        }
    }
}

TEST_F(DevoTelemetry, MalformedGpsTextGivesADefinedValue)
{
    // The point is never read: any byte there gives the value of the well-formed text.
    DEVO_ParseTelemetry(receiver_packet(0x32, 1, "12030x5000W").get(), mfg);
    EXPECT_EQ(Telemetry.gps.longitude, -433830000);
    // Non-digits count as (byte - '0') x weight, wrapping in 32 bits.
    DEVO_ParseTelemetry(receiver_packet(0x32, 1, "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff").get(),
                        mfg);
    EXPECT_EQ(Telemetry.gps.longitude, 1250821238);
    DEVO_ParseTelemetry(receiver_packet(0x33, 1, "1a30.0000").get(), mfg);
    EXPECT_EQ(Telemetry.gps.latitude, 36000000 + 49 * 3600000 + 3 * 600000);
    // Text numbers without a terminator stop at seven characters, inside the packet.
    DEVO_ParseTelemetry(receiver_packet(0x35, 7, "999999999").get(), mfg);
    EXPECT_EQ(Telemetry.gps.velocity, 9999999);
    DEVO_ParseTelemetry(receiver_packet(0x34, 1, "123456789012345").get(), mfg);
    EXPECT_EQ(Telemetry.gps.altitude, 1234567);
    // Time pairs of non-digits keep 8 bits of 10 x a + b: (10 x 207 + 207) & 255 = 229.
    DEVO_ParseTelemetry(receiver_packet(0x36, 1, "\xff\xff" "0000000000").get(), mfg);
    EXPECT_EQ(Telemetry.gps.time, TELEM_GPS_TIME_PACK(0, 0, 0, 229, 0, 0));
}
