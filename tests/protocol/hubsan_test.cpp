// Hubsan4 on the test clock: the chip set-up, the bind handshake with and without the
// model's answers (queued in the emulated A7105), the data cycle (bytes worked out by
// hand from the layout), and a chip that never calibrates.
#include "host/radio_script.h"
#include "tests/protocol/step_fixture.h"
#include <algorithm>
#include <string.h>

namespace {
// Drives the Hubsan protocol step by step on a simulated clock and compares its printed packets,
// register writes and step delays with values worked out by hand. A test calls start(), then
// either steps through the handshake unanswered or calls bind_with_answers(), which queues replies
// in the emulated A7105 and leaves the protocol just before its first data packet. steps() returns
// the printed text and also adds to delays, which has to be cleared before a new stretch is
// compared. bytes() puts the radio channel at index 0, so packet byte k is found at index k + 1.
class Hubsan : public ProtocolSteps {
  protected:
    void SetUp() override
    {
        ProtocolSteps::SetUp();
        Transmitter.module_enable[MODULE_A7105].port = PORT_A;
        Transmitter.module_enable[MODULE_A7105].pin = 1 << 13;
        Model.tx_power = TXPOWER_10mW;
        Model.num_channels = 4;
    }
    std::string start() { return ProtocolSteps::start(PROTOCOL_HUBSAN); }
    // Two hex digits, a colon and a space put the first packet byte at column 4, and the next ones
    // follow every three columns: "14: 01 14" gives 20, 1, 20. A line that is no packet, such as
    // the power message, makes stoi throw, so callers have to pick out packet lines first.
    static std::vector<int> bytes(const std::string &line)  // "cc: b0 b1 ..." -> cc, b0, b1...
    {
        std::vector<int> b = {std::stoi(line.substr(0, 2), nullptr, 16)};
        for (size_t at = 4; at < line.size(); at += 3)
            b.push_back(std::stoi(line.substr(at, 2), nullptr, 16));
        return b;
    }
    static std::string hex(const std::vector<int> &b)
    {
        std::string s;
        char buf[8];
        for (size_t i = 0; i < b.size(); i++) {
            snprintf(buf, sizeof(buf), i == 0 ? "%02x:" : " %02x", b[i]);
            s += buf;
        }
        return s;
    }
    static void queue_answer(u8 kind, u32 session)
    {
        // The kind goes into bytes 0 and 1 and the session into bytes 2 to 5, high byte first; the
        // rest of the sixteen bytes are zero. 0x12345678 is stored as 12 34 56 78.
        u8 a[16] = {kind, kind, (u8)(session >> 24), (u8)(session >> 16), (u8)(session >> 8),
                    (u8)session};
        ASSERT_TRUE(A7105_QueueReceivedPacket(a, 16));
    }
    // The handshake with the model's four answers queued, ending on the data cycle;
    // returns the radio channel of the bind packets.
    int bind_with_answers()
    {
        queue_answer(2, 0x11111111);
        queue_answer(4, 0x12345678);
        queue_answer(2, 0x11111111);
        queue_answer(9, 0x11111111);  // byte 1 = 9 confirms
        // Four exchanges of three steps each: send, wait, read the answer. This needs a handshake
        // at its very beginning, because the queued answers are consumed in order and must match
        // the exchange they meet. The -1 for an empty log keeps out[0] from being read when
        // nothing was sent.
        std::vector<std::string> out = split_lines(steps(12));
        return out.empty() ? -1 : bytes(out[0])[0];
    }
};

// Decimal values, while the log prints hex: channel 20 appears as "14:". The highest, 130, plus
// the 0x23 added in the data cycle is 165 (a5), so a channel always prints as two digits.
const std::vector<int> kAllowed = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};
}  // namespace

TEST_F(Hubsan, ChipSetUpInOrder)
{
    EXPECT_EQ(start(), "Set Tx Power to 10mW\n");
    EXPECT_EQ(RegWrites(CHIP_A7105), "01 63; 03 0f; 0d 05; 0e 04; 15 2b; 18 62; 19 80; 1c 0a; 1f 07; "
                                     "20 17; 29 47; 02 01; 0f 00; 02 02; 0f a0; 02 02");
    // The identifier has to be the first radio write and strobe 0xA0 the last. RegWrites() lists
    // the register writes alone, so these two ends are checked separately.
    EXPECT_EQ(writes.front().op, RADIO_WRITE_ID);
    EXPECT_EQ(writes.front().value, 0x55201041u);
    EXPECT_EQ(writes.back().op, RADIO_STROBE);
    EXPECT_EQ(writes.back().reg, 0xA0);
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
    EXPECT_EQ(CLOCK_Deadline(2), test_clock_ms + 10000);
}

