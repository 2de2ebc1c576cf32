// DSM2/DSMX: identifier, hopping list, channel words, packets, the packet state machine on
// a test clock, and telemetry decoding.
#include "emu/host.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "core/clock.h"
#include "core/model.h"
#include "core/util.h"
#include "protocol/dsm2.h"
#include "protocol/interface.h"
#include "services/telemetry.h"
#include "tests/support/radio_fixture.h"
#include "tests/support/test_base.h"


namespace {

// Upper-case bytes with single spaces between them and none at the end, the form of the expected
// strings in the tests that call it. The chip's own packet lines are lower case and go through
// on_air instead.
std::string hex(const u8 *p, int n)
{
    std::string s;
    // Room for a space, two digits and the terminating zero.
    char b[4];
    for (int i = 0; i < n; i++) {
        snprintf(b, sizeof(b), i ? " %02X" : "%02X", p[i]);
        s += b;
    }
    return s;
}

std::vector<u8> unhex(const char *text)
{
    std::vector<u8> v;
    unsigned x;
    int n;
    // %n stores how many characters were read and is not counted in the result, so one number
    // gives 1. The loop ends at the end of the text or at the first thing that is not hex.
    while (sscanf(text, " %x%n", &x, &n) == 1) {
        v.push_back((u8)x);
        text += n;
    }
    return v;
}

// A packet line as the chip prints it.
std::string on_air(const char *bytes)
{
    std::string s;
    for (u8 b : unhex(bytes)) {
        char t[4];
        snprintf(t, sizeof(t), "%02x ", b);
        s += t;
    }
    return s + "\n";
}

// The packet lines (16 bytes) of a trace.
std::string packets_of(const std::string &trace)
{
    std::string out;
    size_t at = 0;
    // The trace must end in a newline, as the output of steps() does: the search for the next line
    // goes on after the newline just found.
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        std::string line = trace.substr(at, end - at + 1);
        // 48 characters and the newline, the same length as a line made by on_air, so the two can
        // be compared directly.
        if (line.size() == 16 * 3 + 1 && line[2] == ' ')
            out += line;
        at = end + 1;
    }
    return out;
}

// The write hook receives nothing but the write itself, so the record has to be global. Tests
// clear it between steps to count the writes of one step alone.
std::vector<RadioWrite> writes;
void record_write(const RadioWrite *w) { writes.push_back(*w); }

// Drives the protocol without the main program: start() issues a command, then steps() moves the
// clock from one deadline to the next, so a test sees each callback's output and delay separately.
class Dsm : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        CLOCK_Reset();
        // Model, channels, telemetry and alarms are global and would otherwise carry values over
        // from the test before.
        clear_model(1);
        memset(Channels, 0, sizeof(Channels));
        memset(&Telemetry, 0, sizeof(Telemetry));
        TELEMETRY_ResetAlarms();
        HEADLESS_SetClock(1000000000u);
        // The DSM2 channel pair is drawn at random, so a set seed makes it the same in each run.
        rand32_seed(1);
        writes.clear();
    }
    void TearDown() override
    {
        // The hook outlives the test unless it is removed here, and later tests would go on
        // filling the record.
        RADIO_SetWriteHook(NULL);
        CLOCK_Reset();
        TestBase::TearDown();
    }
    void start(enum Protocol p, u8 nch, u8 telem, enum ProtoCmds cmd = PROTO_CMD_INIT)
    {
        // The model must be filled in before the command, because the start works from its channel
        // count and option. telem is the value of option 0: 0 for off, 1 for on.
        Model.protocol = p;
        Model.num_channels = nch;
        Model.proto_opts[0] = telem;
        Capture();
        DSM2_Cmds(cmd);
        // Text still held in the stdout buffer would be missing from the captured output, so it is
        // flushed before Output() reads it.
        fflush(stdout);
        init_out = Output();
    }
    // Runs n callback steps at their deadlines; after each prints "+delay".
    std::string steps(int n)
    {
        Capture();
        for (int i = 0; i < n; i++) {
            // The clock is put exactly on the deadline of timer 2 and the handler is called by
            // hand. The callback sets a new deadline, and the difference from the old one is the
            // delay it asked for. The printed delay therefore follows the step's own lines and
            // tells when the next step is due.
            u32 due = CLOCK_Deadline(2);
            HEADLESS_SetClock(due);
            ALARMhandler();
            printf("+%u\n", CLOCK_Deadline(2) - due);
        }
        fflush(stdout);
        return Output();
    }
    // What the command in start() printed, kept apart because steps() begins a capture of its own.
    std::string init_out;
};

