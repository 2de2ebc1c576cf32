// Flysky on the test clock: the chip set-up, the packet trace (bytes worked out by hand
// from the layout), hopping, binding, the V9x9 flags and a chip that never calibrates.
#include "core/util.h"
#include "tests/protocol/step_fixture.h"
#include <string.h>

namespace {
class Flysky : public ProtocolSteps {
  protected:
    void SetUp() override
    {
        ProtocolSteps::SetUp();
        Transmitter.module_enable[MODULE_A7105].port = PORT_A;
        Transmitter.module_enable[MODULE_A7105].pin = 1 << 13;
        Model.num_channels = 8;
        Model.tx_power = TXPOWER_10mW;
    }
    std::string start() { return ProtocolSteps::start(PROTOCOL_FLYSKY); }
};

// 0 %, 100 %, -100 %, 50 %, -0.01 %, the 16-bit extremes, 150 %.
const s16 test_channels[8] = {0, 10000, -10000, 5000, -1, 32767, -32768, 15000};
// Slots of test_channels: 1497, 1994, 1000, 1745, 1497, 3125, 0 (raised from -131), 2242.
const char *const test_slots = " d9 05 ca 07 e8 03 d1 06 d9 05 35 0c 00 00 c2 08";
}  // namespace

TEST_F(Flysky, ChipSetUpWritesTheImageAndCalibrates)
{
    Model.fixed_id = 0x012345;
    EXPECT_EQ(start(), "Set Tx Power to 10mW\n");
    // The image without its 0xFF entries (0x00, 0x05, 0x06, 0x23, 0x32), then the three
    // calibrations and the end of set-up.
    EXPECT_EQ(RegWrites(CHIP_A7105),
              "01 42; 02 00; 03 14; 04 00; 07 00; 08 00; 09 00; 0a 00; 0b 01; 0c 21; 0d 05; "
              "0e 00; 0f 50; 10 9e; 11 4b; 12 00; 13 02; 14 16; 15 2b; 16 12; 17 00; 18 62; "
              "19 80; 1a 80; 1b 00; 1c 0a; 1d 32; 1e c3; 1f 0f; 20 13; 21 c3; 22 00; 24 00; "
              "25 00; 26 3b; 27 00; 28 17; 29 47; 2a 80; 2b 03; 2c 01; 2d 45; 2e 18; 2f 00; "
              "30 01; 31 0f; "
              "02 01; 24 13; 26 3b; 0f 00; 02 02; 0f a0; 02 02; 25 08");
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes.front().op, RADIO_WRITE_ID);
    EXPECT_EQ(writes.front().value, 0x5475C52Au);
    EXPECT_EQ(writes.back().op, RADIO_STROBE);
    EXPECT_EQ(writes.back().reg, 0xA0);
    EXPECT_EQ(CLOCK_Deadline(2), test_clock_ms + 2400);
}

TEST_F(Flysky, FixedIdentifierHopsOverItsRowLessTheOffset)
{
    Model.fixed_id = 0x012345;  // row 5, offset 4
    memcpy(Channels, test_channels, sizeof(test_channels));
    start();
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "a fixed identifier starts bound";
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0x012345u);
    // Row 5: 96 46 82 32 8c 3c 6e 1e 64 14 a0 50 5a 0a 78 28, each less 4.
    const char *hops[16] = {"92", "42", "7e", "2e", "88", "38", "6a", "1a",
                            "60", "10", "9c", "4c", "56", "06", "74", "24"};
    std::string expect;
    for (const char *h : hops)
        expect += std::string(h) + ": 55 45 23 01 00" + test_slots + "\n";
    expect += "Set Tx Power to 10mW\n";  // once per pass over the row
    expect += std::string("92: 55 45 23 01 00") + test_slots + "\n";
    EXPECT_EQ(steps(17), expect);
    EXPECT_EQ(delays, std::vector<u32>(17, 1460));
}

