// The emulated radio chips, the pulse output and the module wiring.
#include "tests/support/radio_fixture.h"
#include <functional>
#include <string.h>

using RadioChips = RadioTest;

// Each row runs one driver call and gives the whole text it may print, so a stray extra line fails
// as surely as a missing one, and rows with an empty string prove that the call stays silent. Rows
// share the chips' state and run in table order.
TEST_F(RadioChips, PrintExactlyTheirLines)
{
    // These arrays are static so that the captureless lambdas below can name them; a plain local
    // would not compile there. The code printers go from the last byte to the first: this array
    // ends in CC, 91, so its line starts "91 cc".
    static const u8 sop[8] = {0x3C, 0x37, 0xCC, 0x91, 0xE2, 0xF8, 0xCC, 0x91};
    static const u8 code16[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Packet printers keep the array order, unlike the code printers. The expected lines differ by
    // chip in their prefix and in whether a space precedes or follows each byte.
    static const u8 pkt[4] = {0x0a, 0xff, 0x00, 0x7b};
    // The zero ends the list and is not printed.
    static const u16 ppm[] = {1500, 1100, 0};
    // A value under 1000 shows the zero padding to four digits: 700 prints as 0700.
    static const u16 ppm_short[] = {700, 0};
    struct Case {
        std::function<void()> op;
        const char *out;
    } cases[] = {
        {[] { CYRF_ConfigSOPCode(sop); }, "SOPCode: 91 cc f8 e2 91 cc 37 3c\n"},
        {[] { CYRF_ConfigDataCode(code16, 16); },
         "DATACode: 10 0f 0e 0d 0c 0b 0a 09 08 07 06 05 04 03 02 01\n"},
        {[] { CYRF_ConfigDataCode(code16, 8); }, "DATACode: 08 07 06 05 04 03 02 01\n"},
        {[] { CYRF_ConfigRxTx(1); }, "Switching to transmit mode\n"},
        {[] { CYRF_ConfigRxTx(0); }, "Switching to receive mode\n"},
        {[] { CYRF_ConfigRFChannel(0x0c); }, "Changed channel to 0c\n"},
        {[] { CYRF_ConfigCRCSeed(0x7381); }, "CRC: LSB=81 MSB=73\n"},
        {[] { CYRF_WritePreamble(0xAB333304); }, "Preamble: 04 33 33\n"},
        {[] { CYRF_SetPower(TXPOWER_150mW); }, "Set Tx Power to 150mW\n"},
        {[] { CYRF_SetPower(0); }, "Set Tx Power to 100uW\n"},
        {[] { CYRF_SetPower(200); }, "Set Tx Power to 150mW\n"},  // never an index past the table
        {[] { CYRF_WriteDataPacketLen(pkt, 4); }, "0a ff 00 7b \n"},
        {[] { CYRF_WriteDataPacket(code16); },
         "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 \n"},
        {[] { CYRF_ReadRegister(0x04); CYRF_ReadRegister(0x04); },
         "Transmit successful\nTransmit successful\n"},
        {[] { EXPECT_EQ(CYRF_ReadRegister(0x07), 0); }, ""},
        {[] { CYRF_WriteRegister(0x03, 0x0F); CYRF_Reset(); }, ""},
        {[] { A7105_WriteData(pkt, 4, 0x8c); }, "8c: 0a ff 00 7b\n"},
        {[] { A7105_SetPower(TXPOWER_10mW); }, "Set Tx Power to 10mW\n"},
        {[] { A7105_SetPower(-3); }, "Set Tx Power to 100uW\n"},
        {[] { A7105_WriteReg(0x00, 0x00); A7105_Strobe(0xA0); A7105_WriteID(1); }, ""},
        {[] { CC2500_WriteData(pkt, 4); }, " 0a ff 00 7b\n"},
        {[] { CC2500_WriteReg(1, 2); CC2500_Strobe(0x36); }, ""},
        {[] { NRF24L01_WriteReg(0x05, 0x2e); NRF24L01_WritePayload(pkt, 4); }, "2e: 0a ff 00 7b\n"},
        {[] {  // only payloads print
             NRF24L01_WriteReg(0x00, 0x0e);
             NRF24L01_WriteRegisterMulti(0x10, pkt, 4);
             NRF24L01_FlushTx();
             NRF24L01_SetPower(3);
             NRF24L01_SetBitrate(0);
             NRF24L01_Activate(0x53);
             NRF24L01_ReadReg(0x07);
         },
         ""},
        {[] { PPM_Enable(400, ppm); }, "PPM: low=400 1500 1100 \n"},
        {[] { PPM_Enable(300, ppm_short); }, "PPM: low=300 0700 \n"},
    };
    // Capture() comes before the call so that Output() holds this row's text alone.
    for (const auto &c : cases) {
        Capture();
        c.op();
        EXPECT_EQ(Output(), c.out);
    }
}

// RADIO_FormatHex applies the caller's format to each byte and appends to what the buffer already
// holds, so the buffer must be a terminated string before the call. The last argument set to 1
// walks the bytes backwards.
TEST(RadioFormatHex, LongLinesAreCutAndStayTerminated)
{
    static const u8 data[4] = {0x0a, 0xff, 0x00, 0x7b};
    // Four bytes need 12 characters, but 8 leaves room for 7 and the terminator. The cut falls
    // inside the third item, after its leading space.
    char small[8] = "";
    RADIO_FormatHex(small, sizeof(small), " %02x", data, 4, 0);
    EXPECT_STREQ(small, " 0a ff ");
    // The "x:" must survive in front of the bytes, which shows that the call appends.
    char rev[32] = "x:";
    EXPECT_STREQ(RADIO_FormatHex(rev, sizeof(rev), "%02x ", data, 4, 1), "x:7b 00 ff 0a ");
    char other[32] = "";
    EXPECT_STREQ(RADIO_FormatHex(other, sizeof(other), "%02X,", data, 2, 0), "0A,FF,");
}

TEST_F(RadioChips, ReadsAnswerTheEmulatedValues)
{
    EXPECT_EQ(CYRF_ReadRegister(0x04) & 0x02, 0x02);  // what the protocols poll for
    // Filled with ones so that the three trailing zeros of the expected answer prove they were
    // written.
    u8 mfg[6] = {1, 1, 1, 1, 1, 1};
    CYRF_GetMfgData(mfg);
    const u8 expect[6] = {0xF8, 0xA4, 0x79, 0x00, 0x00, 0x00};
    EXPECT_EQ(memcmp(mfg, expect, 6), 0);

    u8 buf[16];
    memset(buf, 0x55, sizeof(buf));
    CYRF_ReadDataPacket(buf);
    A7105_ReadData(buf, 16);
    NRF24L01_ReadPayload(buf, 16);
    EXPECT_EQ(buf[0], 0x55);  // received data keeps the buffer's contents
    EXPECT_EQ(buf[15], 0x55);
    CC2500_ReadData(buf, 10);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[9], 0);
    EXPECT_EQ(buf[10], 0x55);  // only length bytes are zeroed
    EXPECT_EQ(A7105_ReadReg(0x00), 0);
    EXPECT_EQ(CC2500_ReadReg(0x35), 0);
    EXPECT_EQ(NRF24L01_ReadReg(0x07), 0);
    EXPECT_EQ(CYRF_MaxPower(), 0);
}

