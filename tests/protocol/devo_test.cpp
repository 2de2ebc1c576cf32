// The DEVO module on the test clock: chip set-up, the console trace of the packets (bytes
// worked out by hand from the layouts, scrambled with the emulated chip's F8 A4 79 00),
// timing, telemetry through the emulated chip's receive queue, and the commands.
#include "core/clock.h"
#include "core/model.h"
#include "host/radio_script.h"
#include "protocol/devo.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include "tests/protocol/devo_packets.h"
#include "tests/support/headless.h"
#include "tests/support/radio_fixture.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
// Channel values used by the traces: -100 %, 150 %, 50 %, -0.01 %, 0, 100 %, -150 %, 12.34 %.
const s16 test_channels[NUM_OUT_CHANNELS] = {-10000, 15000, 5000, -1, 0, 10000, -15000, 1234,
                                              0, 0, 7500, -5000};

class Devo : public RadioTest {
protected:
    std::vector<u32> delays;  // what each callback call returned, in order

    void SetUp() override
    {
        RadioTest::SetUp();
        Model.protocol = PROTOCOL_DEVO;
        PROTOCOL_Load();  // as reading the model file does
        Model.num_channels = 8;
        Model.tx_power = TXPOWER_10mW;
        memcpy(Channels, test_channels, sizeof(Channels));
        // failsafe: ch1 -50 % and ch3 100 % on, ch2 set but off, ch9 20 % and ch12 -100 % on
        Model.limits[0].failsafe = -50;
        Model.limits[0].flags |= CH_FAILSAFE_EN;
        Model.limits[1].failsafe = 30;
        Model.limits[2].failsafe = 100;
        Model.limits[2].flags |= CH_FAILSAFE_EN;
        Model.limits[8].failsafe = 20;
        Model.limits[8].flags |= CH_FAILSAFE_EN;
        Model.limits[11].failsafe = -100;
        Model.limits[11].flags |= CH_FAILSAFE_EN;
        u8 drain[16];
        while (CYRF_ReadRegister(0x07) & 0x20)
            CYRF_ReadDataPacket(drain);
    }
    std::string start()
    {
        Capture();
        PROTOCOL_Init(1);
        return Output();
    }
    // RunMs, noting the delay each protocol callback returned.
    void step(u32 ms)
    {
        for (u32 i = 0; i < ms; i++) {
            u32 before = CLOCK_Deadline(2);
            RunMs(1);
            if (CLOCK_Deadline(2) != before)
                delays.push_back(CLOCK_Deadline(2) - before);
        }
    }
    std::string run(u32 ms)
    {
        Capture();
        step(ms);
        return Output();
    }
    void tick(u32 ms) { run(ms); }  // console output dropped
    void tick_to(u32 t) { tick(t - test_clock); }
};
}  // namespace

TEST_F(Devo, ChipSetUpWritesTheRegistersInOrder)
{
    const std::string set_up = "1d 39; 03 0c; 06 4a; 0b 00; 0d 04; 0e 20; 10 a4; 11 05; 12 0e; "
                               "1b 55; 1c 05; 32 3c; 35 14; 39 01; 1e 10; 1f 00; 01 10; 0c c0; "
                               "0f 10; 27 02; 28 02; 0f 28";
    start();
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), set_up);
    // A fixed identifier loads the bound codes at once, ending with the power register.
    ClearWrites();
    Model.fixed_id = 123456;
    Model.tx_power = TXPOWER_150mW;
    start();
    EXPECT_EQ(RegWrites(CHIP_CYRF6936),
              "1d 39; 03 0f; 06 4a; 0b 00; 0d 04; 0e 20; 10 a4; 11 05; 12 0e; 1b 55; 1c 05; "
              "32 3c; 35 14; 39 01; 1e 10; 1f 00; 01 10; 0c c0; 0f 10; 27 02; 28 02; 0f 28; "
              "03 0f");
}

TEST_F(Devo, RegisterWritesOfFourPacketsOnOneChannel)
{
    struct Case {
        u32 fixed_id;
        s16 telemetry;
        const char *writes;
    } cases[] = {
        // listen after packets 1..3 (receive interrupts, receive control), power on the hop
        {123456, DEVO_TELEM_ON, "07 80; 05 87; 07 80; 05 87; 07 80; 05 87; 03 0c"},
        {123456, DEVO_TELEM_OFF, "03 0c"},
        // no listening while binding; the bound codes end with the power, then the hop
        {0, DEVO_TELEM_ON, "03 0c; 03 0c"},
    };
    for (const auto &c : cases) {
        Model.fixed_id = c.fixed_id;
        Model.proto_opts[DEVO_OPT_TELEMETRY] = c.telemetry;
        start();
        ClearWrites();
        EXPECT_EQ(packet_lines(run(5 * 2400 - 1)).size(), 4u);
        EXPECT_EQ(RegWrites(CHIP_CYRF6936), c.writes) << c.fixed_id << " " << c.telemetry;
    }
}