TEST(DsmIdent, DerivedFromIdentifier)
{
    // The seed is the complement of the first two bytes: D462 gives 2B9D. The SOP column fits (b0
    // + b1 + b2 + 2) & 7: D4 + 62 + D6 + 2 is 526, which leaves 6, and the data column is 7 less
    // that. DSM2 complements the last two bytes and DSMX takes them as they are; the model number
    // is added to the last one, so FF + 3 wraps to 02.
    struct Case {
        u8 mfg[4];
        u8 dsmx, model;
        u16 crc;
        u8 sop, data, id0, id1;
    } cases[] = {
        {{0xD4, 0x62, 0xD6, 0xAD}, 0, 0, 0x2B9D, 6, 1, 0x29, 0x52},
        {{0xD4, 0x62, 0xD6, 0xAD}, 1, 0, 0x2B9D, 6, 1, 0xD6, 0xAD},
        {{0x00, 0x00, 0x00, 0x00}, 0, 1, 0xFFFF, 2, 5, 0xFF, 0x00},  // 8-bit wrap
        {{0x12, 0x34, 0x50, 0xFF}, 1, 3, 0xEDCB, 0, 7, 0x50, 0x02},
    };
    for (const Case &c : cases) {
        DsmIdent id;
        DSM2_DeriveIdent(c.mfg, c.dsmx, c.model, &id);
        EXPECT_EQ(id.crc, c.crc);
        EXPECT_EQ(id.sop_col, c.sop);
        EXPECT_EQ(id.data_col, c.data);
        EXPECT_EQ(id.id[0], c.id0);
        EXPECT_EQ(id.id[1], c.id1);
    }
}

TEST(DsmxChannels, FixedIdentifierSequence)
{
    // Worked through the generator by hand for ~D462D6AD = 2B9D2952: odd channels only,
    // 8 in 3..27, 7 in 28..51, 8 in 52..75.
    static const u8 expected[DSM_MAX_CHANNELS] = {51, 3,  31, 65, 35, 23, 19, 63,
                                                  73, 29, 71, 25, 13, 55, 39, 27,
                                                  37, 5,  53, 67, 57, 17, 33};
    u8 ch[DSM_MAX_CHANNELS];
    DSM2_CalcDsmxChannels(cyrfmfg_id, ch);
    // Compared as text, so a failure prints both lists whole. The first three entries, 51, 3 and
    // 31, are the hex channels 33, 03 and 1f of the DSMX traces.
    EXPECT_EQ(hex(ch, DSM_MAX_CHANNELS), hex(expected, DSM_MAX_CHANNELS));
}

TEST(DsmxChannels, RulesHoldForOtherIdentifiers)
{
    const u8 ids[][4] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x12, 0x34, 0x56, 0x78},
                         {0xF8, 0xA4, 0x79, 0x00}};
    for (const auto &mfg : ids) {
        // The generator works on the complement, and a channel's lowest bit must differ from that
        // of the complement. For the all-zero identifier the complement ends in 1, so its channels
        // are even; for FF FF FF FF they are odd.
        u32 id = ~(((u32)mfg[0] << 24) | ((u32)mfg[1] << 16) | ((u32)mfg[2] << 8) | mfg[3]);
        u8 ch[DSM_MAX_CHANNELS];
        DSM2_CalcDsmxChannels(mfg, ch);
        int band[3] = {0, 0, 0};
        for (int i = 0; i < DSM_MAX_CHANNELS; i++) {
            ASSERT_GE(ch[i], 3);
            ASSERT_LE(ch[i], 75);
            EXPECT_NE((ch[i] ^ id) & 1, 0u) << "parity of " << (int)ch[i];
            // Each channel is compared with those before it, which covers every pair once.
            for (int j = 0; j < i; j++)
                EXPECT_NE(ch[i], ch[j]);
            // Bands are 3 to 27, 28 to 51 and 52 to 75. Their counts of 8, 7 and 8 add up to the
            // 23 channels of the list.
            band[ch[i] < 28 ? 0 : ch[i] < 52 ? 1 : 2]++;
        }
        EXPECT_EQ(band[0], 8);
        EXPECT_EQ(band[1], 7);
        EXPECT_EQ(band[2], 8);
    }
}

TEST(DsmChannelWord, ValuesClampingAndIndexBits)
{
    // With 10 bits the word is 512 + value * 341 / 10000, with 11 bits 1024 + value * 682 / 10000.
    // 15000 gives 512 + 511 = 1023, the top of the range; 16000 would give 1057 and is held at
    // 1023, so it cannot spill into the index bits. -29 * 341 is -9889, which divides to 0, while
    // -30 * 341 is -10230 and divides to -1.
    struct Case {
        s16 value;
        u8 index, bits;
        u16 word;
    } cases[] = {
        {0, 0, 10, 512},         {10000, 0, 10, 853},     {-10000, 0, 10, 171},
        {15000, 0, 10, 1023},    {-15000, 0, 10, 1},      {16000, 0, 10, 1023},
        {-16000, 0, 10, 0},      {32767, 0, 10, 1023},    {-32768, 0, 10, 0},
        {0, 0, 11, 1024},        {10000, 0, 11, 1706},    {-10000, 0, 11, 342},
        {15000, 0, 11, 2047},    {-15000, 0, 11, 1},      {20000, 0, 11, 2047},
        {-20000, 0, 11, 0},      {-29, 0, 10, 512},       {-30, 0, 10, 511},  // truncation toward 0
        {-10000, 11, 10, 0x2C00 | 171}, {10000, 11, 11, 0x5800 | 1706},
        {0, 5, 10, 0x1400 | 512},       {0, 7, 11, 0x3800 | 1024},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DSM2_ChannelWord(c.value, c.index, c.bits), c.word)
            << c.value << " ch" << (int)c.index << " " << (int)c.bits << " bits";
}