// All five packets are queued before the first is read, so the loop also checks first in, first
// out. The status depends on length: 1 to 7 bytes give 0x0A, from 8 bytes 0x10 is added, and at 16
// bytes 0x20 as well.
TEST_F(RadioChips, ReceiveRegistersFollowTheOldestQueuedPacket)
{
    // 0x07 as a real chip sets it once a packet is in whole; 0x09 and 0x0A its length.
    struct Case {
        u8 len, status;
    } cases[] = {{1, 0x0A}, {7, 0x0A}, {8, 0x1A}, {15, 0x1A}, {16, 0x3A}};
    u8 bytes[16];
    // Each byte encodes its own index, so the last byte of a 7-byte packet must be A6.
    for (int i = 0; i < 16; i++)
        bytes[i] = (u8)(0xA0 + i);
    for (const auto &c : cases)
        ASSERT_TRUE(CYRF_QueueReceivedPacketLen(bytes, c.len));
    for (const auto &c : cases) {
        // The three registers are read before the data because reading them leaves the packet
        // queued, while CYRF_ReadDataPacket removes it and moves them on to the next one.
        EXPECT_EQ(CYRF_ReadRegister(0x07), c.status) << (int)c.len;
        EXPECT_EQ(CYRF_ReadRegister(0x09), c.len);
        EXPECT_EQ(CYRF_ReadRegister(0x0A), c.len);
        u8 got[16];
        memset(got, 0x55, sizeof(got));
        CYRF_ReadDataPacket(got);
        EXPECT_EQ(got[c.len - 1], 0xA0 + c.len - 1) << (int)c.len;
        // A 16-byte packet fills the buffer, so there is no byte after it to look at.
        if (c.len < 16) {
            EXPECT_EQ(got[c.len], 0x55) << "past the packet: unchanged";
        }
    }
    for (u8 reg : {0x07, 0x09, 0x0A})
        EXPECT_EQ(CYRF_ReadRegister(reg), 0) << "empty queue";
    // Lengths from 1 to 16 are accepted; 0 and 17 lie just outside.
    EXPECT_FALSE(CYRF_QueueReceivedPacketLen(bytes, 0));
    EXPECT_FALSE(CYRF_QueueReceivedPacketLen(bytes, 17));
    EXPECT_EQ(CYRF_ReadRegister(0x07), 0) << "nothing queued by a bad length";
}

