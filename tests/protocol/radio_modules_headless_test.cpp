// The A7105, CC2500 and nRF24L01 protocols in the real program: the shipped wiring, a
// module switched off in tx.ini, and what goes on air from a model file.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <string>

namespace {
std::string data_with(const std::string &model, const std::string &from = "",
                      const std::string &to = "")
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini", model);
    if (!from.empty()) {
        std::string tx = read_file(dir + "/filesystem/devo10/tx.ini");
        size_t at = tx.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            tx.replace(at, from.size(), to);
        write_file(dir + "/filesystem/devo10/tx.ini", tx);
    }
    return dir;
}

const char *const FLYSKY_MODEL =
    "name=Fly\n[radio]\nprotocol=Flysky\nnum_channels=8\nfixed_id=74565\n";  // 0x012345
}  // namespace

TEST(RadioModulesHeadless, ShippedWiringRunsFlysky)
{
    HeadlessResult r = run_headless("wait 4000\n", data_with(FLYSKY_MODEL));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "Set A7105"), "Set A7105 Enable: A13 port: aaaaaaaa pin: 2000\n");
    EXPECT_EQ(lines_starting(r.out, "Set CC2500"), "Set CC2500 Enable: A14 port: aaaaaaaa pin: 4000\n");
    // Started at 100 ms, first packet 2400 later, the next 1460 after that; centred sticks.
    const std::string slots = " d9 05 d9 05 d9 05 d9 05 d9 05 d9 05 d9 05 d9 05\n";
    EXPECT_EQ(lines_starting(r.out, "92:") + lines_starting(r.out, "42:"),
              "92: 55 45 23 01 00" + slots + "42: 55 45 23 01 00" + slots);
    EXPECT_EQ(r.out.find("Module is not defined!"), std::string::npos);
}