TEST_F(Dsm, BindPackets)
{
    // The count in byte 11 is held to 6 to 12. The last two bytes are a running sum: the sum in
    // bytes 8 and 9, plus bytes 8 to 13. For DSM2 with 7 channels that is 3F6 + 03 + F6 + 01 + 07
    // + 01 + 00 = 4F8.
    struct Case {
        enum Protocol p;
        u8 nch, telem;
        const char *bytes;
    } cases[] = {
        {PROTOCOL_DSM2, 7, 0, "2B 9D 29 52 2B 9D 29 52 03 F6 01 07 01 00 04 F8"},
        {PROTOCOL_DSM2, 8, 0, "2B 9D 29 52 2B 9D 29 52 03 F6 01 08 02 00 04 FA"},
        {PROTOCOL_DSMX, 7, 0, "2B 9D 29 52 2B 9D 29 52 03 F6 01 07 A2 00 05 99"},
        {PROTOCOL_DSMX, 7, 1, "2B 9D 29 52 2B 9D 29 52 03 F6 01 07 B2 00 05 A9"},
        {PROTOCOL_DSMX, 12, 0, "2B 9D 29 52 2B 9D 29 52 03 F6 01 0C B2 00 05 AE"},
        {PROTOCOL_DSM2, 4, 0, "2B 9D 29 52 2B 9D 29 52 03 F6 01 06 01 00 04 F7"},   // as 6
        {PROTOCOL_DSM2, 16, 0, "2B 9D 29 52 2B 9D 29 52 03 F6 01 0C 02 00 04 FE"},  // as 12
    };
    for (const Case &c : cases) {
        // The builder is given just the buffer; protocol, channel count and identifier come from
        // the state that the start leaves behind.
        start(c.p, c.nch, c.telem);
        u8 pkt[DSM_PACKET_LEN];
        DSM2_BuildBindPacket(pkt);
        EXPECT_EQ(hex(pkt, 16), c.bytes) << ProtocolNames[c.p] << " " << (int)c.nch;
    }
}

TEST_F(Dsm, DataPacketHalvesAndMaps)
{
    // Channels[i] = i * 10 %: DSM2 words 512 + i * 341 / 10 (546, 580, 614, ...),
    // DSMX 1024 + i * 682 / 10 (1092, 1160, 1228, ...), channel index above them.
    struct Case {
        enum Protocol p;
        u8 nch;
        // Slots without a channel hold FF FF. The first word of an upper packet also has its top
        // bit set: channel index 4 is 12 88 in a lower packet and 92 88 in an upper one.
        const char *lower, *upper;  // upper NULL: one packet per frame
    } cases[] = {
        {PROTOCOL_DSM2, 6, "29 52 06 22 16 AA 0A 44 0E 66 02 00 12 88 FF FF", NULL},
        {PROTOCOL_DSMX, 7, "D6 AD 0C 44 2D 55 14 88 25 10 1C CC 35 99 04 00", NULL},
        {PROTOCOL_DSM2, 8, "29 52 06 22 16 AA 0A 44 0E 66 1A CC FF FF FF FF",
         "29 52 92 88 02 00 1E EE FF FF FF FF FF FF FF FF"},
        {PROTOCOL_DSM2, 9, "29 52 0E 66 0A 44 06 22 16 AA 02 00 12 88 1A CC",
         "29 52 9E EE 23 10 FF FF FF FF FF FF FF FF FF FF"},
        {PROTOCOL_DSM2, 10, "29 52 0E 66 0A 44 06 22 16 AA 02 00 12 88 1A CC",
         "29 52 9E EE 23 10 27 32 FF FF FF FF FF FF FF FF"},
        {PROTOCOL_DSMX, 11, "D6 AD 1C CC 14 88 0C 44 2D 55 04 00 25 10 35 99",
         "D6 AD BD DD 46 21 4E 65 56 AA FF FF FF FF FF FF"},
        {PROTOCOL_DSMX, 12, "D6 AD 1C CC 14 88 0C 44 2D 55 04 00 25 10 35 99",
         "D6 AD BD DD 46 21 4E 65 56 AA 5E EE FF FF FF FF"},
    };
    // 1000 is 10 %, so each channel has a value of its own and a word in the wrong slot shows up.
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = (s16)(i * 1000);
    for (const Case &c : cases) {
        start(c.p, c.nch, 0);
        u8 pkt[DSM_PACKET_LEN];
        DSM2_BuildDataPacket(pkt, 0);
        EXPECT_EQ(hex(pkt, 16), c.lower) << ProtocolNames[c.p] << " " << (int)c.nch;
        if (c.upper) {
            DSM2_BuildDataPacket(pkt, 1);
            EXPECT_EQ(hex(pkt, 16), c.upper) << ProtocolNames[c.p] << " " << (int)c.nch;
        }
        // On air over one frame: the lower packet twice, then the upper one twice.
        std::string air = steps(c.nch > 7 ? 9 : 5);  // data set-up, then the frame
        // One set-up step and then send, change channel, send, change channel make 5 steps. Above
        // 7 channels the upper packet needs four more, which makes 9.
        std::string want = on_air(c.lower) + on_air(c.lower);
        if (c.upper)
            want += on_air(c.upper) + on_air(c.upper);
        EXPECT_EQ(packets_of(air), want) << ProtocolNames[c.p] << " " << (int)c.nch;
    }
}

