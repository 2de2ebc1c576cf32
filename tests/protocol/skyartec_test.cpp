// Skyartec on the test clock: the chip set-up, identifiers, packets (bytes worked out by
// hand from the layouts) and the bind packet that opens each cycle for 10000 cycles.
#include "tests/protocol/step_fixture.h"
#include <string.h>

namespace {
class Skyartec : public ProtocolSteps {
  protected:
    void SetUp() override
    {
        ProtocolSteps::SetUp();
        Transmitter.module_enable[MODULE_CC2500].port = PORT_A;
        Transmitter.module_enable[MODULE_CC2500].pin = 1 << 14;
    }
    std::string start() { return ProtocolSteps::start(PROTOCOL_SKYARTEC); }
};

// 0 %, 100 %, -100 %, 50 %, the 16-bit extremes, -0.01 %.
const s16 test_channels[7] = {0, 10000, -10000, 5000, 32767, -32768, -1};
// 640, 1280, 0, 960, 1280 (limited), 0 (limited), 640; then XOR 3..16, XOR 3..14, sum.
const char *const test_values = " 02 80 05 00 00 00 03 c0 05 00 00 00 02 80 c3 41 0f\n";
}  // namespace

TEST_F(Skyartec, ChipSetUpInOrder)
{
    EXPECT_EQ(start(), "");
    EXPECT_EQ(RegWrites(CHIP_CC2500),
              "16 07; 17 30; 1e 87; 1f 6b; 20 f8; 2a 7f; 2b 3f; 0b 09; 0c 00; 0d 5d; 0e 93; "
              "0f b1; 10 2d; 11 20; 12 73; 13 22; 14 f8; 0a cd; 15 50; 21 b6; 22 10; 18 18; "
              "19 1d; 1a 1c; 1b c7; 1c 00; 1d b2; 23 ea; 24 0a; 25 00; 26 11; 29 59; 2c 88; "
              "2d 31; 2e 0b; 00 0b; 02 06; 07 05; 08 05; 09 43; 06 ff; 04 13; 05 18");
    std::vector<int> strobes;
    for (const auto &w : writes)
        if (w.op == RADIO_STROBE)
            strobes.push_back(w.reg);
    EXPECT_EQ(strobes, std::vector<int>({0x3B, 0x3A, 0x32, 0x36}));
    EXPECT_EQ(CLOCK_Deadline(2), test_clock_ms + 10000);
}

TEST_F(Skyartec, OneCycleBindsThenSendsFiveDataPackets)
{
    memcpy(Channels, test_channels, sizeof(test_channels));
    start();
    ClearWrites();
    const std::string data = std::string(" 13 c5 01") + test_values;
    EXPECT_EQ(steps(12), " 0b 7d 01 01 b2 c5 4a 2f 00 00 c5 d6\n" + data + data + data + data + data);
    EXPECT_EQ(delays, std::vector<u32>(12, 3000));
    // The bind packet goes to the fixed address, data to the identifier's; an idle strobe
    // after each packet.
    std::string data_regs = "04 2f; 05 4a; 09 c5; 0a b2";
    EXPECT_EQ(RegWrites(CHIP_CC2500), "04 7d; 05 7d; 09 7d; 0a 7d; " + data_regs + "; " + data_regs +
                                          "; " + data_regs + "; " + data_regs + "; " + data_regs);
    int idle = 0;
    for (const auto &w : writes)
        idle += w.op == RADIO_STROBE && w.reg == 0x36;
    EXPECT_EQ(idle, 6);
}

TEST_F(Skyartec, IdentifierFromTheModelOrTheChip)
{
    struct Case {
        u32 fixed_id;
        u8 partnum, version;
        const char *bind;  // bind packet: identifier bytes 4..7, bits 16..23, XOR check
        const char *regs;  // address and channel registers of a data packet
    } cases[] = {
        {0, 0, 0, " 0b 7d 01 01 b2 c5 4a 2f 00 00 c5 d6", "04 2f; 05 4a; 09 c5; 0a b2"},
        {1, 0, 0, " 0b 7d 01 01 b2 c4 4a 2e 00 00 c4 d7", "04 2e; 05 4a; 09 c4; 0a b2"},
        // b2 ea 4a 00: the zero byte takes the default's 2f
        {0x2F, 0, 0, " 0b 7d 01 01 b2 ea 4a 2f 00 00 ea d6", "04 2f; 05 4a; 09 ea; 0a b2"},
        // f8 c5 00 2f: the zero byte takes the default's 4a
        {0x4A00, 0, 0, " 0b 7d 01 01 f8 c5 4a 2f 00 00 c5 9c", "04 2f; 05 4a; 09 c5; 0a f8"},
        // f + (f << 16) wraps in 32 bits: 0xfffeffff
        {0xFFFFFFFF, 0, 0, " 0b 7d 01 01 4d 3b b5 d0 00 00 3b 29", "04 d0; 05 b5; 09 3b; 0a 4d"},
        // part number 0x80, version 0x03: XOR 80000000, 00030000, 00003800, 00080000
        {0, 0x80, 0x03, " 0b 7d 01 01 32 ce 72 2f 00 00 ce 6e", "04 2f; 05 72; 09 ce; 0a 32"},
    };
    for (const auto &c : cases) {
        Model.fixed_id = c.fixed_id;
        CC2500_SetRegisterAnswer(0xF0, c.partnum);
        CC2500_SetRegisterAnswer(0xF1, c.version);
        start();
        EXPECT_EQ(steps(1), std::string(c.bind) + "\n") << c.fixed_id;
        ClearWrites();
        steps(2);
        EXPECT_EQ(RegWrites(CHIP_CC2500), c.regs) << c.fixed_id;
        EXPECT_EQ(PROTOCOL_CurrentID(), c.fixed_id);
    }
}

TEST_F(Skyartec, BindPacketOpensEachCycleForTenThousandCycles)
{
    start();
    std::string out = steps(12 * 10000);
    std::vector<std::string> l = split_lines(out);
    ASSERT_EQ(l.size(), 6u * 10000 + 1);
    // "Done binding" follows the last bind packet, which opens the last of the cycles.
    const size_t done = 6 * 9999 + 1;
    EXPECT_EQ(l[done], "Done binding");
    l.erase(l.begin() + done);
    const std::string bind = " 0b 7d 01 01 b2 c5 4a 2f 00 00 c5 d6";
    int binds = 0, misplaced = 0;
    for (size_t i = 0; i < l.size(); i++) {
        bool is_bind = l[i] == bind;
        binds += is_bind;
        misplaced += is_bind != (i % 6 == 0);
    }
    EXPECT_EQ(binds, 10000);
    EXPECT_EQ(misplaced, 0);
    // Afterwards six data packets a cycle, and the line is not repeated.
    out = steps(12 * 2);
    EXPECT_EQ(split_lines(out).size(), 12u);
    EXPECT_EQ(out.find("0b 7d"), std::string::npos);
    EXPECT_EQ(out.find("Done binding"), std::string::npos);
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "never reported to the manager";
}

TEST_F(Skyartec, BindRestartsTheBindPackets)
{
    start();
    steps(12 * 3);
    PROTOCOL_Bind();
    EXPECT_EQ(steps(1), " 0b 7d 01 01 b2 c5 4a 2f 00 00 c5 d6\n");
    EXPECT_EQ(PROTOCOL_NumChannels(), 7);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 7);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(PROTOCOL_GetOptions(), nullptr);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
}