TEST_F(Devo, AutomaticBindThenBoundCycleWithTelemetry)
{
    EXPECT_EQ(start(),
              "Switching to transmit mode\n"
              "CRC: LSB=00 MSB=00\n"
              "SOPCode: 91 cc f8 e2 91 cc 37 3c\n"
              "Radio Channels: 04 08 0c\n"
              "Changed channel to 04\n");
    EXPECT_EQ(PROTOCOL_CurrentID(), 559221u) << "FC AC 75 modulo 1000000";
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    const std::string tx = "Transmit successful\n", to_tx = "Switching to transmit mode\n",
                      to_rx = "Switching to receive mode\n";
    std::string expect =
        // bind packets (bind_counter 3 and 1) and data packets alternate; no listening
        "8a 03 00 04 08 0c f8 a4 79 00 03 08 0c 8d 2c 71 \n" + tx + to_tx +
        "8b b8 a2 19 09 d8 a7 79 00 73 a6 71 0c 8d 2c 71 \n" + tx + to_tx +
        "8a 01 00 04 08 0c f8 a4 79 00 01 08 0c 8d 2c 71 \n" + tx + to_tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 a4 71 0c 8d 2c 71 \n" + tx +
        // end of bind: bound codes (CRC seed 0x7373, code 3), then the fourth packet hops
        to_tx + "CRC: LSB=73 MSB=73\n" + "SOPCode: 50 7c 26 dd 50 7c cd 66\n" + to_tx +
        "Changed channel to 08\n" +
        "8b b8 a2 19 09 d8 a7 79 00 73 a7 75 04 8d 2c 71 \n" + tx + to_rx + to_tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 a6 75 04 8d 2c 71 \n" + tx + to_rx + to_tx +
        "8b b8 a2 19 09 d8 a7 79 00 73 a5 75 04 8d 2c 71 \n" + tx + to_rx + to_tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 a4 75 04 8d 2c 71 \n" + tx + to_tx +
        "Changed channel to 0c\n" +
        "8b b8 a2 19 09 d8 a7 79 00 73 a7 7d 08 8d 2c 71 \n" + tx + to_rx + to_tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 a6 7d 08 8d 2c 71 \n" + tx + to_rx + to_tx +
        "8b b8 a2 19 09 d8 a7 79 00 73 a5 7d 08 8d 2c 71 \n" + tx + to_rx + to_tx +
        // beacon after nine data packets: ch1 -50 % and ch3 100 %, bits 0x80 | 0x20
        // (group 2 above: byte 9 is 0x0B | 0x20 for ch7 at -150 %)
        "87 36 a4 1d 00 f8 a4 79 00 58 a4 7d 08 8d 2c 71 \n" + tx + to_tx +
        "Changed channel to 04\n" +
        "8c f8 a4 39 06 98 ad bc 00 d3 a7 71 0c 8d 2c 71 \n";
    EXPECT_EQ(run(13 * 2400), expect);
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "bind ends after four packets";
    // While binding nothing is heard: 900 + 1500; then 900 + 100 + 1400.
    delays.resize(11);
    EXPECT_EQ(delays, std::vector<u32>({900, 1500, 900, 1500, 900, 1500, 900, 1500, 900, 100, 1400}));
}

TEST_F(Devo, PacketPeriodIs2400InBothModes)
{
    Model.fixed_id = 123456;
    start();
    tick(2400 * 8);
    // Bound, telemetry on: send 900, listen 100, rest 1400; before a hop 900 + 1500.
    EXPECT_EQ(delays, std::vector<u32>({900, 100, 1400, 900, 100, 1400, 900, 100, 1400, 900, 1500,
                                        900, 100, 1400, 900, 100, 1400, 900, 100, 1400, 900}));

    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_OFF;
    delays.clear();
    std::string out = start();
    out += run(2400 * 4 + 1200);
    EXPECT_EQ(out.find("receive"), std::string::npos) << "Off listens to nothing";
    EXPECT_EQ(delays, std::vector<u32>({1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200}));
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 0);
    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_ON;
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 1);
}