TEST_F(Dsm, Commands)
{
    // A value with no other source in the test, so the identifier query must read it from the
    // model.
    Model.fixed_id = 123456;
    Model.proto_opts[0] = 0;
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_AUTOBIND), 0);
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_NUM_CHANNELS), 12);
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_DEFAULT_CHANNELS), 7);
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_CURRENT_ID), 123456);
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_GET_OPTIONS), PROTO_OPTS(dsm_opts));
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_TELEM_STATE), PROTO_TELEM_OFF);
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_SET_OPTIONS), 0);
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_SET_POWER), 0);
    // Changed without a new start: the telemetry state is read from the model at each query.
    Model.proto_opts[0] = 1;
    EXPECT_EQ(DSM2_Cmds(PROTO_CMD_TELEM_STATE), PROTO_TELEM_ON);
    EXPECT_EQ(PROTOCOL_NumOptions(dsm_opts), 1);
    char buf[8];
    EXPECT_STREQ(PROTOCOL_OptionValueText(dsm_opts, 0, 0, buf), "Off");
    EXPECT_STREQ(PROTOCOL_OptionValueText(dsm_opts, 0, 1, buf), "On");
    // 4 is 1 << 2, the bit of timer 2, which runs the protocol's callback.
    EXPECT_FALSE(CLOCK_TimerEnabled() & 4);  // queries start nothing
}

TEST_F(Dsm, ChipAndDataSetUpRegisters)
{
    // Set before the start, because the chip set-up registers are written during the command
    // itself.
    RADIO_SetWriteHook(record_write);
    start(PROTOCOL_DSMX, 7, 0);
    const char *chip_setup =
        "1D 01 28 02 32 3C 35 14 0D 04 0E 20 06 48 1B 55 1C 05 0F 24 03 3F 12 0A 0C C0 "
        "0F 04 39 01 0F 24 29 00 12 0A 10 4A 29 0F 03 3F 10 4A 1F 04 1E 14 14 02 01 10";
    const char *data_setup = "05 83 29 20 0F 24 29 00 03 0F 10 EA 1F 00 1E 00 03 2F 12 3F "
                             "10 FF 0F 24 29 00 12 0A 10 EA";
    // Flattens the writes into register, value, register, value, so they read like the expected
    // text; 26 writes make 52 bytes. The caller checks the number of writes first, since an index
    // past the end would be undefined.
    auto regs = [](size_t from, size_t to) {
        std::vector<u8> v;
        for (size_t i = from; i < to; i++) {
            EXPECT_EQ(writes[i].chip, CHIP_CYRF6936);
            EXPECT_EQ(writes[i].op, RADIO_WRITE_REG);
            v.push_back(writes[i].reg);
            v.push_back((u8)writes[i].value);
        }
        return hex(v.data(), (int)v.size());
    };
    ASSERT_EQ(writes.size(), 26u);
    EXPECT_EQ(regs(0, 26), hex(unhex(chip_setup).data(), 52));
    // From here the record holds the next step's writes alone.
    writes.clear();
    steps(1);  // state 2: data set-up
    ASSERT_EQ(writes.size(), 15u);
    EXPECT_EQ(regs(0, 15), hex(unhex(data_setup).data(), 30));
    writes.clear();
    // Changed after the set-up has written register 03 as 2F. The running protocol has to notice
    // it by itself, and 03 becomes 2C.
    Model.tx_power = TXPOWER_10mW;
    steps(4);  // a packet pair; after the second one the power register
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(regs(0, 1), "03 2C");
}

