// J6Pro on the test clock: the bind handshake (announce, listen, the receiver's answer
// through the emulated chip's receive queue, six confirmations), the data cycle over
// channels 08 0d 12, the codes from the identifier and the data packet, with bytes
// worked out by hand from the layouts and the emulated chip's F8 A4 79 00 00 00.
#include "core/clock.h"
#include "core/model.h"
#include "host/radio_script.h"
#include "protocol/interface.h"
#include "protocol/j6pro.h"
#include "protocol/protocol.h"
#include "tests/support/headless.h"
#include "tests/support/radio_fixture.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {
// Runs J6Pro on a simulated clock against an emulated radio chip and compares the chip's printed
// log with expected text, down to a single unit of time. The strings here are the pieces from
// which the tests put that log together. SetUp() leaves the protocol started without a bind, so a
// test can run straight into the data cycle or call bind() to enter the handshake. Answers are
// queued with SCRIPT_RunRadio() and are read when a listening period ends. The last test plays the
// same exchange through the headless program.
const char *const ANSWER = "03 00 00 f8 a4 79 00 00 00 00 00 00 00 00 00";
const char *const CONFIRM = "05 00 00 f8 a4 79 00 00 00 00 00 00 00 00 00 \n";
const char *const ANNOUNCE = "Changed channel to 52\nSwitching to transmit mode\n"
                             "01 01 56 f8 a4 79 00 00 00 \n";
const char *const LISTEN = "Transmit successful\nChanged channel to 53\n"
                           "Switching to receive mode\n";
const char *const BIND_SETUP = "Changed channel to 52\nSOPCode: 49 c0 b1 df 49 c1 df 62\n"
                               "CRC: LSB=00 MSB=00\nChanged channel to 52\n";
const char *const CODES = "SOPCode: 2a b1 8f d2 2a b0 64 ef\nCRC: LSB=a4 MSB=79\n";
// 100 %, -100 %, 0, 50 %, the 16-bit extremes, 12.34 %, -0.19 % (0 after truncation),
// then slots 9..12, which carry 0xFF whatever they hold.
const s16 test_channels[NUM_OUT_CHANNELS] = {10000, -10000, 0, 5000, -32768, 32767,
                                              1234, -19, 100, 200, 300, 400};
// Bytes 1 to 8 hold the low eight bits of the slots, and bytes 13 and 14 their top two bits, slot
// 1 lowest. 12.34 % gives 512 + 63 = 575 (0x23f), so byte 7 is 3f. The top bits of slots 1 to 4
// are 3, 0, 2, 3, which pack to 3 + 32 + 192 = 0xe3.
const char *const DATA = "aa ff 00 00 00 00 ff 3f 00 ff ff ff ff e3 ac 00 \n";

std::string send_on(const char *channel)
{
    return std::string("Changed channel to ") + channel + "\nSwitching to transmit mode\n" +
           DATA;
}

class J6Pro : public RadioTest {
protected:
    void SetUp() override
    {
        RadioTest::SetUp();
        Model.protocol = PROTOCOL_J6PRO;
        PROTOCOL_Load();
        Model.tx_power = TXPOWER_10mW;
        memcpy(Channels, test_channels, sizeof(Channels));
        Capture();
        PROTOCOL_Init(1);
        // Ends the capture and throws away the start-up log, so that a test sees only what it
        // causes itself. The first data packet is still 2400 away at this point.
        Output();
    }
    std::string bind()
    {
        ClearWrites();
        Capture();
        PROTOCOL_Bind();
        return Output();
    }
    std::string run(u32 ms)
    {
        Capture();
        RunMs(ms);
        return Output();
    }
    // From a bind to the end of its first listening period (the answer is read then).
    std::string to_answer()
    {
        bind();
        // 2400 to the first announcement, 3000 to the start of listening and 30000 until the queue
        // is read. The log of bind() itself is dropped.
        return run(2400 + 3000 + 30000);
    }
};
}  // namespace

TEST_F(J6Pro, BindWithoutAnswerKeepsAnnouncing)
{
    EXPECT_EQ(bind(), "DATACode: 6f be 32 01 db f1 2b 01 e3 5c fa 02 97 93 f9 02\n"
                      "Preamble: 33 33 02\n");
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "28 02; 32 3c; 35 14; 1c 05; 1b 55; 0d 04; 0e 20; "
                                        "0c c0; 0f 25; 03 05; 06 8a; 03 2c; 12 0e; 10 ee; "
                                        "1f 00; 1e 00");
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
    ClearWrites();
    // Running to one unit before an event and then one more pins its exact time; the other tests
    // here use the same pattern.
    EXPECT_EQ(run(2399), "");
    EXPECT_EQ(run(1), std::string(BIND_SETUP) + ANNOUNCE);
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "03 2f; 06 4a; 05 83; 0f 25; 02 40; 0f 25");
    ClearWrites();
    EXPECT_EQ(run(2999), "");
    EXPECT_EQ(run(1), LISTEN);
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "06 4a; 05 83");
    // Nothing heard in 30000: announce again 500 later, and so on without end.
    EXPECT_EQ(run(30000), "");
    EXPECT_EQ(run(499), "");
    EXPECT_EQ(run(1), ANNOUNCE);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(run(33500), std::string(LISTEN) + ANNOUNCE);
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
}

