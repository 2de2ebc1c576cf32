// The program reads the transmitter file and the current model of a data folder that the
// test makes, and the channels follow the model's mixers.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

TEST(ConfigHeadless, ChannelsFollowTheModelOfTheTransmitterFile)
{
    std::string dir = make_temp_dir();
    std::string data = dir + "/filesystem/devo10/";
    write_file(data + "tx.ini", "current_model=2\nmode=2\n[autodimmer]\ntimer=0\n");
    write_file(data + "models/model2.ini",
               "name=E2E\n"
               "[channel1]\ntemplate=simple\n[mixer]\nsrc=THR\ndest=Ch1\nscalar=50\noffset=10\n"
               "[channel2]\ntemplate=complex\n[mixer]\nsrc=THR\ndest=Ch2\nswitch=ELE DR1\ncurvetype=min/max\n"
               "[channel3]\nmax=50\ntemplate=simple\n[mixer]\nsrc=THR\ndest=Ch3\n"
               "[channel4]\nreverse=1\ntemplate=simple\n[mixer]\nsrc=THR\ndest=Ch4\n"
               "[channel5]\ntemplate=simple\n[mixer]\nsrc=Virt1\ndest=Ch5\n"
               "[virtchan1]\ntemplate=simple\n[mixer]\nsrc=THR\ndest=Virt1\nscalar=-50\n"
               "[gui-128x64]\nModel=1,1\n");
    std::string script = "wait 300\nprint channels\n";
    for (int i = 0; i < 10; i++)
        script += "key q\n";  // throttle (left stick, mode 2) from the bottom to the top
    script += "key x\nwait 100\nprint channels\nclose save\n";
    std::string before = read_file(data + "models/model2.ini");
    HeadlessResult r = run_headless(script, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Failed"), std::string::npos) << r.out;
    EXPECT_EQ(printed_values(r.out, "channels:", 0),
              (std::vector<int>{-4000, 0, -10000, 10000, 5000, 0, 0, 0, 0, 0, 0, 0}))
        << r.out;
    EXPECT_EQ(printed_values(r.out, "channels:", 1),
              (std::vector<int>{6000, 10000, 5000, -10000, -5000, 0, 0, 0, 0, 0, 0, 0}))
        << r.out;
    // nothing changed: the files stay as they were
    EXPECT_EQ(read_file(data + "models/model2.ini"), before);
    EXPECT_EQ(read_file(data + "tx.ini"), "current_model=2\nmode=2\n[autodimmer]\ntimer=0\n");
}

TEST(ConfigHeadless, AMissingModelIsWrittenWithItsNameOnSave)
{
    std::string dir = make_temp_dir();
    std::string data = dir + "/filesystem/devo10/";
    write_file(data + "tx.ini", "current_model=3\n");
    write_file(data + "models/.keep", "");
    HeadlessResult r = run_headless("wait 300\nclose save\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Failed to parse Model file: models/model3.ini\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(data + "models/model3.ini").rfind("name=Model3\nmixermode=Advanced\n", 0), 0u);
    EXPECT_EQ(read_file(data + "tx.ini"), "current_model=3\n") << "the transmitter did not change";
}

}  // namespace

TEST(ConfigHeadless, ClosingBeforeTheFilesAreReadSavesNothing)
{
    // Enter held at start-up: the USB page runs before the data folder is entered and the
    // records are read, so there is nothing of the pilot's to save yet.
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    HeadlessResult r = run_headless("press Return\nwait 300\nclose save\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Couldn't"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir + "/tx.ini"), "") << "no record written in the start folder";
    EXPECT_EQ(read_file(dir + "/filesystem/devo10/tx.ini"),
              read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/tx.ini"));
}