// DSMX bind, 7 channels, telemetry off: every line on air, with the delays.
TEST_F(Dsm, DsmxBindThenDataTrace)
{
    start(PROTOCOL_DSMX, 7, 0, PROTO_CMD_BIND);
    EXPECT_EQ(init_out,
              "Preamble: 04 33 33\n"
              "Changed channel to 61\n"
              "Switching to transmit mode\n"
              "Changed channel to 0d\n"
              "CRC: LSB=9d MSB=2b\n"
              "SOPCode: d4 11 7b 52 37 f0 6a 1e\n"
              "DATACode: 4e 57 e6 48 fe 22 94 c6 86 ae 89 5e b1 54 a1 d7 82 c7 90 36 21 9e ff"
              " 17 c9 7a 48 71 aa 4e 2c 3f\n");
    // Counted from the clock value given in SetUp: the bind packet goes out 10000 after the
    // command.
    EXPECT_EQ(CLOCK_Deadline(2), 1000000000u + 10000);
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    EXPECT_EQ(TELEMETRY_Type(), TELEM_DSM);
    const char *sop_row4 = "SOPCode: b0 f1 28 0e dd b3 b5 58\n";
    const char *data_row4 = "DATACode: ba 06 32 0e 16 01 0e c3 8c af ae 97 99 08 68 dc\n";
    const char *sop_row1 = "SOPCode: d4 11 7b 52 37 f0 6a 1e\n";
    const char *data_row1 = "DATACode: 82 c7 90 36 21 9e ff 17 c9 7a 48 71 aa 4e 2c 3f\n";
    const char *pkt = "d6 ad 0c 00 2c 00 14 00 24 00 1c 00 34 00 04 00 \n";
    // Each +delay is the wait after the lines above it. The bind packet is followed by 8500 and
    // 1500, which bring the data set-up 10000 after it. From there the delays 1550, 2460, 1550 and
    // 16440 add up to one 22000 frame.
    std::string expected = std::string("2b 9d 29 52 2b 9d 29 52 03 f6 01 07 a2 00 05 99 \n+8500\n")
        + "Transmit successful\n+1500\n"
        + "Switching to transmit mode\nChanged channel to 33\nCRC: LSB=9d MSB=2b\n" + sop_row4
        + data_row4 + "+10000\n"
        + pkt + "+1550\n"
        + "Transmit successful\nChanged channel to 03\nCRC: LSB=62 MSB=d4\n" + sop_row1
        + data_row1 + "+2460\n"
        + pkt + "+1550\n"
        + "Transmit successful\nChanged channel to 1f\nCRC: LSB=9d MSB=2b\n" + sop_row4
        + data_row4 + "+16440\n"
        + pkt + "+1550\n";
    EXPECT_EQ(steps(8), expected);
    // The binding state ends with the data set-up, the third of these eight steps, and not with
    // the sending of the bind packet.
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(Dsm, Dsm2HopsBetweenTwoChannels)
{
    start(PROTOCOL_DSM2, 6, 0);
    EXPECT_EQ(init_out, "Preamble: 04 33 33\nChanged channel to 61\nSwitching to transmit mode\n");
    // The set-up changes channel once and each of the three packet pairs twice, hence the 7
    // channels expected below.
    std::string air = steps(1 + 4 * 3);
    std::vector<unsigned> chans, seeds;
    // The two hex digits begin 11 characters on, the length of the searched text.
    for (size_t at = air.find("channel to "); at != std::string::npos;
         at = air.find("channel to ", at + 1))
        chans.push_back(std::stoul(air.substr(at + 11, 2), nullptr, 16));
    // In "CRC: LSB=9d MSB=2b" the digits of the MSB begin at offset 16.
    for (size_t at = air.find("CRC: "); at != std::string::npos; at = air.find("CRC: ", at + 1))
        seeds.push_back(std::stoul(air.substr(at + 16, 2), nullptr, 16));
    ASSERT_EQ(chans.size(), 7u);
    EXPECT_NE(chans[0], chans[1]);
    for (size_t i = 0; i < chans.size(); i++) {
        // Entries 0, 2, 4 and 6 must be the first channel and 1, 3 and 5 the second, so the pair
        // is kept across frames and not drawn again.
        EXPECT_EQ(chans[i], chans[i % 2]);
        EXPECT_EQ((chans[i] - 4) % 5, 0u) << chans[i];  // a candidate 4, 9, .. 49
        EXPECT_LE(chans[i], 49u);
        EXPECT_EQ(seeds[i], i % 2 ? 0xD4u : 0x2Bu);  // MSB of crc, ~crc alternating
    }
    // DSM2 takes the code row c mod 5: every candidate is row 4; the bind channel 13 row 3
    EXPECT_NE(air.find("SOPCode: b0 f1 28 0e dd b3 b5 58\n"
                       "DATACode: ba 06 32 0e 16 01 0e c3 8c af ae 97 99 08 68 dc\n"),
              std::string::npos) << air;
    // On the same bind channel 13, DSM2 takes row 13 % 5 = 3 and DSMX row 1, so these codes differ
    // from those in the DSMX bind trace.
    start(PROTOCOL_DSM2, 6, 0, PROTO_CMD_BIND);
    EXPECT_NE(init_out.find("Changed channel to 0d\nCRC: LSB=9d MSB=2b\n"
                            "SOPCode: 88 5a 30 b7 b9 98 54 bf\n"
                            "DATACode: 4e 57 e6 48 fe 22 94 c6 86 ae 89 5e b1 54 a1 d7 c1 40 80 d0"
                            " 54 49 2d 7d e7 49 f8 08 80 26 69 80\n"),
              std::string::npos) << init_out;
    // the same seed gives the same pair
    rand32_seed(1);
    // SetUp gave the same seed ahead of the first start, so the whole trace must come out equal,
    // channels included.
    start(PROTOCOL_DSM2, 6, 0);
    EXPECT_EQ(steps(1 + 4 * 3), air);
}

namespace {
class Dsm2Channels : public TestBase {};
}  // namespace

TEST_F(Dsm2Channels, SecondDiffersUnlessAllCandidatesAreAlike)
{
    // The second case has a single channel that differs, so 60 must be one of the two picked for
    // each seed. In the last two cases no second channel exists; the pick has to end all the same
    // and return the same channel twice.
    struct Case {
        u8 cand[DSM2_CANDIDATES];
        bool alike;
    } cases[] = {
        {{4, 9, 14, 19, 24, 29, 34, 39, 44, 49}, false},  // the emulated scan
        {{7, 7, 7, 7, 7, 7, 7, 60, 7, 7}, false},         // a single other channel
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},           // a scan that found nothing
        {{33, 33, 33, 33, 33, 33, 33, 33, 33, 33}, true},
    };
    for (const Case &c : cases)
        for (u32 seed = 1; seed <= 40; seed++) {
            rand32_seed(seed);
            u8 out[2];
            DSM2_PickChannels(c.cand, out);
            // find returns this end pointer when the value is not there, so both results must come
            // from the candidates.
            const u8 *end = c.cand + DSM2_CANDIDATES;
            EXPECT_NE(std::find(c.cand, end, out[0]), end);
            EXPECT_NE(std::find(c.cand, end, out[1]), end);
            EXPECT_EQ(out[0] == out[1], c.alike) << (int)c.cand[0] << " seed " << seed;
        }
}