TEST_F(J6Pro, AnswerGivesSixConfirmationsThenData)
{
    bind();
    SCRIPT_RunRadio(ANSWER);
    // Stops one unit before the end of the listening period: the answer has been queued since the
    // bind, yet it is acted on only when the period is over.
    run(2400 + 3000 + 29999);
    ClearWrites();
    EXPECT_EQ(run(1), "Changed channel to 54\nSwitching to transmit mode\n");
    EXPECT_EQ(run(1999), "");
    EXPECT_EQ(run(1), CONFIRM);
    std::string five;
    for (int i = 0; i < 5; i++)
        five += CONFIRM;
    EXPECT_EQ(run(4600 * 5), five);
    // One write of 0f per confirmation; the channel and the mode are set once, before the first of
    // them.
    EXPECT_EQ(RegWrites(CHIP_CYRF6936), "0f 25; 0f 25; 0f 25; 0f 25; 0f 25; 0f 25");
    EXPECT_EQ(PROTOCOL_Binding(), PROTO_BIND_ENDLESS);
    // The sixth confirmation is followed by a full 4600 as well, and only then do the codes change
    // and the bind end.
    EXPECT_EQ(run(4599), "");
    EXPECT_EQ(run(1), std::string(CODES) + "Set Tx Power to 10mW\n" + send_on("08"));
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "the bind ends with the data";
    // Each packet four times, on channels 08 0d 12 08; a frame of 3 x 3550 + 13900.
    EXPECT_EQ(run(3550), send_on("0d"));
    EXPECT_EQ(run(3550), send_on("12"));
    EXPECT_EQ(run(3550), send_on("08"));
    EXPECT_EQ(run(13899), "");
    EXPECT_EQ(run(1), "Set Tx Power to 10mW\n" + send_on("08"));
}

TEST_F(J6Pro, ARefusedAnswerGoesBackToAnnouncing)
{
    struct Case {
        // An answer has to start with 03, be exactly 15 bytes long and carry all six identifier
        // bytes at 3 to 8. Each row breaks one of these conditions.
        const char *what, *hex;
    } cases[] = {
        {"first identifier byte", "03 00 00 f9 a4 79 00 00 00 00 00 00 00 00 00"},
        {"last identifier byte", "03 00 00 f8 a4 79 00 00 01 00 00 00 00 00 00"},
        {"not an answer", "05 00 00 f8 a4 79 00 00 00 00 00 00 00 00 00"},
        {"16 bytes", "03 00 00 f8 a4 79 00 00 00 00 00 00 00 00 00 00"},
        {"8 bytes", "03 00 00 f8 a4 79 00 00"},
    };
    for (const auto &c : cases) {
        SCRIPT_RunRadio(c.hex);
        EXPECT_EQ(to_answer(), std::string(BIND_SETUP) + ANNOUNCE + LISTEN) << c.what;
        // The refused packet is gone and the announcement is the module's own again.
        EXPECT_EQ(CYRF_ReadRegister(0x07), 0) << c.what;
        EXPECT_EQ(run(500), ANNOUNCE) << c.what;
    }
    // A right answer behind a refused one is heard at the next listening.
    SCRIPT_RunRadio(cases[0].hex);
    SCRIPT_RunRadio(ANSWER);
    to_answer();
    // One packet is read per listening period: the first period takes the refused one, and the
    // right answer waits in the queue for the second.
    EXPECT_EQ(run(500 + 3000 + 30000),
              std::string(ANNOUNCE) + LISTEN + "Changed channel to 54\nSwitching to transmit mode\n");
}

TEST_F(J6Pro, StartWithoutBindSendsDataAtOnce)
{
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    EXPECT_EQ(run(2399), "");
    EXPECT_EQ(run(1), std::string(CODES) + "Set Tx Power to 10mW\n" + send_on("08"));
}

TEST_F(J6Pro, DataPacketLimitsAndFillsEightSlots)
{
    // The channel count has no influence on the packet: eight slots are filled from Channels even
    // for 0, and 200 gives the same bytes.
    for (u8 n : {0, 6, 12, 200}) {
        Model.num_channels = n;
        Capture();
        PROTOCOL_Init(1);
        Output();
        EXPECT_EQ(run(2400), std::string(CODES) + "Set Tx Power to 10mW\n" + send_on("08"))
            << (int)n;
    }
    J6PRO_BuildDataPacket();
    const u8 *p = J6PRO_Packet();
    EXPECT_EQ(p[1], 0xFF) << "100 % is 1024, limited to 1023";
    EXPECT_EQ(p[2], 0x00) << "-100 % is 0";
    // These are the top two bits of slot 1, which make 1023 together with the 0xFF in byte 1. An
    // unlimited 1024 would leave a low byte of 0.
    EXPECT_EQ(p[13] & 3, 3);
}

