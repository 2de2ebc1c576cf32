// WK2801, WK2601 and WK2401 on the test clock: chip set-up, identifiers, the console trace
// of bind, data and beacon packets (bytes worked out by hand from the packet layouts with
// the emulated chip's F8 A4 79 00 00 00 and channels 04 08 0c), hops and the commands.
#include "core/clock.h"
#include "core/model.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "protocol/wk2x01.h"
#include "tests/support/headless.h"
#include "tests/support/radio_fixture.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string.h>
#include <string>
#include <vector>

namespace {
// Reads a packet line of two hex digits and a blank per byte. The loop wants one character after
// the digits, so the blank at the end of the line is part of the format: 48 characters give 16
// bytes, while a line cut to 47 would lose its last byte.
std::vector<int> bytes_of(const std::string &line)
{
    std::vector<int> b;
    for (size_t i = 0; i + 2 < line.size(); i += 3)
        b.push_back(std::stoi(line.substr(i, 2), nullptr, 16));
    return b;
}

// Bytes 14 and 15 as the receiver checks them: XOR and 8-bit sum of bytes 0..13 from seed.
void expect_check_bytes(const std::vector<int> &b, int seed, const std::string &what)
{
    int x = seed, s = seed;
    for (int i = 0; i < 14; i++) {
        // The XOR of bytes stays within 8 bits, but the sum needs its mask. The seed differs by
        // packet kind: 0x25 for WK2801 data, 0x1C for its beacons, 0x3A for WK2601 data. A beacon
        // 0b 1c ff 00 40 80 04 08 0c 1b 45 8c 47 00 with seed 1c gives XOR a1 and sum 0x34d, kept
        // as 4d.
        x ^= b[i];
        s = (s + b[i]) & 0xFF;
    }
    EXPECT_EQ(b[14], x) << what;
    EXPECT_EQ(b[15], s) << what;
}

// Drives the protocols through their console trace. use() selects one, start() initialises it, and
// run() moves the test clock on from where the last call left it, so successive run() calls follow
// one link. Values meant for the first packet must be set before start(); Model and Channels keep
// theirs across starts within a test.
class Wk : public RadioTest {
protected:
    void SetUp() override
    {
        RadioTest::SetUp();
        Model.tx_power = TXPOWER_10mW;
    }
    void use(enum Protocol p)
    {
        Model.protocol = p;
        PROTOCOL_Load();  // as reading the model file does
    }
    std::string start()
    {
        Capture();
        PROTOCOL_Init(1);
        return Output();
    }
    std::string run(u32 ms)
    {
        Capture();
        RunMs(ms);
        return Output();
    }
    // The first n packets after a start, as sent.
    std::vector<std::string> packets(int n)
    {
        // Each call starts the protocol anew. Packet n goes out at 2800 * n, at the very end of
        // the run, so its check 1600 later is left out. After a start that binds, indexes 0 to 2
        // are bind packets and data begins at index 3.
        start();
        return packet_lines(run(2800 * n));
    }
};

// WK2801 channels: 100 %, -100 %, and the 16-bit extremes beyond the 1023 limit; 0,
// 12.34 %, -0.25 % (-1 after scaling) and -0.24 % (0 after truncation, so no sign).
const s16 ch_2801[8] = {10000, -10000, 32767, -32768, 0, 1234, -25, -24};
}  // namespace

TEST_F(Wk, ChipSetUpAndStart)
{
    use(PROTOCOL_WK2801);
    std::string out = start();
    EXPECT_EQ(RegWrites(CHIP_CYRF6936),
              "03 2c; 06 4a; 0b 00; 0c c0; 0d 04; 0f 2c; 10 ee; 1b 55; 1c 05; 1d 18; 32 3c; "
              "35 14; 1e 90; 1f 00; 01 10; 0f 2c; 28 02; 27 02; 0f 28; 1e 10; 0e 20; 0f 2c");
    EXPECT_EQ(out, "SOPCode: 49 c1 df 62 49 c0 b1 df\n"
                   "Switching to transmit mode\n"
                   "Radio Channels: 04 08 0c\n"
                   "Changed channel to 04\n"
                   "Changed channel to 04\n");
    EXPECT_EQ(PROTOCOL_Binding(), 8344u);
}