TEST_F(Devo, FixedIdentifierBoundCycleAndBind)
{
    Model.fixed_id = 123456;  // 0x01E240
    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_OFF;
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(start(),
              "Switching to transmit mode\n"
              "CRC: LSB=00 MSB=00\n"
              "SOPCode: 91 cc f8 e2 91 cc 37 3c\n"
              "Radio Channels: 04 08 0c\n"
              "Changed channel to 04\n"
              "Switching to transmit mode\n"
              "CRC: LSB=73 MSB=73\n"
              "SOPCode: 50 7c 26 dd 50 7c cd 66\n");
    EXPECT_EQ(PROTOCOL_CurrentID(), 123456u);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    const std::string tx = "Transmit successful\n";
    std::string expect =
        "8b b8 a2 19 09 d8 a7 79 00 73 27 71 0c b8 46 78 \n" + tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 26 71 0c b8 46 78 \n" + tx +
        "8b b8 a2 19 09 d8 a7 79 00 73 25 71 0c b8 46 78 \n" + tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 24 71 0c b8 46 78 \n" + tx + "Changed channel to 08\n" +
        "8b b8 a2 19 09 d8 a7 79 00 73 27 75 04 b8 46 78 \n" + tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 26 75 04 b8 46 78 \n" + tx +
        "8b b8 a2 19 09 d8 a7 79 00 73 25 75 04 b8 46 78 \n" + tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 24 75 04 b8 46 78 \n" + tx + "Changed channel to 0c\n" +
        "8b b8 a2 19 09 d8 a7 79 00 73 27 7d 08 b8 46 78 \n" + tx +
        "87 36 a4 1d 00 f8 a4 79 00 58 26 7d 08 b8 46 78 \n" + tx +
        "8c f8 a4 39 06 98 ad bc 00 d3 25 7d 08 b8 46 78 \n" + tx +
        "8b b8 a2 19 09 d8 a7 79 00 73 24 7d 08 b8 46 78 \n";
    EXPECT_EQ(run(12 * 2400), expect);

    // A bind marks the next four data packets 0xC0 and then ends by itself.
    EXPECT_EQ(PROTOCOL_Bind(), 0);
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    std::vector<std::string> pkts = packet_lines(run(4 * 2400));
    ASSERT_EQ(pkts.size(), 4u);
    EXPECT_EQ(pkts[0], "8c f8 a4 39 06 98 ad bc 00 d3 67 71 0c b8 46 78 ");
    EXPECT_EQ(pkts[1].substr(30), "66 71 0c b8 46 78 ");
    EXPECT_EQ(pkts[2].substr(30), "65 71 0c b8 46 78 ");
    EXPECT_EQ(pkts[3].substr(30), "64 71 0c b8 46 78 ");
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    pkts = packet_lines(run(2400));
    ASSERT_EQ(pkts.size(), 1u);
    EXPECT_EQ(pkts[0].substr(30), "27 75 04 b8 46 78 ");
}

TEST_F(Devo, BindWithFixedIdentifierCountsOnlyDataPackets)
{
    Model.fixed_id = 123456;
    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_OFF;
    start();
    tick(8 * 2400);  // states 3..10: the bind starts one packet before the beacon
    PROTOCOL_Bind();
    // byte 0 and scrambled byte 10: 0xC0 | 3 - pkt_num, then 0x80 | ... once it is over
    const char *const expect[] = {"8b 67", "87 66", "8c 65", "8b 64", "8c 67", "8b 26"};
    for (int i = 0; i < 6; i++) {
        std::vector<std::string> pkts = packet_lines(run(2400));
        ASSERT_EQ(pkts.size(), 1u);
        EXPECT_EQ(pkts[0].substr(0, 2) + " " + pkts[0].substr(30, 2), expect[i]) << i;
        // the beacon does not count: the fifth packet (fourth data packet) ends the bind
        EXPECT_EQ(PROTOCOL_Binding() != 0, i < 4) << i;
    }
}