TEST_F(Hubsan, WithoutAnswersTheHandshakeCyclesBetweenSixAndSeven)
{
    start();
    // Eighteen steps make six exchanges. With no answer set for register 0x00 the emulated chip
    // lets the handshake move on although nothing is queued; the next test sets that register to
    // see the restarts.
    std::vector<std::string> out = split_lines(steps(12 + 6));
    // Bind packets of kinds 1, 3, 1, 9, then 9 again after every fruitless state 7.
    ASSERT_EQ(out.size(), 6u);
    std::vector<int> first = bytes(out[0]);
    int channel = first[0];
    EXPECT_NE(std::find(kAllowed.begin(), kAllowed.end(), channel), kAllowed.end()) << channel;
    const int kinds[6] = {1, 3, 1, 9, 9, 9};
    for (int i = 0; i < 6; i++) {
        std::vector<int> b = bytes(out[i]);
        ASSERT_EQ(b.size(), 17u);
        // Index 0 is the radio channel from the log; the packet itself starts with the kind and
        // repeats the channel as its second byte. The channel and the four session bytes differ
        // from run to run, so they are taken from the first packet, which makes the loop check
        // that they stay the same throughout the handshake.
        std::vector<int> expect = {channel, kinds[i], channel, first[3], first[4], first[5], first[6],
                                   0x08, 0xe4, 0xea, 0x9e, 0x50, 0xdb, 0x04, 0x26, 0x79};
        int sum = 0;
        for (size_t k = 1; k < expect.size(); k++)
            sum += expect[k];
        // The sum starts at index 1 to leave out the printed channel. The outer modulo matters
        // when the sum is already a multiple of 256: the check byte is then 0 and not 256.
        expect.push_back((256 - sum % 256) % 256);  // all sixteen bytes sum to 0
        EXPECT_EQ(b, expect) << i;
    }
    // The first three exchanges end with a short 500 before the next packet, while the repeated
    // kind 9 exchange waits 15000 after its read.
    EXPECT_EQ(delays, std::vector<u32>({3000, 4500, 500, 3000, 4500, 500, 3000, 4500, 500, 3000, 4500,
                                        15000, 3000, 4500, 15000, 3000, 4500, 15000}));
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS) << "still binding";
    // Emulated, state 3 loads our own session identifier back as the chip's.
    std::vector<u32> ids;
    for (const auto &w : writes)
        if (w.op == RADIO_WRITE_ID)
            ids.push_back(w.value);
    ASSERT_EQ(ids.size(), 2u);
    // The casts come before the shifts because a byte of 0x80 or more moved up by 24 would not fit
    // a signed int.
    EXPECT_EQ(ids[1], (u32)first[3] << 24 | (u32)first[4] << 16 | (u32)first[5] << 8 | (u32)first[6]);
}