TEST_F(Wk, ModelIdentifierEncoding)
{
    // Twenty bits are rearranged: 0..7 stay, 8..9 go to 10..11, 10..17 to 12..19, and 18..19 to
    // 8..9. For 0x012345 that is 0x45, 3 << 10 = 0xC00 and 0x48 << 12 = 0x48000, together
    // 0x048C45. Higher bits are dropped, as the last row shows.
    struct Case {
        u32 model_id, on_air;
    } cases[] = {
        {0x012345, 0x048C45}, {0x0ABCDE, 0x0AF2DE}, {0xFF, 0xFF},
        {0x0300, 0x0C00},    // bits 8..9 up to 10..11
        {0x0C0000, 0x0300},  // bits 18..19 down to 8..9
        {0xFFFFFFFF, 0x0FFFFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WK2x01_EncodeFixedId(c.model_id), c.on_air) << std::hex << c.model_id;
}

TEST_F(Wk, Wk2801BoundTraceFromStartThroughTheFirstHop)
{
    use(PROTOCOL_WK2801);
    Model.fixed_id = 0x012345;  // 04 8c 45 on air
    memcpy(Channels, ch_2801, sizeof(ch_2801));
    start();
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "a model identifier starts bound";
    ClearWrites();
    // A packet at 2800, its check 1600 later, the next 1200 after that.
    EXPECT_EQ(run(2799), "");
    // The magnitude is the channel value / 25, cut towards 0 and limited to 1023: 400, 400, 1023,
    // 1023, 0, 49, 1, 0. Bytes 0 to 3 hold the low bytes of Ch1 to Ch4 and byte 4 their top bit
    // pairs, 01 01 11 11 = 5f; bytes 5 to 9 do the same for Ch5 to Ch8. Byte 13 has the sign bits,
    // Ch1 lowest: Ch2, Ch4 and Ch7 give 4a. Byte 12 joins the identifier's top four bits and the
    // packet counter.
    EXPECT_EQ(run(1), "90 90 ff ff 5f 00 31 01 00 00 45 8c 40 4a 89 2f \n");
    EXPECT_EQ(run(1599), "");
    EXPECT_EQ(run(1), "Transmit successful\n");
    EXPECT_EQ(run(1200), "90 90 ff ff 5f 00 31 01 00 00 45 8c 41 4a 88 30 \n");
    EXPECT_EQ(run(2800 * 2), "Transmit successful\n"
                             "90 90 ff ff 5f 00 31 01 00 00 45 8c 42 4a 8b 31 \n"
                             "Transmit successful\n"
                             "90 90 ff ff 5f 00 31 01 00 00 45 8c 43 4a 8a 32 \n");
    // The hop waits for the check of the fourth packet: up to its sending no register write is
    // recorded, and the channel change then brings a single one.
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "");
    EXPECT_EQ(run(1600), "Transmit successful\nChanged channel to 08\n");
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "03 2c");
}