TEST_F(Devo, ChannelGroupsAndBeaconHalvesFollowTheChannelCount)
{
    struct Case {
        u8 model_channels;
        const char *first_bytes;  // byte 0 of packets 1..30
    } cases[] = {
        {3, "4b4b4b4b4b4b4b4b4b47" "4b4b4b4b4b4b4b4b4b47" "4b4b4b4b4b4b4b4b4b47"},
        {6, "8b8c8b8c8b8c8b8c8b87" "8c8b8c8b8c8b8c8b8c87" "8b8c8b8c8b8c8b8c8b87"},
        {12, "cbcccdcbcccdcbcccdc7" "cbcccdcbcccdcbcccdc8" "cbcccdcbcccdcbcccdc7"},
        {40, "cbcccdcbcccdcbcccdc7" "cbcccdcbcccdcbcccdc8" "cbcccdcbcccdcbcccdc7"},  // 12 at most
    };
    Model.fixed_id = 123456;
    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_OFF;
    for (const auto &c : cases) {
        Model.num_channels = c.model_channels;
        start();
        std::vector<std::string> pkts = packet_lines(run(30 * 2400));
        std::string first;
        for (const auto &p : pkts)
            first += p.substr(0, 2);
        EXPECT_EQ(first, c.first_bytes) << (int)c.model_channels;
        if (c.model_channels >= 12) {
            // lower half: as with 8 channels (ch9 is not in it)
            EXPECT_EQ(pkts[9], "c7 36 a4 1d 00 f8 a4 79 00 58 26 7d 08 b8 46 78 ");
            // upper half: ch9 20 %, ch12 -100 %, bits 0x80 | 0x10; bytes 5..8 keep the
            // buffer's bytes of the packet before (ch11, ch12 of group 3: b0 04 20 03)
            EXPECT_EQ(pkts[19], "c8 ec a4 79 9c b0 04 20 03 68 24 75 04 b8 46 78 ");
        }
    }
}

TEST_F(Devo, ChannelBeyondTheModelsCountHasNoFailsafe)
{
    Model.fixed_id = 123456;
    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_OFF;
    Model.num_channels = 2;  // ch3's failsafe is not sent
    start();
    std::vector<std::string> pkts = packet_lines(run(10 * 2400));
    ASSERT_EQ(pkts.size(), 10u);
    // 0x47; ch1 -50 % (0xCE); byte 9 0x80 only
    EXPECT_EQ(pkts[9], "47 36 a4 79 00 f8 a4 79 00 78 26 7d 08 b8 46 78 ");
}

// The hex a receiver sends for plain bytes (type, then text from offset): bytes 1..15
// XORed with the emulated chip's F8 A4 79 00.
std::string receiver_hex(u8 type, int offset, const std::string &text)
{
    static const u8 mfg[4] = {0xF8, 0xA4, 0x79, 0x00};
    u8 p[16] = {type};
    memcpy(p + offset, text.data(), text.size());
    std::string hex;
    char b[4];
    for (int k = 0; k < 16; k++) {
        snprintf(b, sizeof(b), "%02x ", k ? p[k] ^ mfg[(k - 1) % 4] : p[k]);
        hex += b;
    }
    return hex;
}

TEST_F(Devo, RadioPacketsReachTelemetryOnTheNextListeningStep)
{
    Model.fixed_id = 123456;
    start();
    std::vector<DevoPacketCase> cases = devo_packet_cases();
    for (u8 type : {0x37, 0x3F, 0x40})  // not telemetry: they change nothing
        cases.push_back({type, 1, "\x7b\x01\x2d", {}});
    // Packet k listens 1000 after it is sent, except every fourth, which hops.
    u32 t0 = test_clock;
    int k = 0;
    for (const auto &c : cases) {
        if (++k % 4 == 0)
            k++;
        std::string hex = receiver_hex(c.type, c.offset, c.text);
        ASSERT_EQ(SCRIPT_CheckRadio(hex.c_str()), nullptr) << hex;
        SCRIPT_RunRadio(hex.c_str());
        tick_to(t0 + 2400 * k + 999);
        ASSERT_TRUE(CYRF_ReadRegister(0x07) & 0x20) << "heard before the listening step";
        memset(Telemetry.updated, 0, sizeof(Telemetry.updated));
        struct Telemetry before;  // a byte copy: a struct copy need not copy the padding
        memcpy(&before, &Telemetry, sizeof(before));
        tick(1);
        EXPECT_FALSE(CYRF_ReadRegister(0x07) & 0x20) << hex;
        EXPECT_EQ(updated_values(), c.updated) << hex;
        if (c.updated.empty()) {
            EXPECT_EQ(0, memcmp(&before, &Telemetry, sizeof(before))) << hex;
        }
    }
    expect_devo_packet_values();

    // Without a queued packet the emulated chip makes one up and marks everything.
    memset(Telemetry.updated, 0, sizeof(Telemetry.updated));
    tick_to(t0 + 2400 * (k + 1) + 1000);
    for (u8 b : Telemetry.updated)
        EXPECT_EQ(b, 0xFF);
}

