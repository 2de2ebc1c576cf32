// V202 on the test clock: the chip set-up, hopping channels from the identifier, packets
// (bytes worked out by hand from the layout), the blinking light, binding and power.
#include "core/util.h"
#include "tests/protocol/step_fixture.h"
#include <string.h>

namespace {
class V202 : public ProtocolSteps {
  protected:
    void SetUp() override
    {
        ProtocolSteps::SetUp();
        Transmitter.module_enable[MODULE_NRF24L01].port = PORT_A;
        Transmitter.module_enable[MODULE_NRF24L01].pin = 1 << 15;
        Model.fixed_id = 1;  // id b2 c4 4a 2e: tx_id c4 4a 2e, row 0, offset 7
        Model.tx_power = TXPOWER_10mW;
    }
    std::string start() { return ProtocolSteps::start(PROTOCOL_V202); }
    // Packets of the trace: "cc: bytes" lines.
    static std::vector<std::string> packets(const std::string &out)
    {
        std::vector<std::string> p;
        for (const auto &l : split_lines(out))
            if (l.size() == 3 + 16 * 3 && l[2] == ':')
                p.push_back(l);
        return p;
    }
    static u8 flag_byte(const std::string &line) { return (u8)std::stoi(line.substr(4 + 14 * 3, 2), nullptr, 16); }
};

// Row 0 plus 7; 0x40, 0x20 and 0x30 have their low four bits 0 and are lowered by 3.
const char *const hops[16] = {"2e", "22", "3d", "2f", "2b", "29", "35", "3d",
                              "1d", "28", "2d", "1b", "25", "19", "34", "1f"};
}  // namespace

TEST_F(V202, ChipSetUpAndLinkStart)
{
    EXPECT_EQ(start(), "Trying to switch banks\nnRF24L01 detected\n");
    EXPECT_EQ(RegWrites(CHIP_NRF24L01),
              "00 0c; 01 00; 02 3f; 03 03; 04 ff; 05 08; 07 70; 0c c3; 0d c4; 0e c5; 0f c6; "
              "11 10; 12 10; 13 10; 14 10; 15 10; 16 10; 17 00");
    std::vector<std::string> other;
    char buf[64];
    for (const auto &w : writes) {
        if (w.op == RADIO_SET_PARAM) {
            snprintf(buf, sizeof(buf), "param %d %d", w.reg, (int)w.value);
            other.push_back(buf);
        } else if (w.op == RADIO_WRITE_MULTI) {
            std::string s = "multi " + std::to_string(w.reg) + ":";
            for (u8 b : w.data) {
                snprintf(buf, sizeof(buf), " %02x", b);
                s += buf;
            }
            other.push_back(s);
        }
    }
    EXPECT_EQ(other, std::vector<std::string>({"param 1 0", "param 2 4",  // bitrate, power 10mW
                                               "multi 10: 66 88 68 68 68", "multi 11: 88 66 86 86 86",
                                               "multi 16: 66 88 68 68 68", "param 3 83", "param 3 83"}));
    EXPECT_EQ(CLOCK_Deadline(2), test_clock_ms + 50000);
    ClearWrites();
    EXPECT_EQ(steps(1), "");
    EXPECT_EQ(RegWrites(CHIP_NRF24L01), "00 0e");
    EXPECT_EQ(delays, std::vector<u32>({150}));
}

TEST_F(V202, DataPacketsHopTwicePerChannel)
{
    const s16 ch[10] = {-5000, 10000, -5000, 0, 0, 1, 0, 32767, -32768, 10000};
    memcpy(Channels, ch, sizeof(ch));
    start();
    steps(1);
    std::string out = steps(33);
    // throttle 64, rudder 128, elevator 255, aileron 63 (64 mirrored); flags 0x04 | 0x02 | 0x20
    const std::string body = " 40 80 ff 3f 40 40 40 c4 4a 2e 00 00 00 00 26 20";
    std::vector<std::string> p = packets(out);
    ASSERT_EQ(p.size(), 33u);
    for (int i = 0; i < 33; i++)
        EXPECT_EQ(p[i], std::string(hops[(i / 2) % 16]) + ":" + body) << i;
    // The second packet prints the controls it read.
    EXPECT_EQ(split_lines(out)[1], "Raw channels: -5000, 10000, -5000, 0, 0, 1, 0, 32767");
    EXPECT_EQ(split_lines(out)[2], "Aileron 63, elevator 255, throttle 64, rudder 128, led_blink_count 288");
    EXPECT_EQ(split_lines(out).size(), 35u) << "printed once in 256 packets";
    std::vector<u32> expect_delays(34, 4000);
    expect_delays[0] = 150;  // the link start
    EXPECT_EQ(delays, expect_delays);
}