// The search is a plain series: start at the minimum, add the spacing, and put 0 in the slots left
// once the maximum is passed. With 5 channels, spacing 30 and limits 0 to 200, the limits become 4
// and 80, giving 4, 34, 64; the next, 94, is too high, so two zeros follow. Spacing 0 repeats the
// minimum.
TEST_F(RadioChips, FindBestChannelsAsEmulated)
{
    struct Case {
        u8 count, spacing, lo, hi;
        std::vector<int> expect;
    } cases[] = {
        {3, 4, 4, 80, {4, 8, 12}},                           // DEVO
        {10, 5, 3, 75, {4, 9, 14, 19, 24, 29, 34, 39, 44, 49}},  // DSM2: min raised to 4
        {5, 30, 0, 200, {4, 34, 64, 0, 0}},                  // max lowered to 80
        {4, 10, 70, 80, {70, 80, 0, 0}},                     // last one exactly at max
        {3, 0, 9, 12, {9, 9, 9}},
    };
    for (const auto &c : cases) {
        // Must stay larger than the biggest count, 10, because the element just after the results
        // is checked too.
        u8 ch[16];
        memset(ch, 0xEE, sizeof(ch));
        CYRF_FindBestChannels(ch, c.count, c.spacing, c.lo, c.hi);
        std::vector<int> got(ch, ch + c.count);
        EXPECT_EQ(got, c.expect) << "count " << (int)c.count << " spacing " << (int)c.spacing;
        EXPECT_EQ(ch[c.count], 0xEE);  // nothing past count
    }
}

// The hook puts the calls of all four chips into one list in call order. RegWrites picks out one
// chip's plain register writes, so strobes, identifiers, multi-byte writes and parameters are
// checked by their index in the list.
TEST_F(RadioChips, RegisterWritesReachTheHookInOrder)
{
    static const u8 addr[5] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
    CYRF_WriteRegister(0x1D, 0x39);
    A7105_WriteReg(0x0B, 0x19);
    A7105_Strobe(0xE0);
    A7105_WriteID(0x5475c52a);
    CC2500_WriteReg(0x02, 0x06);
    NRF24L01_WriteReg(0x00, 0x0E);
    NRF24L01_WriteRegisterMulti(0x10, addr, 5);
    NRF24L01_SetBitrate(1);
    CYRF_WriteRegister(0x03, 0x0F);
    // An assertion that stops the test, since the indexing below would run past a shorter list.
    ASSERT_EQ(writes.size(), 9u);
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "1d 39; 03 0f");
    EXPECT_EQ(RegWrites(CHIP_A7105), "0b 19");
    EXPECT_EQ(RegWrites(CHIP_CC2500), "02 06");
    EXPECT_EQ(RegWrites(CHIP_NRF24L01), "00 0e");
    EXPECT_EQ(writes[2].op, RADIO_STROBE);
    EXPECT_EQ(writes[2].reg, 0xE0);
    EXPECT_EQ(writes[3].op, RADIO_WRITE_ID);
    EXPECT_EQ(writes[3].value, 0x5475c52au);
    EXPECT_EQ(writes[6].op, RADIO_WRITE_MULTI);
    EXPECT_EQ(writes[6].data, std::vector<u8>(addr, addr + 5));
    EXPECT_EQ(writes[7].op, RADIO_SET_PARAM);
    EXPECT_EQ(writes[7].reg, RADIO_PARAM_BITRATE);
}

using ModuleWiring = RadioTest;