TEST_F(J6Pro, UnevenChannelsInTheDataPacket)
{
    // v 682 114 512 1023 1 819 410 512: high bit pairs 2 0 2 3, 0 3 1 2 from slot 1 up.
    const s16 ch[NUM_OUT_CHANNELS] = {3333, -7777, -1, 9990, -9990, 6000, -2000, 2,
                                      -10000, 10000, 0, 0};
    memcpy(Channels, ch, sizeof(Channels));
    J6PRO_BuildDataPacket();
    // Slot 2 is 512 - 398 = 114 (0x72), as -398.18 is cut towards zero. The top bits 2, 0, 2, 3
    // pack to 0xe2 and 0, 3, 1, 2 to 0x9c. No two neighbouring slots share their top bits, so a
    // swapped pair would show.
    const std::vector<u8> expect = {0xAA, 0xAA, 0x72, 0x00, 0xFF, 0x01, 0x33, 0x9A,
                                    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xE2, 0x9C, 0x00};
    EXPECT_EQ(std::vector<u8>(J6PRO_Packet(), J6PRO_Packet() + 16), expect);
}

TEST_F(J6Pro, ModelIdentifierIsMixedIntoTheChipIdentifier)
{
    Model.fixed_id = 0x01020304;
    Capture();
    PROTOCOL_Init(1);
    Output();
    // The model identifier goes in low byte first: 04 03 02 01 turns f8 a4 79 00 into fc a7 7b 01,
    // as the announcement below shows. The codes change with it.
    EXPECT_EQ(run(2400), "SOPCode: 0f a1 c5 9b 0f a2 39 ad\nCRC: LSB=a7 MSB=7c\n"
                         "Set Tx Power to 10mW\n" + send_on("08"));
    bind();
    SCRIPT_RunRadio("03 00 00 f8 a4 79 00 00 00 00 00 00 00 00 00");  // the chip's own
    EXPECT_NE(run(2400).find("01 01 56 fc a7 7b 01 00 00 \n"), std::string::npos);
    EXPECT_EQ(run(33000), LISTEN) << "refused: not the mixed identifier";
    SCRIPT_RunRadio("03 00 00 fc a7 7b 01 00 00 00 00 00 00 00 00");
    // 500 to the new announcement, then 3000 and 30000 to the reading of the second answer, which
    // was queued after the first had been refused.
    EXPECT_EQ(run(500 + 33000), std::string("Changed channel to 52\nSwitching to transmit mode\n"
                                            "01 01 56 fc a7 7b 01 00 00 \n") +
                                    LISTEN + "Changed channel to 54\nSwitching to transmit mode\n");
}

TEST_F(J6Pro, Commands)
{
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 6);
    // Without an automatic bind a start goes straight to data, as StartWithoutBindSendsDataAtOnce
    // shows.
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0u);
    EXPECT_EQ(PROTOCOL_GetOptions(), nullptr);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 255);
}

TEST(J6ProHeadless, ScriptPlaysTheReceiversAnswer)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini",
               "name=J6\n[radio]\nprotocol=J6Pro\nnum_channels=6\ntx_power=10mW\n");
    // By the delays tested above, data starts 35400 + 2000 + 6 * 4600 = 65000 after the bind, and
    // the fourth packet follows 3 * 3550 later at 75650. Waiting 80000 therefore covers the four
    // channels compared at the end.
    HeadlessResult r =
        run_headless(std::string("wait 3000\nbind\nradio ") + ANSWER + "\nwait 80000\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t answer = r.out.find("Changed channel to 54\n");
    ASSERT_NE(answer, std::string::npos) << r.out;
    // The 3000 before the bind already let data packets and their codes into the log, so the
    // search for the codes has to begin after the answer.
    std::string after = r.out.substr(answer);
    size_t confirmations = 0;
    for (size_t at = after.find(CONFIRM); at != std::string::npos;
         at = after.find(CONFIRM, at + 1))
        confirmations++;
    EXPECT_EQ(confirmations, 6u);
    size_t data = after.find(CODES);
    ASSERT_NE(data, std::string::npos);
    EXPECT_GT(data, after.rfind(CONFIRM));
    std::string channels;
    for (size_t at = after.find("Changed channel to ", data); at != std::string::npos;
         at = after.find("Changed channel to ", at + 1))
        channels += after.substr(at + 19, 2) + " ";
    EXPECT_EQ(channels.substr(0, 12), "08 0d 12 08 ");
}