TEST_F(Devo, AShortRadioPacketIsDroppedAndDoesNotHoldUpTheNext)
{
    Model.fixed_id = 123456;
    start();
    const DevoPacketCase &volts = devo_packet_cases()[0];
    std::string hex = receiver_hex(volts.type, volts.offset, volts.text);
    SCRIPT_RunRadio(hex.substr(0, 45).c_str());  // the same packet cut to 15 bytes
    SCRIPT_RunRadio(hex.c_str());
    u32 t0 = test_clock_ms;
    tick_to(t0 + 2400 + 999);
    memset(Telemetry.updated, 0, sizeof(Telemetry.updated));
    tick(1);
    for (u8 b : Telemetry.updated)
        EXPECT_EQ(b, 0xFF) << "made up: the short packet is no telemetry";
    EXPECT_EQ(CYRF_ReadRegister(0x07) & 0x20, 0x20) << "the whole packet waits";
    tick_to(t0 + 2 * 2400 + 999);
    memset(Telemetry.updated, 0, sizeof(Telemetry.updated));
    tick(1);
    EXPECT_EQ(updated_values(), volts.updated);
    EXPECT_EQ(CYRF_ReadRegister(0x07), 0);
}

TEST_F(Devo, RadioCommandTakesOneToSixteenBytes)
{
    EXPECT_EQ(SCRIPT_CheckRadio("00112233445566778899aabbccddeeff"), nullptr);
    EXPECT_EQ(SCRIPT_CheckRadio("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"), nullptr);
    EXPECT_EQ(SCRIPT_CheckRadio("00112233445566778899aabbccddee"), nullptr);
    EXPECT_EQ(SCRIPT_CheckRadio("0a"), nullptr);
    EXPECT_NE(SCRIPT_CheckRadio(""), nullptr);
    EXPECT_NE(SCRIPT_CheckRadio("00112233445566778899aabbccddeef"), nullptr) << "odd";
    EXPECT_NE(SCRIPT_CheckRadio("00112233445566778899aabbccddeeff00"), nullptr);
    EXPECT_NE(SCRIPT_CheckRadio("00112233445566778899aabbccddeefg"), nullptr);
    // The chip keeps 8 packets; the ninth is refused with a line.
    Capture();
    for (int i = 0; i < 9; i++)
        SCRIPT_RunRadio("00112233445566778899aabbccddeeff");
    EXPECT_EQ(Output(), "radio: receive queue full\n");
    u8 p[16] = {};
    CYRF_ReadDataPacket(p);
    EXPECT_EQ(p[15], 0xFF);
}

TEST_F(Devo, ReceiveQueueHandsOutPacketsOldestFirst)
{
    auto queue = [](u8 tag) {
        u8 q[16] = {0x30};
        q[15] = tag;
        return CYRF_QueueReceivedPacket(q);
    };
    auto next = []() {
        u8 q[16] = {};
        q[15] = 0xEE;  // kept when nothing is queued
        CYRF_ReadDataPacket(q);
        return (int)q[15];
    };
    for (u8 i = 0; i < 8; i++)
        ASSERT_TRUE(queue(i));
    EXPECT_FALSE(queue(8)) << "full";
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);
    for (u8 i = 8; i < 11; i++)  // into the slots just freed
        ASSERT_TRUE(queue(i));
    for (int i = 3; i < 11; i++)
        EXPECT_EQ(next(), i);
    EXPECT_EQ(CYRF_ReadRegister(0x07), 0) << "empty";
    EXPECT_EQ(next(), 0xEE);
}

TEST_F(Devo, CommandsAndOptions)
{
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 8);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
    const char *const *opts = PROTOCOL_GetOptions();
    ASSERT_NE(opts, nullptr);
    EXPECT_STREQ(opts[0], "Telemetry");
    EXPECT_STREQ(opts[1], "On");
    EXPECT_STREQ(opts[2], "Off");
    EXPECT_EQ(opts[3], nullptr);
    EXPECT_EQ(opts[4], nullptr);
    EXPECT_EQ(PROTOCOL_NumOptions(opts), 1);
}

TEST_F(Devo, ChangingTheOptionRestartsThroughTheSafetyCheck)
{
    start();
    tick(3000);
    ASSERT_TRUE(CLOCK_TimerEnabled() & 4);
    Model.safety[0] = SAFE_MIN;  // throttle (ch3) must be at minimum; no mixer: 0 %
    Model.proto_opts[DEVO_OPT_TELEMETRY] = DEVO_TELEM_OFF;
    PROTOCOL_SetOptions();
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    EXPECT_FALSE(CLOCK_TimerEnabled() & 4) << "held back, not sending";
    Model.safety[0] = SAFE_NONE;
    Capture();
    PROTOCOL_SetOptions();
    EXPECT_NE(Output().find("Radio Channels: 04 08 0c\n"), std::string::npos);
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
    delays.clear();
    tick(2400 * 2);
    EXPECT_EQ(delays, std::vector<u32>({1200, 1200, 1200})) << "restarted without telemetry";
}