TEST_F(Dsm, FrameTimingByChannelsAndTelemetry)
{
    // A frame takes 22000. With up to 7 channels it holds one pair: 1550 + 2460 + 1550 + 16440.
    // Above 7 it holds two pairs of 11000 each. With telemetry the wait is split by listening
    // steps but the total stays: 1550 + 2460 + 1550 + 5040 + 11000 + 400 is 22000 again.
    struct Case {
        u8 nch, telem;
        const char *delays;  // after the data set-up step
    } cases[] = {
        {7, 0, "1550 2460 1550 16440 1550 2460 1550 16440"},
        {8, 0, "1550 2460 1550 5440 1550 2460 1550 5440"},
        {7, 1, "1550 2460 1550 5040 11000 400 1550 2460 1550 5040 11000 400"},
        {12, 1, "1550 2460 1550 5040 400 1550 2460 1550 5040 400"},
    };
    for (const Case &c : cases) {
        start(PROTOCOL_DSMX, c.nch, c.telem);
        steps(1);
        std::string want = c.delays, got;
        // One space between delays, so the number of delays is the spaces plus one.
        int n = (int)std::count(want.begin(), want.end(), ' ') + 1;
        std::string air = steps(n);
        // A plus sign occurs just before a delay, so the digits run from there to the end of the
        // line.
        for (size_t at = air.find('+'); at != std::string::npos; at = air.find('+', at + 1))
            got += (got.empty() ? "" : " ") + air.substr(at + 1, air.find('\n', at) - at - 1);
        EXPECT_EQ(got, want) << (int)c.nch << " telemetry " << (int)c.telem;
    }
}

TEST_F(Dsm, TelemetryWindowSwitchesToReceive)
{
    RADIO_SetWriteHook(record_write);
    start(PROTOCOL_DSM2, 7, 1);
    // Set-up, send, change channel, send: the next step is the one that opens the listening
    // window.
    steps(4);
    writes.clear();
    std::string air = steps(1);  // after the second send of the pair
    EXPECT_NE(air.find("Switching to receive mode\n"), std::string::npos) << air;
    // The receiver listens on the channel of the packet just sent; the hop waits until the window
    // is over.
    EXPECT_EQ(air.find("Changed channel"), std::string::npos) << air;
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].reg, 0x07);
    EXPECT_EQ(writes[1].value, 0x80u);
    EXPECT_EQ(writes[2].reg, 0x05);
    EXPECT_EQ(writes[2].value, 0x87u);
    writes.clear();
    air = steps(1);  // state 7, one pair per frame: the receiver is re-armed
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_EQ(air, "+11000\n");
    air = steps(1);  // state 12: back to transmit, next channel
    // Position 0 means that the switch back to transmit is the first thing printed and the channel
    // change follows it.
    EXPECT_EQ(air.find("Switching to transmit mode\nChanged channel"), 0u) << air;
}

TEST_F(Dsm, ReceivedPacketIsHeardOnlyInTheListeningStep)
{
    std::vector<u8> rpm = unhex("7E 00 0B B8 04 D2 00 D4 00 00 00 00 00 00 00 00");
    start(PROTOCOL_DSMX, 12, 0);
    ASSERT_TRUE(CYRF_QueueReceivedPacket(rpm.data()));
    // One set-up step, then two frames of two pairs with four steps each.
    steps(1 + 8 * 2);  // two frames with telemetry off: nothing is read
    EXPECT_EQ(Telemetry.dsm.rpm, 0);
    // Bit 02 of register 07 stays set while a packet waits and is clear once it has been read, as
    // checked further down.
    EXPECT_TRUE(CYRF_ReadRegister(0x07) & 0x02) << "still queued";

    Model.proto_opts[0] = 1;  // read live: the next pair is followed by listening
    // Send, change channel, send, switch to receive. The packet is still unread here, since
    // opening the window does not read it.
    steps(4);                 // lower pair sent, then the switch to receive
    EXPECT_EQ(Telemetry.dsm.rpm, 0);
    steps(1);  // the listening step of the lower half
    EXPECT_EQ(Telemetry.dsm.rpm, 20000);
    EXPECT_EQ(Telemetry.dsm.volt[0], 123);
    EXPECT_EQ(Telemetry.dsm.temp, 100);
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_DSM_RPM));
    EXPECT_FALSE(TELEMETRY_IsUpdated(TELEM_DSM_FADESA));
    EXPECT_FALSE(CYRF_ReadRegister(0x07) & 0x02);
    // the upper half follows with its own packet, rebuilt over the received bytes
    std::string air = steps(1);
    EXPECT_EQ(packets_of(air), on_air("D6 AD BC 00 44 00 4C 00 54 00 5C 00 FF FF FF FF"));
}

// Goes through the protocol manager and lets time run, where the Dsm tests call the protocol and
// its timer directly.
class DsmManager : public RadioTest {};