TEST_F(V202, StickBytes)
{
    struct Case {
        s16 value;
        u8 throttle, mirrored;
    } cases[] = {
        {0, 0x80, 0x80},     {-5000, 0x40, 0x3f}, {10000, 0xff, 0xff}, {-10000, 0x00, 0x7f},
        {32767, 0xff, 0xff}, {-32768, 0x00, 0x7f}, {5000, 0xbf, 0xbf},  {-1, 0x80, 0x80},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 4; i++)
            Channels[i] = c.value;
        start();
        steps(1);
        std::string p = packets(steps(1)).at(0);
        char expect[16];
        snprintf(expect, sizeof(expect), " %02x %02x %02x %02x", c.throttle, c.mirrored, c.mirrored,
                 c.mirrored);
        EXPECT_EQ(p.substr(3, 12), expect) << c.value;
    }
}

TEST_F(V202, LightFollowsCh5)
{
    struct Case {
        s16 ch5;
        int first_on;   // data packet (1-based) where the light first shows, 0 never
        int first_off;  // and where it goes out again, 0 never
    } cases[] = {
        {0, 250, 250 + 288},   // counts down from 250, then toggles every 288
        {-10000, 2, 0},        // 513: on once the period is read
        {-15000, 2, 0},        // beyond -100 % as -100 %
        {10000, 0, 0},         // 63: off
        {15000, 0, 0},         // beyond 100 % as 100 %, not a wrapped period
        {5000, 177, 177 + 176},  // 288 - 112 = 176: the countdown 249 is lowered to it
    };
    for (const auto &c : cases) {
        memset(Channels, 0, sizeof(Channels));
        Channels[4] = c.ch5;
        start();
        steps(1);
        std::vector<std::string> p = packets(steps(600));
        int on = 0, off = 0;
        for (int i = 0; i < (int)p.size(); i++) {
            bool lit = flag_byte(p[i]) & 0x10;
            if (lit && !on)
                on = i + 1;
            if (!lit && on && !off)
                off = i + 1;
        }
        EXPECT_EQ(on, c.first_on) << c.ch5;
        EXPECT_EQ(off, c.first_off) << c.ch5;
    }
}

TEST_F(V202, BindSendsAThousandBindPackets)
{
    Channels[5] = 10000;  // Ch6: flag 0x04 once bound
    start();
    PROTOCOL_Bind();
    EXPECT_EQ(PROTOCOL_Binding(), 4000u);
    steps(1);
    std::vector<std::string> p = packets(steps(1001));
    ASSERT_EQ(p.size(), 1001u);
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(p[i], std::string(hops[(i / 2) % 16]) + ": 00 00 00 00 00 00 00 c4 4a 2e 00 00 00 00 c0 fc")
            << i;
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    // 1000 packets: hop counter 8, so channel 5 of the table; the flags start over.
    EXPECT_EQ(p[1000], "2b: 80 80 80 80 40 40 40 c4 4a 2e 00 00 00 00 04 00");
}