TEST_F(Wk, Wk2801BeaconsAlternateHalvesAndABindMarksOne)
{
    use(PROTOCOL_WK2801);
    Model.fixed_id = 0x012345;
    memcpy(Channels, ch_2801, sizeof(ch_2801));
    // Half 1 (Ch5..Ch8): -100 %, 127 % and 0 % on, Ch7 set but off.
    const struct {
        int ch, failsafe, on;
    } fs[] = {{4, -100, 1}, {5, 127, 1}, {6, 50, 0}, {7, 0, 1}, {0, -50, 1}, {1, 30, 0},
              {2, 100, 1}, {3, 0, 0}};
    for (const auto &f : fs) {
        Model.limits[f.ch].failsafe = (s8)f.failsafe;
        if (f.on)
            Model.limits[f.ch].flags |= CH_FAILSAFE_EN;
    }
    start();
    std::vector<std::string> p = packet_lines(run(2800 * 8));
    ASSERT_EQ(p.size(), 8u);
    // Byte 0 is the mask of channels that are on, here Ch5, Ch6 and Ch8 = 0b. Bytes 1, 2, 3 and 5
    // hold failsafe + 128, so -100 is 1c, 127 is ff and 0 is 80, while Ch7, set to 50 but off, is
    // sent as 00. Byte 4 tells the half: 40 for Ch5 to Ch8, 00 for the other.
    EXPECT_EQ(p[7], "0b 1c ff 00 40 80 04 08 0c 1b 45 8c 47 00 a1 4d ");
    // Half 0 (Ch3, Ch2, Ch1, Ch4) in the next beacon, marked by the bind request.
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    // With an identifier a bind request does not interrupt the data: seven data packets go out as
    // before, and the next beacon carries the mark, e4 in byte 9 instead of 1b.
    PROTOCOL_Bind();
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    p = packet_lines(run(2800 * 8));
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0], "90 90 ff ff 5f 00 31 01 00 00 45 8c 48 4a 81 37 ") << "data again";
    // Ch3 at 100 is e4 and Ch1 at -50 is 4e; Ch2 and Ch4 are off, so the mask is 05. This is the
    // sixteenth packet since the start, and the counter runs from 0 to 11, so 15 appears as 3 in
    // the low half of byte 12.
    EXPECT_EQ(p[7], "05 e4 00 4e 00 00 04 08 0c e4 45 8c 43 00 dd 63 ");
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "the marked beacon ends the bind";
    p = packet_lines(run(2800 * 8));
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(bytes_of(p[7])[9], 0x1B) << "only one beacon is marked";
    EXPECT_EQ(bytes_of(p[7])[4], 0x40) << "half 1 again";
}

TEST_F(Wk, Wk2801WithoutIdentifierBindsThenSendsUnmarkedBeacons)
{
    use(PROTOCOL_WK2801);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
    start();
    std::vector<std::string> p = packet_lines(run(2800 * 3));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], "c5 34 04 08 60 0c ff 00 00 32 75 ac c0 00 60 a8 ");
    EXPECT_EQ(p[1], "c5 34 04 08 60 0c ff 00 00 32 75 ac c1 00 61 a9 ");
    EXPECT_EQ(p[2], "c5 34 04 08 60 0c ff 00 00 32 75 ac c2 00 62 aa ");
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "the third bind packet ends the bind";
    p = packet_lines(run(2800 * 8));
    ASSERT_EQ(p.size(), 8u);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(bytes_of(p[i])[13], 0) << "data, all channels 0: no signs";
        EXPECT_EQ(bytes_of(p[i])[10], 0x75);
        expect_check_bytes(bytes_of(p[i]), 0x25, p[i]);
    }
    std::vector<int> beacon = bytes_of(p[7]);
    EXPECT_EQ(beacon[9], 0x99);
    // Three bind and seven data packets came before, so the counter stands at 10.
    EXPECT_EQ(beacon[12], 0xC0 | 10);
    expect_check_bytes(beacon, 0x1C, p[7]);
    // Nothing to mark without an identifier: a bind request leaves the derived one.
    PROTOCOL_Bind();
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    p = packet_lines(run(2800 * 8));
    EXPECT_EQ(bytes_of(p[7])[9], 0x99);
    EXPECT_EQ(bytes_of(p[7])[10], 0x75);
}