TEST_F(Hubsan, MissingAnswersRestartTheHandshake)
{
    A7105_SetRegisterAnswer(0x00, 0x01);  // nothing received, transmission never reported done
    start();
    std::vector<std::string> out = split_lines(steps(6));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(bytes(out[0])[1], 1);
    EXPECT_EQ(bytes(out[1])[1], 1) << "back to state 0";
    // A missing answer costs 4500 before the restart, where an accepted one costs 500.
    EXPECT_EQ(delays, std::vector<u32>({3000, 4500, 4500, 3000, 4500, 4500}));

    // One answer carries it to state 2 (kind 3); without the next it starts over.
    queue_answer(2, 0);
    out = split_lines(steps(9));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(bytes(out[0])[1], 1);
    EXPECT_EQ(bytes(out[1])[1], 3);
    EXPECT_EQ(bytes(out[2])[1], 1);

    // A wrong answer in state 7 repeats state 6.
    delays.clear();
    queue_answer(2, 0);
    queue_answer(4, 0x12345678);
    queue_answer(2, 0);
    queue_answer(7, 0);
    // Twelve steps use up all four answers: kinds 1, 3 and 1 are accepted, then the 7 arrives
    // where a 9 is needed. Clearing delays afterwards leaves just the repeated exchange to
    // compare.
    steps(3 + 3 * 3);
    delays.clear();
    out = split_lines(steps(3));
    EXPECT_EQ(delays, std::vector<u32>({3000, 4500, 15000}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(bytes(out[0])[1], 9);
}

TEST_F(Hubsan, AnswersCompleteTheHandshakeAndTheDataCycleStarts)
{
    start();
    int channel = bind_with_answers();
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "confirmed";
    EXPECT_EQ(delays.back(), 28000u);
    // The model's identifier from the second answer, and register 0x1F set on the confirm.
    std::vector<u32> ids;
    for (const auto &w : writes)
        if (w.op == RADIO_WRITE_ID)
            ids.push_back(w.value);
    EXPECT_EQ(ids.back(), 0x12345678u);
    // The set-up writes 07 to register 0x1F, so finding "1f 0f" shows a second write made later,
    // in the handshake.
    EXPECT_NE(RegWrites(CHIP_A7105).find("1f 0f"), std::string::npos);

    // Centred sticks: throttle 128, rudder and elevator 255 - 128, aileron 128, start-up
    // flags 0x0e; the bytes before the check sum to 0x0e, so it is 0xf2.
    const std::string body = " 20 00 80 00 7f 00 7f 00 80 0e 64 db 04 26 79 f2\n";
    char ch[8], second[8];
    snprintf(ch, sizeof(ch), "%02x:", channel);
    snprintf(second, sizeof(second), "%02x:", channel + 0x23);
    // Five packets form a cycle: four on the bind channel and the fifth 0x23 higher, with the
    // power set once before the first. Comparing two cycles shows that the count wraps back to the
    // bind channel.
    std::string cycle = "Set Tx Power to 10mW\n" + std::string(ch) + body + ch + body + ch + body + ch +
                        body + second + body;
    delays.clear();
    EXPECT_EQ(steps(10), cycle + cycle);
    EXPECT_EQ(delays, std::vector<u32>(10, 10000));
}

TEST_F(Hubsan, StickBytesAndCheckByte)
{
    struct Case {
        s16 value;
        // The direct byte is value * 128 / 10000 + 128, cut to 0..255, and the inverted one is 255
        // minus it. 5000 gives 64 + 128 = 192 (0xc0) and 63 (0x3f). Without the limit 10000 would
        // give 256, which a byte holds as 0, so full throttle would become none.
        int direct, inverted;  // throttle and aileron; rudder and elevator
    } cases[] = {
        {0, 0x80, 0x7f},     {10000, 0xff, 0x00}, {-10000, 0x00, 0xff}, {5000, 0xc0, 0x3f},
        {32767, 0xff, 0x00}, {-32768, 0x00, 0xff}, {-1, 0x80, 0x7f},
        {9999, 0xff, 0x00},  // 127 + 128 exactly; 10000 gives 256, limited
    };
    start();
    bind_with_answers();
    for (const auto &c : cases) {
        for (int i = 0; i < 4; i++)
            Channels[i] = c.value;
        // The last line is taken because the first step of a cycle logs the power message ahead of
        // its packet.
        std::vector<int> b = bytes(split_lines(steps(1)).back());
        EXPECT_EQ(b[1 + 2], c.direct) << c.value;
        EXPECT_EQ(b[1 + 4], c.inverted) << c.value;
        EXPECT_EQ(b[1 + 6], c.inverted) << c.value;
        EXPECT_EQ(b[1 + 8], c.direct) << c.value;
        int sum = 0;
        for (size_t k = 1; k < b.size(); k++)
            sum += b[k];
        EXPECT_EQ(sum % 256, 0) << c.value;
    }
}

TEST_F(Hubsan, FlagsAfterTheFirstHundredDataPackets)
{
    struct Case {
        s16 ch5, ch6;
        int flags;
    } cases[] = {{0, 0, 0x0e}, {-1, 0, 0x0a}, {0, -1, 0x06}, {-10000, -10000, 0x02}, {32767, -32768, 0x06}};
    for (const auto &c : cases) {
        memset(Channels, 0, sizeof(Channels));
        Channels[4] = c.ch5;
        Channels[5] = c.ch6;
        start();
        bind_with_answers();
        std::vector<int> flags;
        // The length test, "cc:" plus sixteen times three characters, drops the power messages, so
        // that flags holds one entry per packet and index 99 is the hundredth.
        for (const auto &l : split_lines(steps(101)))
            if (l.size() == 3 + 16 * 3)
                flags.push_back(bytes(l)[1 + 9]);
        ASSERT_EQ(flags.size(), 101u);
        EXPECT_EQ(flags[99], 0x0e) << "packet 100 still has the start-up flags";
        EXPECT_EQ(flags[100], c.flags) << c.ch5 << " " << c.ch6;
    }
}

TEST_F(Hubsan, BindStartsOverWithANewIdentifierAndChannel)
{
    start();
    bind_with_answers();
    std::vector<std::string> before;
    std::vector<int> sessions, channels;
    for (int i = 0; i < 8; i++) {
        PROTOCOL_Bind();
        EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
        std::vector<int> b = bytes(split_lines(steps(1)).at(0));
        EXPECT_EQ(b[1], 1) << "state 0 again";
        sessions.push_back(b[3] << 24 | b[4] << 16 | b[5] << 8 | b[6]);
        channels.push_back(b[0]);
        EXPECT_NE(std::find(kAllowed.begin(), kAllowed.end(), b[0]), kAllowed.end());
    }
    // std::unique removes neighbouring duplicates only, so the values are sorted first. Sessions
    // must all differ, but with twelve allowed channels a repeat within eight binds is normal, so
    // two different channels are enough.
    std::sort(sessions.begin(), sessions.end());
    EXPECT_EQ(std::unique(sessions.begin(), sessions.end()), sessions.end()) << "a new identifier each time";
    std::sort(channels.begin(), channels.end());
    EXPECT_GT(std::unique(channels.begin(), channels.end()) - channels.begin(), 1) << "the channel changes";
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
}

TEST_F(Hubsan, ChipThatNeverCalibratesLeavesTheRadioOff)
{
    struct Case {
        u8 reg, value;
        u32 min_ms, max_ms;
    } cases[] = {
        {0x02, 0x01, 5 * 500, 5 * 500 + 20},
        {0x22, 0x10, 0, 0},
        {0x25, 0x08, 0, 0},
    };
    for (const auto &c : cases) {
        A7105_ResetEmulation();
        A7105_SetRegisterAnswer(c.reg, c.value);
        u32 t0 = test_clock_ms;
        EXPECT_EQ(start(), "A7105 set-up failed\n") << (int)c.reg;
        EXPECT_GE(test_clock_ms - t0, c.min_ms);
        EXPECT_LE(test_clock_ms - t0, c.max_ms);
        // Mask 4 is bit 2, the timer whose deadline the set-up test reads.
        EXPECT_FALSE(CLOCK_TimerEnabled() & 4);
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
    }
}

TEST_F(Hubsan, RadioCommandFeedsTheA7105OnlyForHubsan)
{
    Model.protocol = PROTOCOL_HUBSAN;
    Capture();
    // Eight packets fit, so the ninth call alone produces the message. The 0xEE fill below tells
    // bytes written as 0 from bytes never written.
    for (int i = 0; i < 9; i++)
        SCRIPT_RunRadio("0209");  // two bytes: the rest reads 0
    EXPECT_EQ(Output(), "radio: receive queue full\n");
    u8 p[16];
    memset(p, 0xEE, sizeof(p));
    A7105_ReadData(p, 16);
    EXPECT_EQ(p[0], 0x02);
    EXPECT_EQ(p[1], 0x09);
    EXPECT_EQ(p[2], 0x00);
    EXPECT_EQ(p[15], 0x00);
    // Seven packets are still queued here; left in place, they would be read in the loop below and
    // look like packets that should have been dropped.
    A7105_ResetEmulation();
    // Nothing that never listens keeps the packet, in neither chip: a later protocol
    // would take it for its own.
    for (int proto : {PROTOCOL_FLYSKY, PROTOCOL_SKYARTEC, PROTOCOL_V202, PROTOCOL_PPM, PROTOCOL_USBHID,
                      PROTOCOL_WK2801, PROTOCOL_WK2601, PROTOCOL_WK2401, PROTOCOL_NONE}) {
        Model.protocol = (enum Protocol)proto;
        Capture();
        SCRIPT_RunRadio("0209");
        EXPECT_EQ(Output(), std::string("radio: ") + ProtocolNames[proto] + " never listens, packet dropped\n");
        memset(p, 0xEE, sizeof(p));
        A7105_ReadData(p, 16);
        EXPECT_EQ(p[0], 0xEE) << ProtocolNames[proto] << ": nothing queued in the A7105";
        CYRF_ReadDataPacket(p);
        EXPECT_EQ(p[0], 0xEE) << ProtocolNames[proto] << ": nothing queued in the CYRF6936";
    }
    EXPECT_EQ(HUBSAN_Cmds(PROTO_CMD_NUM_CHANNELS), 6);
    EXPECT_EQ(HUBSAN_Cmds(PROTO_CMD_DEFAULT_CHANNELS), 4);
    EXPECT_EQ(HUBSAN_Cmds(PROTO_CMD_TELEM_STATE), PROTO_TELEM_UNSUPPORTED);
    EXPECT_EQ(HUBSAN_Cmds(PROTO_CMD_GET_OPTIONS), 0);
}