TEST(RadioModulesHeadless, UnwiredModuleSaysSoAndStaysOffAir)
{
    HeadlessResult r = run_headless("wait 4000\n",
                                    data_with(FLYSKY_MODEL, "enable-a7105=A13", "enable-a7105=None"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(count_of(r.out, "Module is not defined!\n"), 1);
    EXPECT_EQ(count_of(r.out, "92: "), 0);
    EXPECT_EQ(count_of(r.out, "Set Tx Power"), 0) << "the chip is never set up";
}

TEST(RadioModulesHeadless, SkyartecBindsFromTheStart)
{
    // Started at 100 ms: the bind packet at 10100, data packets every 6000 after it.
    HeadlessResult r = run_headless("wait 10099\nprint channels\nwait 6001\n",
                                    data_with("name=Sky\n[radio]\nprotocol=Skyartec\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    size_t mark = r.out.find("channels:");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(r.out.find(" 0b 7d"), r.out.find("\n", mark) + 1) << r.out.substr(mark);
    EXPECT_EQ(count_of(r.out, " 13 c5 01 02 80 02 80 02 80 02 80 02 80 02 80 02 80 82 00 0c\n"), 1);
}

TEST(RadioModulesHeadless, V202PrintsItsPayloadsAndSignalsTheBind)
{
    const std::string model = "name=Heli\n[radio]\nprotocol=V202\nnum_channels=6\nfixed_id=1\n";
    // Started at 100 ms: link start 50000 later, the first payload 150 after that.
    HeadlessResult r = run_headless("wait 50249\nprint channels\nwait 4001\n", data_with(model));
    ASSERT_EQ(r.status, 0) << r.err;
    size_t mark = r.out.find("channels:");
    ASSERT_NE(mark, std::string::npos);
    const std::string centred = "2e: 80 80 80 80 40 40 40 c4 4a 2e 00 00 00 00 00 fc\n";
    EXPECT_EQ(r.out.find(centred), r.out.find("\n", mark) + 1);
    EXPECT_EQ(count_of(r.out, centred), 2) << "two packets on each channel";

    // A bind plays telem_alarm1 as it starts sending bind packets.
    r = run_headless("wait 1000\nprint sound\nbind\nwait 50300\nprint sound\n", data_with(model));
    ASSERT_EQ(r.status, 0) << r.err;
    // telem_alarm1 is e1 for 150 ms, b1 for 100 ms
    EXPECT_NE(r.out.find("sound:\n659 150\n988 100\n"), std::string::npos) << r.out.substr(r.out.rfind("sound:"));
    EXPECT_EQ(count_of(r.out, "2e: 00 00 00 00 00 00 00 c4 4a 2e 00 00 00 00 c0 fc\n"), 1);
}

TEST(RadioModulesHeadless, HubsanHandshakeWithScriptedAnswers)
{
    const std::string model = "name=Quad\n[radio]\nprotocol=Hubsan4\nnum_channels=4\n";
    const std::string data = ": 20 00 80 00 7f 00 7f 00 80 0e 64 db 04 26 79 f2\n";  // centred
    // Without answers it keeps binding; no data packet goes out.
    HeadlessResult quiet = run_headless("wait 120000\nprint page\n", data_with(model));
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(count_of(quiet.out, data), 0);
    EXPECT_EQ(count_of(quiet.out, "dialog: Binding..."), 1) << "the binding dialog stands";

    // The model's four answers, the last confirming (byte 1 = 9), queued at once.
    HeadlessResult r = run_headless("wait 200\n"
                                    "radio 02 02 11 11 11 11\n"
                                    "radio 04 04 12 34 56 78\n"
                                    "radio 02 02 11 11 11 11\n"
                                    "radio 09 09 11 11 11 11\n"
                                    "wait 120000\nprint page\n",
                                    data_with(model));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "dialog: "), 0) << "the bind ended and closed its dialog";
    // Started at 100: the first data packet at 100 + 10000 + 3 x 8000 + 7500 + 28000 =
    // 69600, then one every 10000 up to 119600.
    EXPECT_EQ(count_of(r.out, data), 6) << r.out;
    EXPECT_NE(r.out.find("Set Tx Power to 150mW\n"), std::string::npos) << "no amplifier: 150mW";

    HeadlessResult fly = run_headless("wait 200\nradio 0102\n", data_with(FLYSKY_MODEL));
    EXPECT_EQ(count_of(fly.out, "radio: Flysky never listens, packet dropped\n"), 1);
}

TEST(RadioModulesHeadless, PinThatDoesNotExist)
{
    // A pin above 15 is refused, but the port letter before it stays: the chip counts as
    // fitted and the protocol runs.
    HeadlessResult r = run_headless("wait 4000\n",
                                    data_with(FLYSKY_MODEL, "enable-a7105=A13", "enable-a7105=A16"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "Unknown values section: modules key: enable-a7105\n"), 1);
    EXPECT_EQ(count_of(r.out, "Module is not defined!"), 0);
    EXPECT_EQ(count_of(r.out, "92: 55 45 23 01 00"), 1);
    // An unknown port letter leaves the chip unwired.
    r = run_headless("wait 4000\n", data_with(FLYSKY_MODEL, "enable-a7105=A13", "enable-a7105=X3"));
    EXPECT_EQ(count_of(r.out, "Unknown values section: modules key: enable-a7105\n"), 1);
    EXPECT_GE(count_of(r.out, "Module is not defined!"), 1);
    EXPECT_EQ(count_of(r.out, "92: "), 0);
}

TEST(RadioModulesHeadless, FlyskyOptionFromTheModelFile)
{
    // Ch6 held at +100 % by a fixed-curve mixer: 1994 in slot 5 and, with V9x9 on, 0x40 in
    // the high byte of slot 2.
    std::string model = std::string(FLYSKY_MODEL) +
                        "[protocol_opts]\nWLToys V9x9=On\n"
                        "[channel6]\ntemplate=simple\n"
                        "[mixer]\nsrc=AIL\ndest=Ch6\ncurvetype=fixed\nscalar=100\n";
    HeadlessResult r = run_headless("wait 4000\n", data_with(model));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "92:"),
              "92: 55 45 23 01 00 d9 05 d9 05 d9 45 d9 05 d9 05 ca 07 d9 05 d9 05\n");
}