TEST_F(Wk, RadioChannelChangesAfterEveryFourthPacket)
{
    use(PROTOCOL_WK2401);
    start();
    std::istringstream out(run(2800 * 12 + 1600));  // through the twelfth check
    std::vector<std::string> seen;  // packets as "p" and hops as the channel
    for (std::string l; std::getline(out, l);) {
        // A packet line is 16 bytes of three characters, 48 in all. The rfind from position 0
        // matches only at the start of a line, and other lines, such as the transmit checks, drop
        // out.
        if (l.size() == 48)
            seen.push_back("p");
        else if (l.rfind("Changed channel to ", 0) == 0)
            seen.push_back(l.substr(19));
    }
    // The count of four runs over bind and data alike, as the first three packets here are bind
    // packets. The twelfth check brings the channel back to 04, where the pass began.
    const std::vector<std::string> expect = {"p", "p", "p", "p", "08", "p", "p", "p", "p",
                                             "0c", "p", "p", "p", "p", "04"};
    EXPECT_EQ(seen, expect);
}

TEST_F(Wk, Wk2601BindAndFiveOneData)
{
    use(PROTOCOL_WK2601);
    // Ch1 100 %, Ch2 -100 %, Ch3 50 %, Ch4 the 16-bit minimum (-511), Ch5 just above
    // 0 after scaling, Ch6 -50 %, Ch7 50 % (768 on the 0..1024 scale).
    const s16 ch[7] = {10000, -10000, 5000, -32768, 25, -5000, 5000};
    memcpy(Channels, ch, sizeof(ch));
    std::vector<std::string> p = packets(4);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], "b9 45 04 08 b0 0c ff 00 00 32 75 ac c0 f1 53 03 ");
    // Byte 4 holds a pair for each of Ch1 to Ch4, sign then bit 8 of the magnitude: 400, -400, 200
    // and -511 give 01 11 00 11 = 73. Ch7 at 768 = 0x300 leaves 00 in byte 6 and puts 11 in bits 4
    // and 5 of byte 9.
    EXPECT_EQ(p[3], "90 90 c8 ff 73 00 00 00 01 34 75 ac c3 ff ae ac ");
}

TEST_F(Wk, Wk2601ChannelModesOverThreeFrames)
{
    use(PROTOCOL_WK2601);
    // Packets 4, 5, 6 are frames 0, 1, 2. Columns: bytes 2, 4, 5, 6, 7, 8, 9.
    struct Case {
        const char *what;
        s16 mode, inv, limit, ch3;
        int frame[3][7];
    } cases[] = {
        {"5+1", 0, 0, 0, 5000,
         {{0xC8, 0x73, 0x00, 0x00, 0x00, 0x01, 0x34},
          {0xC8, 0x73, 0x00, 0x00, 0x00, 0x01, 0x25},
          {0xC8, 0x73, 0x00, 0x00, 0x00, 0x01, 0xA6}}},
        {"Heli, inverted, limit 50 (q 1536 lowered to 1023)", 1, 1, 50, 5000,
         {{0xC8, 0x73, 0x00, 0x00, 0x04, 0x01, 0x34},
          {0xC8, 0x73, 0xFF, 0x00, 0x04, 0x01, 0xE5},
          {0xC8, 0x73, 0x00, 0x00, 0x04, 0x01, 0xA6}}},
        {"6+1, full throttle: t' 511, q 431 in frame 1", 2, 0, 0, 10000,
         {{0xFF, 0x77, 0x00, 0x00, 0x04, 0x01, 0x34},
          {0xFF, 0x77, 0xAF, 0x00, 0x04, 0x01, 0x45},
          {0xFF, 0x77, 0x00, 0x00, 0x04, 0x01, 0x86}}},
        {"6+1, throttle -30 %: t' 218, d 393 in frame 2", 2, 0, 0, -3000,
         {{0xDA, 0x73, 0x00, 0x00, 0x24, 0x01, 0x34},
          {0xDA, 0x73, 0x00, 0x00, 0x24, 0x01, 0x85},
          {0xDA, 0x73, 0x00, 0x89, 0x24, 0x01, 0x96}}},
    };
    const s16 ch[7] = {10000, -10000, 0, -32768, 25, -5000, 5000};
    for (const auto &c : cases) {
        memcpy(Channels, ch, sizeof(ch));
        Channels[2] = c.ch3;
        // Model keeps the values of the row before, so each row sets all three options.
        Model.proto_opts[WK2601_OPT_CHAN_MODE] = c.mode;
        Model.proto_opts[WK2601_OPT_COL_INV] = c.inv;
        Model.proto_opts[WK2601_OPT_COL_LIMIT] = c.limit;
        std::vector<std::string> p = packets(6);
        ASSERT_EQ(p.size(), 6u) << c.what;
        for (int f = 0; f < 3; f++) {
            std::vector<int> b = bytes_of(p[3 + f]);
            const int at[7] = {2, 4, 5, 6, 7, 8, 9};
            for (int k = 0; k < 7; k++)
                EXPECT_EQ(b[at[k]], c.frame[f][k]) << c.what << ", frame " << f << ", byte "
                                                   << at[k];
            expect_check_bytes(b, 0x3A, p[3 + f]);
        }
    }
}