TEST_F(ModuleWiring, DefaultsWireOnlyTheCyrfWithPowerAmp)
{
    // A junk fill, so the zeros expected for the other modules show that MCU_InitModules clears
    // them.
    memset(&Transmitter.module_enable, 0x5A, sizeof(Transmitter.module_enable));
    MCU_InitModules();
    EXPECT_EQ(Transmitter.module_enable[MODULE_CYRF6936].port, PORT_B);
    // The pin is kept as a bit mask: 1 << 12 is 0x1000, pin B12.
    EXPECT_EQ(Transmitter.module_enable[MODULE_CYRF6936].pin, 0x1000);
    for (int m = MODULE_A7105; m <= MODULE_NRF24L01; m++) {
        EXPECT_EQ(Transmitter.module_enable[m].port, 0u);
        EXPECT_EQ(Transmitter.module_enable[m].pin, 0);
    }
    EXPECT_EQ(Transmitter.module_poweramp, 1);
}

// The letter is handled first and the number second, each in either case of letter. An unknown
// letter changes nothing, while a bad number leaves the new port beside the old pin mask.
TEST_F(ModuleWiring, SetPinParsesAndRefuses)
{
    struct Case {
        const char *text;
        u8 ok;
        u32 port;
        u16 pin;
        const char *name;
    } cases[] = {
        {"b12", 1, PORT_B, 0x1000, "B12"},
        {"A0", 1, PORT_A, 0x0001, "A0"},
        {"g15", 1, PORT_G, 0x8000, "G15"},
        {"F3", 1, PORT_F, 0x0008, "F3"},
        {"none", 1, 0, 0, "None"},
        {"NONE", 1, 0, 0, "None"},
        {"X3", 0, 0x1234, 0x0040, "None"},  // unchanged
        {"", 0, 0x1234, 0x0040, "None"},
        {"C16", 0, PORT_C, 0x0040, "None"},   // port stored, pin refused
        {"D-1", 0, PORT_D, 0x0040, "None"},   // never a negative shift
        {"E99999999999", 0, PORT_E, 0x0040, "None"},
    };
    for (const auto &c : cases) {
        // Starting values that no accepted row produces, so a field left alone can be told from
        // one that was written.
        struct mcu_pin p = {0x1234, 0x0040};
        EXPECT_EQ(MCU_SetPin(&p, c.text), c.ok) << c.text;
        EXPECT_EQ(p.port, c.port) << c.text;
        EXPECT_EQ(p.pin, c.pin) << c.text;
        char buf[8];
        // The name is compared only for accepted text, as a round trip: "b12" comes back as "B12".
        if (c.ok) {
            EXPECT_STREQ(MCU_GetPinName(buf, &p), c.name) << c.text;
        }
    }
}

TEST_F(ModuleWiring, PinNameOfOddRecordsIsNone)
{
    // A name needs a known port and exactly one pin bit. The rows break this in turn: nothing set,
    // no bit, two bits (0x1001), and a port value that matches no letter.
    struct mcu_pin odd[] = {{0, 0}, {PORT_B, 0}, {PORT_B, 0x1001}, {0x12345678, 0x1000}};
    for (const auto &p : odd) {
        char buf[8];
        EXPECT_STREQ(MCU_GetPinName(buf, &p), "None");
    }
}

// What is printed depends on which record the pointer refers to, not on the text: the same "b12"
// names a different chip for each of the first three slots and prints nothing for the fourth. The
// text is echoed as typed, in lower case.
TEST_F(ModuleWiring, SetPinPrintsTheWiringOfTheFirstThreeModules)
{
    const char *expect[NUM_TX_MODULES] = {
        "Set CYRF6936 Enable: b12 port: bbbbbbbb pin: 1000\n",
        "Set A7105 Enable: b12 port: bbbbbbbb pin: 1000\n",
        "Set CC2500 Enable: b12 port: bbbbbbbb pin: 1000\n",
        "",
    };
    for (int m = 0; m < NUM_TX_MODULES; m++) {
        Capture();
        MCU_SetPin(&Transmitter.module_enable[m], "b12");
        EXPECT_EQ(Output(), expect[m]);
    }
    // A record outside Transmitter prints nothing even for a valid pin, and "None" prints nothing
    // even for a slot that does report its pins. One capture covers both calls.
    struct mcu_pin other = {0, 0};
    Capture();
    MCU_SetPin(&other, "A1");
    MCU_SetPin(&Transmitter.module_enable[0], "None");
    EXPECT_EQ(Output(), "");
}
