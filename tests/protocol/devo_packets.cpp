/*
 * Pairs sample telemetry payloads with the values a decoder must get from them, so a change to the
 * table needs the same change in the checks. A test decodes every case and then checks the whole
 * record, while the update bits are read back as numbers to compare with each case's list.
 */
#include "tests/protocol/devo_packets.h"
#include "services/telemetry.h"
#include <gtest/gtest.h>

const std::vector<DevoPacketCase> &devo_packet_cases()
{
    // Texts end at their first zero byte, so a payload here cannot contain one.
    static const std::vector<DevoPacketCase> cases = {
        {0x30, 1, "\x7b\x01\x2d\x02\x05\x03\x64\x04\x02", {1, 2, 3, 8, 9}},
        {0x31, 1, "\x2d\xff\x14\x01", {4, 5, 6, 7}},
        {0x32, 1, "12030.5000W", {37}},
        {0x33, 1, "5530.0000S", {36}},
        {0x34, 1, "12.5", {38}},
        {0x35, 7, "3.25", {39}},
        {0x36, 1, "123456211213", {40}},
    };
    return cases;
}

void expect_devo_packet_values()
{
    EXPECT_EQ(Telemetry.devo.volt[0], 123);
    EXPECT_EQ(Telemetry.devo.volt[1], 45);
    EXPECT_EQ(Telemetry.devo.volt[2], 5);
    // Sent in units of 120: 0x64 is 100, giving 12000.
    EXPECT_EQ(Telemetry.devo.rpm[0], 12000);
    EXPECT_EQ(Telemetry.devo.rpm[1], 240);
    // Sent with 20 added: 0x2d is 45, giving 25.
    EXPECT_EQ(Telemetry.devo.temp[0], 25);
    EXPECT_EQ(Telemetry.devo.temp[1], 0) << "0xFF: no sensor";
    EXPECT_EQ(Telemetry.devo.temp[2], 0);
    EXPECT_EQ(Telemetry.devo.temp[3], -19);
    EXPECT_EQ(Telemetry.gps.longitude, -(120 * 3600000 + 30 * 60000 + 5 * 6000));
    EXPECT_EQ(Telemetry.gps.latitude, -(55 * 3600000 + 30 * 60000));
    EXPECT_EQ(Telemetry.gps.altitude, 12500);
    EXPECT_EQ(Telemetry.gps.velocity, 3250);
    EXPECT_EQ(Telemetry.gps.time, TELEM_GPS_TIME_PACK(13, 12, 21, 12, 34, 56));
}

std::vector<int> updated_values()
{
    std::vector<int> v;
    // Value 37 is bit 5 of byte 4.
    for (int n = 0; n < 8 * TELEM_NUM_UPDATED; n++)
        if (Telemetry.updated[n / 8] & (1 << (n % 8)))
            v.push_back(n);
    return v;
}