TEST_F(Wk, Wk2601HeliCollectiveLimitGivesQInFrameOne)
{
    use(PROTOCOL_WK2601);
    Model.proto_opts[WK2601_OPT_CHAN_MODE] = WK2601_MODE_HELI;
    // q is 1024 + limit * 1024 / 100 with the division cut towards 0, then limited to 1023. For
    // -99 that is 1024 - 1013 = 11, and for 0 the 1024 is lowered to 1023.
    struct Case {
        s16 limit;
        int q;
    } cases[] = {
        {-100, 0}, {-99, 11}, {-50, 512}, {0, 1023}, {100, 1023},
        {5000, 1023}, {-5000, 0},  // from a model file: clamped to -100..100
    };
    for (const auto &c : cases) {
        Model.proto_opts[WK2601_OPT_COL_LIMIT] = c.limit;
        std::vector<int> b = bytes_of(packets(5)[4]);
        // The low byte of q is byte 5 and its top two bits are bits 6 and 7 of byte 9. Only frame
        // 1 carries it, which is the fifth packet after a start.
        EXPECT_EQ(b[5] | (b[9] >> 6) << 8, c.q) << c.limit;
    }
}

TEST_F(Wk, Wk2601UnknownModeIsClampedToTheLastOne)
{
    use(PROTOCOL_WK2601);
    // This throttle tells the modes apart: outside 6+1 byte 2 is the plain magnitude, 3000 / 25 =
    // 120 = 0x78, and not 0xDA.
    Channels[2] = -3000;
    Model.proto_opts[WK2601_OPT_CHAN_MODE] = 9;
    std::vector<int> odd = bytes_of(packets(4)[3]);
    Model.proto_opts[WK2601_OPT_CHAN_MODE] = WK2601_MODE_6PLUS1;
    EXPECT_EQ(bytes_of(packets(4)[3]), odd);
    EXPECT_EQ(odd[2], 0xDA) << "6+1 throttle";
}

TEST_F(Wk, Wk2401BindAndData)
{
    use(PROTOCOL_WK2401);
    // 100 % (u 511, l 0), 125 % (l' 1024), the 16-bit minimum (clamped to -125 %), and
    // -0.07 % (-1 after scaling: l 1 below the centre).
    const s16 ch[4] = {10000, 12500, -32768, -7};
    memcpy(Channels, ch, sizeof(ch));
    std::vector<std::string> p = packets(4);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], "a5 23 04 08 d0 0c ff 00 00 32 14 ac c0 f0 13 51 ");
    // Each channel sends two 10-bit values, and bytes 4 and 9 collect their top bit pairs. Ch1 is
    // 3ff and 200, Ch2 is 3ff and 1024, whose low ten bits are 0, so byte 4 is 11 10 11 00 = ec.
    // Ch4, just below the centre, is 200 and 1ff.
    EXPECT_EQ(p[3], "ff 00 ff 00 ec 01 00 00 ff 09 e4 ac c3 f0 60 36 ");
}