TEST_F(DsmManager, StartsWithoutBindAndBindsOnRequest)
{
    for (enum Protocol p : {PROTOCOL_DSM2, PROTOCOL_DSMX}) {
        Model.protocol = p;
        Model.num_channels = 8;
        Capture();
        PROTOCOL_Init(0);
        EXPECT_TRUE(CLOCK_TimerEnabled() & 4);
        EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
        EXPECT_EQ(PROTOCOL_NumChannels(), 12);
        EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 7);
        EXPECT_EQ(PROTOCOL_GetTelemetryState(), 0);
        EXPECT_EQ(PROTOCOL_GetOptions(), dsm_opts);
        // One short of the 10000 at which the data set-up is due, so what has been printed so far
        // comes from the start alone.
        RunMs(9999);
        std::string before = Output();
        EXPECT_EQ(before.find("Changed channel to 0d"), std::string::npos) << before;
        Capture();
        RunMs(1);  // the data set-up 10000 after the start
        EXPECT_NE(Output().find("Switching to transmit mode\nChanged channel"), std::string::npos);

        Capture();
        PROTOCOL_BindPressed();  // the model page's Bind button
        std::string bind = Output();
        EXPECT_NE(bind.find("Changed channel to 0d\nCRC: LSB=9d MSB=2b\n"), std::string::npos)
            << bind;
        EXPECT_GT(PROTOCOL_Binding(), 0u);
        Capture();
        // The bind packet is due 10000 after the button; its 01 08 carries the 8 channels of the
        // model.
        RunMs(10000);
        EXPECT_NE(Output().find("2b 9d 29 52 2b 9d 29 52 03 f6 01 08 "), std::string::npos);
        // 8500 and 1500 after the bind packet comes the data set-up, which ends the binding.
        RunMs(10000);
        EXPECT_EQ(PROTOCOL_Binding(), 0u);  // cleared at the switch to data codes
        // Stops timer 2, so the second protocol of the loop begins from a stopped state like the
        // first.
        PROTOCOL_DeInit();
        EXPECT_FALSE(CLOCK_TimerEnabled() & 4);
    }
}

// Checks all 48 flags both ways, so a flag set without need fails as well as a missing one. Value
// 39 is bit 7 of byte 4.
void expect_updated(const std::vector<int> &want)
{
    for (int n = 0; n < 48; n++) {
        bool set = Telemetry.updated[n / 8] & (1 << (n % 8));
        bool expect = std::find(want.begin(), want.end(), n) != want.end();
        EXPECT_EQ(set, expect) << "value " << n;
    }
}

void parse(const char *text)
{
    std::vector<u8> v = unhex(text);
    ASSERT_EQ(v.size(), 16u);
    // The vector from unhex may own spare room after push_back, and a read past the end could land
    // there unnoticed.
    std::vector<u8> exact(v);  // exactly 16 bytes on the heap: an overread is caught
    DSM2_ParseTelemetry(exact.data());
}

TEST_F(Dsm, TelemetryFlightLog)
{
    for (const char *type : {"7F", "FF"}) {
        // Cleared for each type, so the values and flags left by 7F cannot pass for those of FF.
        memset(&Telemetry, 0, sizeof(Telemetry));
        parse((std::string(type) + " 00 00 05 01 00 00 FF 00 00 00 12 FF FF 01 F4").c_str());
        // Counts are two bytes, high byte first, starting at byte 2: 00 05 is 5, 01 00 is 256 and
        // is held at 255.
        EXPECT_EQ(Telemetry.dsm.fades[0], 5);
        EXPECT_EQ(Telemetry.dsm.fades[1], 255);  // 256 limited
        EXPECT_EQ(Telemetry.dsm.fades[2], 255);
        EXPECT_EQ(Telemetry.dsm.fades[3], 0);
        EXPECT_EQ(Telemetry.dsm.frameloss, 18);
        EXPECT_EQ(Telemetry.dsm.holds, 255);
        EXPECT_EQ(Telemetry.dsm.volt[1], 50);  // (500 + 5) / 10
        EXPECT_EQ(Telemetry.dsm.volt[0], 0);
        expect_updated({1, 2, 3, 4, 5, 6, 8});
    }
}

TEST_F(Dsm, TelemetryRpmVoltTemp)
{
    // The rpm is 60000000 / period: 3000 gives 20000 and 200 gives 300000, held at 65535. Periods
    // under 200 and FFFF give 0. Voltage is rounded to tenths, (1234 + 5) / 10 = 123, without
    // wrapping at FFFF. Fahrenheit becomes Celsius truncated toward 0, so 0 F is -17, and a result
    // outside -100 to 500 is stored as 0.
    struct Case {
        const char *pkt;
        u16 rpm, volt;
        s16 temp;
    } cases[] = {
        {"7E 00 0B B8 04 D2 00 D4 00 00 00 00 00 00 00 00", 20000, 123, 100},  // 212 F
        {"FE 00 00 96 00 00 FF D8 00 00 00 00 00 00 00 00", 0, 0, -40},        // rpm 150
        {"7E 00 FF FF 00 01 03 E8 00 00 00 00 00 00 00 00", 0, 0, 0},    // 1000 F: > 500 C
        {"7E 00 00 C8 00 00 FF 38 00 00 00 00 00 00 00 00", 65535, 0, 0},  // -200 F: < -100
        {"7E 00 03 94 FF FF 00 20 00 00 00 00 00 00 00 00", 65502, 6554, 0},  // 916, 32 F
        {"7E 00 00 C7 00 0E 00 00 00 00 00 00 00 00 00 00", 0, 1, -17},  // 199
        {"7E 00 FF FE 00 04 03 A4 00 00 00 00 00 00 00 00", 915, 0, 500},  // 932 F: the top
        {"7E 00 0B B8 00 00 03 A6 00 00 00 00 00 00 00 00", 20000, 0, 0},  // 934 F: 501 C
        {"7E 00 0B B8 00 00 FF 6B 00 00 00 00 00 00 00 00", 20000, 0, -100},  // -149 F
        {"7E 00 0B B8 00 00 FF 6A 00 00 00 00 00 00 00 00", 20000, 0, 0},  // -150 F: -101 C
    };
    for (const auto &c : cases) {
        memset(&Telemetry, 0, sizeof(Telemetry));
        parse(c.pkt);
        EXPECT_EQ(Telemetry.dsm.rpm, c.rpm) << c.pkt;
        EXPECT_EQ(Telemetry.dsm.volt[0], c.volt) << c.pkt;
        EXPECT_EQ(Telemetry.dsm.temp, c.temp) << c.pkt;
        // A value outside its range is stored as 0 and still marked as updated.
        expect_updated({7, 9, 10});
    }
}