TEST_F(V202, IdentifierWithoutModelIdAndHopEdgeCases)
{
    Model.fixed_id = 0;
    start();
    u32 id = (Crc(&Model, sizeof(Model)) + Crc(&Transmitter, sizeof(Transmitter))) % 999999;
    steps(1);
    std::string p = packets(steps(1)).at(0);
    char expect[16];
    snprintf(expect, sizeof(expect), " %02x %02x %02x", (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
    EXPECT_EQ(p.substr(3 + 7 * 3, 9), expect);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0u) << "the model's fixed_id";

    struct Case {
        u32 fixed_id;
        const char *first_hops;  // the first four hopping channels
    } cases[] = {
        // f + (f << 16) is 0x00010000 in 32 bits: id b2 c4 4a 2f, s = 0x3d, row 1, offset 7
        {0x10000, "35 3a 2c 3f"},
        // 0xFFFF: f + (f << 16) = 0xffffffff; id 4d 3a b5 d0: s = 0x5f, row 3, offset 7
        {0xFFFF, "29 2e 1e 3d"},
    };
    for (const auto &c : cases) {
        Model.fixed_id = c.fixed_id;
        start();
        steps(1);
        std::vector<std::string> q = packets(steps(8));
        std::string got = q[0].substr(0, 2) + " " + q[2].substr(0, 2) + " " + q[4].substr(0, 2) + " " +
                          q[6].substr(0, 2);
        EXPECT_EQ(got, c.first_hops) << c.fixed_id;
    }
}

TEST_F(V202, PowerChangesAtTheEndOfAHopPassAndOnRequest)
{
    start();
    steps(1);
    ClearWrites();
    Model.tx_power = TXPOWER_150mW;
    steps(31);
    auto powers = [this] {
        std::vector<int> p;
        for (const auto &w : writes)
            if (w.op == RADIO_SET_PARAM && w.reg == RADIO_PARAM_POWER)
                p.push_back((int)w.value);
        return p;
    };
    EXPECT_EQ(powers(), std::vector<int>()) << "not before the 32nd packet";
    steps(1);
    EXPECT_EQ(powers(), std::vector<int>({7}));
    Model.tx_power = TXPOWER_1mW;
    ClearWrites();
    EXPECT_EQ(V202_Cmds(PROTO_CMD_SET_POWER), 0);
    EXPECT_EQ(powers(), std::vector<int>({2}));
    steps(32);
    EXPECT_EQ(powers(), std::vector<int>({2})) << "already applied";
}

TEST_F(V202, Bk2421GetsItsSecondBankAndTransmitEndsAreCleared)
{
    NRF24L01_SetRegisterAnswer(0x07, 0xA0);  // bank bit and transmission done
    EXPECT_EQ(start(), "Trying to switch banks\nBK2421 detected\n");
    std::vector<std::string> multi;
    char buf[8];
    int addresses = 3;  // receive addresses 0 and 1, transmit address
    for (const auto &w : writes) {
        if (w.op != RADIO_WRITE_MULTI || addresses-- > 0)
            continue;
        std::string s = std::to_string(w.reg) + ":";
        for (u8 b : w.data) {
            snprintf(buf, sizeof(buf), " %02x", b);
            s += buf;
        }
        multi.push_back(s);
    }
    EXPECT_EQ(multi, std::vector<std::string>({
                         "0: 40 4b 01 e2", "1: c0 4b 00 00", "2: d0 fc 8c 02", "3: f9 00 39 21",
                         "4: c1 96 9a 1b", "5: 24 06 7f a6", "6: 00 00 00 00", "7: 00 00 00 00",
                         "8: 00 00 00 00", "9: 00 00 00 00", "10: 00 00 00 00", "11: 00 00 00 00",
                         "12: 00 12 73 00", "13: 46 b4 80 00",
                         "14: 41 10 04 82 20 08 08 f2 7d ef ff",
                         "4: c7 96 9a 1b", "4: c1 96 9a 1b"}));
    steps(1);
    ClearWrites();
    steps(3);
    // The first packet has nothing to wait for; later ones clear the done bit first.
    EXPECT_EQ(RegWrites(CHIP_NRF24L01), "05 2e; 07 20; 05 2e; 07 20; 05 22");
}

TEST_F(V202, Commands)
{
    start();
    EXPECT_EQ(PROTOCOL_NumChannels(), 10);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 6);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(PROTOCOL_CurrentID(), 1u);
    EXPECT_EQ(PROTOCOL_GetOptions(), nullptr);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
}