// Uneven values on every channel, so that a byte or bit pair in the wrong place shows.
TEST_F(Wk, UnevenChannelsInEveryLayout)
{
    struct Case {
        const char *what;
        enum Protocol proto;
        u32 fixed_id;
        s16 mode, limit;
        s16 ch[8];
        int index;  // packet after the start
        const char *bytes;
    } cases[] = {
        // Magnitudes 104 292 256 512 1000 0 1 768; -0.01 % truncates to 0, no sign.
        {"2801", PROTOCOL_WK2801, 0x0ABCDE, 0, 0,
         {-2600, -7300, 6400, -12800, 25000, -1, -26, 19200}, 0,
         "68 24 00 00 16 e8 00 01 00 c3 de f2 a0 4b 92 2e "},
        // Heli frame 0 carries Ch7 (384); frame 1 |Ch6| 307 and limit -37 as q 646.
        {"2601 heli frame 0", PROTOCOL_WK2601, 0, 1, -37,
         {3000, -12000, -100, 20000, -5000, -3000, -2500}, 3,
         "78 e0 04 ff 39 00 80 00 00 14 75 ac c3 ff 11 45 "},
        {"2601 heli frame 1", PROTOCOL_WK2601, 0, 1, -37,
         {3000, -12000, -100, 20000, -5000, -3000, -2500}, 4,
         "78 e0 04 ff 39 86 33 00 00 95 75 ac c4 ff a2 00 "},
        // Throttle -90 %: t' 377, q 281 in frame 1, d 1023 in frame 2.
        {"2601 6+1 frame 1", PROTOCOL_WK2601, 0, 2, 0,
         {3000, -12000, -9000, 20000, -5000, -3000, -2500}, 4,
         "78 e0 79 ff 35 19 00 24 00 45 75 ac c4 ff 8b a5 "},
        {"2601 6+1 frame 2", PROTOCOL_WK2601, 0, 2, 0,
         {3000, -12000, -9000, 20000, -5000, -3000, -2500}, 5,
         "78 e0 79 ff 35 00 ff 24 00 b6 75 ac c5 ff 9f fd "},
        // Throttle 40 %: t' 218 and d 1023 - 524 = 499 in frame 2.
        {"2601 6+1 low throttle", PROTOCOL_WK2601, 0, 2, 0,
         {3000, -12000, 4000, 20000, -5000, -3000, -2500}, 5,
         "78 e0 da ff 31 00 f3 04 00 96 75 ac c5 ff 34 0e "},
        // v 682 1592 2252 2400: u'/l' 2aa/202, 072/200, 3ff/2cc, 001/0a0.
        {"2401", PROTOCOL_WK2401, 0, 0, 0, {3333, -7777, 11000, -11719}, 3,
         "aa 02 72 00 a2 ff cc 01 a0 e0 e4 ac c3 f0 71 4f "},
    };
    for (const auto &c : cases) {
        use(c.proto);
        Model.fixed_id = c.fixed_id;
        Model.proto_opts[WK2601_OPT_CHAN_MODE] = c.mode;
        Model.proto_opts[WK2601_OPT_COL_LIMIT] = c.limit;
        memcpy(Channels, c.ch, sizeof(c.ch));
        std::vector<std::string> p = packets(c.index + 1);
        ASSERT_EQ(p.size(), (size_t)c.index + 1) << c.what;
        EXPECT_EQ(p[c.index], c.bytes) << c.what;
    }
}