TEST_F(Dsm, TelemetryGps)
{
    // Numbers are decimal digits packed two to a byte, low byte first: 08 01 is 108 and 59 45 13
    // is 13:45:59.
    parse("17 00 08 01 00 59 45 13 00 01 00 00 00 00 00 00");  // speed, time, altitude high
    EXPECT_EQ(Telemetry.gps.velocity, 5556);                  // 108 * 5556 / 108
    EXPECT_EQ(Telemetry.gps.time, TELEM_GPS_TIME_PACK(0, 0, 0, 13, 45, 59));
    // Packet 17 brings just the high part of the altitude. It is held back, with no flag set,
    // until packet 16 supplies the rest.
    EXPECT_EQ(Telemetry.gps.altitude, 0);
    expect_updated({39, 40});
    parse("16 00 34 12 34 12 36 47 00 50 15 22 00 00 00 05");
    EXPECT_EQ(Telemetry.gps.altitude, 1000000 + 123400);  // 1234 * 100 on 1 * 1000000
    // 47 degrees and 36.1234 minutes, in thousandths of a second of arc: a hundredth of a minute
    // is 600 and a ten-thousandth is 6.
    EXPECT_EQ(Telemetry.gps.latitude, 47 * 3600000 + 36 * 60000 + 12 * 600 + 34 * 6);
    // The last byte holds the flags: 1 for north, 2 for east and 4 for 100 degrees more. 05 is
    // north and west with 22 raised to 122; 02 is south and east with 22 as it stands.
    EXPECT_EQ(Telemetry.gps.longitude, -(360000000 + 22 * 3600000 + 15 * 60000 + 50 * 600));
    // Flags add up here, because nothing clears them between the packets.
    expect_updated({36, 37, 38, 39, 40});
    parse("16 00 34 12 34 12 36 47 00 50 15 22 00 00 00 02");  // south, east, under 100 deg
    EXPECT_EQ(Telemetry.gps.altitude, 1123400);                // a repeat does not add up
    EXPECT_EQ(Telemetry.gps.latitude, -171367404);
    EXPECT_EQ(Telemetry.gps.longitude, 80130000);
}

TEST_F(Dsm, TelemetryUnknownTypesChangeNothing)
{
    // Leaves values other than zero behind, so an unknown packet that cleared them would be
    // noticed too.
    parse("7E 00 0B B8 04 D2 00 D4 00 00 00 00 00 00 00 00");
    struct Telemetry before;  // a byte copy: a struct copy need not copy the padding
    memcpy(&before, &Telemetry, sizeof(before));
    // Several of these lie right next to a known type: 15 and 18 around 16 and 17, 7D and 80
    // around 7E and 7F, FD below FE.
    for (const char *type : {"00", "15", "18", "7D", "80", "FD", "EE"}) {
        parse((std::string(type) + " 12 34 56 78 9A BC DE F0 12 34 56 78 9A BC DE").c_str());
        EXPECT_EQ(memcmp(&before, &Telemetry, sizeof(Telemetry)), 0) << type;
    }
}

TEST_F(Dsm, TelemetryAnyBytesGiveDefinedValues)
{
    // A set seed, so a failing packet comes up again at the same i.
    rand32_seed(7);
    for (int i = 0; i < 20000; i++) {
        std::vector<u8> pkt(16);
        for (u8 &b : pkt)
            b = (u8)rand32();
        static const u8 types[] = {0x7F, 0xFF, 0x7E, 0xFE, 0x16, 0x17};
        // Random first bytes would seldom hit a known type, so each odd i takes one in turn: i = 1
        // gives 7F, 3 gives FF, 11 gives 17 and 13 gives 7F again.
        if (i & 1)
            pkt[0] = types[(i >> 1) % 6];
        DSM2_ParseTelemetry(pkt.data());
        // Seconds, minutes and hours fill bits 0 to 16 and the date lies above them. Bytes that
        // are no valid digits must not spill over into it.
        ASSERT_EQ(Telemetry.gps.time >> 17, 0u);  // the date stays 0
        ASSERT_GE(Telemetry.dsm.temp, -100);
        ASSERT_LE(Telemetry.dsm.temp, 500);
    }
}

}  // namespace