TEST_F(Flysky, SlotsUpToTheChannelCountCarryValues)
{
    Model.fixed_id = 0x012345;
    memcpy(Channels, test_channels, sizeof(test_channels));
    struct Case {
        int num_channels;
        const char *slots;
    } cases[] = {
        {4, " d9 05 ca 07 e8 03 d1 06 d9 05 00 00 00 00 00 00"},  // slots 0..4
        {0, " d9 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {7, test_slots},
        {200, test_slots},  // a count from a bad file never reads past the eight
    };
    for (const auto &c : cases) {
        Model.num_channels = (u8)c.num_channels;
        start();
        EXPECT_EQ(steps(1), std::string("92: 55 45 23 01 00") + c.slots + "\n") << c.num_channels;
    }
}

TEST_F(Flysky, V9x9OptionSetsTheSwitchFlags)
{
    Model.fixed_id = 0x012345;
    Model.proto_opts[0] = 1;  // "On"
    struct Case {
        s16 ch5, ch6, ch7;
        const char *slots;  // high bytes of slot 2 (byte 10) and slot 3 (byte 12) change
    } cases[] = {
        {0, 0, 0, " d9 05 d9 05 d9 05 d9 05 d9 05 d9 05 d9 05 d9 05"},
        {1, 0, 0, " d9 05 d9 05 d9 05 d9 25 d9 05 d9 05 d9 05 d9 05"},
        {0, 10000, 0, " d9 05 d9 05 d9 45 d9 05 d9 05 ca 07 d9 05 d9 05"},
        {0, 0, 32767, " d9 05 d9 05 d9 85 d9 05 d9 05 d9 05 35 0c d9 05"},
        {-1, -10000, -32768, " d9 05 d9 05 d9 05 d9 05 d9 05 e8 03 00 00 d9 05"},
        {100, 100, 100, " d9 05 d9 05 d9 c5 d9 25 dd 05 dd 05 dd 05 d9 05"},
    };
    for (const auto &c : cases) {
        memset(Channels, 0, sizeof(Channels));
        Channels[4] = c.ch5;
        Channels[5] = c.ch6;
        Channels[6] = c.ch7;
        start();
        EXPECT_EQ(steps(1), std::string("92: 55 45 23 01 00") + c.slots + "\n")
            << c.ch5 << " " << c.ch6 << " " << c.ch7;
    }
    EXPECT_STREQ(PROTOCOL_GetOptions()[0], "WLToys V9x9");
    EXPECT_STREQ(PROTOCOL_GetOptions()[1], "Off");
    EXPECT_STREQ(PROTOCOL_GetOptions()[2], "On");
    EXPECT_EQ(PROTOCOL_GetOptions()[3], nullptr);
    EXPECT_EQ(PROTOCOL_GetOptions()[4], nullptr);
}

TEST_F(Flysky, BindSendsThreeBindPacketsOnChannelOne)
{
    // First channel of each row of the hopping table.
    static const u8 first_hop[16] = {0x0a, 0xa0, 0x0a, 0x82, 0x28, 0x96, 0x50, 0x64,
                                     0x50, 0x64, 0x46, 0x64, 0x46, 0x82, 0x46, 0x64};
    Model.num_channels = 2;
    start();
    // Without a model identifier: from the records' checksums, and a bind at every start.
    u32 id = (Crc(&Model, sizeof(Model)) + Crc(&Transmitter, sizeof(Transmitter))) % 999999;
    EXPECT_EQ(PROTOCOL_CurrentID(), id);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
    EXPECT_EQ(PROTOCOL_Binding(), 3650u);
    char id_bytes[16], data_ch[4];
    snprintf(id_bytes, sizeof(id_bytes), " %02x %02x %02x %02x", id & 0xFF, (id >> 8) & 0xFF,
             (id >> 16) & 0xFF, id >> 24);
    snprintf(data_ch, sizeof(data_ch), "%02x", (u8)(first_hop[id & 15] - ((id & 0xFF) >> 4)));
    const std::string slots = " d9 05 d9 05 d9 05 00 00 00 00 00 00 00 00 00 00";
    std::string bind = std::string("01: aa") + id_bytes + slots + "\n";
    EXPECT_EQ(steps(2), bind + bind);
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    EXPECT_EQ(steps(2), bind + data_ch + ": 55" + id_bytes + slots + "\n");
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "the third bind packet ends the bind";

    // With a model identifier the Bind button binds too, and restarts the hopping.
    Model.fixed_id = 0x012345;
    PROTOCOL_Init(1);
    steps(3);
    PROTOCOL_Bind();
    EXPECT_EQ(PROTOCOL_Binding(), 3650u);
    std::string fixed_bind = std::string("01: aa 45 23 01 00") + slots + "\n";
    EXPECT_EQ(steps(4), fixed_bind + fixed_bind + fixed_bind + "92: 55 45 23 01 00" + slots + "\n");
}

TEST_F(Flysky, ChipThatNeverCalibratesLeavesTheRadioOff)
{
    struct Case {
        u8 reg, value;
        u32 min_ms, max_ms;  // time spent in the set-up
    } cases[] = {
        {0x02, 0x01, 5 * 500, 5 * 500 + 20},  // calibration never ends: five time-outs
        {0x22, 0x10, 0, 0},                   // filter calibration failed
        {0x25, 0x08, 0, 0},                   // VCO calibration failed
    };
    for (const auto &c : cases) {
        A7105_ResetEmulation();
        A7105_SetRegisterAnswer(c.reg, c.value);
        ClearWrites();
        u32 t0 = test_clock_ms;
        EXPECT_EQ(start(), "A7105 set-up failed\n") << (int)c.reg;
        EXPECT_GE(test_clock_ms - t0, c.min_ms) << (int)c.reg;
        EXPECT_LE(test_clock_ms - t0, c.max_ms) << (int)c.reg;
        EXPECT_FALSE(CLOCK_TimerEnabled() & 4) << "nothing goes on air";
        int ids = 0;
        for (const auto &w : writes)
            ids += w.op == RADIO_WRITE_ID;
        EXPECT_EQ(ids, 5) << "five attempts";
    }
}

TEST_F(Flysky, Commands)
{
    start();
    EXPECT_EQ(PROTOCOL_NumChannels(), 8);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 8);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
    EXPECT_EQ(FLYSKY_Cmds(PROTO_CMD_SET_POWER), 0);
}