TEST_F(Wk, ChannelCountOfTheModelChangesNoPacket)
{
    for (enum Protocol proto : {PROTOCOL_WK2801, PROTOCOL_WK2601, PROTOCOL_WK2401}) {
        use(proto);
        memcpy(Channels, ch_2801, sizeof(ch_2801));
        std::vector<std::string> first;
        for (u8 n : {0, 4, 12, 200}) {
            Model.num_channels = n;
            // Twelve packets cover a whole pass over the three radio channels and, for WK2801, the
            // bind packets, seven data packets and a beacon. The first count gives the reference
            // for the others.
            std::vector<std::string> p = packets(12);
            if (first.empty())
                first = p;
            EXPECT_EQ(p, first) << ProtocolNames[proto] << " with " << (int)n;
        }
    }
}

TEST_F(Wk, Commands)
{
    // Only WK2801 lets a model identifier switch off binding at the start; the other two bind even
    // with 77 set. None of the three reports the model's identifier as its current one.
    struct Case {
        enum Protocol proto;
        u32 fixed_id;
        int autobind, num, def, options;
    } cases[] = {
        {PROTOCOL_WK2801, 0, 1, 8, 8, 0},
        {PROTOCOL_WK2801, 77, 0, 8, 8, 0},
        {PROTOCOL_WK2601, 77, 1, 7, 6, 3},
        {PROTOCOL_WK2401, 77, 1, 4, 4, 0},
    };
    for (const auto &c : cases) {
        use(c.proto);
        Model.fixed_id = c.fixed_id;
        start();
        SCOPED_TRACE(ProtocolNames[c.proto]);
        EXPECT_EQ(PROTOCOL_AutoBindEnabled(), c.autobind);
        EXPECT_EQ(PROTOCOL_NumChannels(), c.num);
        EXPECT_EQ(PROTOCOL_DefaultNumChannels(), c.def);
        EXPECT_EQ(PROTOCOL_NumOptions(PROTOCOL_GetOptions()), c.options);
        EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
        EXPECT_EQ(PROTOCOL_CurrentID(), 0u);
    }
    use(PROTOCOL_WK2601);
    struct ProtoOptionRange r;
    const char *const *opts = PROTOCOL_GetOptions();
    ASSERT_TRUE(PROTOCOL_OptionRange(opts, 2, &r));
    EXPECT_EQ(r.numeric, 1);
    EXPECT_EQ(r.min, -100);
    EXPECT_EQ(r.max, 100);
    EXPECT_STREQ(PROTOCOL_OptionName(opts, 0, NULL), "Chan mode");
    char buf[8];
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 0, 2, buf), "6+1");
    EXPECT_STREQ(PROTOCOL_OptionValueText(opts, 1, 1, buf), "Inverted");
    // The bind request does nothing for the variants that bind at every start.
    start();
    RunMs(2800 * 3);
    PROTOCOL_Bind();
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

// Runs the whole program on a model file, so the failsafe and the identifier pass through the file
// reader instead of being set in Model. The failsafe line alone has to turn Ch5 on, which byte 0
// of the beacon, 01, shows.
TEST(WkHeadless, ModelFileFailsafeReachesTheBeacon)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini",
               "name=WK\n[radio]\nprotocol=WK2801\nnum_channels=8\nfixed_id=74565\n"
               "tx_power=10mW\n\n[channel5]\nfailsafe=-100\n");
    // The eighth packet, the first beacon, goes out 22400 after the start and a ninth would follow
    // at 25200, so 23000 catches exactly eight.
    HeadlessResult r = run_headless("wait 23000\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> p = packet_lines(r.out);
    ASSERT_EQ(p.size(), 8u) << r.out;
    // Half 1: Ch5 at -100 % is 28 (1c), the only one on; identifier 74565 is 04 8c 45.
    EXPECT_EQ(p[7], "01 1c 00 00 40 00 04 08 0c 1b 45 8c 47 00 d4 c4 ");
    for (const auto &line : p)
        EXPECT_EQ(line.substr(30, 6), "45 8c ") << line;
}
